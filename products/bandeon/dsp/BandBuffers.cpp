/*
 * Lays all bands and channels end to end in one zeroed allocation and precomputes a pointer to
 * each.
 */
#include "BandBuffers.h"

#include <algorithm>

BandBuffers::BandBuffers (uint8_t bands, uint8_t channels, uint32_t samples)
    : numBands (bands)
    , numChannels (channels)
    , numSamples (samples)
    , storage ((size_t) bands * channels * samples, 0.0f)
    , channelPointers ((size_t) bands * channels, nullptr)
{
    // With 2 channels, band 3 channel 1 is row 7.
    for (size_t i = 0; i < channelPointers.size(); ++i)
        channelPointers[i] = storage.data() + i * samples;
}

void BandBuffers::clear() noexcept
{
    std::fill (storage.begin(), storage.end(), 0.0f);
}
