/*
 * Checks the wavetable bank numerically: its band-limited base tables are compared with the
 * Fourier series and closed forms of a saw, a parabola and a half-rectified sine, and the recipes
 * with sums of shifted base tables. The base-table and recipe tests only read one shared bank, so
 * they can run in any order. The tests that select waveforms build their own small banks, because
 * setWaveform and update change state. There the sequence matters: setWaveform queues work, update
 * carries it out, and a waveform stays silent until its work is finished.
 */
#include "EngineTestSignals.h"

#include <bassoria/engine/WavetableBank.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using engine_test::pi;

// Amplitude of harmonic k of a 4096-sample table by a direct DFT.
double harmonicAmplitude (const float* table, int k)
{
    // Correlating with both cosine and sine makes the result independent of the harmonic's phase.
    // Dividing by 2048, half the table length, makes a sine of amplitude A return A. That scaling
    // holds for k from 1 to 2047.
    double re = 0.0, im = 0.0;
    for (int n = 0; n < 4096; ++n)
    {
        const double a = 2.0 * pi * k * n / 4096.0;
        re += table[n] * std::cos (a);
        im += table[n] * std::sin (a);
    }
    return std::sqrt (re * re + im * im) / 2048.0;
}

// One bank for every test here: building it is the expensive part.
WavetableBank& sharedBank()
{
    // Built on the first call and kept until the program ends. Tests must not select waveforms on
    // it, or their results would depend on test order.
    static WavetableBank bank (1, 2, 1, 3, 44100.0f);
    return bank;
}
} // namespace

