#pragma once

#include "BandBuffers.h"
#include "CompressorCurve.h"
#include "DetectorTimes.h"
#include "IIRFilterBank.h"

#include <dsp/LevelMeterData.h>
#include <dsp/LinearRamp.h>
#include <dsp/PeakLimiter.h>
#include <dsp/analysis/FFTAnalyzer.h>
#include <dsp/engine/Processor.h>
#include <dsp/filters/EllipticFilter.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace CDSP
{
/** The multiband dynamics engine. Input is collected into internal blocks of about
    1 ms (optionally oversampled two or four times); each full block is split into
    bands, widened or narrowed per band, measured, given a gain per band from two
    compressor curves and summed back, and comes out one block later. An output
    peak limiter, meters and the base's bypass crossfade finish every host block.

    Everything is allocated at construction for the maxima (256-sample blocks,
    maxBands bands, the channel maxima); prepare, reset and process never allocate.
    In high-quality mode the internal block length is always a multiple of the
    oversampling factor, so every block is complete. */
class CDSPBandeonProcessor : public Processor
{
public:
    CDSPBandeonProcessor (uint8_t numInputs, uint8_t numOutputs, uint8_t maxInputs, uint8_t maxOutputs,
                          uint8_t maxBands, uint8_t curvesPerBand, uint8_t numSideChainChannels,
                          uint8_t maxSideChainChannels, bool desktopSystem);
    ~CDSPBandeonProcessor() override;

    void reset() override;
    void prepare() override;
    int getLatencySamples() const override;
    void setNumChannels (uint8_t newNumInputs, uint8_t newNumOutputs) override;

    /** The inputs hold the numInputs main channels followed by the side-chain
        channels; outputs may be the same buffers as the main inputs. */
    void process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass) override;

    // Parameter setters: band and curve indices out of range are ignored.
    void setInputGain (float gain);
    void setOutputGain (float gain);
    void setMix (float newMix);
    void setBandWidth (int band, float width);
    void setBandSaturation (int band, float amount, float drive);
    void setBandOutputGain (int band, float gain);
    void setBandCurve (int band, int curveIndex, bool upward, float kneeDb, float ratio,
                       float thresholdDb, float depth, float rangeDb);
    void setBandTimes (int band, float attackSeconds, float releaseSeconds, float newPeakWeight);
    void setBandDetectorGain (int band, float gainDb);
    void setBandDetectorSpread (int band, float spread);
    void setBandSideChain (int band, bool on);
    void setSideChainChannels (uint8_t count);
    void setCrossovers (const float* frequencies, uint8_t count, uint8_t type);
    void setAuditionBand (int band);

    /** Both change the latency; they return true when the value changed. They run
        prepare and reset at once, so they must not run concurrently with process. */
    bool setHighQuality (bool on);
    bool setLimiterEnabled (bool on);

    /** Reads and clears the flag that a new internal block was processed. */
    bool consumeNewData() noexcept { return newData.exchange (false); }

    // Read by the editor and the tests.
    FFTAnalyzer& getAnalyzer() noexcept { return *analyzer; }
    const IIRFilterBank& getFilterBank() const noexcept { return *bank; }
    LevelMeterData& getBandLevelMeter (int band) noexcept { return *bandLevelMeters[(size_t) band]; }
    LevelMeterData& getBandMaxGainMeter (int band) noexcept { return *bandMaxGainMeters[(size_t) band]; }
    LevelMeterData& getBandMinGainMeter (int band) noexcept { return *bandMinGainMeters[(size_t) band]; }
    LevelMeterData& getOutputMeter() noexcept { return *outputMeter; }
    LevelMeterData& getLimiterMeter() noexcept { return *limiterMeter; }
    const CompressorCurve& getCurve (int band, int curveIndex) const noexcept { return curves[(size_t) band * curvesPerBand + (size_t) curveIndex]; }

    uint8_t getMaxBands() const noexcept { return maxBands; }
    uint32_t getBlockSize() const noexcept { return blockSize; }
    uint32_t getOversampling() const noexcept { return oversampling; }
    bool isHighQuality() const noexcept { return highQuality; }
    float getBandGainTarget (int band) const noexcept { return bandGainTarget[(size_t) band]; }
    float getBandPower (int band) const noexcept { return bandPower[(size_t) band]; }

    static constexpr uint32_t maxBlockSize = 256;

    /** The oversampling factor and internal block length for a rate. */
    static uint32_t oversamplingFor (float sampleRate, bool highQuality) noexcept;
    static uint32_t blockSizeFor (float sampleRate, uint32_t oversampling) noexcept;

private:
    void processPiece (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass);
    void processInternalBlock();
    void applyBandWidth();
    void computeBandGains();
    void sumBands();
    void clearBlockBuffers();
    void applyBankSaturation();
    void configureAnalyzer();
    uint8_t commonChannels() const noexcept { return getNumCommonChannels(); }
    bool validBand (int band) const noexcept { return band >= 0 && band < maxBands; }

    const uint8_t maxBands;
    const uint8_t curvesPerBand;
    const uint8_t maxSideChainChannels;
    const uint8_t maxCommonChannels;
    const bool desktopSystem;

    LinearRamp inputGainRamp;
    std::unique_ptr<FFTAnalyzer> analyzer;
    std::unique_ptr<IIRFilterBank> bank;
    std::unique_ptr<BandBuffers> bandBuffers;
    std::vector<std::unique_ptr<LevelMeterData>> bandLevelMeters;
    std::vector<DetectorTimes> detectorTimes;
    std::vector<CompressorCurve> curves;
    std::vector<std::unique_ptr<LevelMeterData>> bandMaxGainMeters;
    std::vector<std::unique_ptr<LevelMeterData>> bandMinGainMeters;
    std::unique_ptr<LevelMeterData> outputMeter;
    std::unique_ptr<LevelMeterData> limiterMeter;
    std::vector<LinearRamp> widthRamps;
    std::unique_ptr<EllipticFilter> upsampler, downsampler;
    std::unique_ptr<PeakLimiter> limiter;

    std::vector<float> blockStorage, sideChainStorage;
    std::vector<float*> blockBuffers, sideChainBuffers;
    std::vector<float> gainScratch;
    uint32_t blockPosition = 0;

    std::vector<float> bandPower;
    uint8_t numSideChainChannels;
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    std::vector<float> bandOutputGain;
    int auditionBand = -1;
    std::vector<float> peakWeight;
    float mix = 1.0f;
    std::vector<float> bandWidth;
    std::vector<float> saturationAmount;
    std::vector<float> saturationDrive;
    std::vector<uint8_t> externalSideChain;
    std::vector<float> detectorGainDb;
    std::vector<float> detectorSpread;
    bool highQuality = false;
    uint32_t blockSize = 44;
    float inverseBlockSize = 1.0f / 44.0f;
    float powerSmoothing = 0.0f;
    float gainSmoothing = 0.0f;
    uint32_t oversampling = 1;
    std::vector<float> gainStage1, gainStage2, gainStage3;
    std::vector<float> bandGainTarget;
    std::vector<float> smoothedPower;
    std::atomic<bool> newData { false };
};
} // namespace CDSP
