#include <bandeon/dsp/DetectorTimes.h>

#include <gtest/gtest.h>

#include <cmath>

TEST (DetectorTimes, CoefficientsFollowTheRateAndTimes)
{
    DetectorTimes times;
    EXPECT_FLOAT_EQ (times.attackCoefficient, std::exp (-1.0f / (44100.0f * 0.01f)));
    EXPECT_FLOAT_EQ (times.releaseCoefficient, std::exp (-1.0f / (44100.0f * 0.1f)));
    EXPECT_FLOAT_EQ (times.smoothingCoefficient, std::exp (-1.0f / (44100.0f * 0.001f)));

    // The engine's block rate at 44.1 kHz: one call per 44 samples.
    EXPECT_TRUE (times.setSampleRate (44100.0f / 44.0f));
    EXPECT_TRUE (times.setTimes (0.005f, 0.2f, 0.0005f));
    const float rate = 44100.0f / 44.0f;
    EXPECT_FLOAT_EQ (times.attackCoefficient, std::exp (-1.0f / (rate * 0.005f)));
    EXPECT_FLOAT_EQ (times.releaseCoefficient, std::exp (-1.0f / (rate * 0.2f)));
    // 0.5 ms at about 1 kHz is below one call: the smallest coefficient, exp(-1).
    EXPECT_FLOAT_EQ (times.smoothingCoefficient, std::exp (-1.0f));
}

TEST (DetectorTimes, UnchangedValuesDoNothingAndRateIsAtLeastOne)
{
    DetectorTimes times;
    EXPECT_FALSE (times.setTimes (0.01f, 0.1f, 0.001f));
    EXPECT_FALSE (times.setSampleRate (44100.0f));
    EXPECT_TRUE (times.setSampleRate (0.0f));
    EXPECT_EQ (times.rate, 1.0f);
}

TEST (DetectorTimes, ZeroAttackFollowsByOneOverEPerCall)
{
    DetectorTimes times;
    times.setSampleRate (1000.0f);
    times.setTimes (0.0f, 1.0f, 0.0f);

    // Both stages have the coefficient exp(-1); the first stage alone covers
    // 1 - 1/e of the step, the smoothed output follows it with the same coefficient.
    const float c = std::exp (-1.0f);
    float level = 0.0f, smoothed = 0.0f;
    for (int call = 0; call < 5; ++call)
    {
        level = 1.0f + (level - 1.0f) * c;
        smoothed = level + (smoothed - level) * c;
        EXPECT_NEAR (times.follow (1.0f), smoothed, 1.0e-6f) << call;
    }
    EXPECT_NEAR (times.level, 1.0f - std::pow (c, 5.0f), 1.0e-6f);
}

TEST (DetectorTimes, ReleaseDecaysWithTheReleaseTimeConstant)
{
    DetectorTimes times;
    times.setSampleRate (1000.0f);
    times.setTimes (0.0f, 0.1f, 0.0f);
    for (int i = 0; i < 50; ++i)
        times.follow (1.0f);

    // After 100 calls of silence (one release time constant) the first stage is at 1/e.
    for (int i = 0; i < 100; ++i)
        times.follow (0.0f);
    EXPECT_NEAR (times.level, std::exp (-1.0f), 1.0e-3f);

    times.reset();
    EXPECT_EQ (times.level, 0.0f);
    EXPECT_EQ (times.smoothedLevel, 0.0f);
}
