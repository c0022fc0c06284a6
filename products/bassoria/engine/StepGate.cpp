/*
 * Moves a phase through a row of step levels and turns the current one into a smoothed output.
 * setRate clears the output but leaves the increment alone, so the caller has to set the frequency
 * again after it.
 */
#include "StepGate.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace
{
float smoothingFor (float rate) noexcept
{
    return std::exp (-1.0f / std::max (1.0f, 0.0002f * rate));
}
} // namespace

StepGate::StepGate (int numSteps)
    : capacity ((uint8_t) std::clamp (numSteps, 1, 255))
    , shapes (capacity, 0)
    , levels (capacity, 0.0f)
    , smoothing (smoothingFor (44100.0f))
{
}

void StepGate::setStepLevel (int step, float level) noexcept
{
    if (step >= 0 && step < capacity)
        levels[(size_t) step] = level;
}

void StepGate::setStepShape (int step, int shape) noexcept
{
    if (step >= 0 && step < capacity)
        shapes[(size_t) step] = (uint8_t) shape;
}

void StepGate::setFrequency (float hz) noexcept
{
    increment = hz / std::max (1.0f, rate);
}

void StepGate::setPhase (double x) noexcept
{
    double f = x - std::trunc (x);
    if (f < 0.0)
        f += 1.0;
    phase = (float) f;
    // Rounding to float can lift a value just below 1 to exactly 1, which lies outside the cycle.
    if (phase >= 1.0f)
        phase = 0.0f;
}

void StepGate::setRate (float ticksPerSecond) noexcept
{
    if (kr::approximatelyEqual (ticksPerSecond, rate))
        return;
    rate = ticksPerSecond;
    smoothing = smoothingFor (rate);
    reset();
}

void StepGate::reset() noexcept
{
    rawValue = 0.0f;
    output = 0.0f;
    stepIndex = 0;
}

void StepGate::tick() noexcept
{
    phase += increment;
    if (phase >= 1.0f)
        phase -= 1.0f;

    // With 16 steps, phase 0.3 gives p = 4.8: step 4, with f = 0.8. A length beyond the capacity
    // stays on the last stored step.
    const float p = (float) length * phase;
    const float s = std::floor (p);
    const float f = p - s;
    const int step = std::min ((int) s, capacity - 1);
    stepIndex = (uint8_t) std::max (0, step);

    float g = levels[stepIndex];

    switch (shapes[stepIndex])
    {
        case rising:
            // At level 1, slope 1 and duty 0.5, f = 0.2 gives 1 - 0.3 = 0.7.
            if (f < 1.0f - duty)
                g = std::clamp (g + slope * (f - (1.0f - duty)), 0.0f, 1.0f);
            break;
        case falling:
            if (f > duty)
                g = std::clamp (g - slope * (f - duty), 0.0f, 1.0f);
            break;
        default:
            break;
    }

    rawValue = g;
    float v = g * g;
    if (! unipolar)
        v = 2.0f * v - 1.0f;
    output = (output - v) * smoothing + v;
}
