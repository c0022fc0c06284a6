#pragma once

#include <dsp/CpuDispatch.h>

#include "EnvelopeGenerator.h"
#include "LayerSettings.h"
#include "NoiseOscillator.h"
#include "PunchEnvelope.h"
#include "VcfFilter.h"
#include "VcoOscillator.h"
#include "WavetableBank.h"

#include <dsp/LinearRamp.h>

#include <cstdint>
#include <memory>
#include <vector>

/** The key state of one voice that its layers read in place. Note and velocity are 255 before
    the first note. */
struct VoiceKeyState
{
    uint8_t note = 255;
    uint8_t velocity = 255;
    bool gate = false;
};

/** The sound sources of one voice in one layer: the oscillators on the layer's shared wave
    tables, the noise sources, a punch envelope per source, 1 ms level and pan ramps, the
    multimode filter, the amplifier envelope, a saturation stage and a 10 Hz low path that adds
    weight to the oscillators marked for it.

    The engine hands it the modulation sums once per control tick through the update calls and
    asks for one sample at a time; everything that depends only on settings is computed in the
    updates. Hard note starts (from silence) restart ramps, filter and noise; legato starts only
    retrigger envelopes and punches. Allocates only at construction.
*/
class VoiceLayer
{
public:
    VoiceLayer (int layerIndex, WavetableBank& bank, LayerSettings& settings, int numChannels, int maxChannels,
                const VoiceKeyState& voice);

    /** Returns false when the rate is unchanged. */
    bool setSampleRate (float rate);
    void setNumChannels (int n);

    /** Key down: punches and the amplifier envelope start (hard from silence, else legato); key
        up: the amplifier envelope releases. */
    void noteEvent() noexcept;

    void updateOscillator (int vco, float pitchInput, float pulseWidthInput, float unisonInput, float fmFactor) noexcept;
    void updateOscillatorLevel (int vco, float levelFactor, float panInput) noexcept;
    void updateNoiseLevel (int vcn, float levelFactor, float panInput) noexcept;
    void updateNoise (int vcn, float noteInput, float resonanceInput) noexcept;
    void updateFilter (float cutoffInput, float resonanceInput) noexcept;
    void updateAmpEnvelope() noexcept;

    /** The values of this layer that the update calls read and that move between control ticks:
        the amplifier envelope's output, then each oscillator's and each noise source's punch
        offset (output times amount). Same values and same settings give the same updates. */
    int getNumControlInputs() const noexcept { return 1 + (int) oscillators.size() + (int) noiseSources.size(); }
    void getControlInputs (float* values) const noexcept;

    void reset() noexcept;

    /** One sample into getOutput() (one value per channel). */
    void render() noexcept;

    /** Renders up to count samples, stopping before the first one at which the amplifier
        envelope is idle, and adds them to mix (channel c at mix + c x stride). After each
        sample the oscillators marked for hard sync follow oscillator 0 when it wrapped.
        With monoMix (only while rendersMono) the layer adds its one channel to mix alone.
        Returns the number of samples rendered. */
    int renderAdding (float* mix, int stride, int count, bool monoMix = false) noexcept;

    /** True when the layer's channels are equal by construction for the next run: one channel,
        or two whose sources sit in the centre with no spread unison or independent noise, and
        whose filter and low-path states are the same. Such a layer computes one channel. */
    bool rendersMono() const noexcept;

    /** The longest run renderAdding takes at once. */
    static constexpr int maxRunLength = 384;

