/*
 * Drives the pitch shift engine with synthetic signals and judges it by what comes out: pitch,
 * lag, level, spectral envelope and exact sample values, along with the state its getters report.
 * Most tests build a fresh engine, apply settings, push a signal through run() or runMono() and
 * measure a stretch late enough for latency and ramps to have passed. The engine keeps its state
 * between calls, so successive runs on one engine form a continuous stream, and several tests
 * change a setting between two runs to observe the transition. Random signals take fixed seeds.
 */
#include <larynth/dsp/PitchShiftEngine.h>

#include "SignalAnalysis.h"

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace larynthtest;

namespace
{
/** Runs a section over per-channel input signals (all the same length). */
std::vector<std::vector<float>> run (PitchShiftEngine& engine, const std::vector<std::vector<float>>& input, bool adding = false)
{
    const auto channels = input.size();
    const auto length = input[0].size();
    std::vector<std::vector<float>> output (channels, std::vector<float> (length, 0.0f));
    std::vector<float> in (channels), out (channels);
    std::vector<const float*> inPointers (channels);
    std::vector<float*> outPointers (channels);
    // The pointers are set once and stay valid because the two one-frame buffers are never
    // resized; the loop below just changes the values they point at.
    for (size_t ch = 0; ch < channels; ++ch)
    {
        inPointers[ch] = &in[ch];
        outPointers[ch] = &out[ch];
    }

    for (size_t i = 0; i < length; ++i)
    {
        for (size_t ch = 0; ch < channels; ++ch)
        {
            in[ch] = input[ch][i];
            out[ch] = adding ? 0.25f : 0.0f;
        }
        if (adding)
            engine.processSampleAdding (inPointers.data(), outPointers.data());
        else
            engine.processSample (inPointers.data(), outPointers.data());
        for (size_t ch = 0; ch < channels; ++ch)
            output[ch][i] = out[ch];
    }
    return output;
}

std::vector<float> runMono (PitchShiftEngine& engine, const std::vector<float>& input)
{
    return run (engine, { input })[0];
}

std::vector<float> concatenate (std::vector<float> a, const std::vector<float>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Selects wave 0, the one that stands for no modulation, so that a test sees the grain placement
// without any LFO influence.
void switchLfoOff (PitchShiftEngine& engine)
{
    engine.setLfo (0, 1.0f, 0.0f);
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v)
                        { return std::isfinite (v); });
}
} // namespace

TEST (PitchShiftEngine, ConfigurationFollowsRateAndLowLatency)
{
    // The hop column fits rate / 80, rounded and held to half a grain. 75000 / 80 = 937.5 gives
    // 938, whereas 192000 / 80 = 2400 is cut to 2048, half of 4096. In low latency at 44.1 kHz the
    // shorter grain of 1024 cuts 551 to 512. The latency is one grain, or 0 in low latency.
    struct
    {
        float rate;
        bool lowLatency;
        std::uint32_t oversampling, grain, correlation, hop, latency;
        int order;
    } cases[] = {
        { 44100.0f, false, 3, 2048, 4096, 551, 2048, 6 },
        { 44100.0f, true, 3, 1024, 4096, 512, 0, 4 },
        { 75000.0f, false, 3, 2048, 4096, 938, 2048, 6 },
        { 96000.0f, false, 2, 4096, 8192, 1200, 4096, 6 },
        { 96000.0f, true, 2, 2048, 8192, 1024, 0, 4 },
        { 150000.0f, false, 2, 4096, 8192, 1875, 4096, 6 },
        { 192000.0f, false, 1, 4096, 8192, 2048, 4096, 6 },
        { 192000.0f, true, 1, 2048, 8192, 1024, 0, 4 },
        { 8000.0f, false, 3, 2048, 4096, 138, 2048, 6 },    // raised to 11025 Hz
        { 500000.0f, false, 1, 4096, 8192, 2048, 4096, 6 }, // lowered to 384 kHz
    };

    // One engine goes through all rows, so each row also tests the switch from the configuration
    // before it.
    PitchShiftEngine engine (2, 2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, low latency " << c.lowLatency);
        engine.setSampleRate (c.rate);
        engine.setLowLatency (c.lowLatency);
        EXPECT_EQ (engine.getOversampling(), c.oversampling);
        EXPECT_EQ (engine.getGrainSize(), c.grain);
        EXPECT_EQ (engine.getCorrelationSize(), c.correlation);
        EXPECT_EQ (engine.getHop(), c.hop);
        EXPECT_EQ (engine.getRiseLength(), c.hop);
        EXPECT_EQ (engine.getFallLength(), c.hop);
        EXPECT_EQ (engine.getLatencySamples(), c.latency);
        EXPECT_EQ (engine.getAntiImagingFilter().getOrder(), c.order);
        EXPECT_FLOAT_EQ (engine.getHighPass().getParameters().sampleRate, engine.getSampleRate());
    }
    EXPECT_FLOAT_EQ (engine.getSampleRate(), 384000.0f);

    // The return value tells whether the setting changed. The last row left low latency off, so
    // switching it off again returns false; a row added at the end with it on would break this
    // line.
    EXPECT_FALSE (engine.setLowLatency (false));
    EXPECT_TRUE (engine.setLowLatency (true));
}

