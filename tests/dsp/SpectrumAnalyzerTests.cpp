/*
 * Feeds synthetic sines, noise and silence through the power spectrum, band level and stereo image
 * analysers and compares what they report with values worked out by hand. Signals are built whole,
 * then cut into blocks by feed(), which stands in for the audio callback; results are read through
 * the getters afterwards. An analyser ignores input until it is enabled, so tests that expect a
 * spectrum switch it on before feeding. Tests that set no sample rate count on 44100 Hz, the rate
 * their sines are built for.
 */
#include <dsp/analysis/FFTAnalyzer.h>
#include <dsp/analysis/PowerSpectrum.h>
#include <dsp/analysis/StereoImageAnalyzer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
using CDSP::FFTAnalyzer;
using CDSP::PowerSpectrum;
using CDSP::StereoImageAnalyzer;

// Each sample is computed from its index in double and rounded to float once, so no phase error
// builds up over the long signals used below.
std::vector<float> sine (double hz, double fs, size_t n, double amplitude = 1.0, double phase = 0.0)
{
    std::vector<float> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<float> (amplitude * std::sin (2.0 * M_PI * hz * i / fs + phase));
    return x;
}

// A linear congruential generator in wrapping unsigned arithmetic, so a seed gives the same signal
// on every run. The low 8 bits are dropped; the remaining 24 fit a float exactly and map to [-1,
// 1): 8388608 gives 0 and 16777215 gives just under 1.
std::vector<float> noise (size_t n, unsigned seed)
{
    std::vector<float> x (n);
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}

// Hands the channels to the analyser in consecutive blocks, as a host would. There must be at
// least one channel, all must be as long as the first, whose size sets the loop, and blockSize
// must be positive or the position never advances.
void feed (PowerSpectrum& analyser, const std::vector<const std::vector<float>*>& channels, int blockSize = 512)
{
    const size_t n = channels[0]->size();
    std::vector<const float*> pointers (channels.size());
    for (size_t pos = 0; pos < n; pos += static_cast<size_t> (blockSize))
    {
        for (size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c]->data() + pos;
        // The last block holds only what is left: 20000 samples in blocks of 512 make 39 full
        // blocks and one of 32. Without the minimum the analyser would read past the end of the
        // vectors.
        analyser.process (pointers.data(), static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSize), n - pos)));
    }
}
} // namespace

TEST (PowerSpectrum, WindowIsTheScaledBlackmanHarris)
{
    std::vector<float> w (4096);
    PowerSpectrum::fillBlackmanHarrisWindow (w.data(), 4096);
    double sum = 0.0;
    for (float v : w)
        sum += v;
    // The scaling makes the entries add up to 0.7175. A full-scale sine centred on a bin gets half
    // that sum as its magnitude, the 0.35875 used by the tests below.
    EXPECT_NEAR (sum, 2.0 * 0.35875, 1e-6);
    for (size_t i = 0; i < 2048; ++i)
        ASSERT_FLOAT_EQ (w[i], w[4095 - i]) << "symmetric about N/2";
}

TEST (PowerSpectrum, SineOnABinGivesTheWindowsWorkedPowers)
{
    // A full-scale sine centred on bin k: 2 |X|^2 with X from the window's cosine
    // terms: 0.35875^2 * 2 at k, (0.48829/2)^2 * 2 beside it, (0.14128/2)^2 * 2 next.
    for (auto engine : { PowerSpectrum::FftEngine::fftwLayer, PowerSpectrum::FftEngine::builtIn })
    {
        // Both engines have to meet the same figures, so a scaling or bin order that differs
        // between them shows up here.
        PowerSpectrum analyser (1, 1, 4096, engine);
        analyser.setMaxFrequency (0.0f);
        analyser.setEnabled (true);
        const int k = 200;
        // The frequency is an exact multiple of the bin width, so the sine falls on bin 200 with
        // no offset. Forty FFT lengths give the running average time to settle within the
        // tolerances.
        const auto x = sine (k * 44100.0 / 4096.0, 44100.0, 4096 * 40);
        feed (analyser, { &x });
        EXPECT_NEAR (analyser.getAveragedPower (0, k), 2.0 * 0.35875 * 0.35875, 1e-3);
        EXPECT_NEAR (analyser.getAveragedPower (0, k - 1), 2.0 * 0.244145 * 0.244145, 1e-3);
        EXPECT_NEAR (analyser.getAveragedPower (0, k + 1), 2.0 * 0.244145 * 0.244145, 1e-3);
        EXPECT_NEAR (analyser.getAveragedPower (0, k + 2), 2.0 * 0.07064 * 0.07064, 3e-4);
        EXPECT_NEAR (analyser.getAveragedPower (0, k - 2), 2.0 * 0.07064 * 0.07064, 3e-4);
        // The window has cosine terms up to the third, which spread a centred sine over three bins
        // on either side. Five bins away only rounding noise is left.
        EXPECT_LT (analyser.getAveragedPower (0, k + 5), 1e-6);
    }
}

