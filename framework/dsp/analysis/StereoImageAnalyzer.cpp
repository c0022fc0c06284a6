/*
 * Averages the cross spectrum of a stereo pair next to the power of each channel, and reduces both
 * to a correlation and a level difference per band. calculate runs once per frame and writes the
 * atomic crossSpectrum; on the reader side getCorrelations and getLevelDifferences refresh the
 * band mapping, then updateBandResults copies the spectra into scratch arrays and fills the
 * results. newData links the two sides: calculate raises it after its stores and updateBandResults
 * takes it, so bands are recomputed for new data and not on every read.
 */
#include "StereoImageAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace CDSP
{
StereoImageAnalyzer::StereoImageAnalyzer (int channels, int size, FftEngine engine)
    : FFTAnalyzer (channels, 2, size, engine)
{
    perChannel = true;
    bandType = 1;
    bandQ = 3.0f;
    const size_t half = fftSize / 2;
    crossSpectrum = std::make_unique<std::atomic<float>[]> (half);
    for (size_t k = 0; k < half; ++k)
        crossSpectrum[k].store (0.0f, std::memory_order_relaxed);
    correlations.assign (half, 0.0f);
    levelDifferences.assign (half, 0.0f);
    scratchLeft.assign (half, 0.0f);
    scratchRight.assign (half, 0.0f);
    scratchCross.assign (half, 0.0f);
    // Needs crossSpectrum allocated, just as clearReaderResults needs the result arrays sized.
    StereoImageAnalyzer::reset();
    clearReaderResults();
    readerClearPending = false;
    mappingDirty = true;
    // Cleared last, so updateBandResults reports nothing new until the flag is raised again.
    newData = false;
}

void StereoImageAnalyzer::reset()
{
    FFTAnalyzer::reset();
    // The null check lets reset run before the array exists.
    if (crossSpectrum != nullptr)
        for (size_t k = 0; k < fftSize / 2; ++k)
            crossSpectrum[k].store (0.0f, std::memory_order_relaxed);
}

void StereoImageAnalyzer::clearReaderResults()
{
    FFTAnalyzer::clearReaderResults();
    std::fill (correlations.begin(), correlations.end(), 0.0f);
    std::fill (levelDifferences.begin(), levelDifferences.end(), 0.0f);
}

// updateCrossSpectrum has to follow updateAverages, because with one channel it copies the fresh
// averages of channel 0.
bool StereoImageAnalyzer::calculate()
{
    performFft();
    updateAverages();
    updateCrossSpectrum();
    return newData.exchange (true);
}

// Uses the same coefficient and the same doubling as the power averages. Only then does cross /
// sqrt(left * right) stay within -1 and 1; a different smoothing would skew the correlation while
// levels change.
void StereoImageAnalyzer::updateCrossSpectrum()
{
    const uint32_t bins = numBins.load();
    const uint32_t half = fftSize / 2;
    const float a = averagingCoeff;
    const int channels = getNumChannels();
    auto* cross = crossSpectrum.get();

    if (silent)
    {
        for (uint32_t k = 0; k < bins; ++k)
        {
            const float v = cross[k].load (std::memory_order_relaxed) * a;
            // The cross spectrum can be negative, for instance with opposite polarity, so the
            // flush to zero compares the magnitude.
            cross[k].store (std::abs (v) < 1e-30f ? 0.0f : v, std::memory_order_relaxed);
        }
    }
    else if (channels == 2)
    {
        const float* l = frame (0);
        const float* r = frame (1);
        if (bins > 0)
        {
            const float v0 = l[0] * r[0];
            cross[0].store ((cross[0].load (std::memory_order_relaxed) - v0) * a + v0, std::memory_order_relaxed);
        }
        for (uint32_t k = 1; k < bins; ++k)
        {
            const float v = 2.0f * (l[2 * k] * r[2 * k] + l[2 * k + 1] * r[2 * k + 1]);
            cross[k].store ((cross[k].load (std::memory_order_relaxed) - v) * a + v, std::memory_order_relaxed);
        }
    }
    else
    {
        for (uint32_t k = 0; k < bins; ++k)
            cross[k].store (channels == 1 ? getAveragedPower (0, static_cast<int> (k)) : 0.0f, std::memory_order_relaxed);
    }
    for (uint32_t k = bins; k < half; ++k)
        cross[k].store (0.0f, std::memory_order_relaxed);
}

bool StereoImageAnalyzer::updateBandResults()
{
    // Runs before the flag test, so a requested clear takes effect even when no new frame has
    // arrived.
    if (takeReaderClear())
        clearReaderResults();
    // The flag is taken before the spectra are read: a frame finished during the copy raises it
    // again, and the next call recomputes. Since this uses the flag up, the band levels have to be
    // computed here as well.
    if (! newData.exchange (false))
        return false;

    const int channels = getNumChannels();
    const size_t half = fftSize / 2;
    for (size_t k = 0; k < half; ++k)
    {
        scratchLeft[k] = getAveragedPower (0, static_cast<int> (k));
        scratchRight[k] = channels > 1 ? getAveragedPower (1, static_cast<int> (k)) : scratchLeft[k];
        scratchCross[k] = crossSpectrum[k].load (std::memory_order_relaxed);
    }
    computeBandCorrelations (bandFirstBin.data(), bandEndBin.data(), static_cast<int> (numBands), scratchLeft.data(),
                             scratchRight.data(), scratchCross.data(), channels, correlations.data(), levelDifferences.data());
    // The band levels come from the same frame.
    computeBandLevels();
    return true;
}

// The pointer refers to the member array, which later updates overwrite in place. The mapping
// comes first because updateBandResults sums over its bin ranges.
const float* StereoImageAnalyzer::getCorrelations()
{
    updateBandMapping();
    updateBandResults();
    return correlations.data();
}

// Called right after getCorrelations, this normally finds the flag already taken and returns the
// values computed from the same copy.
const float* StereoImageAnalyzer::getLevelDifferences()
{
    updateBandMapping();
    updateBandResults();
    return levelDifferences.data();
}

void StereoImageAnalyzer::computeBandCorrelations (const uint32_t* firstBins, const uint32_t* endBins, int count,
                                                   const float* powerLeft, const float* powerRight, const float* cross,
                                                   int activeChannels, float* correlationsOut, float* levelDifferencesOut)
{
    if (activeChannels < 2)
    {
        std::fill (correlationsOut, correlationsOut + count, 1.0f);
        std::fill (levelDifferencesOut, levelDifferencesOut + count, 0.0f);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        // The small start values avoid a division by zero and a logarithm of zero. A band without
        // bins or power gives 1e-16 / 1e-16, so correlation 1 and 0 dB.
        float pl = 1e-16f, pr = 1e-16f, x = 1e-16f;
        for (uint32_t k = firstBins[i]; k < endBins[i]; ++k)
        {
            pl += powerLeft[k];
            pr += powerRight[k];
            x += cross[k];
        }
        // The powers and the cross spectrum are read while the audio thread
        // updates them, so they may come from neighbouring frames: keep the
        // result a correlation.
        correlationsOut[i] = std::clamp (x / std::sqrt (pl * pr), -1.0f, 1.0f);
        // With pl = 4, pr = 1 and x = -2 the correlation is -2 / sqrt(4) = -1 and the difference
        // is 10 * log10(4) = 6.02 dB: the right channel is the left one inverted at half the
        // amplitude.
        levelDifferencesOut[i] = 10.0f * std::log10 (pl / pr);
    }
}
} // namespace CDSP