TEST (PitchShiftEngine, ChannelCountChangesReconfigureAndClear)
{
    // The engine starts with two channels and room for four; the request for nine below is
    // therefore held to four.
    PitchShiftEngine engine (2, 4);
    run (engine, { sine (220.0, 44100.0, 6000), sine (220.0, 44100.0, 6000) });
    // Whether the last grain was silent serves as the probe for cleared state: it is false after a
    // tone and turns true when the engine is reconfigured.
    EXPECT_FALSE (engine.isLastGrainSilent());

    engine.setNumChannels (2); // unchanged: the state stays
    EXPECT_FALSE (engine.isLastGrainSilent());

    engine.setNumChannels (9);
    EXPECT_EQ (engine.getNumChannels(), 4);
    EXPECT_TRUE (engine.isLastGrainSilent());
    EXPECT_EQ (engine.getHighPass().getNumChannels(), 4);
    EXPECT_EQ (engine.getAntiImagingFilter().getNumChannels(), 4);

    const auto tone = sine (220.0, 44100.0, 8000);
    const auto out = run (engine, { tone, tone, tone, tone });
    for (const auto& channel : out)
        EXPECT_NEAR (rms (channel, 5000, 3000), rms (out[0], 5000, 3000), 1e-6);
    // Equal levels alone would also pass if all channels were silent, so the last channel has to
    // carry real sound.
    EXPECT_GT (rms (out[3], 5000, 3000), 0.1);
}

// A NaN passes through ordinary range limits unnoticed, because comparisons with it are false, and
// would then spread through the filters and read positions. The rate and the ratio are read back;
// the delay is covered by the finite output of the noise run.
TEST (PitchShiftEngine, NonNumbersLeaveTheSettingsAlone)
{
    PitchShiftEngine engine (1, 1);
    engine.setSampleRate (std::nanf (""));
    engine.setPitchRatio (std::nanf (""));
    engine.setDelay (std::nanf (""));
    EXPECT_FLOAT_EQ (engine.getSampleRate(), 44100.0f);
    EXPECT_FLOAT_EQ (engine.getPitchRatio(), 1.0f);
    EXPECT_TRUE (allFinite (runMono (engine, whiteNoise (5000, 2))));
}

TEST (PitchShiftEngine, PitchRatioDrivesHopAndHighPassWithoutClearing)
{
    PitchShiftEngine engine (1, 1);
    runMono (engine, sine (220.0, 44100.0, 4000));
    const auto rise = engine.getRiseLength();

    // The hop divides by the ratio, 44100 / 80 / 2 = 275.6, rounded to 276, and the high-pass
    // corner doubles from 100 to 200 Hz.
    engine.setPitchRatio (2.0f);
    EXPECT_EQ (engine.getHop(), 276u);
    EXPECT_FLOAT_EQ (engine.getHighPass().getParameters().frequency, 200.0f);
    EXPECT_EQ (engine.getHighPass().getParameters().type, 3);
    EXPECT_EQ (engine.getRiseLength(), rise); // the new hop enters with the next grain
    EXPECT_FALSE (engine.isLastGrainSilent());

    // The window changes over two grains: the rise takes the old fall first.
    runMono (engine, sine (220.0, 44100.0, 600));
    // The lengths of the runs matter. 600 samples exceed the old hop of 551, so a new grain
    // starts, but a second new grain within this run would already have moved the rise to 276.
    EXPECT_EQ (engine.getRiseLength(), 551u);
    EXPECT_EQ (engine.getFallLength(), 276u);
    runMono (engine, sine (220.0, 44100.0, 600));
    EXPECT_EQ (engine.getRiseLength(), 276u);
    EXPECT_EQ (engine.getFallLength(), 276u);

    engine.setPitchRatio (10.0f);
    EXPECT_FLOAT_EQ (engine.getPitchRatio(), 4.0f);
    engine.setPitchRatio (0.1f);
    EXPECT_FLOAT_EQ (engine.getPitchRatio(), 0.25f);
    // At ratio 0.25 the hop would be 44100 / 80 * 4 = 2205, which is held to half the grain of
    // 2048.
    EXPECT_EQ (engine.getHop(), 1024u);
}

TEST (PitchShiftEngine, EqualiserBandTypes)
{
    PitchShiftEngine engine (1, 1);
    engine.setEqBand (0, true, 200.0f, 0.7f, 6.0f);
    engine.setEqBand (1, true, 1000.0f, 1.0f, -3.0f);
    engine.setEqBand (2, true, 5000.0f, 0.7f, 2.0f);
    engine.setEqBand (3, true, 5000.0f, 0.7f, 2.0f); // no such band
    EXPECT_EQ (engine.getEqualiserBand (0).getType(), 4);
    EXPECT_EQ (engine.getEqualiserBand (1).getType(), 8);
    EXPECT_EQ (engine.getEqualiserBand (2).getType(), 5);
    EXPECT_FLOAT_EQ (engine.getEqualiserBand (1).getParameters().gainDb, -3.0f);

    engine.setEqBand (1, false, 1000.0f, 1.0f, -3.0f);
    // A band that is switched off reports type 0, whatever frequency and gain it is given.
    EXPECT_EQ (engine.getEqualiserBand (1).getType(), 0);

    engine.setSampleRate (96000.0f);
    // Band 1 is still off here, so a new rate has to reach disabled bands as well.
    for (int band = 0; band < 3; ++band)
        EXPECT_FLOAT_EQ (engine.getEqualiserBand (band).getParameters().sampleRate, 96000.0f);
}

