#pragma once

#include "BiquadFilter.h"

#include <memory>
#include <vector>

/** A fixed list of independently designed BiquadFilters run in series. Filter 0
    always runs; each later one only when its type is not 0 (pass), so unused slots
    cost nothing. Every filter is allocated at construction. */
class BiquadCascade
{
public:
    BiquadCascade (int numChannels, int maxChannels, int count);

    /** Ignored for an index at or above the count. */
    void setFilterParameters (int index, float sampleRate, int type, float frequency, float q, float gain, float gainDb,
                              int responseMode = 0, int order = 1);

    /** Filter 0 takes these parameters, every later filter becomes a pass. */
    void setSingleFilter (float sampleRate, int type, float frequency, float q, float gain, float gainDb);

    void setNumChannels (int n) noexcept;
    void setRampLength (uint32_t samples) noexcept;
    void reset() noexcept;
    void advanceCoefficientRamps() noexcept;

    float processSample (float x, int channel) noexcept
    {
        x = filters[0]->processSample (x, channel);
        for (size_t i = 1; i < filters.size(); ++i)
            if (filters[i]->getType() != 0)
                x = filters[i]->processSample (x, channel);
        return x;
    }

    /** In place, filter by filter over the whole block (each filter's ramp advances per sample). */
    void processBlock (float* const* channels, int numSamples) noexcept;

    int getNumFilters() const noexcept { return static_cast<int> (filters.size()); }
    BiquadFilter& getFilter (int index) noexcept { return *filters[static_cast<size_t> (index)]; }
    const BiquadFilter& getFilter (int index) const noexcept { return *filters[static_cast<size_t> (index)]; }

private:
    std::vector<std::unique_ptr<BiquadFilter>> filters;
};
