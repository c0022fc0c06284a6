/*
 * Streams synthetic signals through the engine and compares what comes out with delays, levels and
 * gains worked out by hand. makeEngine builds a processor with its rate and quality set and then
 * reset. Tests adjust it through setters, and run() feeds it a Signal in host blocks of a chosen
 * size. Small measuring helpers (RMS level, correlation at one frequency, least-squares sine fit)
 * turn the output into single numbers with a tolerance. The engine keeps its state between run()
 * calls, so several tests call run() twice on purpose, to settle or to disturb the state before
 * measuring. The output lags the input by getLatencySamples(), so sample-by-sample comparisons
 * shift by that amount.
 */
#include <bandeon/dsp/CDSPBandeonProcessor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

using Signal = std::vector<std::vector<float>>; // [channel][sample]

// Rate and quality are applied before the reset, so the engine starts from cleared state at its
// final block size. A test that changes settings afterwards may call reset() again to start from
// them.
std::unique_ptr<CDSP::CDSPBandeonProcessor> makeEngine (float sampleRate, uint8_t inputs, uint8_t outputs,
                                                        bool highQuality = false, uint8_t sideChain = 0)
{
    auto engine = std::make_unique<CDSP::CDSPBandeonProcessor> (inputs, outputs, 16, 16, 12, 2, sideChain, 16, true);
    engine->setSampleRate (sampleRate);
    engine->setHighQuality (highQuality);
    engine->reset();
    return engine;
}

// Runs the engine over the whole signal in host blocks of the given size. The
// input holds the main channels followed by the side-chain channels.
Signal run (CDSP::CDSPBandeonProcessor& engine, const Signal& input, int numOutputs,
            uint32_t hostBlock = 512, bool bypass = false)
{
    // The first channel sets the length, so the input needs at least one channel and the others
    // must be no shorter than it.
    const size_t length = input.front().size();
    Signal output ((size_t) numOutputs, std::vector<float> (length, 0.0f));
    std::vector<const float*> in (input.size());
    std::vector<float*> out ((size_t) numOutputs);

    // The last block may be short: 16384 samples in blocks of 333 give 49 full blocks and one of
    // 67. hostBlock must not be 0, or start would never advance. Nothing is reset here, so a
    // second run() on the same engine continues the stream.
    for (size_t start = 0; start < length; start += hostBlock)
    {
        const auto n = (uint32_t) std::min<size_t> (hostBlock, length - start);
        for (size_t c = 0; c < input.size(); ++c)
            in[c] = input[c].data() + start;
        for (size_t c = 0; c < out.size(); ++c)
            out[c] = output[c].data() + start;
        engine.process (in.data(), out.data(), n, bypass);
    }
    return output;
}

// The phase is computed from the index in double rather than accumulated, so long signals do not
// drift. It starts at 0 on sample 0, which makes two calls with the same arguments identical.
std::vector<float> sine (double frequency, double amplitude, double sampleRate, size_t length)
{
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * pi * frequency * (double) i / sampleRate));
    return x;
}

// Mean level over the half-open range [from, to), which must not be empty. A sine of peak 0.5 has
// a mean square of 0.125 and reads -9.03 dB.
double rmsDb (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    // The tiny offset turns digital silence into -300 dB instead of minus infinity.
    return 10.0 * std::log10 (sum / (double) (to - from) + 1e-30);
}

// Amplitude of the component at f in x[from, to), by direct correlation.
double amplitudeAt (const std::vector<float>& x, double f, double fs, size_t from, size_t to)
{
    // The result is exact when the window holds a whole number of cycles; otherwise other tones
    // leak in. The callers choose for that: 1500 Hz over 12000 samples at 48 kHz is 375 cycles.
    std::complex<double> sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * std::polar (1.0, -2.0 * pi * f * (double) i / fs);
    // A real sine splits evenly between +f and -f and the sum catches one half, hence the factor
    // 2.
    return 2.0 * std::abs (sum) / (double) (to - from);
}

// Treats h as an impulse response and evaluates its Fourier transform at the single frequency f.
// The phasor starts at 1 on sample `from`, so any delay in h changes the phase but not the
// returned magnitude.
double magnitudeDb (const std::vector<float>& h, double f, double fs, size_t from)
{
    std::complex<double> sum = 0.0;
    const std::complex<double> rotation = std::polar (1.0, -2.0 * pi * f / fs);
    std::complex<double> phasor = 1.0;
    for (size_t i = from; i < h.size(); ++i)
    {
        sum += (double) h[i] * phasor;
        // Turning the phasor by one multiplication per sample avoids a sine and cosine call for
        // each step.
        phasor *= rotation;
    }
    return 20.0 * std::log10 (std::abs (sum));
}

// ASSERT_TRUE returns from this helper alone, not from the test that called it. A caller that
// wants to stop on failure has to ask HasFatalFailure() afterwards.
void expectFinite (const Signal& s, const char* what)
{
    for (const auto& channel : s)
        for (size_t i = 0; i < channel.size(); ++i)
            ASSERT_TRUE (std::isfinite (channel[i])) << what << " at " << i;
}

// A sine's peak is sqrt(2) times its RMS: 0.3162 x 1.4142 = 0.447.
const float rmsMinus10 = (float) (std::sqrt (2.0) * std::pow (10.0, -10.0 / 20.0)); // sine peak for -10 dB RMS
} // namespace

