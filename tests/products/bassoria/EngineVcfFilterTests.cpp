#include "EngineTestSignals.h"

#include <bassoria/engine/VcfFilter.h>

#include <dsp/NoiseGenerator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

using CDSP::VCFFiltercoef;

namespace
{
using engine_test::pi;

// Level in dB of the steady-state response of a running filter to a sine of frequency f: the
// filter settles, then the output is projected onto the probe with a Hann window.
double probeDb (VcfFilter& filter, double f, double fs, int settle, int measure)
{
    filter.reset();
    double phase = 0.0;
    const double step = 2.0 * pi * f / fs;
    double re = 0.0, im = 0.0, weight = 0.0;
    for (int i = 0; i < settle + measure; ++i)
    {
        const float x = (float) std::sin (phase);
        filter.process (&x);
        if (i >= settle)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * pi * (i - settle) / measure);
            re += w * filter.getOutput()[0] * std::sin (phase);
            im += w * filter.getOutput()[0] * std::cos (phase);
            weight += w;
        }
        phase += step;
        if (phase > 2.0 * pi)
            phase -= 2.0 * pi;
    }
    const double amplitude = 2.0 * std::sqrt (re * re + im * im) / weight;
    return 20.0 * std::log10 (amplitude + 1e-30);
}

// Sine probes of the running filter against the analog model, every type at three cutoffs and
// resonances, skipping probe points more than 40 dB down.
void checkAgainstResponse (double fs, std::initializer_list<float> notes, std::initializer_list<double> relative)
{
    for (int type = 0; type < VCFFiltercoef::numTypes; ++type)
        for (float note : notes)
            for (float resonance : { 0.0f, 0.5f, 0.8f })
            {
                VcfFilter filter (1, 1);
                filter.setSampleRate ((float) fs);
                filter.setCutoffNote (note);
                filter.setResonance (resonance);
                filter.setType (type);
                const double fc = std::min (440.0 * std::pow (2.0, (note - 69.0) / 12.0), 0.49 * fs);
                // Let the resonance ring out: many cycles of the cutoff, more the sharper it is.
                const double settleSeconds = std::clamp (30.0 / (fc * (1.0001 - resonance)), 0.05, 1.0);

                for (double r : relative)
                {
                    const float w = (float) r;
                    float expected = 0.0f;
                    VCFFiltercoef::getResponseDb (type, resonance, false, &w, 1, &expected);
                    if (expected < -40.0f)
                        continue;
                    // The bilinear transform maps analog p = j r to tan (pi f / fs) = r tan (pi fc / fs).
                    const double f = fs / pi * std::atan (r * std::tan (pi * fc / fs));
                    const double measureSeconds = std::clamp (20.0 / f, 0.05, 1.0); // twenty probe cycles
                    const double measured = probeDb (filter, f, fs, (int) (fs * settleSeconds), (int) (fs * measureSeconds));
                    EXPECT_NEAR (measured, expected, 0.05)
                        << "type " << type << " fs " << fs << " note " << note << " res " << resonance << " r " << r;
                }
            }
}
} // namespace

TEST (EngineVcfFilter, RunningFilterFollowsTheResponseFunctionAt44k)
{
    checkAgainstResponse (44100.0, { 45.0f, 81.0f, 105.0f }, { 0.25, 0.5, 0.8, 1.0, 2.0, 4.0 });
}

TEST (EngineVcfFilter, RunningFilterFollowsTheResponseFunctionAtTheVoiceRate)
{
    checkAgainstResponse (132300.0, { 57.0f, 93.0f, 117.0f }, { 0.5, 1.0, 2.0 });
}

TEST (EngineVcfFilter, NewFilterPassesItsInput)
{
    VcfFilter filter (2, 2);
    EXPECT_EQ (filter.getType(), 0);
    const float frame[2] = { 0.3f, -0.7f };
    filter.process (frame);
    EXPECT_EQ (filter.getOutput()[0], 0.3f);
    EXPECT_EQ (filter.getOutput()[1], -0.7f);
}