TEST (PowerSpectrum, DecimationAndBinsPerRate)
{
    struct Case
    {
        float fs;
        uint32_t decimation, bins;
    };
    // Bins are 1/4096 of the decimated rate apart and the count stops at 20 kHz, rounded up. At
    // 44100 Hz, 20000 / 10.767 = 1857.6 gives 1858; 384000 / 9 = 42666.7 Hz gives exactly 1920. At
    // 22050 Hz half the rate lies below 20 kHz, so all 2048 bins stay active.
    const Case cases[] = {
        { 22050, 1, 2048 }, { 44100, 1, 1858 }, { 48000, 1, 1707 }, { 88200, 2, 1858 },
        { 96000, 2, 1707 }, { 192000, 4, 1707 }, { 384000, 9, 1920 },
    };
    for (const auto& c : cases)
    {
        PowerSpectrum analyser (2, 2, 4096);
        analyser.setSampleRate (c.fs);
        EXPECT_EQ (analyser.getDecimation(), c.decimation) << c.fs;
        EXPECT_EQ (analyser.getNumActiveBins(), c.bins) << c.fs;
        // The decimator reports type 1 as soon as it has to reduce the rate and type 0 when
        // samples pass at the full rate.
        EXPECT_EQ (analyser.getDecimator().getType(), c.decimation > 1 ? 1 : 0) << c.fs;
        EXPECT_EQ (analyser.getNumBins(), 2048u);
    }
}

TEST (PowerSpectrum, DecimatedAnalysisKeepsTonesInPlaceAndRejectsWhatWouldAlias)
{
    const double fs = 96000.0;
    PowerSpectrum analyser (2, 2, 4096);
    analyser.setSampleRate (static_cast<float> (fs));
    analyser.setEnabled (true);
    ASSERT_EQ (analyser.getDecimation(), 2u);
    // The FFT runs at 48 kHz after decimation by 2, so a bin is 96000 / 8192 = 11.72 Hz wide and
    // the wanted tone at 1171.9 Hz belongs in bin 100.
    const double binHz = fs / (2 * 4096.0);
    const auto wanted = sine (100 * binHz, fs, 4096 * 2 * 30);
    const auto aliasing = sine (fs / 2 - 10 * binHz, fs, 4096 * 2 * 30); // would fold onto bin 4086 - ... of the decimated rate
    // The second channel's tone at 47882.8 Hz lies above the 24 kHz limit of the decimated rate.
    // Unfiltered, it would appear at 117.2 Hz, in bin 10.
    feed (analyser, { &wanted, &aliasing });
    EXPECT_NEAR (analyser.getAveragedPower (0, 100), 2.0 * 0.35875 * 0.35875, 0.01);
    double strayed = 0.0;
    // Takes the strongest bin of the second channel, wherever it is, so a leak anywhere in the
    // spectrum counts and not just one at the expected alias.
    for (int k = 0; k < 2048; ++k)
        strayed = std::max (strayed, static_cast<double> (analyser.getAveragedPower (1, k)));
    // Adding 1e-30 keeps the logarithm finite if every bin is exactly 0.
    EXPECT_LT (10.0 * std::log10 (strayed + 1e-30), -70.0);
}