// The block size is counted at the oversampled rate: 1 ms at 44.1 kHz rounds to 44 samples, times
// 4 is 176. At 37.8 kHz the rounding comes first (37.8 to 38) and the factor second, which keeps
// the block divisible by 4. The limiter's delay is added at the host rate, for example 48 + 64 =
// 112.
TEST (CDSPBandeonProcessor, LatencyTable)
{
    struct Case
    {
        float sampleRate;
        bool highQuality, limiter;
        uint32_t blockSize, oversampling;
        int latency;
        const char* why;
    };
    const Case cases[] = {
        { 44100.0f, false, false, 44, 1, 44, "1 ms block" },
        { 44100.0f, false, true, 44, 1, 108, "plus the limiter's 64 samples" },
        { 44100.0f, true, false, 176, 4, 48, "4x: (176 + 16) / 4" },
        { 44100.0f, true, true, 176, 4, 112, "4x with the limiter" },
        { 48000.0f, false, false, 48, 1, 48, "1 ms at 48 kHz" },
        { 48000.0f, true, false, 192, 4, 52, "4x at 48 kHz" },
        { 96000.0f, true, false, 192, 2, 104, "2x: (192 + 16) / 2" },
        { 96000.0f, true, true, 192, 2, 232, "2x with the limiter's 128 samples" },
        { 192000.0f, true, false, 192, 1, 192, "no oversampling above 100 kHz" },
        { 384000.0f, false, false, 256, 1, 256, "capped at 256" },
        { 384000.0f, false, true, 256, 1, 768, "with the limiter's 512 samples" },
        { 37800.0f, true, false, 152, 4, 42, "a multiple of the factor: 4 x 38" },
        { 22050.0f, false, false, 22, 1, 22, "lowest rate" },
    };

    for (const auto& c : cases)
    {
        auto engine = makeEngine (c.sampleRate, 2, 2, c.highQuality);
        // The limiter is switched after the reset and no audio is processed before the checks, so
        // the getters must reflect the change at once.
        engine->setLimiterEnabled (c.limiter);
        EXPECT_EQ (engine->getBlockSize(), c.blockSize) << c.why;
        EXPECT_EQ (engine->getOversampling(), c.oversampling) << c.why;
        EXPECT_EQ (engine->getLatencySamples(), c.latency) << c.why;
    }
}

// The setters return true when the value really changes, which tells a caller that the latency may
// have moved. The two contributions are independent: 44 at the base rate, 48 with high quality,
// and 64 more with the limiter in either mode.
TEST (CDSPBandeonProcessor, HighQualityAndLimiterSwitchesReportChanges)
{
    auto engine = makeEngine (44100.0f, 2, 2);
    EXPECT_FALSE (engine->setHighQuality (false));
    EXPECT_TRUE (engine->setHighQuality (true));
    EXPECT_EQ (engine->getLatencySamples(), 48);
    EXPECT_FALSE (engine->setLimiterEnabled (false));
    EXPECT_TRUE (engine->setLimiterEnabled (true));
    EXPECT_EQ (engine->getLatencySamples(), 112);
    EXPECT_TRUE (engine->setHighQuality (false));
    EXPECT_EQ (engine->getLatencySamples(), 108);
}

// With no crossovers there is no filter phase shift, so the delayed input can be compared sample
// by sample. The strong curve and saturation are there to show up if any processed signal leaks
// through at mix 0.
TEST (CDSPBandeonProcessor, OneBandAtMixZeroIsTheInputDelayedByTheLatency)
{
    auto engine = makeEngine (44100.0f, 2, 2);
    engine->setMix (0.0f);
    engine->setBandCurve (0, 0, false, 0.0f, 8.0f, -40.0f, 1.0f, 100.0f);
    engine->setBandSaturation (0, 1.0f, 4.0f);
    engine->reset();

    std::mt19937 random (3);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    Signal input (2, std::vector<float> (3000));
    for (auto& channel : input)
        for (auto& v : channel)
            v = uniform (random);

    // Host blocks of 100 do not line up with the internal 44, so the buffering across block
    // borders is covered too.
    const auto output = run (*engine, input, 2, 100);
    const int latency = engine->getLatencySamples();
    ASSERT_EQ (latency, 44);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < input[c].size(); ++i)
        {
            // The first 44 outputs come before any input could arrive and must be 0.
            const float expected = i >= (size_t) latency ? input[c][i - (size_t) latency] : 0.0f;
            ASSERT_NEAR (output[c][i], expected, 1.0e-6f) << c << " " << i;
        }
}

// The crossover bands add up to a signal with shifted phase but flat magnitude, so the comparison
// is made on the spectrum and not on samples.
TEST (CDSPBandeonProcessor, MixZeroWithCrossoversIsAnAllpassDelayedByTheLatency)
{
    const double fs = 48000.0;
    auto engine = makeEngine ((float) fs, 1, 1);
    const float crossovers[] = { 150.0f, 1200.0f, 6000.0f };
    engine->setCrossovers (crossovers, 3, CDSP::IIRFilterBank::fourthOrder);
    engine->reset();
    engine->setMix (0.0f);
    // A curve with a -60 dB threshold would bend the response visibly if its gain reached the
    // output.
    engine->setBandCurve (1, 0, false, 0.0f, 8.0f, -60.0f, 1.0f, 100.0f);

    Signal input (1, std::vector<float> (16384, 0.0f));
    // A unit impulse makes the output the engine's own impulse response, which magnitudeDb can
    // read directly.
    input[0][0] = 1.0f;
    const auto output = run (*engine, input, 1, 333);

    const int latency = engine->getLatencySamples();
    // Exact zeros up to the latency and a non-zero sample right on it show that the crossovers add
    // no delay of their own beyond the reported figure.
    for (int i = 0; i < latency; ++i)
        ASSERT_EQ (output[0][(size_t) i], 0.0f) << i;
    EXPECT_NE (output[0][(size_t) latency], 0.0f);

    // The list includes the three crossover frequencies, where two neighbouring bands overlap most
    // and a wrong sum would show first.
    for (double f : { 20.0, 60.0, 150.0, 400.0, 1200.0, 3000.0, 6000.0, 12000.0, 20000.0 })
        EXPECT_NEAR (magnitudeDb (output[0], f, fs, 0), 0.0, 0.01) << f;
}

TEST (CDSPBandeonProcessor, SineAtRatioFourSettlesOnTheCurve)
{
    // -10 dB RMS into a ratio 4 curve at -20 dB with a hard knee: 2.5 dB over the
    // threshold, -17.5 dB out.
    const double fs = 44100.0;
    auto engine = makeEngine ((float) fs, 1, 1);
    engine->setBandCurve (0, 0, false, 0.0f, 4.0f, -20.0f, 1.0f, 100.0f);

    Signal input { sine (1000.0, rmsMinus10, fs, 44100) };
    const auto output = run (*engine, input, 1);
    // The window starts after about 0.68 s so that the detector and the gain have settled. The
    // second check confirms that the test tone itself has the assumed level.
    EXPECT_NEAR (rmsDb (output[0], 30000, 44100), -17.5, 0.15);
    EXPECT_NEAR (rmsDb (input[0], 30000, 44100), -10.0, 0.01);
}

