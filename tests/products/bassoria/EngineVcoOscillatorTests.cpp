/*
 * Renders stretches of the wavetable oscillator and checks pitch, spectrum, phases and sync
 * against closed formulas. Most tests go through render, which selects a waveform in one shared
 * bank, sets up a fresh oscillator and ticks it once per sample; the spectral helpers then measure
 * the result. Phases and increments count table samples, 4096 to a cycle. Because the bank is
 * shared, selecting another waveform also changes what earlier references to it play, so each test
 * selects its own first. The last two tests compare different rendering paths bit for bit.
 */
#include "EngineTestSignals.h"

#include <bassoria/engine/VcoOscillator.h>
#include <bassoria/engine/WavetableBank.h>
#include <dsp/CpuDispatch.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
using namespace engine_test;

// Three times 44.1 kHz, so the spectrum reaches 66 kHz and images above the audible range can be
// measured.
constexpr float voiceRate = 132300.0f;

// Note 69 is 440 Hz and 12 notes double it: 33 is 55 Hz, 57 is 220 Hz and 93 is 1760 Hz.
double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// A bank of one layer and one slot, shared by the tests (building it is the slow part).
struct Slot
{
    WavetableBank bank{ 1, 2, 1, 1, 44100.0f };

    // Switched on once, so the waveforms selected later are read with interpolation. Tests that
    // need nearest reads make a bank of their own.
    Slot() { bank.enableInterpolation(); }

    // update (-1) finishes the build before returning, so the waveform can be played at once. The
    // reference stays valid because the bank is static, but the next select replaces the content
    // behind it.
    OscillatorWaveform& select (int id)
    {
        bank.setWaveform (0, 0, id);
        bank.update (-1);
        return bank.waveform (0, 0);
    }
};

Slot& slot()
{
    // Built on first use and kept for the rest of the run. The waveform and channel count
    // therefore carry over from one test to the next.
    static Slot s;
    return s;
}

// The defaults describe a plain oscillator: 220 Hz, one channel, no unison and no modulation. A
// test changes only what it examines.
struct Settings
{
    int id = 2;
    float note = 57.0f;
    float pulseWidth = 0.5f;
    float rate = voiceRate;
    int channels = 1;
    // Number of detuned phases in addition to the main one, so 2 means three phases sounding.
    int unison = 0;
    float unisonLevel = 0.0f;
    float detune = 1.0f;
    bool spread = true;
    float fmRatio = 1.0f;
    // Peak phase deviation in cycles: 0.5 shifts the read position by up to 2048 table samples.
    float fmDepth = 0.0f;
};

// Renders numSamples of channel `channel` after a short settling time for the ramps.
std::vector<float> render (const Settings& s, size_t numSamples, int channel = 0)
{
    auto& w = slot().select (s.id);
    // The bank keeps the channel count of whichever test ran before, so it is set here to match
    // the oscillator.
    slot().bank.setNumChannels (s.channels);
    VcoOscillator vco (w, s.channels, 2);
    vco.setSampleRate (s.rate);
    vco.setUnisonCount (s.unison);
    vco.setDetune (s.detune);
    vco.setSpread (s.spread);
    vco.setPitch (s.note);
    vco.setFm (s.fmRatio, s.fmDepth);
    vco.setPulseWidth (s.pulseWidth);
    vco.setUnisonLevel (s.unisonLevel);
    // The reset follows the setters because the starting phases depend on the unison count.
    vco.reset (true, true);

    std::vector<float> out (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
    {
        // The phase advances before the output is read, so out[0] belongs to a phase of one
        // increment, not 0. Tests that predict samples count from i + 1 or advance their own phase
        // first.
        vco.tick();
        out[i] = vco.getOutputs()[channel];
    }
    return out;
}
} // namespace

TEST (EngineVcoOscillator, EveryWaveformHasItsPitchAndStaysBandLimited)
{
    // The FFT needs a power of two. At 132300 Hz a bin is about 4.04 Hz, so even the 55 Hz
    // harmonics lie over 13 bins apart, well beyond the 4 bins on either side that the window's
    // main lobe takes.
    const size_t n = 1 << 15;
    for (int id = 1; id <= 31; ++id)
        for (float note : { 33.0f, 57.0f, 93.0f })
        {
            Settings s;
            s.id = id;
            s.note = note;
            const auto x = render (s, n);
            ASSERT_TRUE (allFinite (x)) << "id " << id << " note " << note;

            const double f0 = noteHz (note);
            // The search covers only 3 percent around the expected pitch, which keeps stronger
            // harmonics out. The tolerance of 0.001 is about 1.7 cents.
            const double measured = peakFrequency (x, voiceRate, f0 * 0.97, f0 * 1.03);
            EXPECT_NEAR (measured / f0, 1.0, 0.001) << "id " << id << " note " << note;

            // What lies above 21 kHz are the images of the linear table reads. Relative to the
            // fundamental they stay 60 dB down from note 57 up; at note 33 the pulse trains put
            // most of their power into high harmonics, so there the images are measured against
            // the whole signal.
            const auto spectrum = powerSpectrum (x);
            // The first bin counted is 5202, the first one at or above 21 kHz, and the sum runs on
            // to half the voice rate.
            const double above = powerAbove (spectrum, n, voiceRate, 21000.0);
            double reference = bandPower (spectrum, n, voiceRate, f0, 4);
            if (note < 40.0f)
                reference = std::accumulate (spectrum.begin(), spectrum.end(), 0.0);
            EXPECT_LT (decibels (above / reference), -60.0) << "id " << id << " note " << note;
        }
}

