/*
 * Tests a multiband crossover filter bank by the samples it puts out. Impulses go through
 * runBands, which hands them to process block by block, and magnitudeDb turns the collected
 * response of a band, or of the sum of all bands, into decibels at chosen frequencies. Other tests
 * compare samples directly with the input, with a second bank or with values worked out by hand.
 * The bank keeps filter state between calls, so the order of setCrossovers, reset, setSaturation
 * and process matters, and what one run leaves behind is still there for the next.
 */
#include <bandeon/dsp/IIRFilterBank.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Feeds a signal through the bank block by block (as the engine does) and returns
// every band's output.
std::vector<std::vector<float>> runBands (CDSP::IIRFilterBank& bank, const std::vector<float>& input,
                                          uint32_t blockSize = 64)
{
    // The buffers have room for the maximum band count, while the result gets one vector per band
    // in use. The crossovers must therefore be set before this function is called.
    BandBuffers buffers (bank.getMaxBands(), 1, blockSize);
    std::vector<std::vector<float>> out (bank.getNumBands(), std::vector<float> (input.size(), 0.0f));
    std::vector<float> block (blockSize);

    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        // The last block may be shorter than the others; only its n samples are processed and
        // copied.
        const auto n = (uint32_t) std::min<size_t> (blockSize, input.size() - start);
        // The input is const but process takes writable pointers, so it works on a scratch copy.
        std::copy (input.begin() + (long) start, input.begin() + (long) (start + n), block.begin());
        float* channels[] = { block.data() };
        // Nothing is reset here or before the loop, so two calls of runBands in a row act on the
        // bank like one continuous signal.
        bank.process (channels, buffers, n);
        for (int b = 0; b < bank.getNumBands(); ++b)
            std::copy (buffers.getChannel (b, 0), buffers.getChannel (b, 0) + n, out[(size_t) b].begin() + (long) start);
    }
    return out;
}