// The input is 10 dB over the threshold, so ratio 2 removes 5 dB per curve. If the second curve
// listened to the first one's output it would see -15 dB, remove 2.5 dB and give -17.5 dB; the
// expected -20 dB rules that out.
TEST (CDSPBandeonProcessor, TwoCurvesMultiplyTheirGains)
{
    const double fs = 44100.0;
    auto single = makeEngine ((float) fs, 1, 1);
    auto both = makeEngine ((float) fs, 1, 1);
    single->setBandCurve (0, 0, false, 0.0f, 2.0f, -20.0f, 1.0f, 100.0f);
    both->setBandCurve (0, 0, false, 0.0f, 2.0f, -20.0f, 1.0f, 100.0f);
    both->setBandCurve (0, 1, false, 0.0f, 2.0f, -20.0f, 1.0f, 100.0f);

    Signal input { sine (1000.0, rmsMinus10, fs, 44100) };
    const double singleDb = rmsDb (run (*single, input, 1)[0], 30000, 44100);
    const double bothDb = rmsDb (run (*both, input, 1)[0], 30000, 44100);
    EXPECT_NEAR (singleDb, -15.0, 0.15); // 5 dB of gain reduction
    EXPECT_NEAR (bothDb, -20.0, 0.15);   // 5 dB twice: the detector is not in series
}

// Two crossovers make three bands, with one tone well inside each. Auditioning band 1 must keep
// the 1500 Hz tone at its level and push the outer two at least 40 dB below it.
TEST (CDSPBandeonProcessor, AuditionIsolatesABand)
{
    const double fs = 48000.0;
    auto engine = makeEngine ((float) fs, 1, 1);
    const float crossovers[] = { 500.0f, 4000.0f };
    engine->setCrossovers (crossovers, 2, CDSP::IIRFilterBank::fourthOrder);
    // A gain other than 1 on a band that will be muted lets the meter checks below tell the output
    // gain from a neutral reading.
    engine->setBandOutputGain (0, 0.5f);
    engine->reset();

    auto low = sine (60.0, 0.3, fs, 24000);
    const auto mid = sine (1500.0, 0.3, fs, 24000);
    const auto high = sine (16000.0, 0.3, fs, 24000);
    for (size_t i = 0; i < low.size(); ++i)
        low[i] += mid[i] + high[i];

    // The audition band is set after the reset, so the measurements use the second half of the
    // signal, when the change has died away.
    engine->setAuditionBand (1);
    const auto output = run (*engine, Signal { low }, 1);
    EXPECT_NEAR (amplitudeAt (output[0], 1500.0, fs, 12000, 24000), 0.3, 0.01);
    EXPECT_LT (amplitudeAt (output[0], 60.0, fs, 12000, 24000), 0.3 * 0.01);
    EXPECT_LT (amplitudeAt (output[0], 16000.0, fs, 12000, 24000), 0.3 * 0.01);

    // The silent bands' gain meters show their output gain.
    EXPECT_FLOAT_EQ (engine->getBandMinGainMeter (0).getPeak (0), 0.5f);
    EXPECT_FLOAT_EQ (engine->getBandMaxGainMeter (0).getPeak (0), 0.5f);

    // A band above the band count silences every band in use.
    engine->setAuditionBand (5);
    // The engine still carries state from the previous run; skipping 12000 samples lets that fade
    // before silence is demanded.
    const auto silent = run (*engine, Signal { low }, 1);
    EXPECT_LT (rmsDb (silent[0], 12000, 24000), -100.0);
}

TEST (CDSPBandeonProcessor, SideChainKeyLowersTheGain)
{
    const double fs = 44100.0;
    const auto programme = sine (500.0, 0.1, fs, 22050);
    const auto key = sine (80.0, 0.9, fs, 22050);

    // Builds a fresh engine per measurement so that no detector state carries over. The key
    // channels follow the programme channel in the input, which is the order the engine expects.
    auto measure = [&] (bool keyOn, uint8_t sideChannels) {
        auto engine = makeEngine ((float) fs, 1, 1, false, sideChannels);
        engine->setBandCurve (0, 0, false, 0.0f, 10.0f, -20.0f, 1.0f, 100.0f);
        engine->setBandSideChain (0, keyOn);
        Signal input { programme };
        for (int k = 0; k < sideChannels; ++k)
            input.push_back (key);
        return rmsDb (run (*engine, input, 1)[0], 11025, 22050);
    };

    // A peak of 0.1 is -23 dB RMS, 3 dB under the threshold, so the programme alone causes no
    // reduction. The key, at 0.9, is 19 dB louder and far above it.
    const double programmeDb = rmsDb (programme, 11025, 22050);
    EXPECT_NEAR (measure (false, 2), programmeDb, 0.05);      // -23 dB: below the threshold
    EXPECT_LT (measure (true, 2), programmeDb - 15.0);        // the loud key compresses it
    EXPECT_NEAR (measure (true, 0), programmeDb, 0.05);       // no side-chain channel: detector hears 0
}

// Left 1 and right 0 give a mid of 0.5 and a side of 0.5. Width 0.5 scales the mid by 0.75 to
// 0.375 and the side by 1.5 to 0.75; their sum is 1.125 and their difference -0.375.
TEST (CDSPBandeonProcessor, WidthHalfRaisesTheSideAndLowersTheMid)
{
    auto engine = makeEngine (44100.0f, 2, 2);
    engine->setBandWidth (0, 0.5f);
    // A constant input lets the last sample stand for the settled result.
    Signal input { std::vector<float> (2000, 1.0f), std::vector<float> (2000, 0.0f) };
    const auto output = run (*engine, input, 2);
    EXPECT_NEAR (output[0][1999], 1.125f, 1.0e-5f);
    EXPECT_NEAR (output[1][1999], -0.375f, 1.0e-5f);

    // Width 0 switches the stage off.
    engine->setBandWidth (0, 0.0f);
    const auto plain = run (*engine, input, 2);
    EXPECT_NEAR (plain[0][1999], 1.0f, 1.0e-5f);
    EXPECT_NEAR (plain[1][1999], 0.0f, 1.0e-5f);
}

// The factor 0.7071 is 1/sqrt(2). The second output is compared for exact equality with the first,
// while the first is allowed rounding error against the input. The loop starts at 44, the latency
// without high quality or limiter.
TEST (CDSPBandeonProcessor, MonoInputFeedsBothOutputsAtMinusThreeDb)
{
    auto engine = makeEngine (44100.0f, 1, 2);
    Signal input { sine (300.0, 0.5, 44100.0, 1000) };
    const auto output = run (*engine, input, 2, 64);
    for (size_t i = 44; i < 1000; ++i)
    {
        ASSERT_NEAR (output[0][i], input[0][i - 44] * 0.70710677f, 1.0e-6f) << i;
        ASSERT_EQ (output[1][i], output[0][i]) << i;
    }
}

