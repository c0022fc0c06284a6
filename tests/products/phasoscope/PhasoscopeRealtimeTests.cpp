// The phase scope's block callback allocates nothing, with the band analysis
// running or not, whatever the block size.
#include <phasoscope/PhasoscopeProcessor.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

TEST (PhasoscopeRealtime, BlocksAllocateNothing)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();

    PhasoscopeProcessor processor;
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    processor.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 8192);
    juce::MidiBuffer midi;
    juce::Random random (2);

    // The processor was prepared for 512 samples, so 8192 goes well past that, while 1 and 7 are
    // far below it.
    const int sizes[] = { 512, 1, 7, 8192, 333 };
    for (int round = 0; round < 30; ++round)
    {
        // The editor flag repeats every 3 rounds, the slow step every 2 and the size every 5, so
        // the 30 rounds meet each combination exactly once.
        processor.setEditorShowing (round % 3 != 0);
        processor.getParameterForSlot (PhasoscopeProcessor::slowSlot)->setStepIndex ((juce::uint16) (round % 2));
        const int size = sizes[round % 5];
        buffer.setSize (2, size, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < size; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        // Counting starts after the buffer is sized and filled, so only the block callback is
        // measured.
        const krtest::ScopedAllocationCount count;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (count.count(), 0) << "round " << round << ", block " << size;
    }
}
