/*
 * Tests a reverb built from a diffuser and four feedback delay lines, through its getters and its
 * audio output. Expected delays, gains and decay times are worked out from line lengths and filter
 * formulas, not read from stored renders. Most tests push settings through one helper, call
 * updateParameters to derive the network's values, and reset before the first sample; some leave
 * those two calls out, so that process has to take up pending changes itself. Noise, impulses or
 * tones then go through process, mostly in place, and the result is checked for arrival times,
 * decay slope, exact silence or exact equality.
 */
#include "EffectTestHelpers.h"

#include <bassoria/effects/ReverbEffect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

using namespace effect_test;

namespace
{
// Most tests do not set a sample rate but use this value in their sums, so it must equal the rate
// a new ReverbEffect starts with. Sample counts such as 2690, 1103 and 88 hold at this rate alone.
constexpr double fs = 44100.0;

// The processor's pushes for "RevDecay" p % and "RevLevel" p %.
void applyProcessorSettings (ReverbEffect& reverb, float decayPercent, float levelPercent)
{
    reverb.setDecayAmount (decayPercent / 100.0f, 0.5f, 0.55f);
    // Squaring the level gives a; wet is 1 - (1 - a)^2 and dry is 1 - a^2. At 50 % a is 0.25, so
    // wet is 0.4375 and dry 0.9375. The ends are exact: 0 % gives wet 0 and dry 1, 100 % gives wet
    // 1 and dry 0, and several tests rely on that.
    const float a = (levelPercent / 100.0f) * (levelPercent / 100.0f);
    reverb.setWetLevel (1.0f - (1.0f - a) * (1.0f - a));
    reverb.setDryLevel (1.0f - a * a);
    // 20 ms at 44.1 kHz, rounded to the nearest sample: 882.
    reverb.setRampLength (static_cast<int> (std::floor (0.02 * fs + 0.5)));
}

// A wet-only reverb whose output bank is nearly transparent (5 Hz high-pass,
// low-pass at the top of the band) and whose taps do not move, so arrivals of
// the network's paths show as sharp onsets.
std::unique_ptr<ReverbEffect> makeArrivalReverb (int numChannels)
{
    auto reverb = std::make_unique<ReverbEffect> (numChannels, numChannels);
    reverb->setDecayAmount (0.0f, 0.5f, 0.55f);
    reverb->setDiffusion (0.0f);
    reverb->setModulationDepth (0.0f);
    reverb->setDryLevel (0.0f);
    reverb->setWetLevel (1.0f);
    reverb->setHighPass (5.0f, 0.70710677f);
    reverb->setLowPass (22050.0f, 0.70710677f);
    // All settings come first, then the derived values, then the reset, so the impulse meets an
    // empty network that is already at its final settings.
    reverb->updateParameters();
    reverb->reset();
    return reverb;
}

std::vector<std::vector<float>> impulseResponse (ReverbEffect& reverb, int numChannels, int impulseChannel, int numSamples)
{
    std::vector<std::vector<float>> buffers (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numSamples), 0.0f));
    // With the impulse at sample 0, an index in the output is directly the delay of a path in
    // samples.
    buffers[static_cast<size_t> (impulseChannel)][0] = 1.0f;
    std::vector<float*> pointers;
    for (auto& b : buffers)
        pointers.push_back (b.data());

    // Input and output are the same buffers, so the impulse is overwritten by the response. The
    // pointers were gathered after the buffers had their final size and stay valid.
    reverb.process (pointers.data(), pointers.data(), numSamples);
    return buffers;
}

// First sample at or after `from` whose magnitude exceeds the threshold.
int firstOnset (const std::vector<float>& signal, int from, float threshold = 1.0e-2f)
{
    for (int i = from; i < (int) signal.size(); ++i)
        if (std::abs (signal[static_cast<size_t> (i)]) > threshold)
            return i;

    // No arrival gives -1, which cannot equal a real arrival sample, so a silent output fails the
    // comparison in the caller.
    return -1;
}