    const float* getOutput() const noexcept { return mix.data(); }
    EnvelopeGenerator& getAmpEnvelope() noexcept { return ampEnvelope; }
    const EnvelopeGenerator& getAmpEnvelope() const noexcept { return ampEnvelope; }
    VcoOscillator& getOscillator (int vco) noexcept { return *oscillators[(size_t) vco]; }
    NoiseOscillator& getNoise (int vcn) noexcept { return *noiseSources[(size_t) vcn]; }
    VcfFilter& getFilter() noexcept { return filter; }
    const PunchEnvelope& getOscillatorPunch (int vco) const noexcept { return oscillatorPunches[(size_t) vco]; }
    float getOscillatorLevel (int vco) const noexcept { return oscillatorLevels[(size_t) vco].getTarget(); }
    float getOscillatorPan (int vco) const noexcept { return oscillatorPans[(size_t) vco].getTarget(); }
    float getNoiseLevel (int vcn) const noexcept { return noiseLevels[(size_t) vcn].getTarget(); }
    float getNoisePan (int vcn) const noexcept { return noisePans[(size_t) vcn].getTarget(); }
    float getCutoffNote() const noexcept { return lastCutoffNote; }
    float getResonance() const noexcept { return lastResonance; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }
    int getNumOscillators() const noexcept { return (int) oscillators.size(); }
    int getNumNoiseSources() const noexcept { return (int) noiseSources.size(); }

    /** time scaled by velocity: t / k at one end of the range, t x k at the other. */
    static float velocityTime (float t, int velocity, float amount) noexcept;

private:
    template <bool Mono>
    KR_AVX2_CLONES int renderRun (float* mix, int stride, int count, bool monoMix) noexcept;
    void updateLowPathGain (float envelopeLevel) noexcept
    {
        // Recomputed only when the envelope's level moved: 20 + 64 (1 - b)^32.
        const float b = envelopeLevel < 0.0f ? 0.0f : (envelopeLevel > 1.0f ? 1.0f : envelopeLevel);
        if (b == lowPathEnvelope)
            return;
        lowPathEnvelope = b;
        const float q = 1.0f - b;
        float q32 = q * q; // q^2
        q32 *= q32;        // q^4
        q32 *= q32;        // q^8
        q32 *= q32;        // q^16
        q32 *= q32;        // q^32
        lowPathGain = 20.0f + 64.0f * q32;
    }
    static void advanceRamps (LinearRamp& panRamp, LinearRamp& levelRamp, float* pans, float* levels, int count) noexcept;
    void syncAfterSample() noexcept;
    void snapSourceRamps() noexcept;
    void updateLowPathCoefficient() noexcept;
    float velocityGain (float dbAmount) const noexcept;
    bool noiseSounds (int vcn) const noexcept;

    int layerIndex;
    WavetableBank& bank;
    LayerSettings& settings;
    uint8_t numChannels;
    uint8_t maxChannels;
    float sampleRate = 0.0f;
    const VoiceKeyState& voice;
    std::vector<float> mix;
    std::vector<float> lowPathInput;
    std::vector<LinearRamp> oscillatorPans, oscillatorLevels, noisePans, noiseLevels;
    std::vector<std::unique_ptr<VcoOscillator>> oscillators;
    std::vector<std::unique_ptr<NoiseOscillator>> noiseSources;
    VcfFilter filter;
    std::vector<PunchEnvelope> oscillatorPunches;
    std::vector<PunchEnvelope> noisePunches;
    EnvelopeGenerator ampEnvelope { false };

    float lastCutoffNote = 64.0f;
    float lastResonance = 0.0f;

    // The 10 Hz low path.
    double lowPathCoefficient = 0.0;
    float lowPathEnvelope = 1.0f;
    float lowPathGain = 20.0f;
    std::vector<double> lowPathState;

    // Scratch of one stereo run: envelope level and output, the sources' sum and the part of it
    // sent to the low path, per sample.
    std::vector<float> runEnvelopeLevel, runEnvelopeOutput, runLeft, runRight, runLowLeft, runLowRight;
    // Per sample of the run: oscillator 0 wrapped (its phase and increment after that sample).
    std::vector<uint8_t> runWrapped;
    std::vector<float> runMasterPhase, runMasterIncrement;
    // Per sample of the run, for one oscillator at a time: pan, level and its two outputs.
    std::vector<float> runPan, runLevel, runOscLeft, runOscRight;
};