TEST (PowerSpectrum, FrameIntervalAndHopRules)
{
    PowerSpectrum analyser (1, 1, 4096);
    // Until a rate is set and the analyser is enabled, the interval reads -1 instead of a time.
    EXPECT_EQ (analyser.getFrameInterval(), -1.0f);
    analyser.setSampleRate (48000);
    analyser.setEnabled (true);
    EXPECT_FLOAT_EQ (analyser.getFrameInterval(), 2048.0f / 48000.0f);
    analyser.setSampleRate (96000);
    // The hop counts decimated samples, so it spans twice as many input samples at 96 kHz. 4096 /
    // 96000 is the same 42.7 ms as 2048 / 48000.
    EXPECT_FLOAT_EQ (analyser.getFrameInterval(), 2.0f * 2048.0f / 96000.0f);

    // Hops of 3 and of 8192, twice the FFT size, are refused and leave the previous 2048 in force.
    // 1024 is accepted and halves the interval to 21.3 ms.
    analyser.setHopSize (3);
    EXPECT_EQ (analyser.getHopSize(), 2048u);
    analyser.setHopSize (8192);
    EXPECT_EQ (analyser.getHopSize(), 2048u);
    analyser.setHopSize (1024);
    EXPECT_EQ (analyser.getHopSize(), 1024u);
    EXPECT_FLOAT_EQ (analyser.getFrameInterval(), 2.0f * 1024.0f / 96000.0f);
}

TEST (PowerSpectrum, InactiveDoesNothingAndEnablingIsIdempotent)
{
    FFTAnalyzer analyser (1, 1, 4096);
    const auto x = sine (1000, 44100, 20000);
    feed (analyser, { &x });
    // Bin 93 is the one nearest to 1 kHz (1000 / 10.77 = 92.9), where the sine would show first if
    // the disabled analyser had processed it.
    EXPECT_EQ (analyser.getAveragedPower (0, 93), 0.0f);
    const float* levels = analyser.getBandLevels (0);
    for (int b = 0; b < analyser.getNumBands(); ++b)
        ASSERT_EQ (levels[b], -160.0f);
    EXPECT_EQ (analyser.getMaxLevelDb (0), -160.0f);

    // The return value is the state after the call: a second switch-on still returns true, and
    // switching off returns false.
    EXPECT_TRUE (analyser.setEnabled (true));
    EXPECT_TRUE (analyser.setEnabled (true));
    EXPECT_FALSE (analyser.setEnabled (false));
    EXPECT_TRUE (analyser.hasNewData()) << "switching off flags the cleared spectrum";
}

TEST (FFTAnalyzer, SilenceSkipsTheFftAndDecaysToTheFloor)
{
    FFTAnalyzer analyser (1, 1, 4096);
    analyser.setEnabled (true);
    // The loud sine comes first because the levels of a fresh analyser already read -160 dB; only
    // a spectrum that was filled can show the decay.
    const auto loud = sine (1000, 44100, 4096 * 10);
    feed (analyser, { &loud });
    EXPECT_GT (analyser.getMaxLevelDb (0), -10.0f);

    const std::vector<float> silence (4096 * 200, 0.0f);
    feed (analyser, { &silence });
    EXPECT_TRUE (analyser.isSilent());
    const float* levels = analyser.getBandLevels (0);
    for (int b = 0; b < analyser.getNumBands(); ++b)
        ASSERT_EQ (levels[b], -160.0f) << b;
    EXPECT_EQ (analyser.getMaxLevelDb (0), -160.0f);
}

