#pragma once

#include "GrainConfiguration.h"
#include "HeldInputLowPass.h"

#include <dsp/LFO.h>
#include <dsp/LinearRamp.h>
#include <dsp/fft/IppRealFft.h>
#include <dsp/filters/BiquadCascade.h>
#include <dsp/filters/BiquadFilter.h>
#include <dsp/filters/EllipticFilter.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** One section of the voice pitch shifter: a time-domain grain pitch shifter with
    its own output chain.

    The input is held K times and low-passed into a ring at K x fs; every hop a grain
    is read from it at the pitch ratio (linear interpolation), placed by FFT
    cross-correlation against the tail of the previous grain, optionally corrected
    for formants, and overlap-added with square-root windows applied twice, so that
    consecutive grains cross-fade linearly. The wet signal then passes a high-pass at
    ratio x 100 Hz and a three-band equaliser, and takes level, pan, delay, freeze and
    LFO modulation. Section A writes its outputs and carries the dry tap; further
    sections add.

    Every buffer and every FFT size the section can switch between is made in the
    constructor: nothing is allocated, planned or freed while processing, whatever
    the sample rate, channel count or low-latency switch. Output is finite for any
    finite input.
*/
class PitchShiftEngine
{
public:
    static constexpr std::uint32_t ringSize = 65536;

    PitchShiftEngine (std::uint8_t numChannels, std::uint8_t maxChannels);
    ~PitchShiftEngine();

    PitchShiftEngine (const PitchShiftEngine&) = delete;
    PitchShiftEngine& operator= (const PitchShiftEngine&) = delete;

    /** Applies rate, ratio, low-latency switch and channel count; keeps all state. */
    void configure();
    /** Clears every ring, filter and grain; the next grain is placed without a search. */
    void reset();
    void prepare();

    void setSampleRate (float sampleRate);
    void setNumChannels (int numChannels);
    /** True when the switch changed (the section then reconfigures and clears). */
    bool setLowLatency (bool shouldBeLowLatency);
    void setPitchRatio (float ratio);
    void setLevel (float gain) noexcept { level = gain; }
    void setPan (float position) noexcept { pan = position; }
    void setFormantAmount (float amount) noexcept { formantAmount = amount; }
    void setFreeze (bool shouldFreeze) noexcept { freeze = shouldFreeze; }
    void setLfoTuneDepth (float semitones) noexcept { lfoTuneDepth = semitones; }
    void setLfoDelayDepth (float seconds) noexcept { lfoDelayDepth = seconds; }
    void setLfoPanDepth (float depth) noexcept { lfoPanDepth = depth; }
    void setLfoFreezeThreshold (float threshold) noexcept { lfoFreezeThreshold = threshold; }
    void setDelay (float seconds) noexcept;
    void setDryLevel (float gain) noexcept;
    /** Band 0 low shelf, 1 peak, 2 high shelf; a disabled band passes. */
    void setEqBand (int band, bool enabled, float frequency, float q, float gainDb);
    /** Wave 0..29, rate in Hz, phase offset in cycles. */
    void setLfo (int wave, float rateHz, float phaseOffsetCycles);
    void setLfoPosition (double cycles) noexcept;

    float getLfoPhase() const noexcept;
    std::uint32_t getLatencySamples() const noexcept { return lowLatency ? 0u : grainSize; }
    bool isFrozen() const noexcept;

    /** Makes this section take its filtered input from leader, which must process every sample
        before it with the same input (as the sections of one processor do): while both have
        run the same samples since their last reset with the same rate, channels and latency
        mode, their anti-imaging filters and input rings are identical, so this section copies
        the leader's ring instead of filtering. A reset of either ends the sharing until both
        are reset together; the leader hands its filter state over first. Not on the audio
        thread. */
    void followInputOf (PitchShiftEngine& leader);

    /** One sample of every active channel, written to the outputs. */
    void processSample (const float* const* inputs, float* const* outputs) noexcept;
    /** One sample of every active channel, added to the outputs. */
    void processSampleAdding (const float* const* inputs, float* const* outputs) noexcept;

    /** Formant correction of the current grain (every channel, in place) for the
        effective ratio d. Leaves the grain bit-identical when there is nothing to
        correct: ratio 1, amount 0, level 0 or a silent grain. */
    void correctFormants (float d) noexcept;

