#pragma once

#include "EffectMath.h"
#include "OnePoleSmoother.h"

#include <dsp/DelayLine.h>
#include <dsp/filters/BiquadFilter.h>

#include <array>
#include <cstdint>

// A delay-line pitch shifter: each tap has two read heads half a cycle apart
// that move through the line at the tap's rate (2.0 = an octave up) and fade in
// and out with a parabolic window, so their sum has no jumps. The input is band-
// limited by a high-pass and a low-pass first. The line is sized at construction
// for 384 kHz; nothing allocates afterwards and every read wraps with the mask.
class ModulatedTapDelay
{
public:
    static constexpr int maxTaps = 1;

    ModulatedTapDelay();

    void setSampleRate (float newSampleRate);
    void setFilters (float highPassHz, float lowPassHz, float highPassQ, float lowPassQ);

    // Tap 0's gain and rate targets; they are reached through 15 ms glides.
    void setTapTargets (float gain, float rate) noexcept;

    // Clears the line, the filters and the head positions; the glides jump.
    void reset() noexcept;

    // One sample in, the shifted sample out.
    float process (float x) noexcept;

    std::uint32_t getPeriod() const noexcept { return period; }
    float getPhase (int tap) const noexcept { return phase[static_cast<size_t> (tap)]; }
    std::uint32_t getLineLength() const noexcept { return line.getLength(); }

private:
    void updateParameters();

    std::uint8_t numTaps = 1;
    float maxTime = 0.4f;
    DelayLine line;
    BiquadFilter lowPass{ 1, 1 };
    BiquadFilter highPass{ 1, 1 };
    float sampleRate = 44100.0f;
    std::array<OnePoleSmoother, maxTaps> rate;
    std::array<OnePoleSmoother, maxTaps> gain;
    float lowPassGain = 1.0f;
    float periodTime = maxTime;
    float highPassFrequency = 100.0f;
    float lowPassFrequency = 5000.0f;
    float highPassQ = 0.7f;
    float lowPassQ = 0.7f;
    std::uint32_t period = 2;
    float inversePeriod = 0.5f;
    std::array<float, maxTaps> phase{};
};
