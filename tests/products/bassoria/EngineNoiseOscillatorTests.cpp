#include "EngineTestSignals.h"

#include <bassoria/engine/NoiseOscillator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace engine_test;

// The generator step written out: seed x 214013 + 2531011, 15-bit output.
struct ReferenceLcg
{
    uint32_t seed;
    float next()
    {
        seed = seed * 214013u + 2531011u;
        return (float) ((seed >> 16) & 0x7FFF) / 32768.0f;
    }
};

float whiteFrom (float u) { return std::sqrt (12.0f) * u - std::sqrt (3.0f); }

// Averaged power spectrum of channel 0 (frames of 16384 samples).
std::vector<double> averagedSpectrum (NoiseOscillator& noise, int frames)
{
    const size_t n = 16384;
    std::vector<double> sum (n / 2 + 1, 0.0);
    std::vector<float> x (n);
    for (int i = 0; i < 200; ++i)
        noise.render();
    for (int f = 0; f < frames; ++f)
    {
        for (auto& v : x)
        {
            noise.render();
            v = noise.getOutput()[0];
        }
        const auto p = powerSpectrum (x);
        for (size_t k = 0; k < p.size(); ++k)
            sum[k] += p[k];
    }
    return sum;
}

// Mean power over the bins of one third of an octave around f.
double levelAt (const std::vector<double>& spectrum, double fs, double f)
{
    const size_t n = (spectrum.size() - 1) * 2;
    const size_t lo = (size_t) std::floor (f * std::pow (2.0, -1.0 / 6.0) * n / fs);
    const size_t hi = (size_t) std::ceil (f * std::pow (2.0, 1.0 / 6.0) * n / fs);
    double s = 0.0;
    for (size_t k = lo; k <= hi; ++k)
        s += spectrum[k];
    return 10.0 * std::log10 (s / (double) (hi - lo + 1));
}
} // namespace

TEST (EngineNoiseOscillator, WhiteNoiseIsTheGeneratorSequenceFromItsSeed)
{
    for (uint32_t seed : { 0u, 3u, 123456u })
    {
        NoiseOscillator mono (2, 2, seed);
        mono.setType (1);
        mono.setStereo (false);
        mono.setNoteAndQ (100.0f, 1.0f); // white ignores note and Q
        ReferenceLcg reference{ seed };
        for (int i = 0; i < 1000; ++i)
        {
            mono.render();
            const float expected = whiteFrom (reference.next());
            ASSERT_FLOAT_EQ (mono.getOutput()[0], expected) << i;
            ASSERT_EQ (mono.getOutput()[1], mono.getOutput()[0]);
        }

        // Stereo: one draw per channel, in channel order.
        NoiseOscillator stereo (2, 2, seed);
        stereo.setType (1);
        ReferenceLcg again{ seed };
        for (int i = 0; i < 500; ++i)
        {
            stereo.render();
            ASSERT_FLOAT_EQ (stereo.getOutput()[0], whiteFrom (again.next()));
            ASSERT_FLOAT_EQ (stereo.getOutput()[1], whiteFrom (again.next()));
        }
    }
}

TEST (EngineNoiseOscillator, SpectralSlopesOfTheTypes)
{
    // Cutoff note 81 (880 Hz) at 132.3 kHz, Q factor 1: slopes in dB per octave measured between
    // the octaves well below and well above the cutoff.
    const double fs = 132300.0;
    const double f = 880.0;
    struct Case
    {
        int type;
        double slopeBelow, slopeAbove;
        const char* name;
    };
    const Case cases[] = {
        { 1, 0.0, 0.0, "White" },
        { 2, 6.0, -6.0, "BP6/6dB" },
        { 4, 12.0, -6.0, "BP12/6dB" },
        { 5, 12.0, -12.0, "BP12/12dB" },
        { 6, 0.0, -12.0, "LP12dB" },
        { 7, 12.0, 0.0, "HP12dB" },
    };
    for (const auto& c : cases)
    {
        NoiseOscillator noise (1, 1, 1);
        noise.setSampleRate ((float) fs);
        noise.setType (c.type);
        noise.setNoteAndQ (81.0f, 0.0f);
        const auto s = averagedSpectrum (noise, 12);
        const double below = (levelAt (s, fs, f / 2) - levelAt (s, fs, f / 8)) / 2.0;
        const double above = (levelAt (s, fs, f * 16) - levelAt (s, fs, f * 4)) / 2.0;
        EXPECT_NEAR (below, c.slopeBelow, 1.0) << c.name;
        EXPECT_NEAR (above, c.slopeAbove, 1.0) << c.name;
    }

    // BP12/3dB: 12 dB per octave below, then a gentle tilt of about 3 dB per octave above.
    NoiseOscillator noise (1, 1, 1);
    noise.setSampleRate ((float) fs);
    noise.setType (3);
    noise.setNoteAndQ (81.0f, 0.0f);
    const auto s = averagedSpectrum (noise, 12);
    EXPECT_NEAR ((levelAt (s, fs, f / 2) - levelAt (s, fs, f / 8)) / 2.0, 12.0, 1.0);
    const double tilt = (levelAt (s, fs, f * 16) - levelAt (s, fs, f * 2)) / 3.0;
    EXPECT_LT (tilt, -2.0);
    EXPECT_GT (tilt, -4.5);
}

