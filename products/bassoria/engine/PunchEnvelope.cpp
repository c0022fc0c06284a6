#include "PunchEnvelope.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

PunchEnvelope::PunchEnvelope() noexcept
{
    updateCoefficients();
}

void PunchEnvelope::updateCoefficients() noexcept
{
    decayCoefficient = std::exp (-1.0f / std::max (1.0f, sampleRate * time));
    smoothingCoefficient = std::exp (-1.0f / std::max (1.0f, sampleRate * 0.001f));
}

void PunchEnvelope::setSampleRate (float rate) noexcept
{
    if (rate == sampleRate || kr::approximatelyEqual (rate, sampleRate))
        return;
    sampleRate = rate;
    updateCoefficients();
    level = 1.0f;
    output = 0.0f;
}

void PunchEnvelope::setTime (float seconds) noexcept
{
    if (seconds == time || kr::approximatelyEqual (seconds, time))
        return;
    time = seconds;
    updateCoefficients();
}