// Ratio 2 and 0.5 on a sine and on a vowel: the measured pitch of the output after
// the latency is the input pitch times the ratio.
TEST (PitchShiftEngine, OutputPitchIsInputPitchTimesRatio)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        const auto length = static_cast<size_t> (rate * 0.9);
        const std::vector<float> signals[] = { sine (220.0, rate, length), vowel (220.0, 700.0, 1800.0, rate, length) };
        for (int s = 0; s < 2; ++s)
        {
            for (float ratio : { 2.0f, 0.5f })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << (s == 0 ? "sine" : "vowel") << ", ratio " << ratio);
                PitchShiftEngine engine (1, 1);
                engine.setSampleRate (static_cast<float> (rate));
                engine.setPitchRatio (ratio);
                const auto out = runMono (engine, signals[s]);
                ASSERT_TRUE (allFinite (out));

                // Skips the latency and 4096 further samples. At 44.1 kHz the measurement covers
                // samples 6144 to 23784 of 39690, well inside the signal.
                const auto start = static_cast<size_t> (engine.getLatencySamples()) + 4096;
                const auto window = static_cast<size_t> (rate * 0.4);
                const auto expected = 220.0 * ratio;
                // A sine has a single spectral peak, so the strongest frequency is its pitch. In
                // the vowel a harmonic near a formant can be stronger than the fundamental, which
                // is why its pitch is taken from the period by autocorrelation.
                if (s == 0)
                    EXPECT_NEAR (dominantFrequency (out, start, window, rate, 60.0, 1500.0), expected, 2.0);
                else
                    EXPECT_NEAR (autocorrelationPitch (out, start, window, rate, 70.0, 1000.0), expected, 2.0);
            }
        }
    }
}

// Ratio 1 without LFO is a delay by the reported latency: grains read N samples
// behind the input cross-fade back into the input itself.
TEST (PitchShiftEngine, RatioOneIsTheInputDelayedByTheLatency)
{
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        for (bool lowLatency : { false, true })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, low latency " << lowLatency);
            PitchShiftEngine engine (1, 1);
            engine.setSampleRate (rate);
            engine.setLowLatency (lowLatency);
            switchLfoOff (engine);
            // Full formant correction is set on purpose: at ratio 1 it has nothing to correct and
            // must leave the delayed input intact.
            engine.setFormantAmount (1.0f);
            const auto input = softNoise (static_cast<size_t> (rate * 0.4), 17, rate);
            const auto out = runMono (engine, input);

            const auto n = static_cast<int> (engine.getGrainSize());
            // The search covers lags from 0 to two grains, and the start lies 2000 samples beyond
            // the largest lag, so every compared input sample exists. At 44.1 kHz with the normal
            // latency that means start 6096 and lags up to 4096.
            const auto found = crossCorrelationLag (input, out, static_cast<size_t> (2 * n + 2000), 6000, 0, 2 * n);
            // Low latency reads the grain one grain earlier: the reported 0 is the
            // lag once the grain size is taken off.
            const auto expected = lowLatency ? n : static_cast<int> (engine.getLatencySamples());
            EXPECT_NEAR (found.lag, expected, 3);
            EXPECT_GT (found.normalised, 0.85); // the 100 Hz high-pass turns the phase of the lows
            // Without a pitch change or modulation the read position does not drift, so no grain
            // needs a search for a new alignment.
            EXPECT_EQ (engine.getRealignmentCount(), 0u);
        }
    }
}

TEST (PitchShiftEngine, DryTapMatchesTheLatency)
{
    for (bool lowLatency : { false, true })
    {
        PitchShiftEngine engine (1, 1);
        engine.setLowLatency (lowLatency);
        engine.setLevel (0.0f);
        engine.setDryLevel (1.0f);
        // Without the reset the dry level would climb from 0 over its ramp while the signal is
        // already running.
        engine.reset(); // the dry level jumps to its target
        const auto input = softNoise (20000, 3, 44100.0);
        const auto out = runMono (engine, input);

        const auto found = crossCorrelationLag (input, out, 8000, 8000, 0, 2100);
        // The dry tap follows the reported latency itself, 2048 or 0 samples. The low latency case
        // needs no extra grain here, unlike the shifted path at ratio 1.
        EXPECT_NEAR (found.lag, static_cast<int> (engine.getLatencySamples()), 1) << "low latency " << lowLatency;
        EXPECT_GT (found.normalised, 0.95);
        EXPECT_TRUE (engine.isLastGrainSilent()); // level 0: only the dry tap
    }
}

TEST (PitchShiftEngine, DryLevelRampsOverThirtyMilliseconds)
{
    PitchShiftEngine engine (1, 1);
    engine.setDryLevel (0.5f);
    runMono (engine, std::vector<float> (100, 0.0f));
    // 30 ms at 44.1 kHz are 1323 samples. After 100 of them the level is 0.5 * 100 / 1323, about
    // 0.038; the 1223 that follow complete the ramp exactly. The ramp runs on silent input too.
    EXPECT_NEAR (engine.getDryLevel(), 0.5f * 100.0f / 1323.0f, 1e-4f);
    runMono (engine, std::vector<float> (1223, 0.0f));
    EXPECT_FLOAT_EQ (engine.getDryLevel(), 0.5f);
}

TEST (PitchShiftEngine, SectionsAddToTheirOutputs)
{
    PitchShiftEngine first (1, 1), second (1, 1);
    const auto input = sine (300.0, 44100.0, 6000);
    const auto written = runMono (first, input);
    const auto added = run (second, { input }, true)[0];
    // The comparison is exact. Both engines get the same input from the same initial state, so the
    // adding path has to produce the very same sample before it is added to the 0.25 already
    // there.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (added[i], written[i] + 0.25f) << i;
}

