/*
 * Steps through a single-cycle table and smooths what it reads with three one-pole stages in
 * series. The phase is counted in table entries, and the state decides whether a step waits out
 * the start delay, moves the phase or holds the end of a one-shot. The setters turn Hz and cycles
 * into per-step values that advance and advanceBy use without further conversion. Both step
 * functions share the phase, state and stages, so calls to them can be mixed.
 */
#include "LFO.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace CDSP
{
namespace
{
// Below this a smoother stage is flushed to zero: far under any audible or
// visible level, far above the denormal range.
constexpr float flushLevel = 1e-20f;

// A stage decaying towards zero would otherwise linger in subnormal floats, which many processors
// handle slowly.
inline float flushTiny (float x) noexcept
{
    return std::abs (x) < flushLevel ? 0.0f : x;
}

// The same, as a branch the predictor takes out of the smoother's recursion (the flush is rare
// while a wave runs).
inline void flushTinyInPlace (float& x) noexcept
{
    if (__builtin_expect (std::abs (x) < flushLevel, 0))
        x = 0.0f;
}

// floor as an integer without a library call; unlike truncation it keeps
// negative positions on the right table entries.
inline std::int64_t floorToInt (double x) noexcept
{
    // The cast rounds towards zero, so -0.25 gives 0, which is above x and is corrected to -1.
    const auto truncated = static_cast<std::int64_t> (x);
    return static_cast<double> (truncated) > x ? truncated - 1 : truncated;
}
} // namespace

LFO::LFO()
{
    // Three equal one-pole stages in series together lose 3 dB at a lower frequency than each does
    // alone. This factor, about 0.51, shortens each stage's time constant so that the whole
    // cascade is 3 dB down at smoothingFrequency. It must be set before updateCoefficients uses
    // it.
    cascadeFactor = static_cast<float> (std::sqrt (std::cbrt (2.0) - 1.0));
    updateCoefficients();
    stage1 = stage2 = stage3 = 0.0f;
    elapsed = 0.0;
    phase = 0.0;
    state = delayTime > 0.0f ? delaying : running;
}

void LFO::updateCoefficients() noexcept
{
    const double rate = std::max (1.0, double (sampleRate));
    increment = static_cast<float> (double (frequency) * double (tableSize) / rate);

    const double twoPi = 6.283185307179586;
    // For 10 Hz at 48000 Hz this is 0.51 / 62.8 * 48000, about 389 samples, and the coefficient
    // becomes exp(-1/389), about 0.9974. The lower limit of one sample below keeps the coefficient
    // at exp(-1) or more.
    const double samplesPerTimeConstant = double (cascadeFactor) / (std::max (1.0, double (smoothingFrequency)) * twoPi) * double (sampleRate);
    smoothingCoeff = static_cast<float> (std::exp (-1.0 / std::max (1.0, samplesPerTimeConstant)));

    inverseSampleRate = static_cast<float> (1.0 / rate);
}

bool LFO::setSampleRate (float newSampleRate) noexcept
{
    // Returns true when the rate was already set and false after a change. The phase is in table
    // entries, so a new rate alters the speed but not the position.
    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return true;

    sampleRate = newSampleRate;
    updateCoefficients();
    return false;
}

void LFO::setFrequency (float hz) noexcept
{
    if (kr::approximatelyEqual (hz, frequency))
        return;

    frequency = hz;
    const float size = static_cast<float> (tableSize);
    // Limited to half a table per step, the fastest rate that still gives two samples per cycle.
    increment = std::min (size * 0.5f, size * hz / std::max (1.0f, sampleRate));
}

void LFO::setSmoothingFrequency (float hz) noexcept
{
    if (kr::approximatelyEqual (hz, smoothingFrequency))
        return;

    smoothingFrequency = hz;
    updateCoefficients();
}

void LFO::setPhaseOffset (float cycles) noexcept
{
    const float size = static_cast<float> (tableSize);
    // A negative offset is moved up by one cycle: -0.25 becomes 0.75 of the table.
    phaseOffset = cycles >= 0.0f ? size * cycles : size * (cycles + 1.0f);
}

void LFO::setOneShot (float cycles) noexcept
{
    if (cycles > 0.0f)
    {
        // Sets only the end point; an LFO that has already finished stays so until restart, reset
        // or setPosition.
        endPhase = static_cast<float> (tableSize) * cycles;
        return;
    }

    // Any value up to 0 means endless running to the step functions. A finished LFO then continues
    // from the phase it held.
    endPhase = -1.0f;

    if (state == finished)
        state = running;
}

void LFO::restart() noexcept
{
    // The smoother stages keep their values, so the output glides to the new start instead of
    // jumping; reset clears them too.
    phase = 0.0;
    elapsed = 0.0;
    state = delayTime > 0.0f ? delaying : running;
}

void LFO::reset() noexcept
{
    restart();
    stage1 = stage2 = stage3 = 0.0f;
}

void LFO::setPosition (double cycles) noexcept
{
    // Skips any remaining start delay. Only the fractional part of cycles counts, so -0.25 lands
    // on 0.75 of the table.
    state = running;
    phase = (cycles - std::floor (cycles)) * double (tableSize);

    // Rounding can land exactly on the table size.
    if (phase >= double (tableSize))
        phase = 0.0;
}

float LFO::readTable (double position) const noexcept
{
    // Wrapping by mask needs a power-of-two table size. It also covers a phase equal to the size,
    // one-shots longer than one cycle and negative positions.
    const std::uint32_t mask = tableSize - 1;
    const float* data = table.get();

    if (interpolate)
    {
        const auto whole = floorToInt (position);
        const auto fraction = static_cast<float> (position - static_cast<double> (whole));
        const auto i = static_cast<std::uint32_t> (whole);
        // Position 10.25 gives 0.75 of entry 10 plus 0.25 of entry 11; the last entry blends into
        // the first.
        return (1.0f - fraction) * data[i & mask] + fraction * data[(i + 1) & mask];
    }

    return data[static_cast<std::uint32_t> (floorToInt (position + 0.5)) & mask];
}

float LFO::advance (float rate) noexcept
{
    const double size = double (tableSize);

    if (state == running)
    {
        // The phase moves before the table is read, so the first running step after a restart
        // already outputs one increment in.
        const double x = phase + double (rate * increment);

        if (endPhase <= 0.0f)
        {
            phase = x > size ? x - size : x;

            // Fast modulation or a negative rate can leave the cycle; bring it back.
            if (phase < 0.0 || phase > size)
                phase -= std::floor (phase / size) * size;
        }
        else if (x >= double (endPhase))
        {
            // Holds exactly on the end point. Later steps keep reading that entry, which lets the
            // smoother settle on it.
            phase = endPhase;
            state = finished;
        }
        else
        {
            phase = x;
        }
    }
    else if (state == delaying)
    {
        // The step that finds the delay over only switches the state; the phase starts moving on
        // the next one.
        if (elapsed >= double (delayTime))
            state = running;
        else
            elapsed += double (inverseSampleRate);
    }

    float value = readTable (phase + double (phaseOffset));

    // Maps -gain..gain to 0..gain: with a gain of 0.8, -0.8 becomes 0 and 0.8 stays.
    if (unipolar)
        value = (value + gain) * 0.5f;

    // Each stage keeps smoothingCoeff of its distance to its input and follows the stage updated
    // just before it, so the order matters.
    stage1 = flushTiny ((stage1 - value) * smoothingCoeff + value);
    stage2 = flushTiny ((stage2 - stage1) * smoothingCoeff + stage1);
    stage3 = flushTiny ((stage3 - stage2) * smoothingCoeff + stage2);
    return stage3;
}

// Gives the result of numSteps calls of advance (1.0f), working on local copies of the state. A
// change to the stepping or smoothing in one must be made in the other. With numSteps of 0 or less
// nothing moves and the last output is returned.
float LFO::advanceBy (int numSteps) noexcept
{
    const double size = double (tableSize);
    const double step = double (1.0f * increment);
    const double offset = double (phaseOffset);
    const double end = double (endPhase);
    const bool freeRunning = endPhase <= 0.0f;
    const float coeff = smoothingCoeff;
    const float half = gain;
    const bool toUnipolar = unipolar;

    double p = phase;
    std::uint8_t s = state;
    double waited = elapsed;
    float s1 = stage1, s2 = stage2, s3 = stage3;

    for (int n = 0; n < numSteps; ++n)
    {
        if (s == running)
        {
            const double x = p + step;

            if (freeRunning)
            {
                p = x > size ? x - size : x;
                if (p < 0.0 || p > size)
                    p -= std::floor (p / size) * size;
            }
            else if (x >= end)
            {
                p = endPhase;
                s = finished;
            }
            else
            {
                p = x;
            }
        }
        else if (s == delaying)
        {
            if (waited >= double (delayTime))
                s = running;
            else
                waited += double (inverseSampleRate);
        }

        float value = readTable (p + offset);

        if (toUnipolar)
            value = (value + half) * 0.5f;

        s1 = (s1 - value) * coeff + value;
        flushTinyInPlace (s1);
        s2 = (s2 - s1) * coeff + s1;
        flushTinyInPlace (s2);
        s3 = (s3 - s2) * coeff + s2;
        flushTinyInPlace (s3);
    }

    // The copies go back only after the loop, so the next call of either step function continues
    // from here.
    phase = p;
    state = s;
    elapsed = waited;
    stage1 = s1;
    stage2 = s2;
    stage3 = s3;
    return s3;
}
} // namespace CDSP
