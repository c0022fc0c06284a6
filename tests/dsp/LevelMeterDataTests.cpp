#include <dsp/LevelMeterData.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
void feed (LevelMeterData& meter, std::vector<float> samples)
{
    const float* channels[] = { samples.data() };
    meter.process (channels, int (samples.size()));
}
} // namespace

TEST (LevelMeterData, PeakReadingsLastUntilConsumed)
{
    LevelMeterData meter (1, 1, LevelMeterData::peakMode);
    EXPECT_EQ (meter.getDefaultLevel(), 0.0f);
    feed (meter, { 0.2f, -0.7f, 0.1f });
    EXPECT_EQ (meter.getPeak (0), 0.7f);
    feed (meter, { 0.1f });
    EXPECT_EQ (meter.getPeak (0), 0.7f) << "not yet read: the reading keeps accumulating";
    meter.markConsumed();
    EXPECT_EQ (meter.getPeak (0), 0.7f) << "the audio side starts over, not the reader";
    feed (meter, { 0.1f });
    EXPECT_EQ (meter.getPeak (0), 0.1f);
    EXPECT_FALSE (meter.isConsumed());
}

TEST (LevelMeterData, MinimumModeStartsFromUnity)
{
    LevelMeterData meter (1, 1, LevelMeterData::minimumMode);
    EXPECT_EQ (meter.getDefaultLevel(), 1.0f);
    EXPECT_EQ (meter.getPeak (0), 1.0f);
    feed (meter, { 0.9f, -0.5f, 0.7f });
    EXPECT_EQ (meter.getPeak (0), 0.5f);
    meter.markConsumed();
    feed (meter, { 1.2f, 1.2f, -1.2f });
    EXPECT_EQ (meter.getPeak (0), 1.0f) << "never above the default level";
}

TEST (LevelMeterData, PowerFollowsAOnePoleWithHalfTheReleaseTime)
{
    for (float fs : { 22050.0f, 44100.0f, 384000.0f })
    {
        LevelMeterData meter (2, 2, LevelMeterData::peakAndPowerMode);
        meter.setSampleRate (fs);
        // A constant 1.0 on the left: the smoothed square is 1 - c^n with
        // c = exp(-2 / (T fs + 1)).
        const int n = int (0.15f * fs); // about one time constant
        std::vector<float> left (size_t (n), 1.0f), right (size_t (n), -0.5f);
        const float* channels[] = { left.data(), right.data() };
        meter.process (channels, n);
        // The coefficient as the record stores it (a float), in a double closed form.
        const double c = double (std::exp (-2.0f / (0.3f * fs + 1.0f)));
        EXPECT_NEAR (meter.getPower (0), 1.0 - std::pow (c, n), 2e-4) << fs;
        EXPECT_NEAR (meter.getPower (0), 1.0 - std::exp (-1.0), 0.01) << fs;
        EXPECT_NEAR (meter.getPower (1), 0.25 * (1.0 - std::pow (c, n)), 1e-4) << fs;
        EXPECT_EQ (meter.getPeak (0), 1.0f);
        EXPECT_EQ (meter.getPeak (1), 0.5f);

        // The smoothing runs on across readings; only the published maximum restarts.
        meter.markConsumed();
        std::vector<float> silence (1, 0.0f);
        const float* quiet[] = { silence.data(), silence.data() };
        meter.process (quiet, 1);
        EXPECT_NEAR (meter.getPower (0), (1.0 - std::pow (c, n)) * c, 2e-4);
        EXPECT_EQ (meter.getPeak (0), 0.0f);
    }
}

