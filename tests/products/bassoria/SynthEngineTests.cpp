#include "EngineTestSignals.h"

#include <bassoria/engine/SynthEngine.h>

#include <dsp/NoiseGenerator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Env = EnvelopeGenerator;

int rateFactorFor (float fs, bool eco)
{
    if (fs <= 60000.0f)
        return eco ? 1 : 3;
    if (fs <= 120000.0f)
        return eco ? -2 : 2;
    return eco ? -3 : 1;
}

// The engine as the processor builds it (5 voices, 1 layer, 3 oscillators, 1 noise source,
// 2 LFOs, 1 gate of 16 steps, 1 envelope) with a plain patch: a sine on oscillator 0 at full
// level, the filter off, an amplifier envelope that opens within a millisecond and holds.
struct EngineFixture
{
    explicit EngineFixture (float fs = 48000.0f, bool eco = false, int channels = 1)
        : engine (5, 1, 3, 1, 2, 1, 16, 1, channels, 2)
        , sampleRate (fs)
    {
        engine.setSampleRate (fs);
        engine.setControlDivider ((int) (fs / 5000.0f + 0.5f));
        engine.setRateFactor (rateFactorFor (fs, eco));
        engine.enableInterpolation();
        auto& s = settings();
        s.ampAttack = 0.001f;
        s.ampDecay = 0.01f;
        s.ampSustain = 1.0f;
        s.ampRelease = 0.05f;
        setRamp (s.oscillators[0].pulseWidth, 0.5f);
        engine.setVcoWaveform (0, 0, 15);
        engine.finishPendingTables();
    }

    LayerSettings& settings() { return *engine.getLayerSettings (0); }

    static void setRamp (LinearRamp& ramp, float value)
    {
        ramp.setTarget (value);
        ramp.jumpToTarget();
    }

    std::vector<float> render (int numSamples, int blockSize = 512)
    {
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
        float* channels[2] = { left.data(), right.data() };
        for (int pos = 0; pos < numSamples; pos += blockSize)
        {
            const int n = std::min (blockSize, numSamples - pos);
            engine.render (channels, n, pos);
        }
        lastRight = right;
        return left;
    }

    SynthVoice& voice (int v) { return *engine.getVoice (v); }
    int stage (int v) { return voice (v).layers[0]->getAmpEnvelope().getStage(); }

    SynthEngine engine;
    float sampleRate;
    std::vector<float> lastRight;
};

size_t powerOfTwoAtLeast (double n)
{
    size_t p = 1;
    while ((double) p < n)
        p <<= 1;
    return p;
}

// Pitch in semitones at the middle of every period between rising zero crossings.
struct PitchPoint
{
    double seconds, note;
};

std::vector<PitchPoint> trackPitch (const std::vector<float>& x, double fs)
{
    std::vector<PitchPoint> points;
    double previous = -1.0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (previous >= 0.0)
            {
                const double hz = fs / (t - previous);
                points.push_back ({ 0.5 * (t + previous) / fs, 69.0 + 12.0 * std::log2 (hz / 440.0) });
            }
            previous = t;
        }
    }
    return points;
}

double firstTimeAbove (const std::vector<PitchPoint>& points, double note, double after)
{
    for (const auto& p : points)
        if (p.seconds > after && p.note >= note)
            return p.seconds;
    return -1.0;
}

double measuredFrequency (EngineFixture& f, double seconds, double lo, double hi)
{
    const auto n = powerOfTwoAtLeast (f.sampleRate * seconds);
    const auto out = f.render ((int) n);
    return engine_test::peakFrequency (out, f.sampleRate, lo, hi);
}
} // namespace

//==================================================================================================
// Pitch, rates and blocks

TEST (SynthEngine, NoteFortyFiveSoundsAtOneHundredTenHertzAtEveryRate)
{
    struct Case
    {
        float fs;
        bool eco;
    };
    const Case cases[] = { { 44100.0f, false }, { 96000.0f, false }, { 44100.0f, true }, { 96000.0f, true }, { 192000.0f, true }, { 22050.0f, false }, { 384000.0f, false } };
    for (const auto& c : cases)
    {
        EngineFixture f (c.fs, c.eco);
        f.engine.handleNote (45, 100, true);
        f.render ((int) (0.05f * c.fs));
        EXPECT_NEAR (measuredFrequency (f, 0.35, 100.0, 120.0), 110.0, 0.055) << c.fs << (c.eco ? " eco" : "");
    }
}

TEST (SynthEngine, RatesFollowTheFactorAndDivider)
{
    EngineFixture f (44100.0f);
    EXPECT_EQ (f.engine.getControlDivider(), 9);
    EXPECT_FLOAT_EQ (f.engine.getControlRate(), 4900.0f);
    EXPECT_FLOAT_EQ (f.engine.getVoiceRate(), 132300.0f);
    EXPECT_FLOAT_EQ (f.voice (0).layers[0]->getSampleRate(), 132300.0f);
    EXPECT_FLOAT_EQ (f.voice (0).envelopes[0]->getRate(), 4900.0f);
    EXPECT_EQ (f.engine.getPitchBendRamp().getRampLength(), 49);
    EXPECT_EQ (f.settings().cutoffNote.getRampLength(), 123);

    f.engine.setRateFactor (-2);
    EXPECT_FLOAT_EQ (f.engine.getVoiceRate(), 22050.0f);
    f.engine.setSampleRate (96000.0f);
    EXPECT_FLOAT_EQ (f.engine.getVoiceRate(), 48000.0f);

    // The oversampling decimator's passband ends at 20 kHz, and below 0.45 of the output rate.
    EngineFixture low (44100.0f);
    EXPECT_FLOAT_EQ (low.engine.getDecimatorPassbandHz(), 19845.0f);
    EngineFixture high (96000.0f);
    EXPECT_FLOAT_EQ (high.engine.getDecimatorPassbandHz(), 20000.0f);
}

TEST (SynthEngine, ASingleSampleBlockStillTicksTheControlRate)
{
    EngineFixture f (48000.0f);
    ASSERT_EQ (f.engine.getControlCounter(), 0);
    f.render (1, 1);
    EXPECT_EQ (f.engine.getControlCounter(), 1);

    // Blocks of 1, 7 and 512 samples give the same audio, sample for sample.
    std::vector<std::vector<float>> outputs;
    for (int blockSize : { 1, 7, 512 })
    {
        EngineFixture g (48000.0f);
        g.engine.handleNote (50, 100, true);
        auto a = g.render (999, blockSize);
        g.engine.handleNote (50, 0, false);
        auto b = g.render (1500, blockSize);
        a.insert (a.end(), b.begin(), b.end());
        outputs.push_back (a);
    }
    EXPECT_EQ (outputs[0], outputs[1]);
    EXPECT_EQ (outputs[0], outputs[2]);

    // A render of 0 samples writes nothing.
    float sentinel = 123.0f;
    float* channel[2] = { &sentinel, &sentinel };
    f.engine.render (channel, 0, 0);
    EXPECT_EQ (sentinel, 123.0f);
}

