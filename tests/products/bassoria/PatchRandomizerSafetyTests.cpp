#include "PatchRandomizerTestHelpers.h"

#include <cmath>

using namespace PatchRandomizerTesting;

namespace
{
// Whatever the randomizer makes must be safe to play: every patch renders a
// short note without NaN, Inf or a sample above the limiter's ceiling of 1.
void playRandomPatches (RandomizerRig& rig, int runs, std::uint32_t valueSeed)
{
    auto& processor = *rig.processor;
    rig.randomizer->getValueRandom().setSeed (valueSeed);

    const double sampleRate = 44100.0;
    const int blockSize = 160;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float loudest = 0.0f;
    int audible = 0;

    for (int run = 0; run < runs; ++run)
    {
        rig.randomizer->randomize();
        ASSERT_EQ (rig.step ("LimEnabl"), 1);

        const int note = 28 + (run % 24);
        float peak = 0.0f;

        for (int block = 0; block < 3; ++block)
        {
            midi.clear();
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (40 + run % 88)), 0);
            if (block == 1)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 17);

            processor.processBlock (buffer, midi);

            for (int c = 0; c < buffer.getNumChannels(); ++c)
            {
                const float* x = buffer.getReadPointer (c);
                for (int i = 0; i < blockSize; ++i)
                {
                    ASSERT_TRUE (std::isfinite (x[i])) << "run " << run << ", strategy "
                                                       << rig.randomizer->getLastAppliedStrategy();
                    ASSERT_LE (std::abs (x[i]), 1.0f) << "run " << run << ", strategy "
                                                      << rig.randomizer->getLastAppliedStrategy();
                    peak = std::max (peak, std::abs (x[i]));
                }
            }
        }

        loudest = std::max (loudest, peak);
        audible += peak > 1.0e-3f ? 1 : 0;
    }

    // The patches are sounds, not silence.
    EXPECT_GT (audible, runs / 2);
    EXPECT_GT (loudest, 0.05f);
}
} // namespace

TEST (PatchRandomizerSafety, ThousandBuiltPatchesPlaySafely)
{
    // No program files: every file mix falls back to a built patch.
    RandomizerRig rig;
    rig.randomizer->setProgramsFolder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("none"));
    playRandomPatches (rig, 1000, 2024);
    EXPECT_FALSE (testing::Test::HasFatalFailure());
}

TEST (PatchRandomizerSafety, MixesOfTheFactoryLibraryPlaySafely)
{
    // The factory library in the programs folder feeds the file mix.
    RandomizerRig rig;
    playRandomPatches (rig, 100, 99);
    EXPECT_EQ (rig.randomizer->getMissingIdentifiers().size(), 0);
}