// High quality and the limiter at 96 kHz bring the latency to 232 samples, so the dry path needs
// the same long delay as the processed one. The exact comparison means the dry signal may not pass
// through the resampling filters or take any rounding.
TEST (CDSPBandeonProcessor, BypassedOutputIsTheInputDelayedEvenForLongHostBlocks)
{
    auto engine = makeEngine (96000.0f, 2, 2, true);
    engine->setLimiterEnabled (true);
    const int latency = engine->getLatencySamples();

    std::mt19937 random (11);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    Signal input (2, std::vector<float> (65536));
    for (auto& channel : input)
        for (auto& v : channel)
            v = uniform (random);

    // The first block ramps into bypass; the second host block of 65536 is fully dry.
    run (*engine, input, 2, 65536, true);
    // The first 232 samples of this output still belong to the end of the previous run, so the
    // comparison starts at the latency.
    const auto output = run (*engine, input, 2, 65536, true);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = (size_t) latency; i < input[c].size(); ++i)
            ASSERT_EQ (output[c][i], input[c][i - (size_t) latency]) << c << " " << i;
}

// Exact equality is required, so no smoothing step, detector update or meter may be tied to the
// host's block borders in a way that reaches the audio.
TEST (CDSPBandeonProcessor, HostBlockSizeDoesNotChangeTheResult)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.8f, 0.8f);
    Signal input (2, std::vector<float> (6000));
    for (auto& channel : input)
        for (auto& v : channel)
            v = uniform (random);

    // Switches on a downward and an upward curve, saturation, a negative width and the limiter, so
    // that each of these stages takes part in the comparison. Every engine gets the same settings
    // and a reset before its first sample.
    auto configure = [] (CDSP::CDSPBandeonProcessor& engine) {
        const float crossovers[] = { 200.0f, 2000.0f, 8000.0f };
        engine.setCrossovers (crossovers, 3, CDSP::IIRFilterBank::secondOrder);
        engine.setBandCurve (1, 0, false, 6.0f, 3.0f, -30.0f, 1.0f, 24.0f);
        engine.setBandCurve (2, 1, true, 6.0f, 2.0f, -30.0f, 1.0f, 12.0f);
        engine.setBandSaturation (3, 0.7f, 2.0f);
        engine.setBandWidth (0, -0.5f);
        engine.setLimiterEnabled (true);
        engine.reset();
    };

    auto reference = makeEngine (44100.0f, 2, 2);
    configure (*reference);
    const auto expected = run (*reference, input, 2, 512);

    // The sizes cover one sample at a time, a size that does not divide the internal block of 44,
    // exactly one internal block, and many blocks in one call.
    for (uint32_t block : { 1u, 7u, 44u, 4096u })
    {
        auto engine = makeEngine (44100.0f, 2, 2);
        configure (*engine);
        const auto output = run (*engine, input, 2, block);
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < input[c].size(); ++i)
                ASSERT_EQ (output[c][i], expected[c][i]) << block << " " << c << " " << i;
    }
}

// Drives extreme settings with extreme signals at rates from 22.05 to 384 kHz, with and without
// high quality.
TEST (CDSPBandeonProcessor, NoNonFiniteOutputAtAnyRateOrInput)
{
    const float rates[] = { 22050.0f, 37800.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f };
    std::mt19937 random (9);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    for (float rate : rates)
    {
        for (bool hq : { false, true })
        {
            auto engine = makeEngine (rate, 2, 2, hq, 2);
            // Crossovers spaced 0.9 octave apart from 40 Hz; the last is 40 x 2^9 = 20480 Hz. That
            // lies above half the sample rate at 22.05 and 37.8 kHz, so the filter design has to
            // cope with it.
            float crossovers[11];
            for (int i = 0; i < 11; ++i)
                crossovers[i] = 40.0f * std::pow (2.0f, (float) i * 0.9f);
            engine->setCrossovers (crossovers, 11, CDSP::IIRFilterBank::fourthOrder);
            // Eleven crossovers make twelve bands. A zero time, alternating spread signs and a
            // single keyed band put the corner values of the setters into one configuration.
            for (int b = 0; b < 12; ++b)
            {
                engine->setBandCurve (b, 0, false, 6.0f, 20.0f, -50.0f, 1.0f, 60.0f);
                engine->setBandCurve (b, 1, true, 6.0f, 4.0f, -40.0f, 1.0f, 24.0f);
                engine->setBandSaturation (b, 1.0f, 8.0f);
                engine->setBandTimes (b, 0.0f, 0.01f, 0.5f);
                engine->setBandOutputGain (b, 4.0f);
                engine->setBandDetectorSpread (b, b % 2 == 0 ? 0.7f : -0.7f);
                engine->setBandSideChain (b, b == 3);
            }
            engine->setLimiterEnabled (true);
            engine->reset();

            // 50 ms per signal, for example 2205 samples at 44.1 kHz. Of the four channels the
            // first two are the main input and the last two the side chain.
            const size_t length = (size_t) (rate * 0.05f);
            Signal noise (4, std::vector<float> (length)), silence (4, std::vector<float> (length, 0.0f)),
                dc (4, std::vector<float> (length, 1.0f)), full (4, std::vector<float> (length));
            for (size_t c = 0; c < 4; ++c)
                for (size_t i = 0; i < length; ++i)
                {
                    noise[c][i] = uniform (random);
                    // A full-scale square wave that flips every 7 samples.
                    full[c][i] = (i / 7) % 2 == 0 ? 1.0f : -1.0f;
                }

            // There is no reset between the signals, so the jumps from noise to square wave to
            // constant to silence are exercised as well, each with another host block size.
            expectFinite (run (*engine, noise, 2, 333), "noise");
            expectFinite (run (*engine, full, 2, 1), "full scale");
            expectFinite (run (*engine, dc, 2, 4099), "dc");
            expectFinite (run (*engine, silence, 2, 64), "silence");
            // A failure inside expectFinite ends just that helper. This check stops the test and
            // names the rate and mode that failed.
            if (HasFatalFailure())
                FAIL() << rate << " Hz, hq " << hq;
        }
    }
}

