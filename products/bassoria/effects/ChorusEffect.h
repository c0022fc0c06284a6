#pragma once

#include <dsp/ChannelBuffer.h>
#include <dsp/LFO.h>
#include <dsp/LinearRamp.h>
#include <dsp/filters/BiquadFilter.h>

#include <cstdint>
#include <vector>

// The synthesizer's chorus: the band-limited input (first-order low-pass and
// high-pass) is written into a delay line, and one tap per channel, swept by a
// triangle LFO (odd channels up while even channels go down), is added to the
// dry signal. Taps never reach back more than 0.1 s, inside the 65536-sample
// line at every rate up to 384 kHz. Allocates only at construction; works in
// place; any block size.
class ChorusEffect
{
public:
    static constexpr std::uint32_t lineLength = 65536;
    static constexpr float maxTime = 0.05f;

    ChorusEffect (int numChannels, int maxChannels);

    // in and out may be the same arrays.
    void process (const float* const* in, float* const* out, int numSamples) noexcept;

    void setEnabled (bool on) noexcept;
    void setNumChannels (int n) noexcept;
    void setSampleRate (float newSampleRate) noexcept;
    void setRampLength (int numSamples) noexcept;

    // Wet gain; a change to exactly 0 also clears the line.
    void setLevel (float x) noexcept;

    // Shortest tap delay and sweep width, each limited to [0, 0.05] s.
    void setDelay (float seconds) noexcept;
    void setDepth (float seconds) noexcept;

    void setRate (float hz) noexcept { lfo.setFrequency (hz); }
    void setLowPassFrequency (float hz) noexcept;
    void setHighPassFrequency (float hz) noexcept;
    void selectMode0() noexcept { mode = 0; }

    void updateFilters();
    void reset() noexcept;

    bool isEnabled() const noexcept { return enabled; }
    int getNumChannels() const noexcept { return channels; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getDepth() const noexcept { return depth; }
    float getDelayTarget() const noexcept { return delay.getTarget(); }
    float getLevelTarget() const noexcept { return level.getTarget(); }
    int getMode() const noexcept { return mode; }

private:
    void processMode0 (const float* const* in, float* const* out, int numSamples) noexcept;

    // The value t samples (fractional) before the most recently stored sample.
    float readTap (int channel, float t) const noexcept;

    ChannelBuffer line;
    std::uint32_t writeIndex = 0;
    CDSP::LFO lfo;
    BiquadFilter lowPass;
    BiquadFilter highPass;
    std::uint8_t channels;
    std::uint8_t maxChannels;
    float sampleRate = 44100.0f;
    float depth = 0.02f;
    float highPassFrequency = 300.0f;
    float lowPassFrequency = 8000.0f;
    LinearRamp level;
    LinearRamp delay;
    std::uint8_t mode = 0;
    bool enabled = true;
    std::vector<float> wet;
};
