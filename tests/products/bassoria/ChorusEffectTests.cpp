/*
 * Checks the chorus from outside, through its output samples and a few getters. The tap tests hold
 * the LFO still, let the ramps settle on silence, send an impulse and compare the wet signal with
 * one computed in double precision from reference filters and linear interpolation. The other
 * signal tests feed a tone or noise and compare the two channels with each other, the output with
 * the input, one block size with another, or the output with exact zeros where old echoes must be
 * gone. Each test builds its own effect, so no state passes between them.
 */
#include "EffectTestHelpers.h"

#include <bassoria/effects/ChorusEffect.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace effect_test;

namespace
{
constexpr double fs = 44100.0;

// The LFO's float smoother settles a few 1e-6 short of -1, which moves the long
// tap by about 4e-4 samples; a whole-sample or fraction error is 100x larger.
constexpr double tapTolerance = 5.0e-4;

// The processor's fixed chorus settings, with the LFO held still at the start
// of its triangle (output -1) so the taps sit at known delays.
void applyHeldSettings (ChorusEffect& chorus)
{
    chorus.setLevel (1.0f);
    // Delay and depth fix the two tap positions: the shortest is 0.0051 s, the longest 0.0051 +
    // 0.005 = 0.0101 s.
    chorus.setDelay (0.0051f);
    chorus.setDepth (0.005f);
    chorus.setRate (0.0f);
    chorus.setLowPassFrequency (8000.0f);
    chorus.setHighPassFrequency (300.0f);
    // Rounds to the nearest whole sample: 0.02 * 44100 + 0.5 = 882.5, floored to 882.
    chorus.setRampLength (static_cast<int> (std::floor (0.02 * fs + 0.5)));
}

void runSilence (ChorusEffect& chorus, int numChannels, int numSamples)
{
    std::vector<float> zeros (static_cast<size_t> (numSamples), 0.0f);
    // All input channels share one zero buffer. The outputs therefore need buffers of their own,
    // or one channel's result could become the next channel's input.
    std::vector<float*> pointers (static_cast<size_t> (numChannels), zeros.data());
    std::vector<std::vector<float>> outs (static_cast<size_t> (numChannels), zeros);
    std::vector<float*> outPointers;
    for (auto& o : outs)
        outPointers.push_back (o.data());
    chorus.process (pointers.data(), outPointers.data(), numSamples);
}

// Expected wet signal of one channel: the band-limited impulse read t + 1
// samples late with linear interpolation (the tap counts from the previous sample).
std::vector<double> expectedWet (double t, int numSamples)
{
    auto lowPass = ReferenceBiquad::firstOrderLowPass (8000.0, fs);
    auto highPass = ReferenceBiquad::firstOrderHighPass (300.0, fs);
    std::vector<double> filtered (static_cast<size_t> (numSamples));

    for (int i = 0; i < numSamples; ++i)
        filtered[static_cast<size_t> (i)] = highPass.process (lowPass.process (i == 0 ? 1.0 : 0.0));

    // Splits the delay into a whole part and a fraction for the interpolation. For t = 445.41 they
    // are 445 and 0.41, so the first wet sample is n = 446, with a = 0 and b = -1: it is 0.59 *
    // filtered[0], as reads before the impulse count as silence. At n = 447 it is 0.59 *
    // filtered[1] + 0.41 * filtered[0].
    const int whole = static_cast<int> (std::floor (t));
    const double fraction = t - whole;
    std::vector<double> wet (static_cast<size_t> (numSamples), 0.0);

    for (int n = 0; n < numSamples; ++n)
    {
        const int a = n - 1 - whole;
        const int b = a - 1;
        const double va = a >= 0 ? filtered[static_cast<size_t> (a)] : 0.0;
        const double vb = b >= 0 ? filtered[static_cast<size_t> (b)] : 0.0;
        wet[static_cast<size_t> (n)] = va + (vb - va) * fraction;
    }

    return wet;
}

std::vector<std::vector<float>> impulseResponse (ChorusEffect& chorus, int numChannels, int numSamples)
{
    std::vector<std::vector<float>> buffers (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numSamples), 0.0f));
    std::vector<float*> pointers;

    for (auto& b : buffers)
    {
        b[0] = 1.0f;
        pointers.push_back (b.data());
    }

    // Runs in place, so the returned buffers hold dry and wet together. The effect is not reset
    // first: the caller must have settled its ramps and emptied its line.
    chorus.process (pointers.data(), pointers.data(), numSamples);
    return buffers;
}
} // namespace

