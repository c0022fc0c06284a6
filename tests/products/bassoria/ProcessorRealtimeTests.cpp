// The plug-in's block callback allocates nothing, whatever the block size,
// MIDI traffic and parameter changes between blocks.
#include <bassoria/BassoriaProcessor.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

TEST (ProcessorRealtime, BlocksWithNotesAndParameterChangesAllocateNothing)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();

    BassoriaProcessor processor;
    processor.setPlayConfigDetails (0, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    // Each of these is switched on so that its processing runs inside the counted blocks; an
    // allocation in a stage left off would go unnoticed.
    for (const char* id : { "ChoEnabl", "RevEnabl", "DelEnabl", "V1VCO2Enabl", "V1VCN1Enabl", "Gat1Enable", "Env1Enable" })
        processor.findParameter (id)->setStepIndex (1);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    // From a single sample up to eight times the 512 given to prepareToPlay, so a block longer
    // than announced must not allocate either.
    const int sizes[] = { 512, 1, 7, 333, 64, 4096 };
    for (int round = 0; round < 36; ++round)
    {
        // Parameter writes and MIDI preparation happen outside the count.
        processor.findParameter ("V1VCFNote")->setRealValue ((float) (20 + 3 * round));
        processor.findParameter ("V1VCO1Wavef")->setRealValue ((float) (1 + round % 31));
        processor.findParameter ("PlayMode")->setStepIndex ((juce::uint16) (round / 12));
        // On in rounds 8, 17, 26 and 35 only, so the blocks meet the switch in both directions.
        processor.findParameter ("ArpEnable")->setStepIndex ((juce::uint16) (round % 9 == 8));
        const int size = sizes[round % 6];
        buffer.setSize (2, size, false, false, true);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + round % 24, (juce::uint8) 100), 0);
        // Releases the note of the round before: round 5 plays 41 and lets go of 36 + 28 % 24 =
        // 40.
        if (size > 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 36 + (round + 23) % 24), size / 2);
        if (round % 5 == 4)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + 100 * round), 0);

        // Counting starts with this object, so it has to stand after the preparation above and
        // directly before the call under test.
        const krtest::ScopedAllocationCount count;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (count.count(), 0) << "round " << round << ", block " << size;
    }
}