TEST (PitchShiftEngine, DelayAndLfoDelayMoveTheGrain)
{
    const float rate = 44100.0f;
    struct
    {
        float delay, depth, lfoPosition;
    } cases[] = {
        { 0.1f, 0.0f, 0.0f },
        { 0.1f, 0.05f, 0.25f }, // LFO near +1
        { 0.1f, 0.05f, 0.75f }, // LFO near -1
    };

    for (const auto& c : cases)
    {
        PitchShiftEngine engine (1, 1);
        engine.setDelay (c.delay);
        engine.setLfoDelayDepth (c.depth);
        // One cycle lasts 100 seconds and the signal about 0.55 seconds, so the LFO stays on the
        // half of the square chosen by the position, which is set afterwards.
        engine.setLfo (5, 0.01f, 0.0f); // a square, slow enough to hold its level
        engine.setLfoPosition (c.lfoPosition);

        // Silence first lets the LFO settle; the first sound grain is then placed at
        // the target delay without a search.
        const auto input = concatenate (std::vector<float> (4096, 0.0f), whiteNoise (20000, 9));
        const auto out = runMono (engine, input);

        // With the LFO at +1 the target is (0.05 + 0.1) * 44100 = 6615 samples and the expected
        // lag 2048 + 6615 = 8663; at -1 it is 2048 + 2205 = 4253. The actual LFO output is used
        // because it may not reach exactly 1.
        const auto target = (engine.getLfoOutput() * c.depth + c.delay) * rate;
        const auto expected = static_cast<int> (engine.getGrainSize()) + static_cast<int> (std::lround (target));
        // The search reaches 700 samples to either side, further than the accepted error of one
        // hop plus 3, so a misplaced grain can show up as a wrong lag instead of being hidden by
        // the search limits.
        const auto found = crossCorrelationLag (input, out, 16000, 6000, expected - 700, expected + 700);
        EXPECT_NEAR (found.lag, expected, static_cast<int> (engine.getHop()) + 3) << c.lfoPosition;
        EXPECT_GT (found.normalised, 0.5);
        if (c.depth > 0.0f)
            EXPECT_GT (std::abs (engine.getLfoOutput()), 0.9f);
    }
}

TEST (PitchShiftEngine, DelayIsLimitedToWhatTheRingHolds)
{
    PitchShiftEngine engine (1, 1);
    switchLfoOff (engine);
    // Ten seconds are 441000 samples, far more than the ring holds. The limit worked out below is
    // (65536 - 1102) / 3 - 1 = 21477 input samples, where 3 is the oversampling factor at 44.1
    // kHz, so the effective lag is just under half a second.
    engine.setDelay (10.0f);
    const auto input = softNoise (40000, 4, 44100.0);
    const auto out = runMono (engine, input);

    // The oldest sample a grain reads stays inside the ring: at most
    // (65536 - 2 hop) / K - 1 input samples behind the input, the grain included.
    const auto expected = (65536 - 2 * 551) / 3 - 1;
    const auto found = crossCorrelationLag (input, out, 32000, 6000, expected - 8, expected + 8);
    EXPECT_NEAR (found.lag, expected, 3);
    EXPECT_GT (found.normalised, 0.85);
}

TEST (PitchShiftEngine, LfoTuneDepthModulatesThePitch)
{
    const double rate = 44100.0;
    for (double position : { 0.25, 0.75 })
    {
        PitchShiftEngine engine (1, 1);
        engine.setLfo (5, 0.01f, 0.0f);
        engine.setLfoPosition (position);
        engine.setLfoTuneDepth (12.0f);
        const auto out = runMono (engine, sine (220.0, rate, 30000));
        // A depth of 12 semitones turns the two levels of the square into an octave up, 440 Hz, or
        // an octave down, 110 Hz. The realignment bound below is 30000 / 551 = 54 hops less 3,
        // which leaves room for a few grains without a search.
        const auto expected = engine.getLfoOutput() > 0.0f ? 440.0 : 110.0;
        EXPECT_NEAR (dominantFrequency (out, 12000, 16000, rate, 60.0, 1000.0), expected, 2.0) << position;
        // A modulated grain is always realigned.
        EXPECT_GT (engine.getRealignmentCount(), 30000u / 551u - 3u);
    }
}

TEST (PitchShiftEngine, PanGainsOfAStereoSection)
{
    const auto input = sine (330.0, 44100.0, 12000);
    PitchShiftEngine mono (1, 1);
    const auto reference = runMono (mono, input);
    const auto referenceRms = rms (reference, 6000, 6000);

    struct
    {
        // The gains follow 2 * (1 - pan) on the left and 2 * pan on the right: 0.25 gives 1.5 and
        // 0.5, and the centre gives 1 on both sides, equal to the mono reference.
        float pan, left, right;
    } cases[] = { { 0.5f, 1.0f, 1.0f }, { 0.0f, 2.0f, 0.0f }, { 1.0f, 0.0f, 2.0f }, { 0.25f, 1.5f, 0.5f } };

    for (const auto& c : cases)
    {
        PitchShiftEngine stereo (2, 2);
        stereo.setPan (c.pan);
        const auto out = run (stereo, { input, input });
        EXPECT_NEAR (rms (out[0], 6000, 6000), c.left * referenceRms, 0.01 * referenceRms) << c.pan;
        EXPECT_NEAR (rms (out[1], 6000, 6000), c.right * referenceRms, 0.01 * referenceRms) << c.pan;
        if (c.right == 0.0f)
            EXPECT_EQ (rms (out[1], 0, out[1].size()), 0.0);
    }

    // A mono section ignores the pan.
    PitchShiftEngine panned (1, 1);
    panned.setPan (0.0f);
    const auto out = runMono (panned, input);
    EXPECT_NEAR (rms (out, 6000, 6000), referenceRms, 1e-6 * referenceRms);
}

