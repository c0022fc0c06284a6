#include "EngineTestSignals.h"

#include <bassoria/engine/VoiceLayer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

namespace
{
// One layer of one voice on its own bank: a sine on oscillator 0, everything else off, an
// amplifier envelope that reaches full level at once and stays there.
struct LayerFixture
{
    explicit LayerFixture (int channels, float rate = 48000.0f)
        : bank (channels, 2, 1, 3, 44100.0f)
        , settings (3, 1)
        , layer (0, bank, settings, channels, 2, key)
    {
        layer.setSampleRate (rate);
        settings.ampAttack = 0.00001f;
        settings.ampSustain = 1.0f;
        settings.ampDecay = 0.001f;
        settings.oscillators[0].pulseWidth.setTarget (0.5f); // the neutral width: a clean sine
        settings.oscillators[0].pulseWidth.jumpToTarget();
        setWaveform (0, 15);
    }

    void setWaveform (int vco, int id)
    {
        settings.oscillators[(size_t) vco].waveform = (uint8_t) id;
        bank.setWaveform (0, vco, id);
        bank.update (-1);
        bank.enableInterpolation();
    }

    // The control update the engine would run, with no modulation.
    void update()
    {
        for (int k = 0; k < 3; ++k)
        {
            layer.updateOscillatorLevel (k, 1.0f, 0.0f);
            layer.updateOscillator (k, key.note, 0.0f, 0.0f, 1.0f);
        }
        layer.updateNoiseLevel (0, 1.0f, 0.0f);
        layer.updateNoise (0, key.note, 0.0f);
        layer.updateAmpEnvelope();
        layer.updateFilter (0.0f, 0.0f);
    }

    void keyDown (int note, int velocity = 100)
    {
        key.note = (uint8_t) note;
        key.velocity = (uint8_t) velocity;
        key.gate = true;
        update();
        layer.noteEvent();
    }

    void run (int samples)
    {
        for (int i = 0; i < samples; ++i)
        {
            if ((i & 15) == 0)
                update();
            layer.render();
        }
    }

    WavetableBank bank;
    LayerSettings settings;
    VoiceKeyState key;
    VoiceLayer layer;
};
} // namespace

TEST (VoiceLayer, DriveZeroMultipliesByFourFifthsOfTheEnvelope)
{
    // One channel: no pan law. With drive 0 and saturation 0 the output is 2 x 0.4 = 0.8 times
    // the oscillator (filter off, level 1) times the envelope.
    LayerFixture f (1);
    f.keyDown (57);
    f.run (2000);
    ASSERT_NEAR (f.layer.getAmpEnvelope().getOutput(), 1.0f, 1e-4f);
    for (int i = 0; i < 200; ++i)
    {
        f.layer.render();
        const float osc = f.layer.getOscillator (0).getOutputs()[0];
        EXPECT_NEAR (f.layer.getOutput()[0], 0.8f * osc * f.layer.getAmpEnvelope().getOutput(), 1e-5f);
    }
}

TEST (VoiceLayer, StereoCentrePanGivesBothChannelsThePanLawGain)
{
    // Centre pan 0.5: (1 - 0.25) x sqrt 2 = 1.0607 on both channels.
    LayerFixture f (2);
    f.settings.oscillators[0].spread = 0;
    f.keyDown (57);
    f.run (2000);
    for (int i = 0; i < 200; ++i)
    {
        f.layer.render();
        const float* osc = f.layer.getOscillator (0).getOutputs();
        EXPECT_NEAR (f.layer.getOutput()[0], 0.8f * 1.0606602f * osc[0], 2e-5f);
        EXPECT_NEAR (f.layer.getOutput()[1], 0.8f * 1.0606602f * osc[1], 2e-5f);
    }

    // Hard left: the right channel gets nothing, the left sqrt 2.
    f.settings.oscillators[0].pan.setTarget (0.0f);
    f.settings.oscillators[0].pan.jumpToTarget();
    f.run (1000);
    f.layer.render();
    EXPECT_NEAR (f.layer.getOutput()[1], 0.0f, 1e-6f);
    EXPECT_NEAR (f.layer.getOutput()[0], 0.8f * 1.4142135f * f.layer.getOscillator (0).getOutputs()[0], 2e-5f);
}

