#pragma once

#include "EffectMath.h"

#include <dsp/DelayLine.h>

// One Schroeder allpass section on a multi-channel delay line: flat magnitude,
// the line's integer delay sets where its echoes fall. Every channel has its own
// ring; the shared write position advances once per sample, after the last
// channel, by the owner.
class AllpassStage
{
public:
    AllpassStage (int numChannels, int maxChannels, int lengthBits);

    // One sample of one channel with the signed coefficient k (the owner picks
    // +g or -g). Reads the line before writing, so the delay must be at least 1.
    float process (int channel, float x, float k) noexcept
    {
        const float delayed = line.readInteger (channel, static_cast<std::uint32_t> (line.getDelay()));
        const float w = flushTiny (x + k * delayed);
        line.write (channel, w);
        return delayed - k * w;
    }

    // g is kept in [-1, 1].
    void setCoefficient (float g) noexcept;
    float getCoefficient() const noexcept { return coefficient; }

    DelayLine line;
    bool invertOddChannels = false;

private:
    float coefficient = 0.0f;
};