TEST (PitchShiftEngine, LfoPanDepthSwingsBetweenTheSides)
{
    PitchShiftEngine stereo (2, 2);
    stereo.setLfo (5, 4.0f, 0.0f); // a square at 4 Hz: a quarter second per side
    // Added to the centre position of 0.5, a depth of 0.5 carries the pan all the way from 0 to 1.
    stereo.setLfoPanDepth (0.5f);
    const auto input = sine (330.0, 44100.0, 44100);
    const auto out = run (stereo, { input, input });

    int leftOnly = 0, rightOnly = 0;
    // Forty windows of 1000 samples, about 23 ms each, are sorted by side. A window counts for one
    // side when the other holds less than 5 percent of its level; one that straddles a swing may
    // count for neither, so ten per side are enough.
    for (size_t start = 4096; start + 1000 < input.size(); start += 1000)
    {
        const auto left = rms (out[0], start, 1000), right = rms (out[1], start, 1000);
        leftOnly += right < 0.05 * left;
        rightOnly += left < 0.05 * right;
    }
    EXPECT_GE (leftOnly, 10);
    EXPECT_GE (rightOnly, 10);
}

TEST (PitchShiftEngine, LfoWaveZeroLetsThePanReturnToItsSetting)
{
    PitchShiftEngine stereo (2, 2);
    stereo.setLfo (5, 0.01f, 0.0f);
    stereo.setLfoPosition (0.25);
    stereo.setLfoPanDepth (0.5f);
    const auto tone = sine (330.0, 44100.0, 12000);
    auto out = run (stereo, { tone, tone });
    EXPECT_LT (rms (out[0], 8000, 4000), 0.05 * rms (out[1], 8000, 4000)); // panned right

    // Wave 0 has to bring the LFO output back to zero. If it froze at its last value, the pan
    // would stay on the right although the depth is still 0.5. The first 8000 samples of the
    // second run are left out of the measurement to give it time to settle.
    stereo.setLfo (0, 0.01f, 0.0f);
    out = run (stereo, { tone, tone });
    EXPECT_NEAR (std::abs (stereo.getLfoOutput()), 0.0f, 1e-3f);
    EXPECT_NEAR (rms (out[0], 8000, 4000), rms (out[1], 8000, 4000), 0.01 * rms (out[1], 8000, 4000));
}

TEST (PitchShiftEngine, FreezeRepeatsTheCapturedSound)
{
    const double rate = 44100.0;
    PitchShiftEngine engine (1, 1);
    switchLfoOff (engine);
    // Fills the ring with 220 Hz before the freeze. Everything fed in afterwards is 500 Hz or
    // silence, so a 220 Hz output can come from nothing but the captured sound.
    runMono (engine, sine (220.0, rate, 20000));

    engine.setFreeze (true);
    EXPECT_TRUE (engine.isFrozen());
    const auto frozen = runMono (engine, sine (500.0, rate, 30000));
    EXPECT_NEAR (dominantFrequency (frozen, 8000, 16000, rate, 60.0, 1000.0), 220.0, 2.0);
    // A peak search finds a frequency even in a faint remainder, so the level is checked as well.
    EXPECT_GT (rms (frozen, 8000, 16000), 0.2);

    // The frozen sound also survives silence at the input.
    const auto silentInput = runMono (engine, std::vector<float> (20000, 0.0f));
    EXPECT_NEAR (dominantFrequency (silentInput, 2000, 16000, rate, 60.0, 1000.0), 220.0, 2.0);
    EXPECT_GT (rms (silentInput, 2000, 16000), 0.2);

    engine.setFreeze (false);
    // After the release the live input has to be heard again; a ring that stayed frozen would
    // still give 220 Hz.
    const auto live = runMono (engine, sine (500.0, rate, 30000));
    EXPECT_NEAR (dominantFrequency (live, 8000, 16000, rate, 60.0, 1000.0), 500.0, 2.0);
}

TEST (PitchShiftEngine, LfoAboveItsThresholdFreezes)
{
    PitchShiftEngine engine (1, 1);
    EXPECT_FALSE (engine.isFrozen()); // +infinity never freezes

    engine.setLfo (5, 2.0f, 0.0f);
    engine.setLfoFreezeThreshold (0.0f);
    int frozen = 0, live = 0;
    // Forty blocks of 441 samples are 0.4 seconds, or 0.8 of a period at 2 Hz. Wherever the square
    // starts, each half gets at least 0.15 seconds, or 15 blocks, which clears the bounds of 10
    // below.
    for (int block = 0; block < 40; ++block)
    {
        runMono (engine, std::vector<float> (441, 0.1f));
        const bool expected = engine.getLfoOutput() > 0.0f;
        // Read right after the block, so the frozen state has to match the LFO output of the last
        // processed sample and not that of the last grain start.
        EXPECT_EQ (engine.isFrozen(), expected);
        (expected ? frozen : live) += 1;
    }
    EXPECT_GT (frozen, 10);
    EXPECT_GT (live, 10);

    // Wave 0 never freezes, whatever the threshold.
    engine.setLfo (0, 2.0f, 0.0f);
    // The resting output of wave 0 lies above -1, so a plain comparison with the threshold would
    // freeze here. The wave has to be checked too.
    engine.setLfoFreezeThreshold (-1.0f);
    runMono (engine, std::vector<float> (100, 0.1f));
    EXPECT_FALSE (engine.isFrozen());
}

