#include "ScopeLineRasteriser.h"

#include <algorithm>
#include <cmath>

ScopeLineRasteriser::ScopeLineRasteriser (juce::Image& image)
    : pixels (image, juce::Image::BitmapData::readWrite),
      width (image.getWidth()),
      height (image.getHeight())
{
    jassert (image.getFormat() == juce::Image::SingleChannel);
}

void ScopeLineRasteriser::drawSegment (float x1, float y1, float x2, float y2, float lineWidth) noexcept
{
    if (! (std::isfinite (x1) && std::isfinite (y1) && std::isfinite (x2) && std::isfinite (y2)) || ! (lineWidth > 0.0f))
        return;

    const float reach = lineWidth * 0.5f + 0.5f; // where coverage reaches 0
    const float limit = 1.0e5f;
    if (std::abs (x1) > limit || std::abs (x2) > limit || std::abs (y1) > limit || std::abs (y2) > limit)
        return;
    if (juce::jmax (x1, x2) < -reach || juce::jmin (x1, x2) > (float) width + reach
        || juce::jmax (y1, y2) < -reach || juce::jmin (y1, y2) > (float) height + reach)
        return;

    const float dx = x2 - x1, dy = y2 - y1;
    const float lengthSquared = dx * dx + dy * dy;
    const float inverseLengthSquared = lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f;
    if (std::abs (dx) >= std::abs (dy))
        walk<true> (x1, y1, dx, dy, reach, inverseLengthSquared);
    else
        walk<false> (x1, y1, dx, dy, reach, inverseLengthSquared);
}

// Walks the major axis (x when Shallow); across it only the pixel centres the
// stroke can cover: within reach / cos of the centre line, and beyond the ends
// within reach of the end point, which the clamped centre follows.
template <bool Shallow>
void ScopeLineRasteriser::walk (float x1, float y1, float dx, float dy, float reach, float inverseLengthSquared) noexcept
{
    const float major1 = Shallow ? x1 : y1;
    const float minor1 = Shallow ? y1 : x1;
    const float majorDelta = Shallow ? dx : dy, minorDelta = Shallow ? dy : dx;
    const float slope = majorDelta != 0.0f ? minorDelta / majorDelta : 0.0f;
    // A pixel whose centre lies reach / cos or more across from the centre line
    // is at least reach from the segment; the small margin covers rounding.
    const float across = reach * std::sqrt (1.0f + slope * slope) + 1.0e-3f;
    const int majorSize = Shallow ? width : height;
    const int minorSize = Shallow ? height : width;
    const float majorLow = majorDelta < 0.0f ? major1 + majorDelta : major1;
    const float majorHigh = majorDelta < 0.0f ? major1 : major1 + majorDelta;
    const float length = std::sqrt (dx * dx + dy * dy);
    const bool hasLength = length > 0.0f;
    const float normalX = length > 0.0f ? -dy / length : 0.0f, normalY = length > 0.0f ? dx / length : 0.0f;
    const auto stride = (size_t) pixels.lineStride, step = (size_t) pixels.pixelStride;

    const int first = juce::jmax (0, (int) std::floor (majorLow - reach));
    const int last = juce::jmin (majorSize - 1, (int) std::ceil (majorHigh + reach));
    for (int m = first; m <= last; ++m)
    {
        const float cm = (float) m + 0.5f;
        const float clamped = cm < majorLow ? majorLow : (cm > majorHigh ? majorHigh : cm);
        const float centre = minor1 + (clamped - major1) * slope;
        const int from = juce::jmax (0, (int) std::ceil (centre - across - 0.5f));
        const int to = juce::jmin (minorSize - 1, (int) std::floor (centre + across - 0.5f));
        for (int n = from; n <= to; ++n)
        {
            const float cn = (float) n + 0.5f;
            const float cx = Shallow ? cm : cn, cy = Shallow ? cn : cm;
            const float rx = cx - x1, ry = cy - y1;
            const float t = (rx * dx + ry * dy) * inverseLengthSquared;
            // Pixels out of reach get coverage 0, which max leaves as it was:
            // no branch on the distance or on the stored value.
            float distance;
            if (hasLength && t >= 0.0f && t <= 1.0f)
            {
                // Beside the segment the distance is linear: no square root.
                distance = std::abs (rx * normalX + ry * normalY);
            }
            else
            {
                const float ex = t < 0.0f ? rx : cx - (x1 + dx), ey = t < 0.0f ? ry : cy - (y1 + dy);
                distance = std::sqrt (ex * ex + ey * ey);
            }
            const float coverage = reach - distance;
            const float limited = coverage < 0.0f ? 0.0f : (coverage < 1.0f ? coverage : 1.0f);
            const auto value = (juce::uint8) (limited * 255.0f + 0.5f);
            const int x = Shallow ? m : n, y = Shallow ? n : m;
            auto* p = pixels.data + (size_t) y * stride + (size_t) x * step;
            *p = std::max (*p, value);
        }
    }
}
