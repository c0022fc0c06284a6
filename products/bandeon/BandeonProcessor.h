#pragma once

#include "BandLayout.h"
#include "BandParameterSet.h"
#include "dsp/CDSPBandeonProcessor.h"

#include <core/CpuLoadMeter.h>
#include <core/PluginParameterClipboard.h>
#include <core/PluginProcessor.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

/** The multiband compressor as the host sees it: 297 stepped parameters in a
    fixed slot order, the band layout derived from the crossover slots, and the
    engine CDSPBandeonProcessor run in place on every block.

    The block callback takes no lock and allocates nothing: it re-applies every
    parameter to the engine (whose setters ignore unchanged values) and runs it.
    The host-thread paths that touch the engine (state loads) hold the callback
    lock, so they never overlap a block. Latency changes made on the audio thread
    (HQ mode, limiter) reach the host from the message thread. */
class BandeonProcessor : public PluginProcessor
{
public:
    static constexpr int pluginCode = 0x4B314244;       // "K1BD"
    static constexpr int manufacturerCode = 0x4B535452; // "KSTR"
    static constexpr int numParameters = 297;
    static constexpr int numCrossovers = 11;
    static constexpr int numBands = 12;
    static constexpr int numCurves = 2;
    static constexpr int maxChannels = 16;
    static constexpr int maxSideChainChannels = 16;

    // Slots of the parameters outside the band blocks.
    enum GlobalSlot
    {
        firstBandSlot = 22,
        bandSlotStride = 20,
        auditionSlot = 262,
        selectedBandSlot,
        filterbankSlot,
        bypassSlot,
        inputGainSlot,
        outputGainSlot,
        amountSlot,
        hqModeSlot,
        spectrumAnalyzerModeSlot,
        limiterEnableSlot,
        firstCompDriveSlot = 272,
        bandControlLinkSlot = 296
    };

    BandeonProcessor();
    ~BandeonProcessor() override;

    const juce::String getName() const override { return "KR_Bandeon_v1"; }
    juce::StringArray getAlternateDisplayNames() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    CurveData getResponseCurve (CurveData::Type curveType) const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Band layout, computed from the crossover slots on every call (any thread).

    /** 1 + the number of enabled crossover slots. */
    int getNumBands() const noexcept;
    /** 1-based place of crossover slot i in frequency order (equal steps: the
        higher slot first); 0 for i < 0, -1 for i >= 11 or a disabled slot. */
    int getCrossoverRank (int slot) const noexcept;
    /** The enabled slot at a place, -1 when there is none. */
    int getCrossoverSlotForRank (int rank) const noexcept;
    float getBandLowerFrequency (int band) const noexcept;
    /** A band holds the frequencies strictly below its upper edge; the top band
        ends at max (fs / 2, 15000 Hz). */
    float getBandUpperFrequency (int band) const noexcept;

    /** Splitting, merging and selecting bands, with the band settings moving
        along (message thread). */
    BandLayout& getBandLayout() noexcept { return bandLayout; }
    const BandLayout& getBandLayout() const noexcept { return bandLayout; }

    //==============================================================================
    /** Copies every parameter into the engine. Runs on its caller's thread and
        takes no lock; see the class comment for who may call it when. */
    void applyParameters();

    PluginParameter* getCrossoverFrequency (int slot) const noexcept;
    PluginParameter* getCrossoverEnable (int slot) const noexcept;
    const BandParameterSet& getBand (int band) const noexcept { return bands[(size_t) band]; }
    BandParameterSet& getBand (int band) noexcept { return bands[(size_t) band]; }

