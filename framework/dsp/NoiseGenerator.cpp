/*
 * Builds integers, near-Gaussian values and shaped draws from nextUniform. Each method takes a
 * fixed number of generator steps, six for nextShapedRandom, so a given seed and order of calls
 * repeat the same results.
 */
#include "NoiseGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace CDSP
{
NoiseGenerator::NoiseGenerator() noexcept
{
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now().time_since_epoch()).count();
    seed = static_cast<std::uint32_t> (static_cast<std::uint64_t> (millis));
}

int NoiseGenerator::nextInt (int min, int max) noexcept
{
    const double u = nextUniform();
    // Gives each integer an interval of width 1: for 1 to 3, x runs from 0.5 to just under 3.5.
    // Working in double avoids overflow for wide ranges.
    const double x = u * (double (max) - double (min) + 1.0) + double (min) - 0.5;
    const double rounded = std::round (x); // half away from zero

    // With min 0 and u 0, x is -0.5 and rounds to -1, which this brings back to 0.
    if (rounded <= double (min))
        return min;

    if (rounded >= double (max))
        return max;

    return static_cast<int> (rounded);
}

float NoiseGenerator::nextGaussian() noexcept
{
    float sum = 0.0f;

    for (int i = 0; i < 5; ++i)
        sum += nextUniform();

    // Five uniforms have mean 2.5 and variance 5/12; the factor's square, 2.4, scales that to 1.
    return (sum - 2.5f) * std::sqrt (2.4f);
}

float NoiseGenerator::nextShapedRandom (float centre, float spread, float low, float high) noexcept
{
    const float twoPi = 6.2831855f;
    const float s = std::min (0.6f, std::max (1e-4f, spread));
    // Curves are worked out for the lower half only. A centre of 0.8 uses those for 0.2, and
    // further down the skew is inverted and the mode mirrored.
    const float f = centre <= 0.5f ? centre : 1.0f - centre;

    float skew, mode, width;

    if (s <= 0.4f)
    {
        // Fitted curves: the mode, width and skew that make the folded draw
        // centre on the current value.
        const float x = f / s * 0.1f;
        const float m = std::exp (-6.3678126f * x - 2.5697217f);
        const float o = std::exp (0.08715514f - 37.59115f * std::pow (x, 1.6770265f));

        skew = 1.0f;
        if (f / s < 2.75f)
            skew = 1.2f + 0.2f * std::cos ((twoPi * x - 0.62831855f) / 0.35f);

        mode = s / 0.1f * (1.6046379f * m + 1.1018147f * x - 0.04921162f);
        if (f > 0.25f)
        {
            // Blends the mode towards f itself: half way at 0.375, fully at 0.5.
            const float r = std::clamp ((f - 0.25f) * 4.0f, 0.0f, 1.0f);
            mode = (1.0f - r) * mode + r * f;
        }

        width = s / 0.1f * std::min (0.1f, 0.09726895f - 0.030172944f * o);

        if (s > 0.2f)
        {
            const float r = (1.0f - (std::min (0.5f, s) - 0.2f) / 0.3f) * 0.5f;
            if (mode >= r)
            {
                const float t = (mode - r) / (0.5f - r);
                skew = (1.0f - t) * skew + t;
            }
        }
    }
    else
    {
        const float m = (s - 0.4f) / 0.6f * 0.2f + 0.29f;
        skew = 1.1f - 2.0f * f * 0.100000024f;
        mode = (0.5f - m) * 2.0f * f + m;
        width = s - 0.14f + 0.09f * 2.0f * f;
    }

    float n = nextGaussian();
    const float u = nextUniform();

    const float q = 2.0f / std::sqrt (twoPi);
    const float t = centre > 0.5f ? 1.0f / skew : skew;
    const float t2 = t * t;
    // The standard deviation of the two-sided normal; dividing by it, after taking off the mean,
    // lets width set the actual spread. A skew of 1 gives 1.
    const float v = std::sqrt ((1.0f / t2 + t2) * (1.0f - q * q) + 2.0f * q * q - 1.0f);

    // A two-sided normal with different widths on the two sides.
    n = -std::abs (n);
    const float d = u < 1.0f - t2 / (t2 + 1.0f) ? n / t : -n * t;

    float w = (d - (t - 1.0f / t) * q) * width / v + (centre > 0.5f ? 1.0f - mode : mode);

    // Fold into [0, 2), then mirror into [0, 1].
    w -= 2.0f * std::trunc (w / 2.0f);
    if (w < 0.0f)
        w += 2.0f;
    // Reflects at both ends instead of piling up there: 1.3 becomes 0.7, and -0.2, wrapped to 1.8,
    // becomes 0.2.
    const float b = 1.0f - std::abs (w - 1.0f);

    if (b <= low)
        return low;

    if (b > high)
        return high;

    return b;
}
} // namespace CDSP
