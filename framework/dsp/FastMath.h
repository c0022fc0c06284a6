#pragma once

#include <core/ApproximatelyEqual.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// Cheap approximations for per-sample use. The logarithm and power of two take
// the exponent from the float's bits and correct the linear mantissa term with a
// parabola, which makes both exact at integer arguments. All functions are pure
// and work on 32-bit floats; any input, including 0, negative values, Inf and
// NaN, gives a finite result (except softClip/parabolic functions fed NaN).

namespace fastmath_detail
{
constexpr float logCorrection = 0.086640626f;
constexpr float expCorrection = -0.08605469f;
constexpr float twoPow30 = 1073741824.0f;
constexpr float twoPowMinus30 = 1.0f / 1073741824.0f;
constexpr float twoPowMinus60 = twoPowMinus30 * twoPowMinus30;

inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline float floatFromBits (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

// 2^n as an exact float for -126 <= n <= 127.
inline float exactPowerOfTwo (int n) noexcept
{
    return floatFromBits (static_cast<std::uint32_t> (n + 127) << 23);
}

// log2 of a normal x in [1, 2^30]: exponent plus corrected mantissa.
inline float log2OfNormal (float x) noexcept
{
    const auto bits = bitsOf (x);
    const int exponent = static_cast<int> ((bits >> 23) & 0xFF) - 127;
    // Replacing the exponent by 0 is x * 2^-exponent, exactly.
    const float m = floatFromBits ((bits & 0x007FFFFFu) | 0x3F800000u) - 1.0f;
    const float centred = m - 0.5f;
    return static_cast<float> (exponent) + m + logCorrection * (1.0f - 4.0f * centred * centred);
}

// 2^x for x in [0, 60].
inline float exp2OfNonNegative (float x) noexcept
{
    const int n = static_cast<int> (x);
    const float f = x - static_cast<float> (n);
    const float centred = f - 0.5f;
    return exactPowerOfTwo (n) * (f + 1.0f + expCorrection * (1.0f - 4.0f * centred * centred));
}
} // namespace fastmath_detail

// log2 (x) for x in [2^-30, 2^30]; inputs outside are limited, so the result
// lies in [-30, 30]. Absolute error below 0.0077.
inline float fastLog2Limited (float x) noexcept
{
    using namespace fastmath_detail;

    if (x >= 1.0f)
        return log2OfNormal (x < twoPow30 ? x : twoPow30);

    const float scaled = x * twoPow30;
    // Also catches 0, negative values and NaN (the comparison fails for NaN).
    return log2OfNormal (scaled > 1.0f ? scaled : 1.0f) - 30.0f;
}

// log2 (x) over [2^-60, 2^60]; zero and negative inputs give -60.
inline float fastLog2 (float x) noexcept
{
    using namespace fastmath_detail;

    if (x < twoPowMinus30)
        return fastLog2Limited (x * twoPow30) - 30.0f;

    if (x >= twoPow30)
        return fastLog2Limited (x * twoPowMinus30) + 30.0f;

    return fastLog2Limited (x);
}

// 2^x with x limited to [-60, 60]. Relative error below 0.33 %.
inline float fastExp2 (float x) noexcept
{
    using namespace fastmath_detail;

    if (x >= 0.0f)
        return exp2OfNonNegative (x < 60.0f ? x : 60.0f);

    const float shifted = x + 60.0f;
    // NaN falls through to 2^-60 because the comparison fails.
    return exp2OfNonNegative (shifted > 0.0f ? shifted : 0.0f) * twoPowMinus60;
}

inline float fastPow (float x, float y) noexcept
{
    return fastExp2 (y * fastLog2 (x));
}

inline float fastLog10 (float x) noexcept
{
    return fastLog2 (x) * 0.30103f;
}

// dB of a power value (10 log10 p). A zero power gives -180.6 dB; callers that
// need the -160 dB floor test the power first.
inline float fastDecibels (float power) noexcept
{
    return 10.0f * fastLog2 (power) * 0.30103f;
}

// Sine of x radians made of two parabolas; exact at multiples of pi/2 and
// periodic in 2 pi. Absolute error below 0.057.
inline float parabolicSine (float x) noexcept
{
    const float p = x * 0.15915494f;
    const float t = p - (std::floor (p) + 0.5f);
    return 16.0f * t * (std::abs (t) - 0.5f);
}

inline float parabolicCosine (float x) noexcept
{
    const float p = x * 0.15915494f;
    const float t = p - (std::floor (p + 0.25f) + 0.25f);
    return 16.0f * t * (std::abs (t) - 0.5f);
}

// x modulo period in [0, period); 0 when the period is (approximately) zero.
inline float wrapPositive (float x, float period) noexcept
{
    if (kr::approximatelyEqual (period, 0.0f))
        return 0.0f;

    float r = x - std::trunc (x / period) * period;

    if (x < 0.0f && r < 0.0f)
        r += period;

    return r;
}

// A smooth saturation: x - x|x|/4 inside (-2, 2), +-1 outside.
inline float softClip (float x) noexcept
{
    if (x <= -2.0f)
        return -1.0f;

    if (x >= 2.0f)
        return 1.0f;

    return x - x * std::abs (x) * 0.25f;
}