TEST (EngineVcoOscillator, SquareAtHalfWidthHasNoEvenHarmonics)
{
    const size_t n = 1 << 15;
    for (float note : { 33.0f, 57.0f, 93.0f })
    {
        Settings s;
        s.id = 2;
        s.note = note;
        const auto spectrum = powerSpectrum (render (s, n));
        const double f0 = noteHz (note);
        const double fundamental = bandPower (spectrum, n, voiceRate, f0, 4);
        // Even harmonics are checked up to 20 kHz: at 220 Hz that is k = 2 to 90, at 1760 Hz k = 2
        // to 10. The 1/k law puts the third harmonic at 20 log10 (1/3) = -9.54 dB.
        for (int k = 2; k * f0 < 20000.0; k += 2)
            EXPECT_LT (decibels (bandPower (spectrum, n, voiceRate, k * f0, 4) / fundamental), -80.0)
                << "note " << note << " harmonic " << k;
        // ... while the odd ones follow 1/k.
        EXPECT_NEAR (decibels (bandPower (spectrum, n, voiceRate, 3 * f0, 4) / fundamental), -9.54, 0.3);
    }
}

TEST (EngineVcoOscillator, PulseWidthSetsTheDutyCycle)
{
    struct Case
    {
        int id;
        float x;
        double duty;
        const char* why;
    };
    // F is 1 - x after folding, so x = 0.5 gives 0.995 - 0.495 = 0.5. An input of 1.75 folds back
    // to 2 - 1.75 = 0.25 and gives the same duty as 0.25 itself. Law B for x = 0.25 is (1 -
    // 0.74625) / 2 = 0.126875.
    const Case cases[] = {
        { 2, 0.5f, 0.5, "square" },
        { 2, 0.25f, 0.2525, "width law A: 0.995 - 0.99 F with F = 0.75" },
        { 2, 0.9f, 0.896, "F = 0.1" },
        { 2, 1.75f, 0.2525, "the input folds with period 2" },
        { 3, 0.25f, 0.126875, "width law B at 1/2: (1 - 0.995 F) / 2" },
    };
    for (const auto& c : cases)
    {
        Settings s;
        s.id = c.id;
        s.note = 33.0f;
        s.pulseWidth = c.x;
        // One second holds 55 cycles of about 2405 samples each. The tolerance of 0.004 is close
        // to ten samples per cycle, enough for the rounded edges of a band-limited pulse.
        const auto x = render (s, 132300);
        const auto high = std::count_if (x.begin(), x.end(), [] (float v)
                                         { return v > 0.0f; });
        EXPECT_NEAR ((double) high / (double) x.size(), c.duty, 0.004) << c.why;
    }
}

TEST (EngineVcoOscillator, SawTurnsIntoATriangleAtTheWidthEnds)
{
    Settings s;
    s.id = 1;
    s.note = 33.0f;
    // About 2405.5 samples per cycle; it is not a whole number, so the position is recomputed with
    // fmod for each sample.
    const double period = voiceRate / noteHz (33.0);

    // Width 0.5: a rising ramp 2u - 1 over the cycle.
    auto x = render (s, 20000);
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double u = std::fmod ((double) (i + 1) / period, 1.0);
        // The band-limited jump ripples and is not vertical, so 5 percent of the cycle on each
        // side of it is left out.
        if (u > 0.05 && u < 0.95)
            worst = std::max (worst, std::abs (x[i] - (2.0 * u - 1.0)));
    }
    EXPECT_LT (worst, 0.02);

    // Width 0 and 1: a symmetric triangle peaking near +1 and -1.
    for (float width : { 0.0f, 1.0f })
    {
        s.pulseWidth = width;
        // 65536 samples suit the FFT and hold about 27 cycles, so the extremes are well sampled. A
        // symmetric triangle has only odd harmonics falling as 1/k^2, which puts the third at 1/9,
        // or -19.08 dB.
        x = render (s, 1 << 16);
        const auto [lo, hi] = std::minmax_element (x.begin(), x.end());
        EXPECT_NEAR (*hi, 1.0, 0.01) << width;
        EXPECT_NEAR (*lo, -1.0, 0.01) << width;
        const auto spectrum = powerSpectrum (x);
        const double f0 = noteHz (33.0);
        const double fundamental = bandPower (spectrum, 1 << 16, voiceRate, f0, 4);
        EXPECT_LT (decibels (bandPower (spectrum, 1 << 16, voiceRate, 2 * f0, 4) / fundamental), -60.0);
        EXPECT_NEAR (decibels (bandPower (spectrum, 1 << 16, voiceRate, 3 * f0, 4) / fundamental), -19.08, 0.3);
    }
}