// Sends an impulse into the left channel and fits the decay of the left output within one band.
// The caller must have set the dry level to 0, or the impulse itself would enter the energy curve.
double measuredDecay (ReverbEffect& reverb, double bandHz, double seconds)
{
    const int length = static_cast<int> (seconds * fs);
    const auto out = impulseResponse (reverb, 2, 0, length);
    // Two filters in series give steeper skirts, so that slower neighbouring frequencies weigh
    // less in the fit. They are separate objects because each keeps its own state.
    auto first = ReferenceBiquad::bandPass (bandHz, 2.0, fs);
    auto second = ReferenceBiquad::bandPass (bandHz, 2.0, fs);
    std::vector<double> band (static_cast<size_t> (length));

    for (int i = 0; i < length; ++i)
        band[static_cast<size_t> (i)] = second.process (first.process (out[0][static_cast<size_t> (i)]));

    return schroederDecayTime (band, fs, -5.0, -35.0);
}
} // namespace

TEST (ReverbEffect, DecayMacroAtZeroGivesTheListedLengthsAndGains)
{
    ReverbEffect reverb (2, 2);
    applyProcessorSettings (reverb, 0.0f, 50.0f);
    reverb.updateParameters();

    // The four lengths add up to 17641 samples, which is 0.4 s at 44.1 kHz give or take rounding.
    const int lengths[] = { 6355, 4829, 3669, 2788 };
    std::vector<double> gains;

    for (int i = 0; i < ReverbEffect::numLines; ++i)
    {
        EXPECT_EQ (reverb.getLineLength (i), lengths[i]) << "line " << i;
        gains.push_back (std::pow (10.0, -60.0 * lengths[i] / (fs * 2.0) / 20.0));
        EXPECT_NEAR (reverb.getFeedbackGainTarget (i), gains.back() / 2, 1.0e-6) << "line " << i;
    }

    const double r = std::sqrt (1 - (gains[0] * gains[0] + gains[1] * gains[1] + gains[2] * gains[2] + gains[3] * gains[3]) / 4);

    for (int i = 0; i < ReverbEffect::numLines; ++i)
        EXPECT_NEAR (reverb.getOutputGainTarget (i), r / gains[static_cast<size_t> (i)], 1.0e-5) << "line " << i;

    // The stages sum to 2646 samples, 60 ms; with the pre-delay of 44 they make up the 2690
    // samples that the arrival tests use.
    const int stages[] = { 783, 628, 505, 405, 325 };
    for (int i = 0; i < EarlyReflections::numStages; ++i)
        EXPECT_EQ (reverb.getDiffuser().getStageDelay (i), stages[i]) << "stage " << i;

    EXPECT_EQ (reverb.getPreDelaySamples(), 44); // 1 ms
    EXPECT_FLOAT_EQ (reverb.getDiffuser().getCoefficient(), 0.72f);
    EXPECT_FLOAT_EQ (reverb.getDecayTime(), 2.0f);
    EXPECT_EQ (reverb.getDampingFrequency(), 750.0f);
    EXPECT_NEAR (reverb.getHfDecayRatio(), 0.316228, 0.002); // 10^-0.5 through the fast exp2
    EXPECT_EQ (reverb.getDampingQ(), 0.35f);
    EXPECT_NEAR (reverb.getModulationDepthTarget(), 0.000605, 1.0e-7);
    EXPECT_NEAR (reverb.getModulationRate(), 1.163, 1.0e-4);
    EXPECT_FALSE (reverb.isShimmerOn());

    // The macro spans 2 s at 0 % to 12 s at 100 %. The new decay time is read straight after the
    // setter, without updateParameters.
    applyProcessorSettings (reverb, 100.0f, 50.0f);
    EXPECT_FLOAT_EQ (reverb.getDecayTime(), 12.0f);
}

