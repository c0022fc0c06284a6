/*
 * Checks the delay through its echoes, mostly by sending an impulse and comparing each output
 * sample with a list of positions and heights. An echo comes L + 1 samples after its source for
 * length L, except for the right channel's first, which comes after L/2 + 1. Further tests cover
 * when the line is cleared, what the filters do to each repeat, and whether block size or separate
 * buffers change the result. ImpulseFixture sets up and drives the delay for the impulse tests;
 * the others build their own.
 */
#include "EffectTestHelpers.h"

#include <bassoria/effects/DelayEffect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using namespace effect_test;

namespace
{
// A fresh delay has pass-through filters, so echoes are exact scaled impulses.
struct ImpulseFixture
{
    explicit ImpulseFixture (int numChannels, float length, float level, float feedback)
        : delay (numChannels, 2)
    {
        delay.setLength (length);
        delay.setLevel (level);
        delay.setFeedback (feedback);
        // Comes after the setters so that a run starts with an empty line and the chosen values in
        // force; the tests expect full echo heights from the first repeat.
        delay.reset();
    }

    std::vector<std::vector<float>> run (int numSamples, int numChannels)
    {
        std::vector<std::vector<float>> buffers (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numSamples), 0.0f));
        std::vector<float*> pointers;

        for (auto& b : buffers)
        {
            b[0] = 1.0f;
            pointers.push_back (b.data());
        }

        // Does not reset the delay, so echoes not yet played stay in the line for a later process
        // call.
        delay.process (pointers.data(), pointers.data(), numSamples);
        return buffers;
    }

    DelayEffect delay;
};

void expectEchoes (const std::vector<float>& out, const std::vector<std::pair<int, float>>& echoes, const char* what)
{
    std::vector<float> expected (out.size(), 0.0f);
    // Echoes at the same position add up, and every sample not listed must be silent. Positions
    // are not range-checked, so they must be below out.size().
    for (const auto& [position, value] : echoes)
        expected[static_cast<size_t> (position)] += value;

    // A failed ASSERT leaves only this helper, so a test that checks left and then right still
    // reports on the right channel.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], expected[i], 1.0e-6f) << what << " sample " << i;
}
} // namespace

TEST (DelayEffect, LeftEchoesEveryLengthPlusOneRightFirstAtHalfTheLength)
{
    ImpulseFixture f (2, 1000.0f, 0.5f, 0.5f);
    // Ends just before the fourth left repeat, due at 4 * 1001 = 4004. The first echo has the
    // height of the level, 0.5, and each later one is multiplied by the feedback, 0.5.
    const auto out = f.run (4000, 2);

    // Left: 1 + L, 2(L + 1), 3(L + 1); each repeat is fed back once more.
    expectEchoes (out[0], { { 0, 1.0f }, { 1001, 0.5f }, { 2002, 0.25f }, { 3003, 0.125f } }, "left");
    // Right: first echo after L/2 + 1, then every L + 1.
    expectEchoes (out[1], { { 0, 1.0f }, { 501, 0.5f }, { 1502, 0.25f }, { 2503, 0.125f }, { 3504, 0.0625f } }, "right");
}

TEST (DelayEffect, OddLengthSplitsTheHalfLengthEchoBetweenTwoSamples)
{
    // Half of 1001 is 500.5, so the right echo is due at 501.5 and is shared equally by samples
    // 501 and 502. Feedback 0 leaves a single echo per channel.
    ImpulseFixture f (2, 1001.0f, 1.0f, 0.0f);
    const auto out = f.run (2000, 2);
    expectEchoes (out[0], { { 0, 1.0f }, { 1002, 1.0f } }, "left");
    expectEchoes (out[1], { { 0, 1.0f }, { 501, 0.5f }, { 502, 0.5f } }, "right");
}

TEST (DelayEffect, LengthZeroIsAOneSampleEcho)
{
    ImpulseFixture f (1, 0.0f, 0.5f, 0.0f);
    const auto out = f.run (8, 1);
    expectEchoes (out[0], { { 0, 1.0f }, { 1, 0.5f } }, "mono");
}