TEST (ChorusEffect, StereoTapsSitAtTheShortestAndLongestDelay)
{
    ChorusEffect chorus (2, 2);
    applyHeldSettings (chorus);
    runSilence (chorus, 2, 8000); // ramps done, LFO smoother settled on -1

    constexpr int length = 1200;
    const auto out = impulseResponse (chorus, 2, length);
    // LFO at -1: the even (left) channel sweeps to the longest delay, the odd
    // (right) channel to the shortest; at +1 they swap.
    const double tapLeft = 0.0101 * fs;  // 445.41
    const double tapRight = 0.0051 * fs; // 224.91
    const auto left = expectedWet (tapLeft, length);
    const auto right = expectedWet (tapRight, length);

    // Sample 0 holds the dry impulse, which expectedWet leaves out, so it is checked separately
    // below. The wet signal starts later, at 446 on the left and 225 on the right.
    for (int n = 1; n < length; ++n)
    {
        EXPECT_NEAR (out[0][static_cast<size_t> (n)], left[static_cast<size_t> (n)], tapTolerance) << "left " << n;
        EXPECT_NEAR (out[1][static_cast<size_t> (n)], right[static_cast<size_t> (n)], tapTolerance) << "right " << n;
    }

    // The dry impulse passes unchanged.
    EXPECT_NEAR (out[0][0], 1.0f, 1.0e-6f);
    EXPECT_NEAR (out[1][0], 1.0f, 1.0e-6f);
}

TEST (ChorusEffect, MonoUsesTheEvenChannelSweep)
{
    ChorusEffect chorus (1, 2);
    applyHeldSettings (chorus);
    runSilence (chorus, 1, 8000);

    // Long enough to tell the sweeps apart: the longest delay starts the response at 446, the
    // shortest would start it at 225.
    constexpr int length = 800;
    const auto out = impulseResponse (chorus, 1, length);
    const auto expected = expectedWet (0.0101 * fs, length);

    for (int n = 1; n < length; ++n)
        EXPECT_NEAR (out[0][static_cast<size_t> (n)], expected[static_cast<size_t> (n)], tapTolerance) << n;
}

TEST (ChorusEffect, MovingLfoSweepsTheChannelsInOppositeDirections)
{
    // With a 5 Hz sweep the left and right taps move against each other, so a
    // steady tone comes out of the two channels with different wet phases.
    ChorusEffect chorus (2, 2);
    applyHeldSettings (chorus);
    chorus.setRate (5.0f);
    chorus.reset();

    // One second of signal, which holds five full sweeps at 5 Hz, so the mean below does not
    // depend on one LFO position.
    constexpr int length = 44100;
    std::vector<float> left (length), right (length);
    for (int i = 0; i < length; ++i)
        left[static_cast<size_t> (i)] = right[static_cast<size_t> (i)] = static_cast<float> (std::sin (2 * pi * 1000.0 * i / fs));

    float* pointers[] = { left.data(), right.data() };
    chorus.process (pointers, pointers, length);

    double difference = 0;
    // Both channels get the same tone, so the dry parts cancel and only the wet parts can differ.
    // The first 2000 samples are skipped to leave out the 882-sample ramp and the filling of the
    // line.
    for (int i = 2000; i < length; ++i)
        difference += std::abs (left[static_cast<size_t> (i)] - right[static_cast<size_t> (i)]);

    EXPECT_GT (difference / (length - 2000), 0.1);
}

TEST (ChorusEffect, LevelZeroPassesTheInputAndForgetsTheLine)
{
    ChorusEffect chorus (2, 2);
    applyHeldSettings (chorus);
    chorus.reset();
    TestNoise noise;

    // Much longer than the longest tap of about 446 samples, so the taps would read noise if the
    // line were not cleared.
    constexpr int length = 4096;
    std::vector<float> left (length), right (length);
    for (int i = 0; i < length; ++i)
    {
        left[static_cast<size_t> (i)] = noise.next();
        right[static_cast<size_t> (i)] = noise.next();
    }

    float* pointers[] = { left.data(), right.data() };
    chorus.process (pointers, pointers, length); // the line is full of noise now

    // Setting the level to 0 clears the line: raised again, no old echo sounds.
    chorus.setLevel (0.0f);
    chorus.setLevel (1.0f);
    std::vector<float> silentLeft (length, 0.0f), silentRight (length, 0.0f);
    float* silent[] = { silentLeft.data(), silentRight.data() };
    chorus.process (silent, silent, length);

    // Exact zeros are required, not just small values, so a leftover filter tail would fail as
    // well as an old echo.
    for (int i = 0; i < length; ++i)
    {
        ASSERT_EQ (silentLeft[static_cast<size_t> (i)], 0.0f) << i;
        ASSERT_EQ (silentRight[static_cast<size_t> (i)], 0.0f) << i;
    }

    // At level 0 the output is the input, bit for bit.
    chorus.process (pointers, pointers, length);
    chorus.setLevel (0.0f);
    // The copies are taken before the call because it works in place. They are compared from the
    // first sample, so level 0 must act at once and not fade over the 882-sample ramp.
    const auto copyLeft = left;
    const auto copyRight = right;
    chorus.process (pointers, pointers, length);
    EXPECT_EQ (left, copyLeft);
    EXPECT_EQ (right, copyRight);
}