TEST (EngineVcoOscillator, SineIsExactAtEveryLevel)
{
    // At 44.1 kHz these notes read from the lowest table level, from between levels 12 and 13, and
    // from near level 29 (85 * 31 / 91).
    for (float note : { 10.0f, 57.0f, 105.0f })
    {
        Settings s;
        s.id = 15;
        s.note = note;
        s.rate = 44100.0f;
        const auto x = render (s, 4000);
        // Off the A grid the pitch carries the fast power of two's error: take the increment the
        // oscillator uses.
        auto& w = slot().select (15);
        // This oscillator renders nothing; it only reports the increment for the same rate and
        // note.
        VcoOscillator vco (w, 1, 2);
        vco.setSampleRate (44100.0f);
        vco.setPitch (note);
        const double actualInc = vco.getIncrement();
        double worst = 0.0;
        double phase = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            // The prediction runs in double precision and advances first, as tick does. The
            // comparison adds the sine because the stored wave is an inverted one: it goes down
            // from phase 0.
            phase = std::fmod (phase + actualInc, 4096.0);
            worst = std::max (worst, std::abs (x[i] + std::sin (2.0 * pi * phase / 4096.0)));
        }
        EXPECT_LT (worst, 1e-3) << note;
    }
}

TEST (EngineVcoOscillator, SelfPhaseModulationFollowsTheParabolicSine)
{
    Settings s;
    s.id = 15;
    s.note = 57.0f;
    s.fmRatio = 1.0f;
    s.fmDepth = 0.5f;
    const auto x = render (s, 3000);

    // 220 * 4096 / 132300 is about 6.81 table samples per output sample.
    const double inc = noteHz (57.0) * 4096.0 / voiceRate;
    double phase = 0.0;
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        phase = std::fmod (phase + inc, 4096.0);
        // At ratio 1 the modulator has the same phase as the carrier, so one variable drives both.
        // sFm runs from -0.5 to 0.5 over the cycle.
        const double sFm = phase / 4096.0 - 0.5;
        // The parabola reaches -1 at sFm = 0.25 and +1 at sFm = -0.25, and is 0 at the ends and
        // the middle. At depth 0.5 the read position therefore swings by 2048 samples each way.
        const double deviation = (std::abs (sFm) - 0.5) * 16.0 * sFm * 0.5 * 4096.0;
        worst = std::max (worst, std::abs (x[i] + std::sin (2.0 * pi * (phase + deviation) / 4096.0)));
    }
    EXPECT_LT (worst, 2e-3);

    // The modulator runs at ratio x the pitch: with ratio 3 the lines sit at |1 +- 3k| f, so
    // 4 f is strong and no multiple of 3 f appears.
    s.fmRatio = 3.0f;
    s.fmDepth = 0.2f;
    const size_t n = 1 << 15;
    const auto spectrum = powerSpectrum (render (s, n));
    const double f0 = noteHz (57.0);
    const double carrier = bandPower (spectrum, n, voiceRate, f0, 4);
    // 4 f and 2 f are the first pair of side lines, 1 + 3 and |1 - 3|. The lines at 3 f and 6 f
    // below belong to no k and have to stay at the noise level.
    EXPECT_GT (decibels (bandPower (spectrum, n, voiceRate, 4 * f0, 4) / carrier), -20.0);
    EXPECT_GT (decibels (bandPower (spectrum, n, voiceRate, 2 * f0, 4) / carrier), -20.0);
    EXPECT_LT (decibels (bandPower (spectrum, n, voiceRate, 3 * f0, 4) / carrier), -60.0);
    EXPECT_LT (decibels (bandPower (spectrum, n, voiceRate, 6 * f0, 4) / carrier), -60.0);
}