TEST (ReverbEffect, ImpulsesArriveAfterTheDiffuserAndEachLinesLength)
{
    // Diffuser: 783 + 628 + 505 + 405 + 325 stage samples + 44 pre-delay.
    constexpr int diffuser = 2690;
    // Left input feeds lines 0 and 2 (6355, 3669); right input lines 1 and 3
    // (4829, 2788). Left output taps lines 0, 1, 2; right output lines 0, 1, 3.
    // A line's output reaches the wet mix one sample after it is read.
    const struct
    {
        // Each case pairs one fed input with one observed output, and the expected sample is the
        // earliest line that links them. Left to left, for example, is 2690 + 3669 + 1 = 6360.
        int impulseChannel;
        int outputChannel;
        int firstLineArrival;
        const char* why;
    } cases[] = {
        { 0, 0, diffuser + 3669 + 1, "left to left: line 2" },
        { 0, 1, diffuser + 6355 + 1, "left to right: line 0 (line 3 is fed only after line 2's return)" },
        { 1, 1, diffuser + 2788 + 1, "right to right: line 3" },
        { 1, 0, diffuser + 4829 + 1, "right to left: line 1" },
    };

    for (const auto& c : cases)
    {
        auto reverb = makeArrivalReverb (2);
        // 12000 samples reach past the latest arrival in the table, 2690 + 6355 + 1 = 9046.
        const auto out = impulseResponse (*reverb, 2, c.impulseChannel, 12000);
        const auto& signal = out[static_cast<size_t> (c.outputChannel)];

        if (c.impulseChannel == c.outputChannel)
        {
            // On its own side the diffused impulse reaches the output directly, before any line
            // has returned. Its height is 0.25 times the stereo factor 1/sqrt(2), about 0.177.
            EXPECT_EQ (firstOnset (signal, 0), diffuser) << c.why;
            EXPECT_NEAR (signal[diffuser], 0.25f * 0.70710677f, 0.02f) << c.why;
            // The search resumes 200 samples later, so that the output filters' ringing after the
            // direct arrival is not taken for a line.
            EXPECT_EQ (firstOnset (signal, diffuser + 200), c.firstLineArrival) << c.why;
        }
        else
        {
            // Across the channels there is no direct path, so the first onset in the whole signal
            // must already be a line.
            EXPECT_EQ (firstOnset (signal, 0), c.firstLineArrival) << c.why;
        }
    }
}

TEST (ReverbEffect, MonoFeedsAllLinesAndIsNotScaledForStereo)
{
    auto reverb = makeArrivalReverb (1);
    const auto out = impulseResponse (*reverb, 1, 0, 8000);
    EXPECT_EQ (firstOnset (out[0], 0), 2690);
    EXPECT_NEAR (out[0][2690], 0.25f, 0.03f);
    // The mono mix taps lines 0, 1 and 2: line 2 (3669) arrives first, and line 1
    // (4829), which only the right input feeds in stereo, shows as a step.
    EXPECT_EQ (firstOnset (out[0], 2690 + 200), 2690 + 3669 + 1);
    EXPECT_GT (std::abs (out[0][2690 + 4829 + 1] - out[0][2690 + 4829]), 0.05f);
}