    // Read-only views for the owner, the editor and the tests.
    float getSampleRate() const noexcept { return sampleRate; }
    float getPitchRatio() const noexcept { return pitchRatio; }
    int getNumChannels() const noexcept { return numChannels; }
    int getMaxChannels() const noexcept { return maxChannels; }
    bool isLowLatency() const noexcept { return lowLatency; }
    std::uint32_t getOversampling() const noexcept { return oversampling; }
    std::uint32_t getGrainSize() const noexcept { return grainSize; }
    std::uint32_t getCorrelationSize() const noexcept { return correlationSize; }
    std::uint32_t getHop() const noexcept { return hop; }
    std::uint32_t getRiseLength() const noexcept { return riseLength; }
    std::uint32_t getFallLength() const noexcept { return fallLength; }
    float getReadOffset() const noexcept { return readOffset; }
    bool isLastGrainSilent() const noexcept { return silent; }
    std::uint32_t getRealignmentCount() const noexcept { return realignmentCount; }
    const float* getGrain (int channel) const noexcept { return grainBuffers[static_cast<size_t> (channel)]; }
    float* getGrain (int channel) noexcept
    {
        grainsCleared = false; // the caller may write into it
        return grainBuffers[static_cast<size_t> (channel)];
    }
    float getLfoOutput() const noexcept;
    const EllipticFilter& getAntiImagingFilter() const noexcept { return antiImagingFilter; }
    const BiquadFilter& getHighPass() const noexcept { return highPass; }
    const BiquadFilter& getEqualiserBand (int band) const noexcept { return equaliser.getFilter (band); }
    const CDSP::LFO& getLfo() const noexcept { return lfo; }
    float getDryLevel() const noexcept { return dryLevel.getCurrent(); }

private:
    template <bool adding>
    void process (const float* const* inputs, float* const* outputs) noexcept;

    void buildWindow() noexcept;
    void synthesizeGrain() noexcept;
    void alignGrain (float d, float targetDelay, bool forced) noexcept;
    void overlapAddGrain() noexcept;
    bool isOutputChainAtRest() noexcept;
    void writeInput (const float* const* inputs, bool frozen) noexcept;
    bool canFollowLeader() const noexcept;
    float panGain (int channel, float lfoOut) const noexcept;
    float maximumDelay (float d) const noexcept;
    IppRealFft& fftOfSize (std::uint32_t size) noexcept;

    std::uint8_t numChannels;
    std::uint8_t maxChannels;
    float sampleRate = 44100.0f;
    float pitchRatio = 1.0f;
    float level = 1.0f;
    LinearRamp dryLevel;
    float pan = 0.5f;
    float formantAmount = 0.0f;
    float silenceThreshold = 1.0e-11f;
    float delaySeconds = 0.0f;
    float lfoTuneDepth = 0.0f;
    float lfoDelayDepth = 0.0f;
    float lfoPanDepth = 0.0f;
    float lfoFreezeThreshold;
    bool freeze = false;
    bool lowLatency = false;

    EllipticFilter antiImagingFilter; // the design; antiImagingRun filters with it
    HeldInputLowPass antiImagingRun;
    BiquadFilter highPass;
    BiquadCascade equaliser;
    CDSP::LFO lfo;

    std::uint32_t oversampling = 3;
    std::vector<float> inputStorage, frozenStorage, outputStorage, grainStorage;
    std::vector<float*> inputRing, frozenRing, outputRing, grainBuffers;
    std::uint32_t writePos = 0;
    std::uint32_t frozenWritePos = 0;
    std::uint32_t grainSize = 2048;
    std::uint32_t readPos = 0;
    std::uint32_t hop = 551;
    std::uint32_t riseLength = 551;
    std::uint32_t fallLength = 551;
    std::uint32_t grainCounter = 0;
    std::vector<float> window;
    std::vector<float> spectralEnvelope;
    std::vector<float> tailBuffer;
    std::vector<float> searchBuffer;
    std::uint32_t correlationSize = 4096;
    std::uint32_t dryTapDistance = 0;
    float readOffset = 0.0f;
    bool silent = true;
    // The output ring holds only zeros and the output filters rest at zero: until the next grain
    // that is not silent, the output chain gives zeros without running.
    bool outputChainSilent = false;
    // The grain buffers hold only zeros (written by a grain at level 0, untouched since).
    bool grainsCleared = false;

    // Input sharing between sections (followInputOf).
    PitchShiftEngine* inputLeader = nullptr;
    std::vector<PitchShiftEngine*> inputFollowers;
    bool followingLeader = false;
    std::uint64_t samplesSinceReset = 0;
    std::uint32_t realignmentCount = 0;

    // Every size the section switches between: 1024, 2048, 4096, 8192.
    std::array<std::unique_ptr<IppRealFft>, 4> ffts;
    IppRealFft* grainFft = nullptr;
    IppRealFft* correlationFft = nullptr;
};
