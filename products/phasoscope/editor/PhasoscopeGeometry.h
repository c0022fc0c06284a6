#pragma once

#include <dsp/FastMath.h>

#include <cmath>

/** The phase scope's drawing arithmetic in one place, free of any component:
    label trigonometry, the band display positions and the rounding the bar
    grids use. Pure functions, any thread. */
namespace phasoscope
{
constexpr float pi = 3.14159265358979f;

/** A parabolic sine with a cubic correction (error below 0.1 %). */
inline float fastSin (float x) noexcept
{
    float a = x / (2.0f * pi);
    a = a - (std::floor (a) + 0.5f);
    const float y = (std::abs (a) - 0.5f) * 16.0f * a;
    return y + 0.225f * (y * std::abs (y) - y);
}

inline float fastCos (float x) noexcept
{
    return fastSin (pi * 0.5f - x);
}

/** Rounds halves away from zero (the bar grids need 2.5 -> 3). */
inline float roundHalfAway (float x) noexcept
{
    return std::round (x);
}

/** 0..1 position of a frequency between 30 Hz and 20 kHz on a log axis. */
inline float frequencyPosition (float hz) noexcept
{
    const float low = fastLog2 (30.0f);
    const float high = fastLog2 (20000.0f);
    return (fastLog2 (hz) - low) / (high - low);
}

/** Correlation display: x of a frequency, y of a correlation. */
inline float correlationX (float hz, int width, int margin) noexcept
{
    if (hz <= 30.0f)
        return (float) margin;
    if (hz >= 20000.0f)
        return (float) (width - margin - 1);
    return (float) margin + (float) (width - 2 * margin - 1) * frequencyPosition (hz);
}

inline float correlationY (float c, int height, int margin) noexcept
{
    if (c <= -1.0f)
        return (float) (height - margin - 1);
    if (c >= 1.0f)
        return (float) margin;
    if (! (c == c))
        c = 0.0f;
    return (float) margin + (float) (height - 2 * margin - 1) * (1.0f - c) * 0.5f;
}

/** Pan display: y of a frequency (low at the bottom), x of a level difference
    in dB (left louder is positive, drawn to the left). */
inline float panY (float hz, int height, int margin) noexcept
{
    if (hz <= 30.0f)
        return (float) (height - margin - 1);
    if (hz >= 20000.0f)
        return (float) margin;
    return (float) margin + (float) (height - 2 * margin - 1) * (1.0f - frequencyPosition (hz));
}

inline float panX (float differenceDb, int width, int margin) noexcept
{
    if (differenceDb >= 100.0f)
        return (float) margin;
    if (differenceDb <= -100.0f)
        return (float) (width - margin - 1);
    if (! (differenceDb == differenceDb))
        differenceDb = 0.0f;
    const float angle = std::atan2 (1.0f, std::pow (10.0f, differenceDb / 20.0f));
    return (float) margin + (float) (width - 2 * margin - 1) * (2.0f / pi) * angle;
}

/** Overall correlation and balance angle from the three running mean squares. */
struct StereoReading
{
    float correlation = 1.0f;
    float balance = 0.0f; // radians, -pi/4 left only .. +pi/4 right only
};

inline StereoReading readStereo (float leftPower, float rightPower, float crossPower) noexcept
{
    const float a = leftPower + 1e-16f;
    const float b = rightPower + 1e-16f;
    StereoReading reading;
    if (a > 1e-16f && b > 1e-16f)
    {
        const float rho = (crossPower + 1e-16f) / std::sqrt (b * a);
        // Averages of two threads may disagree slightly: keep the arc in range.
        reading.correlation = rho > 1.0f ? 1.0f : (rho < -1.0f ? -1.0f : (rho == rho ? rho : 1.0f));
    }
    if (a > 1e-16f || b > 1e-16f)
        reading.balance = std::atan2 (std::sqrt (b), std::sqrt (a)) - pi * 0.25f;
    return reading;
}
} // namespace phasoscope
