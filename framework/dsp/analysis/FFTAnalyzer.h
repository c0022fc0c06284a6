#pragma once

#include "PowerSpectrum.h"

namespace CDSP
{
/** A PowerSpectrum whose bins are summed into display bands (one per bin,
    constant-Q bands, or bands widening with the square root of the frequency),
    with levels in dB floored at -160.

    The band mapping and the band levels belong to the reader (the message
    thread): they are computed when it asks for them, from the atomically
    published averages. A reset on the audio thread only marks the levels for
    clearing, which the reader's next request carries out.
*/
class FFTAnalyzer : public PowerSpectrum
{
public:
    FFTAnalyzer (int numChannels, int maxChannels, int fftSize = 4096, FftEngine engine = FftEngine::fftwLayer);

    void reset() override;
    void updateSettings() override;
    bool setSampleRate (float fs) override;

    /** Reader: recomputes the bands when marked. */
    virtual void updateBandMapping();
    /** Reader: recomputes the levels when new data arrived. */
    virtual void updateBands();

    void setBandType (int type);
    void setBandQ (float q);
    void setTilt (float dbPerOctave);
    void setPerChannel (bool on);
    void setPeakHold (bool on) noexcept { peakHold = on; }

    /** Reader: levels of one output channel (getNumBands entries valid), brought up to date. */
    const float* getBandLevels (int channel);
    /** Reader: centre frequencies in Hz (getNumBands entries valid). */
    const float* getBandCentres();
    const float* getBandFrequencies() { return getBandCentres(); }

    int getNumBands() const noexcept { return static_cast<int> (numBands); }
    int getNumOutputChannels() const noexcept { return perChannel ? getNumChannels() : 1; }
    bool isPerChannel() const noexcept { return perChannel.load(); }
    int getBandType() const noexcept { return bandType.load(); }
    float getBandQ() const noexcept { return bandQ.load(); }
    uint32_t getBandFirstBin (int band) const noexcept { return bandFirstBin[static_cast<size_t> (band)]; }
    uint32_t getBandEndBin (int band) const noexcept { return bandEndBin[static_cast<size_t> (band)]; }
    float getBandWeight (int band) const noexcept { return bandWeights[static_cast<size_t> (band)]; }

    /** Largest band level of a channel in dB; -160 when out of range or inactive. */
    float getMaxLevelDb (int channel);
    float getMaxBandLevelDb (int channel) { return getMaxLevelDb (channel); }

protected:
    void computeBandMapping();
    void computeBandLevels();
    /** Carries out a reset's clearing of reader-side results. */
    virtual void clearReaderResults();
    bool takeReaderClear() noexcept { return readerClearPending.exchange (false); }

    // Settings may be changed on the audio thread while the reader maps bands.
    std::atomic<uint8_t> bandType { 0 };
    std::atomic<float> bandQ { 4.2426405f };
    std::atomic<bool> perChannel { false };
    std::atomic<float> tilt { 0.0f };
    std::atomic<bool> peakHold { false };
    std::atomic<bool> mappingDirty { true };
    std::atomic<bool> readerClearPending { false };
    std::vector<float> bandCentres;
    std::vector<float> bandWeights;
    std::vector<float> bandLevels;
    uint32_t numBands = 0;
    std::vector<uint32_t> bandFirstBin, bandEndBin;
};
} // namespace CDSP
