#pragma once

#include "SampleFifo.h"

#include <core/DenormController.h>
#include <core/PluginProcessor.h>
#include <dsp/analysis/StereoImageAnalyzer.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** The audio side of the phase-scope meter: passes audio through unchanged and
    publishes the raw samples (SampleFifo), three running mean squares (left,
    right, left times right) and a per-band stereo analysis for the editor.
    Bypass doubles as the display's pause: while it is on nothing is measured.

    The block callback allocates nothing and takes no lock. */
class PhasoscopeProcessor : public PluginProcessor,
                            public CDSP::DenormController
{
public:
    enum Slot
    {
        bypassSlot = 0,
        lineSlot,
        fadeTimeSlot,
        blurSizeSlot,
        zoomSlot,
        logSlot,
        slowSlot,
        numSlots
    };

    static constexpr int pluginCode = 0x4B315053;       // "K1PS"
    static constexpr int manufacturerCode = 0x4B535452; // "KSTR"
    static constexpr int numPrograms = 8;

    PhasoscopeProcessor();
    ~PhasoscopeProcessor() override;

    const juce::String getName() const override { return "KR_Phasoscope_v1"; }
    juce::StringArray getAlternateDisplayNames() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override { pauseLatencyReports(); }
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

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Brings the analyser in line with the editor's visibility and the Slow
        setting. Safe on the audio thread. */
    void syncAnalyzerSettings();

    //==============================================================================
    /** Everything the editor reads, written by the audio thread: the raw
        samples, the three running mean squares and the per-band stereo
        analysis (active only while the editor shows). The analyser is read on
        the message thread through its own new-data flag. */
    struct Readouts
    {
        SampleFifo fifo { 16, 2, 2 };
        CDSP::StereoImageAnalyzer analyzer { 2, 4096 };
        std::atomic<float> leftPower { 0.0f };
        std::atomic<float> rightPower { 0.0f };
        std::atomic<float> crossPower { 0.0f };
    };

    Readouts& getReadouts() noexcept { return readouts; }

    static const char* getDefaultBank();

private:
    void afterStateLoad() override;
    static void fillMissingOutputs (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs) noexcept;

    Readouts readouts;
    std::atomic<bool> analyzerResetPending { false };
    PluginParameter* parameters[numSlots] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasoscopeProcessor)
};
