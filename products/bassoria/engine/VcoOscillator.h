#pragma once

#include <dsp/CpuDispatch.h>

#include "OscillatorWaveform.h"

#include <dsp/LinearRamp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <vector>

/** One oscillator of a voice: a phase accumulator in table samples (4096 per cycle), up to twelve
    detuned unison phases, a sine phase modulator of its own and the pair of table levels that
    suits its pitch. Each tick advances the phases and renders the band-limited kernel of the
    shared OscillatorWaveform into one value per channel. Phases always stay in [0, 4096); the
    increment never exceeds half a cycle per sample. Allocates only at construction.
*/
class VcoOscillator
{
public:
    static constexpr int maxUnison = 12;
    static constexpr float cycle = (float) OscillatorWaveform::tableSize;

    VcoOscillator (OscillatorWaveform& waveform, int numChannels, int maxChannels);

    /** Recomputes increment, ramp lengths, detune ratios and the table levels. */
    void update();

    void setPitch (float semitones);
    void setFm (float ratio, float depthCycles);
    void setDetune (float amount);
    /** Masked to an even count; 14 and above become 12. */
    void setUnisonCount (int count);
    void setSpread (bool shouldSpread) { spread = shouldSpread ? 1 : 0; }
    void setPulseWidth (float x) { pulseWidthRamp.setTarget (x); }
    void setUnisonLevel (float x) { unisonLevelRamp.setTarget (x); }
    void setNumChannels (int n);
    void setSampleRate (float fs);

    /** Ramps: snap both ramps to their targets and clear the outputs. Phases: main and FM phases 0,
        unison phases spread evenly over the cycle. */
    void reset (bool phases, bool ramps);

    /** Advances one sample and renders it into getOutputs(). */
    void tick() noexcept;

    /** count ticks: the output of sample j into mono[j], or, with right given (a stereo
        oscillator of two channels), its two channels into mono[j] and right[j]. Without right the
        value is the one every channel gets, so the caller asks for it only while the channels are
        equal: one channel, or no spread unison sounding. With mainPhases, the main phase after tick j goes to
        mainPhases[j]; with syncWrapped, after tick j for which syncWrapped[j] is set the oscillator
        syncs to syncPhases[j], syncIncrements[j]. While no ramp glides the phases of the whole run go through the kernel at once. */
    void renderRun (int count, float* mono, float* right, float* mainPhases, const uint8_t* syncWrapped,
                    const float* syncPhases, const float* syncIncrements) noexcept;

    /** True when every channel gets the same value: one channel, or no spread unison can sound. */
    bool isMonoOutput() const noexcept
    {
        return numChannels <= 1 || spread == 0 || unisonCount == 0
               || ! (unisonLevelRamp.getCurrent() > 0.0f || unisonLevelRamp.getTarget() > 0.0f);
    }

    /** Hard sync to a master oscillator: when the master wrapped during its last sample (phase
        below its increment), restarts this oscillator's phases at the matching point of its own
        cycle. Returns true when it restarted. */
    bool syncTo (float masterPhase, float masterIncrement) noexcept;

    const float* getOutputs() const noexcept { return outputs.data(); }
    float getMainPhase() const noexcept { return phases[0]; }
    float getUnisonPhase (int i) const noexcept { return phases[i]; } // i = 1..12
    float getFmPhase() const noexcept { return fmPhase; }
    float getIncrement() const noexcept { return increment; }
    float getFrequencyHz() const noexcept { return frequencyHz; }
    float getDetuneRatio (int i) const noexcept { return detuneRatios[i]; } // i = 0..11
    int getUnisonCount() const noexcept { return unisonCount; }
    int getLowLevel() const noexcept { return lowLevel; }
    int getHighLevel() const noexcept { return highLevel; }
    float getLevelFraction() const noexcept { return levelFraction; }
    float getPulseWidth() const noexcept { return pulseWidthRamp.getCurrent(); }
    float getUnisonLevel() const noexcept { return unisonLevelRamp.getCurrent(); }
    int getRampLength() const noexcept { return pulseWidthRamp.getRampLength(); }

    void setMainPhase (float p) noexcept { phases[0] = wrap (p); }
    void setUnisonPhase (int i, float p) noexcept { phases[i] = wrap (p); }
    void setFmPhase (float p) noexcept { fmPhase = wrap (p); }

