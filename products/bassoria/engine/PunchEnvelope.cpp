/*
 * Ticks a level that decays exponentially and an output that chases it through a one-pole
 * smoother. Both coefficients are counted in samples, so updateCoefficients has to follow a change
 * of rate or time. tickTogether moves several envelopes on by the same number of ticks.
 */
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
    // The time constant is held at one sample or more, so a time of 0 gives exp (-1), about 0.368,
    // instead of a division by zero. At 44100 Hz, 1 ms is 44.1 samples and the factor about 0.978.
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

void PunchEnvelope::tickTogether (PunchEnvelope* const* punches, int numPunches, int count) noexcept
{
#if defined(__GNUC__) && ! defined(__clang__)
    // The envelopes in the lanes of GCC's portable vector type, every lane through tick()'s
    // operations; lanes without an envelope run on zeros and are not kept.
    typedef float FloatQuad __attribute__ ((vector_size (16)));
    // A single envelope, or more than four, takes the plain loop below.
    if (numPunches >= 2 && numPunches <= 4)
    {
        FloatQuad level = {}, out = {}, decay = {}, smoothing = {};
        for (int i = 0; i < numPunches; ++i)
        {
            level[i] = punches[i]->level;
            out[i] = punches[i]->output;
            decay[i] = punches[i]->decayCoefficient;
            smoothing[i] = punches[i]->smoothingCoefficient;
        }
        for (int j = 0; j < count; ++j)
        {
            level *= decay;
            out = (out - level) * smoothing + level;
        }
        for (int i = 0; i < numPunches; ++i)
        {
            punches[i]->level = level[i];
            punches[i]->output = out[i];
        }
        return;
    }
#endif
    for (int i = 0; i < numPunches; ++i)
    {
        auto p = *punches[i];
        for (int j = 0; j < count; ++j)
            p.tick();
        *punches[i] = p;
    }
}
