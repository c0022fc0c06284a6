#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The memory of a BiquadFilter: two state values (s0, s1) for every section and
    channel, allocated once at construction and only ever cleared afterwards. */
class BiquadState
{
public:
    BiquadState (int numChannels, int numSections);

    void clear() noexcept;

    float* getPair (int section, int channel) noexcept
    {
        return values.data() + 2 * (static_cast<std::size_t> (section) * numChannels + static_cast<std::size_t> (channel));
    }

    const float* getPair (int section, int channel) const noexcept
    {
        return values.data() + 2 * (static_cast<std::size_t> (section) * numChannels + static_cast<std::size_t> (channel));
    }

    uint8_t getNumSections() const noexcept { return numSections; }
    uint8_t getNumChannels() const noexcept { return numChannels; }

private:
    uint8_t numSections = 0;
    uint8_t numChannels = 0;
    std::vector<float> values;
};