// A NaN that enters a recursive filter or a smoothed level stays there, because each new state is
// computed from the old one. Finite output must therefore hold both while the bad samples arrive
// and after them.
TEST (CDSPBandeonProcessor, NonFiniteInputDoesNotPoisonTheEngine)
{
    for (bool hq : { false, true })
    {
        auto engine = makeEngine (44100.0f, 1, 1, hq, 1);
        const float crossover = 1000.0f;
        engine->setCrossovers (&crossover, 1, CDSP::IIRFilterBank::fourthOrder);
        engine->setBandCurve (0, 0, false, 0.0f, 4.0f, -20.0f, 1.0f, 100.0f);
        // Band 1 listens to the side chain, so the NaN placed in the key channel reaches a
        // detector and not just the audio path.
        engine->setBandSideChain (1, true);

        Signal bad { std::vector<float> (500, 0.1f), std::vector<float> (500, 0.1f) };
        bad[0][100] = std::numeric_limits<float>::quiet_NaN();
        bad[0][101] = std::numeric_limits<float>::infinity();
        bad[1][300] = std::numeric_limits<float>::quiet_NaN();
        const auto during = run (*engine, bad, 1);
        expectFinite (during, hq ? "during, oversampled" : "during");

        const Signal good { sine (300.0, 0.5, 44100.0, 4410), sine (300.0, 0.5, 44100.0, 4410) };
        const auto after = run (*engine, good, 1);
        expectFinite (after, hq ? "after, oversampled" : "after");
        // Finite output alone would also be satisfied by silence. The 300 Hz tone is -9 dB RMS in
        // band 0, and ratio 4 above -20 dB brings it to about -17.3 dB, so a working engine stays
        // above the limit.
        EXPECT_GT (rmsDb (after[0], 2205, 4410), -20.0);
    }
}

// 43 samples leave the internal block of 44 one short, so the flag must stay clear; one more
// sample completes it. Reading the flag also clears it, hence the final false.
TEST (CDSPBandeonProcessor, NewDataFlagIsSetPerInternalBlock)
{
    auto engine = makeEngine (44100.0f, 1, 1);
    EXPECT_FALSE (engine->consumeNewData());
    run (*engine, Signal { std::vector<float> (43, 0.0f) }, 1);
    EXPECT_FALSE (engine->consumeNewData());
    run (*engine, Signal { std::vector<float> (1, 0.0f) }, 1);
    EXPECT_TRUE (engine->consumeNewData());
    EXPECT_FALSE (engine->consumeNewData());
}

TEST (CDSPBandeonProcessor, DetectorSpreadHearsTheOtherBands)
{
    // Tones with a whole number of cycles per 1 ms block, one per band.
    const double fs = 48000.0;
    const double amplitudes[] = { 0.4, 0.2, 0.1 };
    const double frequencies[] = { 1000.0, 5000.0, 15000.0 };
    // 9600 samples are exactly 200 blocks of 48. The tones make 1, 5 and 15 cycles per block, so
    // the power is the same in each block and the settled level has no ripple.
    std::vector<float> input (9600, 0.0f);
    for (int t = 0; t < 3; ++t)
    {
        const auto tone = sine (frequencies[t], amplitudes[t], fs, input.size());
        for (size_t i = 0; i < input.size(); ++i)
            input[i] += tone[i];
    }

    // Runs the signal until the levels settle, then marks the meter as consumed so that the
    // start-up peak is dropped. One more block is then metered. Because the tones repeat every 48
    // samples, the last 48 continue the signal without a jump.
    auto levelOfBand0 = [&] (float spread) {
        auto engine = makeEngine ((float) fs, 1, 1);
        const float crossovers[] = { 2500.0f, 9000.0f };
        engine->setCrossovers (crossovers, 2, CDSP::IIRFilterBank::fourthOrder);
        engine->setBandDetectorSpread (0, spread);
        engine->reset();
        run (*engine, Signal { input }, 1, 48);
        engine->getBandLevelMeter (0).markConsumed();
        run (*engine, Signal { std::vector<float> (input.end() - 48, input.end()) }, 1, 48);
        return engine->getBandLevelMeter (0).getPeak (0);
    };

    // Band powers from the closed-form Linkwitz-Riley magnitudes: with
    // r = tan(w/2) / tan(wc/2), |low| = 1 / (1 + r^4) and |high| = r^4 / (1 + r^4).
    auto low = [&] (double f, double fc) { const double r = std::tan (pi * f / fs) / std::tan (pi * fc / fs); return 1.0 / (1.0 + std::pow (r, 4.0)); };
    auto high = [&] (double f, double fc) { return 1.0 - low (f, fc); };
    double band[3] = {};
    for (int t = 0; t < 3; ++t)
    {
        // The power of a sine is its squared amplitude over 2. The magnitudes below are squared to
        // act on power, and each tone is counted in the bands it leaks into as well as its own.
        const double p = amplitudes[t] * amplitudes[t] / 2.0, f = frequencies[t];
        band[0] += p * std::pow (low (f, 2500.0), 2.0);
        band[1] += p * std::pow (high (f, 2500.0) * low (f, 9000.0), 2.0);
        band[2] += p * std::pow (high (f, 2500.0) * high (f, 9000.0), 2.0);
    }
    const double total = band[0] + band[1] + band[2];

    // The four checks fix the law: spread 0 hears the band alone, 1 hears the sum of the bands, -1
    // hears the others without the band itself, and 0.5 adds the others' power with weight 0.5
    // squared, a quarter.
    EXPECT_NEAR (levelOfBand0 (0.0f), std::sqrt (band[0]), std::sqrt (band[0]) * 0.01);
    EXPECT_NEAR (levelOfBand0 (1.0f), std::sqrt (total), std::sqrt (total) * 0.01);
    EXPECT_NEAR (levelOfBand0 (-1.0f), std::sqrt (total - band[0]), std::sqrt (total - band[0]) * 0.01);
    EXPECT_NEAR (levelOfBand0 (0.5f), std::sqrt (band[0] + 0.25 * (total - band[0])), std::sqrt (total) * 0.01);
}

