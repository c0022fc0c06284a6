/*
 * Shifts pitch by writing the filtered input into a ring and reading it back at distances that
 * shrink or grow a little each sample. updateParameters derives the sweep length, the filter
 * settings and the glide coefficient from the sample rate, so the constructor, setSampleRate and
 * setFilters end in it or call it. process works from those values and keeps the head distance in
 * phase between calls. The tap gain starts at 0, so the output is silent until setTapTargets
 * raises it.
 */
#include "ModulatedTapDelay.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/filters/BiquadType.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float highestSampleRate = 384000.0f;
} // namespace

ModulatedTapDelay::ModulatedTapDelay()
    : line (1, 1, DelayLine::ceilLog2 (static_cast<std::uint32_t> (std::floor (maxTime * highestSampleRate + 0.5f))))
{
    for (auto& r : rate)
        r.setTarget (1.0f);

    updateParameters();
    reset();
}

void ModulatedTapDelay::setSampleRate (float newSampleRate)
{
    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return;

    sampleRate = newSampleRate;
    updateParameters();
}

void ModulatedTapDelay::setFilters (float highPassHz, float lowPassHz, float newHighPassQ, float newLowPassQ)
{
    if (kr::approximatelyEqual (highPassHz, highPassFrequency) && kr::approximatelyEqual (lowPassHz, lowPassFrequency)
        && kr::approximatelyEqual (newHighPassQ, highPassQ) && kr::approximatelyEqual (newLowPassQ, lowPassQ))
        return;

    highPassFrequency = highPassHz;
    lowPassFrequency = lowPassHz;
    highPassQ = newHighPassQ;
    lowPassQ = newLowPassQ;
    updateParameters();
}

void ModulatedTapDelay::setTapTargets (float newGain, float newRate) noexcept
{
    if (numTaps == 0)
        return;

    gain[0].setTarget (newGain);
    rate[0].setTarget (newRate);
}

void ModulatedTapDelay::reset() noexcept
{
    line.clear();
    lowPass.reset();
    highPass.reset();
    phase.fill (0.0f);

    for (auto& r : rate)
        r.jumpToTarget();

    for (auto& g : gain)
        g.jumpToTarget();
}

void ModulatedTapDelay::updateParameters()
{
    const float fs = sampleRate;
    // Rounding half the cycle and doubling it keeps the period even, so the second head sits a
    // whole number of samples away: 44100 Hz gives 2 * 8820 = 17640. A very low rate gives 0 here,
    // which the next line lifts to 2 before the division.
    const auto p = static_cast<std::uint32_t> (2.0f * std::floor (fs * 0.5f * periodTime + 0.5f));
    period = p > 2 ? std::min (p, line.getLength() - 2) : 2u;
    // A line too short for two heads would leave no room at all; keep the floor.
    period = std::max (period, 2u);
    inversePeriod = 1.0f / static_cast<float> (period);

    const auto rampSamples = static_cast<std::uint32_t> (std::floor (0.025f * fs + 0.5f));
    highPass.setParameters (fs, BiquadType::highPass, highPassFrequency, highPassQ, 1.0f, 0.0f);
    highPass.setRampLength (rampSamples);
    lowPass.setParameters (fs, BiquadType::lowPass, lowPassFrequency, lowPassQ, lowPassGain, 0.0f);
    lowPass.setRampLength (rampSamples);

    const auto coefficient = static_cast<float> (std::exp (-1.0 / (0.015 * fs + 1.0)));

    for (int t = 0; t < maxTaps; ++t)
    {
        rate[static_cast<size_t> (t)].setCoefficient (coefficient);
        gain[static_cast<size_t> (t)].setCoefficient (coefficient);
    }
}

float ModulatedTapDelay::process (float x) noexcept
{
    highPass.advanceCoefficientRamp();
    lowPass.advanceCoefficientRamp();
    x = lowPass.processSample (highPass.processSample (x, 0), 0);

    line.write (0, flushTiny (x));
    line.advanceWriteIndex();

    const auto periodSamples = static_cast<float> (period);
    const float halfPeriod = 0.5f * periodSamples;
    const std::uint32_t newest = line.getWriteIndex();
    float out = 0.0f;

    for (int t = 0; t < numTaps; ++t)
    {
        const auto index = static_cast<size_t> (t);
        // Both glides step even if the tap is then skipped as silent; only its head position
        // stands still.
        const float g = gain[index].advance();
        const float r = rate[index].advance();

        if (g <= 1.0e-8f)
            continue;

        // c is the distance behind the write position. At rate 2 it shrinks by one per sample
        // while the write position moves on by one, so the head covers two samples per output
        // sample. One wrap is enough while |1 - r| stays below the period.
        float c = phase[index] + (1.0f - r);

        if (c >= periodSamples)
            c -= periodSamples;
        else if (c < 0.0f)
            c += periodSamples;

        // Guards the rounding case where c + period lands exactly on period.
        if (c >= periodSamples)
            c = 0.0f;

        phase[index] = c;

        float e = c + halfPeriod;

        if (e >= periodSamples)
            e -= periodSamples;

        for (const float head : { c, e })
        {
            // The window 4u(1 - u) is 0 at both ends of the cycle, which hides the jump when a
            // head wraps. The two windows add up to between 1 (heads at 0 and one half) and 1.5
            // (heads at one and three quarters).
            const float u = std::clamp (head * inversePeriod, 0.0f, 1.0f);
            out += g * line.readFractionalFrom (0, newest, head) * 4.0f * u * (1.0f - u);
        }
    }

    return flushTiny (out);
}
