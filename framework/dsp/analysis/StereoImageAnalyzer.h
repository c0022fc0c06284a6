#pragma once

#include "FFTAnalyzer.h"

namespace CDSP
{
/** An FFTAnalyzer of two channels that also averages the cross spectrum
    (the real part of L times conj R per bin, doubled except DC) and derives,
    per constant-Q band, the correlation of the channels (-1 .. +1) and their
    level difference in dB (positive: left louder). With one channel the cross
    spectrum is the power spectrum and every band reads correlation 1, 0 dB. */
class StereoImageAnalyzer : public FFTAnalyzer
{
public:
    explicit StereoImageAnalyzer (int numChannels, int fftSize = 4096, FftEngine engine = FftEngine::fftwLayer);

    void reset() override;
    bool calculate() override;
    /** The band levels and the band results come from the same frame. */
    void updateBands() override { updateBandResults(); }

    void updateCrossSpectrum();

    /** Reader: computes the band results when new data arrived; returns whether it did. */
    bool updateBandResults();

    /** Reader: one value per band (getNumBands entries valid). */
    const float* getCorrelations();
    const float* getLevelDifferences();

    float getCrossSpectrum (int bin) const noexcept { return crossSpectrum[static_cast<size_t> (bin)].load (std::memory_order_relaxed); }

    static void computeBandCorrelations (const uint32_t* firstBins, const uint32_t* endBins, int numBands,
                                         const float* powerLeft, const float* powerRight, const float* cross,
                                         int activeChannels, float* correlationsOut, float* levelDifferencesOut);

protected:
    void clearReaderResults() override;

private:
    std::unique_ptr<std::atomic<float>[]> crossSpectrum;
    std::vector<float> correlations, levelDifferences;
    std::vector<float> scratchLeft, scratchRight, scratchCross;
};
} // namespace CDSP