TEST (CDSPBandeonProcessor, PeakWeightHoldsTheLevelWithThePowerSmoothing)
{
    // A quarter of the smoothed power: after a long loud passage and 0.2 s of
    // silence the level is 0.5 x sqrt(0.25 x e^-1).
    const float fs = 44100.0f;
    auto engine = makeEngine (fs, 1, 1);
    engine->setBandTimes (0, 0.01f, 0.1f, 0.25f);

    // 88000 samples, about 2 s, of constant 0.5 bring the smoothed power to 0.25.
    run (*engine, Signal { std::vector<float> (44 * 2000, 0.5f) }, 1, 44);
    // 0.2 s is 200.45 blocks of 44 samples, rounded to 200.
    const int silentBlocks = (int) std::lround (0.2 * fs / 44.0);
    // All but the last silent block run first; the meter is then marked as consumed, so its peak
    // comes from block 200 and not from the loud start.
    run (*engine, Signal { std::vector<float> ((size_t) (silentBlocks - 1) * 44, 0.0f) }, 1, 44);
    engine->getBandLevelMeter (0).markConsumed();
    run (*engine, Signal { std::vector<float> (44, 0.0f) }, 1, 44);

    // Uses the time really processed, 8800 samples or 0.1995 s, so the rounding above does not
    // enter the error. The expected level is about 0.152.
    const double elapsed = silentBlocks * 44.0 / fs;
    const double expected = 0.5 * std::sqrt (0.25 * std::exp (-elapsed / 0.2));
    EXPECT_NEAR (engine->getBandLevelMeter (0).getPeak (0), expected, expected * 0.01);
}

// The three gains are linear factors that multiply: the last case gives 0.25 x 2 x 0.5 x 2 = 0.5.
// A constant input makes the final sample the settled value.
TEST (CDSPBandeonProcessor, GainsScaleTheOutput)
{
    struct Case
    {
        float inputGain, outputGain, bandGain, expected;
        const char* why;
    };
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f, 0.25f, "neutral" },
        { 0.5f, 1.0f, 1.0f, 0.125f, "input gain" },
        { 1.0f, 2.0f, 1.0f, 0.5f, "output gain" },
        { 1.0f, 1.0f, 3.0f, 0.75f, "band make-up" },
        { 2.0f, 0.5f, 2.0f, 0.5f, "all three" },
    };

    for (const auto& c : cases)
    {
        auto engine = makeEngine (44100.0f, 1, 1);
        engine->setInputGain (c.inputGain);
        engine->setOutputGain (c.outputGain);
        engine->setBandOutputGain (0, c.bandGain);
        engine->reset();
        const auto out = run (*engine, Signal { std::vector<float> (4000, 0.25f) }, 1);
        EXPECT_NEAR (out[0].back(), c.expected, 1.0e-5f) << c.why;
    }
}

// Ratio 2 boosts by half the distance below the threshold, so a limit of 12 dB is reached 24 dB
// below -20, at -44. At -50 the uncapped boost would be 15 dB; capped at 12 it gives -38.
TEST (CDSPBandeonProcessor, UpwardCurveRaisesAQuietSignal)
{
    // -50 dB RMS: below the moved threshold of -44 dB, so the full 12 dB of boost.
    const double fs = 48000.0;
    auto engine = makeEngine ((float) fs, 1, 1);
    engine->setBandCurve (0, 0, true, 0.0f, 2.0f, -20.0f, 1.0f, 12.0f);
    const double peak = std::sqrt (2.0) * std::pow (10.0, -50.0 / 20.0);
    const auto output = run (*engine, Signal { sine (1000.0, peak, fs, 48000) }, 1);
    EXPECT_NEAR (rmsDb (output[0], 30000, 48000), -38.0, 0.15);
}

TEST (CDSPBandeonProcessor, UnusedBandsShowTheirOutputGainAndNoLevel)
{
    auto engine = makeEngine (44100.0f, 1, 1);
    const float crossovers[] = { 500.0f, 5000.0f };
    engine->setCrossovers (crossovers, 2, CDSP::IIRFilterBank::fourthOrder);
    engine->setBandOutputGain (2, 0.5f);
    engine->setBandOutputGain (7, 2.0f);
    engine->reset();
    // The 8 kHz tone falls in the top band, so band 2's meter holds a real level before that band
    // is taken away.
    run (*engine, Signal { sine (8000.0, 0.5, 44100.0, 4410) }, 1);
    EXPECT_GT (engine->getBandLevelMeter (2).getPeak (0), 0.1f);

    // The same array with a count of 1 leaves two bands and puts band 2 out of use. Its meter must
    // drop to 0 instead of keeping the old peak, and its gain target must return to its output
    // gain. Band 7 was never in use and follows the same rule.
    engine->setCrossovers (crossovers, 1, CDSP::IIRFilterBank::fourthOrder);
    run (*engine, Signal { sine (8000.0, 0.5, 44100.0, 441) }, 1);
    EXPECT_EQ (engine->getFilterBank().getNumBands(), 2);
    EXPECT_EQ (engine->getBandLevelMeter (2).getPeak (0), 0.0f);
    EXPECT_FLOAT_EQ (engine->getBandMinGainMeter (7).getPeak (0), 2.0f);
    EXPECT_FLOAT_EQ (engine->getBandMaxGainMeter (7).getPeak (0), 2.0f);
    EXPECT_FLOAT_EQ (engine->getBandGainTarget (2), 0.5f);
}

TEST (CDSPBandeonProcessor, RateAndQualityChangesBetweenBlocksStayConsistent)
{
    // High quality at 44.1 kHz takes 44 host samples per block, so the 130 samples below are two
    // blocks and 42 samples of a third. At 22.05 kHz a block is 22 host samples, and the position
    // 42 would lie past its end if it were kept.
    auto engine = makeEngine (44100.0f, 2, 2, true);
    const float crossovers[] = { 300.0f, 3000.0f };
    engine->setCrossovers (crossovers, 2, CDSP::IIRFilterBank::fourthOrder);

    const Signal tone { sine (440.0, 0.5, 44100.0, 130), sine (440.0, 0.5, 44100.0, 130) };
    expectFinite (run (*engine, tone, 2, 130), "before"); // stops inside a block

    // A lower rate shortens the block below the current position.
    engine->setSampleRate (22050.0f);
    expectFinite (run (*engine, tone, 2, 13), "after the rate change");
    EXPECT_EQ (engine->getBlockSize(), 88u);

    // Switched from the audio thread between two blocks.
    EXPECT_TRUE (engine->setHighQuality (false));
    expectFinite (run (*engine, tone, 2, 5), "after switching quality off");
    EXPECT_TRUE (engine->setHighQuality (true));
    // Rate and mode change without a call to reset() here, so the engine itself has to bring its
    // buffers and position into line with the new block size.
    engine->setSampleRate (384000.0f);
    const auto output = run (*engine, Signal { sine (440.0, 0.5, 384000.0, 20000), sine (440.0, 0.5, 384000.0, 20000) }, 2, 777);
    expectFinite (output, "at 384 kHz");
    // The tone is -9 dB RMS; staying above -12 shows that audio still flows and is not merely
    // finite.
    EXPECT_GT (rmsDb (output[0], 10000, 20000), -12.0);
}