    /** wrap for -cycle < y < 2 cycle, with the same result: the truncation is 0 or 1 there. */
    static float wrapNear (float y) noexcept
    {
        float r = y;
        r += r < 0.0f ? cycle : -0.0f;
        r -= r >= cycle ? cycle : 0.0f;
        return r;
    }

    static float wrap (float y) noexcept
    {
        // Truncation by an integer conversion: phases stay far below 2^31 cycles, and it keeps the
        // per-sample path free of library calls.
        float r = y - (float) (int) (y * (1.0f / cycle)) * cycle;
        // Adding a selected constant rather than branching lets loops over phases vectorise;
        // -0 and +0 leave every value as it is (x + -0 = x and x - +0 = x, signed zeros too).
        r += r < 0.0f ? cycle : -0.0f;
        r -= r >= cycle ? cycle : 0.0f;
        return r;
    }

private:
    /** One sample's phase advance of renderRun: main, unison and FM phases in ph and fm, the
        perSample kernel positions into p. */
    template <bool NearUnison, bool NearModulation>
    void advanceLanes (float* ph, float& fm, float* p, int perSample, bool withUnison, bool modulated) const noexcept;
#if defined(__GNUC__) && ! defined(__clang__)
    /** renderRun's phase advance for a run of length samples, lane-major: positions[lane x
        stride + sample] for the perSample lanes the kernel reads. */
    enum LaneFlags
    {
        laneNearUnison = 1,     // every unison sum stays below two cycles
        laneNearModulation = 2, // every modulated phase stays within a cycle of its phase
        laneModulated = 4,      // the phase modulator runs
        laneForward = 8,        // no step is negative
        laneAllActive = 16,     // all twelve unison phases advance
        numLaneFlags = 32
    };
    template <int Flags>
    KR_AVX2_CLONES void advanceLaneMajor (float* ph, float& fm, float* positions, int stride, int perSample, int length, bool withUnison,
                           float* mainPhases) const noexcept;
    using LaneAdvance = void (VcoOscillator::*) (float*, float&, float*, int, int, int, bool, float*) const noexcept;
    template <int... Flags>
    static constexpr std::array<LaneAdvance, sizeof...(Flags)> makeLaneAdvances (std::integer_sequence<int, Flags...>) noexcept;
    static const std::array<LaneAdvance, numLaneFlags> laneAdvances;
    /** renderRun's mix of lane-major kernel values into the run's output. */
    KR_AVX2_CLONES void mixLaneMajor (const float* values, int stride, int length, int perSample, float gain, float unisonLevel,
                       bool withUnison, bool spreadStereo, float* outMono, float* outRight) const noexcept;
#endif
    void updateFrequency();
    void selectTables();

    OscillatorWaveform& waveform;
    uint8_t numChannels;
    uint8_t maxChannels;
    float sampleRate = 44100.0f;
    LinearRamp pulseWidthRamp;
    LinearRamp unisonLevelRamp;
    float detune = 1.0f;
    uint8_t unisonCount = maxUnison;
    uint8_t spread = 1;
    float pitch = 64.0f;
    float levelFraction = 0.0f;
    int lowLevel = 0;
    int highLevel = 0;
    const float* lowSet[OscillatorWaveform::numSubTables] = {};
    const float* highSet[OscillatorWaveform::numSubTables] = {};
    float fmRatio = 1.0f;
    float fmDepth = 0.0f;
    float incrementPerHz = 0.0f;
    // Padded to whole SIMD registers so that the phase loops run over fixed lane counts; the
    // lanes beyond the unison count are computed but never stored or rendered.
    static constexpr int paddedPhases = 16;
    alignas (16) float phases[paddedPhases] = {};
    alignas (16) float modulatedPhases[paddedPhases] = {};
    float increment = 0.0f;
    float frequencyHz = 0.0f;
    alignas (16) float detuneRatios[paddedPhases] = {};
    float fmPhase = 0.0f;
    std::vector<float> outputs;
    // A run's kernel positions and values, phase after phase of sample after sample.
    static constexpr int runChunk = 64;
    std::vector<float> runPositions, runValues;
};
