#include <phasoscope/editor/ScopeMapping.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

// The worked points of the scope's mapping at Zoom 100 % in a 300 x 300
// picture: l = r = 0.25 lies at y = (0.5 - 0.5 * 0.25) * 300 = 112.5, and in
// Log mode, scaled by e^-1/4 = 2, at y = 75; silence in Log mode is the centre.
TEST (ScopeMapping, PlacesThePairsAsTheScopeShowsThem)
{
    float x = 0.0f, y = 0.0f;
    const ScopeMapping linear { 0.25f, 300.0f, 300.0f, false };
    EXPECT_TRUE (linear.position (0.25f, 0.25f, x, y));
    EXPECT_FLOAT_EQ (x, 150.0f);
    EXPECT_FLOAT_EQ (y, 112.5f);
    EXPECT_TRUE (linear.position (1.0f, -1.0f, x, y));
    EXPECT_FLOAT_EQ (x, 0.0f) << "left only in opposite phase reaches the left edge";

    const ScopeMapping logarithmic { 0.25f, 300.0f, 300.0f, true };
    EXPECT_TRUE (logarithmic.position (0.25f, 0.25f, x, y));
    EXPECT_NEAR (y, 75.0f, 0.5f); // fastPow's error
    EXPECT_FALSE (logarithmic.position (0.0f, 0.0f, x, y));
    EXPECT_EQ (x, 150.0f);
    EXPECT_EQ (y, 150.0f);
}

// The lanes give every pair the position the one-pair rule gives, bit for bit:
// loud, quiet, silent, negative, denormal, not finite, beyond the lanes' range
// of the logarithm; batches of every length, so the tail is covered too.
TEST (ScopeMapping, BatchesGiveEveryPairItsOwnPosition)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> lefts, rights;
    const float specials[] = { 0.0f, -0.0f, 1e-30f, 1e-5f, 7.07e-5f, 1e-4f, 0.001f, 0.25f, -0.5f, 1.0f, -1.0f, 1.5f,
                               40000.0f, -50000.0f, 1e20f, inf, -inf, nan, std::numeric_limits<float>::denorm_min() };
    for (float l : specials)
        for (float r : specials)
        {
            lefts.push_back (l);
            rights.push_back (r);
        }
    unsigned int seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (float) (seed >> 8) / (float) (1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < 4000; ++i)
    {
        const float scale = std::pow (10.0f, -4.0f * std::abs (next())); // quiet to full scale
        lefts.push_back (next() * scale);
        rights.push_back (next() * scale);
    }

    for (const bool logMode : { false, true })
        for (const float zoom : { 0.25f, 0.24f, 1.0f })
        {
            const ScopeMapping mapping { zoom, 300.0f, 300.0f, logMode };
            for (int count : { (int) lefts.size(), 1, 2, 3, 5, 7 })
            {
                std::vector<float> xs ((size_t) count), ys ((size_t) count);
                mapping.positions (lefts.data(), rights.data(), count, xs.data(), ys.data());
                int wrong = 0;
                for (int i = 0; i < count; ++i)
                {
                    float x, y;
                    mapping.position (lefts[(size_t) i], rights[(size_t) i], x, y);
                    wrong += sameBits (x, xs[(size_t) i]) && sameBits (y, ys[(size_t) i]) ? 0 : 1;
                }
                EXPECT_EQ (wrong, 0) << (logMode ? "Log" : "linear") << ", zoom " << zoom << ", " << count << " pairs";
            }
        }
}