TEST (PitchShiftEngine, SilenceThenSoundPlacesTheFirstGrainWithoutASearch)
{
    PitchShiftEngine engine (1, 1);
    engine.setPitchRatio (1.5f);
    engine.setDelay (0.01f);
    switchLfoOff (engine);

    runMono (engine, std::vector<float> (10000, 0.0f));
    EXPECT_TRUE (engine.isLastGrainSilent());
    EXPECT_EQ (engine.getRealignmentCount(), 0u);

    // Sound, then silence long enough to clear the ring window, then sound again.
    for (int round = 0; round < 2; ++round)
    {
        const auto searches = engine.getRealignmentCount();
        const auto noise = whiteNoise (10000, 5 + static_cast<unsigned> (round));
        float in = 0.0f, out = 0.0f;
        const float* inputs[] = { &in };
        float* outputs[] = { &out };
        size_t i = 0;
        // Sound goes in one sample at a time so the loop stops at the very first grain that is not
        // silent. A longer run would go on to later grains, whose searches would blur the count.
        // The size bound ends the loop if no such grain comes, and the assertion then reports it.
        for (; i < noise.size() && engine.isLastGrainSilent(); ++i)
        {
            in = noise[i];
            engine.processSample (inputs, outputs);
        }
        ASSERT_FALSE (engine.isLastGrainSilent());
        EXPECT_EQ (engine.getRealignmentCount(), searches);
        // The first grain sits exactly at the set delay, 0.01 * 44100 = 441 samples. After silence
        // there is no earlier sound to align with.
        EXPECT_FLOAT_EQ (engine.getReadOffset(), 0.01f * 44100.0f);

        runMono (engine, whiteNoise (20000, 11));
        EXPECT_GT (engine.getRealignmentCount(), searches); // ratio 1.5 drifts and searches
        // 30000 zeros outlast the ring, which holds 65536 / 3 = 21845 input samples at this rate,
        // so no old sound is left for the next round.
        runMono (engine, std::vector<float> (30000, 0.0f));
        EXPECT_TRUE (engine.isLastGrainSilent());
    }
}

TEST (PitchShiftEngine, FormantCorrectionSkipsLeaveTheGrainBitIdentical)
{
    struct
    {
        float amount, ratio;
        bool changes;
    } cases[] = {
        { 1.0f, 1.0f, false },
        { 0.0f, 2.0f, false },
        { 0.5f, 1.0f, false },
        { 1.0f, 2.0f, true },
    };

    for (const auto& c : cases)
    {
        // The engine's own ratio stays at its default of 1, so the run has not corrected the grain
        // yet. The ratio of the case is passed to correctFormants() alone.
        PitchShiftEngine engine (2, 2);
        engine.setFormantAmount (c.amount);
        const auto input = vowel (200.0, 700.0, 1800.0, 44100.0, 8000);
        run (engine, { input, input });
        ASSERT_FALSE (engine.isLastGrainSilent());

        const auto n = engine.getGrainSize();
        // Copied before the call, since the correction works in place on the grain that getGrain()
        // points to. Of the four cases, just the one with both an amount above 0 and a ratio other
        // than 1 may change it.
        std::vector<float> before (engine.getGrain (0), engine.getGrain (0) + n);
        engine.correctFormants (c.ratio);
        const std::vector<float> after (engine.getGrain (0), engine.getGrain (0) + n);
        EXPECT_EQ (before != after, c.changes) << c.amount << " " << c.ratio;
    }

    // Whole sections at ratio 1: the amount makes no difference at all.
    PitchShiftEngine withFormant (1, 1), without (1, 1);
    withFormant.setFormantAmount (1.0f);
    const auto input = vowel (200.0, 700.0, 1800.0, 44100.0, 10000);
    EXPECT_EQ (runMono (withFormant, input), runMono (without, input));
}

TEST (PitchShiftEngine, FormantCorrectionSilencesAFullyPannedAwayChannel)
{
    PitchShiftEngine engine (2, 2);
    engine.setFormantAmount (1.0f);
    engine.setPitchRatio (2.0f);
    engine.setPan (0.0f);
    switchLfoOff (engine);
    const auto input = vowel (200.0, 700.0, 1800.0, 44100.0, 8000);
    run (engine, { input, input });
    ASSERT_FALSE (engine.isLastGrainSilent());

    const auto n = engine.getGrainSize();
    // With the pan at 0 the right gain is 0. The correction has to leave that channel's whole
    // grain at exact zeros; the check on the left grain rules out that everything was wiped.
    engine.correctFormants (2.0f);
    const auto* right = engine.getGrain (1);
    EXPECT_TRUE (std::all_of (right, right + n, [] (float v)
                              { return v == 0.0f; }));
    const auto* left = engine.getGrain (0);
    EXPECT_TRUE (std::any_of (left, left + n, [] (float v)
                              { return v != 0.0f; }));
}