    PluginParameter* getAudition() const noexcept { return audition; }
    PluginParameter* getSelectedBand() const noexcept { return selectedBand; }
    PluginParameter* getFilterbank() const noexcept { return filterbank; }
    PluginParameter* getBypass() const noexcept { return bypass; }
    PluginParameter* getInputGain() const noexcept { return inputGain; }
    PluginParameter* getOutputGain() const noexcept { return outputGain; }
    PluginParameter* getAmount() const noexcept { return amount; }
    PluginParameter* getHqMode() const noexcept { return hqMode; }
    PluginParameter* getSpectrumAnalyzerMode() const noexcept { return spectrumAnalyzerMode; }
    PluginParameter* getLimiterEnable() const noexcept { return limiterEnable; }
    PluginParameter* getBandControlLink() const noexcept { return bandControlLink; }

    /** The engine, for tests and benchmarks only: it belongs to the audio
        thread, and editors read the Readouts instead. */
    CDSP::CDSPBandeonProcessor& getEngine() noexcept { return *engine; }
    PluginParameterClipboard& getParameterClipboard() noexcept { return *parameterClipboard; }

    /** Everything the editor reads, written by the audio thread: the engine's
        spectrum analyser (running only while the editor shows, see
        setEditorShowing) with its new-data flag, its meter records, the CPU
        load and the side-chain channel count of the last block. Records and
        analyser belong to the engine and live as long as the processor. */
    class Readouts
    {
    public:
        CDSP::FFTAnalyzer& getAnalyzer() const noexcept { return engine->getAnalyzer(); }
        /** True once per new analyser frame. */
        bool consumeNewData() const noexcept { return engine->consumeNewData(); }
        LevelMeterData& getBandLevelMeter (int band) const noexcept { return engine->getBandLevelMeter (band); }
        LevelMeterData& getBandMaxGainMeter (int band) const noexcept { return engine->getBandMaxGainMeter (band); }
        LevelMeterData& getBandMinGainMeter (int band) const noexcept { return engine->getBandMinGainMeter (band); }
        LevelMeterData& getOutputMeter() const noexcept { return engine->getOutputMeter(); }
        LevelMeterData& getLimiterMeter() const noexcept { return engine->getLimiterMeter(); }
        const CpuLoadMeter& getCpuMeter() const noexcept { return cpuMeter; }
        double getDspLoad() const noexcept { return cpuMeter.getLoad(); }
        int getLastSideChainChannels() const noexcept { return lastSideChainChannels.load(); }

    private:
        friend class BandeonProcessor;
        CDSP::CDSPBandeonProcessor* engine = nullptr;
        CpuLoadMeter cpuMeter;
        std::atomic<int> lastSideChainChannels { 0 };
    };

    const Readouts& getReadouts() const noexcept { return readouts; }

    /** dB to linear gain as the engine receives it (exact at whole powers of two). */
    static float decibelsToGain (float decibels) noexcept;

    /** The factory program archive carried in the plug-in. */
    static const void* getFactoryZip() noexcept;
    static int getFactoryZipSize() noexcept;

private:
    static BusesProperties makeBuses();
    void createParameters();
    PluginParameter* addStepped (const juce::String& identifier, const juce::String& name, const juce::String& unit,
                                 juce::uint16 steps, float minimum, float maximum, float defaultValue, juce::uint8 scale);
    void afterStateLoad() override;
    void reportLatencyIfChanged();

    std::unique_ptr<CDSP::CDSPBandeonProcessor> engine;
    Readouts readouts;

    std::array<PluginParameter*, 2 * numCrossovers> crossoverParameters {};
    std::array<BandParameterSet, numBands> bands;
    PluginParameter* audition = nullptr;
    PluginParameter* selectedBand = nullptr;
    PluginParameter* filterbank = nullptr;
    PluginParameter* bypass = nullptr;
    PluginParameter* inputGain = nullptr;
    PluginParameter* outputGain = nullptr;
    PluginParameter* amount = nullptr;
    PluginParameter* hqMode = nullptr;
    PluginParameter* spectrumAnalyzerMode = nullptr;
    PluginParameter* limiterEnable = nullptr;
    PluginParameter* bandControlLink = nullptr;

    juce::SharedResourcePointer<PluginParameterClipboard> parameterClipboard;
    BandLayout bandLayout { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandeonProcessor)
};
