// The block callback allocates nothing (counted by the shared test counter).
#include <bandeon/BandeonProcessor.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>


// Guards the block callback against heap use, with a scoped counter around the code in question.
// This first test proves that the counter notices an allocation, without which the zeros expected
// by the second would mean nothing. The second changes settings and block sizes between blocks and
// counts during the callback alone.
TEST (ProcessorAllocation, TheCountSeesAllocations)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();
    const krtest::ScopedAllocationCount count;
    std::unique_ptr<juce::String> text (new juce::String ("a string long enough to need the heap"));
    EXPECT_GE (count.count(), 1);
}

TEST (ProcessorAllocation, BlocksOfAnySizeAndParameterChangesAllocateNothing)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();
    BandeonProcessor processor;
    for (int slot = 0; slot < 11; ++slot)
        processor.getCrossoverEnable (slot)->setStepIndex (1);
    processor.getHqMode()->setStepIndex (1);
    processor.getLimiterEnable()->setStepIndex (1);
    processor.setEditorShowing (true);
    // Prepared for 512 samples, yet the rounds below go up to 4096.
    processor.prepareToPlay (48000.0, 512);

    // Four channels hold the stereo main input and the stereo key.
    juce::AudioBuffer<float> buffer (4, 4096);
    juce::MidiBuffer midi;
    juce::Random random (3);
    const auto fill = [&]
    {
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
    };

    // One block runs uncounted before the rounds start.
    fill();
    processor.processBlock (buffer, midi);

    const int sizes[] = { 1, 7, 512, 4096, 33, 2048 };
    // Twelve rounds touch each band once and use each block size twice.
    for (int round = 0; round < 12; ++round)
    {
        // Parameter writes post change messages, so they happen outside the count.
        auto& band = processor.getBand (round % 12);
        band.makeup->setRealValue ((float) round - 6.0f);
        band.ratio[0]->setRealValue (1.0f + (float) round);
        band.enable->setStepIndex ((juce::uint16) (round % 3 != 0));
        processor.getCrossoverFrequency (round % 11)->setRealValue (100.0f + 900.0f * (float) round);
        processor.getCrossoverEnable ((round + 5) % 11)->setStepIndex ((juce::uint16) (round % 2));
        processor.getFilterbank()->setStepIndex ((juce::uint16) (round % 2));
        processor.getAudition()->setStepIndex ((juce::uint16) (round % 4));
        processor.getBypass()->setStepIndex ((juce::uint16) (round % 5 == 4));
        processor.setEditorShowing (round % 3 != 1);

        const int size = sizes[round % 6];
        // The last argument keeps the existing storage, which was made for the largest size.
        buffer.setSize (4, size, false, false, true);
        fill();

        const krtest::ScopedAllocationCount count;
        // Rounds 3, 7 and 11 take the host's bypass path, while the bypass parameter is on in
        // rounds 4 and 9.
        if (round % 4 == 3)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        EXPECT_EQ (count.count(), 0) << "round " << round << ", block " << size;
    }
}
