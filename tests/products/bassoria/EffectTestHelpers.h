#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Independent references for the effect tests: plain double-precision filters
// designed from the textbook formulas, a single-bin DFT and Schroeder's
// backward integration. None of it shares code with the effects.
namespace effect_test
{
constexpr double pi = 3.14159265358979323846;

// A direct-form-I biquad in double.
struct ReferenceBiquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Bilinear first-order low-pass with the prewarped corner.
    static ReferenceBiquad firstOrderLowPass (double hz, double fs)
    {
        const double k = std::tan (pi * hz / fs);
        ReferenceBiquad f;
        f.b0 = f.b1 = k / (k + 1);
        f.a1 = (k - 1) / (k + 1);
        f.b2 = f.a2 = 0;
        return f;
    }

    static ReferenceBiquad firstOrderHighPass (double hz, double fs)
    {
        const double k = std::tan (pi * hz / fs);
        ReferenceBiquad f;
        f.b0 = 1 / (k + 1);
        f.b1 = -1 / (k + 1);
        f.a1 = (k - 1) / (k + 1);
        f.b2 = f.a2 = 0;
        return f;
    }

    // Constant 0 dB peak band-pass of the audio cookbook.
    static ReferenceBiquad bandPass (double hz, double q, double fs)
    {
        const double w = 2 * pi * hz / fs;
        const double alpha = std::sin (w) / (2 * q);
        const double a0 = 1 + alpha;
        ReferenceBiquad f;
        f.b0 = alpha / a0;
        f.b1 = 0;
        f.b2 = -alpha / a0;
        f.a1 = -2 * std::cos (w) / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
};

// Power of one frequency in a signal (a single DFT bin, Hann windowed).
inline double bandPower (const std::vector<float>& signal, std::size_t begin, std::size_t count, double hz, double fs)
{
    double re = 0, im = 0;

    for (std::size_t i = 0; i < count; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2 * pi * (double) i / (double) count);
        const double phase = 2 * pi * hz * (double) i / fs;
        const double x = signal[begin + i] * window;
        re += x * std::cos (phase);
        im -= x * std::sin (phase);
    }

    return (re * re + im * im) / ((double) count * (double) count);
}

// Decay time (s) for 60 dB from Schroeder's energy decay curve, fitted by least
// squares between startDb and endDb below the total energy.
inline double schroederDecayTime (const std::vector<double>& impulse, double fs, double startDb, double endDb)
{
    std::vector<double> curve (impulse.size());
    double sum = 0;

    for (std::size_t i = impulse.size(); i-- > 0;)
    {
        sum += impulse[i] * impulse[i];
        curve[i] = sum;
    }

    const double total = curve[0];
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int points = 0;

    for (std::size_t i = 0; i < curve.size(); ++i)
    {
        const double db = 10 * std::log10 (curve[i] / total + 1e-300);

        if (db > startDb || db < endDb)
            continue;

        const double t = (double) i / fs;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        ++points;
    }

    if (points < 2)
        return 0;

    const double slope = (points * sxy - sx * sy) / (points * sxx - sx * sx);
    return -60.0 / slope;
}

inline bool isSubnormal (float x)
{
    return std::fpclassify (x) == FP_SUBNORMAL;
}

// A deterministic white noise in [-1, 1).
struct TestNoise
{
    std::uint32_t state = 12345;

    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
    }

    // Uniform in [low, high).
    float uniform (float low, float high) { return low + (high - low) * 0.5f * (next() + 1.0f); }
};
} // namespace effect_test