TEST (FFTAnalyzer, BandCountsOfTheLayouts)
{
    FFTAnalyzer perBin (1, 1, 4096);
    perBin.setSampleRate (44100);
    // The pointer is not needed here. The call comes first so that the band count is read after
    // the layout was requested for the new rate.
    perBin.getBandCentres();
    EXPECT_EQ (perBin.getNumBands(), 1857) << "one band per bin below 20 kHz";

    struct Case
    {
        float fs;
        int bands;
        float highestCentre;
        int between30And20k;
    };
    // A last field of -1 skips the detailed checks. 96 kHz shares the figures of 48 kHz because it
    // is decimated by 2 to the same analysis rate.
    for (const auto& c : { Case { 44100, 41, 18179, 38 }, Case { 48000, 40, 17339, -1 }, Case { 96000, 40, 17339, -1 } })
    {
        FFTAnalyzer constantQ (2, 2, 4096);
        constantQ.setBandType (1);
        constantQ.setBandQ (3.0f);
        constantQ.setSampleRate (c.fs);
        const float* centres = constantQ.getBandCentres();
        EXPECT_EQ (constantQ.getNumBands(), c.bands) << c.fs;
        EXPECT_NEAR (centres[constantQ.getNumBands() - 1], c.highestCentre, 1.0f) << c.fs;
        EXPECT_EQ (constantQ.getBandFirstBin (0), 0u);
        EXPECT_EQ (constantQ.getBandEndBin (0), 1u) << "the first band is the DC bin alone";
        if (c.between30And20k > 0)
        {
            EXPECT_NEAR (centres[0], 5.4f, 0.05f);
            int inRange = 0;
            for (int b = 0; b < constantQ.getNumBands(); ++b)
                inRange += centres[b] >= 30.0f && centres[b] <= 20000.0f;
            EXPECT_EQ (inRange, c.between30And20k);
        }
    }

    FFTAnalyzer sqrtBands (1, 1, 4096);
    sqrtBands.setBandType (2);
    sqrtBands.getBandCentres();
    ASSERT_GT (sqrtBands.getNumBands(), 10);
    EXPECT_EQ (sqrtBands.getBandEndBin (sqrtBands.getNumBands() - 1), 1857u) << "the last band reaches the analysed end";
    // Starts at 1 because each band is compared with the one before it. Widths should grow with
    // frequency, but rounding the edges to whole bins may make a band one bin narrower than its
    // neighbour.
    for (int b = 1; b + 1 < sqrtBands.getNumBands(); ++b) // the last band may be cut at the end
        EXPECT_GE (sqrtBands.getBandEndBin (b) - sqrtBands.getBandFirstBin (b), sqrtBands.getBandEndBin (b - 1) - sqrtBands.getBandFirstBin (b - 1) - 1);
}

TEST (FFTAnalyzer, BandLevelOfASineAndTilt)
{
    FFTAnalyzer analyser (1, 1, 4096);
    analyser.setEnabled (true);
    const int k = 300;
    const auto x = sine (k * 44100.0 / 4096.0, 44100.0, 4096 * 30);
    feed (analyser, { &x });
    const float* levels = analyser.getBandLevels (0);
    // With one band per bin, the band index is the bin index. The expected level is 10 log10
    // (0.2574), about -5.9 dB.
    EXPECT_NEAR (levels[k], 10.0f * std::log10 (2.0f * 0.35875f * 0.35875f), 0.1f);

    // +3 dB per octave relative to 100 Hz: a band at 3.23 kHz rises by 3 log2 (centre / 100) dB.
    FFTAnalyzer tilted (1, 1, 4096);
    tilted.setTilt (3.0f);
    tilted.setEnabled (true);
    feed (tilted, { &x });
    const float* tiltedLevels = tilted.getBandLevels (0);
    const float centre = tilted.getBandCentres()[k];
    // Both analysers got the same signal, so the difference leaves the tilt alone: band 300 is
    // centred near 3230 Hz, 5.01 octaves above 100 Hz, which adds about 15 dB.
    EXPECT_NEAR (tiltedLevels[k] - levels[k], 3.0f * std::log2 (centre / 100.0f), 0.1f);
}

TEST (FFTAnalyzer, ChannelsSummedOrPerChannel)
{
    FFTAnalyzer summed (2, 2, 1024), separate (2, 2, 1024);
    separate.setPerChannel (true);
    const auto a = sine (2000, 44100, 1024 * 40), b = sine (5000, 44100, 1024 * 40, 0.5);
    for (auto* an : { &summed, &separate })
    {
        an->setEnabled (true);
        feed (*an, { &a, &b });
    }
    EXPECT_EQ (summed.getNumOutputChannels(), 1);
    EXPECT_EQ (separate.getNumOutputChannels(), 2);
    // The nearest bins of the 1024-point FFT are 46 for 2 kHz (46.4) and 116 for 5 kHz (116.1).
    const int binA = static_cast<int> (std::lround (2000.0 * 1024 / 44100)), binB = static_cast<int> (std::lround (5000.0 * 1024 / 44100));
    const float* both = summed.getBandLevels (0);
    const float* left = separate.getBandLevels (0);
    const float* right = separate.getBandLevels (1);
    // Each tone is present in one channel only, so the summed level at its bin must equal that of
    // the channel carrying it.
    EXPECT_NEAR (both[binA], left[binA], 0.05f);
    EXPECT_NEAR (both[binB], right[binB], 0.05f);
    EXPECT_LT (left[binB], right[binB] - 40.0f);
    EXPECT_EQ (separate.getMaxLevelDb (2), -160.0f) << "channel out of range";
}