TEST (LevelMeterData, SingleSampleAndPushedLevels)
{
    LevelMeterData peak (1, 1, LevelMeterData::peakMode);
    for (float x : { 0.1f, -0.6f, 0.3f })
        peak.processSample (x);
    EXPECT_EQ (peak.getPeak (0), 0.6f);

    LevelMeterData power (1, 1, LevelMeterData::peakAndPowerMode);
    power.processSample (1.0f);
    const float c = std::exp (-2.0f / (0.3f * 44100.0f + 1.0f));
    EXPECT_NEAR (power.getPower (0), 1.0f - c, 1e-7f);
    power.processSample (0.0f);
    EXPECT_NEAR (power.getPower (0), (1.0f - c) * c, 1e-7f) << "the filter state itself, no maximum";

    LevelMeterData reduction (1, 1, LevelMeterData::minimumMode);
    for (float x : { 0.8f, 0.5f, 0.9f })
        reduction.pushLevel (x);
    EXPECT_EQ (reduction.getPeak (0), 0.5f);
    reduction.markConsumed();
    reduction.pushLevel (0.9f);
    EXPECT_EQ (reduction.getPeak (0), 0.9f);

    LevelMeterData level (1, 1, LevelMeterData::peakMode);
    level.reset();
    level.pushLevel (-0.7f);
    EXPECT_EQ (level.getPeak (0), 0.7f);

    LevelMeterData none (0, 1, LevelMeterData::peakMode);
    none.pushLevel (0.7f);
    EXPECT_EQ (none.getPeak (0), 0.0f);
}

TEST (LevelMeterData, ModesChannelsAndReaderSide)
{
    LevelMeterData meter (1, 4, LevelMeterData::peakMode);
    EXPECT_NEAR (meter.getReleaseDbPerSecond(), 28.95f, 0.01f);
    EXPECT_EQ (meter.getMaxChannels(), 4);

    feed (meter, { 0.5f });
    EXPECT_EQ (meter.getPeak (1), 0.0f) << "channel beyond the count reads the default";
    EXPECT_EQ (meter.getPower (1), 0.0f);
    EXPECT_EQ (meter.getPeak (-1), 0.0f);

    meter.setNumChannels (1);
    EXPECT_EQ (meter.getPeak (0), 0.5f) << "unchanged count keeps the reading";
    meter.setNumChannels (9);
    EXPECT_EQ (meter.getNumChannels(), 4);
    EXPECT_EQ (meter.getPeak (0), 0.0f) << "a change resets";

    meter.setMode (LevelMeterData::minimumMode);
    EXPECT_EQ (meter.getDefaultLevel(), 1.0f);
    EXPECT_EQ (meter.getPeak (3), 1.0f);
    meter.pushLevel (0.25f);
    meter.setMode (LevelMeterData::minimumMode);
    EXPECT_EQ (meter.getPeak (0), 0.25f) << "same mode: nothing happens";
    meter.setMode (LevelMeterData::peakAndPowerMode);
    EXPECT_EQ (meter.getDefaultLevel(), 0.0f);
    EXPECT_EQ (meter.getPeak (0), 0.0f);

    meter.setMode (LevelMeterData::off);
    std::vector<float> loud (4, 1.0f);
    const float* channels[] = { loud.data(), loud.data(), loud.data(), loud.data() };
    meter.process (channels, 4);
    EXPECT_EQ (meter.getPeak (0), 0.0f) << "mode 0 measures nothing";
    EXPECT_EQ (meter.getPower (0), 0.0f);

    meter.setReleaseTime (0.6f);
    EXPECT_NEAR (meter.getReleaseDbPerSecond(), 14.48f, 0.01f);
}

