#include <bassoria/engine/EnvelopeGenerator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using E = EnvelopeGenerator;

// Ticks until the envelope leaves the given stage (or -1 after maxTicks).
int ticksInStage (EnvelopeGenerator& env, int stage, int maxTicks = 1000000)
{
    for (int n = 1; n <= maxTicks; ++n)
    {
        env.advance();
        if (env.getStage() != stage)
            return n;
    }
    return -1;
}

EnvelopeGenerator makeEnvelope (float rate, float attack, float decay, float sustain, float release, bool withDelay = false)
{
    EnvelopeGenerator env (withDelay);
    env.setRate (rate);
    env.setAttackTime (attack);
    env.setDecayTime (decay);
    env.setSustainValue (sustain);
    env.setReleaseTime (release);
    return env;
}

double db (double x) { return 20.0 * std::log10 (x); }
} // namespace

TEST (EnvelopeGenerator, StageSequenceFollowsTheWorkedOutTimes)
{
    // At 1000 ticks/s: attack 0.02 s from the start level 0.02 rises by 0.98/20 per tick
    // (20 ticks); decay to the sustain level 0.1^(1 - 0.5) = 0.3162 with factor
    // exp(-1/(2 x 0.1 x 1000)): ln(0.3162) x -200 = 230.3 ticks; release 0.05 s to the floor
    // 0.01 from 0.3162 with factor exp(-1/100): ln(0.01/0.3162) x -100 = 345.4 ticks.
    auto env = makeEnvelope (1000.0f, 0.02f, 0.1f, 0.5f, 0.05f);
    env.start (100, true);
    EXPECT_EQ (env.getStage(), E::stageAttack);
    EXPECT_FLOAT_EQ (env.getLevel(), 0.02f);
    EXPECT_NEAR (env.getOutput(), 0.0004f, 1e-7);

    EXPECT_NEAR (ticksInStage (env, E::stageAttack), 20, 1);
    EXPECT_EQ (env.getStage(), E::stageDecay);
    EXPECT_FLOAT_EQ (env.getLevel(), 1.0f);

    EXPECT_NEAR (ticksInStage (env, E::stageDecay), 231, 2);
    EXPECT_EQ (env.getStage(), E::stageSustain);
    EXPECT_NEAR (env.getLevel(), 0.31623f, 0.002f);

    for (int i = 0; i < 100; ++i)
        env.advance();
    EXPECT_EQ (env.getStage(), E::stageSustain);

    env.release();
    EXPECT_EQ (env.getStage(), E::stageRelease);
    EXPECT_NEAR (ticksInStage (env, E::stageRelease), 346, 2);
    EXPECT_EQ (env.getStage(), E::stageFade);
    EXPECT_EQ (env.getLevel(), 0.0f);

    // The fade ends once the smoothed output is below floor^2.
    const int fadeTicks = ticksInStage (env, E::stageFade);
    EXPECT_GT (fadeTicks, 0);
    EXPECT_TRUE (env.isIdle());
    EXPECT_EQ (env.getOutput(), 0.0f);
}

TEST (EnvelopeGenerator, DelayStageHoldsTheStartLevel)
{
    auto env = makeEnvelope (1000.0f, 0.01f, 0.1f, 0.5f, 0.1f, true);
    env.setDelayTime (0.05f);
    env.start (100, true);
    EXPECT_EQ (env.getStage(), E::stageDelay);
    const int held = ticksInStage (env, E::stageDelay);
    EXPECT_NEAR (held, 51, 1); // 50 ticks of 1 ms, then the attack begins in the same tick
    EXPECT_EQ (env.getStage(), E::stageAttack);

    // Without a delay stage the delay time is not stored.
    EnvelopeGenerator noDelay (false);
    noDelay.setDelayTime (0.05f);
    EXPECT_EQ (noDelay.getDelayTime(), 0.0f);
    noDelay.start (100, true);
    EXPECT_EQ (noDelay.getStage(), E::stageAttack);
}

TEST (EnvelopeGenerator, SustainValueMapsToDecibelsOfOutput)
{
    // Output = level^2 = 0.01^(1 - a): -40 dB just above 0, -20 dB at 0.5, 0 dB at 1.
    struct Case
    {
        float sustain;
        double expectedDb;
    };
    const Case cases[] = { { 1.0f, 0.0 }, { 0.75f, -10.0 }, { 0.5f, -20.0 }, { 0.25f, -30.0 }, { 0.001f, -39.96 } };

    for (const auto& c : cases)
    {
        auto env = makeEnvelope (5000.0f, 0.001f, 0.01f, c.sustain, 0.1f);
        env.start (100, true);
        for (int i = 0; i < 5000; ++i)
            env.advance();
        ASSERT_EQ (env.getStage(), E::stageSustain) << c.sustain;
        EXPECT_NEAR (db (env.getOutput()), c.expectedDb, 0.12) << c.sustain;
    }
}

