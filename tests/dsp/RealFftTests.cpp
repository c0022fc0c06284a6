/*
 * Checks the library's in-place real FFTs against a directly computed DFT by relative error after
 * unpacking, and fixes the packed output order and the sign convention with a unit impulse.
 */
#include <dsp/fft/IppRealFft.h>
#include <dsp/fft/RealFft.h>

#include "NaiveDft.h"

#include <gtest/gtest.h>

TEST (RealFft, ForwardMatchesNaiveDftForEveryPowerOfTwo)
{
    for (int n = 4; n <= 8192; n *= 2)
    {
        RealFft fft (n);
        auto signal = testref::randomSignal (static_cast<size_t> (n), static_cast<unsigned> (n) + 99u);
        const auto expected = testref::naiveDft (signal);
        fft.perform (signal.data());
        EXPECT_LT (testref::relativeError (testref::unpack (signal), expected), 1e-5) << "N = " << n;
    }
}

TEST (RealFft, BothTransformsAgreeWithTheNaiveDftOnTheSameInput)
{
    for (int n : { 16, 256, 4096 })
    {
        const auto signal = testref::randomSignal (static_cast<size_t> (n), 5u);
        const auto expected = testref::naiveDft (signal);
        // Both transforms overwrite their buffer, so each gets its own copy while the const signal
        // stays the reference's input.
        auto own = signal, layer = signal;
        RealFft (n).perform (own.data());
        IppRealFft (n).forward (layer.data());
        EXPECT_LT (testref::relativeError (testref::unpack (own), expected), 1e-5) << n;
        EXPECT_LT (testref::relativeError (testref::unpack (layer), expected), 1e-5) << n;
    }
}

TEST (RealFft, DeltaAtIndexOnePinsTheSign)
{
    const int n = 32;
    RealFft fft (n);
    std::vector<float> x (n, 0.0f);
    x[1] = 1.0f;
    fft.perform (x.data());
    // An impulse at index 1 transforms to exp (-2 pi i k / n). Slot 0 holds bin 0 and slot 1 the
    // purely real bin n / 2, where cos (pi) = -1.
    EXPECT_NEAR (x[0], 1.0f, 1e-6f);
    EXPECT_NEAR (x[1], -1.0f, 1e-6f);
    for (int k = 1; k < n / 2; ++k)
    {
        EXPECT_NEAR (x[2 * k], std::cos (2.0 * M_PI * k / n), 1e-6) << k;
        EXPECT_NEAR (x[2 * k + 1], -std::sin (2.0 * M_PI * k / n), 1e-6) << k;
    }
}