TEST (SynthEngine, GlideOfFiftyMillisecondsMeasuredByPitch)
{
    struct Case
    {
        int playMode;
        double expectedSeconds; // from 10 % to 90 % of the way
        double tolerance;
    };
    // Note 69 to 81 (440 to 880 Hz): the pitch moves linearly in semitones over 50 ms, so from
    // 10 % to 90 % of the way takes 40 ms. Mode 0 never glides: its second note starts at once.
    const Case cases[] = { { 2, 0.040, 0.0015 }, { 1, 0.040, 0.0015 }, { 0, 0.0, 0.0015 } };
    for (const auto& c : cases)
    {
        EngineFixture f (48000.0f);
        f.engine.setPlayMode (c.playMode);
        f.engine.setGlideTime (0.05f);
        f.engine.handleNote (69, 100, true);
        auto out = f.render (9600);
        if (c.playMode == 0)
        {
            // A second voice would sound the second note beside the first: let the first end.
            f.engine.handleNote (69, 0, false);
            f.render (48000);
            out.assign (out.size(), 0.0f);
        }
        f.engine.handleNote (81, 100, true); // overlapping: legato in mode 1
        auto more = f.render (14400);
        out.insert (out.end(), more.begin(), more.end());

        const auto points = trackPitch (out, 48000.0);
        const double t10 = firstTimeAbove (points, 70.2, 0.19);
        const double t90 = firstTimeAbove (points, 79.8, 0.19);
        ASSERT_GT (t10, 0.19) << c.playMode;
        EXPECT_NEAR (t90 - t10, c.expectedSeconds, c.tolerance) << c.playMode;
        EXPECT_NEAR (points.back().note, 81.0, 0.03) << c.playMode;
    }
}

//==================================================================================================
// Note handling

TEST (SynthEngine, PolyVoiceChoiceAndStealing)
{
    EngineFixture f;
    f.settings().ampAttack = 5.0f; // every voice stays in its attack
    f.settings().ampRelease = 0.5f;
    const int notes[] = { 40, 50, 60, 70, 80 };
    for (int n : notes)
        f.engine.handleNote (n, 100, true);
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ (f.voice (v).key.note, notes[v]) << "fresh voices cost 0: first free one wins";

    // A sixth note near 60: every voice in its attack weighs 1, so the nearest note is taken.
    f.render (480);
    f.engine.handleNote (62, 90, true);
    EXPECT_EQ (f.voice (2).key.note, 62);
    EXPECT_EQ (f.voice (2).key.velocity, 90);

    // The voice of 80 released and faded to a low level costs less than a near voice in attack.
    f.engine.handleNote (80, 0, false);
    EXPECT_EQ (f.stage (4), Env::stageRelease);
    f.render (48000);
    ASSERT_LT (f.voice (4).layers[0]->getAmpEnvelope().getOutput(), 0.1f);
    ASSERT_EQ (f.stage (0), Env::stageAttack);
    f.engine.handleNote (42, 100, true);
    EXPECT_EQ (f.voice (4).key.note, 42);
    EXPECT_EQ (f.voice (0).key.note, 40);

    // A note that a releasing voice still holds reuses that voice and retriggers it.
    f.engine.handleNote (42, 0, false);
    EXPECT_EQ (f.stage (4), Env::stageRelease);
    f.engine.handleNote (42, 100, true);
    EXPECT_EQ (f.stage (4), Env::stageAttack);

    // A note-off for a note no voice holds is dropped.
    f.engine.handleNote (99, 0, false);
    for (int v = 0; v < 5; ++v)
        EXPECT_TRUE (f.voice (v).key.gate);
}

TEST (SynthEngine, MonoModesGlideAndLegatoThroughTheNoteStack)
{
    // C (48) held, E (52) pressed, E released, C released.
    struct Step
    {
        int note, velocity;
        bool on;
        int expectedNote;
        bool gate;
        bool restarts; // the amplifier envelope goes back to its attack
        bool glides;   // the glide ramp runs towards the note
    };
    struct Case
    {
        int mode;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { 1, { { 48, 80, true, 48, true, true, false }, { 52, 110, true, 52, true, false, true }, { 52, 0, false, 48, true, false, true }, { 48, 0, false, 48, false, false, false } } },
        // Mode 2 glides even into the first note: from the reset value 64.
        { 2, { { 48, 80, true, 48, true, true, true }, { 52, 110, true, 52, true, true, true }, { 52, 0, false, 48, true, false, true }, { 48, 0, false, 48, false, false, false }, { 55, 90, true, 55, true, true, true } } },
    };

    for (const auto& c : cases)
    {
        EngineFixture f;
        f.engine.setPlayMode (c.mode);
        f.engine.setGlideTime (0.05f);
        f.settings().ampDecay = 1.0f;
        f.settings().ampSustain = 0.5f;
        EXPECT_EQ (f.engine.getActiveVoiceCount(), 1);
        int index = 0;
        for (const auto& s : c.steps)
        {
            f.render (4800); // 100 ms: the envelope is past its attack, any glide has ended
            f.engine.handleNote (s.note, s.velocity, s.on);
            const auto& v = f.voice (0);
            const std::string where = "mode " + std::to_string (c.mode) + " step " + std::to_string (index++);
            EXPECT_EQ (v.key.note, s.expectedNote) << where;
            EXPECT_EQ (v.key.gate, s.gate) << where;
            if (s.gate)
            {
                EXPECT_EQ (f.stage (0) == Env::stageAttack, s.restarts) << where;
                EXPECT_FLOAT_EQ (v.glide.getTarget(), (float) s.expectedNote) << where;
                EXPECT_EQ (v.glide.isRunning(), s.glides) << where;
            }
            else
            {
                EXPECT_EQ (f.stage (0), Env::stageRelease) << where;
            }
        }
        // Falling back to C took C's velocity.
        if (c.mode == 1)
            EXPECT_EQ (f.voice (0).key.velocity, 80);
    }
}

TEST (SynthEngine, ThirtyThreeHeldNotesOverwriteTheOldestEntry)
{
    EngineFixture f;
    f.engine.setPlayMode (2);
    for (int n = 0; n < 33; ++n)
        f.engine.handleNote (40 + n, 100, true);

    // The first note went to entry 1; the 33rd wrapped round onto it.
    EXPECT_EQ (f.engine.getNoteStackTop(), 1);
    EXPECT_EQ (f.engine.getNoteStackEntry (1).note, 72);
    bool firstStillThere = false;
    for (int i = 0; i < 32; ++i)
        firstStillThere = firstStillThere || f.engine.getNoteStackEntry (i).note == 40;
    EXPECT_FALSE (firstStillThere);

    // Releasing the sounding note falls back to the one pushed before it.
    f.engine.handleNote (72, 0, false);
    EXPECT_EQ (f.voice (0).key.note, 71);
    EXPECT_TRUE (f.voice (0).key.gate);

    // A one-voice engine uses the note stack in play mode 0 too.
    SynthEngine single (1, 1, 3, 1, 2, 1, 16, 1, 1, 2);
    EXPECT_EQ (single.getPlayMode(), 2);
    single.setPlayMode (0);
    single.handleNote (48, 100, true);
    single.handleNote (52, 100, true);
    single.handleNote (52, 0, false);
    EXPECT_EQ (single.getVoice (0)->key.note, 48);
    EXPECT_TRUE (single.getVoice (0)->key.gate);
}

