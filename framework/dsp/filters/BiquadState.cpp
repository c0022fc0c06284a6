/*
 * Allocates the filter memory zeroed; the counts are clamped to 0..255 first because the vector's
 * size is computed from them.
 */
#include "BiquadState.h"

#include <algorithm>

BiquadState::BiquadState (int channels, int sections)
    : numSections (static_cast<uint8_t> (std::clamp (sections, 0, 255)))
    , numChannels (static_cast<uint8_t> (std::clamp (channels, 0, 255)))
    , values (2 * static_cast<size_t> (numSections) * numChannels, 0.0f)
{
}

void BiquadState::clear() noexcept
{
    std::fill (values.begin(), values.end(), 0.0f);
}
