#pragma once

#include "SampleFifo.h"

#include <core/DenormController.h>
#include <core/PluginParameter.h>
#include <core/state/PluginState.h>
#include <dsp/analysis/StereoImageAnalyzer.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** The audio side of the phase-scope meter: passes audio through unchanged and
    publishes the raw samples (SampleFifo), three running mean squares (left,
    right, left times right) and a per-band stereo analysis for the editor.
    Bypass doubles as the display's pause: while it is on nothing is measured.

    The block callback allocates nothing and takes no lock. */
class PhasoscopeProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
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
    void releaseResources() override {}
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

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;
    void setCurrentProgramStateInformation (const void* data, int size) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Brings the analyser in line with the editor's visibility and the Slow
        setting. Safe on the audio thread. */
    void syncAnalyzerSettings();

    //==============================================================================
    PluginState& getPluginState() noexcept { return *state; }
    SampleFifo& getFifo() noexcept { return *fifo; }
    CDSP::StereoImageAnalyzer& getAnalyzer() noexcept { return *analyzer; }
    PluginParameter* getParameterForSlot (int slot) const noexcept;

    float getSmoothedLeftPower() const noexcept { return smoothedLeftPower.load(); }
    float getSmoothedRightPower() const noexcept { return smoothedRightPower.load(); }
    float getSmoothedCrossPower() const noexcept { return smoothedCrossPower.load(); }

    /** Written by the editor: true while it is on screen. */
    std::atomic<bool> editorShowing { false };

    static const char* getDefaultBank();

private:
    void finishStateLoad();
    static void fillMissingOutputs (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs) noexcept;

    std::unique_ptr<PluginState> state;
    std::unique_ptr<SampleFifo> fifo;
    std::unique_ptr<CDSP::StereoImageAnalyzer> analyzer;
    std::atomic<float> smoothedLeftPower { 0.0f };
    std::atomic<float> smoothedRightPower { 0.0f };
    std::atomic<float> smoothedCrossPower { 0.0f };
    std::atomic<bool> analyzerResetPending { false };
    PluginParameter* parameters[numSlots] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasoscopeProcessor)
};