// Decay time the network should show at one frequency: each line loses its
// broadband attenuation plus the damping shelf's cut at that frequency per pass
// (the shelf from the audio cookbook formula, 750 Hz, Q 0.35, cut att / ratio -
// att), averaged over the four lines.
static double predictedDecay (double decayTime, double hz)
{
    const int lengths[] = { 6355, 4829, 3669, 2788 };
    const double ratio = 0.316228;
    const double w = 2 * pi * 750.0 / fs;
    const double cosW = std::cos (w);
    const double alpha = std::sin (w) / (2 * 0.35);
    // This is one sample of delay at the tested frequency, so the polynomials below evaluate the
    // filter directly on the unit circle.
    const std::complex<double> z = std::polar (1.0, -2 * pi * hz / fs);
    double rateSum = 0;

    for (const int length : lengths)
    {
        const double att = -60.0 * length / (fs * decayTime);
        const double a = std::pow (10.0, (att / ratio - att) / 40);
        const double s = 2 * std::sqrt (a) * alpha;
        const std::complex<double> num = a * ((a + 1) + (a - 1) * cosW + s) - 2 * a * ((a - 1) + (a + 1) * cosW) * z + a * ((a + 1) + (a - 1) * cosW - s) * z * z;
        const std::complex<double> den = ((a + 1) - (a - 1) * cosW + s) + 2 * ((a - 1) - (a + 1) * cosW) * z + ((a + 1) - (a - 1) * cosW - s) * z * z;
        // Numerator and denominator are left unnormalised, because the common a0 factor cancels in
        // the quotient.
        const double shelfDb = 20 * std::log10 (std::abs (num / den));
        // Loss per pass times passes per second gives dB per second. Without the shelf every line
        // comes to 60 / decayTime, 30 dB/s at 2 s, whatever its length; this is what makes the
        // average over the lines meaningful.
        rateSum += -(att + shelfDb) * fs / length;
    }

    return 60.0 / (rateSum / 4);
}

TEST (ReverbEffect, DecayTimeFollowsTheDecaySettingBelowTheDampingCorner)
{
    // Schroeder integration of a band-passed impulse response, fitted from -5 to
    // -35 dB. Well below the corner the prediction is close to the setting (2 s
    // and 12 s); the broad shelf takes more off nearer the corner. The first
    // measurements: 1.99 s and 1.50 s against 1.92 s and 1.38 s predicted for the
    // 2 s setting (few modes ring in so short a tail, so the fit scatters), 11.53 s
    // and 8.42 s against 11.53 s and 8.27 s for 12 s.
    const struct
    {
        float decayPercent;
        double nominal;
        // Length of the recorded response. It has to outlast the fit down to -35 dB: 10 s of a 12
        // s decay fall by about 50 dB, and 4 s of a 2 s decay by about 120 dB.
        double seconds;
        // Relative to the predicted time, so 0.1 allows 10 % either way.
        double tolerance;
    } settings[] = { { 0.0f, 2.0, 4.0, 0.1 }, { 100.0f, 12.0, 10.0, 0.04 } };

    for (const auto& c : settings)
    {
        // Checks the formula itself before anything is measured against it: at 60 Hz the shelf may
        // move the result by no more than 5 % of the setting.
        EXPECT_NEAR (predictedDecay (c.nominal, 60.0), c.nominal, 0.05 * c.nominal);

        for (const double band : { 60.0, 250.0 })
        {
            ReverbEffect reverb (2, 2);
            // Level 100 % makes the dry gain exactly 0, so the measured response holds the tail
            // without the impulse.
            applyProcessorSettings (reverb, c.decayPercent, 100.0f);
            reverb.setHighPass (20.0f, 0.70710677f);
            reverb.updateParameters();
            reverb.reset();
            const double expected = predictedDecay (c.nominal, band);
            EXPECT_NEAR (measuredDecay (reverb, band, c.seconds), expected, c.tolerance * expected) << c.decayPercent << " %, " << band << " Hz";
        }
    }
}

TEST (ReverbEffect, HighBandDecaysFasterByTheDampingRatio)
{
    // Far above the corner the loop loses att / ratio per pass: decay x 10^-0.5.
    // The length modulation is held still here: its interpolated reads take
    // another few tenths of a dB per pass at 5 kHz (3.24 s measured with it).
    // First measurement without it: 3.95 s against 3.95 s predicted.
    ReverbEffect reverb (2, 2);
    applyProcessorSettings (reverb, 100.0f, 100.0f);
    reverb.setModulationDepth (0.0f);
    reverb.updateParameters();
    reverb.reset();
    // The full shelf cut would give 12 * 0.316228 = 3.79 s. The 5 % margin of 0.19 s leaves room
    // for the predicted 3.95 s, since the shelf is not quite at its floor at 5 kHz.
    EXPECT_NEAR (predictedDecay (12.0, 5000.0), 12.0 * 0.316228, 0.05 * 12.0 * 0.316228);
    EXPECT_NEAR (measuredDecay (reverb, 5000.0, 6.0), predictedDecay (12.0, 5000.0), 0.04 * predictedDecay (12.0, 5000.0));
}

