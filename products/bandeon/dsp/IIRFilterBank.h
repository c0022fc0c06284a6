#pragma once

#include "BandBuffers.h"

#include <dsp/filters/BiquadFilter.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace CDSP
{
/** Splits a multichannel signal into up to maxBands bands with Linkwitz-Riley
    crossovers (second order from two first-order sections, or fourth order from two
    Butterworth sections) and applies each band's saturation inside the crossover
    branches. Every lower band also passes the allpasses of the crossovers above it,
    so with saturation off the bands sum to an allpassed copy of the input.

    All filters are allocated at construction; configuration and processing never
    allocate. Frequency and slope changes glide with the coefficient ramp; a change
    of the band count clears every filter state. */
class IIRFilterBank
{
public:
    IIRFilterBank (uint8_t numChannels, uint8_t maxChannels, uint8_t maxBands);
    ~IIRFilterBank();

    void reset();
    void setSampleRate (float newSampleRate);
    void setNumChannels (uint8_t newNumChannels);
    void setRampLength (uint32_t samples);

    /** Crossover type 0 gives 12 dB/octave, type 2 gives 24 dB/octave slopes.
        Frequencies at or above half the rate do not count as crossovers; the
        frequencies are sorted, so any order gives the same bank. */
    void setCrossovers (float newSampleRate, const float* frequencies, uint8_t count, uint8_t type);

    /** Band 0 saturates in the low branch of the first crossover, band b >= 1 in the
        high branch of crossover b - 1 (before the higher crossovers split it). */
    void setSaturation (uint8_t band, float amount, float drive);
    float getSaturationAmount (uint8_t band) const noexcept;

    /** Splits numSamples samples of every active input channel into the bands;
        the input is not modified. */
    void process (float* const* input, BandBuffers& bands, uint32_t numSamples);

    uint8_t getNumBands() const noexcept { return numBands; }
    uint8_t getNumChannels() const noexcept { return numChannels; }
    uint8_t getMaxBands() const noexcept { return maxBands; }

    /** The soft saturation: each sample x becomes (v + amount (clip(v) - v)) / drive
        with v = drive x; nothing for |amount| or drive at or below 1e-8. */
    static void saturateBlock (float* const* channels, uint8_t numChannels,
                               float amount, float drive, uint32_t numSamples) noexcept;

    static constexpr uint8_t secondOrder = 0;
    static constexpr uint8_t fourthOrder = 2;

private:
    struct CrossoverStage
    {
        CrossoverStage (uint8_t numChannels, uint8_t maxChannels);

        BiquadFilter lowSection1, lowSection2, highSection1, highSection2;
        float lowSaturationAmount = 0.0f;
        float highSaturationAmount = 0.0f;
        float lowSaturationDrive = 1.0f;
        float highSaturationDrive = 1.0f;
    };

    void design();
    template <typename Function>
    void forEachFilter (Function&& function);

    const uint8_t maxChannels;
    const uint8_t maxBands;
    uint8_t numBands = 0;
    uint8_t numChannels;

    std::vector<std::unique_ptr<CrossoverStage>> crossovers;
    // compensation[j][k] reproduces the phase of crossover j + 1 + k for band j.
    std::vector<std::vector<std::unique_ptr<BiquadFilter>>> compensation;

    float sampleRate = 44100.0f;
    std::array<float, 256> frequencies {};
    uint8_t numFrequencies = 0;
    uint8_t crossoverType = secondOrder;
};
} // namespace CDSP
