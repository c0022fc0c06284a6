/*
 * Keeps a fixed ring in which one producer appends samples and one reader follows by moving its
 * own index.
 */
#include "SampleRingSource.h"

namespace
{
juce::uint32 powerOfTwoAtLeast (int n)
{
    juce::uint32 size = 2;
    while ((int) size < n && size < (1u << 30))
        size <<= 1;
    return size;
}
} // namespace

// The size is worked out three times because the size member is initialised last. A request for
// 1000 gives 1024 and a read index of 1023, so (0 - 1023 - 1) & 1023 leaves 0 waiting.
SampleRingSource::SampleRingSource (int channels, int requestedSize)
    : readIndex (powerOfTwoAtLeast (requestedSize) - 1u),
      data (juce::jlimit (1, 255, channels), (int) powerOfTwoAtLeast (requestedSize)),
      numChannels ((juce::uint8) juce::jlimit (1, 255, channels)),
      size (powerOfTwoAtLeast (requestedSize))
{
    data.clear();
}

juce::uint32 SampleRingSource::getNumWaiting() const noexcept
{
    return (writeIndex.load() - readIndex.load() - 1u) & getMask();
}

int SampleRingSource::push (const float* const* channels, int numSamples) noexcept
{
    const juce::uint32 mask = getMask();
    juce::uint32 write = writeIndex.load (std::memory_order_relaxed);
    const juce::uint32 read = readIndex.load (std::memory_order_acquire);
    // Zero when both indices are equal, which means full; at most size - 1 samples can wait.
    const juce::uint32 free = (read - write) & mask;
    const int count = juce::jmin (numSamples, (int) free);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* ring = data.getWritePointer (c);
        juce::uint32 index = write;
        for (int i = 0; i < count; ++i, ++index)
            ring[index & mask] = channels[c][i];
    }

    write = (write + (juce::uint32) count) & mask;
    // The release store comes after the copying, so a reader that sees the new index also sees its
    // samples.
    writeIndex.store (write, std::memory_order_release);
    return count;
}