namespace
{
// Residual of x[from, to) after removing the best-fitting sine at f (least squares
// on sine and cosine), relative to the fitted amplitude, in dB.
double sineResidualDb (const std::vector<float>& x, double f, double fs, size_t from, size_t to)
{
    // Sums for the normal equations of the fit a x sin + b x cos. Fitting both parts absorbs any
    // phase shift or delay, so the residual holds only what is not a sine at f.
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    for (size_t i = from; i < to; ++i)
    {
        const double s = std::sin (2.0 * pi * f * (double) i / fs), c = std::cos (2.0 * pi * f * (double) i / fs);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += x[i] * s;
        xc += x[i] * c;
    }
    // The determinant is non-zero as long as sine and cosine are independent over the window, so f
    // must not be 0 and the window must cover more than a few samples.
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    double residual = 0;
    for (size_t i = from; i < to; ++i)
    {
        const double fit = a * std::sin (2.0 * pi * f * (double) i / fs) + b * std::cos (2.0 * pi * f * (double) i / fs);
        residual += (x[i] - fit) * (x[i] - fit);
    }
    const double amplitude = std::sqrt (a * a + b * b);
    // The residual's mean square is divided by the sine's own power, amplitude squared over 2. A
    // result of -60 dB means an error of one thousandth of the sine's RMS.
    return 10.0 * std::log10 (residual / (double) (to - from) / (amplitude * amplitude / 2.0) + 1e-30);
}
} // namespace

TEST (CDSPBandeonProcessor, OversampledPathIsCleanAtEveryRate)
{
    // With mix 0 the oversampled path is the two elliptic filters and the bank's
    // allpass: a sine must come out as a sine of the same level. A position of the block left out (as
    // when the block length is not a multiple of the factor) would leave a periodic
    // error far above -60 dB.
    for (float rate : { 37800.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f })
    {
        auto engine = makeEngine (rate, 1, 1, true);
        const float crossovers[] = { 200.0f, 2500.0f };
        engine->setCrossovers (crossovers, 2, CDSP::IIRFilterBank::fourthOrder);
        engine->setMix (0.0f);
        engine->reset();
        // Half a second of signal; the second half is measured, after the filters have settled.
        const size_t length = (size_t) rate / 2;
        const auto input = sine (1000.0, 0.5, rate, length);
        const auto output = run (*engine, Signal { input }, 1, 129);
        EXPECT_LT (sineResidualDb (output[0], 1000.0, rate, length / 2, length), -60.0) << rate;
        // The residual ignores the level, so a separate check compares it. The 0.25 dB allow for
        // passband ripple of the filters.
        EXPECT_NEAR (rmsDb (output[0], length / 2, length), rmsDb (input, length / 2, length), 0.25) << rate;
    }
}

TEST (CDSPBandeonProcessor, OversamplingReducesAliasingOfTheSaturation)
{
    // A 5 kHz tone driven hard into the band saturation: its odd harmonics above
    // 22 kHz fold back (for example the 5th to 44.1 - 25 = 19.1 kHz) unless the
    // saturation runs oversampled.
    const double fs = 44100.0;
    const auto input = sine (5000.0, 0.9, fs, 22050);

    // Measures at 19.1 kHz, which is no harmonic of 5 kHz, so energy found there was folded. The
    // window of 11025 samples holds 1250 cycles of the tone and 4775 of the alias, so the strong
    // tone does not leak into the reading.
    auto aliasAt = [&] (bool hq) {
        auto engine = makeEngine ((float) fs, 1, 1, hq);
        engine->setBandSaturation (0, 1.0f, 3.0f);
        engine->reset();
        const auto output = run (*engine, Signal { input }, 1);
        return amplitudeAt (output[0], 19100.0, fs, 11025, 22050);
    };

    const double plain = aliasAt (false), oversampled = aliasAt (true);
    // Checks first that the plain path does alias; without it, the comparison on the next line
    // could pass or fail on noise. The oversampled path must then be at least 20 dB lower.
    EXPECT_GT (plain, 1.0e-3);
    EXPECT_LT (oversampled, plain * 0.1);
}

TEST (CDSPBandeonProcessor, LimiterHoldsTheCeilingAndReportsItsGain)
{
    auto engine = makeEngine (48000.0f, 2, 2);
    // The peaks would reach 0.9 x 4 = 3.6, so the limiter has to bring the gain down to about
    // 0.28, which is why its meter must read below 0.5.
    engine->setOutputGain (4.0f);
    EXPECT_TRUE (engine->setLimiterEnabled (true));
    const Signal loud { sine (200.0, 0.9, 48000.0, 24000), sine (300.0, 0.9, 48000.0, 24000) };
    const auto output = run (*engine, loud, 2);

    for (const auto& channel : output)
        for (size_t i = 0; i < channel.size(); ++i)
            ASSERT_LE (std::abs (channel[i]), 1.0f + 1.0e-5f) << i;
    // A sine held at the ceiling of 1 is -3 dB RMS.
    EXPECT_GT (rmsDb (output[0], 12000, 24000), -6.0); // limited, not silenced

    EXPECT_LT (engine->getLimiterMeter().getPeak (0), 0.5f);
    EXPECT_LE (engine->getOutputMeter().getPeak (0), 1.0f + 1.0e-5f);
    EXPECT_GT (engine->getOutputMeter().getPower (0), 0.1f);
}