TEST (SynthEngine, SustainPedalHoldsAndReleases)
{
    EngineFixture f;
    f.settings().ampSustain = 0.5f;
    f.engine.handleNote (50, 100, true);
    f.render (4800);
    f.engine.setSustain (true);
    f.engine.handleNote (50, 0, false);
    EXPECT_FALSE (f.voice (0).key.gate);
    f.render (4800);
    EXPECT_EQ (f.stage (0), Env::stageSustain);

    // The same note again while sustained retriggers its voice.
    f.engine.handleNote (50, 100, true);
    EXPECT_EQ (f.stage (0), Env::stageAttack);
    EXPECT_TRUE (f.voice (0).key.gate);
    f.engine.handleNote (50, 0, false);

    f.engine.setSustain (false);
    EXPECT_EQ (f.stage (0), Env::stageRelease);
}

TEST (SynthEngine, AllNotesOffThenReleaseLeavesNoStuckNote)
{
    for (int mode : { 1, 2 })
    {
        EngineFixture f;
        f.engine.setPlayMode (mode);
        f.engine.handleNote (48, 100, true);
        f.engine.handleNote (52, 100, true);
        f.render (480);
        f.engine.allNotesOff();
        EXPECT_FALSE (f.voice (0).key.gate);
        EXPECT_EQ (f.stage (0), Env::stageRelease);

        // The host releases the keys afterwards: nothing may start sounding again.
        f.engine.handleNote (52, 0, false);
        f.engine.handleNote (48, 0, false);
        EXPECT_FALSE (f.voice (0).key.gate) << mode;
        f.render (48000);
        EXPECT_TRUE (f.voice (0).layers[0]->getAmpEnvelope().isIdle()) << mode;

        // And a new note plays normally.
        f.engine.handleNote (55, 100, true);
        EXPECT_TRUE (f.voice (0).key.gate);
        EXPECT_EQ (f.voice (0).key.note, 55);
    }
}

TEST (SynthEngine, RandomOffsetsComeFromSeedEight)
{
    EngineFixture f;
    const float amounts[] = { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f };
    for (int k = 0; k < 3; ++k)
        f.engine.setRandomVcoNote (0, k, amounts[k]);
    f.engine.setRandomNoiseNote (0, 0, amounts[3]);
    f.engine.setRandomVcfNote (0, amounts[4]);

    CDSP::NoiseGenerator reference (8);
    f.engine.handleNote (50, 100, true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (f.voice (0).randomOffsets[(size_t) i], reference.nextGaussian() * amounts[i]) << i;

    // The next note-on draws the next five values; a note-off that closes the gate draws none.
    f.engine.handleNote (50, 0, false);
    f.engine.handleNote (52, 100, true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (f.voice (1).randomOffsets[(size_t) i], reference.nextGaussian() * amounts[i]) << i;
}

TEST (SynthEngine, PlayModeChangeStopsEverythingUnchangedDoesNothing)
{
    EngineFixture f;
    f.engine.handleNote (50, 100, true);
    f.render (480);
    f.engine.setPlayMode (0);
    EXPECT_TRUE (f.voice (0).key.gate);
    f.engine.setPlayMode (2);
    EXPECT_FALSE (f.voice (0).key.gate);
    EXPECT_TRUE (f.voice (0).layers[0]->getAmpEnvelope().isIdle());
    EXPECT_EQ (f.voice (0).key.note, 255);
    EXPECT_EQ (f.engine.getActiveVoiceCount(), 1);
}

TEST (SynthEngine, ResetLeavesTableBuildsToTheTimeSlicedBuild)
{
    EngineFixture f (48000.0f);
    f.engine.setVcoWaveform (0, 1, 23);
    f.engine.reset();
    EXPECT_TRUE (f.engine.getWavetableBank().isAnyPending());
    // 512-sample blocks at 144 kHz voice rate buy about 18 steps each; 256 steps finish it.
    f.render (512 * 16);
    EXPECT_FALSE (f.engine.getWavetableBank().isAnyPending());
}

//==================================================================================================
// Modulation matrix

TEST (SynthEngine, PitchBendRaisesEveryOscillatorWithinTenMilliseconds)
{
    EngineFixture f (48000.0f);
    f.engine.setBendVcoNote (0, 0, 2.0f);
    f.engine.handleNote (45, 100, true);
    f.render (2400);
    f.engine.setPitchBend (1.0f);
    f.render (480); // 10 ms
    // Two semitones: 123.47 Hz, within the 0.33 % of the oscillator's fast power of two.
    EXPECT_NEAR (f.voice (0).layers[0]->getOscillator (0).getFrequencyHz(), 123.47f, 0.41f);
    EXPECT_NEAR (measuredFrequency (f, 0.3, 110.0, 135.0), f.voice (0).layers[0]->getOscillator (0).getFrequencyHz(), 0.07);
}

TEST (SynthEngine, LfoToPitchSwingsByItsAmount)
{
    EngineFixture f (48000.0f);
    f.engine.setLfoWaveform (0, 1); // sine
    f.engine.setLfoFrequency (0, 2.0f);
    f.engine.setLfoVcoNote (0, 0, 0, 12.0f);
    f.engine.handleNote (57, 100, true);
    float lowest = 1e9f, highest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        f.render (240);
        const float hz = f.voice (0).layers[0]->getOscillator (0).getFrequencyHz();
        lowest = std::min (lowest, hz);
        highest = std::max (highest, hz);
    }
    EXPECT_NEAR (highest, 440.0f, 3.0f);
    EXPECT_NEAR (lowest, 110.0f, 1.0f);

    // Waveform 0 takes the LFO out; setting a waveform again restores it.
    f.engine.setLfoWaveform (0, 0);
    f.render (480);
    EXPECT_NEAR (f.voice (0).layers[0]->getOscillator (0).getFrequencyHz(), 220.0f, 0.01f);
    f.engine.setLfoWaveform (0, 1);
    f.render (4800);
    EXPECT_GT (std::abs (f.voice (0).layers[0]->getOscillator (0).getFrequencyHz() - 220.0f), 1.0f);
}

TEST (SynthEngine, EnvelopeAndGateScaleTheOscillatorLevel)
{
    EngineFixture f (48000.0f);
    f.engine.setEnvelopeEnabled (0, true);
    f.engine.setEnvAttack (0, 0.001f);
    f.engine.setEnvDecay (0, 0.2f);
    f.engine.setEnvSustain (0, 0.5f);
    f.engine.setEnvVcoLevel (0, 0, 0, 1.0f);
    f.engine.handleNote (57, 100, true);
    for (int i = 0; i < 10; ++i)
    {
        f.render (480);
        const float e = f.voice (0).envelopes[0]->getOutput();
        EXPECT_NEAR (f.voice (0).layers[0]->getOscillatorLevel (0), e, 1e-5f) << "depth 1: the envelope itself";
    }
    f.engine.setEnvVcoLevel (0, 0, 0, 0.5f);
    f.render (480);
    const float e = f.voice (0).envelopes[0]->getOutput();
    EXPECT_NEAR (f.voice (0).layers[0]->getOscillatorLevel (0), 0.5f + 0.5f * e, 1e-5f);

    // Gate level amount 1, bipolar: factor 0 on a step of level 0, 2 on a step of level 1.
    f.engine.setEnvVcoLevel (0, 0, 0, 0.0f);
    f.engine.setGateVcoLevel (0, 0, 0, 1.0f);
    f.engine.setGateEnabled (0, true);
    f.engine.setGateLength (0, 2);
    f.engine.setGateStepLevel (0, 0, 0.0f);
    f.engine.setGateStepLevel (0, 1, 1.0f);
    f.engine.setGateFrequency (0, 0.0f);
    for (auto [phase, factor] : { std::pair { 0.25, 0.0f }, std::pair { 0.75, 2.0f } })
    {
        f.engine.setGatePhase (0, phase);
        f.render (480);
        EXPECT_NEAR (f.voice (0).layers[0]->getOscillatorLevel (0), factor, 1e-4f) << phase;
    }
}

TEST (SynthEngine, FilterRoutesFromPressureWheelAndEnvelope)
{
    EngineFixture f (48000.0f);
    auto& s = f.settings();
    s.filterType = 1;
    EngineFixture::setRamp (s.cutoffNote, 0.0f);
    f.engine.setPressureVcfNote (0, 20.0f);
    f.engine.setWheelVcfNote (0, -10.0f);
    f.engine.handleNote (40, 100, true);
    f.render (480);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 64.0f, 1e-4f);
    f.engine.setPressure (0.5f);
    f.render (960);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 74.0f, 1e-3f);
    f.engine.setModWheel (1.0f);
    f.render (960);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 64.0f, 1e-3f);

    // An LFO whose envelope index names a disabled envelope modulates at full depth.
    f.engine.setPressure (0.0f);
    f.engine.setModWheel (0.0f);
    f.engine.setLfoWaveform (0, 5); // square
    f.engine.setLfoFrequency (0, 1.0f);
    f.engine.setLfoEnvelope (0, 0);
    f.engine.setLfoVcfNote (0, 0, 10.0f);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        f.render (480);
        highest = std::max (highest, f.voice (0).layers[0]->getCutoffNote());
    }
    EXPECT_NEAR (highest, 74.0f, 0.05f);

    // With the filter type 0 no filter modulation is computed.
    s.filterType = 0;
    f.render (480);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 64.0f, 1e-4f);
}

