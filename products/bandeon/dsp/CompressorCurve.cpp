#include "CompressorCurve.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>
#include <limits>

CompressorCurve::CompressorCurve()
{
    update();
}

void CompressorCurve::update()
{
    const bool unityRatio = kr::approximatelyEqual (ratio, 1.0f);

    // Ratios at or below 1 would turn the curve into an expander whose range end lies
    // below the threshold; they are treated as no compression.
    slope = (ratio > 1.0f && ! unityRatio) ? 1.0f / ratio : 1.0f;

    rangeEnd = (slope < 1.0f) ? threshold + range / (1.0f - slope)
                              : std::numeric_limits<float>::infinity();

    // A negative knee or a range end below the threshold must not turn the knee
    // inside out: both give a hard knee.
    effectiveKnee = std::max (0.0f, std::min (knee, rangeEnd - threshold));
    kneeCoefficient = effectiveKnee > 0.0f ? (slope - 1.0f) * 0.5f / effectiveKnee : 0.0f;
    kneeStartLevel = std::pow (10.0f, (threshold - effectiveKnee * 0.5f) / 20.0f);
}

bool CompressorCurve::setParameters (float newKnee, float newRatio, float newThreshold,
                                     float newDepth, float newRange, float newOffset)
{
    if (kr::approximatelyEqual (knee, newKnee) && kr::approximatelyEqual (ratio, newRatio)
        && kr::approximatelyEqual (threshold, newThreshold) && kr::approximatelyEqual (depth, newDepth)
        && kr::approximatelyEqual (range, newRange) && kr::approximatelyEqual (offset, newOffset))
        return false;

    knee = newKnee;
    ratio = newRatio;
    threshold = newThreshold;
    depth = newDepth;
    range = newRange;
    offset = newOffset;
    update();
    return true;
}

bool CompressorCurve::setUpward (float newKnee, float newRatio, float newThreshold,
                                 float newDepth, float newRange, float newOffset)
{
    if (newRatio > 1.001f)
    {
        newThreshold = std::min (30.0f, newThreshold - newRange / (1.0f - 1.0f / newRatio));
        newOffset += newRange;
    }

    return setParameters (newKnee, newRatio, newThreshold, newDepth, newRange, newOffset);
}

float CompressorCurve::evaluate (float x) const noexcept
{
    const float halfKnee = effectiveKnee * 0.5f;
    float y;

    if (x <= threshold + halfKnee)
    {
        const float d = x - threshold + halfKnee;
        y = x + d * d * kneeCoefficient;
    }
    else if (x <= rangeEnd - halfKnee)
    {
        y = threshold + (x - threshold) * slope;
    }
    else
    {
        if (x <= rangeEnd + halfKnee)
        {
            const float d = x - rangeEnd - halfKnee;
            y = x - d * d * kneeCoefficient;
        }
        else
        {
            y = x;
        }

        y -= range;
    }

    return y + offset;
}

float CompressorCurve::getGain (float level) const noexcept
{
    if (ratio == 1.0f && offset == 0.0f)
        return 1.0f;

    if (depth == 0.0f)
        return 1.0f;

    if (offset == 0.0f && level <= kneeStartLevel)
        return 1.0f;

    // Runs once per band and internal block, so exact logarithms cost nothing here;
    // the fast approximations would add up to about 0.6 % of gain error.
    const float x = 20.0f * std::log10 (std::max (level, 1.0e-8f));
    const float y = (x <= threshold - effectiveKnee * 0.5f) ? x + offset : evaluate (x);
    const float gain = std::exp2 (std::clamp ((y - x) * 0.05f * 3.321928f, -60.0f, 60.0f));
    return depth * gain + (1.0f - depth);
}
