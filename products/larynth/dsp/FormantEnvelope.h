#pragma once

#include <cstdint>

/** The spectral steps of formant correction, on grains already transformed into
    the packed real-FFT layout (element 0 DC, element 1 Nyquist, bin j at 2j, 2j + 1).

    The envelope is a smoothed magnitude spectrum summed over the channels; the
    correction scales each bin so that the envelope found at the bin's frequency
    times the (partly applied) pitch ratio comes back to the bin. Every division is
    kept finite and every gain lies in -60 .. +20 dB. Nothing here allocates.
*/
class FormantEnvelope
{
public:
    static constexpr int smoothingPasses = 6;
    static constexpr float minimumGain = 0.001f;
    static constexpr float maximumGain = 10.0f;

    /** Alpha-max-plus-beta-min estimate of sqrt (a^2 + b^2). */
    static float magnitude (float a, float b) noexcept;

    /** Writes fftSize / 2 envelope values from the channels' spectra: half the summed
        |DC| at 0, then 1e-8 plus the summed bin magnitudes. */
    static void measure (const float* const* spectra, int numChannels, std::uint32_t fftSize, float* envelope) noexcept;

    /** Coefficient of the one-pole sweeps: a bandwidth of 500 Hz / ratio, kept in
        300 .. 800 Hz, expressed in bins of fs / N. */
    static float smoothingCoefficient (float ratio, float sampleRate, std::uint32_t fftSize) noexcept;

    /** Six forward and backward one-pole sweeps over numBins values (zero phase). */
    static void smooth (float* envelope, std::uint32_t numBins, float coefficient) noexcept;

    /** The bin whose envelope value bin j takes: j moved to j (1 + amount (ratio - 1)),
        rounded, kept in 0 .. N/2 - 1. */
    static std::uint32_t sourceBin (std::uint32_t bin, float ratio, float amount, std::uint32_t fftSize) noexcept;

    /** Scales bins 1 .. N/2 - 1 of every channel by the envelope ratio of the source
        bin to the bin, limited to minimumGain .. maximumGain. DC and Nyquist stay. */
    static void applyCorrection (float* const* spectra, int numChannels, std::uint32_t fftSize,
                                 const float* envelope, float ratio, float amount) noexcept;
};