// Formant correction on a vowel shifted up: at amount 1 the envelope peaks stay where
// they were in the input while the harmonics move; at amount 0 they move with the
// pitch.
TEST (PitchShiftEngine, FormantCorrectionKeepsTheVowelEnvelope)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        for (double ratio : { 2.0, 1.5 })
        {
            const double f0 = 100.0;
            const auto length = static_cast<size_t> (rate * 1.0);
            const auto input = vowel (f0, 600.0, 1700.0, rate, length);
            const auto start = static_cast<size_t> (rate * 0.3), window = static_cast<size_t> (rate * 0.6);
            // The peaks are measured on the input itself, so the expected positions include any
            // bias of the analysis and do not rest on the nominal 600 and 1700 Hz.
            const auto original = envelopePeaks (input, start, window, rate, f0, 4500.0, 2);
            ASSERT_EQ (original.size(), 2u);

            for (float amount : { 1.0f, 0.0f })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, ratio " << ratio << ", amount " << amount);
                PitchShiftEngine engine (1, 1);
                engine.setSampleRate (static_cast<float> (rate));
                engine.setPitchRatio (static_cast<float> (ratio));
                engine.setFormantAmount (amount);
                switchLfoOff (engine);
                const auto out = runMono (engine, input);
                ASSERT_TRUE (allFinite (out));

                // The envelope is sampled at the harmonics, which now lie f0 * ratio apart. The
                // upper limit rises to 8000 Hz because at amount 0 and ratio 2 the second peak
                // moves from about 1700 to 3400 Hz.
                const auto peaks = envelopePeaks (out, start, window, rate, f0 * ratio, 8000.0, 2);
                ASSERT_EQ (peaks.size(), 2u);
                // The tolerance of 15 percent keeps the two outcomes apart: a peak at 600 Hz may
                // stray by 90 Hz, while a shift of 1.5 would put it at 900 Hz.
                const auto shift = amount > 0.5f ? 1.0 : ratio;
                for (size_t k = 0; k < 2; ++k)
                    EXPECT_NEAR (peaks[k], original[k] * shift, 0.15 * original[k] * shift) << "peak " << k;
            }
        }
    }
}

// Shifted down, the vowel's upper harmonics come from the valley above the first
// formant; correction raises them back towards the input's envelope (within its
// +20 dB limit), so the spectral balance tilts up against the uncorrected shift.
TEST (PitchShiftEngine, FormantCorrectionLiftsTheEnvelopeOfADownwardShift)
{
    const double rate = 44100.0, f0 = 200.0, ratio = 0.5;
    const auto input = vowel (f0, 600.0, 1700.0, rate, 44100);
    double balance[2] = {};
    for (int a = 0; a < 2; ++a)
    {
        PitchShiftEngine engine (1, 1);
        engine.setPitchRatio (static_cast<float> (ratio));
        engine.setFormantAmount (a == 0 ? 0.0f : 1.0f);
        switchLfoOff (engine);
        const auto out = runMono (engine, input);
        double low = 0.0, high = 0.0;
        // Steps through the output harmonics, 100 Hz apart after the shift, and sums their energy
        // below and from 1000 Hz. The ratio in dB does not depend on the overall level, so
        // correction that just made the sound louder would not pass.
        for (double f = f0 * ratio; f < 4000.0; f += f0 * ratio)
        {
            const auto m = magnitudeAt (out.data() + 13000, 26000, f, rate);
            (f < 1000.0 ? low : high) += m * m;
        }
        balance[a] = 10.0 * std::log10 (high / low);
    }
    EXPECT_GT (balance[1], balance[0] + 6.0) << balance[0] << " " << balance[1];
}

TEST (PitchShiftEngine, OutputStaysFiniteForHardSignalsAtEveryRate)
{
    const float rates[] = { 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f, 384000.0f };
    for (float rate : rates)
    {
        // Full-scale noise, silence, a square wave and a constant 1.0, each a quarter second long,
        // so the length in samples grows with the rate.
        const auto length = static_cast<size_t> (rate * 0.25f);
        const std::vector<float> signals[] = {
            whiteNoise (length, 21, 1.0f),
            std::vector<float> (length, 0.0f),
            square (110.0, rate, length),
            std::vector<float> (length, 1.0f),
        };
        const float ratios[] = { 4.0f, 0.25f, 1.5f, 0.7f };

        for (int s = 0; s < 4; ++s)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, signal " << s);
            PitchShiftEngine engine (2, 2);
            engine.setSampleRate (rate);
            // Signals 0 and 1 run at the ends of the ratio range, 4 and 0.25. The LFO depth of 7
            // semitones then pushes the modulated ratio beyond the range setPitchRatio() accepts.
            engine.setPitchRatio (ratios[s]);
            engine.setFormantAmount (1.0f);
            engine.setLfo (1, 3.0f, 0.0f);
            engine.setLfoTuneDepth (7.0f);
            engine.setLfoPanDepth (0.7f);
            engine.setLfoDelayDepth (0.01f);
            engine.setDryLevel (0.5f);
            engine.setEqBand (1, true, 2000.0f, 2.0f, 12.0f);
            // The right channel gets the next signal in the list. For s = 1 the left is silent
            // while the right carries the square wave, so the check for zero below also shows that
            // nothing crosses between channels.
            const auto out = run (engine, { signals[s], signals[(s + 1) % 4] });
            EXPECT_TRUE (allFinite (out[0]));
            EXPECT_TRUE (allFinite (out[1]));
            if (s == 1)
                EXPECT_EQ (rms (out[0], 0, length), 0.0);
        }
    }
}