TEST (EngineNoiseOscillator, NegativeBurstsPlayOnlyTheBursts)
{
    const float fs = 44100.0f;
    NoiseOscillator noise (1, 1, 5);
    noise.setSampleRate (fs);
    noise.setType (1);
    noise.setBurst (-1.0f);
    EXPECT_NEAR (noise.getBurstProbability(), 1.0f / (fs * 0.00505f), 1e-9f);

    // Between bursts the gain is 0; in a burst it lies in 1..4.
    long silentRuns = 0, silentSamples = 0;
    bool silent = false;
    const int total = (int) fs * 20;
    for (int i = 0; i < total; ++i)
    {
        noise.render();
        const float y = noise.getOutput()[0];
        const float g = noise.getCurrentGain();
        ASSERT_TRUE (g == 0.0f || (g >= 1.0f && g <= 4.0f)) << g;
        ASSERT_LE (std::abs (y), 4.0f * std::sqrt (3.0f) + 1e-4f);
        if (g == 0.0f)
        {
            ASSERT_EQ (y, 0.0f);
            ++silentSamples;
            if (! silent)
                ++silentRuns;
        }
        silent = g == 0.0f;
    }
    // A burst starts with probability 1 / (0.00505 fs) per silent sample: the gaps average about
    // 5 ms (a little more: bursts drawn shorter than one sample end at once).
    const double meanGap = (double) silentSamples / (double) silentRuns / fs;
    EXPECT_GT (meanGap, 0.0048);
    EXPECT_LT (meanGap, 0.0060);
    EXPECT_GT (silentSamples, total / 10);
}

TEST (EngineNoiseOscillator, PositiveBurstsOnlyRaiseTheLevel)
{
    NoiseOscillator noise (1, 1, 9);
    noise.setType (1);
    noise.setBurst (0.5f);
    EXPECT_NEAR (noise.getBurstProbability(), 0.0625f / (44100.0f * 0.00505f), 1e-9f);
    bool sawBurst = false;
    for (int i = 0; i < 441000; ++i)
    {
        noise.render();
        ASSERT_GE (noise.getCurrentGain(), 1.0f);
        ASSERT_LE (noise.getCurrentGain(), 4.0f);
        sawBurst = sawBurst || noise.getCurrentGain() > 1.0f;
    }
    EXPECT_TRUE (sawBurst);

    // Burst 0: gain 1 and exactly one draw per sample (the sequence stays the plain one).
    noise.setBurst (0.0f);
    noise.render();
    EXPECT_EQ (noise.getCurrentGain(), 1.0f);
}

TEST (EngineNoiseOscillator, SettingsAndRates)
{
    NoiseOscillator noise (2, 2, 0);
    noise.setNoteAndQ (60.0f, 2.0f);
    EXPECT_FLOAT_EQ (noise.getResonanceFactor(), 16.0f);
    noise.setNoteAndQ (60.0f, -1.0f);
    EXPECT_FLOAT_EQ (noise.getResonanceFactor(), 1.0f);

    noise.setType (6);
    const auto before = noise.getFilters().getFilter (0).getTarget();
    noise.setSampleRate (96000.0f); // a rate change alone keeps the design
    const auto after = noise.getFilters().getFilter (0).getTarget();
    EXPECT_EQ (before.b0, after.b0);
    EXPECT_EQ (before.a1, after.a1);

    for (float fs : { 22050.0f, 384000.0f })
        for (int type = 0; type <= 9; ++type)
        {
            NoiseOscillator n (2, 2, 1);
            n.setSampleRate (fs);
            n.setType (type);
            n.setBurst (-0.3f);
            for (float note : { -10.0f, 40.0f, 135.0f, 160.0f })
            {
                n.setNoteAndQ (note, 1.0f);
                for (int i = 0; i < 2000; ++i)
                {
                    n.render();
                    ASSERT_TRUE (std::isfinite (n.getOutput()[0]) && std::isfinite (n.getOutput()[1]))
                        << fs << " " << type << " " << note;
                }
            }
        }
}
