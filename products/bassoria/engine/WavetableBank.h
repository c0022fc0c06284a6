#pragma once

#include "OscillatorWaveform.h"

#include <memory>
#include <vector>

/** The band-limited oscillator tables of one synth engine.

    At construction it synthesises, once, three families of additive base tables (saw, parabola and
    half sine) at 32 table levels, each level holding every harmonic that stays below the top of the
    audio band up to the pitch of the next level. Every oscillator slot of every layer gets an
    OscillatorWaveform built from these base tables; waveform changes are rebuilt in small slices
    spread over the audio blocks by update(). All memory is allocated at construction.
*/
class WavetableBank
{
public:
    static constexpr int tableSize = OscillatorWaveform::tableSize;
    static constexpr int numLevels = OscillatorWaveform::numLevels;
    static constexpr int numBaseTables = 3;

    WavetableBank (int numChannels, int maxChannels, int numLayers, int slotsPerLayer, float sampleRate);

    /** Requests a waveform id (0 = off, 1..31) for a slot; a changed id schedules its rebuild. */
    void setWaveform (int layer, int slot, int waveformId);

    /** Spends the build budget that sampleCount samples buy (at least one step while anything is
        pending); a negative count completes every pending build at once. */
    void update (int sampleCount);

    void setSampleRate (float rate);
    void setNumChannels (int n);

    /** Switches every waveform to the interpolating kernels (once). */
    void enableInterpolation();

    OscillatorWaveform& waveform (int layer, int slot) noexcept { return *waveforms[(size_t) (layer * slotsPerLayer + slot)]; }

    bool isAnyPending() const noexcept { return anyPending != 0; }
    float getBuildDivisor() const noexcept { return buildDivisor; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getNumLayers() const noexcept { return numLayers; }
    int getSlotsPerLayer() const noexcept { return slotsPerLayer; }

    /** Base table t (0 saw, 1 parabola, 2 half sine) of level L. */
    const float* baseTable (int level, int t) const noexcept { return baseBlock.data() + (size_t) (numBaseTables * level + t) * tableSize; }

    /** The highest harmonic held by a table level at a construction rate. */
    static int highestHarmonic (int level, double constructionRate) noexcept;

private:
    void synthesiseBaseTables (double constructionRate);

    int numLayers;
    int slotsPerLayer;
    float sampleRate;
    uint8_t interpolationEnabled = 0;
    std::vector<float> baseBlock;
    std::vector<uint8_t> requestedIds;
    std::vector<uint8_t> pending;
    std::vector<std::unique_ptr<OscillatorWaveform>> waveforms;
    uint8_t anyPending = 0;
    float buildDivisor;
};
