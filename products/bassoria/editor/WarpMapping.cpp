/*
 * Builds a sigmoid that is steepest inside the visible range and normalises it to 0..1. The
 * setters store a bound and rerun derive(), which refreshes mu, k, scale and shift together; map()
 * and unmap() only read them.
 */
#include "WarpMapping.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

WarpMapping::WarpMapping()
{
    derive();
}

void WarpMapping::setStart (float newStart)
{
    if (kr::approximatelyEqual (newStart, start))
        return;
    start = newStart;
    derive();
}

void WarpMapping::setEnd (float newEnd)
{
    if (kr::approximatelyEqual (newEnd, end))
        return;
    end = newEnd;
    derive();
}

float WarpMapping::sigmoid (float u) const noexcept
{
    const auto d = k * (u - mu);
    return 0.5f * d / std::sqrt (d * d + 1.0f) + 0.5f;
}

float WarpMapping::map (float u) const noexcept
{
    return scale * sigmoid (u) + shift;
}

float WarpMapping::unmap (float v) const noexcept
{
    // asin needs its argument in -1..1; rounding can push the ends just past it.
    const auto a = std::clamp (2.0f * (v - shift) / scale - 1.0f, -1.0f, 1.0f);
    // d / sqrt (d * d + 1) is the sine of atan (d), so tan (asin (a)) recovers d.
    const auto t = std::asin (a);
    // tan (+-pi/2) is huge but finite in float; keep the result in a sane range.
    return std::clamp (mu + std::tan (t) / k, -1000.0f, 1000.0f);
}

void WarpMapping::derive()
{
    const auto centre = (start + end) * 0.5f;
    const auto w = std::max (0.05f, end - start);
    auto lo = centre - w * 0.5f;
    auto hi = centre + w * 0.5f;
    if (lo < 0.0f)
    {
        lo = 0.0f;
        hi = w;
    }
    if (hi > 1.0f)
    {
        lo = 1.0f - w;
        hi = 1.0f;
    }
    const auto shown = hi - lo;
    // mu keeps its relative place in the visible range: for 0.2..0.6 it is 0.2 / 0.6 = 0.333, and
    // 0.2 + 0.333 * 0.4 is 0.333 again. A full range would divide by zero.
    mu = (1.0f - shown < 0.00001f) ? 0.5f : lo / (1.0f - shown);
    k = std::pow (shown < 0.05f ? 10.0f : 0.5f / shown, 1.5f);
    scale = 1.0f;
    shift = 0.0f;
    // The raw sigmoid never reaches 0 or 1, so its end values fix scale and shift.
    const auto s0 = sigmoid (0.0f);
    const auto s1 = sigmoid (1.0f);
    scale = 1.0f / (s1 - s0);
    shift = -scale * s0;
}
