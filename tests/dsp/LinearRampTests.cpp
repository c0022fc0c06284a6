/*
 * Tests a gain ramp that glides linearly to a target over a set number of advances, first value by
 * value and then applied to audio blocks. A target change starts a glide from the current value
 * over the current length, so the tests set the length before the target. Many checks use exact
 * equality, because a settled ramp must hold its target without leftover rounding error.
 */
#include <dsp/LinearRamp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST (LinearRamp, ReachesTheTargetExactlyAfterItsLength)
{
    // Lengths 0 and 1 must land at once / on the first advance; the rest glide
    // linearly so that the k-th advance gives start + k/L of the way.
    for (int length : { 0, 1, 2, 3, 4, 7, 64, 255, 512 })
    {
        for (auto [from, to] : { std::pair{ 0.0f, 1.0f }, std::pair{ 1.0f, 0.0f }, std::pair{ -0.3f, 0.7f } })
        {
            LinearRamp ramp;
            // Jumping places the ramp at its start value, whatever it held before, so the next
            // target change begins there.
            ramp.setTarget (from);
            ramp.jumpToTarget();
            ramp.setRampLength (length);
            ramp.setTarget (to);

            if (length == 0)
            {
                EXPECT_EQ (ramp.getCurrent(), to) << "length 0 jumps";
                EXPECT_FALSE (ramp.isRunning());
                continue;
            }

            for (int k = 1; k <= length; ++k)
            {
                const float v = ramp.advance();
                // From -0.3 to 0.7 over 4 steps, the first advance must give -0.05, one quarter of
                // the way.
                const double expected = from + (to - from) * double (k) / length;
                EXPECT_NEAR (v, expected, 2e-6) << "length " << length << " step " << k;
            }
            EXPECT_EQ (ramp.getCurrent(), to) << "exact at the end, length " << length;
            EXPECT_FALSE (ramp.isRunning());
            EXPECT_EQ (ramp.advance(), to) << "stays settled";
        }
    }
}

TEST (LinearRamp, LengthFourGivesQuarterSteps)
{
    LinearRamp ramp;
    ramp.setRampLength (4);
    ramp.setTarget (1.0f);
    // Quarters are exact in binary floating point, so equality is a fair check.
    const float expected[] = { 0.25f, 0.5f, 0.75f, 1.0f };
    for (float e : expected)
        EXPECT_EQ (ramp.advance(), e);
}

TEST (LinearRamp, ChangingTheLengthDuringAGlide)
{
    LinearRamp ramp;
    ramp.setRampLength (10);
    ramp.setTarget (1.0f);
    for (int i = 0; i < 5; ++i)
        ramp.advance();
    ASSERT_NEAR (ramp.getCurrent(), 0.5f, 1e-6f);

    // Restarts from where it stands over the new length.
    ramp.setRampLength (64);
    EXPECT_EQ (ramp.getRemaining(), 64);
    // The remaining half is spread over 64 steps, so the first lands on 0.5078125.
    EXPECT_NEAR (ramp.advance(), 0.5f + 0.5f / 64.0f, 1e-6f);

    // Length 1 ends the glide at once.
    ramp.setRampLength (1);
    EXPECT_EQ (ramp.getCurrent(), 1.0f);
    EXPECT_FALSE (ramp.isRunning());
}

TEST (LinearRamp, UnchangedSettingsDoNothing)
{
    LinearRamp ramp;
    ramp.setRampLength (8);
    ramp.setTarget (1.0f);
    ramp.advance();
    ramp.advance();
    const float before = ramp.getCurrent();

    ramp.setTarget (1.0f + 1e-8f); // approximately equal: no restart
    ramp.setRampLength (8);
    // Two of the eight steps are used; a restart would show 8 again.
    EXPECT_EQ (ramp.getRemaining(), 6);
    EXPECT_EQ (ramp.getCurrent(), before);

    // A new target mid-glide starts from the current value.
    ramp.setTarget (0.0f);
    EXPECT_EQ (ramp.getRemaining(), 8);
    // Two steps of eight reached 0.25, so the first step back down gives 0.21875.
    EXPECT_NEAR (ramp.advance(), before * 7.0f / 8.0f, 1e-6f);
}

TEST (LinearRamp, ApplyGainRampsEverySample)
{
    LinearRamp ramp;
    ramp.resetToUnity();
    ramp.setRampLength (512);
    ramp.setTarget (0.0f);

    // Two channels, a null channel between, and a block that straddles the end.
    std::vector<float> left (700, 1.0f), right (700, -2.0f);
    float* channels[] = { left.data(), nullptr, right.data() };
    // The glide covers 512 samples: 300 here and the first 212 of the later 400-sample block. Both
    // channels must receive the same gain at the same index.
    ramp.applyGain (channels, 300, 3);
    // An empty block must not move the ramp, or the gains that follow would be shifted.
    ramp.applyGain (channels + 0, 0, 3);
    float* rest[] = { left.data() + 300, nullptr, right.data() + 300 };
    ramp.applyGain (rest, 400, 3);

    for (int i = 0; i < 512; ++i)
    {
        // The ramp advances before it multiplies, so sample 0 already gets 511/512 and sample 511
        // gets 0.
        const double g = 1.0 - double (i + 1) / 512.0;
        ASSERT_NEAR (left[size_t (i)], g, 2e-6) << i;
        ASSERT_NEAR (right[size_t (i)], -2.0 * g, 4e-6) << i;
    }
    EXPECT_EQ (left[511], 0.0f) << "exactly 0 at the 512th sample";
    for (size_t i = 512; i < 700; ++i)
        ASSERT_EQ (left[i], 0.0f);
}

TEST (LinearRamp, ApplyGainAtUnityIsBitExact)
{
    LinearRamp ramp;
    ramp.resetToUnity();
    std::vector<float> samples = { 0.1f, -0.33333334f, 1e-30f, 12345.678f, -0.0f };
    const auto original = samples;
    float* channels[] = { samples.data() };
    ramp.applyGain (channels, int (samples.size()), 1);
    // Comparing bytes also catches a lost sign on -0.0f, which == would treat as equal to 0.0f.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ (std::memcmp (&samples[i], &original[i], sizeof (float)), 0) << i;

    // Settled at another value: a plain multiply.
    ramp.setTarget (0.5f);
    ramp.applyGain (channels, int (samples.size()), 1);
    // No ramp length was set, so the very first sample already gets the full 0.5. Halving is exact
    // here, hence the equality.
    EXPECT_EQ (samples[0], 0.05f);
}
