#pragma once

#include <cstdint>

/** In-place real FFT of a fixed power-of-two length N over FFTW (single precision).

    Packed spectrum layout, in the caller's buffer of N floats: element 0 holds the
    real DC bin, element 1 the real Nyquist bin, and bin k (1 <= k < N/2) its real
    part at 2k and its imaginary part at 2k + 1. Sign convention:
    X_k = sum_j x_j e^(-2 pi i j k / N). Neither direction divides by N.

    All planning happens in the constructor, under one process-wide planner lock,
    and plans are shared by every instance of the same size, so a second object of
    a size costs no planning. The transforms allocate nothing, lock nothing and may
    run on the audio thread; buffers of any alignment are accepted.
*/
class IppRealFft
{
public:
    explicit IppRealFft (int fftSize);
    ~IppRealFft();

    IppRealFft (const IppRealFft&) = delete;
    IppRealFft& operator= (const IppRealFft&) = delete;

    /** Unscaled forward transform of N samples into the packed layout. */
    void forward (float* data) noexcept;

    /** Forward transform, then every value multiplied by 1 / N. */
    void forwardScaled (float* data) noexcept;

    /** Unscaled inverse from the packed layout: inverse (forward (x)) = N x. */
    void inverse (float* data) noexcept;

    /** In place: every one of count values multiplied by factor (spectra scaled
        between transforms). */
    static void multiply (float* data, int count, float factor) noexcept;

    uint32_t getSize() const noexcept { return size; }
    uint8_t getOrder() const noexcept { return order; }
    float getInverseSize() const noexcept { return inverseSize; }

    /** Plans the given sizes ahead (message thread, start-up), so that engines which
        switch between sizes later never plan while audio runs. */
    static void preparePlans (const int* sizes, int numSizes);

    /** The shared FFTW plans of one size (opaque outside the implementation). */
    struct Plans;

private:
    uint32_t size = 0;
    uint8_t order = 0;
    float inverseSize = 1.0f;
    const Plans* plans = nullptr;

    // Aligned scratch: the real samples (for unaligned caller buffers) and the
    // N/2 + 1 complex bins FFTW reads and writes.
    float* realScratch = nullptr;
    float* complexScratch = nullptr;
};