TEST (EngineVcfFilter, CoefficientsFollowOnTheSixteenSampleGrid)
{
    VcfFilter filter (1, 1);
    filter.setCutoffNote (60.0f);
    filter.setType (1);
    const auto start = filter.getStage (0).getCurrent();

    float x = 0.0f;
    for (int i = 0; i < 5; ++i)
        filter.process (&x);
    filter.setCutoffNote (90.0f); // between updates: heard from sample 16 on
    for (int i = 5; i < 16; ++i)
    {
        filter.process (&x);
        EXPECT_EQ (filter.getStage (0).getCurrent().b0, start.b0) << i;
    }
    EXPECT_TRUE (filter.isCoefficientUpdateDue());
    filter.process (&x); // sample 16: update, first ramp step
    const auto target = filter.getStage (0).getTarget();
    EXPECT_NE (target.b0, start.b0);
    for (int i = 17; i < 32; ++i)
    {
        EXPECT_NE (filter.getStage (0).getCurrent().b0, target.b0) << i;
        filter.process (&x);
    }
    EXPECT_DOUBLE_EQ (filter.getStage (0).getCurrent().b0, target.b0);
    EXPECT_DOUBLE_EQ (filter.getStage (0).getCurrent().a1, target.a1);
}

TEST (EngineVcfFilter, UnchangedSettersDoNotReset)
{
    VcfFilter filter (1, 1);
    filter.setType (1);
    float x = 1.0f;
    for (int i = 0; i < 7; ++i)
        filter.process (&x);
    const float before = filter.getOutput()[0];
    filter.setType (1);
    filter.setSampleRate (44100.0f);
    EXPECT_EQ (filter.getSampleCounter(), 7u);
    EXPECT_EQ (filter.getOutput()[0], before);

    filter.setType (25); // acts as 20
    EXPECT_EQ (filter.getType(), 20);
    EXPECT_EQ (filter.getSampleCounter(), 0u);
}

TEST (EngineVcfFilter, MixAndEnable)
{
    VcfFilter filter (1, 1);
    filter.setCutoffNote (30.0f);
    filter.setType (1);
    float x = 1.0f;

    filter.processWithMix (&x, 0.0f); // the states keep running, the input is heard
    EXPECT_EQ (filter.getOutput()[0], 1.0f);
    EXPECT_EQ (filter.getSampleCounter(), 1u);

    filter.processWithMix (&x, 0.25f);
    const float wet = (filter.getOutput()[0] - 0.75f) / 0.25f;
    EXPECT_GT (wet, 0.0f);
    EXPECT_LT (wet, 0.1f);

    filter.setEnabled (false);
    x = 0.5f;
    filter.processWithMix (&x, 1.0f);
    EXPECT_EQ (filter.getOutput()[0], 0.5f);
    EXPECT_EQ (filter.getSampleCounter(), 2u);
}

TEST (EngineVcfFilter, ZeroChannelsStillAdvanceTheCounter)
{
    VcfFilter filter (1, 2);
    filter.setType (3);
    filter.setNumChannels (0);
    const float frame[2] = { 1.0f, 1.0f };
    for (int i = 0; i < 3; ++i)
        filter.process (frame);
    EXPECT_EQ (filter.getSampleCounter(), 3u);
    EXPECT_EQ (filter.getOutput()[0], 0.0f);
}

TEST (EngineVcfFilter, SuperchargedResonanceRingsButStaysBounded)
{
    for (int type : { 1, 3, 6, 9, 13, 18, 20 })
    {
        VcfFilter filter (1, 1);
        filter.setSampleRate (44100.0f);
        filter.setCutoffNote (69.0f);
        filter.setResonance (1.0f);
        filter.setSupercharge (true);
        filter.setType (type);

        // A loud sine at the cutoff would grow without bound in a lossless section.
        double peakLate = 0.0, peakEnd = 0.0;
        for (int i = 0; i < 88200; ++i)
        {
            const float x = i < 44100 ? 10.0f * (float) std::sin (2.0 * pi * 440.0 * i / 44100.0) : 0.0f;
            filter.process (&x);
            filter.limitState (1e-4f, 1e4f);
            const float y = filter.getOutput()[0];
            ASSERT_TRUE (std::isfinite (y)) << type;
            if (i >= 22050 && i < 44100)
                peakLate = std::max (peakLate, (double) std::abs (y));
            if (i >= 44100 + 22050)
                peakEnd = std::max (peakEnd, (double) std::abs (y));
        }
        EXPECT_LT (peakLate, 1e6) << type;
        // Without input it keeps ringing: the poles sit on the unit circle.
        EXPECT_GT (peakEnd, 1e-3) << type;
    }
}

TEST (EngineVcfFilter, LimitStateFollowsTheSoftClipCurve)
{
    // One 12 dB stage at the identity ramp-free state: feed a value, then compare the state
    // before and after limiting through the output it produces.
    VcfFilter filter (1, 1);
    filter.setType (1);
    float x = 30000.0f;
    filter.process (&x);
    float zero = 0.0f;
    // Output of the next sample with zero input is the state s0; limited, it is s0 - s0 |s0| / 40000.
    VcfFilter copy = VcfFilter (1, 1);
    copy.setType (1);
    copy.process (&x);
    copy.process (&zero);
    const float s0 = copy.getOutput()[0];
    filter.limitState (1e-4f, 1e4f);
    filter.process (&zero);
    const float expected = std::abs (s0) < 20000.0f ? s0 - s0 * std::abs (s0) / 40000.0f : std::copysign (10000.0f, s0);
    EXPECT_NEAR (filter.getOutput()[0], expected, std::abs (expected) * 1e-4f);
}

