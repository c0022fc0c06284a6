/*
 * Checks the in-place real FFT against a naive DFT, against closed-form spectra and by round
 * trips. Each test builds an object for one size and lets forward overwrite the signal with its
 * packed spectrum, so any reference has to be computed or copied beforehand. The packed layout
 * holds DC in element 0, Nyquist in element 1 and then real and imaginary pairs; testref::unpack
 * prepares it for comparison with the reference.
 */
#include <dsp/fft/IppRealFft.h>

#include "NaiveDft.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Doubles from the first size up to and including the last, so 4 to 8192 gives 12 sizes. The start
// must be positive, since doubling 0 would never end the loop.
std::vector<int> powersOfTwo (int from, int to)
{
    std::vector<int> sizes;
    for (int n = from; n <= to; n *= 2)
        sizes.push_back (n);
    return sizes;
}
} // namespace

TEST (IppRealFft, ForwardMatchesNaiveDftForEveryPowerOfTwo)
{
    for (int n : powersOfTwo (4, 8192))
    {
        IppRealFft fft (n);
        auto signal = testref::randomSignal (static_cast<size_t> (n), static_cast<unsigned> (n));
        // Taken before forward, which overwrites the signal.
        const auto expected = testref::naiveDft (signal);
        fft.forward (signal.data());
        EXPECT_LT (testref::relativeError (testref::unpack (signal), expected), 1e-5) << "N = " << n;
    }
}

TEST (IppRealFft, SizeAndOrder)
{
    for (int n : powersOfTwo (2, 65536))
    {
        IppRealFft fft (n);
        EXPECT_EQ (fft.getSize(), static_cast<uint32_t> (n));
        // The order is the base-2 logarithm of the size: 2 gives order 1, 65536 gives 16.
        EXPECT_EQ (1u << fft.getOrder(), static_cast<uint32_t> (n));
        EXPECT_FLOAT_EQ (fft.getInverseSize(), 1.0f / static_cast<float> (n));
    }
}

TEST (IppRealFft, DeltaAtIndexOnePinsTheSign)
{
    // x = delta(j - 1) gives X_k = e^(-2 pi i k / N): the imaginary part of bin k is -sin.
    const int n = 16;
    IppRealFft fft (n);
    std::vector<float> x (n, 0.0f);
    x[1] = 1.0f;
    fft.forward (x.data());
    EXPECT_NEAR (x[0], 1.0f, 1e-6f);
    EXPECT_NEAR (x[1], -1.0f, 1e-6f); // Nyquist: e^(-i pi)
    for (int k = 1; k < n / 2; ++k)
    {
        // At k = 4 the angle is pi / 2, so x[8] must be near 0 and x[9] near -1. A transform with
        // the opposite sign would give +1 there.
        const double angle = 2.0 * M_PI * k / n;
        EXPECT_NEAR (x[2 * k], std::cos (angle), 1e-6) << k;
        EXPECT_NEAR (x[2 * k + 1], -std::sin (angle), 1e-6) << k;
    }
}

TEST (IppRealFft, ConstantInputGivesOnlyDc)
{
    const int n = 64;
    IppRealFft fft (n);
    std::vector<float> x (n, 0.25f);
    fft.forward (x.data());
    // The forward transform is unscaled, so DC is the plain sum: 64 * 0.25 = 16.
    EXPECT_NEAR (x[0], n * 0.25f, 1e-5f);
    for (int i = 1; i < n; ++i)
        EXPECT_NEAR (x[i], 0.0f, 1e-5f) << i;
}

TEST (IppRealFft, RoundTripsScaleAsDocumented)
{
    for (int n : powersOfTwo (4, 8192))
    {
        IppRealFft fft (n);
        const auto original = testref::randomSignal (static_cast<size_t> (n), 7u);

        // Neither forward nor inverse divides by N, so this pair returns N times the input, and
        // the tolerance grows with N as well.
        auto x = original;
        fft.forward (x.data());
        fft.inverse (x.data());
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (x[i], original[i] * n, 1e-4f * n) << "forward/inverse, N = " << n << ", i = " << i;

        // The first pair left x multiplied by N, so the second starts from a fresh copy.
        x = original;
        fft.forwardScaled (x.data());
        fft.inverse (x.data());
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (x[i], original[i], 1e-5f) << "forwardScaled/inverse, N = " << n << ", i = " << i;
    }
}

TEST (IppRealFft, UnalignedBuffersGiveTheSameResult)
{
    const int n = 256;
    IppRealFft fft (n);
    const auto original = testref::randomSignal (n, 3u);
    const auto expected = testref::naiveDft (original);

    // One float past an aligned start is never SIMD-aligned.
    std::vector<float> storage (n + 8, 0.0f);
    float* misaligned = storage.data() + 1;
    std::copy (original.begin(), original.end(), misaligned);
    fft.forward (misaligned);
    EXPECT_LT (testref::relativeError (testref::unpack ({ misaligned, misaligned + n }), expected), 1e-5);
    // The signal occupies storage[1] to storage[n]; the zeros on either side reveal a write
    // outside the buffer.
    EXPECT_EQ (storage[0], 0.0f);
    EXPECT_EQ (storage[n + 1], 0.0f);

    fft.inverse (misaligned);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (misaligned[i], original[i] * n, 1e-3f) << i;
    EXPECT_EQ (storage[n + 1], 0.0f);
}

TEST (IppRealFft, ObjectsBuiltOnSeveralThreadsAllWork)
{
    // Planning is serialised; objects of the same size share plans.
    std::vector<std::thread> threads;
    // Starting at 1.0 makes a slot that was never filled fail the final check. Each thread writes
    // only its own element and the vector is never resized, so no lock is needed.
    std::vector<double> errors (8, 1.0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([t, &errors] {
            // Gives 32, 64, 128 and 256, each to two threads: t = 1 and t = 5 both use 64.
            const int n = 32 << (t % 4);
            IppRealFft fft (n);
            auto x = testref::randomSignal (static_cast<size_t> (n), static_cast<unsigned> (t));
            const auto expected = testref::naiveDft (x);
            fft.forward (x.data());
            errors[static_cast<size_t> (t)] = testref::relativeError (testref::unpack (x), expected);
        });
    // Joining first makes every result visible before the errors are read.
    for (auto& thread : threads)
        thread.join();
    for (double e : errors)
        EXPECT_LT (e, 1e-5);
}

TEST (IppRealFft, SizesPlannedAheadWorkLikeAnyOther)
{
    const int sizes[] = { 512, 2048, 32768 };
    IppRealFft::preparePlans (sizes, 3);
    for (int n : sizes)
    {
        IppRealFft fft (n);
        auto x = testref::randomSignal (static_cast<size_t> (n), 1u);
        const auto expected = testref::naiveDft (x);
        fft.forward (x.data());
        EXPECT_LT (testref::relativeError (testref::unpack (x), expected), 1e-5) << n;
    }
}
