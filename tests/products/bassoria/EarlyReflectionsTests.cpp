/*
 * Feeds impulses and edge-case settings through EarlyReflections and a single AllpassStage, and
 * compares the results with values worked out by hand. The impulse tests clock samples one at a
 * time: each channel is processed for the current sample, then the shared position is advanced
 * once. The setter tests read back the getters to pin down rounding and clamping. The last test
 * checks one stage against its closed-form response, the building block behind the energy test on
 * the whole chain.
 */
#include <bassoria/effects/AllpassStage.h>
#include <bassoria/effects/EarlyReflections.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Capacities of the reverb's diffuser at 384 kHz: 0.5 s pre-delay, 0.3 s stages.
constexpr int preDelayCapacity = 192000;
constexpr int stageCapacity = 115200;

// Sends a unit impulse into one channel and silence into the others, and returns what the chosen
// channel puts out. The negative flag is a runtime choice between the two compile-time variants of
// processChannel.
std::vector<float> impulseThroughChannel (EarlyReflections& unit, int channel, int numChannels, int numSamples, bool negative)
{
    std::vector<float> out (static_cast<size_t> (numSamples));

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const float x = (c == channel && i == 0) ? 1.0f : 0.0f;
            const float y = negative ? unit.processChannel<true> (c, x) : unit.processChannel<false> (c, x);

            if (c == channel)
                out[static_cast<size_t> (i)] = y;
        }

        // Advancing belongs after the channel loop: doing it per channel would move the position
        // several times within one sample and shorten the measured delays.
        unit.advance();
    }

    return out;
}
} // namespace

TEST (EarlyReflections, StageFractionsFallGeometricallyAndSumToOne)
{
    EarlyReflections unit (2, 2, preDelayCapacity, stageCapacity);
    // Each fraction is about 0.803 times the one before, for example 0.23752 / 0.29589.
    const float expected[] = { 0.29589f, 0.23752f, 0.19067f, 0.15306f, 0.12287f };
    float sum = 0.0f;

    for (int i = 0; i < EarlyReflections::numStages; ++i)
    {
        EXPECT_NEAR (unit.getFraction (i), expected[i], 5.0e-5f) << "stage " << i;
        sum += unit.getFraction (i);
    }

    EXPECT_NEAR (sum, 1.0f, 1.0e-6f);
}

TEST (EarlyReflections, LinesArePowersOfTwoCoveringTheirCapacity)
{
    EarlyReflections unit (2, 2, preDelayCapacity, stageCapacity);
    // Lengths round up to a power of two: 131072 is too short for 192000, so the line gets 262144.
    EXPECT_EQ (unit.getPreDelayLength(), 262144u);
    EXPECT_EQ (unit.getStageLength(), 131072u);

    EarlyReflections tiny (1, 1, 1, 1);
    EXPECT_EQ (tiny.getPreDelayLength(), 1u);
    // The longest delay is the length minus one, so a line of length 1 can only hold a delay of 0.
    tiny.setPreDelaySamples (5);
    EXPECT_EQ (tiny.getPreDelaySamples(), 0);
}

TEST (EarlyReflections, BaseOfTheDefaultSizeGivesTheListedStageDelays)
{
    EarlyReflections unit (2, 2, preDelayCapacity, stageCapacity);
    unit.setStageDelays (2646); // size 0.4 s x 0.15 at 44.1 kHz
    // Each delay is the base times its fraction, rounded to the nearest sample: 2646 x 0.19067 =
    // 504.5 becomes 505. Together they add up to 2646 again.
    const int expected[] = { 783, 628, 505, 405, 325 };

    for (int i = 0; i < EarlyReflections::numStages; ++i)
        EXPECT_EQ (unit.getStageDelay (i), expected[i]) << "stage " << i;
}