TEST (VoiceLayer, SoundsAtThePitchOfTheKey)
{
    LayerFixture f (1, 48000.0f);
    f.keyDown (45);
    f.run (4800);
    std::vector<float> out (16384);
    for (auto& x : out)
    {
        f.layer.render();
        x = f.layer.getOutput()[0];
    }
    EXPECT_NEAR (engine_test::peakFrequency (out, 48000.0, 90.0, 130.0), 110.0, 0.05);
}

TEST (VoiceLayer, AnOscillatorSwitchedOffIsNeitherTickedNorMixed)
{
    LayerFixture f (1);
    f.keyDown (57);
    f.run (500);
    f.setWaveform (0, 0);
    const float phase = f.layer.getOscillator (0).getMainPhase();
    f.run (500);
    EXPECT_EQ (f.layer.getOscillator (0).getMainPhase(), phase);
    EXPECT_EQ (f.layer.getOutput()[0], 0.0f);
}

TEST (VoiceLayer, CutoffNoteStaysBetweenTheKeyAndTheTopNote)
{
    struct Case
    {
        float cutoffRamp, input, keyTracking;
        int note;
        float expected;
    };
    const Case cases[] = {
        { 0.0f, -100.0f, 0.0f, 40, 40.0f }, // never below the played note
        { 64.0f, 20.0f, 0.0f, 40, 127.0f }, // never above 127
        { 0.0f, 10.0f, 0.0f, 40, 74.0f },   // (note - 64) x 0 + 64 + 10
        { 0.0f, 0.0f, 1.0f, 70, 70.0f },    // full tracking: the note itself
        { 10.0f, 0.0f, 0.5f, 80, 82.0f },   // 16 x 0.5 + 64 + 10
    };
    for (const auto& c : cases)
    {
        LayerFixture f (1);
        f.settings.cutoffNote.setTarget (c.cutoffRamp);
        f.settings.cutoffNote.jumpToTarget();
        f.settings.keyTracking = c.keyTracking;
        f.key.note = (uint8_t) c.note;
        f.key.velocity = 100;
        f.layer.updateFilter (c.input, 0.0f);
        EXPECT_FLOAT_EQ (f.layer.getCutoffNote(), c.expected) << c.note << " " << c.input;
    }
}

TEST (VoiceLayer, HardStartFromSilenceLegatoStartFromSound)
{
    LayerFixture f (1);
    f.settings.ampAttack = 0.1f;
    f.keyDown (57);
    EXPECT_FLOAT_EQ (f.layer.getAmpEnvelope().getLevel(), 0.02f);
    f.run (2400); // half the attack
    const float level = f.layer.getAmpEnvelope().getLevel();
    ASSERT_GT (level, 0.4f);
    f.keyDown (60);
    EXPECT_FLOAT_EQ (f.layer.getAmpEnvelope().getLevel(), level);
    EXPECT_EQ (f.layer.getAmpEnvelope().getStage(), EnvelopeGenerator::stageAttack);

    // Key up releases; no source at all switches the layer off.
    f.key.gate = false;
    f.layer.noteEvent();
    EXPECT_EQ (f.layer.getAmpEnvelope().getStage(), EnvelopeGenerator::stageRelease);
    f.setWaveform (0, 0);
    f.keyDown (60);
    EXPECT_TRUE (f.layer.getAmpEnvelope().isIdle());
}