TEST (ReverbEffect, SettersClampTheirValues)
{
    ReverbEffect reverb (2, 2);
    reverb.setPreDelay (0.8f);
    // The comparisons are exact because a clamped setter stores the bound itself.
    EXPECT_EQ (reverb.getPreDelay(), 0.5f);
    reverb.setPreDelay (-1.0f);
    EXPECT_EQ (reverb.getPreDelay(), 0.0f);
    reverb.setSize (5.0f);
    EXPECT_EQ (reverb.getSize(), 2.0f);
    reverb.setSize (0.0f);
    // Size, damping frequency and decay ratio stop at a tiny positive number and not at zero, so
    // dividing by them stays defined.
    EXPECT_EQ (reverb.getSize(), 1.0e-8f);
    reverb.setDamping (-5.0f, 0.0f, 3.0f);
    EXPECT_EQ (reverb.getDampingFrequency(), 1.0e-8f);
    EXPECT_EQ (reverb.getHfDecayRatio(), 1.0e-8f);
    EXPECT_EQ (reverb.getDampingQ(), 0.70710677f);
    reverb.setNumChannels (5);
    // The effect was built for two channels, and a larger request is held to that count.
    EXPECT_EQ (reverb.getNumChannels(), 2);
    reverb.setSampleRate (0.0f);
    EXPECT_EQ (reverb.getSampleRate(), 1.0f);
}

TEST (ReverbEffect, ExtremeSizesAndDecaysStayFinite)
{
    // The smallest size, the largest size at 384 kHz, and a zero decay time.
    const struct
    {
        // A size of 0 is raised to 1e-8 by the setter, as the clamp test shows. The zero and
        // negative decay times go in unaltered here to exercise the setter's lower end.
        float sampleRate, size, decay;
    } cases[] = { { 44100.0f, 0.0f, 2.0f }, { 384000.0f, 2.0f, 30.0f }, { 48000.0f, 0.4f, 0.0f }, { 22050.0f, 2.0f, -1.0f } };

    for (const auto& c : cases)
    {
        ReverbEffect reverb (2, 2);
        reverb.setSampleRate (c.sampleRate);
        reverb.setSize (c.size);
        reverb.setDecayTime (c.decay);
        reverb.setPreDelay (0.5f);
        reverb.setModulationDepth (0.002f);
        TestNoise noise;
        std::vector<float> left (4096), right (4096);
        float* p[] = { left.data(), right.data() };

        // 20 blocks of 4096 are 81920 samples, about 1.9 s at 44.1 kHz but 0.2 s at 384 kHz.
        for (int block = 0; block < 20; ++block)
        {
            for (int i = 0; i < 4096; ++i)
            {
                left[static_cast<size_t> (i)] = noise.next();
                right[static_cast<size_t> (i)] = noise.next();
            }

            reverb.process (p, p, 4096);

            for (int i = 0; i < 4096; ++i)
            {
                ASSERT_TRUE (std::isfinite (left[static_cast<size_t> (i)])) << c.sampleRate << " " << c.size << " " << c.decay;
                ASSERT_TRUE (std::isfinite (right[static_cast<size_t> (i)]));
                // A loop with too much gain can grow for a long time before it overflows, so a
                // magnitude limit catches it earlier than the finite check.
                ASSERT_LT (std::abs (left[static_cast<size_t> (i)]), 100.0f);
            }
        }
    }
}