TEST (EarlyReflections, DelaysAndCoefficientAreClamped)
{
    EarlyReflections unit (1, 1, 1000, 100);
    unit.setStageDelays (100000);

    // Capacity 100 rounds up to 128, which allows 127. Even the smallest fraction asks for about
    // 12287 samples here, so every stage hits the limit.
    for (int i = 0; i < EarlyReflections::numStages; ++i)
        EXPECT_EQ (unit.getStageDelay (i), 127) << "stage " << i;

    // A zero base would mean reading a whole ring back; one sample is the floor.
    unit.setStageDelays (0);
    for (int i = 0; i < EarlyReflections::numStages; ++i)
        EXPECT_EQ (unit.getStageDelay (i), 1);

    unit.setPreDelaySamples (5000);
    EXPECT_EQ (unit.getPreDelaySamples(), 1023);
    unit.setPreDelaySamples (-3);
    EXPECT_EQ (unit.getPreDelaySamples(), 0);

    unit.setCoefficient (1.7f);
    EXPECT_EQ (unit.getCoefficient(), 1.0f);
    unit.setCoefficient (-3.0f);
    EXPECT_EQ (unit.getCoefficient(), -1.0f);
}

TEST (EarlyReflections, WithoutDiffusionTheChainIsAPureDelayOfAllStagesAndThePreDelay)
{
    EarlyReflections unit (2, 2, preDelayCapacity, stageCapacity);
    unit.setStageDelays (2646);
    unit.setPreDelaySamples (44);
    unit.setCoefficient (0.0f);
    const int total = 783 + 628 + 505 + 405 + 325 + 44;

    for (int channel = 0; channel < 2; ++channel)
    {
        unit.clear();
        const auto out = impulseThroughChannel (unit, channel, 2, total + 10, true);

        // The ten extra samples show that nothing follows the impulse. Exact comparison works
        // because a zero coefficient leaves pure delays, and a negative zero still equals 0.
        for (int i = 0; i < total + 10; ++i)
            EXPECT_EQ (out[static_cast<size_t> (i)], i == total ? 1.0f : 0.0f) << "channel " << channel << " sample " << i;
    }
}

TEST (EarlyReflections, DiffusionKeepsTheEnergyOfAnImpulse)
{
    // Allpass stages pass all energy: the impulse response's energy is 1.
    for (const float g : { 0.72f, -0.72f, 0.3f })
    {
        EarlyReflections unit (1, 1, 1024, 1024);
        unit.setStageDelays (300);
        unit.setCoefficient (g);
        // The longest stage is 89 samples, so 200000 samples give the tail over two thousand
        // passes to die away before the energy is summed.
        const auto out = impulseThroughChannel (unit, 0, 1, 200000, false);
        double energy = 0;

        for (float y : out)
            energy += (double) y * y;

        EXPECT_NEAR (energy, 1.0, 1.0e-4) << "g = " << g;
    }
}

TEST (EarlyReflections, ChannelsAreIndependentAndInactiveChannelsPassUnchanged)
{
    EarlyReflections unit (2, 2, 1024, 1024);
    unit.setStageDelays (100);
    unit.setCoefficient (0.6f);

    // An impulse on the left leaves the right silent.
    std::vector<float> rightOut;

    for (int i = 0; i < 2000; ++i)
    {
        unit.processChannel<true> (0, i == 0 ? 1.0f : 0.0f);
        rightOut.push_back (unit.processChannel<true> (1, 0.0f));
        unit.advance();
    }

    for (float y : rightOut)
        EXPECT_EQ (y, 0.0f);

    unit.setNumChannels (1);
    EXPECT_EQ (unit.processChannel<true> (1, 0.25f), 0.25f);
}

TEST (AllpassStage, ImpulseResponseMatchesTheClosedForm)
{
    // y[0] = -k, y[mD] = (1 - k^2) k^(m-1), zero elsewhere.
    constexpr int delay = 7;
    for (const float k : { 0.5f, -0.8f })
    {
        AllpassStage stage (1, 1, 6);
        stage.line.setDelay (delay);
        std::vector<float> out;

        for (int i = 0; i < 5 * delay + 1; ++i)
        {
            out.push_back (stage.process (0, i == 0 ? 1.0f : 0.0f, k));
            stage.line.advanceWriteIndex();
        }

        for (int i = 0; i < (int) out.size(); ++i)
        {
            float expected = 0.0f;

            // For k = 0.5 the response runs -0.5 at 0, 0.75 at 7, 0.375 at 14. The exponent is a
            // whole number, which std::pow needs to give a real result for the negative k.
            if (i == 0)
                expected = -k;
            else if (i % delay == 0)
                expected = (1.0f - k * k) * std::pow (k, static_cast<float> (i / delay - 1));

            EXPECT_NEAR (out[static_cast<size_t> (i)], expected, 1.0e-6f) << "k " << k << " sample " << i;
        }
    }
}