TEST (EngineWavetableBank, HarmonicCountsPerLevelFollowTheTopFrequency)
{
    struct Case
    {
        int level;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        { 31, 3, "note 111 (4978 Hz): 18000 Hz holds three partials" },
        { 0, 693, "note 20 (25.96 Hz): 18000 Hz holds 693 partials" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WavetableBank::highestHarmonic (c.level, 44100.0), c.expected) << c.why;

    // The fs term decides below about 42653 Hz: at 32 kHz the top is 16000 / 1.1848.
    const double top = 16000.0 / std::pow (2.0, 0.24462366);
    // Note 20 is 25.96 Hz, so the expected count is 16000 / 1.1848 / 25.96 = 520.3, cut to 520 by
    // the cast. At 44100 Hz the same term gives about 18611 Hz, above the 18000 Hz limit, which is
    // why the cases above don't exercise it.
    const double f0 = 440.0 * std::pow (2.0, (20.0 - 69.0) / 12.0);
    EXPECT_EQ (WavetableBank::highestHarmonic (0, 32000.0), (int) (top / f0));
}

TEST (EngineWavetableBank, EachLevelHoldsExactlyItsHarmonicsAtTheSeriesWeights)
{
    auto& bank = sharedBank();
    for (int level : { 31, 24, 12, 0 })
    {
        const int K = WavetableBank::highestHarmonic (level, 44100.0);
        const float* saw = bank.baseTable (level, 0);
        const float* parabola = bank.baseTable (level, 1);
        const float* halfSine = bank.baseTable (level, 2);

        // The low harmonics check the weights and K - 1 and K check the upper edge. At level 31, K
        // is 3, so some values repeat harmlessly.
        for (int k : { 1, 2, 3, K - 1, K })
        {
            // K - 1 would be 0 for a level with a single harmonic, and the expected weights divide
            // by k.
            if (k < 1)
                continue;
            EXPECT_NEAR (harmonicAmplitude (saw, k), 2.0 / (pi * k), 1e-5) << "level " << level << " k " << k;
            EXPECT_NEAR (harmonicAmplitude (parabola, k), 1.0 / (pi * k * pi * k), 1e-6) << "level " << level << " k " << k;
            // A half-rectified sine scaled by 1/4 has a fundamental of 0.125, no other odd
            // harmonics, and even ones falling with k squared: k = 2 gives 0.5 / (3 pi), about
            // 0.053.
            const double halfSineExpected = k == 1 ? 0.125 : ((k & 1) != 0 ? 0.0 : 0.5 / ((k * k - 1.0) * pi));
            EXPECT_NEAR (harmonicAmplitude (halfSine, k), halfSineExpected, 1e-6) << "level " << level << " k " << k;
        }
        // Nothing above the level's top harmonic.
        for (int k : { K + 1, K + 2, 2047 })
        {
            EXPECT_LT (harmonicAmplitude (saw, k), 1e-5) << "level " << level << " k " << k;
            EXPECT_LT (harmonicAmplitude (parabola, k), 1e-6) << "level " << level << " k " << k;
            EXPECT_LT (harmonicAmplitude (halfSine, k), 1e-6) << "level " << level << " k " << k;
        }
    }
}

TEST (EngineWavetableBank, LevelZeroApproachesTheFullSeries)
{
    auto& bank = sharedBank();
    const float* saw = bank.baseTable (0, 0);
    const float* parabola = bank.baseTable (0, 1);
    const float* halfSine = bank.baseTable (0, 2);

    double worstParabola = 0.0, worstHalfSine = 0.0, worstSaw = 0.0;
    for (int n = 0; n < 4096; ++n)
    {
        // Samples sit at the middle of their step, so n = 0 stands for u = 0.5 / 4096 and no
        // sample falls on the saw's jump.
        const double u = (n + 0.5) / 4096.0;
        worstParabola = std::max (worstParabola, std::abs (parabola[n] - (u * u - u + 1.0 / 6.0)));
        const double rectified = std::max (std::sin (2.0 * pi * u), 0.0);
        // The base table has no DC part, so the rectified sine's mean, 1 / pi, is removed before
        // scaling by 1/4.
        worstHalfSine = std::max (worstHalfSine, std::abs (halfSine[n] - (rectified - 1.0 / pi) / 4.0));
        if (u > 0.1 && u < 0.9) // away from the saw's jump
            worstSaw = std::max (worstSaw, std::abs (saw[n] - (2.0 * u - 1.0)));
    }
    // The bound follows from the cut-off series: the parabola's terms above harmonic 693 add up to
    // about 1 / (pi * pi * 693) = 1.5e-4 at worst.
    EXPECT_LT (worstParabola, 2e-4);
    EXPECT_LT (worstHalfSine, 2e-4);
    EXPECT_LT (worstSaw, 5e-3);

    // H(u) - H(u + 1/2) is a quarter sine at every level.
    for (int level : { 0, 17, 31 })
    {
        // Half a cycle of shift cancels the even harmonics and doubles the odd ones. Only the
        // fundamental is left, 2 * 0.125 = 0.25, so the level's harmonic count makes no
        // difference.
        const float* h = bank.baseTable (level, 2);
        for (int n = 0; n < 2048; n += 97)
            EXPECT_NEAR (h[n] - h[n + 2048], std::sin (2.0 * pi * (n + 0.5) / 4096.0) / 4.0, 2e-6);
    }
}

TEST (EngineWavetableBank, RecipesCombineTheBaseTables)
{
    auto& bank = sharedBank();
    const int level = 8;
    const float* s = bank.baseTable (level, 0);
    const float* p = bank.baseTable (level, 1);
    const float* h = bank.baseTable (level, 2);
    // Refilled for each recipe. ASSERT_TRUE on the fill ends the test before samples left by the
    // previous recipe could be compared.
    std::vector<float> t (4096);

    // Recipe 37: a triangle of amplitude 1/4.
    ASSERT_TRUE (OscillatorWaveform::fillByRecipe (37, s, p, h, t.data()));
    // The tolerance leaves room for the half-sample offset and for the tip being rounded by the
    // level's limited harmonics.
    EXPECT_NEAR (t[0], 0.25, 2e-3);
    EXPECT_NEAR (t[2048], -0.25, 2e-3);
    EXPECT_NEAR (t[1024], 0.0, 2e-3);

    // Recipe 4 (two saws half a cycle apart) keeps only the even harmonics, recipe 13 only every 16th.
    ASSERT_TRUE (OscillatorWaveform::fillByRecipe (4, s, p, h, t.data()));
    EXPECT_LT (harmonicAmplitude (t.data(), 1), 1e-5);
    EXPECT_LT (harmonicAmplitude (t.data(), 3), 1e-5);
    // The two saws add in phase at even harmonics, giving twice the saw's own weight: 4 / (2 pi),
    // about 0.637.
    EXPECT_NEAR (harmonicAmplitude (t.data(), 2), 2.0 * 2.0 / (pi * 2), 1e-4);
    ASSERT_TRUE (OscillatorWaveform::fillByRecipe (13, s, p, h, t.data()));
    EXPECT_LT (harmonicAmplitude (t.data(), 8), 1e-4);
    EXPECT_NEAR (harmonicAmplitude (t.data(), 16), 16.0 * 2.0 / (pi * 16), 1e-3);

    // Recipe 36: the parabola half a sample earlier, P(u - 1/8192) (away from the saw's jump,
    // where the parabola bends sharply).
    ASSERT_TRUE (OscillatorWaveform::fillByRecipe (36, s, p, h, t.data()));
    for (int n = 300; n < 3800; n += 311)
        EXPECT_NEAR (t[n], 0.5 * (p[n] + p[n - 1]), 1e-6);

    // Recipe 24: mixSP(2, -1024, 0, 0.25) = P(n) + 0.25 S(n - 1024) + P(n - 1024).
    ASSERT_TRUE (OscillatorWaveform::fillByRecipe (24, s, p, h, t.data()));
    // Adding 3072 and masking with 4095 is the same as subtracting 1024 with wrap-around: n = 0
    // reads index 3072.
    for (int n = 0; n < 4096; n += 409)
        EXPECT_NEAR (t[n], p[n] + 0.25f * s[(n + 3072) & 4095] + p[(n + 3072) & 4095], 1e-6);

    // Recipe numbers just outside the accepted range are refused through the return value; 37
    // above is still accepted.
    EXPECT_FALSE (OscillatorWaveform::fillByRecipe (0, s, p, h, t.data()));
    EXPECT_FALSE (OscillatorWaveform::fillByRecipe (38, s, p, h, t.data()));
}

TEST (EngineWavetableBank, WaveformBuildsInSlicesAndStaysSilentUntilComplete)
{
    WavetableBank bank (1, 1, 1, 2, 44100.0f);
    auto& w = bank.waveform (0, 0);
    EXPECT_TRUE (w.isSilent());
    EXPECT_NEAR (bank.getBuildDivisor(), 8.61328125f, 1e-6f);

    bank.setWaveform (0, 0, 22); // four sub-tables: 128 steps
    EXPECT_TRUE (bank.isAnyPending());
    // Each sub-table counts down from level 31 to 0, and -1 means nothing is left to build.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (w.getPendingLevel (s), 31);

    bank.update (1); // shorter than the divisor: still one step
    EXPECT_EQ (w.getPendingLevel (0), 30);
    EXPECT_TRUE (w.isSilent());

    // The fraction is dropped, and all 11 steps go to the first sub-table: 30 - 11 = 19.
    bank.update (100); // trunc (100 / 8.613) = 11 steps
    EXPECT_EQ (w.getPendingLevel (0), 19);

    // 12 of the 128 steps are done, so 116 remain.
    bank.update (512 * 10); // 594 steps: more than enough for the rest
    EXPECT_FALSE (bank.isAnyPending());
    EXPECT_FALSE (w.isSilent());
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (w.getPendingLevel (s), -1);

    // Built sub-table 2 (recipe 5) holds sumS (2, 1024) of every level.
    for (int level : { 0, 31 })
    {
        const float* saw = bank.baseTable (level, 0);
        for (int n = 0; n < 4096; n += 257)
            EXPECT_NEAR (w.tableSample (level, 2, n), saw[n] + saw[(n + 1024) & 4095], 1e-6);
    }
}

TEST (EngineWavetableBank, UnchangedRecipesRebuildNothing)
{
    WavetableBank bank (1, 1, 1, 1, 44100.0f);
    auto& w = bank.waveform (0, 0);
    bank.setWaveform (0, 0, 17);
    // A negative sample count finishes all pending work in one call, without slicing.
    bank.update (-1);
    EXPECT_FALSE (w.isSilent());

    bank.setWaveform (0, 0, 17); // same id: nothing starts
    EXPECT_FALSE (bank.isAnyPending());

    bank.setWaveform (0, 0, 19); // same recipes: no build, only the kernel changes at the next update
    // Even with no table to build, the waveform goes silent until the next update, so callers must
    // still call update after changing the id.
    EXPECT_TRUE (w.isSilent());
    EXPECT_EQ (w.getPendingLevel (0), -1);
    EXPECT_EQ (w.getPendingLevel (1), -1);
    bank.update (1);
    EXPECT_FALSE (w.isSilent());
    EXPECT_EQ (w.getWaveformId(), 19);
}

TEST (EngineWavetableBank, InvalidIdsClearEveryRecipeAndStaySilent)
{
    WavetableBank bank (1, 1, 1, 1, 44100.0f);
    auto& w = bank.waveform (0, 0);
    for (int id : { 0, 32, 200, 257, -3 }) // 257 must not wrap onto id 1
    {
        // Each round starts from a sounding waveform, so a rejected id has to clear real recipes
        // rather than find them already empty.
        bank.setWaveform (0, 0, 24);
        bank.update (-1);
        ASSERT_FALSE (w.isSilent());
        bank.setWaveform (0, 0, id);
        bank.update (-1);
        EXPECT_TRUE (w.isSilent()) << id;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ (w.getRecipe (s), 0) << id;
    }
    // Out-of-range slots are ignored.
    bank.setWaveform (1, 0, 3);
    bank.setWaveform (0, 5, 3);
    EXPECT_FALSE (bank.isAnyPending());
}

TEST (EngineWavetableBank, InterpolationSwitchKeepsBuildingWaveformsSilent)
{
    WavetableBank bank (1, 1, 1, 2, 44100.0f);
    bank.setWaveform (0, 0, 1);
    // Completes the first slot before the second is requested, so the switch below meets one
    // finished and one unfinished waveform.
    bank.update (-1);
    bank.setWaveform (0, 1, 2); // still pending
    bank.enableInterpolation();
    EXPECT_TRUE (bank.waveform (0, 0).isInterpolating());
    // Switching leaves a finished waveform audible, while the unfinished one must not be unmuted
    // by it.
    EXPECT_FALSE (bank.waveform (0, 0).isSilent());
    EXPECT_TRUE (bank.waveform (0, 1).isSilent());
    bank.update (-1);
    EXPECT_FALSE (bank.waveform (0, 1).isSilent());
    EXPECT_TRUE (bank.waveform (0, 1).isInterpolating());
}

TEST (EngineWavetableBank, ChannelGainFollowsTheChannelCount)
{
    WavetableBank bank (2, 4, 1, 1, 44100.0f);
    auto& w = bank.waveform (0, 0);
    // The gain is 1 / sqrt (channels), so 2 gives 0.7071 and 4 gives 0.5. It reaches the waveform
    // at once, without an update.
    bank.setNumChannels (2);
    EXPECT_FLOAT_EQ (w.getChannelGain(), 0.70710677f);
    bank.setNumChannels (1);
    EXPECT_FLOAT_EQ (w.getChannelGain(), 1.0f);
    bank.setNumChannels (4);
    EXPECT_FLOAT_EQ (w.getChannelGain(), 0.5f);
    bank.setNumChannels (5); // above the maximum: ignored
    EXPECT_EQ (w.getNumChannels(), 4);
}