TEST (EngineVcoOscillator, UnisonPairsAreDetunedSymmetricallyAndSpreadOverChannels)
{
    const size_t n = 1 << 16;
    Settings s;
    s.id = 15;
    s.note = 81.0f;
    s.unison = 2;
    s.unisonLevel = 1.0f;
    s.detune = 4.0f;
    s.channels = 2;

    // ratio = 1 +- 0.024 (2j + 1) D / n
    const double f0 = noteHz (81.0);
    // With two phases there is one pair, j = 0, at 1 +- 0.048: 922.2 Hz and 837.8 Hz around the
    // main 880 Hz.
    const double up = f0 * (1.0 + 0.024 * 4.0 / 2.0);
    const double down = f0 * (1.0 - 0.024 * 4.0 / 2.0);

    const auto left = render (s, n, 0);
    const auto right = render (s, n, 1);
    // The search ranges begin 2 percent away from the main pitch, so the undetuned phase at 880 Hz
    // cannot be taken for the peak.
    EXPECT_NEAR (peakFrequency (left, voiceRate, f0 * 1.02, f0 * 1.08) / up, 1.0, 0.001);
    EXPECT_NEAR (peakFrequency (right, voiceRate, f0 * 0.92, f0 * 0.98) / down, 1.0, 0.001);

    // Spread: each unison phase sounds in one channel only, without the channel gain; the main
    // phase in both with it.
    const auto l = powerSpectrum (left);
    EXPECT_LT (decibels (bandPower (l, n, voiceRate, down, 4) / bandPower (l, n, voiceRate, up, 4)), -80.0);
    // With two channels the main phase has half the power of a unison phase in each of them, which
    // is a gain of sqrt (1/2) or -3.01 dB.
    EXPECT_NEAR (decibels (bandPower (l, n, voiceRate, f0, 4) / bandPower (l, n, voiceRate, up, 4)), -3.01, 0.1);

    // Without spread on one channel both detuned phases sound at the main level.
    s.channels = 1;
    s.spread = false;
    const auto mono = powerSpectrum (render (s, n));
    EXPECT_NEAR (decibels (bandPower (mono, n, voiceRate, up, 4) / bandPower (mono, n, voiceRate, f0, 4)), 0.0, 0.1);
    EXPECT_NEAR (decibels (bandPower (mono, n, voiceRate, down, 4) / bandPower (mono, n, voiceRate, f0, 4)), 0.0, 0.1);
}

TEST (EngineVcoOscillator, UnisonCountPhasesAndRatios)
{
    auto& w = slot().select (2);
    VcoOscillator vco (w, 1, 2);

    struct Case
    {
        int requested, expected;
    };
    // Unison phases come in pairs, so odd requests drop to the next even count, and 12 is the
    // most: 13 and 14 both become 12.
    for (const auto& c : { Case{ 5, 4 }, Case{ 13, 12 }, Case{ 14, 12 }, Case{ 0, 0 }, Case{ 7, 6 } })
    {
        vco.setUnisonCount (c.requested);
        EXPECT_EQ (vco.getUnisonCount(), c.expected) << c.requested;
    }

    vco.setUnisonCount (4);
    vco.setDetune (1.0f);
    vco.reset (true, true);
    EXPECT_EQ (vco.getMainPhase(), 0.0f);
    // Four phases are spread 4096 / 4 = 1024 samples apart. The fourth would start at 4096, which
    // wraps to 0 and coincides with the main phase.
    EXPECT_FLOAT_EQ (vco.getUnisonPhase (1), 1024.0f);
    EXPECT_FLOAT_EQ (vco.getUnisonPhase (2), 2048.0f);
    EXPECT_FLOAT_EQ (vco.getUnisonPhase (3), 3072.0f);
    EXPECT_FLOAT_EQ (vco.getUnisonPhase (4), 0.0f);
    // Even indices go up and odd ones down by the same amount: 0.006 for the first pair and 0.018
    // for the second at detune 1.
    EXPECT_FLOAT_EQ (vco.getDetuneRatio (0), 1.0f + 0.024f * 1 / 4);
    EXPECT_FLOAT_EQ (vco.getDetuneRatio (1), 1.0f - 0.024f * 1 / 4);
    EXPECT_FLOAT_EQ (vco.getDetuneRatio (2), 1.0f + 0.024f * 3 / 4);
    EXPECT_FLOAT_EQ (vco.getDetuneRatio (3), 1.0f - 0.024f * 3 / 4);

    // A count of 0 divides by 1 and has no unison phase.
    vco.setUnisonCount (0);
    EXPECT_FLOAT_EQ (vco.getDetuneRatio (0), 1.024f);

    // With the unison level at 0 (value and target) the unison phases stand still.
    vco.setUnisonCount (4);
    vco.reset (true, true);
    vco.setUnisonLevel (0.0f);
    for (int i = 0; i < 10; ++i)
        vco.tick();
    EXPECT_FLOAT_EQ (vco.getUnisonPhase (1), 1024.0f);
    EXPECT_GT (vco.getMainPhase(), 0.0f);
}

