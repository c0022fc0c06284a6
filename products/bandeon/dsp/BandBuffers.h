#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The band signals of one internal block, indexed [band][channel][sample]. All
    memory is allocated by the constructor and zero-filled; nothing reallocates. */
class BandBuffers
{
public:
    BandBuffers (uint8_t numBands, uint8_t numChannels, uint32_t numSamples);

    /** Channel pointers of one band. */
    float* const* getBand (int band) const noexcept { return channelPointers.data() + (size_t) band * numChannels; }

    float* getChannel (int band, int channel) const noexcept { return getBand (band)[channel]; }

    void clear() noexcept;

    const uint8_t numBands;
    const uint8_t numChannels;
    const uint32_t numSamples;

private:
    std::vector<float> storage;
    std::vector<float*> channelPointers;
};