TEST (SynthEngine, OutOfRangeIndicesAreIgnored)
{
    EngineFixture f (48000.0f);
    f.engine.setLfoVcoNote (0, 3, 0, 12.0f); // there are three oscillators: 0..2
    f.engine.setBendVcoNote (1, 0, 12.0f);   // one layer
    f.engine.setLfoVcoNote (0, 0, 2, 12.0f); // two LFOs
    f.engine.setLfoWaveform (2, 1);
    f.engine.setGateEnabled (1, true);
    f.engine.setEnvelopeEnabled (1, true);
    f.engine.setVcoWaveform (0, 3, 1);
    EXPECT_EQ (f.engine.getLayerSettings (1), nullptr);
    f.engine.setPitchBend (1.0f);
    f.engine.handleNote (45, 100, true);
    f.engine.handleNote (200, 100, true);
    f.render (4800);
    EXPECT_NEAR (f.voice (0).layers[0]->getOscillator (0).getFrequencyHz(), 110.0f, 0.01f);
    EXPECT_FALSE (f.voice (1).key.gate);
}

//==================================================================================================
// Decimation and robustness

namespace
{
// Power at the frequencies where partials k x f0 between 25 and 43 kHz (k = 6..10) fold back to
// when one sample in three is kept at 44.1 kHz: 44100 - k f0, relative to the whole tone.
double foldedPowerDb (int rateFactor)
{
    // A sine near 4.3 kHz with phase modulation of half a cycle: sidebands up to 40 kHz and more.
    EngineFixture f (44100.0f);
    f.engine.setRateFactor (rateFactor);
    auto& osc = f.settings().oscillators[0];
    EngineFixture::setRamp (osc.fmRatio, 1.0f);
    EngineFixture::setRamp (osc.fmDepth, 0.5f);
    // 44100 = (10 + 1/3) f0: folded partials land a third of f0 off the harmonics, while what the
    // oscillator itself folds at the voice rate (3 x 44100) lands on harmonics and is not counted.
    const double f0 = 44100.0 * 3.0 / 31.0;
    osc.pitchOffset = (float) (69.0 + 12.0 * std::log2 (f0 / 440.0)) - 60.0f;
    f.engine.handleNote (60, 100, true);
    f.render (4410);
    // Steer the pitch offset until the oscillator runs at f0 (its power of two is approximate).
    for (int i = 0; i < 8; ++i)
    {
        const double hz = f.voice (0).layers[0]->getOscillator (0).getFrequencyHz();
        osc.pitchOffset += (float) (12.0 * std::log2 (f0 / hz));
        f.render (441);
    }
    EXPECT_NEAR (f.voice (0).layers[0]->getOscillator (0).getFrequencyHz(), f0, 0.1);
    f.render (4410);
    const auto out = f.render (65536);

    const auto spectrum = engine_test::powerSpectrum (out);
    double total = 0.0, folded = 0.0;
    for (double p : spectrum)
        total += p;
    for (int k = 6; k <= 10; ++k)
        folded += engine_test::bandPower (spectrum, out.size(), 44100.0, 44100.0 - k * f0, 4);
    return 10.0 * std::log10 (folded / total);
}
} // namespace

TEST (SynthEngine, OversamplingKeepsTheAliasesOfABrightFmToneOutOfTheBand)
{
    // Without oversampling the folded partials are plainly there; with it they are gone.
    EXPECT_GT (foldedPowerDb (1), -40.0);
    EXPECT_LT (foldedPowerDb (3), -95.0);
}