TEST (EnvelopeGenerator, SustainZeroFadesOutWhileHeld)
{
    auto env = makeEnvelope (1000.0f, 0.005f, 0.02f, 0.0f, 1.0f);
    env.start (100, true);
    std::vector<int> stages;
    for (int i = 0; i < 2000 && ! env.isIdle(); ++i)
    {
        env.advance();
        if (stages.empty() || stages.back() != env.getStage())
            stages.push_back (env.getStage());
    }
    // Attack, decay to the floor, fade, idle: the key is still down, no sustain stage.
    EXPECT_EQ (stages, (std::vector<int> { E::stageAttack, E::stageDecay, E::stageFade, E::stageIdle }));
}

TEST (EnvelopeGenerator, LoopingRepeatsAttackAndDecayUntilReleased)
{
    auto env = makeEnvelope (1000.0f, 0.01f, 0.02f, 0.5f, 0.05f);
    env.setLooping (true);
    env.start (100, true);
    int attacks = 0;
    int previous = env.getStage();
    for (int i = 0; i < 1000; ++i)
    {
        env.advance();
        if (env.getStage() == E::stageAttack && previous == E::stageDecay)
            ++attacks;
        EXPECT_NE (env.getStage(), E::stageSustain);
        previous = env.getStage();
    }
    // Decay factor exp(-1/40): 40 x ln(1/0.3162) = 46 ticks down to the sustain level, then the
    // attack runs again from there with the increment of the first start, 0.98/10 per tick
    // (7 ticks for the remaining 0.684): the first cycle takes 56 ticks, every later one 53.
    EXPECT_NEAR (attacks, 1 + (1000 - 56) / 53, 1);

    env.release();
    EXPECT_EQ (env.getStage(), E::stageRelease);
    for (int i = 0; i < 2000; ++i)
        env.advance();
    EXPECT_TRUE (env.isIdle());
}