TEST (EngineVcoOscillator, TableLevelsFollowPitchAndModulation)
{
    auto& w = slot().select (2);
    VcoOscillator vco (w, 1, 2);
    vco.setSampleRate (44100.0f);

    vco.setPitch (10.0f);
    EXPECT_EQ (vco.getLowLevel(), 0);
    EXPECT_EQ (vco.getLevelFraction(), 0.0f);
    // The levels rise by 31 over 91 notes starting at note 20, so note 120 would ask for level 34.
    // It is held at 31, and the upper neighbour is held there as well, so the read stays inside
    // the table.
    vco.setPitch (120.0f);
    EXPECT_EQ (vco.getLowLevel(), 31);
    EXPECT_EQ (vco.getHighLevel(), 31);
    vco.setPitch (57.0f);
    EXPECT_EQ (vco.getLowLevel(), 12);
    // 37 * 31 / 91 is 12.604: low level 12 with a weight of 0.604 on the next one.
    EXPECT_NEAR (vco.getLevelFraction(), 37.0f * 31.0f / 91.0f - 12.0f, 1e-5f);

    // Phase modulation picks tables for the widened spectrum: 12 log2 ((2 d r f + 18000) / 18000).
    const float before = vco.getLowLevel() + vco.getLevelFraction();
    vco.setFm (1.0f, 0.0f);
    EXPECT_EQ (vco.getLowLevel() + vco.getLevelFraction(), before);
    vco.setFm (2.0f, 5.0f);
    // The sum is 4400 + 18000 = 22400, a ratio of 1.244 or about 3.79 semitones. That moves the
    // position from 12.60 to about 13.89.
    const double widened = 12.0 * std::log2 ((2.0 * 5.0 * 2.0 * 220.0 + 18000.0) / 18000.0);
    // (within the fast logarithm's 0.0077 error, times 12 semitones and 31/91 levels each)
    EXPECT_NEAR (vco.getLowLevel() + vco.getLevelFraction(), (37.0 + widened) * 31.0 / 91.0, 0.032);

    // The increment never exceeds half a cycle.
    vco.setPitch (200.0f);
    // Note 200 is far above half the sample rate, so the increment is held at 4096 / 2.
    EXPECT_EQ (vco.getIncrement(), 2048.0f);
}

TEST (EngineVcoOscillator, RampsLastOneMillisecond)
{
    auto& w = slot().select (2);
    VcoOscillator vco (w, 1, 2);
    vco.setSampleRate (voiceRate);
    // 132300 samples per second times 0.001 s is 132.3, cut to 132 whole steps. The last step has
    // to land on the target exactly, so no rounding residue is left in the pulse width.
    EXPECT_EQ (vco.getRampLength(), 132);
    vco.setPulseWidth (1.0f);
    for (int i = 0; i < 131; ++i)
        vco.tick();
    EXPECT_LT (vco.getPulseWidth(), 1.0f);
    vco.tick();
    EXPECT_EQ (vco.getPulseWidth(), 1.0f);
}

TEST (EngineVcoOscillator, HardSyncRestartsThePhasesWhereTheMasterWrapped)
{
    auto& w = slot().select (2);
    VcoOscillator slave (w, 1, 2);
    slave.setSampleRate (44100.0f);
    slave.setPitch (81.0f); // 880 Hz: increment 81.7 table samples
    slave.setUnisonCount (4);
    slave.setFm (3.0f, 0.1f);
    const float inc = slave.getIncrement();

    struct Case
    {
        // The phase is below the increment exactly when the master wrapped during this sample.
        // Their quotient is the fraction of a sample that has passed since.
        float masterPhase, masterIncrement;
        bool syncs;
        const char* why;
    };
    const Case cases[] = {
        { 10.0f, 20.0f, true, "master wrapped half an increment ago" },
        { 0.0f, 20.0f, true, "master exactly at its start" },
        { 25.0f, 20.0f, false, "master did not wrap in this sample" },
        { 0.0f, 0.0f, false, "a stopped master never syncs" },
    };
    for (const auto& c : cases)
    {
        slave.reset (true, false);
        // A recognisable phase that a call without a sync must leave untouched.
        slave.setMainPhase (1234.0f);
        EXPECT_EQ (slave.syncTo (c.masterPhase, c.masterIncrement), c.syncs) << c.why;
        if (! c.syncs)
        {
            EXPECT_EQ (slave.getMainPhase(), 1234.0f) << c.why;
            continue;
        }
        // The slave restarts as if it had begun at the wrap. With 10 / 20 it is half an increment
        // in, 40.9 of 81.7 table samples.
        const float g = c.masterPhase * inc / c.masterIncrement;
        EXPECT_FLOAT_EQ (slave.getMainPhase(), g) << c.why;
        // After a sync, unison phases 1 to 4 start at offsets 0, 1024, 2048 and 3072, while after
        // a reset they start at 1024, 2048, 3072 and 0. The elapsed part is scaled by each phase's
        // own detune ratio.
        for (int m = 0; m < 4; ++m)
            EXPECT_NEAR (slave.getUnisonPhase (m + 1), g * slave.getDetuneRatio (m) + m * 1024.0f, 1e-3) << c.why;
        // The modulator runs at 3 times the pitch, so it has also covered 3 times the distance
        // since the wrap.
        EXPECT_FLOAT_EQ (slave.getFmPhase(), g * 3.0f) << c.why;
    }
}

