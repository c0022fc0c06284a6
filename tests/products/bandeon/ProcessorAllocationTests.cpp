// The block callback allocates nothing: counted by replacing the global
// allocation functions for this test executable.
#include <BandeonProcessor.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<long> countedAllocations { 0 };

struct AllocationCount
{
    AllocationCount()
    {
        countedAllocations = 0;
        countingAllocations = true;
    }
    ~AllocationCount() { countingAllocations = false; }
    long get() const { return countedAllocations.load(); }
};
} // namespace

void* operator new (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        ++countedAllocations;
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete[] (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

TEST (ProcessorAllocation, TheCountSeesAllocations)
{
    const AllocationCount count;
    std::unique_ptr<juce::String> text (new juce::String ("a string long enough to need the heap"));
    EXPECT_GE (count.get(), 1);
}

TEST (ProcessorAllocation, BlocksOfAnySizeAndParameterChangesAllocateNothing)
{
    BandeonProcessor processor;
    for (int slot = 0; slot < 11; ++slot)
        processor.getCrossoverEnable (slot)->setStepIndex (1);
    processor.getHqMode()->setStepIndex (1);
    processor.getLimiterEnable()->setStepIndex (1);
    processor.spectrumVisible = true;
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (4, 4096);
    juce::MidiBuffer midi;
    juce::Random random (3);
    const auto fill = [&]
    {
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
    };

    fill();
    processor.processBlock (buffer, midi);

    const int sizes[] = { 1, 7, 512, 4096, 33, 2048 };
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
        processor.spectrumVisible = round % 3 != 1;

        const int size = sizes[round % 6];
        buffer.setSize (4, size, false, false, true);
        fill();

        const AllocationCount count;
        if (round % 4 == 3)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        EXPECT_EQ (count.get(), 0) << "round " << round << ", block " << size;
    }
}