TEST (LevelMeterData, EveryReadingCoversTheSamplesSinceThePreviousOne)
{
    // The audio thread writes blocks of falling amplitude; the display polls and
    // marks each reading consumed. If readings were not restarted after each
    // poll, the first (loudest) block would stick; if they were restarted
    // without being consumed, values would be lost. Readings must therefore fall
    // step by step, each one the amplitude of some block, and after the writer's
    // last block a consumed reading shows exactly that block.
    LevelMeterData meter (1, 1, LevelMeterData::peakMode);
    constexpr int maxBlocks = 2000000;
    std::atomic<bool> done{ false };
    std::atomic<int> written{ 0 }, polls{ 0 };
    auto amplitude = [] (int k)
    { return 1.0f - float (k) / float (maxBlocks + 1); };

    // The writer runs until the reader has polled often enough to interleave.
    std::thread audio ([&]
                       {
        std::vector<float> block (32);
        for (int k = 0; k < maxBlocks && polls.load() < 2000; ++k)
        {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = (i == 7 ? -1.0f : 0.3f) * amplitude (k);
            const float* channels[] = { block.data() };
            meter.process (channels, int (block.size()));
            written.store (k + 1);
        }
        done.store (true); });

    // Only polls with a new block since the previous one count, so a reader
    // that spins while the writer is descheduled cannot end the run early.
    std::vector<float> readings;
    int seen = 0;
    while (! done.load())
    {
        const int blocks = written.load();
        const float r = meter.getPeak (0);
        meter.markConsumed();
        if (blocks > seen)
        {
            seen = blocks;
            readings.push_back (r);
            polls.fetch_add (1);
        }
        std::this_thread::yield();
    }
    audio.join();

    ASSERT_GT (readings.size(), 10u);
    int distinct = 0;
    for (size_t i = 0; i < readings.size(); ++i)
        ASSERT_GT (readings[i], 0.0f) << "a restarted reading is never published before it covers a block";
    for (size_t i = 1; i < readings.size(); ++i)
    {
        ASSERT_LE (readings[i], readings[i - 1]) << "a reading may not grow while blocks get quieter";
        if (readings[i] < readings[i - 1])
            ++distinct;
    }
    EXPECT_GT (distinct, 5) << "readings restart after being consumed";

    // One more block after a consumed reading: exactly that block.
    meter.markConsumed();
    std::vector<float> last (8, 0.01f);
    const float* channels[] = { last.data() };
    meter.process (channels, 8);
    EXPECT_EQ (meter.getPeak (0), 0.01f);
}

TEST (LevelMeterData, LongSilenceAfterLoudSignalLeavesNoDenormals)
{
    for (float release : { 0.3f, 0.001f })
    {
        LevelMeterData meter (2, 2, LevelMeterData::peakAndPowerMode);
        meter.setSampleRate (22050.0f);
        meter.setReleaseTime (release);
        std::vector<float> loud (4096, 0.9f), silence (4096, 0.0f);
        const float* l[] = { loud.data(), loud.data() };
        const float* s[] = { silence.data(), silence.data() };
        meter.process (l, 4096);
        for (int b = 0; b < 400; ++b)
        {
            meter.process (s, 4096);
            meter.markConsumed();
            for (int c = 0; c < 2; ++c)
            {
                const int cls = std::fpclassify (meter.getPowerState (c));
                ASSERT_TRUE (cls == FP_ZERO || cls == FP_NORMAL) << meter.getPowerState (c);
            }
        }
        for (int k = 0; k < 100000; ++k)
            meter.processSample (0.0f);
        const int cls = std::fpclassify (meter.getPower (0));
        EXPECT_TRUE (cls == FP_ZERO || cls == FP_NORMAL);
    }
}

TEST (LevelMeterData, PeakAndMinimumOfAnyBlockLengthAndPosition)
{
    // The extreme sample at every position of blocks of every length around the lane widths,
    // with a NaN elsewhere (ignored, as std::max and std::min ignore it) and signs mixed.
    for (int length = 1; length <= 21; ++length)
        for (int at = 0; at < length; ++at)
            for (int mode : { (int) LevelMeterData::peakMode, (int) LevelMeterData::minimumMode })
            {
                SCOPED_TRACE (testing::Message() << "length " << length << " at " << at << " mode " << mode);
                std::vector<float> block ((size_t) length);
                for (int i = 0; i < length; ++i)
                    block[(size_t) i] = (i % 2 == 0 ? 0.5f : -0.5f) + 0.01f * (float) (i % 3);
                const bool peak = mode == LevelMeterData::peakMode;
                block[(size_t) at] = peak ? -0.875f : 0.125f;
                if (length > 2)
                    block[(size_t) ((at + 1) % length)] = std::nanf ("");

                float expected = peak ? 0.0f : 1.0f;
                for (float x : block)
                    if (! std::isnan (x))
                        expected = peak ? std::max (expected, std::abs (x)) : std::min (expected, std::abs (x));

                LevelMeterData meter (1, 1, mode);
                feed (meter, block);
                EXPECT_EQ (meter.getPeak (0), expected);
                EXPECT_EQ (meter.getPeak (0), peak ? 0.875f : 0.125f);
            }
}
