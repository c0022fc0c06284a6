#include <dsp/LFO.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
const float sampleRates[] = { 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f };

void expectNormal (const CDSP::LFO& lfo)
{
    for (int s = 0; s < 3; ++s)
    {
        const int c = std::fpclassify (lfo.getStage (s));
        EXPECT_TRUE (c == FP_ZERO || c == FP_NORMAL) << "stage " << s << " = " << lfo.getStage (s);
    }
}
} // namespace

TEST (LFO, IncrementAndItsCap)
{
    CDSP::LFO lfo;
    EXPECT_EQ (lfo.getState(), CDSP::LFO::running);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 128.0f / 44100.0f);
    lfo.setFrequency (40000.0f);
    EXPECT_EQ (lfo.getIncrement(), 64.0f);
    // A later rate change recomputes without the cap.
    lfo.setSampleRate (48000.0f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 128.0f * 40000.0f / 48000.0f);
    EXPECT_TRUE (lfo.setSampleRate (48000.0f)) << "unchanged rate reports true";
    EXPECT_FALSE (lfo.setSampleRate (96000.0f));
}

TEST (LFO, RunsAtItsFrequencyAtEverySampleRate)
{
    for (float fs : sampleRates)
    {
        CDSP::LFO lfo;
        lfo.setSampleRate (fs);
        lfo.setType (3); // saw up: one wrap per cycle
        lfo.setFrequency (5.0f);
        int wraps = 0;
        float previous = lfo.getPhase();
        const int twoSeconds = int (fs * 2.0f);
        for (int i = 0; i < twoSeconds + int (fs * 0.05f); ++i)
        {
            lfo.advance();
            if (lfo.getPhase() < previous)
                ++wraps;
            previous = lfo.getPhase();
            // After exactly two seconds the phase is back at 0.
            if (i == twoSeconds - 1)
                EXPECT_NEAR (std::remainder (lfo.getNormalisedPhase(), 1.0f), 0.0f, 1e-4f) << fs;
        }
        EXPECT_EQ (wraps, 10) << fs;
    }
}