TEST (SynthEngine, NothingButFiniteSamplesWhileSweepingEverything)
{
    EngineFixture f (44100.0f, true, 2);
    auto& s = f.settings();
    for (int k = 0; k < 3; ++k)
    {
        auto& o = s.oscillators[(size_t) k];
        EngineFixture::setRamp (o.unisonLevel, 1.0f);
        o.unisonCount = (uint8_t) (4 * k); // none, 4 and 8 unison phases
        o.detune = 1.0f;
        o.lowPath = 1;
        o.hardSync = k > 0 ? 1 : 0;
        o.punchAmount = 24.0f;
        o.punchTime = 0.02f;
        EngineFixture::setRamp (o.fmDepth, 3.0f);
        EngineFixture::setRamp (o.fmRatio, 1.5f + (float) k);
        for (int l = 0; l < 2; ++l)
        {
            f.engine.setLfoVcoNote (0, k, l, 24.0f);
            f.engine.setLfoVcoPwm (0, k, l, 1.0f);
            f.engine.setLfoVcoFm (0, k, l, 1.0f);
            f.engine.setLfoVcoLevel (0, k, l, 1.0f);
            f.engine.setLfoVcoPan (0, k, l, 1.0f);
            f.engine.setWheelVibrato (0, k, l, 12.0f);
        }
        f.engine.setEnvVcoNote (0, k, 0, 48.0f);
        f.engine.setEnvVcoFm (0, k, 0, 1.0f);
        f.engine.setGateVcoNote (0, k, 0, 24.0f);
        f.engine.setGateVcoLevel (0, k, 0, 1.0f);
        f.engine.setBendVcoNote (0, k, 36.0f);
        f.engine.setWheelVcoFm (0, k, 1.0f);
        f.engine.setRandomVcoNote (0, k, 1.0f);
    }
    auto& n = s.noiseSources[0];
    n.burst = -1.0f;
    EngineFixture::setRamp (n.resonance, 1.0f);
    f.engine.setLfoNoiseLevel (0, 0, 0, 1.0f);
    f.engine.setEnvNoisePan (0, 0, 0, 1.0f);
    f.engine.setBendNoiseNote (0, 0, 36.0f);
    f.engine.setLfoVcfNote (0, 0, 60.0f);
    f.engine.setEnvVcfNote (0, 0, 100.0f);
    f.engine.setGateVcfQ (0, 0, 1.0f);
    f.engine.setPressureVcfQ (0, 1.0f);
    f.engine.setLfoLfoSpeed (0, 1, 3.0f);
    f.engine.setLfoLfoSpeed (1, 0, -3.0f);
    f.engine.setWheelLfoSpeed (0, 2.0f);
    EngineFixture::setRamp (s.resonance, 1.0f);
    EngineFixture::setRamp (s.drive, 1.0f);
    s.supercharge = 1;
    s.keyTracking = 1.0f;
    f.engine.setEnvelopeEnabled (0, true);
    f.engine.setEnvLooping (0, true);
    f.engine.setEnvAttack (0, 0.01f);
    f.engine.setEnvDecay (0, 0.05f);
    f.engine.setGateEnabled (0, true);
    f.engine.setGateFrequency (0, 7.0f);
    for (int st = 0; st < 16; ++st)
    {
        f.engine.setGateStepLevel (0, st, (float) (st % 3) * 0.5f);
        f.engine.setGateStepShape (0, st, st % 3);
    }
    f.engine.setLfoWaveform (0, 3);
    f.engine.setLfoFrequency (0, 9.0f);
    f.engine.setLfoWaveform (1, 28);
    f.engine.setLfoFrequency (1, 31.0f);

    const int blocks = 44100 * 10 / 441;
    int waveform = 1, filterType = 0;
    for (int b = 0; b < blocks; ++b)
    {
        if (b % 30 == 0)
        {
            for (int k = 0; k < 3; ++k)
                f.engine.setVcoWaveform (0, k, (waveform + 10 * k) % 31 + 1);
            ++waveform;
            s.filterType = (uint8_t) (filterType++ % 21);
            n.type = (uint8_t) (b / 30 % 7 + 1);
            s.saturationType = (uint8_t) (b / 30 % 2);
        }
        if (b % 7 == 0)
        {
            const int note = 24 + (b * 37) % 90;
            f.engine.handleNote (note, 1 + b % 127, true);
            if (b % 3 == 0)
                f.engine.handleNote (24 + ((b - 21) * 37 % 90 + 90) % 90, 0, false);
        }
        f.engine.setPitchBend (std::sin ((float) b * 0.05f));
        f.engine.setModWheel (0.5f + 0.5f * std::sin ((float) b * 0.031f));
        f.engine.setPressure (0.5f + 0.5f * std::cos ((float) b * 0.017f));
        const auto out = f.render (441, 441);
        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out[i]) && std::isfinite (f.lastRight[i])) << "block " << b;
            ASSERT_LT (std::abs (out[i]), 1000.0f) << "block " << b;
        }
    }
}

TEST (SynthEngine, ChannelCountChangesFollowThroughTheVoices)
{
    EngineFixture f (48000.0f, false, 1);
    f.engine.setNumChannels (2);
    EXPECT_EQ (f.engine.getNumChannels(), 2);
    EXPECT_EQ (f.voice (3).layers[0]->getNumChannels(), 2);
    f.engine.setNumChannels (3); // above the maximum: ignored
    EXPECT_EQ (f.engine.getNumChannels(), 2);
    f.settings().oscillators[0].spread = 0;
    f.engine.handleNote (57, 100, true);
    f.render (4800);
    const auto left = f.render (480);
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR (left[i], f.lastRight[i], 1e-5f); // centred: both channels alike
}

TEST (SynthEngine, HardSyncLocksTheSlaveToTheMastersPeriod)
{
    // Oscillator 0 runs silently at note 45 (110 Hz); oscillator 1 sounds 7.3 semitones higher.
    // With sync the sound repeats at the master's period, so its fundamental is 110 Hz; without
    // it the fundamental is the slave's own.
    for (bool sync : { true, false })
    {
        EngineFixture f (48000.0f);
        auto& s = f.settings();
        EngineFixture::setRamp (s.oscillators[0].level, 0.0f);
        EngineFixture::setRamp (s.oscillators[1].pulseWidth, 0.5f);
        f.engine.setVcoWaveform (0, 1, 1);
        f.engine.finishPendingTables();
        s.oscillators[1].pitchOffset = 7.3f;
        s.oscillators[1].hardSync = sync ? 1 : 0;
        f.engine.handleNote (45, 100, true);
        f.render (4800);
        const double slaveHz = f.voice (0).layers[0]->getOscillator (1).getFrequencyHz();
        ASSERT_GT (slaveHz, 160.0);
        const auto out = f.render (65536);
        const auto spectrum = engine_test::powerSpectrum (out);
        const double master = engine_test::bandPower (spectrum, out.size(), 48000.0, 110.0, 3);
        const double slave = engine_test::bandPower (spectrum, out.size(), 48000.0, slaveHz, 3);
        if (sync)
            EXPECT_GT (master, 1e-3 * slave);
        else
            EXPECT_LT (master, 1e-6 * slave);
    }
}

TEST (SynthEngine, KeySyncRestartsLfoAndGateOnNoteOn)
{
    EngineFixture f (48000.0f);
    f.engine.setLfoWaveform (0, 1);
    f.engine.setLfoFrequency (0, 3.0f);
    f.engine.setLfoKeySync (0, true);
    f.engine.setLfoWaveform (1, 1);
    f.engine.setLfoFrequency (1, 3.0f);
    f.engine.setGateEnabled (0, true);
    f.engine.setGateFrequency (0, 1.0f);
    f.engine.setGateKeySync (0, true);
    f.render (10000);
    ASSERT_GT (f.engine.getLfo (0)->getPhase(), 10.0f);
    ASSERT_GT (f.engine.getGate (0)->getPhase(), 0.1f);
    const float freePhase = f.engine.getLfo (1)->getPhase();
    f.engine.handleNote (50, 100, true);
    EXPECT_EQ (f.engine.getLfo (0)->getPhase(), 0.0f);
    EXPECT_EQ (f.engine.getGate (0)->getPhase(), 0.0f);
    EXPECT_EQ (f.engine.getLfo (1)->getPhase(), freePhase); // without key sync it runs on
}

