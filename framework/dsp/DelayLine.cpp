/*
 * Allocates the rings for the largest channel count at construction; later calls change only the
 * active count, the delay or the contents.
 */
#include "DelayLine.h"

#include <algorithm>

DelayLine::DelayLine (int numChannelsToUse, int maxChannelsToAllocate, int lengthBits)
{
    maxChannels = static_cast<std::uint8_t> (std::clamp (maxChannelsToAllocate, 1, 255));
    numChannels = static_cast<std::uint8_t> (std::clamp (numChannelsToUse, 0, static_cast<int> (maxChannels)));
    length = std::uint32_t (1) << std::clamp (lengthBits, 0, 30);
    mask = length - 1;

    for (int c = 0; c < maxChannels; ++c)
    {
        storage.emplace_back (new float[length]());
        rings.push_back (storage.back().get());
    }
}

int DelayLine::ceilLog2 (std::uint32_t n) noexcept
{
    int bits = 0;

    // The 64-bit shift lets n above 2^31 end at 32 without overflow; 1000 gives 10, 1025 gives 11.
    while (bits < 32 && (std::uint64_t (1) << bits) < n)
        ++bits;

    return bits;
}

void DelayLine::clear() noexcept
{
    for (auto* ring : rings)
        std::fill (ring, ring + length, 0.0f);

    writeIndex = 0;
}

void DelayLine::setDelay (int n) noexcept
{
    // The ring holds nothing older than length - 1 samples: with length 1024, a request for 5000
    // becomes 1023.
    delay = static_cast<std::int32_t> (std::min<std::int64_t> (std::max (0, n), length - 1));
}

void DelayLine::setNumChannels (int n) noexcept
{
    numChannels = static_cast<std::uint8_t> (std::clamp (n, 0, static_cast<int> (maxChannels)));
}