TEST (StereoImageAnalyzer, CorrelationAndLevelDifferenceCases)
{
    const auto left = noise (4096 * 30, 1);
    auto inverted = left;
    for (auto& v : inverted)
        v = -v;
    const std::vector<float> silence (left.size(), 0.0f);
    const auto unrelated = noise (left.size(), 77);

    struct Case
    {
        const std::vector<float>* right;
        float correlation, correlationTolerance;
        float minLevelDifference, maxLevelDifference;
        const char* why;
    };
    // Right channel, expected correlation and its tolerance, then the allowed range of the level
    // difference. The difference is positive when the left channel is louder, so a silent right
    // channel must read at least 100 dB.
    const Case cases[] = {
        { &left, 1.0f, 1e-4f, -1e-3f, 1e-3f, "identical channels" },
        { &inverted, -1.0f, 1e-4f, -1e-3f, 1e-3f, "opposite polarity" },
        { &silence, 0.0f, 1e-3f, 100.0f, 1e9f, "right silent" },
        { &unrelated, 0.0f, 0.25f, -2.0f, 2.0f, "unrelated noise (long averaging, wide bands)" },
    };
    for (const auto& c : cases)
    {
        StereoImageAnalyzer analyser (2, 4096);
        // Comparing addresses picks out the unrelated noise. Its correlation only tends towards 0
        // as more bins and frames are averaged, so this case uses a longer averaging time and
        // starts at band 25 instead of 8.
        const bool statistical = c.right == &unrelated;
        if (statistical)
            analyser.setAveragingTime (5.0f);
        analyser.setEnabled (true);
        feed (analyser, { &left, c.right });
        const float* correlations = analyser.getCorrelations();
        const float* differences = analyser.getLevelDifferences();
        ASSERT_EQ (analyser.getNumBands(), 41);
        // Skip the lowest bands, which hold few bins.
        for (int b = statistical ? 25 : 8; b < analyser.getNumBands(); ++b)
        {
            EXPECT_NEAR (correlations[b], c.correlation, c.correlationTolerance) << c.why << " band " << b;
            EXPECT_GE (differences[b], c.minLevelDifference) << c.why << " band " << b;
            EXPECT_LE (differences[b], c.maxLevelDifference) << c.why << " band " << b;
        }
    }
}

TEST (StereoImageAnalyzer, OneChannelCrossSpectrumIsThePowerAndCorrelationIsOne)
{
    StereoImageAnalyzer analyser (1, 4096);
    analyser.setEnabled (true);
    const auto x = noise (4096 * 10, 3);
    feed (analyser, { &x });
    // Covers the 1858 active bins at 44100 Hz. Equality is exact: with one channel the cross
    // spectrum has to be the same number as the power, not merely close to it.
    for (int k = 0; k < 1858; ++k)
        ASSERT_EQ (analyser.getCrossSpectrum (k), analyser.getAveragedPower (0, k)) << k;
    const float* correlations = analyser.getCorrelations();
    for (int b = 0; b < analyser.getNumBands(); ++b)
    {
        EXPECT_EQ (correlations[b], 1.0f);
        EXPECT_EQ (analyser.getLevelDifferences()[b], 0.0f);
    }
}

