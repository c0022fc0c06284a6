#pragma once

#include "EarlyReflections.h"
#include "ModulatedTapDelay.h"

#include <dsp/DelayLine.h>
#include <dsp/LFO.h>
#include <dsp/LinearRamp.h>
#include <dsp/filters/BiquadCascade.h>
#include <dsp/filters/BiquadFilter.h>

#include <array>
#include <cstdint>
#include <vector>

// The synthesizer's reverb: an allpass diffuser and pre-delay feed a four-line
// feedback delay network mixed through a 4x4 Hadamard matrix, each line with a
// high-shelf damping filter and an LFO-modulated length; the line outputs pass a
// high-pass/low-pass/tone bank and join the scaled dry input. An optional pitch-
// shifting tap (shimmer) can return the network's output to its input.
//
// Every buffer is sized at construction for 384 kHz; processing never allocates.
// Setters only record values; the derived gains, lengths and filters are
// recomputed once at the start of the next block, and reach the sound through
// per-sample ramps. Works in place; any block size.
class ReverbEffect
{
public:
    static constexpr int numLines = 4;
    static constexpr float maxLineTime = 2.0f;
    static constexpr float maxPreDelay = 0.5f;

    ReverbEffect (int numChannels, int maxChannels);

    // in and out may be the same arrays.
    void process (const float* const* in, float* const* out, int numSamples) noexcept;

    void setEnabled (bool on) noexcept;
    void setNumChannels (int n) noexcept;
    void setSampleRate (float newSampleRate) noexcept;
    void setRampLength (int numSamples) noexcept;

    void setWetLevel (float x) noexcept { wetLevel.setTarget (x); }
    void setDryLevel (float x) noexcept { dryLevel.setTarget (x); }
    void setModulationDepth (float seconds) noexcept { modulationDepth.setTarget (seconds); }
    void setModulationRate (float hz) noexcept;

    void setDiffusion (float x) noexcept;
    void setSpread (float x) noexcept;
    void setDecayTime (float seconds) noexcept;
    void setPreDelay (float seconds) noexcept;
    void setSize (float seconds) noexcept;
    void setDamping (float hz, float ratio, float q) noexcept;
    void setHighPass (float hz, float q) noexcept;
    void setLowPass (float hz, float q) noexcept;
    void setShimmer (bool on, float gain, float highPassHz, float lowPassHz, float highPassQ, float lowPassQ, float pitchRatio);

    // One knob: amount 0..1 sets the decay from 2 s to 12 s with damping above
    // 750 Hz; hfExponent sets how much faster the top decays (10^-hfExponent of
    // the decay time), modulation the depth and rate of the length modulation.
    void setDecayAmount (float amount, float hfExponent, float modulation);

    // Clears every line, filter and ramp; the next sample starts from silence.
    void reset() noexcept;

    // Recomputes the derived values now (process does it when something changed).
    void updateParameters();

    bool isEnabled() const noexcept { return enabled; }
    bool isShimmerOn() const noexcept { return shimmerOn; }
    int getNumChannels() const noexcept { return channels; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getPreDelay() const noexcept { return preDelay; }
    float getSize() const noexcept { return size; }
    float getDecayTime() const noexcept { return decayTime; }
    float getDiffusion() const noexcept { return diffusion; }
    float getDampingFrequency() const noexcept { return dampingFrequency; }
    float getHfDecayRatio() const noexcept { return hfDecayRatio; }
    float getDampingQ() const noexcept { return dampingQ; }
    float getModulationRate() const noexcept { return modulationRate; }
    float getModulationDepthTarget() const noexcept { return modulationDepth.getTarget(); }
    float getWetLevelTarget() const noexcept { return wetLevel.getTarget(); }
    float getDryLevelTarget() const noexcept { return dryLevel.getTarget(); }
    bool hasPendingChange() const noexcept { return changed; }
    bool hasPendingReset() const noexcept { return resetPending; }
    int getLineLength (int line) const noexcept { return static_cast<int> (lineLength[static_cast<size_t> (line)]); }
    float getFeedbackGainTarget (int line) const noexcept { return feedbackGain[static_cast<size_t> (line)].getTarget(); }
    float getFeedbackGainCurrent (int line) const noexcept { return feedbackGain[static_cast<size_t> (line)].getCurrent(); }
    float getOutputGainTarget (int line) const noexcept { return outputGain[static_cast<size_t> (line)].getTarget(); }
    int getPreDelaySamples() const noexcept { return static_cast<int> (preDelaySamples); }
    const EarlyReflections& getDiffuser() const noexcept { return diffuser; }
    std::uint32_t getLineCapacity() const noexcept { return line[0].getLength(); }

private:
    enum class Layout
    {
        mono,
        stereo,
        multiChannel
    };

    template <Layout layout, bool withShimmer>
    void render (const float* const* in, float* const* out, int numSamples) noexcept;

    template <Layout layout>
    void renderLayout (const float* const* in, float* const* out, int numSamples) noexcept;

    std::uint8_t maxChannels;
    std::uint8_t channels;
    float sampleRate = 44100.0f;
    float preDelay = 0.01f;
    float diffusion = 1.0f;
    float spread = 0.25f;
    float size = 0.5f;
    float decayTime = 2.0f;
    LinearRamp modulationDepth;
    float modulationRate = 0.5f;
    LinearRamp crossMix;
    LinearRamp wetLevel;
    LinearRamp dryLevel;
    float dampingFrequency = 2000.0f;
    float hfDecayRatio = 0.5f;
    float dampingQ = 0.5f;
    bool dampingOn = true;
    float highPassFrequency = 100.0f, highPassQ = 0.70710677f;
    bool highPassOn = true;
    float lowPassFrequency = 10000.0f, lowPassQ = 0.70710677f;
    bool lowPassOn = true;
    float toneFrequency = 500.0f, toneGainDb = 0.0f, toneQ = 0.5f;
    bool toneOn = false;
    bool enabled = true;
    bool shimmerOn = false;
    std::array<LinearRamp, numLines> feedbackGain;
    std::array<LinearRamp, numLines> outputGain;
    std::array<float, numLines> lineLength{};
    float preDelaySamples = 0.0f;
    bool changed = false;
    bool resetPending = false;
    std::array<float, numLines> lineOutput{};
    std::vector<float> input;
    std::vector<float> wet;
    BiquadCascade outputBank;
    EarlyReflections diffuser;
    std::array<BiquadFilter, numLines> dampingFilter;
    std::array<DelayLine, numLines> line;
    CDSP::LFO lfo;
    ModulatedTapDelay shimmer;
};