TEST (EngineVcoOscillator, SilentWhileBuildingAndFiniteAtEveryRate)
{
    WavetableBank bank (2, 2, 1, 1, 44100.0f);
    bank.enableInterpolation();
    bank.setWaveform (0, 0, 22);
    VcoOscillator vco (bank.waveform (0, 0), 2, 2);
    vco.setUnisonLevel (1.0f);
    // Unlike update (-1), this leaves the waveform unfinished, and the oscillator must then give
    // exact zeros even though its unison level is up.
    bank.update (1);
    for (int i = 0; i < 100; ++i)
    {
        vco.tick();
        ASSERT_EQ (vco.getOutputs()[0], 0.0f);
        ASSERT_EQ (vco.getOutputs()[1], 0.0f);
    }

    for (float rate : { 22050.0f, 44100.0f, 384000.0f })
        for (int id = 1; id <= 31; ++id)
        {
            bank.setWaveform (0, 0, id);
            bank.update (-1);
            vco.setSampleRate (rate);
            vco.setUnisonCount (12);
            // The widest detune in use here: the outermost of six pairs lies at 1 +- 0.024 * 11 *
            // 10 / 12 = 1 +- 0.22.
            vco.setDetune (10.0f);
            // The notes reach beyond the usual range at both ends, and the pulse width derived
            // from them runs from -0.2 to 1.6, so input folding is covered too.
            for (float note : { -20.0f, 0.0f, 64.0f, 127.0f, 160.0f })
            {
                vco.setPitch (note);
                vco.setFm (7.0f, 3.0f);
                vco.setPulseWidth (note / 100.0f);
                for (int i = 0; i < 300; ++i)
                {
                    vco.tick();
                    ASSERT_TRUE (std::isfinite (vco.getOutputs()[0]) && std::isfinite (vco.getOutputs()[1]))
                        << "rate " << rate << " id " << id << " note " << note;
                    // A phase outside 0..4096 would read beyond one cycle of the table.
                    ASSERT_GE (vco.getMainPhase(), 0.0f);
                    ASSERT_LT (vco.getMainPhase(), 4096.0f);
                }
            }
        }
}

TEST (EngineVcoOscillator, NearestAndInterpolatingKernelsAgreeOnWholeSamplePositions)
{
    // 440 Hz at 28160 Hz is an increment of exactly 64 table samples; with widths that are whole
    // samples too, both kernel families read the same table entries.
    struct Case
    {
        int id;
        float x;
    };
    for (const auto& c : { Case{ 2, 0.5f }, Case{ 15, 0.5f }, Case{ 3, 1.0f }, Case{ 7, 1.0f }, Case{ 26, 1.0f } })
    {
        // Index 0 holds the nearest reads, index 1 the interpolated ones.
        std::vector<float> outputs[2];
        for (int interpolate = 0; interpolate < 2; ++interpolate)
        {
            WavetableBank bank (1, 1, 1, 1, 44100.0f);
            if (interpolate == 1)
                bank.enableInterpolation();
            bank.setWaveform (0, 0, c.id);
            bank.update (-1);
            ASSERT_EQ (bank.waveform (0, 0).isInterpolating(), interpolate == 1);
            VcoOscillator vco (bank.waveform (0, 0), 1, 1);
            vco.setSampleRate (28160.0f);
            vco.setUnisonCount (0);
            vco.setPitch (69.0f);
            vco.setPulseWidth (c.x);
            vco.reset (true, true);
            // Checked for equality because the comparison rests on it: with a fractional increment
            // the two kernels would read different values.
            ASSERT_EQ (vco.getIncrement(), 64.0f);
            // 64 samples make one cycle at this increment, so 640 ticks cover ten cycles.
            for (int i = 0; i < 640; ++i)
            {
                vco.tick();
                outputs[interpolate].push_back (vco.getOutputs()[0]);
            }
        }
        for (size_t i = 0; i < outputs[0].size(); ++i)
            ASSERT_NEAR (outputs[0][i], outputs[1][i], 1e-6f) << "id " << c.id << " sample " << i;
    }
}

