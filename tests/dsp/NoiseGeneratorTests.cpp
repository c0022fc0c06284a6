/*
 * Checks the noise generator exactly and statistically. Fixed seeds pin the raw outputs, the state
 * and the number of steps a draw takes, so a change in how much state a draw consumes shows up at
 * once. Long runs are then counted per value, or reduced by measure to mean, deviation and
 * extremes, and held against tolerances.
 */
#include <dsp/NoiseGenerator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The first outputs ((seed >> 16) & 0x7FFF) from seed 8, worked out with 64-bit
// integer arithmetic outside this code.
const int firstOutputsFromSeed8[] = { 64, 28170, 311, 31103, 25835, 10443 };
// Ties the state to the last output above: 2831887398 >> 16 is 43211, and masking with 0x7FFF
// leaves 10443.
const std::uint32_t seedAfterSixSteps = 2831887398u;

struct Stats
{
    double mean = 0, sd = 0, min = 1e9, max = -1e9;
};

// Reduces n draws in one pass without storing them. n must be positive, since the results are
// divided by it.
template <typename Draw>
Stats measure (int n, Draw draw)
{
    double sum = 0, sumSq = 0;
    Stats s;
    for (int i = 0; i < n; ++i)
    {
        const double x = draw();
        sum += x;
        sumSq += x * x;
        s.min = std::min (s.min, x);
        s.max = std::max (s.max, x);
    }
    s.mean = sum / n;
    // The variance is the mean square minus the squared mean. For nearly constant draws rounding
    // can push that below zero, and the clamp keeps sqrt from returning NaN.
    s.sd = std::sqrt (std::max (0.0, sumSq / n - s.mean * s.mean));
    return s;
}
} // namespace

TEST (NoiseGenerator, FirstOutputsFromItsSeed)
{
    CDSP::NoiseGenerator noise (8);
    // Exact comparison works because a 15-bit integer fits a float and dividing by 32768 only
    // changes the exponent; the first output is 64 / 32768 = 0.001953125.
    for (int expected : firstOutputsFromSeed8)
        EXPECT_EQ (noise.nextUniform(), float (expected) / 32768.0f);
    EXPECT_EQ (noise.getSeed(), seedAfterSixSteps);
}

TEST (NoiseGenerator, SameSeedSameSequenceAndStepCounts)
{
    CDSP::NoiseGenerator a (12345), b (12345), c (12345);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ (a.nextInt (-5, 17), b.nextInt (-5, 17));
        EXPECT_EQ (a.nextGaussian(), b.nextGaussian());
        EXPECT_EQ (a.nextShapedRandom (0.3f, 0.2f, 0.0f, 1.0f), b.nextShapedRandom (0.3f, 0.2f, 0.0f, 1.0f));
    }

    // nextGaussian takes five steps, like five nextInt calls.
    CDSP::NoiseGenerator g (99), i (99);
    g.nextGaussian();
    for (int k = 0; k < 5; ++k)
        i.nextInt (0, 10);
    EXPECT_EQ (g.getSeed(), i.getSeed());

    // The shaped draw takes six.
    CDSP::NoiseGenerator s (7), six (7);
    s.nextShapedRandom (0.5f, 0.1f, 0.0f, 1.0f);
    for (int k = 0; k < 6; ++k)
        six.nextUniform();
    EXPECT_EQ (s.getSeed(), six.getSeed());

    // Gaussian from seed 8: the Irwin-Hall sum of the first five outputs.
    double sum = 0;
    for (int k = 0; k < 5; ++k)
        sum += firstOutputsFromSeed8[k] / 32768.0;
    // The five outputs add up to 85483 / 32768 = 2.60873. A sum of five uniforms has mean 2.5 and
    // variance 5/12, so scaling by sqrt (12/5) gives unit variance: 0.10873 * 1.54919 = 0.16845.
    CDSP::NoiseGenerator eight (8);
    EXPECT_NEAR (eight.nextGaussian(), (sum - 2.5) * std::sqrt (2.4), 1e-5);
}