TEST (ReverbEffect, WetLevelZeroGivesTheDryInput)
{
    ReverbEffect reverb (2, 2);
    applyProcessorSettings (reverb, 50.0f, 0.0f); // wet 0, dry 1
    reverb.updateParameters();
    reverb.reset();
    TestNoise noise;
    std::vector<float> left (10000), right (10000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise.next();
        right[i] = noise.next();
    }

    // Processing is in place, so the input must be copied beforehand.
    const auto inLeft = left, inRight = right;
    float* p[] = { left.data(), right.data() };
    reverb.process (p, p, 10000);
    // Equality is exact, so the wet path may not add even a rounding error and the dry gain must
    // be exactly 1.
    EXPECT_EQ (left, inLeft);
    EXPECT_EQ (right, inRight);
}

TEST (ReverbEffect, TurningTheWetDownWhileRingingSettlesOnTheDryInput)
{
    ReverbEffect reverb (2, 2);
    applyProcessorSettings (reverb, 50.0f, 100.0f);
    reverb.updateParameters();
    reverb.reset();
    TestNoise noise;
    std::vector<float> left (44100), right (44100);
    float* p[] = { left.data(), right.data() };

    for (auto& s : left)
        s = noise.next();
    for (auto& s : right)
        s = noise.next();
    // One second of noise at full wet level fills the lines, so there is a long tail to fade when
    // the level drops.
    reverb.process (p, p, 44100);

    // No reset follows, so the levels have to ramp while the network is still ringing.
    applyProcessorSettings (reverb, 50.0f, 0.0f);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin (0.01f * static_cast<float> (i));
    const auto dry = left;
    reverb.process (p, p, 44100);

    // 20 ms wet ramp plus the output bank's ring-out, well within 0.2 s.
    for (size_t i = 8820; i < left.size(); ++i)
    {
        ASSERT_NEAR (left[i], dry[i], 1.0e-4f) << i;
        ASSERT_NEAR (right[i], dry[i], 1.0e-4f) << i;
    }
}

TEST (ReverbEffect, ChannelsFromTheThirdOnCarryOnlyTheirDrySignal)
{
    ReverbEffect reverb (3, 3);
    applyProcessorSettings (reverb, 50.0f, 70.0f);
    reverb.updateParameters();
    reverb.reset();
    // At 70 % a is 0.49, which makes the dry level 1 - 0.2401, about 0.76. The third channel must
    // be its input times this value from the first sample on, so the dry gain may not still be
    // ramping.
    const float dryLevel = reverb.getDryLevelTarget();
    TestNoise noise;
    std::vector<std::vector<float>> buffers (3, std::vector<float> (8000));
    for (auto& b : buffers)
        for (auto& s : b)
            s = noise.next();

    const auto third = buffers[2];
    float* p[] = { buffers[0].data(), buffers[1].data(), buffers[2].data() };
    reverb.process (p, p, 8000);

    for (size_t i = 0; i < third.size(); ++i)
        ASSERT_FLOAT_EQ (buffers[2][i], third[i] * dryLevel) << i;

    double difference = 0;
    for (size_t i = 0; i < third.size(); ++i)
        difference += std::abs (buffers[0][i] - buffers[1][i]);
    EXPECT_GT (difference, 1.0); // the first two channels do carry a reverb
}

TEST (ReverbEffect, SwitchingOnAfterOffStartsFromSilence)
{
    ReverbEffect reverb (2, 2);
    applyProcessorSettings (reverb, 100.0f, 100.0f);
    TestNoise noise;
    std::vector<float> left (20000), right (20000);
    float* p[] = { left.data(), right.data() };
    for (auto& s : left)
        s = noise.next();
    // Loads the network with a long decay, so that any leftover would be clearly heard after
    // switching back on.
    reverb.process (p, p, 20000);

    reverb.setEnabled (false);
    for (auto& s : left)
        s = noise.next();
    const auto copy = left;
    reverb.process (p, p, 20000);
    EXPECT_EQ (left, copy); // a plain copy while off

    reverb.setEnabled (true);
    // Switching on does not clear the lines at once but marks a reset, which the next process call
    // carries out.
    EXPECT_TRUE (reverb.hasPendingReset());
    // With silent input, any nonzero output sample could come only from the old tail.
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    reverb.process (p, p, 20000);

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], 0.0f) << i;
        ASSERT_EQ (right[i], 0.0f) << i;
    }
}