TEST (VoiceLayer, VelocityTimeLawHasTheGeometricMeanAtTheCentre)
{
    // k = (sqrt (d^2 + 4) + d) / 2 = 1.618 for d = 1: t / k and t x k at the two ends.
    EXPECT_NEAR (VoiceLayer::velocityTime (2.0f, 0, 1.0f), 2.0f / 1.618034f, 1e-5f);
    EXPECT_NEAR (VoiceLayer::velocityTime (2.0f, 127, 1.0f), 2.0f * 1.618034f, 1e-5f);
    EXPECT_NEAR (VoiceLayer::velocityTime (2.0f, 127, -1.0f), 2.0f / 1.618034f, 1e-5f);
    EXPECT_EQ (VoiceLayer::velocityTime (2.0f, 30, 0.0f), 2.0f);
}

TEST (VoiceLayer, PunchRaisesThePitchAndDecays)
{
    LayerFixture f (1, 48000.0f);
    auto& osc = f.settings.oscillators[0];
    osc.punchAmount = 12.0f;
    osc.punchTime = 0.01f;
    f.update();
    f.keyDown (57);
    // The punch output rises within about 1 ms, then decays with 10 ms: about an octave up early.
    f.run (96);
    EXPECT_GT (f.layer.getOscillator (0).getFrequencyHz(), 220.0f * 1.6f);
    f.run (4800);
    EXPECT_NEAR (f.layer.getOscillator (0).getFrequencyHz(), 220.0f, 0.5f);
}

TEST (VoiceLayer, NoiseSourceSoundsOnlyWithATypeAndLevel)
{
    LayerFixture f (1);
    f.setWaveform (0, 0);
    f.settings.noiseSources[0].type = 1;
    f.keyDown (57);
    f.run (2000);
    double energy = 0.0;
    for (int i = 0; i < 1000; ++i)
    {
        f.layer.render();
        energy += f.layer.getOutput()[0] * f.layer.getOutput()[0];
    }
    EXPECT_GT (energy / 1000.0, 0.1); // unit-variance white noise x 0.8

    f.settings.noiseSources[0].level.setTarget (0.0f);
    f.settings.noiseSources[0].level.jumpToTarget();
    f.run (2000);
    EXPECT_NEAR (f.layer.getOutput()[0], 0.0f, 1e-6f);
}

namespace
{
// Renders the two fixtures side by side, one through render() sample by sample (with the
// engine's hard sync after each sample), the other through renderAdding in runs of uneven
// length between control updates, releasing the key at block 30; between updates, betweenBlocks
// may change both the same way. Every output sample must be bit for bit the same.
void expectRunsMatchSingleSamples (LayerFixture& single, LayerFixture& runs, int channels,
                                   const std::function<void (LayerFixture&, int block)>& betweenBlocks = {})
{
    const int lengths[] = { 1, 7, 30, 384, 13, 200, 2 };
    int sample = 0;
    for (int block = 0; block < 40; ++block)
    {
        if (block == 30)
            for (auto* f : { &single, &runs })
            {
                f->key.gate = false;
                f->layer.noteEvent();
            }
        if (betweenBlocks)
            for (auto* f : { &single, &runs })
                betweenBlocks (*f, block);
        single.update();
        runs.update();

        const int n = lengths[block % (int) std::size (lengths)];
        std::vector<float> mix (2 * (size_t) VoiceLayer::maxRunLength, 0.0f);
        const int rendered = runs.layer.renderAdding (mix.data(), VoiceLayer::maxRunLength, n);

        int expected = 0;
        for (int j = 0; j < n; ++j, ++sample)
        {
            if (single.layer.getAmpEnvelope().isIdle())
                break;
            single.layer.render();
            auto& master = single.layer.getOscillator (0);
            if (master.getMainPhase() < master.getIncrement() && master.getIncrement() > 0.0f)
                for (int k = 1; k < 3; ++k)
                    if (single.settings.oscillators[(size_t) k].hardSync != 0)
                        single.layer.getOscillator (k).syncTo (master.getMainPhase(), master.getIncrement());
            ++expected;
            for (int c = 0; c < channels; ++c)
            {
                const float x = single.layer.getOutput()[c];
                const float y = mix[(size_t) (c * VoiceLayer::maxRunLength + j)];
                ASSERT_EQ (std::memcmp (&x, &y, sizeof x), 0) << "block " << block << ", sample " << j << ", channel " << c;
            }
        }
        ASSERT_EQ (rendered, expected) << "block " << block;
    }
    EXPECT_TRUE (runs.layer.getAmpEnvelope().isIdle());
}

void setRamp (LinearRamp& ramp, float value)
{
    ramp.setTarget (value);
    ramp.jumpToTarget();
}
} // namespace

