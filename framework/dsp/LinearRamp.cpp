/*
 * Loads the glide that advance then counts down: setTarget and setRampLength set start and
 * remaining, and current reaches target when remaining gets to 0.
 */
#include "LinearRamp.h"

#include "SampleArrays.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>

void LinearRamp::setTarget (float v) noexcept
{
    if (kr::approximatelyEqual (v, target))
        return;

    target = v;

    if (length > 0)
    {
        // A new target in mid-glide bends off from the present value and takes the full length
        // again, so the output does not jump.
        start = current;
        remaining = length;
    }
    else
    {
        current = start = v;
        remaining = 0;
    }
}

void LinearRamp::setRampLength (int numSamples) noexcept
{
    const auto n = static_cast<std::uint32_t> (std::max (0, numSamples));

    if (n == length)
        return;

    length = n;
    // For length 4 from 0 to 1, advance gives 0.25, 0.5, 0.75 and 1. The lower limit of 1 avoids
    // dividing by zero.
    step = 1.0f / static_cast<float> (std::max<std::uint32_t> (1, n));

    if (n > 1 && ! kr::approximatelyEqual (target, current))
    {
        start = current;
        remaining = n;
    }
    else
    {
        jumpToTarget();
    }
}

void LinearRamp::jumpToTarget() noexcept
{
    current = start = target;
    remaining = 0;
}

void LinearRamp::resetToUnity() noexcept
{
    length = 0;
    remaining = 0;
    step = 1.0f;
    target = start = current = 1.0f;
}

void LinearRamp::applyGain (float* const* channels, int numSamples, int numChannels) noexcept
{
    if (channels == nullptr || numSamples <= 0)
        return;

    int i = 0;

    // The ramped part, sample by sample; the rest of the block at the settled value.
    for (; i < numSamples && remaining > 0; ++i)
    {
        const float g = advance();

        for (int c = 0; c < numChannels; ++c)
            if (channels[c] != nullptr)
                channels[c][i] *= g;
    }

    // A settled gain of exactly 1 would change no sample, so the pass is skipped.
    if (i < numSamples && current != 1.0f)
        for (int c = 0; c < numChannels; ++c)
            if (channels[c] != nullptr)
                ::applyGain (channels[c] + i, numSamples - i, current);
}
