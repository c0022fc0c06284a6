/*
 * Checks the sizes and filter settings that GrainConfiguration derives from sample rate, pitch
 * ratio and the low-latency flag. A table of rates at ratio 1 goes through compute, with rows on
 * both sides of each band limit. The helpers for hop, high-pass frequency and correlation band are
 * then called directly with other ratios. They are plain static calls with no shared state, so the
 * tests can run in any order.
 */
#include <larynth/dsp/GrainConfiguration.h>

#include <gtest/gtest.h>

namespace
{
// One row of inputs and expected results. The cutoff is a fraction of the oversampled rate, hence
// 19000 over 3 x 44100 in the first row. Low latency halves the grain and lowers the filter order
// but keeps the correlation size.
struct RateCase
{
    float sampleRate;
    bool lowLatency;
    std::uint32_t oversampling, grainSize, correlationSize, hop;
    float cutoff;
    int order;
};

// Worked out by hand from the rate bands: K x fs stays near 132..300 kHz and the
// grain keeps a similar duration; 75 kHz and 150 kHz belong to the lower band.
const RateCase rateCases[] = {
    { 44100.0f, false, 3, 2048, 4096, 551, 19000.0f / 132300.0f, 6 },
    { 44100.0f, true, 3, 1024, 4096, 512, 19000.0f / 132300.0f, 4 },
    { 48000.0f, false, 3, 2048, 4096, 600, 19000.0f / 144000.0f, 6 },
    { 75000.0f, false, 3, 2048, 4096, 938, 19000.0f / 225000.0f, 6 },
    { 75000.0f, true, 3, 1024, 4096, 512, 19000.0f / 225000.0f, 4 },
    { 75001.0f, false, 2, 4096, 8192, 938, 19000.0f / 150002.0f, 6 },
    { 96000.0f, false, 2, 4096, 8192, 1200, 19000.0f / 192000.0f, 6 },
    { 96000.0f, true, 2, 2048, 8192, 1024, 19000.0f / 192000.0f, 4 },
    { 150000.0f, false, 2, 4096, 8192, 1875, 19000.0f / 300000.0f, 6 },
    { 150000.0f, true, 2, 2048, 8192, 1024, 19000.0f / 300000.0f, 4 },
    { 150001.0f, false, 1, 4096, 8192, 1875, 19000.0f / 150001.0f, 6 },
    { 192000.0f, false, 1, 4096, 8192, 2048, 19000.0f / 192000.0f, 6 },
    { 192000.0f, true, 1, 2048, 8192, 1024, 19000.0f / 192000.0f, 4 },
    { 22050.0f, false, 3, 2048, 4096, 276, 19000.0f / 66150.0f, 6 },
    { 11025.0f, false, 3, 2048, 4096, 138, 0.45f, 6 }, // 19000 / 33075 is above the 0.45 limit
};
} // namespace

TEST (GrainConfiguration, RateBandsWithAndWithoutLowLatency)
{
    for (const auto& c : rateCases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, low latency " << c.lowLatency);
        const auto config = GrainConfiguration::compute (c.sampleRate, 1.0f, c.lowLatency);
        EXPECT_EQ (config.oversampling, c.oversampling);
        EXPECT_EQ (config.grainSize, c.grainSize);
        EXPECT_EQ (config.correlationSize, c.correlationSize);
        EXPECT_EQ (config.hop, c.hop);
        EXPECT_FLOAT_EQ (config.antiImagingCutoff, c.cutoff);
        EXPECT_EQ (config.antiImagingOrder, c.order);
    }
}

// The hop is the sample rate divided by 80 times the ratio, rounded to the nearest sample, then
// limited to half the grain: 44100 / 160 = 275.625 gives 276.
TEST (GrainConfiguration, HopIsOneEightyHertzPeriodAtTheRatioCappedAtHalfAGrain)
{
    struct
    {
        float ratio;
        std::uint32_t grainSize, hop;
    } cases[] = {
        { 1.0f, 2048, 551 },   // 551.25 rounds down
        { 2.0f, 2048, 276 },   // 275.625 rounds up
        { 0.5f, 2048, 1024 },  // 1102.5 is above half a grain
        { 0.25f, 2048, 1024 }, // 2205 capped
        { 4.0f, 2048, 138 },   // 137.8
        { 1.0f, 1024, 512 },   // low-latency grain caps the hop
        { 1.5f, 2048, 368 },   // 367.5 rounds up
    };

    for (const auto& c : cases)
        EXPECT_EQ (GrainConfiguration::computeHop (44100.0f, c.ratio, c.grainSize), c.hop) << "ratio " << c.ratio;

    // The rate table uses ratio 1 throughout, so these two lines check that compute passes the
    // ratio on to the hop.
    EXPECT_EQ (GrainConfiguration::compute (44100.0f, 2.0f, false).hop, 276u);
    EXPECT_EQ (GrainConfiguration::compute (44100.0f, 0.25f, false).hop, 1024u);
}

TEST (GrainConfiguration, HighPassFollowsTheRatio)
{
    EXPECT_FLOAT_EQ (GrainConfiguration::highPassFrequency (1.0f), 100.0f);
    EXPECT_FLOAT_EQ (GrainConfiguration::highPassFrequency (2.0f), 200.0f);
    EXPECT_FLOAT_EQ (GrainConfiguration::highPassFrequency (0.25f), 25.0f);
}

TEST (GrainConfiguration, CorrelationBandIndices)
{
    struct
    {
        std::uint32_t size;
        float ratio, sampleRate;
        std::uint32_t low, high;
    } cases[] = {
        { 4096, 2.0f, 44100.0f, 14, 2228 }, // 7.43 and 1114.6 bins
        { 4096, 1.0f, 44100.0f, 6, 1114 },  // 3.72 and 557.3 bins
        { 8192, 1.0f, 96000.0f, 6, 1024 },  // 3.41 and exactly 512 bins
        { 4096, 0.25f, 44100.0f, 2, 278 },  // 0.93 bins: the low edge stays at 2
        { 4096, 4.0f, 22050.0f, 58, 4096 }, // 12 kHz x 4 lies above Nyquist: capped at M
        { 8192, 4.0f, 11025.0f, 236, 8192 },
    };

    for (const auto& c : cases)
    {
        const auto band = GrainConfiguration::correlationBand (c.size, c.ratio, c.sampleRate);
        EXPECT_EQ (band.low, c.low) << c.size << " " << c.ratio << " " << c.sampleRate;
        EXPECT_EQ (band.high, c.high) << c.size << " " << c.ratio << " " << c.sampleRate;
        // A bin spans two index steps, so an odd edge would split one.
        EXPECT_EQ (band.low % 2, 0u);
        EXPECT_EQ (band.high % 2, 0u);
    }
}