TEST (VoiceLayer, RunsRenderExactlyWhatSingleSamplesRender)
{
    // Every source at work: three oscillators with unison, FM and hard sync, the low path, noise,
    // a four-stage filter and soft saturation; runs of uneven length between control updates,
    // and a release whose envelope ends inside a run.
    LayerFixture single (2), runs (2);
    for (auto* f : { &single, &runs })
    {
        auto& s = f->settings;
        f->setWaveform (0, 1);
        f->setWaveform (1, 22);
        f->setWaveform (2, 7);
        for (int k = 0; k < 3; ++k)
        {
            auto& o = s.oscillators[(size_t) k];
            o.unisonCount = (uint8_t) (4 * k + 2);
            o.unisonLevel.setTarget (0.6f);
            o.unisonLevel.jumpToTarget();
            o.detune = 0.4f;
            o.spread = k != 1 ? 1 : 0;
            o.fmDepth.setTarget (0.1f * (float) k);
            o.fmDepth.jumpToTarget();
            o.fmRatio.setTarget (1.5f);
            o.fmRatio.jumpToTarget();
            o.level.setTarget (0.5f);
            o.level.jumpToTarget();
            o.pan.setTarget (0.3f * (float) k);
            o.pan.jumpToTarget();
        }
        s.oscillators[1].lowPath = 1;
        s.oscillators[2].hardSync = 1;
        s.noiseSources[0].type = 3;
        s.noiseSources[0].level.setTarget (0.2f);
        s.noiseSources[0].level.jumpToTarget();
        s.filterType = 8;
        s.cutoffNote.setTarget (70.0f);
        s.cutoffNote.jumpToTarget();
        s.resonance.setTarget (0.5f);
        s.resonance.jumpToTarget();
        s.drive.setTarget (0.4f);
        s.drive.jumpToTarget();
        s.saturationType = 1;
        s.ampRelease = 0.002f;
        f->keyDown (40);
    }

    expectRunsMatchSingleSamples (single, runs, 2);
}

