#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A silent processor whose parameter list mirrors another processor's: the
    same identifiers, steps, ranges and defaults at the same flat positions, but
    separate objects. A scratch PluginState built on it reads program files into
    its own programs without ever listening to, or writing, the live
    parameters. Parameters of other classes get a placeholder at their position
    so that positions stay aligned. */
class PatchRandomizerScratchProcessor : public juce::AudioProcessor
{
public:
    explicit PatchRandomizerScratchProcessor (const juce::Array<juce::AudioProcessorParameter*>& source);
    ~PatchRandomizerScratchProcessor() override = default;

    const juce::String getName() const override { return "Scratch"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchRandomizerScratchProcessor)
};