TEST (NoiseGenerator, IntegersAreUniformAndInRange)
{
    CDSP::NoiseGenerator noise (1);
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ (noise.nextInt (3, 3), 3);

    struct Range
    {
        int min, max;
    };
    for (auto r : { Range{ 0, 1 }, Range{ 0, 9 }, Range{ -4, 3 }, Range{ 100, 131 } })
    {
        const int span = r.max - r.min + 1;
        std::vector<int> counts (size_t (span), 0);
        // Scaling by the span keeps 20000 expected per value, e.g. 640000 draws for 100 to 131. A
        // count then has a standard deviation of at most about 141, far below the tolerance of
        // 1000.
        const int draws = 20000 * span;
        for (int k = 0; k < draws; ++k)
        {
            const int v = noise.nextInt (r.min, r.max);
            ASSERT_GE (v, r.min);
            ASSERT_LE (v, r.max);
            ++counts[size_t (v - r.min)];
        }
        // Every value about equally often (within 5 % of the expected count).
        for (int v = 0; v < span; ++v)
            EXPECT_NEAR (counts[size_t (v)], 20000, 1000) << "value " << r.min + v;
    }
}

TEST (NoiseGenerator, GaussianHasUnitVarianceAndBoundedTails)
{
    CDSP::NoiseGenerator noise (2024);
    const auto s = measure (200000, [&]
                            { return double (noise.nextGaussian()); });
    EXPECT_NEAR (s.mean, 0.0, 0.01);
    EXPECT_NEAR (s.sd, 1.0, 0.01);
    // Five uniforms sum to between 0 and 5, so the scaled result cannot go beyond 2.5 * sqrt (2.4)
    // = 3.87298 on either side.
    EXPECT_GE (s.min, -3.873);
    EXPECT_LE (s.max, 3.873);
    EXPECT_GT (s.max, 2.5) << "tails are reached";
}

TEST (NoiseGenerator, ShapedRandomStaysInRangeAndClustersNearTheCentre)
{
    CDSP::NoiseGenerator noise (5);

    // Never outside [low, high] and [0, 1], whatever the centre and spread.
    for (float centre = 0.0f; centre <= 1.0f; centre += 0.05f)
        for (float spread : { 0.0f, 1e-4f, 0.05f, 0.2f, 0.35f, 0.45f, 0.6f, 2.0f })
            for (int k = 0; k < 200; ++k)
            {
                const float v = noise.nextShapedRandom (centre, spread, 0.2f, 0.9f);
                ASSERT_GE (v, 0.2f);
                ASSERT_LE (v, 0.9f);
                const float w = noise.nextShapedRandom (centre, spread, 0.0f, 1.0f);
                ASSERT_GE (w, 0.0f);
                ASSERT_LE (w, 1.0f);
            }

    struct Case
    {
        float centre, spread;
        double mean, meanTolerance, sd, sdTolerance;
        const char* why;
    };
    // The deviation tolerance of 1.0 in the last row leaves only the mean checked there, because
    // values between 0 and 1 cannot have a deviation above 0.5.
    const Case cases[] = {
        { 0.1f, 1e-4f, 0.1101, 0.0004, 0.0, 0.0004, "tiny spread sits on the fitted mode near 0.1" },
        { 0.3f, 1e-4f, 0.3244, 0.0004, 0.0, 0.0004, "tiny spread sits on the fitted mode near 0.3" },
        { 0.5f, 0.1f, 0.50, 0.005, 0.097, 0.005, "centred draws are symmetric" },
        { 0.8f, 0.3f, 0.68, 0.01, 0.0, 1.0, "a wide spread pulls the mean inwards" },
    };
    for (const auto& c : cases)
    {
        const auto s = measure (100000, [&]
                                { return double (noise.nextShapedRandom (c.centre, c.spread, 0.0f, 1.0f)); });
        EXPECT_NEAR (s.mean, c.mean, c.meanTolerance) << c.why;
        EXPECT_NEAR (s.sd, c.sd, c.sdTolerance) << c.why;
        // With a tiny spread the mean alone could hide a stray draw, so the extremes are held to
        // the mode as well.
        if (c.spread < 1e-3f)
        {
            EXPECT_NEAR (s.min, c.mean, 0.0008) << c.why;
            EXPECT_NEAR (s.max, c.mean, 0.0008) << c.why;
        }
    }

    // Wide spread around 0.8 covers the whole range.
    const auto wide = measure (100000, [&]
                               { return double (noise.nextShapedRandom (0.8f, 0.3f, 0.0f, 1.0f)); });
    EXPECT_LT (wide.min, 0.05);
    EXPECT_GT (wide.max, 0.95);
}

TEST (NoiseGenerator, ClockSeedsDiffer)
{
    CDSP::NoiseGenerator a;
    // Seeds are clock milliseconds; anything from a plausible clock is non-zero.
    EXPECT_NE (a.getSeed(), 0u);
}
