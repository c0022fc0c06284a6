// The plug-in's block callback allocates nothing, also while the snapshot,
// the low-latency switch and the section settings change between blocks.
#include <larynth/LarynthProcessor.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

// Snapshot and block size both follow the round but with periods 4 and 5, so the 20 rounds meet
// each pairing of the two once.
TEST (ProcessorRealtime, BlocksAndSettingChangesAllocateNothing)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();

    LarynthProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    juce::Random random (5);

    const int sizes[] = { 512, 1, 7, 333, 4096 };
    for (int round = 0; round < 20; ++round)
    {
        processor.getSnapshotIndexParameter()->setStepIndex ((juce::uint16) (round % 4));
        // Integer division holds the switch for five rounds: 0 to 4 give 0, 5 to 9 give 1, 10 to
        // 14 give 0 again.
        processor.getLowLatencyParameter()->setStepIndex ((juce::uint16) ((round / 5) % 2));
        processor.getSnapshotParameter (round % 4, LarynthProcessor::dryWetMix)->setRealValue (25.0f * (float) (round % 5));
        const int size = sizes[round % 5];
        buffer.setSize (2, size, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < size; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        // Counting starts after the settings are written and the buffer is filled, so the count
        // covers what the block callback does in response to them.
        const krtest::ScopedAllocationCount count;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (count.count(), 0) << "round " << round << ", block " << size;
    }
}