TEST (EngineVcfFilter, FiniteAtEveryCutoffAndRate)
{
    CDSP::NoiseGenerator random (7);
    for (float fs : { 22050.0f, 44100.0f, 132300.0f, 384000.0f })
        for (int type = 0; type < VCFFiltercoef::numTypes; ++type)
        {
            VcfFilter filter (2, 2);
            filter.setSampleRate (fs);
            filter.setType (type);
            for (bool supercharge : { false, true })
                for (float resonance : { 0.0f, 0.5f, 1.0f })
                {
                    filter.setSupercharge (supercharge);
                    filter.setResonance (resonance);
                    // Sweep the cutoff from note 0 to the top of the range while noise runs through.
                    for (int i = 0; i < 4000; ++i)
                    {
                        filter.setCutoffNote (160.0f * (float) i / 4000.0f);
                        const float frame[2] = { random.nextUniform() - 0.5f, random.nextUniform() - 0.5f };
                        filter.process (frame);
                        filter.limitState (1e-4f, 1e4f);
                        ASSERT_TRUE (std::isfinite (filter.getOutput()[0]) && std::isfinite (filter.getOutput()[1]))
                            << "fs " << fs << " type " << type << " sample " << i;
                    }
                }
        }
}

// processLimitedRun holds one coefficient set between update points while no ramp runs: it
// must give what processLimited gives frame by frame, for every topology, with the cutoff
// moving between runs (so ramps start inside runs) and resting (so they end), in two channels
// and in channel 0 alone with its state copied to channel 1.
TEST (EngineVcfFilter, RunsFilterWhatSingleFramesFilter)
{
    for (int type : { 1, 2, 3, 5, 6, 11, 12, 13, 14, 18, 20 })
    {
        for (bool mono : { false, true })
        {
            SCOPED_TRACE (std::to_string (type) + (mono ? " mono" : " stereo"));
            VcfFilter frames (2, 2), runs (2, 2);
            for (auto* f : { &frames, &runs })
            {
                f->setSampleRate (144000.0f);
                f->setType (type);
                f->setResonance (0.7f);
                f->setCutoffNote (50.0f);
            }

            CDSP::NoiseGenerator noise (3);
            const int lengths[] = { 5, 16, 33, 1, 100, 7, 64 };
            std::vector<float> left (128), right (128);
            for (int block = 0; block < 21; ++block)
            {
                const float note = block % 3 == 2 ? 50.0f + (float) block : 50.0f + (float) (block - block % 3);
                frames.setCutoffNote (note);
                runs.setCutoffNote (note);
                const int n = lengths[block % (int) std::size (lengths)];
                for (int j = 0; j < n; ++j)
                {
                    left[(size_t) j] = noise.nextUniform() - 0.5f;
                    right[(size_t) j] = mono ? left[(size_t) j] : noise.nextUniform() - 0.5f;
                }
                std::vector<float> expectedLeft (left.begin(), left.begin() + n), expectedRight (right.begin(), right.begin() + n);
                for (int j = 0; j < n; ++j)
                {
                    const float frame[2] = { expectedLeft[(size_t) j], expectedRight[(size_t) j] };
                    frames.processLimited (frame, 0.0001f, 10000.0f);
                    expectedLeft[(size_t) j] = frames.getOutput()[0];
                    expectedRight[(size_t) j] = frames.getOutput()[1];
                }

                float* data[2] = { left.data(), right.data() };
                runs.processLimitedRun (data, mono ? 1 : 2, n, 0.0001f, 10000.0f);
                if (mono)
                {
                    runs.copyChannelState (0, 1);
                    EXPECT_TRUE (runs.channelStatesEqual (0, 1));
                }
                for (int j = 0; j < n; ++j)
                {
                    ASSERT_EQ (expectedLeft[(size_t) j], left[(size_t) j]) << "block " << block << ", frame " << j;
                    if (! mono)
                        ASSERT_EQ (expectedRight[(size_t) j], right[(size_t) j]) << "block " << block << ", frame " << j;
                }
                ASSERT_EQ (frames.getSampleCounter(), runs.getSampleCounter());
                ASSERT_TRUE (frames.channelStatesEqual (0, 1) == mono);
            }
        }
    }
}