TEST (DelayEffect, MonoUsesTheFullLength)
{
    // A mono channel treated like the right one would echo at 151 and not at 301.
    ImpulseFixture f (1, 300.0f, 1.0f, 0.0f);
    const auto out = f.run (1000, 1);
    expectEchoes (out[0], { { 0, 1.0f }, { 301, 1.0f } }, "mono");
}

TEST (DelayEffect, LevelZeroPassesTheInputButTheLineStillRecords)
{
    ImpulseFixture f (1, 100.0f, 0.0f, 0.0f);
    const auto out = f.run (300, 1);
    expectEchoes (out[0], { { 0, 1.0f } }, "mono");

    // The impulse recorded at level 0 is heard once the level opens.
    ImpulseFixture g (1, 100.0f, 0.0f, 0.0f);
    g.run (50, 1);
    // With no ramp the level jumps straight to 1. The echo is due only 51 samples into the probe
    // and must arrive at full height.
    g.delay.setRampLength (0);
    g.delay.setLevel (1.0f);
    std::vector<float> probe (200, 0.0f);
    float* p[] = { probe.data() };
    g.delay.process (p, p, 200);
    expectEchoes (probe, { { 101 - 50, 1.0f } }, "after opening");
}

TEST (DelayEffect, LengthIsClampedToTheLineAndAChangeClearsTheEchoes)
{
    DelayEffect delay (2, 2);
    EXPECT_EQ (delay.getLineLength(), DelayEffect::maxDelayLength);
    // The limit is one below the line length because an echo takes L + 1 samples, so the longest
    // one spans the whole line.
    delay.setLength (5.0e6f);
    EXPECT_EQ (delay.getLength(), static_cast<float> (DelayEffect::maxDelayLength - 1));
    delay.setLength (-4.0f);
    EXPECT_EQ (delay.getLength(), 0.0f);

    ImpulseFixture f (1, 500.0f, 1.0f, 0.9f);
    // Stops before the first echo at 501, so the impulse is still waiting in the line. Without the
    // clearing it would sound within the 3000 samples below.
    f.run (200, 1);
    f.delay.setLength (400.0f); // a new tempo: the ringing impulse is gone
    std::vector<float> silence (3000, 0.0f);
    float* p[] = { silence.data() };
    f.delay.process (p, p, 3000);

    for (float s : silence)
        ASSERT_EQ (s, 0.0f);
}

TEST (DelayEffect, EveryRepeatIsFilteredOnceMore)
{
    // With a 100 Hz high-pass and a 2 kHz low-pass in the loop, the spectrum of
    // repeat k+1 is that of repeat k times the two filters' responses.
    constexpr double fs = 44100.0;
    constexpr int length = 4000;
    DelayEffect delay (1, 2);
    delay.setRampLength (0);
    delay.setHighPassFrequency (100.0f);
    delay.setLowPassFrequency (2000.0f);
    delay.setLength (static_cast<float> (length));
    // Level and feedback of 1 add no loss of their own, so the ratio between two repeats shows the
    // filters alone.
    delay.setLevel (1.0f);
    delay.setFeedback (1.0f);
    delay.reset();

    // Four windows of L + 1 = 4001 samples: window 0 holds the dry impulse, and windows 1 to 3
    // each start with one repeat.
    constexpr int total = 4 * (length + 1);
    std::vector<float> signal (total, 0.0f);
    signal[0] = 1.0f;
    float* p[] = { signal.data() };
    delay.process (p, p, total);

    auto spectrum = [&] (int repeat, double hz)
    {
        std::complex<double> sum = 0;
        for (int i = 0; i < length + 1; ++i)
        {
            const int n = repeat * (length + 1) + i;
            sum += (double) signal[static_cast<size_t> (n)] * std::polar (1.0, -2 * pi * hz * i / fs);
        }
        // Only the magnitude is kept, so a phase shift between repeats does not affect the ratio.
        return std::abs (sum);
    };

    auto response = [&] (double hz)
    {
        // This z is the one-sample delay, the inverse of the usual z, so the first-order response
        // below multiplies by it.
        const std::complex<double> z = std::polar (1.0, -2 * pi * hz / fs);
        const auto lp = ReferenceBiquad::firstOrderLowPass (2000.0, fs);
        const auto hp = ReferenceBiquad::firstOrderHighPass (100.0, fs);
        const auto h = [&] (const ReferenceBiquad& f)
        { return (f.b0 + f.b1 * z) / (1.0 + f.a1 * z); };
        return std::abs (h (lp) * h (hp));
    };

    // The frequencies cover below the high-pass cutoff, the passband, the low-pass cutoff itself
    // and above it. Ratios start at repeat 1, which keeps the unfiltered dry impulse out of them.
    for (const double hz : { 60.0, 500.0, 2000.0, 6000.0 })
        for (int repeat = 1; repeat < 3; ++repeat)
            EXPECT_NEAR (spectrum (repeat + 1, hz) / spectrum (repeat, hz), response (hz), 2.0e-3)
                << hz << " Hz, repeat " << repeat;
}

