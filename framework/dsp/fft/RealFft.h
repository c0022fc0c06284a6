#pragma once

#include <cstdint>
#include <vector>

/** The framework's own in-place real FFT of a power-of-two length N >= 2, for
    builds without the FFTW layer. Same packed layout and sign as IppRealFft:
    element 0 the real DC bin, element 1 the real Nyquist bin, then Re/Im of bins
    1 .. N/2 - 1, with X_k = sum_j x_j e^(-2 pi i j k / N), unscaled.

    A complex radix-4 FFT of N/2 points (one radix-2 stage when log2(N/2) is odd)
    on the bit-reversed pairs, then the real-spectrum post-pass. All tables are
    built at construction; perform allocates nothing.
*/
class RealFft
{
public:
    explicit RealFft (int fftSize);

    /** Forward transform of N samples, in place. */
    void perform (float* data) const noexcept;

    uint32_t getSize() const noexcept { return size; }

private:
    uint32_t size = 0;
    uint32_t halfSize = 0;
    std::vector<uint32_t> bitReversed;
    std::vector<float> twiddles;     // e^(-2 pi i k / (N/2)), k < N/2, as Re, Im pairs
    std::vector<float> postTwiddles; // e^(-2 pi i k / N), k <= N/4, as Re, Im pairs
};