TEST (ReverbEffect, ShimmerAddsEnergyAnOctaveUp)
{
    constexpr double tone = 220.0;
    auto octaveRatio = [&] (bool shimmerOn)
    {
        ReverbEffect reverb (2, 2);
        applyProcessorSettings (reverb, 50.0f, 100.0f);
        reverb.setDryLevel (0.0f);
        reverb.setShimmer (shimmerOn, 1.0f, 100.0f, 6000.0f, 0.5f, 0.5f, 2.0f);
        reverb.updateParameters();
        reverb.reset();

        const int length = static_cast<int> (3 * fs);
        std::vector<float> left (static_cast<size_t> (length)), right (static_cast<size_t> (length));
        // The tone lasts one second of the three; after that the input is silent.
        for (int i = 0; i < length; ++i)
            left[static_cast<size_t> (i)] = right[static_cast<size_t> (i)] = i < fs ? static_cast<float> (0.5 * std::sin (2 * pi * tone * i / fs)) : 0.0f;

        float* p[] = { left.data(), right.data() };
        reverb.process (p, p, length);

        for (float s : left)
            EXPECT_TRUE (std::isfinite (s) && std::abs (s) < 10.0f);

        // The second after the tone stops: the tail alone.
        const auto begin = static_cast<size_t> (fs);
        const auto count = static_cast<size_t> (fs);
        // Power at 440 Hz over power at 220 Hz within the same second, so the overall level of the
        // tail cancels out.
        return bandPower (left, begin, count, 2 * tone, fs) / bandPower (left, begin, count, tone, fs);
    };

    const double without = octaveRatio (false);
    const double with = octaveRatio (true);
    // Compared with the same reverb without shimmer, so band leakage that occurs in both runs does
    // not count as shimmer.
    EXPECT_GT (with, 30.0 * without);
}

TEST (ReverbEffect, LinesScaleWithTheSampleRate)
{
    ReverbEffect reverb (2, 2);
    EXPECT_EQ (reverb.getLineCapacity(), 1048576u);
    applyProcessorSettings (reverb, 0.0f, 50.0f);

    for (const float rate : { 22050.0f, 48000.0f, 96000.0f, 384000.0f })
    {
        reverb.setSampleRate (rate);
        // The lengths depend on the rate, so they are derived again before they are read.
        reverb.updateParameters();
        // q_i = 3^(-i/4), S = sum; L_i = round(0.4 q_i rate / S).
        double sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += std::pow (3.0, -i * 0.25);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (reverb.getLineLength (i), std::floor (0.4 * std::pow (3.0, -i * 0.25) * rate / sum + 0.5), 1.0) << rate << " line " << i;
    }
}