TEST (StereoImageAnalyzer, ResetClearsTheResultsAndTheLayoutFollowsTheRate)
{
    StereoImageAnalyzer analyser (2, 4096);
    analyser.setEnabled (true);
    const auto l = noise (4096 * 6, 5), r = noise (4096 * 6, 6);
    feed (analyser, { &l, &r });
    // Shows that the band held a result before the reset; otherwise the checks below would prove
    // nothing.
    EXPECT_NE (analyser.getCorrelations()[20], 0.0f);
    analyser.reset();
    analyser.getCorrelations();
    // After a reset all averages are 0: every band reads 1e-16 / 1e-16.
    EXPECT_EQ (analyser.getCorrelations()[20], 1.0f);
    EXPECT_EQ (analyser.getLevelDifferences()[20], 0.0f);

    StereoImageAnalyzer at48 (2, 4096), at96 (2, 4096);
    at48.setSampleRate (48000);
    at96.setSampleRate (96000);
    // 96 kHz is decimated by 2 to 48 kHz, so both analysers see the same bin width and must arrive
    // at the same bands.
    ASSERT_EQ (at48.getNumBands(), at96.getNumBands());
    const float* c48 = at48.getBandFrequencies();
    const float* c96 = at96.getBandFrequencies();
    EXPECT_EQ (at48.getNumBands(), 40);
    for (int b = 0; b < at48.getNumBands(); ++b)
        EXPECT_FLOAT_EQ (c48[b], c96[b]);
}

TEST (PowerSpectrum, AnyBlockSizeGivesTheSameSpectrum)
{
    const auto x = noise (4096 * 8, 9);
    std::vector<float> reference;
    for (int blockSize : { 1, 7, 512, 4096, 20000 })
    {
        PowerSpectrum analyser (1, 1, 4096);
        // At 96 kHz the decimator takes part too: blocks of 1 and 7 samples split its input pairs,
        // so its state has to carry over between calls, while a block of 20000 spans several
        // frames.
        analyser.setSampleRate (96000);
        analyser.setEnabled (true);
        feed (analyser, { &x }, blockSize);
        std::vector<float> powers (2048);
        for (int k = 0; k < 2048; ++k)
            powers[static_cast<size_t> (k)] = analyser.getAveragedPower (0, k);
        if (reference.empty())
            reference = powers;
        else
            EXPECT_EQ (powers, reference) << blockSize;
    }
}

TEST (PowerSpectrum, LongSilenceLeavesNoDenormalAverages)
{
    StereoImageAnalyzer analyser (2, 1024);
    analyser.setEnabled (true);
    const auto loud = noise (1024 * 8, 2);
    feed (analyser, { &loud, &loud });
    // About 46 seconds of silence at 44100 Hz. Averages that only shrink by a factor per frame
    // would drift through the subnormal range, where arithmetic can be very slow; an exact 0
    // passes.
    const std::vector<float> silence (1024 * 2000, 0.0f);
    feed (analyser, { &silence, &silence }, 4096);
    for (int k = 0; k < 512; ++k)
    {
        for (int c = 0; c < 2; ++c)
            ASSERT_NE (std::fpclassify (analyser.getAveragedPower (c, k)), FP_SUBNORMAL) << k;
        ASSERT_NE (std::fpclassify (analyser.getCrossSpectrum (k)), FP_SUBNORMAL) << k;
    }
}

TEST (StereoImageAnalyzer, ReaderAndWriterOnTwoThreads)
{
    // The editor reads while the audio thread computes frames: every value read
    // is finite, whichever frames it combines (a mix of two frames may step a
    // little outside [-1, 1], never far).
    StereoImageAnalyzer analyser (2, 1024);
    analyser.setEnabled (true);
    std::atomic<bool> done { false };
    std::atomic<int> badValues { 0 };
    // The reader only counts bad values in an atomic, and the main thread checks the total once
    // after the join.
    std::thread reader ([&] {
        while (! done.load())
        {
            const float* correlations = analyser.getCorrelations();
            const float* differences = analyser.getLevelDifferences();
            const float* levels = analyser.getBandLevels (0);
            for (int b = 0; b < analyser.getNumBands(); ++b)
                if (! std::isfinite (correlations[b]) || std::abs (correlations[b]) > 2.0f || ! std::isfinite (differences[b])
                    || ! std::isfinite (levels[b]))
                    ++badValues;
        }
    });
    const auto l = noise (1024 * 300, 3), r = noise (1024 * 300, 4);
    feed (analyser, { &l, &r }, 256);
    // Has to come before join(): the reader loops until it sees this flag, so joining first would
    // wait forever.
    done = true;
    reader.join();
    EXPECT_EQ (badValues.load(), 0);
}