// A centred voice without spread unison or stereo noise computes one channel and copies it;
// these cases move it in and out of that: a pan that glides away from the centre and back, a
// spread unison switched on and off, stereo noise, and a layer of one channel.
TEST (VoiceLayer, OneChannelRunsRenderWhatSingleSamplesRender)
{
    struct Case
    {
        const char* what;
        int channels;
        bool startsMono;
        std::function<void (LayerFixture&)> setup;
        std::function<void (LayerFixture&, int)> betweenBlocks;
    };
    const auto centred = [] (LayerFixture& f)
    {
        auto& s = f.settings;
        f.setWaveform (0, 1);
        f.setWaveform (1, 2);
        for (int k = 0; k < 2; ++k)
        {
            setRamp (s.oscillators[(size_t) k].level, 0.5f);
            setRamp (s.oscillators[(size_t) k].pan, 0.5f);
            s.oscillators[(size_t) k].lowPath = 1;
        }
        setRamp (s.oscillators[1].fmDepth, 0.3f);
        s.oscillators[1].hardSync = 1;
        s.filterType = 3;
        setRamp (s.cutoffNote, 60.0f);
        setRamp (s.resonance, 0.4f);
        s.ampRelease = 0.002f;
    };
    const Case cases[] = {
        { "centred, two channels", 2, true, centred, {} },
        { "one channel", 1, true, centred, {} },
        { "pan glides away from the centre and back", 2, true, centred,
          [] (LayerFixture& f, int block)
          {
              if (block == 5)
                  f.settings.oscillators[0].pan.setTarget (0.8f);
              if (block == 12)
                  f.settings.oscillators[0].pan.setTarget (0.5f);
          } },
        { "spread unison on and off", 2, true, centred,
          [] (LayerFixture& f, int block)
          {
              auto& o = f.settings.oscillators[1];
              o.unisonCount = 6;
              o.spread = 1;
              if (block == 6)
                  o.unisonLevel.setTarget (0.5f);
              if (block == 14)
                  o.unisonLevel.setTarget (0.0f);
          } },
        { "stereo noise", 2, false,
          [centred] (LayerFixture& f)
          {
              centred (f);
              f.settings.noiseSources[0].type = 6;
              setRamp (f.settings.noiseSources[0].level, 0.3f);
              f.settings.noiseSources[0].stereo = 1;
          },
          {} },
        { "centred mono noise", 2, true,
          [centred] (LayerFixture& f)
          {
              centred (f);
              f.settings.noiseSources[0].type = 6;
              setRamp (f.settings.noiseSources[0].level, 0.3f);
              f.settings.noiseSources[0].stereo = 0;
          },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LayerFixture single (c.channels), runs (c.channels);
        for (auto* f : { &single, &runs })
        {
            c.setup (*f);
            f->keyDown (40);
        }
        EXPECT_EQ (runs.layer.rendersMono(), c.startsMono);
        expectRunsMatchSingleSamples (single, runs, c.channels, c.betweenBlocks);
    }
}

TEST (PunchEnvelope, TickedTogetherAsEachAlone)
{
    // Rise within about a millisecond, then decay with the punch time: level x decay, then the
    // output smoothed toward it, per tick, for one to five envelopes of different times and rates,
    // over runs of one tick and of many.
    struct Setting
    {
        float rate, time;
    };
    const Setting settings[] = { { 144000.0f, 0.05f }, { 48000.0f, 0.002f }, { 96000.0f, 0.3f }, { 44100.0f, 0.01f },
                                 { 132300.0f, 0.001f } };
    for (int numPunches = 1; numPunches <= 5; ++numPunches)
        for (int count : { 1, 7, 300 })
        {
            SCOPED_TRACE (testing::Message() << numPunches << " envelopes, " << count << " ticks");
            std::vector<PunchEnvelope> together ((size_t) numPunches), expected ((size_t) numPunches);
            std::vector<float> level ((size_t) numPunches), output ((size_t) numPunches);
            for (int i = 0; i < numPunches; ++i)
                for (auto* p : { &together[(size_t) i], &expected[(size_t) i] })
                {
                    p->setSampleRate (settings[i].rate);
                    p->setTime (settings[i].time);
                    p->trigger (true);
                }
            std::vector<PunchEnvelope*> pointers;
            for (auto& p : together)
                pointers.push_back (&p);
            for (int round = 0; round < 3; ++round)
            {
                PunchEnvelope::tickTogether (pointers.data(), std::min (numPunches, 4), count);
                if (numPunches > 4)
                    PunchEnvelope::tickTogether (pointers.data() + 4, numPunches - 4, count);
                for (int i = 0; i < numPunches; ++i)
                {
                    // The written-out course of one envelope.
                    const float decay = std::exp (-1.0f / std::max (1.0f, settings[i].rate * settings[i].time));
                    const float smoothing = std::exp (-1.0f / std::max (1.0f, settings[i].rate * 0.001f));
                    if (round == 0)
                    {
                        level[(size_t) i] = 1.0f;
                        output[(size_t) i] = 0.0f;
                    }
                    for (int j = 0; j < count; ++j)
                    {
                        level[(size_t) i] *= decay;
                        output[(size_t) i] = (output[(size_t) i] - level[(size_t) i]) * smoothing + level[(size_t) i];
                    }
                    EXPECT_EQ (together[(size_t) i].getOutput(), output[(size_t) i]) << "envelope " << i << ", round " << round;
                }
                EXPECT_GT (together[0].getOutput(), 0.0f);
            }
        }
}
