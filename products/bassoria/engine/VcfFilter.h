#pragma once

#include <dsp/CpuDispatch.h>

#include "VCFFiltercoef.h"

#include <dsp/filters/BiquadFilter.h>

#include <memory>
#include <vector>

/** The multimode filter of one voice layer: up to four biquad stages arranged in series or in
    parallel as the filter type prescribes, one frame (one value per channel) per call.

    Coefficients are recomputed from the cutoff note and resonance every 16 samples and each
    stage glides linearly to them over the next 16 samples, so modulation never clicks. The
    signal flow is chosen once per type change; the per-sample path has no branch on the
    topology. Type, sample-rate and channel-count changes reset the stages; cutoff, resonance and
    supercharge changes never do. Allocates only at construction.
*/
class VcfFilter
{
public:
    static constexpr int numStages = 4;
    static constexpr uint32_t coefficientInterval = 16;

    VcfFilter (int numChannels, int maxChannels);

    /** Type index 0..20 (larger values act as 20); unchanged types do nothing. */
    void setType (int typeIndex);
    void setCutoffNote (float note) noexcept { cutoffNote = note; }
    void setResonance (float r) noexcept { resonance = r; }
    void setSupercharge (bool on) noexcept;
    void setSampleRate (float fs);
    void setNumChannels (int n);
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** Recomputes the coefficients of all four stages now. */
    void updateCoefficients();

    /** Clears output, stage states and ramps; the stages jump to their last targets. */
    void reset();

    bool isCoefficientUpdateDue() const noexcept { return (sampleCounter & (coefficientInterval - 1)) == 0; }

    /** Filters one frame of numChannels values; the result is in getOutput(). */
    void process (const float* input) noexcept
    {
        statesMatch = false;
        (this->*renderRoutine) (input);
    }

    /** As process, then blends towards the input for mix < 1; passes the input when disabled. */
    void processWithMix (const float* input, float mix) noexcept;

    /** process, then limitState: one call per sample for an enabled filter. */
    void processLimited (const float* input, float inGain, float outGain) noexcept;

    /** processLimited over count frames in place: channel c's samples in data[c] for the first
        numData channels (1 for a mono voice whose channels are equal, whose channel 1 state then
        follows with copyChannelState). The same frames, updates and ramp steps as count calls;
        while no coefficient ramp runs the stages keep one coefficient set from one update point
        to the next. */
    void processLimitedRun (float* const* data, int numData, int count, float inGain, float outGain) noexcept;

    /** True when the stage states of two channels are equal. */
    bool channelStatesEqual (int a, int b) const noexcept;
    /** Copies one channel's stage states to another. */
    void copyChannelState (int from, int to) noexcept;

    /** Soft-limits every state value s of the active stages to softClip (inGain s) outGain. */
    void limitState (float inGain, float outGain) noexcept;

    const float* getOutput() const noexcept { return output.data(); }
    int getType() const noexcept { return operatingPoint.typeIndex; }
    bool isEnabled() const noexcept { return enabled; }
    int getNumChannels() const noexcept { return numChannels; }
    const BiquadFilter& getStage (int index) const noexcept { return *stages[(size_t) index]; }
    const CDSP::VcfOperatingPoint& getOperatingPoint() const noexcept { return operatingPoint; }
    uint32_t getSampleCounter() const noexcept { return sampleCounter; }

private:
    enum Topology
    {
        bypass,
        single,
        series2,
        series3,
        series4,
        parallel2,
        parallel3,
        parallel4,
        twoChains
    };

    using RenderRoutine = void (VcfFilter::*) (const float*) noexcept;

    template <int T, bool limit>
    void render (const float* input) noexcept;
    template <int T>
    bool coefficientsAreCurrent() const noexcept;
    template <int T>
    void updateIfDue() noexcept;
    template <int T>
    void processFrames (float* const* data, int numData, int first, int count) noexcept;
    template <int T>
    KR_AVX2_CLONES void renderRun (float* const* data, int numData, int count) noexcept;
    template <int Stages>
    KR_AVX2_CLONES void processSeriesQuads (float* x, int count, int channel) noexcept;
    using RunRoutine = void (VcfFilter::*) (float* const*, int, int) noexcept;
    static RunRoutine runRoutineFor (int topology) noexcept;

    template <bool limit>
    static RenderRoutine routineFor (int topology) noexcept;
    static int topologyOf (int typeIndex) noexcept;

    RenderRoutine renderRoutine;
    RenderRoutine limitedRoutine;
    RunRoutine runRoutine;
    uint8_t numChannels;
    uint8_t maxChannels;
    uint32_t sampleCounter = 0;
    float sampleRate = 44100.0f;
    bool enabled = true;
    float cutoffNote = 64.0f;
    float resonance = 0.0f;
    std::vector<float> output;
    CDSP::VCFFiltercoef coefficientEngine;
    CDSP::VcfOperatingPoint operatingPoint;
    std::unique_ptr<BiquadFilter> stages[numStages];
    int topology = bypass;

    // The inputs of the last coefficient update; invalid after every reset or redesign.
    bool cachedInputsValid = false;
    float cachedCutoffNote = 0.0f;
    float cachedResonance = 0.0f;
    uint8_t cachedSupercharge = 0;
    float limitInGain = 1.0f, limitOutGain = 1.0f;
    // Set where channels 0 and 1 are known to hold the same states (after a reset or a copy).
    bool statesMatch = true;
};
