/*
 * Moves the spectral envelope of a grain while leaving its fine structure in place. A caller fills
 * the envelope with measure, blurs it in place with smooth using the factor from
 * smoothingCoefficient, then passes it to applyCorrection, which scales the spectra by envelope
 * ratios picked through sourceBin. No state is kept between calls: the caller owns the buffers,
 * and the envelope needs room for fftSize / 2 values.
 */
#include "FormantEnvelope.h"

#include <algorithm>
#include <cmath>

float FormantEnvelope::magnitude (float a, float b) noexcept
{
    // Needs no square root: 3 and 4 give 0.948 x 4 + 0.393 x 3, about 4.97 instead of 5.
    const auto x = std::abs (a);
    const auto y = std::abs (b);
    return 0.94805944f * std::max (x, y) + 0.3926991f * std::min (x, y);
}

void FormantEnvelope::measure (const float* const* spectra, int numChannels, std::uint32_t fftSize, float* envelope) noexcept
{
    const auto numBins = fftSize / 2;
    if (numBins == 0)
        return;

    // Bin 0 is handled apart because element 1 of the packed layout is Nyquist, not an imaginary
    // part of DC.
    float dc = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
        dc += std::abs (spectra[ch][0]);
    envelope[0] = 0.5f * dc;

    for (std::uint32_t j = 1; j < numBins; ++j)
        envelope[j] = 1.0e-8f;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* spectrum = spectra[ch];
        for (std::uint32_t j = 1; j < numBins; ++j)
            envelope[j] += magnitude (spectrum[2 * j], spectrum[2 * j + 1]);
    }
}

float FormantEnvelope::smoothingCoefficient (float ratio, float sampleRate, std::uint32_t fftSize) noexcept
{
    // At ratio 1, 48 kHz and 2048 points the bins lie 23.4 Hz apart, giving exp (-0.281), about
    // 0.755. Ratio 2 asks for 250 Hz and is held at 300.
    const auto bandwidth = std::clamp (500.0f / ratio, 300.0f, 800.0f);
    const auto binSpacing = sampleRate / static_cast<float> (std::max (1u, fftSize));
    return std::exp (-6.0f * binSpacing / bandwidth);
}

namespace
{
// One one-pole sweep y[k] = y[k] + (y[k - 1] - y[k]) c over count values from
// first on, stepping by step (+1 forward, -1 backward); first[-step] is the fixed
// start value. Four values per step of the recursion: the parts that do not
// depend on the running value are computed ahead, so the dependency chain is one
// multiply-add per four bins instead of per bin.
void sweep (float* first, std::ptrdiff_t step, std::uint32_t count, float c) noexcept
{
    const float g = 1.0f - c;
    const float c2 = c * c, c3 = c2 * c, c4 = c2 * c2;
    float y = first[-step];
    float* p = first;
    std::uint32_t i = 0;

    for (; i + 4 <= count; i += 4, p += 4 * step)
    {
        // All four inputs are read before any is overwritten, since the sweep works in place.
        const float u1 = g * p[0];
        const float s2 = c * u1 + g * p[step];
        const float s3 = c * s2 + g * p[2 * step];
        const float s4 = c * s3 + g * p[3 * step];
        p[0] = c * y + u1;
        p[step] = c2 * y + s2;
        p[2 * step] = c3 * y + s3;
        // The running value changes last, as the three outputs above still need the one from
        // before this group.
        y = c4 * y + s4;
        p[3 * step] = y;
    }

    // The up to three values left over take the plain recursion.
    for (; i < count; ++i, p += step)
    {
        y = c * y + g * p[0];
        p[0] = y;
    }
}
} // namespace

void FormantEnvelope::smooth (float* envelope, std::uint32_t numBins, float coefficient) noexcept
{
    if (numBins < 2)
        return;

    for (int pass = 0; pass < smoothingPasses; ++pass)
    {
        sweep (envelope + 1, 1, numBins - 1, coefficient);
        // Starts from the last value the forward sweep left and runs down to bin 0, cancelling the
        // forward sweep's phase lag.
        sweep (envelope + numBins - 2, -1, numBins - 1, coefficient);
    }
}

std::uint32_t FormantEnvelope::sourceBin (std::uint32_t bin, float ratio, float amount, std::uint32_t fftSize) noexcept
{
    const auto j = static_cast<float> (bin);
    // Bin 100 at ratio 1.5 and amount 0.5 gives 75 + 0.5 + 50, cut to 125. Amount 0 returns the
    // bin itself, so its gain is 1.
    const auto moved = std::trunc (j * ratio * amount + 0.5f + (1.0f - amount) * j);
    // Written as a negation so that NaN also ends at bin 0 and never reaches the integer cast.
    if (! (moved >= 1.0f))
        return 0;

    const auto last = fftSize / 2 - 1;
    return moved >= static_cast<float> (last) ? last : static_cast<std::uint32_t> (moved);
}

void FormantEnvelope::applyCorrection (float* const* spectra, int numChannels, std::uint32_t fftSize,
                                       const float* envelope, float ratio, float amount) noexcept
{
    const auto numBins = fftSize / 2;
    for (std::uint32_t j = 1; j < numBins; ++j)
    {
        const auto source = sourceBin (j, ratio, amount, fftSize);
        // The small term on both sides keeps the division finite and pulls the gain towards 1
        // where both envelopes are near silence.
        const auto gain = std::clamp ((envelope[source] + 1.0e-8f) / (envelope[j] + 1.0e-8f), minimumGain, maximumGain);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            spectra[ch][2 * j] *= gain;
            spectra[ch][2 * j + 1] *= gain;
        }
    }
}
