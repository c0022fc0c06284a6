#include "RealFft.h"

#include <cmath>
#include <utility>

RealFft::RealFft (int fftSize)
{
    uint32_t n = 2;
    while (n < static_cast<uint32_t> (fftSize) && n < (1u << 30))
        n <<= 1;
    size = n;
    halfSize = n / 2;

    int bits = 0;
    while ((1u << bits) < halfSize)
        ++bits;
    bitReversed.resize (halfSize);
    for (uint32_t i = 0; i < halfSize; ++i)
    {
        uint32_t r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1u) << (bits - 1 - b);
        bitReversed[i] = r;
    }

    twiddles.resize (2 * static_cast<size_t> (halfSize));
    for (uint32_t k = 0; k < halfSize; ++k)
    {
        const double angle = -2.0 * M_PI * static_cast<double> (k) / static_cast<double> (halfSize);
        twiddles[2 * k] = static_cast<float> (std::cos (angle));
        twiddles[2 * k + 1] = static_cast<float> (std::sin (angle));
    }

    postTwiddles.resize (2 * static_cast<size_t> (n / 4 + 1));
    for (uint32_t k = 0; k <= n / 4; ++k)
    {
        const double angle = -2.0 * M_PI * static_cast<double> (k) / static_cast<double> (n);
        postTwiddles[2 * k] = static_cast<float> (std::cos (angle));
        postTwiddles[2 * k + 1] = static_cast<float> (std::sin (angle));
    }
}

void RealFft::perform (float* data) const noexcept
{
    const uint32_t m = halfSize;
    float* z = data; // m complex values: z_j = x_2j + i x_2j+1

    for (uint32_t i = 0; i < m; ++i)
    {
        const uint32_t r = bitReversed[i];
        if (r > i)
        {
            std::swap (z[2 * i], z[2 * r]);
            std::swap (z[2 * i + 1], z[2 * r + 1]);
        }
    }

    uint32_t length = 1;
    int stages = 0;
    while ((1u << stages) < m)
        ++stages;

    if (stages % 2 == 1)
    {
        for (uint32_t b = 0; b < m; b += 2)
        {
            const float ar = z[2 * b], ai = z[2 * b + 1];
            const float br = z[2 * b + 2], bi = z[2 * b + 3];
            z[2 * b] = ar + br;
            z[2 * b + 1] = ai + bi;
            z[2 * b + 2] = ar - br;
            z[2 * b + 3] = ai - bi;
        }
        length = 2;
    }

    // Radix-4: two radix-2 stages merged, on bit-reversed input.
    for (; length < m; length *= 4)
    {
        const uint32_t quarter = length;
        const uint32_t block = length * 4;
        const uint32_t stride = m / block;
        for (uint32_t b = 0; b < m; b += block)
        {
            for (uint32_t j = 0; j < quarter; ++j)
            {
                const float w2r = twiddles[2 * (j * stride)], w2i = twiddles[2 * (j * stride) + 1];
                const float w1r = twiddles[2 * (2 * j * stride)], w1i = twiddles[2 * (2 * j * stride) + 1];
                float* p0 = z + 2 * (b + j);
                float* p1 = p0 + 2 * quarter;
                float* p2 = p1 + 2 * quarter;
                float* p3 = p2 + 2 * quarter;

                // First merged stage: pairs (0, 1) and (2, 3) with w1 = w2^2.
                const float x1r = p1[0] * w1r - p1[1] * w1i, x1i = p1[0] * w1i + p1[1] * w1r;
                const float x3r = p3[0] * w1r - p3[1] * w1i, x3i = p3[0] * w1i + p3[1] * w1r;
                const float t0r = p0[0] + x1r, t0i = p0[1] + x1i;
                const float t1r = p0[0] - x1r, t1i = p0[1] - x1i;
                const float t2r = p2[0] + x3r, t2i = p2[1] + x3i;
                const float t3r = p2[0] - x3r, t3i = p2[1] - x3i;

                // Second: (t0, t2) with w2, (t1, t3) with -i w2.
                const float u2r = t2r * w2r - t2i * w2i, u2i = t2r * w2i + t2i * w2r;
                const float u3r = t3r * w2r - t3i * w2i, u3i = t3r * w2i + t3i * w2r;
                p0[0] = t0r + u2r;
                p0[1] = t0i + u2i;
                p2[0] = t0r - u2r;
                p2[1] = t0i - u2i;
                // -i u3 = (u3i, -u3r)
                p1[0] = t1r + u3i;
                p1[1] = t1i - u3r;
                p3[0] = t1r - u3i;
                p3[1] = t1i + u3r;
            }
        }
    }

    // Real-spectrum post-pass: X_k = E_k + e^(-2 pi i k / N) O_k, for k and m - k together.
    const float z0r = z[0], z0i = z[1];
    for (uint32_t k = 1; k <= m / 2; ++k)
    {
        const uint32_t l = m - k;
        const float ar = z[2 * k], ai = z[2 * k + 1];
        const float br = z[2 * l], bi = z[2 * l + 1];
        // E = (Z_k + conj Z_l) / 2, O = (Z_k - conj Z_l) / (2i)
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai - bi);
        const float or_ = 0.5f * (ai + bi), oi = -0.5f * (ar - br);
        // w_k = e^(-2 pi i k / N); w_l = e^(-2 pi i (m - k) / N) = -conj (w_k)
        const float wr = postTwiddles[2 * k], wi = postTwiddles[2 * k + 1];
        const float pr = or_ * wr - oi * wi, pi = or_ * wi + oi * wr;
        z[2 * k] = er + pr;
        z[2 * k + 1] = ei + pi;
        if (l != k)
        {
            // E_l = conj E_k, O_l = conj O_k (from the pair symmetry), w_l = -conj w_k:
            // X_l = conj E_k - conj (w_k O_k) = conj (E_k - P_k)
            z[2 * l] = er - pr;
            z[2 * l + 1] = -(ei - pi);
        }
    }
    z[0] = z0r + z0i;
    z[1] = z0r - z0i;
}