TEST (DelayEffect, DisabledCopiesAndSwitchingOnStartsSilent)
{
    ImpulseFixture f (1, 100.0f, 1.0f, 0.9f);
    // Leaves an impulse in the line with its echo still due at sample 101. If disabling merely
    // froze the line, that echo would appear after switching on again.
    f.run (50, 1);
    f.delay.setEnabled (false);

    std::vector<float> in (300), out (300, 3.0f);
    TestNoise noise;
    for (auto& s : in)
        s = noise.next();
    const float* ip[] = { in.data() };
    float* op[] = { out.data() };
    f.delay.process (ip, op, 300);
    EXPECT_EQ (out, in);

    f.delay.setEnabled (true);
    std::vector<float> silence (1000, 0.0f);
    float* sp[] = { silence.data() };
    f.delay.process (sp, sp, 1000);
    for (float s : silence)
        ASSERT_EQ (s, 0.0f);
}

TEST (DelayEffect, BlockSizeAndSeparateBuffersDoNotChangeTheResult)
{
    TestNoise noise;
    constexpr int length = 12000;
    std::vector<float> inLeft (length), inRight (length);
    for (int i = 0; i < length; ++i)
    {
        inLeft[static_cast<size_t> (i)] = noise.next();
        inRight[static_cast<size_t> (i)] = noise.next();
    }

    auto render = [&] (int blockSize, bool inPlace)
    {
        DelayEffect delay (2, 2);
        // The odd length also puts the right channel's split half-length echo, at 750.5 + 1, under
        // test.
        delay.setLength (1501.0f);
        delay.setLevel (0.6f);
        delay.setFeedback (0.6f);
        delay.setHighPassFrequency (150.0f);
        delay.setLowPassFrequency (5000.0f);
        delay.setRampLength (882);
        // Every render needs fresh copies because the in-place runs overwrite them.
        std::vector<float> left = inLeft, right = inRight;
        std::vector<float> outLeft (length), outRight (length);

        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            const float* in[] = { left.data() + start, right.data() + start };
            float* out[] = { outLeft.data() + start, outRight.data() + start };
            float* same[] = { left.data() + start, right.data() + start };
            delay.process (in, inPlace ? same : out, n);
        }

        return inPlace ? std::make_pair (left, right) : std::make_pair (outLeft, outRight);
    };

    const auto whole = render (length, true);
    EXPECT_EQ (render (1, true), whole);
    // Changes block size and buffer layout together, so a failure here alone does not tell which
    // one caused it. The last block is short: 123 * 97 = 11931 leaves 69 samples.
    EXPECT_EQ (render (97, false), whole);
}

TEST (DelayEffect, FeedbackFiltersFollowANewSampleRate)
{
    DelayEffect delay (2, 2);
    delay.setHighPassFrequency (150.0f);
    delay.setLowPassFrequency (5000.0f);
    // The rate comes last on purpose: the filters already hold their frequencies, which must
    // survive the change. Filter 0 is the high-pass at 150 Hz, filter 1 the low-pass at 5000 Hz.
    delay.setSampleRate (96000.0f);

    for (int i = 0; i < 2; ++i)
    {
        const auto& p = delay.getFilters().getFilter (i).getParameters();
        EXPECT_EQ (p.sampleRate, 96000.0f) << "filter " << i;
        EXPECT_EQ (p.frequency, i == 0 ? 150.0f : 5000.0f) << "filter " << i;
        EXPECT_EQ (p.type, i == 0 ? 12 : 10) << "filter " << i;
    }
}
