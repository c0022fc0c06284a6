#include <larynth/dsp/FormantEnvelope.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST (FormantEnvelope, MagnitudeEstimateStaysWithinSixPercentOfTheTrueMagnitude)
{
    for (int k = 0; k <= 360; ++k)
    {
        const double angle = k * 3.14159265358979 / 180.0;
        for (float radius : { 1.0e-6f, 0.5f, 3.0f })
        {
            const auto a = static_cast<float> (radius * std::cos (angle));
            const auto b = static_cast<float> (radius * std::sin (angle));
            EXPECT_NEAR (FormantEnvelope::magnitude (a, b) / radius, 0.99f, 0.045f) << k << " degrees";
        }
    }
    EXPECT_EQ (FormantEnvelope::magnitude (0.0f, 0.0f), 0.0f);
}

TEST (FormantEnvelope, SourceBins)
{
    struct
    {
        std::uint32_t bin;
        float ratio, amount;
        std::uint32_t fftSize, source;
    } cases[] = {
        { 100, 2.0f, 1.0f, 2048, 200 },  // full correction reads the envelope at twice the frequency
        { 512, 2.0f, 1.0f, 2048, 1023 }, // beyond the last bin: the last bin below Nyquist
        { 1000, 2.0f, 1.0f, 2048, 1023 },
        { 101, 0.5f, 1.0f, 2048, 51 },  // 50.5 rounds up
        { 100, 4.0f, 0.5f, 2048, 250 }, // half way at ratio 4: j x 2.5
        { 100, 2.0f, 0.5f, 2048, 150 }, // formants half way back
        { 100, 2.0f, 0.0f, 2048, 100 }, // no correction: every bin reads itself
        { 1, 0.25f, 1.0f, 2048, 0 },    // 0.25 + 0.5 rounds to DC
        { 1, 0.5f, 1.0f, 1024, 1 },
        { 300, 4.0f, 1.0f, 1024, 511 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FormantEnvelope::sourceBin (c.bin, c.ratio, c.amount, c.fftSize), c.source)
            << "bin " << c.bin << " ratio " << c.ratio << " amount " << c.amount;
}

TEST (FormantEnvelope, SmoothingBandwidthFollowsTheRatioWithinLimits)
{
    const float spacing = 44100.0f / 2048.0f;
    EXPECT_NEAR (FormantEnvelope::smoothingCoefficient (2.0f, 44100.0f, 2048), std::exp (-6.0 * spacing / 300.0), 1e-6); // 250 Hz raised to 300
    EXPECT_NEAR (FormantEnvelope::smoothingCoefficient (1.0f, 44100.0f, 2048), std::exp (-6.0 * spacing / 500.0), 1e-6);
    EXPECT_NEAR (FormantEnvelope::smoothingCoefficient (0.5f, 44100.0f, 2048), std::exp (-6.0 * spacing / 800.0), 1e-6); // 1000 Hz lowered to 800
    EXPECT_NEAR (FormantEnvelope::smoothingCoefficient (1.25f, 96000.0f, 4096), std::exp (-6.0 * (96000.0 / 4096.0) / 400.0), 1e-6);
}

TEST (FormantEnvelope, SmoothingIsZeroPhaseAndKeepsConstants)
{
    const std::uint32_t numBins = 1024;
    std::vector<float> impulse (numBins, 0.0f);
    impulse[500] = 1.0f;
    FormantEnvelope::smooth (impulse.data(), numBins, 0.7f);

    // The forward and backward sweeps cancel each other's delay: the peak stays and
    // the response is symmetric about it.
    std::uint32_t peak = 0;
    for (std::uint32_t j = 1; j < numBins; ++j)
        if (impulse[j] > impulse[peak])
            peak = j;
    EXPECT_EQ (peak, 500u);
    for (std::uint32_t k = 1; k < 60; ++k)
        EXPECT_NEAR (impulse[500 - k], impulse[500 + k], 1e-4f * impulse[500]) << k;
    EXPECT_GT (impulse[530], 0.0f);

    std::vector<float> flat (numBins, 0.25f);
    FormantEnvelope::smooth (flat.data(), numBins, 0.7f);
    for (auto v : flat)
        EXPECT_NEAR (v, 0.25f, 1e-6f);
}

TEST (FormantEnvelope, SmoothingMatchesSixPlainForwardAndBackwardSweeps)
{
    for (std::uint32_t numBins : { 2u, 3u, 7u, 512u, 1024u, 2048u })
    {
        std::vector<float> values (numBins);
        for (std::uint32_t j = 0; j < numBins; ++j)
            values[j] = 1.0f + std::abs (std::sin (0.37f * static_cast<float> (j))) * static_cast<float> (j % 17);

        // The recursion written out, one bin at a time, in double.
        std::vector<double> expected (values.begin(), values.end());
        const double c = 0.8;
        for (int pass = 0; pass < 6; ++pass)
        {
            for (std::uint32_t j = 1; j < numBins; ++j)
                expected[j] += (expected[j - 1] - expected[j]) * c;
            for (std::uint32_t j = numBins - 1; j-- > 0;)
                expected[j] += (expected[j + 1] - expected[j]) * c;
        }

        FormantEnvelope::smooth (values.data(), numBins, 0.8f);
        for (std::uint32_t j = 0; j < numBins; ++j)
            ASSERT_NEAR (values[j], expected[j], 1e-5 * expected[j]) << numBins << " bins, bin " << j;
    }
}

TEST (FormantEnvelope, MeasureSumsChannelsAndAddsTheFloorOnce)
{
    const std::uint32_t n = 16;
    std::vector<float> left (n, 0.0f), right (n, 0.0f);
    left[0] = -4.0f; // DC
    right[0] = 2.0f;
    left[1] = 100.0f; // Nyquist takes no part
    left[6] = 3.0f;   // bin 3, real
    right[7] = -1.0f; // bin 3, imaginary
    const float* spectra[] = { left.data(), right.data() };

    std::vector<float> envelope (n / 2, -1.0f);
    FormantEnvelope::measure (spectra, 2, n, envelope.data());

    EXPECT_FLOAT_EQ (envelope[0], 3.0f);
    EXPECT_FLOAT_EQ (envelope[1], 1.0e-8f);
    EXPECT_FLOAT_EQ (envelope[3], 1.0e-8f + 0.94805944f * 3.0f + 0.94805944f * 1.0f);
    EXPECT_FLOAT_EQ (envelope[7], 1.0e-8f);
}

TEST (FormantEnvelope, CorrectionMovesTheEnvelopeBackAndLimitsTheGain)
{
    const std::uint32_t n = 512, numBins = n / 2;
    std::vector<float> envelope (numBins);
    for (std::uint32_t j = 0; j < numBins; ++j)
        envelope[j] = 1.0f + 9.0f * std::exp (-0.5f * std::pow ((static_cast<float> (j) - 60.0f) / 8.0f, 2.0f));
    envelope[200] = 1.0e-6f; // a hole: bins reading it would drop far below -60 dB

    std::vector<float> spectrum (n, 1.0f);
    float* spectra[] = { spectrum.data() };
    FormantEnvelope::applyCorrection (spectra, 1, n, envelope.data(), 2.0f, 1.0f);

    EXPECT_EQ (spectrum[0], 1.0f); // DC
    EXPECT_EQ (spectrum[1], 1.0f); // Nyquist
    for (std::uint32_t j = 1; j < numBins; ++j)
    {
        const auto source = std::min (2 * j, numBins - 1);
        const auto expected = std::clamp (envelope[source] / envelope[j], 0.001f, 10.0f);
        ASSERT_NEAR (spectrum[2 * j], expected, 1e-5f * expected) << j;
        ASSERT_EQ (spectrum[2 * j], spectrum[2 * j + 1]) << j;
    }

    // The peak at bin 60 now appears at bin 30, where the envelope is read from 60.
    EXPECT_NEAR (spectrum[60], 10.0f / (1.0f + 9.0f * std::exp (-0.5f * 14.0625f)), 1e-3f);
    EXPECT_FLOAT_EQ (spectrum[200], 0.001f); // bin 100 reads the hole
}