TEST (EnvelopeGenerator, VelocityTrackingOfTimes)
{
    // track (t, v, k): at v = 0 and v = 127 the times multiply to t^2; for k = 1 and t = 1 they are
    // (sqrt 5 - 1)/2 = 0.618 and (sqrt 5 + 1)/2 = 1.618.
    struct Case
    {
        float t, k;
        int v;
        float expected;
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 0, 1.0f },
        { 1.0f, 0.0f, 127, 1.0f },
        { 1.0f, 1.0f, 0, 0.618034f },
        { 1.0f, 1.0f, 127, 1.618034f },
        { 1.0f, -1.0f, 0, 1.618034f },
        { 1.0f, -1.0f, 127, 0.618034f },
        { 0.5f, 2.0f, 0, 0.207107f },
        { 0.5f, 2.0f, 127, 1.207107f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (EnvelopeGenerator::trackTime (c.t, c.v, c.k), c.expected, 1e-5) << c.t << " " << c.k << " " << c.v;

    // Measured: attack 0.1 s with tracking +1 at 1000 ticks/s lasts 61.8 ticks at velocity 0 and
    // 161.8 ticks at velocity 127.
    for (auto [velocity, ticks] : { std::pair { 0, 62 }, std::pair { 127, 162 } })
    {
        auto env = makeEnvelope (1000.0f, 0.1f, 0.1f, 0.5f, 0.1f);
        env.setAttackTracking (1.0f);
        env.start (velocity, true);
        EXPECT_NEAR (ticksInStage (env, E::stageAttack), ticks, 1) << velocity;
    }
}

TEST (EnvelopeGenerator, SustainTrackingFollowsVelocity)
{
    // a = 0.5 + (v - 64) x 0.5 / 64: velocity 0 gives 0 (no sustain), 127 gives 0.992.
    auto env = makeEnvelope (5000.0f, 0.001f, 0.01f, 0.5f, 0.1f);
    env.setSustainTracking (0.5f);
    env.start (127, true);
    EXPECT_NEAR (db (env.getSustainLevel() * env.getSustainLevel()), -40.0 * (1.0 - (0.5 + 63.0 * 0.5 / 64.0)), 0.1);
    env.start (0, true);
    EXPECT_EQ (env.getSustainLevel(), 0.0f);
}

TEST (EnvelopeGenerator, TrackingZeroLeavesVelocityWithoutEffect)
{
    auto a = makeEnvelope (1000.0f, 0.05f, 0.1f, 0.3f, 0.2f);
    auto b = makeEnvelope (1000.0f, 0.05f, 0.1f, 0.3f, 0.2f);
    a.start (1, true);
    b.start (127, true);
    EXPECT_EQ (a.getAttackIncrement(), b.getAttackIncrement());
    EXPECT_EQ (a.getDecayFactor(), b.getDecayFactor());
    EXPECT_EQ (a.getReleaseFactor(), b.getReleaseFactor());
    EXPECT_EQ (a.getSustainLevel(), b.getSustainLevel());
}

TEST (EnvelopeGenerator, SoftRetriggerContinuesFromThePresentLevel)
{
    auto env = makeEnvelope (1000.0f, 0.1f, 0.1f, 0.25f, 1.0f);
    env.start (100, true);
    while (env.getLevel() < 0.5f)
        env.advance();
    const float level = env.getLevel();
    env.release();
    env.start (100, false);
    EXPECT_EQ (env.getStage(), E::stageAttack);
    EXPECT_FLOAT_EQ (env.getLevel(), level);
    // The increment is computed from the present level, so the rest of the way up takes the
    // whole attack time at half the slope of a hard start.
    EXPECT_NEAR (env.getAttackIncrement(), (1.0f - level) / 100.0f, 1e-7);
    EXPECT_LT (env.getAttackIncrement(), 0.52f * 0.98f / 100.0f);
    EXPECT_NEAR (ticksInStage (env, E::stageAttack), 100, 1);

    // A hard start goes back to the start level.
    env.start (100, true);
    EXPECT_FLOAT_EQ (env.getLevel(), 0.02f);
}

TEST (EnvelopeGenerator, ReleaseTimeIsTheTimeConstantOfTheOutput)
{
    auto env = makeEnvelope (1000.0f, 0.001f, 0.001f, 1.0f, 0.1f);
    env.start (100, true);
    for (int i = 0; i < 200; ++i)
        env.advance();
    ASSERT_EQ (env.getStage(), E::stageSustain);
    EXPECT_NEAR (env.getOutput(), 1.0f, 1e-4); // sustain 1 keeps the output at 1
    env.release();
    for (int i = 0; i < 100; ++i)
        env.advance();
    EXPECT_NEAR (env.getOutput(), std::exp (-1.0f), 0.01f);
}

TEST (EnvelopeGenerator, ChangedSustainIsReachedThroughTheSmoothing)
{
    auto env = makeEnvelope (48000.0f, 0.001f, 0.001f, 1.0f, 0.1f);
    env.start (100, true);
    for (int i = 0; i < 4800; ++i)
        env.advance();
    ASSERT_EQ (env.getStage(), E::stageSustain);
    env.setSustainValue (0.5f);
    env.advance();
    // The level jumps to 0.316; the output moves by 1 - exp(-1/9.6) of the way per tick.
    EXPECT_NEAR (env.getLevel(), 0.3162f, 0.002f);
    EXPECT_GT (env.getOutput(), 0.85f);
    for (int i = 0; i < 100; ++i)
        env.advance();
    EXPECT_NEAR (env.getOutput(), 0.1f, 0.001f);
}

TEST (EnvelopeGenerator, RateChangeStopsUnchangedRateDoesNothing)
{
    auto env = makeEnvelope (1000.0f, 0.1f, 0.1f, 0.5f, 0.1f);
    env.start (100, true);
    env.advance();
    env.setRate (1000.0f);
    EXPECT_EQ (env.getStage(), E::stageAttack);
    env.setRate (2000.0f);
    EXPECT_TRUE (env.isIdle());
    EXPECT_EQ (env.getOutput(), 0.0f);
    env.start (100, true);
    EXPECT_NEAR (ticksInStage (env, E::stageAttack), 200, 1);
}

TEST (EnvelopeGenerator, ReleaseLeavesIdleAndFadingAlone)
{
    EnvelopeGenerator env (false);
    env.release();
    EXPECT_TRUE (env.isIdle());
    env.setRate (1000.0f);
    env.setSustainValue (0.0f);
    env.setAttackTime (0.001f);
    env.setDecayTime (0.001f);
    env.start (100, true);
    while (env.getStage() != E::stageFade)
        env.advance();
    env.release();
    EXPECT_EQ (env.getStage(), E::stageFade);
}
