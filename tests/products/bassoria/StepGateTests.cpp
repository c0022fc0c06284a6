/*
 * Drives a StepGate tick by tick and compares its step index, raw value and smoothed output with
 * figures worked out by hand. Settings and phase go in first, then tick() works out the step and
 * level that the getters report. The expected numbers follow from the tick rate, the number of
 * steps and the phase, which is a fraction of one whole cycle.
 */
#include <bassoria/engine/StepGate.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The raw value of a gate of one step at fraction f of that step (phase set, no advance).
float rawAt (StepGate& gate, float f)
{
    // Frequency 0 keeps the tick from moving the phase, so the value is read exactly at f. The
    // phase spans the whole cycle, so f is a fraction of a step only while the length is 1.
    gate.setFrequency (0.0f);
    gate.setPhase (f);
    gate.tick();
    return gate.getRawValue();
}
} // namespace

TEST (StepGate, StepSequenceOfEightStepsAtTwoCycles)
{
    // Length 8 at 2 cycles/s: each step lasts 1/16 s = 62.5 ticks at 1000 ticks/s.
    StepGate gate (16);
    gate.setRate (1000.0f);
    gate.setLength (8);
    gate.setFrequency (2.0f);
    gate.setEnabled (true);

    std::vector<int> steps;
    std::vector<int> runLengths;
    for (int i = 0; i < 1000; ++i)
    {
        gate.tick();
        if (steps.empty() || steps.back() != gate.getStepIndex())
        {
            steps.push_back (gate.getStepIndex());
            runLengths.push_back (0);
        }
        ++runLengths.back();
    }
    // Two cycles of 0..7, each step 62 or 63 ticks (the very first run starts one tick in).
    ASSERT_GE (steps.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ (steps[i], (int) (i % 8)) << i;
    // The first and last runs are left out because either may be cut short. The tolerance of 0.6
    // admits 62 and 63 ticks but not 61 or 64.
    for (size_t i = 1; i + 1 < runLengths.size(); ++i)
        EXPECT_NEAR (runLengths[i], 62.5, 0.6) << i;
}

TEST (StepGate, ShapesAtTheirWorkedOutPoints)
{
    struct Case
    {
        int shape;
        float duty, slope, level, fraction, expected;
        const char* why;
    };
    // The slope is counted per whole step. Falling: 1 - 4 x (0.9 - 0.5) = -0.6, clipped to 0.
    // Rising: 0.6 - 1 x (1 - 0.7) = 0.3.
    const Case cases[] = {
        { 0, 0.5f, 1.0f, 0.7f, 0.9f, 0.7f, "flat holds its level" },
        { 2, 0.5f, 1.0f, 1.0f, 0.25f, 1.0f, "falling holds before the duty point" },
        { 2, 0.5f, 1.0f, 1.0f, 0.75f, 0.75f, "falling halfway down its slope" },
        { 2, 0.5f, 1.0f, 1.0f, 0.999f, 0.501f, "falling reaches 0.5 at the step end" },
        { 2, 0.5f, 4.0f, 1.0f, 0.9f, 0.0f, "steep fall clipped at 0" },
        { 1, 0.5f, 1.0f, 1.0f, 0.0f, 0.5f, "rising starts one half below" },
        { 1, 0.5f, 1.0f, 1.0f, 0.25f, 0.75f, "rising on its slope" },
        { 1, 0.5f, 1.0f, 1.0f, 0.6f, 1.0f, "rising holds after 1 - duty" },
        { 1, 0.0f, 1.0f, 0.6f, 0.0f, 0.0f, "duty 0: ramp from level - 1 clipped at 0" },
        { 1, 0.0f, 1.0f, 0.6f, 0.7f, 0.3f, "duty 0: the whole step is the ramp" },
        { 1, 1.0f, 1.0f, 0.6f, 0.1f, 0.6f, "duty 1: flat" },
    };
    for (const auto& c : cases)
    {
        StepGate gate (16);
        gate.setLength (1);
        gate.setDuty (c.duty);
        gate.setSlope (c.slope);
        gate.setStepLevel (0, c.level);
        gate.setStepShape (0, c.shape);
        EXPECT_NEAR (rawAt (gate, c.fraction), c.expected, 1e-4) << c.why;
    }
}

TEST (StepGate, OutputIsTheSquaredLevelMappedToPlusMinusOne)
{
    struct Case
    {
        float level;
        bool unipolar;
        float expected;
    };
    // Level 0.5 squares to 0.25, which stays 0.25 when unipolar and becomes 2 x 0.25 - 1 = -0.5
    // when bipolar.
    const Case cases[] = { { 1.0f, false, 1.0f }, { 0.0f, false, -1.0f }, { 0.5f, false, -0.5f }, { 0.5f, true, 0.25f }, { 1.0f, true, 1.0f } };
    for (const auto& c : cases)
    {
        StepGate gate (4);
        gate.setRate (5000.0f);
        gate.setLength (4);
        for (int s = 0; s < 4; ++s)
            gate.setStepLevel (s, c.level);
        gate.setUnipolar (c.unipolar);
        gate.setFrequency (1.0f);
        // 100 ticks are 20 ms, far beyond the 0.2 ms smoothing, so the output has settled.
        for (int i = 0; i < 100; ++i)
            gate.tick();
        EXPECT_NEAR (gate.getOutput(), c.expected, 1e-4) << c.level << " " << c.unipolar;
    }
}

TEST (StepGate, OutputSmoothingTakesAFifthOfAMillisecond)
{
    StepGate gate (2);
    // At this rate 0.2 ms spans ten ticks, enough to see the curve; at 5000 it would be a single
    // tick.
    gate.setRate (50000.0f);
    gate.setLength (1);
    gate.setStepLevel (0, 1.0f);
    gate.tick();
    // Coefficient exp(-1/10): the first tick moves 1 - 0.905 of the way from 0 to 1.
    EXPECT_NEAR (gate.getOutput(), 1.0f - std::exp (-0.1f), 1e-5);
    for (int i = 1; i < 10; ++i)
        gate.tick();
    EXPECT_NEAR (gate.getOutput(), 1.0f - std::exp (-1.0f), 1e-4);
}

TEST (StepGate, PhaseSettersAndResets)
{
    StepGate gate (16);
    gate.setPhase (-0.25);
    EXPECT_FLOAT_EQ (gate.getPhase(), 0.75f);
    gate.setPhase (3.5);
    EXPECT_FLOAT_EQ (gate.getPhase(), 0.5f);

    gate.setStepLevel (0, 1.0f);
    gate.setStepLevel (15, 1.0f);
    // Phase 0.5 of 16 steps is step 8; the index is only brought up to date by the tick.
    gate.tick();
    EXPECT_EQ (gate.getStepIndex(), 8);
    gate.reset();
    EXPECT_EQ (gate.getStepIndex(), 0);
    EXPECT_EQ (gate.getOutput(), 0.0f);
    EXPECT_FLOAT_EQ (gate.getPhase(), 0.5f); // the phase stays
    gate.resetPhase();
    EXPECT_EQ (gate.getPhase(), 0.0f);

    // Unchanged rate: nothing; a new rate clears output and step.
    gate.setPhase (0.6);
    gate.tick();
    // No rate was set on this gate before, so this counts as unchanged only while new gates start
    // at 44100. Step 9 comes from 0.6 x 16 = 9.6.
    gate.setRate (44100.0f);
    EXPECT_EQ (gate.getStepIndex(), 9);
    gate.setRate (5000.0f);
    EXPECT_EQ (gate.getStepIndex(), 0);
    EXPECT_EQ (gate.getRawValue(), 0.0f);
}

TEST (StepGate, OutOfRangeStepsAreIgnoredAndLengthsBeyondCapacityStayInside)
{
    StepGate gate (4);
    gate.setStepLevel (4, 1.0f);
    gate.setStepShape (-1, 2);
    gate.setLength (16); // more steps than allocated: the last step is reused
    gate.setStepLevel (3, 1.0f);
    // This phase lies in the last step whether 16 or 4 steps are counted (15.84 or 3.96).
    gate.setPhase (0.99);
    gate.tick();
    EXPECT_EQ (gate.getStepIndex(), 3);
    EXPECT_EQ (gate.getRawValue(), 1.0f);
}
