/*
 * Copies, scales and allocates plain float arrays, holding no state between calls.
 */
#include "SampleArrays.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cstring>

void copySamples (float* dst, const float* src, int n) noexcept
{
    if (dst == src || dst == nullptr || src == nullptr || n <= 0)
        return;

    // memmove, so that ranges which overlap without being equal still copy correctly.
    std::memmove (dst, src, static_cast<size_t> (n) * sizeof (float));
}

void applyGain (float* samples, int n, float gain) noexcept
{
    if (samples == nullptr || n <= 0 || kr::approximatelyEqual (gain, 1.0f))
        return;

    int i = 0;

    // Four at a time: the compiler turns this into one vector multiply.
    for (; i + 4 <= n; i += 4)
    {
        samples[i] *= gain;
        samples[i + 1] *= gain;
        samples[i + 2] *= gain;
        samples[i + 3] *= gain;
    }

    // Takes the zero to three samples left over: for n = 7 the loop above handles 4 and this one
    // 3.
    for (; i < n; ++i)
        samples[i] *= gain;
}

std::unique_ptr<float[]> createFilledArray (int n, float value)
{
    // A negative n becomes 0 and gives an empty array.
    const auto count = static_cast<size_t> (std::max (0, n));
    std::unique_ptr<float[]> array (new float[count]);
    std::fill (array.get(), array.get() + count, value);
    return array;
}
