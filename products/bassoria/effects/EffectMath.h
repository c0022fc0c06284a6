#pragma once

#include <cmath>

// Values this small (-400 dB) are replaced by 0 where a signal recirculates or
// leaves an effect, so decaying tails never turn into denormals, even when the
// caller has not switched on flush-to-zero.
inline float flushTiny (float x) noexcept
{
    return std::abs (x) < 1.0e-20f ? 0.0f : x;
}
