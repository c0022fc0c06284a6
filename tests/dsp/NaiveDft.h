#pragma once

// Reference transforms for the FFT tests: a direct O(N^2) DFT in double
// precision, written from the definition X_k = sum_j x_j e^(-2 pi i j k / N).

#include <cmath>
#include <complex>
#include <vector>

namespace testref
{
inline std::vector<std::complex<double>> naiveDft (const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<double> cosTable (n), sinTable (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double angle = 2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n);
        cosTable[i] = std::cos (angle);
        sinTable[i] = std::sin (angle);
    }

    std::vector<std::complex<double>> result (n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        size_t index = 0;
        for (size_t j = 0; j < n; ++j)
        {
            re += x[j] * cosTable[index];
            im -= x[j] * sinTable[index];
            index += k;
            if (index >= n)
                index -= n;
        }
        result[k] = { re, im };
    }
    return result;
}

// Unpacks the layout DC, Nyquist, Re1, Im1, ... into N/2 + 1 bins.
inline std::vector<std::complex<double>> unpack (const std::vector<float>& packed)
{
    const size_t n = packed.size();
    std::vector<std::complex<double>> bins (n / 2 + 1);
    bins[0] = { packed[0], 0.0 };
    bins[n / 2] = { packed[1], 0.0 };
    for (size_t k = 1; k < n / 2; ++k)
        bins[k] = { packed[2 * k], packed[2 * k + 1] };
    return bins;
}

// Largest bin error relative to the largest reference bin magnitude.
inline double relativeError (const std::vector<std::complex<double>>& actual,
                             const std::vector<std::complex<double>>& expected)
{
    double maxError = 0.0, maxMagnitude = 0.0;
    for (size_t k = 0; k < expected.size(); ++k)
    {
        maxError = std::max (maxError, std::abs (actual[k] - expected[k]));
        maxMagnitude = std::max (maxMagnitude, std::abs (expected[k]));
    }
    return maxError / std::max (maxMagnitude, 1e-30);
}

inline std::vector<float> randomSignal (size_t n, unsigned seed)
{
    std::vector<float> x (n);
    unsigned state = seed * 2654435761u + 1u;
    for (auto& v : x)
    {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float> (state >> 8) / static_cast<float> (1u << 24) * 2.0f - 1.0f;
    }
    return x;
}
} // namespace testref