TEST (CDSPBandeonProcessor, BypassFadesToTheDryInputWhileMetersKeepTheProcessedSignal)
{
    const float fs = 44100.0f;
    auto engine = makeEngine (fs, 1, 1);
    engine->setOutputGain (0.25f);
    const Signal tone { sine (500.0, 0.8, fs, 8820) };
    run (*engine, tone, 1);

    // The engine has just run without bypass, so this call starts from the processed signal and
    // has to fade over.
    const auto output = run (*engine, tone, 1, 512, true);
    const int latency = engine->getLatencySamples();
    // 5 ms of crossfade, then the dry input delayed by the latency.
    for (size_t i = 300; i < tone[0].size(); ++i)
        ASSERT_NEAR (output[0][i], tone[0][i - (size_t) latency], 1.0e-6f) << i;

    // The meters still show the processed (quarter-level) signal.
    engine->getOutputMeter().markConsumed();
    run (*engine, tone, 1, 512, true);
    EXPECT_NEAR (engine->getOutputMeter().getPeak (0), 0.2f, 0.01f);
}

TEST (CDSPBandeonProcessor, AnalyzerShowsTheInputSpectrumWhenEnabled)
{
    const double fs = 48000.0;
    auto engine = makeEngine ((float) fs, 1, 1);
    auto& analyzer = engine->getAnalyzer();
    EXPECT_FALSE (analyzer.isEnabled());
    EXPECT_EQ (analyzer.getBandType(), 1);
    EXPECT_FLOAT_EQ (analyzer.getBandQ(), 20.0f);
    EXPECT_EQ (analyzer.getHopSize(), 1024u);

    // Disabled: feeding it changes nothing.
    const Signal tone { sine (1000.0, 0.5, fs, 16384) };
    run (*engine, tone, 1);
    // The level stays at its floor of -160 dB, which shows that the disabled analyzer ignored the
    // tone.
    EXPECT_FLOAT_EQ (analyzer.getMaxLevelDb (0), -160.0f);

    EXPECT_TRUE (analyzer.setEnabled (true));
    engine->setInputGain (0.5f);
    engine->reset();
    // 16384 samples are 16 hops of 1024, enough for new levels to be published.
    run (*engine, tone, 1);
    ASSERT_TRUE (analyzer.hasNewData());

    const float* levels = analyzer.getBandLevels (0);
    const float* centres = analyzer.getBandCentres();
    // Searches for the loudest band; on a tie the lower one stays.
    int loudest = 0;
    for (int b = 1; b < analyzer.getNumBands(); ++b)
        if (levels[b] > levels[loudest])
            loudest = b;
    // The tolerance is one bandwidth at Q 20: 1000 / 20 = 50 Hz.
    EXPECT_NEAR (centres[loudest], 1000.0f, 1000.0f / 20.0f);
    EXPECT_GT (levels[loudest], -40.0f);
}

// Recursive filters and smoothed levels decay exponentially and would cross the subnormal range,
// where arithmetic can be very slow. One loud second is followed by 20 s of silence to give them
// time to get there.
TEST (CDSPBandeonProcessor, LongSilenceAfterLoudInputLeavesNoSubnormalState)
{
    auto engine = makeEngine (44100.0f, 2, 2, true);
    const float crossovers[] = { 100.0f, 1000.0f, 10000.0f };
    engine->setCrossovers (crossovers, 3, CDSP::IIRFilterBank::fourthOrder);
    for (int b = 0; b < 4; ++b)
    {
        engine->setBandCurve (b, 0, false, 6.0f, 4.0f, -30.0f, 1.0f, 40.0f);
        engine->setBandTimes (b, 0.001f, 0.05f, 0.25f);
    }
    engine->setLimiterEnabled (true);
    engine->reset();

    run (*engine, Signal { sine (700.0, 0.9, 44100.0, 44100), sine (90.0, 0.9, 44100.0, 44100) }, 2);
    const auto quiet = run (*engine, Signal (2, std::vector<float> (44100 * 20, 0.0f)), 2, 4096);

    // Looks at one sample in 97, about 9000 per channel, to keep the test quick.
    for (const auto& channel : quiet)
        for (size_t i = 0; i < channel.size(); i += 97)
            ASSERT_NE (std::fpclassify (channel[i]), FP_SUBNORMAL) << i;
    // Goes through twelve bands although three crossovers use just four, so the state of the
    // unused ones is checked as well.
    for (int b = 0; b < 12; ++b)
    {
        EXPECT_NE (std::fpclassify (engine->getBandPower (b)), FP_SUBNORMAL) << b;
        EXPECT_NE (std::fpclassify (engine->getBandGainTarget (b)), FP_SUBNORMAL) << b;
        EXPECT_NE (std::fpclassify (engine->getBandLevelMeter (b).getPeak (0)), FP_SUBNORMAL) << b;
    }
    // Exact zero is demanded: the tail must end and not linger as a tiny value.
    EXPECT_EQ (quiet[0].back(), 0.0f);
}

TEST (CDSPBandeonProcessor, ChannelLayoutsPassTheCommonChannels)
{
    struct Layout
    {
        uint8_t inputs, outputs;
    };
    const Layout layouts[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 2, 4 }, { 6, 6 }, { 16, 16 } };

    auto engine = makeEngine (48000.0f, 2, 2);
    engine->setBandWidth (0, 0.0f); // the engine's default width of 0.5 widens stereo
    for (const auto& layout : layouts)
    {
        // One engine is taken through the layouts in turn, so each change of channel count must
        // also clear what the previous layout left behind. The latency is read again after it.
        engine->setNumChannels (layout.inputs, layout.outputs);
        ASSERT_EQ (engine->getNumCommonChannels(), std::min (layout.inputs, layout.outputs));
        const int latency = engine->getLatencySamples();

        Signal input;
        // Channel c gets its own frequency, 200 Hz times c + 1, so swapped or mixed channels would
        // fail the comparison.
        for (int c = 0; c < layout.inputs; ++c)
            input.push_back (sine (200.0 * (c + 1), 0.5, 48000.0, 2000));
        const auto output = run (*engine, input, layout.outputs, 100);

        for (int c = 0; c < layout.outputs; ++c)
            for (size_t i = (size_t) latency; i < 2000; ++i)
            {
                // Channels are paired by index and not mixed. With 3 inputs and 2 outputs the
                // third input is dropped; with 2 inputs and 4 outputs the last two outputs are
                // silent. Mono into stereo follows another rule and has its own test above.
                const float expected = c < std::min (layout.inputs, layout.outputs) ? input[(size_t) c][i - (size_t) latency] : 0.0f;
                ASSERT_NEAR (output[(size_t) c][i], expected, 1.0e-6f) << (int) layout.inputs << "x" << (int) layout.outputs << " channel " << c;
            }
    }
}
