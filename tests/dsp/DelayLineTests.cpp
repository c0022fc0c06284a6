/*
 * Drives a power-of-two ring buffer with seeded noise and compares its output with the same signal
 * read directly from a vector at a shifted index. Whole-sample delays must match exactly,
 * fractional ones within a small tolerance. Further tests cover the write position shared by the
 * channels, the clamping of sizes and delays, and the clearing of the ring.
 */
#include <dsp/DelayLine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
std::vector<float> randomSignal (size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v (n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

// Signed arithmetic matters here: n - d goes negative before the delayed signal begins, and an
// unsigned type would wrap to a huge index. Returning 0 there also requires a new line to start
// out silent.
float delayedReference (const std::vector<float>& in, long n, long d)
{
    return n - d >= 0 ? in[size_t (n - d)] : 0.0f;
}
} // namespace

TEST (DelayLine, IntegerDelaysMatchAnIndexShiftedCopyAcrossTheWrap)
{
    const auto in = randomSignal (5000, 1);
    // Length 1024: the longest allowed delays sit right at the power-of-two wrap.
    for (int d : { 0, 1, 7, 511, 1000, 1022 })
    {
        DelayLine line (1, 1, 10);
        ASSERT_EQ (line.getLength(), 1024u);
        for (long n = 0; n < long (in.size()); ++n)
            ASSERT_EQ (line.processSample (in[size_t (n)], float (d)), delayedReference (in, n, d)) << "delay " << d << " n " << n;
    }
}

TEST (DelayLine, FractionalDelaysInterpolateLinearly)
{
    const auto in = randomSignal (3000, 2);
    for (float d : { 0.25f, 1.5f, 3.75f, 200.125f, 1021.5f })
    {
        DelayLine line (1, 1, 10);
        const long k = long (d);
        const float f = d - float (k);
        for (long n = 0; n < long (in.size()); ++n)
        {
            // A delay of 3.75 gives k = 3 and f = 0.75, so a quarter of the sample 3 back is added
            // to three quarters of the one 4 back. At 1021.5 the second read reaches 1022 samples
            // back.
            const float expected = (1.0f - f) * delayedReference (in, n, k) + f * delayedReference (in, n, k + 1);
            ASSERT_NEAR (line.processSample (in[size_t (n)], d), expected, 1e-6f) << "delay " << d << " n " << n;
        }
    }

    // 1.5 samples: the mean of the two samples written before.
    DelayLine line (1, 1, 4);
    // On the third call the delay falls midway between 0.6 (one back) and 0.2 (two back), giving
    // 0.4. The 5.0 just written must not contribute.
    line.processSample (0.2f, 1.5f);
    line.processSample (0.6f, 1.5f);
    EXPECT_FLOAT_EQ (line.processSample (5.0f, 1.5f), 0.4f);
}

TEST (DelayLine, ChannelsShareOneWritePosition)
{
    const auto left = randomSignal (600, 3), right = randomSignal (600, 4);
    DelayLine line (2, 2, 8);
    for (long n = 0; n < 600; ++n)
    {
        line.write (0, left[size_t (n)]);
        line.write (1, right[size_t (n)]);
        // Reads come after the write and before the advance, so delay 0 would be the sample just
        // written. With 256 slots, delay 255 is the oldest one, the slot that the next write
        // replaces.
        ASSERT_EQ (line.readInteger (0, 10), delayedReference (left, n, 10));
        ASSERT_EQ (line.readInteger (1, 255), delayedReference (right, n, 255));
        line.advanceWriteIndex();
    }
}

TEST (DelayLine, SizesDelaysChannelsAndClear)
{
    struct Case
    {
        std::uint32_t capacity;
        int bits;
    };
    // Each result is the smallest exponent whose power of two holds the capacity: 1024 fits in 10
    // bits, 1025 needs 11, and 115200 lies between 65536 and 131072, so it needs 17. Zero gives 0
    // bits.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 1024, 10 }, { 1025, 11 }, { 115200, 17 }, { 153600, 18 }, { 192000, 18 }, { 768000, 20 } };
    for (const auto& c : cases)
        EXPECT_EQ (DelayLine::ceilLog2 (c.capacity), c.bits) << c.capacity;

    DelayLine tiny (1, 1, DelayLine::ceilLog2 (1));
    EXPECT_EQ (tiny.getLength(), 1u);
    tiny.setDelay (5);
    EXPECT_EQ (tiny.getDelay(), 0);
    EXPECT_EQ (tiny.processSample (0.5f, 0.0f), 0.5f);

    DelayLine line (1, 2, 6);
    // Six bits make 64 slots, so delays are limited to 0 to 63.
    line.setDelay (100);
    EXPECT_EQ (line.getDelay(), 63);
    line.setDelay (-4);
    EXPECT_EQ (line.getDelay(), 0);
    line.setNumChannels (5);
    EXPECT_EQ (line.getNumChannels(), 2);

    for (int i = 0; i < 10; ++i)
        line.processSample (1.0f, 0.0f);
    line.clear();
    EXPECT_EQ (line.getWriteIndex(), 0u);
    for (std::uint32_t i = 0; i < line.getLength(); ++i)
        ASSERT_EQ (line.getRing (0)[i], 0.0f);
}

TEST (DelayLine, SilenceAfterLoudInputLeavesOnlyZeros)
{
    DelayLine line (2, 2, 9);
    for (int i = 0; i < 3000; ++i)
    {
        line.write (1, 4.0f * std::sin (0.1f * float (i)));
        line.processSample (3.0f, 17.25f);
    }
    // One pass of getLength() steps overwrites each slot once. Channel 1 is written first because
    // processSample moves the shared write position on.
    for (std::uint32_t i = 0; i < line.getLength(); ++i)
    {
        line.write (1, 0.0f);
        line.processSample (0.0f, 17.25f);
    }
    for (int c = 0; c < 2; ++c)
        for (std::uint32_t i = 0; i < line.getLength(); ++i)
            ASSERT_EQ (std::fpclassify (line.getRing (c)[i]), FP_ZERO);
}