TEST (ReverbEffect, LoopGainsRiseOverTwentyFiveMillisecondsAndFallOverTwo)
{
    const struct
    {
        float fromPercent, toPercent;
        // 25 ms is 1102.5 samples, rounded up to 1103; 2 ms is 88.2, rounded down to 88.
        int rampSamples;
        const char* why;
    } cases[] = {
        { 0.0f, 100.0f, 1103, "a longer decay raises the loop gains: 25 ms at 44.1 kHz" },
        { 100.0f, 0.0f, 88, "a shorter decay lowers them: 2 ms" },
    };

    for (const auto& c : cases)
    {
        ReverbEffect reverb (1, 1);
        applyProcessorSettings (reverb, c.fromPercent, 50.0f);
        reverb.updateParameters();
        reverb.reset();
        const float before = reverb.getFeedbackGainCurrent (0);

        applyProcessorSettings (reverb, c.toPercent, 50.0f);
        // One sample short of the ramp, so the gain must still be on its way after this block and
        // arrive with the single sample that follows.
        std::vector<float> buffer (static_cast<size_t> (c.rampSamples - 1), 0.0f);
        float* p[] = { buffer.data() };
        reverb.process (p, p, c.rampSamples - 1);
        // Read after process, because updateParameters was not called for the new settings and the
        // target changes inside that call.
        const float target = reverb.getFeedbackGainTarget (0);
        EXPECT_NE (reverb.getFeedbackGainCurrent (0), target) << c.why;
        // The product is positive when the gain has moved towards the target, so one check serves
        // both the rising and the falling case.
        EXPECT_TRUE ((reverb.getFeedbackGainCurrent (0) - before) * (target - before) > 0) << c.why;

        reverb.process (p, p, 1);
        // The ramp must land on the target itself and not merely close to it, hence the exact
        // comparison.
        EXPECT_EQ (reverb.getFeedbackGainCurrent (0), target) << c.why;
    }
}

TEST (ReverbEffect, BlockSizeAndSeparateBuffersDoNotChangeTheResult)
{
    TestNoise noise;
    constexpr int length = 20000;
    std::vector<float> inLeft (length), inRight (length);
    for (int i = 0; i < length; ++i)
    {
        inLeft[static_cast<size_t> (i)] = noise.next();
        inRight[static_cast<size_t> (i)] = noise.next();
    }

    auto render = [&] (int blockSize, bool inPlace)
    {
        // Each render starts from a new effect, so that differences can come only from block size
        // or buffer layout.
        ReverbEffect reverb (2, 2);
        applyProcessorSettings (reverb, 40.0f, 60.0f);
        std::vector<float> left = inLeft, right = inRight;
        std::vector<float> outLeft (length), outRight (length);

        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            const float* in[] = { left.data() + start, right.data() + start };
            float* out[] = { outLeft.data() + start, outRight.data() + start };
            float* same[] = { left.data() + start, right.data() + start };
            // In place, the output pointers equal the input pointers, so each input sample must be
            // read before it is overwritten.
            reverb.process (in, inPlace ? same : out, n);
        }

        if (inPlace)
            return std::make_pair (left, right);

        EXPECT_EQ (left, inLeft); // the input is left alone
        return std::make_pair (outLeft, outRight);
    };

    const auto whole = render (length, true);
    // Exact equality with one-sample blocks requires ramps, modulation and the taking up of new
    // settings to give the same values wherever the blocks are divided.
    EXPECT_EQ (render (1, true), whole);
    // 20000 samples in blocks of 333 leave a last block of 20, which covers an uneven end together
    // with separate buffers.
    EXPECT_EQ (render (333, false), whole);
}

TEST (ReverbEffect, AChannelCountChangeStartsFromSilence)
{
    ReverbEffect reverb (2, 2);
    applyProcessorSettings (reverb, 100.0f, 100.0f);
    TestNoise noise;
    std::vector<float> left (8000), right (8000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise.next();
        right[i] = noise.next();
    }
    float* p[] = { left.data(), right.data() };
    reverb.process (p, p, 8000);

    // The count goes down and back up with no audio in between. It ends where it began, yet the
    // reset must stay pending, or the old tail would return.
    reverb.setNumChannels (1);
    reverb.setNumChannels (2);
    EXPECT_TRUE (reverb.hasPendingReset());
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    reverb.process (p, p, 8000);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (left[i] == 0.0f && right[i] == 0.0f) << i;

    // The process call above has used up the pending reset, so the flag would show here if an
    // unchanged count requested another.
    reverb.setNumChannels (2); // the same count: nothing to clear
    EXPECT_FALSE (reverb.hasPendingReset());
}