// renderRun takes a whole run's phases through the kernel at once: it must give what tick gives
// sample by sample, for plain, unison (spread and not), modulated (below and above one cycle of
// deviation), synced and gliding oscillators, in runs of uneven length.
TEST (EngineVcoOscillator, RunsRenderWhatTicksRender)
{
    struct Case
    {
        const char* what;
        Settings s;
        bool sync;          // follows a master that wraps every 97 samples
        float glideToWidth; // a pulse-width glide started before block 3 (negative: none)
    };
    Settings plain;
    plain.id = 1;
    plain.channels = 2;
    Settings unison = plain;
    unison.id = 22;
    unison.unison = 12;
    unison.unisonLevel = 0.7f;
    unison.detune = 0.5f;
    Settings together = unison;
    together.spread = false;
    Settings modulated = unison;
    modulated.fmDepth = 0.4f;
    modulated.fmRatio = 2.0f;
    Settings wide = modulated;
    // A deviation of 1.6 cycles is 6554 table samples, so taking one cycle off or adding one is
    // not enough to bring each read position back into the table.
    wide.fmDepth = 1.6f;
    Settings high = plain;
    high.note = 125.0f;
    high.unison = 4;
    high.unisonLevel = 0.5f;
    high.detune = 3.0f;
    Settings mono = unison;
    mono.channels = 1;
    const Case cases[] = {
        { "plain saw", plain, false, -1.0f },
        { "spread unison", unison, false, -1.0f },
        { "unison on both channels", together, false, -1.0f },
        { "unison with modulation", modulated, false, -1.0f },
        { "modulation beyond a cycle", wide, false, -1.0f },
        { "increment near half a cycle, wide detune", high, false, -1.0f },
        { "one channel", mono, false, -1.0f },
        { "synced", modulated, true, -1.0f },
        { "pulse width gliding", unison, false, 0.9f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& w = slot().select (c.s.id);
        slot().bank.setNumChannels (c.s.channels);
        // Both oscillators come from the same recipe, so a difference in their output can only
        // come from the way they are rendered.
        auto make = [&c, &w]
        {
            auto vco = std::make_unique<VcoOscillator> (w, c.s.channels, 2);
            vco->setSampleRate (c.s.rate);
            vco->setUnisonCount (c.s.unison);
            vco->setDetune (c.s.detune);
            vco->setSpread (c.s.spread);
            vco->setPitch (c.s.note);
            vco->setFm (c.s.fmRatio, c.s.fmDepth);
            vco->setPulseWidth (c.s.pulseWidth);
            vco->setUnisonLevel (c.s.unisonLevel);
            vco->reset (true, true);
            return vco;
        };
        auto ticked = make(), run = make();

        // The six lengths add up to 350 samples and are gone through twice. The longest, 200, fits
        // the buffers of 256.
        const int lengths[] = { 1, 64, 65, 17, 200, 3 };
        std::vector<float> left (256), right (256), phases (256);
        std::vector<uint8_t> wrapped (256);
        std::vector<float> masterPhases (256), masterIncrements (256);
        int sample = 0;
        for (int block = 0; block < 12; ++block)
        {
            // The glide starts at sample 130 and lasts 132 samples. It covers the run of 17 and
            // ends 115 samples into the run of 200, so one ramp crosses a run boundary and stops
            // inside a run.
            if (block == 3 && c.glideToWidth >= 0.0f)
                for (auto* v : { ticked.get(), run.get() })
                    v->setPulseWidth (c.glideToWidth);
            const int n = lengths[block % (int) std::size (lengths)];
            for (int j = 0; j < n; ++j)
            {
                // Counting from the running sample number, not from the block start, puts the
                // wraps at different places in the runs.
                wrapped[(size_t) j] = c.sync && (sample + j) % 97 == 0 ? 1 : 0;
                masterPhases[(size_t) j] = 3.0f;
                masterIncrements[(size_t) j] = 40.0f;
            }
            // Asked again before each run. When the output is mono no right buffer is passed, and
            // both ticked channels must equal the left one.
            const bool stereo = c.s.channels == 2 && ! run->isMonoOutput();
            run->renderRun (n, left.data(), stereo ? right.data() : nullptr, phases.data(), c.sync ? wrapped.data() : nullptr,
                            masterPhases.data(), masterIncrements.data());
            for (int j = 0; j < n; ++j, ++sample)
            {
                ticked->tick();
                // The reference ticks first and syncs afterwards, so renderRun has to apply its
                // wrap flags in that order to match.
                if (wrapped[(size_t) j] != 0)
                    ticked->syncTo (masterPhases[(size_t) j], masterIncrements[(size_t) j]);
                const float* out = ticked->getOutputs();
                ASSERT_EQ (out[0], left[(size_t) j]) << "block " << block << ", sample " << j;
                if (c.s.channels == 2)
                    ASSERT_EQ (out[1], stereo ? right[(size_t) j] : left[(size_t) j]) << "block " << block << ", sample " << j;
            }
            // Equal phases after each block show that a run leaves the state the next one needs.
            ASSERT_EQ (ticked->getMainPhase(), run->getMainPhase()) << "block " << block;
        }
    }
}

// Processors with AVX2 read the tables eight phases at a time and advance unison and modulated
// runs eight lanes at a time; the baseline versions run elsewhere. Both must give the same bits
// for every waveform, with nearest and interpolating reads, through runs of every length a
// block leaves (tails of one to seven phases, whole groups of eight) and single ticks.
TEST (EngineVcoOscillator, BaselineAndAvx2PathsRenderTheSameBits)
{
    if (! kr::cpu::avx2Available())
        std::printf ("[dispatch] no AVX2 here: the baseline paths are compared with themselves\n");

    struct Variant
    {
        const char* what;
        int unison;
        float unisonLevel, fmDepth, note;
    };
    const Variant variants[] = {
        { "plain", 0, 0.0f, 0.0f, 36.0f },
        { "twelve unison phases, modulated", 12, 0.6f, 0.4f, 40.0f },
        { "six unison phases (lanes held)", 6, 0.6f, 0.0f, 52.0f },
        { "modulation beyond a cycle", 4, 0.5f, 1.6f, 90.0f },
    };
    // Beyond groups of eight these lengths leave tails of 1, 7, 0, 5, 0, 1 and 3 samples. Fourteen
    // blocks use the list twice.
    const int lengths[] = { 1, 7, 64, 13, 200, 9, 3 };

    // A bank of its own without interpolation for the nearest reads.
    WavetableBank nearestBank { 1, 2, 1, 1, 44100.0f };
    for (int interpolate = 0; interpolate < 2; ++interpolate)
        for (int id = 1; id <= OscillatorWaveform::numWaveforms; ++id)
        {
            auto& bank = interpolate != 0 ? slot().bank : nearestBank;
            bank.setWaveform (0, 0, id);
            bank.update (-1);
            // Earlier tests may have left the shared bank at one channel.
            bank.setNumChannels (2);
            auto& w = bank.waveform (0, 0);
            ASSERT_EQ (w.isInterpolating(), interpolate != 0);
            for (const auto& v : variants)
            {
                SCOPED_TRACE (std::string (v.what) + ", waveform " + std::to_string (id) + (interpolate != 0 ? ", linear" : ", nearest"));
                const auto renderAll = [&] (bool wide)
                {
                    // The path is chosen before the oscillator is made, so its setup runs under
                    // the same choice. The earlier setting is put back before returning, so later
                    // tests are not affected.
                    const bool previous = kr::cpu::setAvx2Paths (wide);
                    VcoOscillator vco (w, 2, 2);
                    vco.setSampleRate (voiceRate);
                    vco.setUnisonCount (v.unison);
                    vco.setDetune (0.7f);
                    vco.setPitch (v.note);
                    vco.setFm (1.5f, v.fmDepth);
                    vco.setPulseWidth (0.3f);
                    vco.setUnisonLevel (v.unisonLevel);
                    vco.reset (true, true);
                    std::vector<float> out, left (256), right (256), phases (256);
                    for (int block = 0; block < 14; ++block)
                    {
                        const int n = lengths[block % (int) std::size (lengths)];
                        vco.renderRun (n, left.data(), right.data(), phases.data(), nullptr, nullptr, nullptr);
                        // Each block adds its left samples, right samples and phases, then the two
                        // outputs of the tick. After runs of 1 and 7, index 3 is the first tick's
                        // left output, 40 a left sample and 100 a right sample of the run of 64.
                        // None of them is a phase, so the final check responds to sound alone.
                        out.insert (out.end(), left.begin(), left.begin() + n);
                        out.insert (out.end(), right.begin(), right.begin() + n);
                        out.insert (out.end(), phases.begin(), phases.begin() + n);
                        // A single tick between runs shows that both ways of rendering continue
                        // from the same state.
                        vco.tick();
                        out.insert (out.end(), vco.getOutputs(), vco.getOutputs() + 2);
                    }
                    kr::cpu::setAvx2Paths (previous);
                    return out;
                };
                const auto wide = renderAll (true), baseline = renderAll (false);
                ASSERT_EQ (wide.size(), baseline.size());
                for (size_t i = 0; i < wide.size(); ++i)
                    ASSERT_EQ (wide[i], baseline[i]) << "value " << i;
                // Not silence by accident: the comparison covers a sounding oscillator.
                EXPECT_GT (std::abs (baseline[3]) + std::abs (baseline[40]) + std::abs (baseline[100]), 0.0f);
            }
        }
}