TEST (SynthEngine, EnvelopeReadoutsAndRateChanges)
{
    EngineFixture f (48000.0f);
    f.engine.setEnvelopeEnabled (0, true);
    f.engine.setEnvAttack (0, 0.001f);
    f.engine.setEnvSustain (0, 1.0f);
    f.engine.setLfoWaveform (0, 5);
    f.engine.setLfoEnvelope (0, 0);
    f.engine.handleNote (50, 100, true);
    f.engine.handleNote (57, 100, true);
    f.render (4800);
    EXPECT_NEAR (f.engine.getEnvelopeLevel (0), 1.0f, 1e-3f);
    EXPECT_EQ (f.engine.getEnvelopeLevel (1), 0.0f);
    EXPECT_NEAR (std::abs (f.engine.getLfoDisplayValue (0)), std::abs (f.engine.getLfo (0)->getOutput()), 1e-3f);
    f.engine.setLfoWaveform (1, 0); // LFOs start as sines; waveform 0 takes one out
    EXPECT_EQ (f.engine.getLfoDisplayValue (1), 0.0f);

    // A new sample rate silences the modulation envelopes until the next note.
    f.engine.setSampleRate (44100.0f);
    EXPECT_EQ (f.engine.getEnvelopeLevel (0), 0.0f);
    EXPECT_TRUE (f.voice (0).envelopes[0]->isIdle());

    f.engine.setEnvelopeEnabled (0, false);
    EXPECT_EQ (f.engine.getEnvelopeLevel (0), 0.0f);
}

TEST (SynthEngine, AllNotesOffAlsoReleasesVoicesHeldByTheSustainPedal)
{
    EngineFixture f;
    f.settings().ampSustain = 0.5f;
    f.engine.handleNote (50, 100, true);
    f.engine.setSustain (true);
    f.engine.handleNote (50, 0, false);
    f.render (4800);
    ASSERT_EQ (f.stage (0), Env::stageSustain);
    f.engine.allNotesOff();
    EXPECT_FALSE (f.engine.isSustainOn());
    EXPECT_EQ (f.stage (0), Env::stageRelease);
    f.render (48000);
    EXPECT_TRUE (f.voice (0).layers[0]->getAmpEnvelope().isIdle());
}

TEST (SynthEngine, SilenceAfterANoteHasNoSubnormalsAndEndsInZeros)
{
    struct Case
    {
        float fs;
        bool eco;
    };
    for (const auto& c : { Case { 44100.0f, false }, Case { 96000.0f, true }, Case { 22050.0f, false } })
    {
        EngineFixture f (c.fs, c.eco, 2);
        f.engine.handleNote (40, 127, true);
        f.render ((int) (0.1f * c.fs));
        f.engine.handleNote (40, 0, false);
        const auto out = f.render ((int) (1.5f * c.fs));
        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_NE (std::fpclassify (out[i]), FP_SUBNORMAL) << c.fs << " at " << i;
            ASSERT_NE (std::fpclassify (f.lastRight[i]), FP_SUBNORMAL) << c.fs << " at " << i;
        }
        EXPECT_EQ (out.back(), 0.0f) << c.fs;
        EXPECT_EQ (f.lastRight.back(), 0.0f) << c.fs;
    }
}

