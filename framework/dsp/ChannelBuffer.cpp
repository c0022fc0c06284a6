/*
 * Sizes, grows and clears the channel memory. The constructor and both setters limit their int
 * arguments first; a setter then reallocates only if the new size exceeds the capacity, stores the
 * size and zeroes the channels in use. Channel pointers fetched before a growing call dangle after
 * it.
 */
#include "ChannelBuffer.h"

#include <algorithm>

namespace
{
std::uint8_t toChannelCount (int n) noexcept
{
    // Clamping comes before the narrowing cast: 256 becomes 255 channels, where a bare cast would
    // wrap to 0.
    return static_cast<std::uint8_t> (std::clamp (n, 0, 255));
}

std::uint32_t toSampleCount (int n) noexcept
{
    return static_cast<std::uint32_t> (std::max (0, n));
}
} // namespace

ChannelBuffer::ChannelBuffer (int numChannelsToUse, int numSamplesToUse)
{
    numChannels = toChannelCount (numChannelsToUse);
    numSamples = toSampleCount (numSamplesToUse);
    allocate (numChannels, numSamples);
}

void ChannelBuffer::allocate (int channelCount, std::uint32_t samples)
{
    channels.clear();
    pointers.clear();

    // At least one (possibly empty) pointer slot, so getArrayOfChannels is never null.
    pointers.reserve (static_cast<size_t> (std::max (1, channelCount)));

    for (int c = 0; c < channelCount; ++c)
    {
        // The trailing () zeroes the array. With 0 samples one float is still allocated, while
        // sampleCapacity stays 0.
        channels.emplace_back (new float[std::max<std::uint32_t> (1, samples)]());
        pointers.push_back (channels.back().get());
    }

    if (pointers.empty())
        pointers.push_back (nullptr);

    channelCapacity = static_cast<std::uint8_t> (channelCount);
    sampleCapacity = samples;
}

bool ChannelBuffer::setNumChannels (int n)
{
    const auto newCount = toChannelCount (n);

    if (newCount == numChannels)
        return false;

    // Rebuilds every channel at numSamples, so sampleCapacity can drop: after shrinking from 512
    // to 64 samples, growing the channel count leaves it at 64.
    if (newCount > channelCapacity)
        allocate (newCount, numSamples);

    numChannels = newCount;
    fill (0.0f);
    return true;
}

bool ChannelBuffer::setNumSamples (int n)
{
    const auto newCount = toSampleCount (n);

    if (newCount == numSamples)
        return false;

    if (newCount > sampleCapacity)
    {
        // Every allocated channel grows, not only those in use.
        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].reset (new float[newCount]());
            pointers[c] = channels[c].get();
        }

        sampleCapacity = newCount;
    }

    numSamples = newCount;
    fill (0.0f);
    return true;
}

void ChannelBuffer::fill (float value) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        std::fill (pointers[static_cast<size_t> (c)], pointers[static_cast<size_t> (c)] + numSamples, value);
}