// The answer to a single 1 is the impulse response, whose DFT is the frequency response. The
// length has to let the response die away, or the cut would distort the measured level; 16384
// samples are about 0.37 s at 44.1 kHz.
std::vector<float> impulse (size_t length)
{
    std::vector<float> x (length, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Magnitude in dB of the DFT of h at frequency f, by direct summation.
double magnitudeDb (const std::vector<float>& h, double f, double fs)
{
    std::complex<double> sum = 0.0;
    // Multiplying by this rotation once per sample gives exp(-j 2 pi f n / fs) at sample n without
    // a sine and cosine each time. Double precision keeps the rounding that builds up over
    // thousands of steps far below the 0.01 dB the tests allow.
    const std::complex<double> rotation = std::polar (1.0, -2.0 * pi * f / fs);
    std::complex<double> phasor = 1.0;
    for (float v : h)
    {
        sum += (double) v * phasor;
        phasor *= rotation;
    }
    return 20.0 * std::log10 (std::abs (sum));
}

// Points with a constant ratio between neighbours, both ends included. From 20 to 20000 in 40
// points each is 1000^(1/39), about 1.19 times the one before. count must be at least 2, since it
// is divided by count - 1.
std::vector<double> logFrequencies (double low, double high, int count)
{
    std::vector<double> f;
    for (int i = 0; i < count; ++i)
        f.push_back (low * std::pow (high / low, i / (double) (count - 1)));
    return f;
}
} // namespace

TEST (IIRFilterBank, BandsSumToAFlatMagnitudeForRandomCrossovers)
{
    const double fs = 44100.0;
    const auto probes = logFrequencies (20.0, 20000.0, 40);
    // The fixed seed repeats the same crossovers on every run, so a failing set can be reproduced.
    std::mt19937 random (1234);
    // Drawn evenly in the logarithm, so each octave is equally likely; drawn evenly in hertz, few
    // crossovers would fall in the low octaves.
    std::uniform_real_distribution<double> logFrequency (std::log (30.0), std::log (18000.0));

    for (uint8_t type : { CDSP::IIRFilterBank::secondOrder, CDSP::IIRFilterBank::fourthOrder })
    {
        for (int trial = 0; trial < 36; ++trial)
        {
            // Three random sets for every band count, passed in a random order.
            const int bands = 1 + trial % 12;
            // A bank of n bands takes n - 1 crossovers. Trials 0, 12 and 24 have one band, and the
            // list stays empty.
            std::vector<float> crossovers;
            for (int i = 0; i + 1 < bands; ++i)
                crossovers.push_back ((float) std::exp (logFrequency (random)));
            std::shuffle (crossovers.begin(), crossovers.end(), random);

            CDSP::IIRFilterBank bank (1, 1, 12);
            bank.setCrossovers ((float) fs, crossovers.data(), (uint8_t) crossovers.size(), type);
            bank.reset();
            ASSERT_EQ (bank.getNumBands(), bands);

            const auto out = runBands (bank, impulse (16384));
            std::vector<float> sum (out[0].size(), 0.0f);
            for (const auto& band : out)
                for (size_t i = 0; i < sum.size(); ++i)
                    sum[i] += band[i];

            // Only the magnitude is checked, because the summed bands act as an all-pass: the
            // level is kept at each frequency while the phase turns, so the sum does not equal the
            // impulse sample by sample.
            for (double f : probes)
                EXPECT_NEAR (magnitudeDb (sum, f, fs), 0.0, 0.01)
                    << "type " << (int) type << ", " << bands << " bands, at " << f << " Hz";
        }
    }
}

TEST (IIRFilterBank, UnsortedCrossoversGiveTheSameBank)
{
    const float sorted[] = { 120.0f, 800.0f, 2500.0f, 9000.0f };
    const float shuffled[] = { 2500.0f, 120.0f, 9000.0f, 800.0f };

    CDSP::IIRFilterBank a (1, 1, 12), b (1, 1, 12);
    a.setCrossovers (48000.0f, sorted, 4, CDSP::IIRFilterBank::fourthOrder);
    b.setCrossovers (48000.0f, shuffled, 4, CDSP::IIRFilterBank::fourthOrder);

    // Both banks are new and get the same input, so once the order of the crossovers is evened out
    // they do identical arithmetic, and the samples can be compared for equality without a
    // tolerance.
    const auto outA = runBands (a, impulse (2048));
    const auto outB = runBands (b, impulse (2048));
    ASSERT_EQ (outA.size(), 5u);
    for (size_t band = 0; band < outA.size(); ++band)
        for (size_t i = 0; i < outA[band].size(); ++i)
            ASSERT_EQ (outA[band][i], outB[band][i]) << band << " " << i;
}

TEST (IIRFilterBank, EachBandIsSixDbDownAtItsCrossover)
{
    // A Linkwitz-Riley crossover splits to -6.02 dB on both sides at its frequency;
    // the bilinear designs are prewarped, so this holds exactly in the digital domain.
    const double fs = 48000.0;
    const float crossover = 1000.0f;

    for (uint8_t type : { CDSP::IIRFilterBank::secondOrder, CDSP::IIRFilterBank::fourthOrder })
    {
        CDSP::IIRFilterBank bank (1, 1, 12);
        bank.setCrossovers ((float) fs, &crossover, 1, type);
        const auto out = runBands (bank, impulse (16384));
        EXPECT_NEAR (magnitudeDb (out[0], crossover, fs), -6.0206, 0.01) << (int) type;
        EXPECT_NEAR (magnitudeDb (out[1], crossover, fs), -6.0206, 0.01) << (int) type;

        // The whole response against the closed form of the prewarped bilinear designs:
        // with r = tan(w/2) / tan(wc/2), |low| = 1 / (1 + r^n), |high| = r^n / (1 + r^n).
        const double order = type == CDSP::IIRFilterBank::fourthOrder ? 4.0 : 2.0;
        // The prewarped frequency of the crossover. At f = crossover, r is 1 for either order, so
        // both sides are 1/2, which is -6.02 dB.
        const double tc = std::tan (pi * crossover / fs);
        for (double f : logFrequencies (20.0, 20000.0, 25))
        {
            // For the fourth order at 2 kHz, r is about 2.009 and r^4 about 16.28: the low band is
            // at 1 / 17.28 = -24.75 dB and the high band at 16.28 / 17.28 = -0.52 dB.
            const double rn = std::pow (std::tan (pi * f / fs) / tc, order);
            // Deep in the stop band float rounding dominates; compare down to -60 dB.
            const double lowDb = 20.0 * std::log10 (1.0 / (1.0 + rn));
            const double highDb = 20.0 * std::log10 (rn / (1.0 + rn));
            if (lowDb > -60.0)
                EXPECT_NEAR (magnitudeDb (out[0], f, fs), lowDb, 0.01) << f;
            if (highDb > -60.0)
                EXPECT_NEAR (magnitudeDb (out[1], f, fs), highDb, 0.01) << f;
        }
    }
}

TEST (IIRFilterBank, OneBandPassesTheInput)
{
    CDSP::IIRFilterBank bank (1, 1, 12);
    // A null pointer goes with a count of zero and leaves a single band.
    bank.setCrossovers (44100.0f, nullptr, 0, CDSP::IIRFilterBank::fourthOrder);
    ASSERT_EQ (bank.getNumBands(), 1);

    std::vector<float> noise (300);
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (auto& v : noise)
        v = uniform (random);

    // 300 samples in blocks of 37 end with a block of 4, so the short last block is covered too.
    // The comparison is exact because without a crossover no filter may touch the signal.
    const auto out = runBands (bank, noise, 37);
    for (size_t i = 0; i < noise.size(); ++i)
        ASSERT_EQ (out[0][i], noise[i]) << i;
}

TEST (IIRFilterBank, CrossoversAtOrAboveNyquistReduceTheBandCountAndClearState)
{
    CDSP::IIRFilterBank bank (1, 1, 12);
    const float three[] = { 500.0f, 5000.0f, 15000.0f };
    // All three lie below 22050 Hz, half the sample rate, so the bank has four bands.
    bank.setCrossovers (44100.0f, three, 3, CDSP::IIRFilterBank::fourthOrder);
    EXPECT_EQ (bank.getNumBands(), 4);

    // Fill the filters' state with a loud signal.
    std::vector<float> loud (512, 0.9f);
    // The output is dropped; the run only leaves the filters ringing.
    runBands (bank, loud);

    bank.setCrossovers (22050.0f, three, 3, CDSP::IIRFilterBank::fourthOrder);
    EXPECT_EQ (bank.getNumBands(), 3); // 15 kHz is above 11025 Hz

    // With silence as input, anything other than exact zeros would have to come from the state
    // left by the loud signal.
    const auto silentOut = runBands (bank, std::vector<float> (64, 0.0f));
    for (const auto& band : silentOut)
        for (float v : band)
            ASSERT_EQ (v, 0.0f);

    // 24000 Hz is exactly half of 48 kHz: the limit itself is already too high, and only the
    // crossover at 1 kHz remains.
    const float atNyquist[] = { 1000.0f, 24000.0f };
    bank.setCrossovers (48000.0f, atNyquist, 2, CDSP::IIRFilterBank::secondOrder);
    EXPECT_EQ (bank.getNumBands(), 2);
}

TEST (IIRFilterBank, SaturationExamples)
{
    struct Case
    {
        float amount, drive, input, expected;
        const char* why;
    };
    // In the first row an input of 1 clips to 0.75, and amount 0.5 mixes them: 0.5 * 1 + 0.5 *
    // 0.75 = 0.875. Drive multiplies before the clipping and is divided out after it: 0.5 * 2 = 1
    // clips to 0.75, and 0.75 / 2 = 0.375.
    const Case cases[] = {
        { 0.5f, 1.0f, 1.0f, 0.875f, "half way between 1 and the clipped 0.75" },
        { 1.0f, 1.0f, 3.0f, 1.0f, "fully clipped above 2" },
        { 1.0f, 1.0f, -3.0f, -1.0f, "fully clipped below -2" },
        { 1.0f, 2.0f, 0.5f, 0.375f, "drive 2: clip(1) / 2" },
        { 0.0f, 1.0f, 3.0f, 3.0f, "amount 0 leaves the sample" },
        { 1.0e-9f, 1.0f, 3.0f, 3.0f, "amount at or below 1e-8 leaves the sample" },
        { 1.0f, 1.0e-9f, 3.0f, 3.0f, "drive at or below 1e-8 leaves the sample" },
        { 1.0f, -1.0f, 3.0f, 3.0f, "negative drive leaves the sample" },
    };

    for (const auto& c : cases)
    {
        // The block is changed in place, so each case works on its own copy of the input.
        float sample = c.input;
        float* channels[] = { &sample };
        CDSP::IIRFilterBank::saturateBlock (channels, 1, c.amount, c.drive, 1);
        EXPECT_FLOAT_EQ (sample, c.expected) << c.why;
    }
}

TEST (IIRFilterBank, SaturationActsOnTheBandItBelongsTo)
{
    CDSP::IIRFilterBank bank (1, 1, 12);
    const float crossovers[] = { 200.0f, 2000.0f };
    bank.setCrossovers (44100.0f, crossovers, 2, CDSP::IIRFilterBank::fourthOrder);

    bank.setSaturation (2, 1.0f, 4.0f);
    EXPECT_EQ (bank.getSaturationAmount (2), 1.0f);
    EXPECT_EQ (bank.getSaturationAmount (0), 0.0f);
    bank.setSaturation (3, 1.0f, 4.0f); // not in use: ignored
    EXPECT_EQ (bank.getSaturationAmount (3), 0.0f);

    // A loud 100 Hz sine lies in band 0; saturating band 2 must not change it.
    std::vector<float> sine (8192);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.9f * (float) std::sin (2.0 * pi * 100.0 * (double) i / 44100.0);

    // The same crossovers without saturation give the reference for band 0.
    CDSP::IIRFilterBank clean (1, 1, 12);
    clean.setCrossovers (44100.0f, crossovers, 2, CDSP::IIRFilterBank::fourthOrder);

    const auto saturated = runBands (bank, sine);
    const auto reference = runBands (clean, sine);
    // The first half of the run is left out, so the comparison covers settled output only.
    for (size_t i = 4096; i < sine.size(); ++i)
        ASSERT_NEAR (saturated[0][i], reference[0][i], 1.0e-6f) << i;

    // Band 0's saturation does change it.
    bank.setSaturation (0, 1.0f, 4.0f);
    // This bank still carries the state of its previous run, while the reference started from
    // silence. The skipped first 4096 samples give that difference time to die away, so what
    // remains is the saturation.
    const auto driven = runBands (bank, sine);
    double difference = 0.0;
    for (size_t i = 4096; i < sine.size(); ++i)
        difference = std::max (difference, (double) std::abs (driven[0][i] - reference[0][i]));
    // The limit is ten thousand times the tolerance used above, so rounding cannot be taken for
    // saturation.
    EXPECT_GT (difference, 0.01);
}

TEST (IIRFilterBank, MultichannelBandsMatchTheMonoBank)
{
    const float crossovers[] = { 300.0f, 3000.0f };
    CDSP::IIRFilterBank stereo (2, 2, 4), mono (1, 1, 4);
    stereo.setCrossovers (96000.0f, crossovers, 2, CDSP::IIRFilterBank::secondOrder);
    mono.setCrossovers (96000.0f, crossovers, 2, CDSP::IIRFilterBank::secondOrder);

    BandBuffers stereoOut (4, 2, 16), monoOut (4, 1, 16);
    std::vector<float> left (16, 0.0f), right (16, 0.0f), monoIn (16, 0.0f);
    left[0] = 1.0f;
    // The right channel is the left impulse delayed by 3 samples and scaled by -0.5. A linear
    // filter answers with the same delay and scale, so one mono run predicts both channels.
    right[3] = -0.5f;
    monoIn[0] = 1.0f;
    float* stereoIn[] = { left.data(), right.data() };
    float* monoChannels[] = { monoIn.data() };
    stereo.process (stereoIn, stereoOut, 16);
    mono.process (monoChannels, monoOut, 16);

    for (int band = 0; band < 3; ++band)
        for (int i = 0; i < 16; ++i)
        {
            ASSERT_EQ (stereoOut.getChannel (band, 0)[i], monoOut.getChannel (band, 0)[i]);
            // At i = 5 the right channel must be -0.5 times mono sample 2. Before sample 3 it must
            // be silent, so a leak from the left channel, whose impulse comes at sample 0, would
            // show there.
            const float expectedRight = i >= 3 ? -0.5f * monoOut.getChannel (band, 0)[i - 3] : 0.0f;
            ASSERT_NEAR (stereoOut.getChannel (band, 1)[i], expectedRight, 1.0e-7f);
        }
}

TEST (IIRFilterBank, FrequencyMovesGlideWithoutClearingState)
{
    const float fs = 44100.0f;
    CDSP::IIRFilterBank bank (1, 1, 12);
    // 441 samples are 10 ms at 44.1 kHz, far shorter than the second run, so the whole glide falls
    // inside the measured part.
    bank.setRampLength (441);
    const float before[] = { 1000.0f, 4000.0f };
    // As many crossovers as before: the band count stays at 3 and only the frequencies move, which
    // is the case in which the state has to survive.
    const float after[] = { 1500.0f, 3000.0f };
    bank.setCrossovers (fs, before, 2, CDSP::IIRFilterBank::fourthOrder);
    bank.reset();

    std::vector<float> tone (8192);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * (float) std::sin (2.0 * pi * 100.0 * (double) i / fs);

    // The tone is computed in one piece and then cut, so its phase runs on across the move and the
    // input has no jump of its own.
    std::vector<float> first (tone.begin(), tone.begin() + 4096), second (tone.begin() + 4096, tone.end());
    const auto a = runBands (bank, first);
    bank.setCrossovers (fs, after, 2, CDSP::IIRFilterBank::fourthOrder);
    EXPECT_EQ (bank.getNumBands(), 3);
    const auto b = runBands (bank, second);

    // A 100 Hz tone of 0.5 moves by at most about 0.0071 per sample; clearing the
    // state at the move would jump by about the amplitude.
    float largestStep = std::abs (b[0][0] - a[0].back());
    // The search starts from the step between the last sample of the first run and the first of
    // the second, where cleared state would show.
    for (size_t i = 1; i < b[0].size(); ++i)
        largestStep = std::max (largestStep, std::abs (b[0][i] - b[0][i - 1]));
    // The limit leaves some room above the tone's own 0.0071 per sample and stays far below its
    // amplitude of 0.5.
    EXPECT_LT (largestStep, 0.01f);
}

TEST (IIRFilterBank, ABankOfOneBandSaturatesItsBand)
{
    // The last argument is the maximum band count, here 1.
    CDSP::IIRFilterBank bank (1, 1, 1);
    const float crossover = 1000.0f;
    bank.setCrossovers (44100.0f, &crossover, 1, CDSP::IIRFilterBank::fourthOrder);
    EXPECT_EQ (bank.getNumBands(), 1); // no room for a crossover
    bank.setSaturation (0, 1.0f, 1.0f);
    EXPECT_EQ (bank.getSaturationAmount (0), 1.0f);
    // Amount 1 and drive 1 clip an input of 3 fully to 1. That value can only appear if the single
    // band, which has no crossover filters, is still saturated.
    const auto out = runBands (bank, std::vector<float> (8, 3.0f));
    EXPECT_FLOAT_EQ (out[0][7], 1.0f);
}
