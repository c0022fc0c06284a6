#pragma once

#include <dsp/ChannelBuffer.h>
#include <dsp/LinearRamp.h>
#include <dsp/filters/BiquadCascade.h>

#include <cstdint>

// The synthesizer's tempo delay: each channel has its own line, fed with the
// input plus the fed-back tap through a high-pass and a low-pass, so every
// repeat is filtered once more. The left channel echoes at the full length, the
// others at half of it first (ping-pong feel). The full line (2^20 samples per
// channel, 2.73 s at 384 kHz) is allocated at construction; nothing allocates
// afterwards and every read wraps with the mask. Works in place; any block size.
class DelayEffect
{
public:
    static constexpr std::uint32_t maxDelayLength = 1048576;

    DelayEffect (int numChannels, int maxChannels);

    // The line is already full size from construction; kept for callers that
    // size it explicitly. Clears the line when it had to grow.
    void allocateDelayLine();

    // in and out may be the same arrays.
    void process (const float* const* in, float* const* out, int numSamples) noexcept;

    void setEnabled (bool on) noexcept;
    void setNumChannels (int n) noexcept;
    void setSampleRate (float newSampleRate) noexcept;

    // The delay in samples, limited to [0, line length - 1]. A change clears the
    // echoes while the effect is on.
    void setLength (float samples) noexcept;

    void setLevel (float x) noexcept { level.setTarget (x); }
    void setFeedback (float x) noexcept { feedback.setTarget (x); }
    void setRampLength (int numSamples) noexcept;
    void selectMode1() noexcept { mode = 1; }

    // The feedback path's filters: first-order high-pass and low-pass.
    void setHighPassFrequency (float hz);
    void setLowPassFrequency (float hz);

    void reset() noexcept;

    bool isEnabled() const noexcept { return enabled; }
    int getNumChannels() const noexcept { return line.getNumChannels(); }
    float getSampleRate() const noexcept { return sampleRate; }
    float getLength() const noexcept { return length; }
    float getLevelTarget() const noexcept { return level.getTarget(); }
    float getFeedbackTarget() const noexcept { return feedback.getTarget(); }
    std::uint32_t getLineLength() const noexcept { return static_cast<std::uint32_t> (line.getNumSamples()); }
    int getMode() const noexcept { return mode; }
    BiquadCascade& getFilters() noexcept { return filters; }

private:
    void processMode1 (const float* const* in, float* const* out, int numSamples) noexcept;

    // The value t samples (fractional) before the most recently stored sample.
    float readTap (const float* ring, float t) const noexcept;

    ChannelBuffer line;
    std::uint32_t writeIndex = 0;
    BiquadCascade filters;
    float sampleRate = 44100.0f;
    float length = 0.0f;
    float highPassFrequency = 0.0f; // 0 = not set, the filter passes
    float lowPassFrequency = 0.0f;
    LinearRamp level;
    LinearRamp feedback;
    std::uint8_t mode = 0;
    bool enabled = true;
    std::uint8_t maxChannels;
};
