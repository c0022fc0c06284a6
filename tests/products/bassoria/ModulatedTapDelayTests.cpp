/*
 * Feeds a pitch-shifting delay one sample at a time and checks its buffer sizes, the movement of
 * its read phase, the silence of a muted tap and the pitch of its output. The runs that process
 * audio first set a level and a rate, then call reset, so the phase counts from 0.
 */
#include "EffectTestHelpers.h"

#include <bassoria/effects/ModulatedTapDelay.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace effect_test;

TEST (ModulatedTapDelay, LineAndReadCycleAreSizedFromTheirTimes)
{
    ModulatedTapDelay shifter;
    EXPECT_EQ (shifter.getLineLength(), 262144u); // 0.4 s at 384 kHz
    EXPECT_EQ (shifter.getPeriod(), 17640u);      // 0.4 s at 44.1 kHz, even

    const struct
    {
        float sampleRate;
        unsigned period;
    } cases[] = { { 48000.0f, 19200u }, { 22050.0f, 8820u }, { 384000.0f, 153600u }, { 1.0f, 2u } };

    for (const auto& c : cases)
    {
        // At 1 Hz, 0.4 s is less than one sample; the period then stops at 2, the smallest even
        // length.
        shifter.setSampleRate (c.sampleRate);
        EXPECT_EQ (shifter.getPeriod(), c.period) << c.sampleRate;
    }
}

TEST (ModulatedTapDelay, UnityRateHoldsTheHeadsWhileDoubleRateWalksThemBack)
{
    ModulatedTapDelay shifter;
    shifter.setTapTargets (1.0f, 1.0f);
    shifter.reset();

    for (int i = 0; i < 1000; ++i)
        shifter.process (0.1f);

    EXPECT_EQ (shifter.getPhase (0), 0.0f);

    shifter.setTapTargets (1.0f, 2.0f);
    shifter.reset();
    shifter.process (0.0f);
    // 0 - 1 wraps to the top of the cycle, then one sample less per sample.
    EXPECT_FLOAT_EQ (shifter.getPhase (0), 17639.0f);

    for (int i = 0; i < 100; ++i)
        shifter.process (0.0f);

    EXPECT_FLOAT_EQ (shifter.getPhase (0), 17539.0f);
}

TEST (ModulatedTapDelay, SilentTapGivesNothingAndKeepsItsPhase)
{
    ModulatedTapDelay shifter;
    shifter.setTapTargets (0.0f, 2.0f);
    shifter.reset();

    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ (shifter.process (std::sin (0.01f * static_cast<float> (i))), 0.0f);

    // A moving head would have reached 17640 - 5000 = 12640 at rate 2.
    EXPECT_EQ (shifter.getPhase (0), 0.0f);
}

TEST (ModulatedTapDelay, RatioTwoMovesASineAnOctaveUp)
{
    constexpr double fs = 44100.0;
    constexpr double tone = 330.0;
    ModulatedTapDelay shifter;
    shifter.setTapTargets (1.0f, 2.0f);
    shifter.reset();

    std::vector<float> out;
    // One read cycle holds 0.4 x 330 = 132 whole periods of the tone and 264 of its octave, so a
    // window of whole cycles cuts neither short.
    for (int i = 0; i < 3 * 17640; ++i)
        out.push_back (shifter.process (static_cast<float> (std::sin (2 * pi * tone * i / fs))));

    // Measure over whole read cycles after the line has filled.
    const double octave = bandPower (out, 17640, 2 * 17640, 2 * tone, fs);
    const double original = bandPower (out, 17640, 2 * 17640, tone, fs);
    EXPECT_GT (octave, 100.0 * original);
    EXPECT_GT (octave, 0.01); // a real signal, not just two small numbers
}