TEST (ChorusEffect, TimesAreLimitedAndChannelCountsAboveTheMaximumRefused)
{
    ChorusEffect chorus (2, 2);
    // Values beyond the range are pulled to its edge and not ignored: 0.2 gives 0.05, and -1 gives
    // 0.
    chorus.setDepth (0.2f);
    EXPECT_EQ (chorus.getDepth(), 0.05f);
    chorus.setDelay (1.0f);
    EXPECT_EQ (chorus.getDelayTarget(), 0.05f);
    chorus.setDepth (-1.0f);
    EXPECT_EQ (chorus.getDepth(), 0.0f);

    // Unlike the times, a channel count that is too high is not limited but refused, and the old
    // count stays.
    chorus.setNumChannels (3);
    EXPECT_EQ (chorus.getNumChannels(), 2);
    chorus.setNumChannels (1);
    EXPECT_EQ (chorus.getNumChannels(), 1);
}

TEST (ChorusEffect, DisabledCopiesAndStartsFromSilenceWhenSwitchedOn)
{
    ChorusEffect chorus (1, 1);
    applyHeldSettings (chorus);
    chorus.reset();
    TestNoise noise;
    std::vector<float> signal (2048);
    for (auto& s : signal)
        s = noise.next();

    float* pointers[] = { signal.data() };
    chorus.process (pointers, pointers, 2048);

    chorus.setEnabled (false);
    // The output is filled with 7 beforehand, so a disabled effect that left it unwritten would
    // fail the comparison.
    std::vector<float> in (2048), out (2048, 7.0f);
    for (auto& s : in)
        s = noise.next();
    const float* inPointers[] = { in.data() };
    float* outPointers[] = { out.data() };
    chorus.process (inPointers, outPointers, 2048);
    EXPECT_EQ (out, in);

    chorus.setEnabled (true);
    std::vector<float> zeros (2048, 0.0f);
    float* zeroPointers[] = { zeros.data() };
    chorus.process (zeroPointers, zeroPointers, 2048);

    // Neither the noise processed before switching off nor the noise copied while disabled may be
    // heard now.
    for (float s : zeros)
        ASSERT_EQ (s, 0.0f);
}

TEST (ChorusEffect, BlockSizeDoesNotChangeTheResult)
{
    TestNoise noise;
    constexpr int length = 5000;
    std::vector<float> input (length);
    for (auto& s : input)
        s = noise.next();

    auto render = [&] (int blockSize)
    {
        ChorusEffect chorus (1, 2);
        applyHeldSettings (chorus);
        // A moving LFO makes the test stricter: a sweep advanced once per block, not once per
        // sample, would give different results for different block sizes.
        chorus.setRate (0.7f);
        chorus.reset();
        std::vector<float> buffer = input;

        for (int start = 0; start < length; start += blockSize)
        {
            float* p[] = { buffer.data() + start };
            chorus.process (p, p, std::min (blockSize, length - start));
        }

        return buffer;
    };

    const auto whole = render (length);
    EXPECT_EQ (render (1), whole);
    // 37 does not divide 5000, so the last block has only 5 samples (135 * 37 = 4995). The results
    // must match bit for bit.
    EXPECT_EQ (render (37), whole);
}

TEST (ChorusEffect, AChannelThatComesBackDoesNotReplayItsOldRing)
{
    ChorusEffect chorus (2, 2);
    applyHeldSettings (chorus);
    chorus.reset();
    TestNoise noise;
    std::vector<float> left (4000), right (4000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise.next();
        right[i] = noise.next();
    }
    float* p[] = { left.data(), right.data() };
    chorus.process (p, p, 4000);

    // No audio runs between the two calls, so the channel changes alone must clear the line. The
    // left channel, which stayed in use, is expected to be silent too.
    chorus.setNumChannels (1);
    chorus.setNumChannels (2);
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    chorus.process (p, p, 4000);

    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (left[i] == 0.0f && right[i] == 0.0f) << i;
}
