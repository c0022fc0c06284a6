#pragma once

// Reference measurements for the engine tests: a plain radix-2 FFT, a Blackman-Harris window,
// single-frequency DTFT probes and a peak search. Written for clarity, not speed.

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace engine_test
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<double> blackmanHarris (size_t n)
{
    std::vector<double> w (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double x = 2.0 * pi * (double) i / (double) (n - 1);
        w[i] = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
    }
    return w;
}

/** In-place iterative radix-2 FFT; the size must be a power of two. */
inline void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * pi / (double) len;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

/** Power spectrum (|X|^2) of a Blackman-Harris windowed signal whose length is a power of two;
    bins 0 .. n/2. */
inline std::vector<double> powerSpectrum (const std::vector<float>& x)
{
    const auto w = blackmanHarris (x.size());
    std::vector<std::complex<double>> a (x.size());
    double mean = 0.0;
    for (float v : x)
        mean += v;
    mean /= (double) x.size();
    for (size_t i = 0; i < x.size(); ++i)
        a[i] = (x[i] - mean) * w[i];
    fft (a);
    std::vector<double> p (x.size() / 2 + 1);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = std::norm (a[i]);
    return p;
}

/** Magnitude of the windowed DTFT of x at frequency f (Hz). */
inline double probeMagnitude (const std::vector<float>& x, const std::vector<double>& window, double f, double fs)
{
    const double w = 2.0 * pi * f / fs;
    const std::complex<double> step (std::cos (w), -std::sin (w));
    std::complex<double> rot (1.0), sum (0.0);
    for (size_t i = 0; i < x.size(); ++i)
    {
        sum += rot * (x[i] * window[i]);
        rot *= step;
        if ((i & 1023) == 1023)
            rot /= std::abs (rot);
    }
    return std::abs (sum);
}

/** The frequency of the largest windowed DTFT magnitude between lo and hi (golden-section search
    after a coarse scan). */
inline double peakFrequency (const std::vector<float>& x, double fs, double lo, double hi)
{
    const auto window = blackmanHarris (x.size());
    const int coarse = 24;
    double best = lo, bestMag = -1.0;
    for (int i = 0; i <= coarse; ++i)
    {
        const double f = lo + (hi - lo) * i / coarse;
        const double m = probeMagnitude (x, window, f, fs);
        if (m > bestMag)
        {
            bestMag = m;
            best = f;
        }
    }
    double a = std::max (lo, best - (hi - lo) / coarse), b = std::min (hi, best + (hi - lo) / coarse);
    const double g = (std::sqrt (5.0) - 1.0) / 2.0;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = probeMagnitude (x, window, c, fs), fd = probeMagnitude (x, window, d, fs);
    for (int i = 0; i < 40; ++i)
    {
        if (fc > fd)
        {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = probeMagnitude (x, window, c, fs);
        }
        else
        {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = probeMagnitude (x, window, d, fs);
        }
    }
    return 0.5 * (a + b);
}

/** Sum of the power of the bins within +-halfWidth bins of frequency f. */
inline double bandPower (const std::vector<double>& spectrum, size_t n, double fs, double f, int halfWidth)
{
    const long centre = std::lround (f * (double) n / fs);
    double sum = 0.0;
    for (long k = centre - halfWidth; k <= centre + halfWidth; ++k)
        if (k >= 1 && k < (long) spectrum.size())
            sum += spectrum[(size_t) k];
    return sum;
}

inline double powerAbove (const std::vector<double>& spectrum, size_t n, double fs, double f)
{
    double sum = 0.0;
    for (size_t k = (size_t) std::ceil (f * (double) n / fs); k < spectrum.size(); ++k)
        sum += spectrum[k];
    return sum;
}

inline bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v)
                        { return std::isfinite (v); });
}

inline double decibels (double powerRatio) { return 10.0 * std::log10 (powerRatio + 1e-300); }
} // namespace engine_test