TEST (SynthEngine, EachSourceReachesItsDestinationsWithItsScaling)
{
    // Sources held steady: envelope at 1 (sustain 1), gate at +1 (one flat step of level 1),
    // wheel, bend and pressure at 1; an LFO is read where it stands.
    struct Case
    {
        const char* route;
        std::function<void (SynthEngine&)> set;
        std::function<float (SynthEngine&, VoiceLayer&)> read;
        std::function<float (SynthEngine&)> expected;
    };
    const float lfoAmount = 0.2f;
    auto lfo = [] (SynthEngine& e)
    { return e.getLfo (0)->getOutput(); };
    const Case cases[] = {
        { "envelope to oscillator pan", [] (SynthEngine& e)
          { e.setEnvVcoPan (0, 0, 0, 0.25f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getOscillatorPan (0); },
          [] (SynthEngine&)
          { return 0.75f; } },
        { "gate to oscillator pan", [] (SynthEngine& e)
          { e.setGateVcoPan (0, 0, 0, -0.3f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getOscillatorPan (0); },
          [] (SynthEngine&)
          { return 0.2f; } },
        { "LFO to oscillator pan", [=] (SynthEngine& e)
          { e.setLfoVcoPan (0, 0, 0, lfoAmount); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getOscillatorPan (0); },
          [=] (SynthEngine& e)
          { return 0.5f + lfoAmount * lfo (e); } },
        { "gate to noise level", [] (SynthEngine& e)
          { e.setGateNoiseLevel (0, 0, 0, 0.5f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getNoiseLevel (0); },
          [] (SynthEngine&)
          { return 1.5f; } },
        { "envelope to noise pan", [] (SynthEngine& e)
          { e.setEnvNoisePan (0, 0, 0, -0.4f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getNoisePan (0); },
          [] (SynthEngine&)
          { return 0.1f; } },
        { "LFO to noise pan", [=] (SynthEngine& e)
          { e.setLfoNoisePan (0, 0, 0, lfoAmount); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getNoisePan (0); },
          [=] (SynthEngine& e)
          { return 0.5f + lfoAmount * lfo (e); } },
        { "envelope to filter resonance", [] (SynthEngine& e)
          { e.setEnvVcfQ (0, 0, 0.4f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getResonance(); },
          [] (SynthEngine&)
          { return 0.4f; } },
        { "gate to filter cutoff", [] (SynthEngine& e)
          { e.setGateVcfNote (0, 0, 12.0f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getCutoffNote(); },
          [] (SynthEngine&)
          { return 76.0f; } },
        { "LFO to filter resonance", [=] (SynthEngine& e)
          { e.setLfoVcfQ (0, 0, lfoAmount); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getResonance(); },
          [=] (SynthEngine& e)
          { return lfoAmount * lfo (e); } },
        { "wheel to filter resonance", [] (SynthEngine& e)
          { e.setWheelVcfQ (0, 0.3f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getResonance(); },
          [] (SynthEngine&)
          { return 0.3f; } },
        { "pressure to filter resonance", [] (SynthEngine& e)
          { e.setPressureVcfQ (0, 0.2f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getResonance(); },
          [] (SynthEngine&)
          { return 0.2f; } },
        { "wheel to pulse width", [] (SynthEngine& e)
          { e.setWheelVcoPwm (0, 0, 0.25f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getOscillator (0).getPulseWidth(); },
          [] (SynthEngine&)
          { return 0.75f; } },
        { "envelope to pitch", [] (SynthEngine& e)
          { e.setEnvVcoNote (0, 0, 0, 12.0f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getOscillator (0).getFrequencyHz(); },
          [] (SynthEngine&)
          { return 440.0f; } },
        { "gate to pitch", [] (SynthEngine& e)
          { e.setGateVcoNote (0, 0, 0, -12.0f); },
          [] (SynthEngine&, VoiceLayer& l)
          { return l.getOscillator (0).getFrequencyHz(); },
          [] (SynthEngine&)
          { return 110.0f; } },
    };

    for (const auto& c : cases)
    {
        EngineFixture f (48000.0f);
        auto& s = f.settings();
        s.filterType = 1;
        EngineFixture::setRamp (s.cutoffNote, 0.0f);
        s.noiseSources[0].type = 1;
        f.engine.setEnvelopeEnabled (0, true);
        f.engine.setEnvAttack (0, 0.0005f);
        f.engine.setEnvSustain (0, 1.0f);
        f.engine.setGateEnabled (0, true);
        f.engine.setGateLength (0, 1);
        f.engine.setGateStepLevel (0, 0, 1.0f);
        f.engine.setLfoFrequency (0, 0.3f);
        f.engine.setModWheel (1.0f);
        f.engine.setPitchBend (1.0f);
        f.engine.setPressure (1.0f);
        c.set (f.engine);
        f.engine.handleNote (57, 100, true);
        f.render (4800);
        auto& layer = *f.voice (0).layers[0];
        EXPECT_NEAR (c.read (f.engine, layer), c.expected (f.engine), 2e-3f * std::max (1.0f, std::abs (c.expected (f.engine)))) << c.route;
    }
}

TEST (SynthEngine, LfoSpeedFollowsTheWheelInOctaves)
{
    // One octave of speed per unit of the wheel: at full wheel the LFO runs twice as fast.
    double advance[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        EngineFixture f (48000.0f);
        f.engine.setLfoFrequency (0, 1.0f);
        f.engine.setLfoWaveform (1, 0);
        f.engine.setWheelLfoSpeed (0, 1.0f);
        f.engine.setModWheel (i == 0 ? 0.0f : 1.0f);
        f.render (4800);
        const double before = f.engine.getLfo (0)->getNormalisedPhase();
        f.render (4800); // 0.1 s
        advance[i] = std::fmod (f.engine.getLfo (0)->getNormalisedPhase() - before + 1.0, 1.0);
    }
    EXPECT_NEAR (advance[0], 0.1, 1e-3);
    EXPECT_NEAR (advance[1], 0.2, 2e-3);
}

TEST (SynthEngine, OversampledPathsPassTheAudioBandWithinTheRipple)
{
    // A sine keeps its level through the decimator up to the passband edge (0.5 dB ripple).
    struct Case
    {
        float fs;
        double highHz;
    };
    for (const auto& c : { Case { 44100.0f, 18000.0 }, Case { 96000.0f, 19000.0 }, Case { 22050.0f, 9000.0 } })
    {
        double rms[2] = {};
        int index = 0;
        for (double hz : { 1000.0, c.highHz })
        {
            EngineFixture f (c.fs);
            f.settings().oscillators[0].pitchOffset = (float) (69.0 + 12.0 * std::log2 (hz / 440.0)) - 60.0f;
            f.engine.handleNote (60, 100, true);
            f.render ((int) (0.05f * c.fs));
            const auto out = f.render ((int) (0.2f * c.fs));
            double sum = 0.0;
            for (float x : out)
                sum += (double) x * x;
            rms[index++] = std::sqrt (sum / (double) out.size());
        }
        EXPECT_NEAR (20.0 * std::log10 (rms[1] / rms[0]), 0.0, 0.55) << c.fs;
    }
}

TEST (SynthEngine, RateChangesWhilePlayingStayFinite)
{
    EngineFixture f (44100.0f, false, 2);
    f.settings().filterType = 6;
    EngineFixture::setRamp (f.settings().resonance, 0.9f);
    const float rates[] = { 44100.0f, 96000.0f, 22050.0f, 384000.0f, 48000.0f };
    const int factors[] = { 3, 2, -2, 1, -3 };
    int block = 0;
    for (float fs : rates)
    {
        for (int factor : factors)
        {
            f.engine.setSampleRate (fs);
            f.engine.setControlDivider ((int) (fs / 5000.0f + 0.5f));
            f.engine.setRateFactor (factor);
            f.engine.handleNote (30 + (block * 7) % 60, 100, true);
            const auto out = f.render (777, 97);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_TRUE (std::isfinite (out[i]) && std::isfinite (f.lastRight[i])) << fs << " x" << factor;
            ++block;
        }
    }
    EXPECT_FLOAT_EQ (f.engine.getControlRate(), 48000.0f / 10.0f);
    EXPECT_FLOAT_EQ (f.engine.getVoiceRate(), 16000.0f);
}

//==================================================================================================
// Output level of a single oscillator

namespace
{
double steadyRms (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += (double) v * v;
    return std::sqrt (sum / (double) x.size());
}

// A saw on oscillator 0 at full level, held at full envelope, measured once it has settled.
struct SawLevel
{
    double left, right;
};

SawLevel measureSaw (EngineFixture& f, int note)
{
    f.engine.setVcoWaveform (0, 0, 1);
    f.engine.finishPendingTables();
    f.engine.handleNote ((uint8_t) note, 100, true);
    f.render ((int) (0.1f * f.sampleRate));
    const auto left = f.render ((int) (0.2f * f.sampleRate));
    return { steadyRms (left), steadyRms (f.lastRight) };
}
} // namespace

TEST (SynthEngine, ASawLeavesTheVoiceAtTheLevelItsGainStagesGive)
{
    // The saw kernel gives the ramp 2u - 1 (rms 1/sqrt 3). On one channel the only further
    // factor is the amplifier stage at drive 0: 2 x 0.4 = 0.8. On two channels the waveform's
    // channel gain 1/sqrt 2 meets the pan law (1 - h^2) sqrt 2: 0.75 per channel at the centre
    // and 1 on the side a hard pan points to, so a hard-panned saw has the mono level. That must
    // hold however the engine came to two channels.
    const double mono = 0.8 / std::sqrt (3.0);
    struct Case
    {
        const char* name;
        int builtWith;
        std::vector<int> channelChanges;
        bool eco;
        float pan;
        double left, right;
    };
    const Case cases[] = {
        { "mono, plain rate", 1, {}, true, 0.5f, 1.0, 1.0 },
        { "mono, oversampled", 1, {}, false, 0.5f, 1.0, 1.0 },
        { "stereo as built, centre", 2, {}, false, 0.5f, 0.75, 0.75 },
        { "stereo as built, plain rate", 2, {}, true, 0.5f, 0.75, 0.75 },
        { "stereo reached from mono, centre", 1, { 2 }, false, 0.5f, 0.75, 0.75 },
        { "stereo after a round trip through mono", 2, { 1, 2 }, false, 0.5f, 0.75, 0.75 },
        { "stereo as built, hard left", 2, {}, false, 0.0f, 1.0, 0.0 },
        { "stereo as built, hard right", 2, {}, false, 1.0f, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        EngineFixture f (48000.0f, c.eco, c.builtWith);
        for (int n : c.channelChanges)
            f.engine.setNumChannels (n);
        EngineFixture::setRamp (f.settings().oscillators[0].pan, c.pan);
        const auto level = measureSaw (f, 45);
        EXPECT_NEAR (level.left, mono * c.left, 0.01 * mono) << c.name;
        if (f.engine.getNumChannels() == 2)
            EXPECT_NEAR (level.right, mono * c.right, 0.01 * mono) << c.name;
    }
}

TEST (SynthEngine, LoudnessPathAddsTwentyTimesTheTenHertzLowPass)
{
    // With the loudness flag the voice adds 20 x a 10 Hz one-pole low-pass of the saw (the gain
    // at full envelope), so low notes come out far above the plain saw. Reference: the saw's
    // harmonics 2/(pi k), each scaled by |1 + 20 (1 - a) / (1 - a e^-jW)| of the one-pole at the
    // voice rate (144 kHz here), times the amplifier stage's 0.8.
    constexpr double pi = 3.14159265358979323846;
    for (int note : { 33, 45, 57 })
    {
        EngineFixture f (48000.0f, false, 1);
        f.settings().oscillators[0].lowPath = 1;
        const double fv = f.engine.getVoiceRate();
        const double hz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
        const double w = std::min (2.0 * pi * 10.0 / fv, 2.9845131);
        const double a = 2.0 - std::cos (w) - std::sqrt ((2.0 - std::cos (w)) * (2.0 - std::cos (w)) - 1.0);
        double power = 0.0;
        for (int k = 1; k * hz < 18000.0; ++k)
        {
            const double omega = 2.0 * pi * k * hz / fv;
            const std::complex<double> lowPass = (1.0 - a) / (1.0 - a * std::polar (1.0, -omega));
            const double amplitude = 0.8 * 2.0 / (pi * k) * std::abs (1.0 + 20.0 * lowPass);
            power += 0.5 * amplitude * amplitude;
        }
        const auto level = measureSaw (f, note);
        EXPECT_NEAR (20.0 * std::log10 (level.left / std::sqrt (power)), 0.0, 0.15) << note;
    }
}

// With nothing sounding the engine writes zeros without running its voices, on every rate
// path, while the control rate goes on as before: the counter stands at the number of samples
// modulo the divider, and an LFO-modulated note started after the silence sounds the same
// whatever block sizes the silence came in. A stereo note whose channels are equal comes out
// the same on both.
TEST (SynthEngine, SilenceAfterATailIsZeroAndTheControlRateRunsOn)
{
    for (bool eco : { false, true })
        for (float fs : { 48000.0f, 96000.0f, 192000.0f })
        {
            SCOPED_TRACE (std::to_string (fs) + (eco ? " eco" : ""));
            std::vector<std::vector<float>> afterSilence;
            for (int blockSize : { 512, 61, 1 })
            {
                EngineFixture f (fs, eco, 2);
                f.engine.setLfoWaveform (0, 1);
                f.engine.setLfoFrequency (0, 3.0f);
                f.engine.setLfoVcoNote (0, 0, 0, 2.0f);
                f.engine.handleNote (45, 100, true);
                f.render (2000, blockSize);
                f.engine.handleNote (45, 0, false);
                // The release (down to the envelope's floor) and the decimator's settling.
                f.render ((int) (1.2f * fs), blockSize);
                const int divider = f.engine.getControlDivider();
                const int before = f.engine.getControlCounter();
                const int silentLength = 5 * divider + 3;
                const auto silent = f.render (silentLength, blockSize);
                for (size_t i = 0; i < silent.size(); ++i)
                {
                    ASSERT_EQ (silent[i], 0.0f) << "sample " << i;
                    ASSERT_EQ (f.lastRight[i], 0.0f) << "sample " << i;
                }
                EXPECT_EQ (f.engine.getControlCounter(), (before + silentLength) % divider);

                f.engine.handleNote (52, 100, true);
                auto note = f.render (3000, blockSize);
                EXPECT_EQ (note, f.lastRight); // a centred voice: both channels alike
                afterSilence.push_back (note);
            }
            EXPECT_EQ (afterSilence[0], afterSilence[1]);
            EXPECT_EQ (afterSilence[0], afterSilence[2]);
        }
}

// The control tick passes over a voice whose inputs rest; every input the matrix reads must
// still reach the voice at the tick where it moves, also within one long render call. The
// oscillator's frequency is held against its closed form from the source's own output.
TEST (SynthEngine, EveryMovingInputReachesTheVoiceAtItsTick)
{
    struct Case
    {
        const char* what;
        std::function<void (EngineFixture&)> setup;
        std::function<double (EngineFixture&)> expectedSemitones; // above note 57 (220 Hz)
    };
    const auto layer = [] (EngineFixture& f) -> VoiceLayer& { return *f.voice (0).layers[0]; };
    const Case cases[] = {
        { "an LFO routed through the wheel's vibrato only",
          [] (EngineFixture& f)
          {
              f.engine.setLfoWaveform (0, 1);
              f.engine.setLfoFrequency (0, 3.0f);
              f.engine.setWheelVibrato (0, 0, 0, 2.0f);
              f.engine.setModWheel (1.0f);
          },
          [] (EngineFixture& f) { return 2.0 * f.engine.getLfo (0)->getOutput(); } },
        { "the amplifier envelope through the pitch amount",
          [] (EngineFixture& f)
          {
              f.settings().ampDecay = 0.3f;
              f.settings().ampSustain = 0.3f;
              f.settings().oscillators[0].envelopeToPitch = 12.0f;
          },
          [layer] (EngineFixture& f) { return 12.0 * (layer (f).getAmpEnvelope().getOutput() - 1.0); } },
        { "the oscillator's punch",
          [] (EngineFixture& f)
          {
              f.settings().oscillators[0].punchAmount = 7.0f;
              f.settings().oscillators[0].punchTime = 0.2f;
          },
          [layer] (EngineFixture& f) { return 7.0 * layer (f).getOscillatorPunch (0).getOutput(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineFixture f (48000.0f);
        c.setup (f);
        f.engine.handleNote (57, 127, true);
        f.render (480);
        double largestOffset = 0.0;
        for (int i = 0; i < 12; ++i)
        {
            f.render (2400, 2400); // one call: about 250 control ticks
            const double semitones = c.expectedSemitones (f);
            largestOffset = std::max (largestOffset, std::abs (semitones));
            // Within the fast power of two's error and the few samples since the last tick.
            EXPECT_NEAR (12.0 * std::log2 (layer (f).getOscillator (0).getFrequencyHz() / 220.0), semitones, 0.1) << i;
        }
        EXPECT_GT (largestOffset, 0.1); // the source did move
    }
}

// A note that changes a held voice without moving any modulation source (no glide) still
// reaches the filter's key tracking at once.
TEST (SynthEngine, ALegatoNoteReachesTheFilterWithNothingElseMoving)
{
    EngineFixture f (48000.0f);
    auto& s = f.settings();
    s.filterType = 1;
    s.keyTracking = 1.0f;
    EngineFixture::setRamp (s.cutoffNote, 20.0f);
    f.engine.setPlayMode (2); // one voice, retriggered: the note event updates the voice at once
    f.engine.handleNote (40, 100, true);
    f.render (960);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 60.0f, 1e-4f);
    f.engine.handleNote (52, 100, true);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 72.0f, 1e-4f);
    f.render (960);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 72.0f, 1e-4f);
    f.engine.handleNote (52, 0, false); // back to the held 40 at the next tick
    f.render (960);
    EXPECT_NEAR (f.voice (0).layers[0]->getCutoffNote(), 60.0f, 1e-4f);
}