TEST (PitchShiftEngine, ProcessingAndSwitchesDuringPlaybackNeverAllocate)
{
    PitchShiftEngine engine (2, 2);
    engine.setFormantAmount (1.0f);
    engine.setLfo (1, 2.0f, 0.0f);
    engine.setLfoTuneDepth (3.0f);
    const auto input = vowel (180.0, 700.0, 1800.0, 44100.0, 6000);
    std::vector<std::vector<float>> stereo{ input, input };
    std::vector<float> in (2), out (2);
    const float* inputs[] = { &in[0], &in[1] };
    float* outputs[] = { &out[0], &out[1] };

    // Buffers, input and engine are built before this point, so their allocations are not counted.
    // The test is skipped where allocations cannot be counted.
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();
    const krtest::ScopedAllocationCount watch;
    bool finite = true;
    for (int round = 0; round < 4; ++round)
    {
        // The four rounds switch latency mode, ratio and rate on the running engine, ending in low
        // latency at 96 kHz with its larger grain of 2048. Each of these switches has to manage
        // with memory taken earlier.
        engine.setLowLatency (round % 2 == 1);
        engine.setPitchRatio (round < 2 ? 1.5f : 0.6f);
        engine.setSampleRate (round < 3 ? 48000.0f : 96000.0f);
        engine.setEqBand (0, true, 150.0f, 0.7f, 3.0f);
        for (size_t i = 0; i < input.size(); ++i)
        {
            in[0] = in[1] = input[i];
            engine.processSample (inputs, outputs);
            // The result is gathered in a flag because test assertions inside the loop could
            // allocate and be counted themselves.
            finite = finite && std::isfinite (out[0]) && std::isfinite (out[1]);
        }
    }
    EXPECT_EQ (watch.count(), 0);
    EXPECT_TRUE (finite);
}

TEST (PitchShiftEngine, EnablingAfterALongIdleTimeSoundsAsIfTheLfoHadRunSampleBySample)
{
    // A section at level 0 runs to each grain as one block, its LFO advanced in one call; one
    // run sample by sample is the reference. The LFO moves the grain (delay depth), pans and
    // retunes it, so a wrong LFO state on enabling shows in the output. The dry tap runs all along.
    constexpr int channels = 2;
    const std::uint32_t blockSizes[] = { 512, 333, 4096 };
    for (const bool lowLatency : { false, true })
        for (const auto blockSize : blockSizes)
        {
            PitchShiftEngine blockwise (channels, channels), stepwise (channels, channels);
            // Both engines get the same calls in the same order. The settings after reset() start
            // their ramps from the same state, which the exact comparisons below depend on.
            for (auto* e : { &blockwise, &stepwise })
            {
                e->setSampleRate (48000.0f);
                e->setLowLatency (lowLatency);
                e->reset();
                e->setPitchRatio (1.26f);
                e->setDelay (0.02f);
                e->setLfo (1, 3.1f, 0.2f);
                e->setLfoDelayDepth (0.01f);
                e->setLfoPanDepth (0.4f);
                e->setLfoTuneDepth (0.5f);
                e->setDryLevel (0.5f);
                e->setLevel (0.0f);
            }

            // The odd 123 samples keep the end of the idle stretch off the block grid: 480123 is
            // not a multiple of 512, 333 or 4096.
            const std::uint32_t idle = 10 * 48000 + 123, loud = 24000;
            const auto noise = whiteNoise (idle + loud, 4);
            std::vector<std::vector<float>> input (channels, noise);
            // The second channel is a scaled and inverted copy, so swapped or mixed channels would
            // show in the comparison.
            for (auto& v : input[1])
                v *= -0.5f;

            // Stepwise: the per-sample path from the first sample to the last.
            std::vector<std::vector<float>> first (channels, std::vector<float> (idle)), second (channels, std::vector<float> (loud));
            for (int ch = 0; ch < channels; ++ch)
            {
                std::copy_n (input[(size_t) ch].begin(), idle, first[(size_t) ch].begin());
                std::copy_n (input[(size_t) ch].begin() + idle, loud, second[(size_t) ch].begin());
            }
            const auto stepIdle = run (stepwise, first);
            stepwise.setLevel (1.0f);
            const auto stepLoud = run (stepwise, second);

            // Blockwise: host-sized blocks, the level switched on at the same sample.
            std::vector<std::vector<float>> output (channels, std::vector<float> (idle + loud, 0.0f));
            std::uint32_t done = 0;
            while (done < idle + loud)
            {
                // Blocks are cut at the end of the idle stretch so the level changes on the same
                // sample as in the stepwise run. With 512 samples per block the last idle block is
                // 379 long. Without the cut, done would jump past idle and the level would never
                // be switched on.
                const auto end = done < idle ? idle : idle + loud;
                const auto n = std::min (blockSize, end - done);
                if (done == idle)
                    blockwise.setLevel (1.0f);
                const float* in[channels] = { input[0].data() + done, input[1].data() + done };
                float* out[channels] = { output[0].data() + done, output[1].data() + done };
                blockwise.processBlock (in, out, n, false);
                done += n;
            }

            // Exact equality is intended: advancing the LFO over many samples in one call must end
            // in the same state, to the last bit, as advancing it sample by sample.
            EXPECT_EQ (blockwise.getLfoOutput(), stepwise.getLfoOutput());
            double energy = 0.0;
            for (int ch = 0; ch < channels; ++ch)
            {
                for (std::uint32_t i = 0; i < idle; ++i)
                    ASSERT_EQ (output[(size_t) ch][i], stepIdle[(size_t) ch][i]) << "dry path, sample " << i;
                for (std::uint32_t i = 0; i < loud; ++i)
                {
                    ASSERT_EQ (output[(size_t) ch][idle + i], stepLoud[(size_t) ch][i])
                        << "channel " << ch << " sample " << i << " after enabling, block " << blockSize;
                    energy += double (stepLoud[(size_t) ch][i]) * stepLoud[(size_t) ch][i];
                }
            }
            // Two silent outputs would match as well, so the reference has to carry real energy
            // after the level is switched on.
            EXPECT_GT (energy, 100.0) << "the section sounds once enabled";
        }
}