TEST (LFO, SmootherIsThreeDecibelsDownAtItsFrequency)
{
    // A sine LFO at exactly the smoothing frequency: its fundamental (32/pi^3 for
    // the parabolic sine) must come out 3 dB down, measured with a one-bin DFT.
    const double fundamental = 32.0 / std::pow (3.14159265358979, 3.0);
    for (float fs : { 22050.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        for (float smoothing : { 80.0f, 40.0f })
        {
            CDSP::LFO lfo;
            lfo.setSampleRate (fs);
            lfo.setSmoothingFrequency (smoothing);
            lfo.setFrequency (smoothing);
            const int oneSecond = int (fs);
            for (int i = 0; i < oneSecond; ++i)
                lfo.advance();

            std::complex<double> bin = 0;
            for (int i = 0; i < oneSecond; ++i)
                bin += double (lfo.advance()) * std::polar (1.0, -2.0 * 3.14159265358979 * smoothing * i / fs);
            const double amplitude = 2.0 * std::abs (bin) / oneSecond;
            EXPECT_NEAR (20.0 * std::log10 (amplitude / fundamental), -3.01, 0.1) << fs << " Hz, smoothing " << smoothing;
        }
    }
}

TEST (LFO, DelayHoldsThePhase)
{
    // 0.01 s at 1000 calls per second: 10 calls fill the delay, the 11th starts
    // running without moving, the 12th moves.
    CDSP::LFO lfo;
    lfo.setSampleRate (1000.0f);
    lfo.setDelayTime (0.01f);
    lfo.restart();
    EXPECT_EQ (lfo.getState(), CDSP::LFO::delaying);
    for (int i = 0; i < 10; ++i)
        lfo.advance();
    EXPECT_NEAR (lfo.getElapsed(), 0.01f, 1e-6f);
    EXPECT_EQ (lfo.getState(), CDSP::LFO::delaying);
    lfo.advance();
    EXPECT_EQ (lfo.getState(), CDSP::LFO::running);
    EXPECT_EQ (lfo.getPhase(), 0.0f);
    lfo.advance();
    EXPECT_GT (lfo.getPhase(), 0.0f);

    for (float fs : sampleRates)
    {
        CDSP::LFO timed;
        timed.setSampleRate (fs);
        timed.setDelayTime (0.25f);
        timed.restart();
        int calls = 0;
        while (timed.getPhase() == 0.0f && calls < int (fs))
        {
            timed.advance();
            ++calls;
        }
        EXPECT_NEAR (calls, 0.25 * fs + 2, 2) << fs;
    }
}

TEST (LFO, OneShotStopsExactlyAtItsEnd)
{
    CDSP::LFO lfo;
    lfo.setType (3);
    lfo.setSampleRate (1280.0f);
    lfo.setFrequency (100.0f); // increment 10
    ASSERT_FLOAT_EQ (lfo.getIncrement(), 10.0f);
    lfo.setOneShot (1.0f);
    EXPECT_EQ (lfo.getEndPhase(), 128.0f);
    for (int i = 0; i < 12; ++i)
        lfo.advance();
    EXPECT_EQ (lfo.getState(), CDSP::LFO::running);
    lfo.advance();
    EXPECT_EQ (lfo.getPhase(), 128.0f);
    EXPECT_EQ (lfo.getState(), CDSP::LFO::finished);
    for (int i = 0; i < 100; ++i)
        lfo.advance();
    EXPECT_EQ (lfo.getPhase(), 128.0f);
    // The output settles on the table value at the end (entry 0 of the saw: -1).
    for (int i = 0; i < 2000; ++i)
        lfo.advance();
    EXPECT_NEAR (lfo.getOutput(), -1.0f, 1e-5f);

    // A non-positive length runs a finished LFO again.
    lfo.setOneShot (0.0f);
    EXPECT_EQ (lfo.getState(), CDSP::LFO::running);
    lfo.advance();
    EXPECT_LT (lfo.getPhase(), 128.0f);

    // At every rate: 2.5 cycles at 2 Hz end after 1.25 s.
    for (float fs : sampleRates)
    {
        CDSP::LFO shot;
        shot.setSampleRate (fs);
        shot.setFrequency (2.0f);
        shot.setOneShot (2.5f);
        int calls = 0;
        while (shot.getState() != CDSP::LFO::finished && calls < int (fs * 3))
        {
            shot.advance();
            ++calls;
        }
        EXPECT_NEAR (calls, 1.25 * fs, 1.0) << fs;
        EXPECT_EQ (shot.getPhase(), 320.0f);
        EXPECT_NEAR (shot.getNormalisedPhase(), 2.5f, 1e-6f);
    }
}

TEST (LFO, PositionSyncMatchesFreeRunning)
{
    // A synchronised owner sets the position from the host time every block and
    // lets it run free between: both must agree.
    for (float fs : sampleRates)
    {
        CDSP::LFO lfo;
        lfo.setSampleRate (fs);
        const float hz = 2.0f;
        lfo.setFrequency (hz);
        double t = 12.3456;
        const int block = 512;
        for (int b = 0; b < 20; ++b)
        {
            lfo.setPosition (hz * t);
            EXPECT_EQ (lfo.getState(), CDSP::LFO::running);
            for (int i = 0; i < block; ++i)
                lfo.advance();
            t += block / double (fs);
            const double expected = hz * t - std::floor (hz * t);
            EXPECT_NEAR (std::remainder (lfo.getNormalisedPhase() - expected, 1.0), 0.0, 1e-4) << fs << " block " << b;
        }
    }

    CDSP::LFO lfo;
    lfo.setOneShot (1.0f);
    lfo.setDelayTime (1.0f);
    lfo.restart();
    lfo.setPosition (2.25);
    EXPECT_EQ (lfo.getState(), CDSP::LFO::running) << "a position ends the delay";
    EXPECT_EQ (lfo.getPhase(), 32.0f);
    EXPECT_EQ (lfo.getNormalisedPhase(), 0.25f);
    lfo.setPosition (-0.25);
    EXPECT_EQ (lfo.getPhase(), 96.0f);
}

TEST (LFO, PhaseOffsetUnipolarRestartAndReset)
{
    auto settled = [] (CDSP::LFO& lfo)
    {
        for (int i = 0; i < 3000; ++i)
            lfo.advance (0.0f); // rate 0: the phase stands still
        return lfo.getOutput();
    };

    CDSP::LFO lfo;
    lfo.setPhaseOffset (0.25f);
    EXPECT_EQ (lfo.getPhaseOffset(), 32.0f);
    EXPECT_NEAR (settled (lfo), 1.0f, 1e-5f);
    lfo.setPhaseOffset (-0.25f);
    EXPECT_EQ (lfo.getPhaseOffset(), 96.0f);
    EXPECT_NEAR (settled (lfo), -1.0f, 1e-5f);

    // Unipolar square: 1 in the first half, 0 in the second.
    CDSP::LFO square;
    square.setType (5);
    square.setUnipolar (true);
    EXPECT_NEAR (settled (square), 1.0f, 1e-5f);
    square.setPhaseOffset (0.75f);
    EXPECT_NEAR (settled (square), 0.0f, 1e-5f);

    // restart keeps the smoother, reset clears it.
    square.setPhaseOffset (0.0f);
    settled (square);
    square.restart();
    EXPECT_NEAR (square.getOutput(), 1.0f, 1e-5f);
    EXPECT_EQ (square.getPhase(), 0.0f);
    square.reset();
    EXPECT_EQ (square.getOutput(), 0.0f);
    EXPECT_GT (square.advance(), 0.0f);
}

TEST (LFO, NegativeAndLargeRatesStayInsideTheCycle)
{
    CDSP::LFO lfo;
    lfo.setFrequency (1000.0f);
    for (float rate : { -3.0f, 50.0f, -1000.0f })
        for (int i = 0; i < 10000; ++i)
        {
            const float out = lfo.advance (rate);
            ASSERT_TRUE (std::isfinite (out));
            ASSERT_GE (lfo.getPhase(), 0.0f);
            ASSERT_LE (lfo.getPhase(), 128.0f);
        }
}

TEST (LFO, LongSilenceAfterALoudShapeLeavesNoDenormals)
{
    for (float fs : { 22050.0f, 384000.0f })
    {
        CDSP::LFO lfo;
        lfo.setSampleRate (fs);
        lfo.setType (5);
        lfo.setFrequency (3.0f);
        for (int i = 0; i < 10000; ++i)
            lfo.advance();
        lfo.setType (0);
        for (int i = 0; i < 400000; ++i)
        {
            lfo.advance();
            if (i % 1000 == 0)
                expectNormal (lfo);
        }
        expectNormal (lfo);
        EXPECT_EQ (lfo.getOutput(), 0.0f);
    }
}

TEST (LFO, AdvanceByIsAdvanceStepByStep)
{
    // Runs of every length against one advance per step: the same state bit for bit, through
    // delays, one-shot ends, unipolar and stepped waves, and at high and low rates.
    struct Case
    {
        int wave;
        float fs, hz, delay, offset, oneShot;
        bool unipolar;
    };
    const Case cases[] = {
        { 1, 48000.0f, 1.0f, 0.0f, 0.0f, 0.0f, false },   // the section's interpolated sine
        { 5, 44100.0f, 7.3f, 0.0f, 0.25f, 0.0f, false },  // square, nearest entry
        { 1, 384000.0f, 0.5f, 0.01f, -0.5f, 0.0f, true }, // delay, negative offset, unipolar
        { 2, 22050.0f, 40.0f, 0.0f, 0.0f, 3.5f, false },  // one-shot end inside a run
        { 9, 96000.0f, 1000.0f, 0.002f, 0.1f, 0.0f, false },
    };
    const int runs[] = { 1, 2, 3, 7, 64, 511, 512, 551, 4096, 100000 };

    for (const auto& c : cases)
    {
        CDSP::LFO stepped, block;
        for (auto* lfo : { &stepped, &block })
        {
            lfo->setSampleRate (c.fs);
            lfo->setType (c.wave);
            lfo->setFrequency (c.hz);
            lfo->setDelayTime (c.delay);
            lfo->setPhaseOffset (c.offset);
            lfo->setOneShot (c.oneShot);
            lfo->setUnipolar (c.unipolar);
            lfo->reset();
        }

        // The second pass runs a silent wave: the smoother decays through the flush level.
        for (int pass = 0; pass < 2; ++pass)
        for (int run : runs)
        {
            if (pass == 1 && run == runs[0])
            {
                stepped.setType (0);
                block.setType (0);
            }
            float last = 0.0f;
            for (int i = 0; i < run; ++i)
                last = stepped.advance();
            EXPECT_EQ (block.advanceBy (run), last) << c.wave << " run " << run;
            EXPECT_EQ (block.getPhase(), stepped.getPhase());
            EXPECT_EQ (block.getState(), stepped.getState());
            EXPECT_EQ (block.getElapsed(), stepped.getElapsed());
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ (block.getStage (s), stepped.getStage (s)) << c.wave << " run " << run << " stage " << s;
        }
        if (! c.unipolar)
            EXPECT_EQ (block.getStage (2), 0.0f) << "flushed to zero after the silent wave";
        expectNormal (block);
        EXPECT_EQ (block.advanceBy (0), block.getOutput()) << "an empty run changes nothing";
    }
}
