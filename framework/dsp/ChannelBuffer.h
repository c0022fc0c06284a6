#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A block of per-channel float arrays. Allocation happens only when a size grows
// beyond its capacity; shrinking keeps the memory. Every size change clears the
// contents, and every allocated channel always holds sampleCapacity samples, so
// raising the channel count again within capacity is always safe.
class ChannelBuffer
{
public:
    ChannelBuffer (int numChannels, int numSamples);

    // Returns false (and keeps the contents) when n is the current count.
    bool setNumChannels (int n);
    bool setNumSamples (int n);

    void fill (float value) noexcept;

    int getNumChannels() const noexcept { return numChannels; }
    int getNumSamples() const noexcept { return static_cast<int> (numSamples); }
    int getChannelCapacity() const noexcept { return channelCapacity; }
    int getSampleCapacity() const noexcept { return static_cast<int> (sampleCapacity); }

    float* getChannel (int channel) noexcept { return pointers[static_cast<size_t> (channel)]; }
    const float* getChannel (int channel) const noexcept { return pointers[static_cast<size_t> (channel)]; }

    // numChannels (at least) pointers, for render calls taking channel arrays.
    float* const* getArrayOfChannels() noexcept { return pointers.data(); }
    const float* const* getArrayOfChannels() const noexcept { return pointers.data(); }

private:
    void allocate (int channels, std::uint32_t samples);

    std::uint8_t numChannels = 0;
    std::uint8_t channelCapacity = 0;
    std::uint32_t numSamples = 0;
    std::uint32_t sampleCapacity = 0;
    std::vector<std::unique_ptr<float[]>> channels;
    std::vector<float*> pointers;
};
