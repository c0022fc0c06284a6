/*
 * Provides a silent audio processor whose buses, MIDI answers and editor are set by a test through
 * one shared settings object. The test fills the settings first and constructs the processor
 * afterwards. The constructor reads the input setting to choose the buses and then copies the
 * whole object. Later changes therefore affect only processors constructed after them.
 */
#pragma once

// The processor a test's createPluginFilter() makes for JUCE's stand-alone
// holder: silent, stereo in and out, with the MIDI flags the test sets first.
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace krtest
{
struct StandaloneTestFlags
{
    bool acceptsMidi = true;
    bool producesMidi = true;
    bool hasInput = true;
    std::function<juce::AudioProcessorEditor*(juce::AudioProcessor&)> makeEditor;
    // StandaloneTestProcessor never calls this; it is for the code that creates the processor.
    std::function<juce::AudioProcessor*()> makeProcessor; // another processor in place of this one
};

// Being an inline function, it gives one object to all source files of the program. Values persist
// from test to test, so a test must set those it depends on.
inline StandaloneTestFlags& standaloneTestFlags()
{
    static StandaloneTestFlags flags;
    return flags;
}

class StandaloneTestProcessor : public juce::AudioProcessor
{
public:
    StandaloneTestProcessor()
        : juce::AudioProcessor (standaloneTestFlags().hasInput
                                    ? BusesProperties()
                                          .withInput ("Input", juce::AudioChannelSet::stereo())
                                          .withOutput ("Output", juce::AudioChannelSet::stereo())
                                    : BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())),
          flags (standaloneTestFlags())
    {
    }

    const juce::String getName() const override { return "Standalone test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return flags.acceptsMidi; }
    bool producesMidi() const override { return flags.producesMidi; }
    // Agrees with createEditor(): without a makeEditor function there is no editor and the result
    // is null.
    bool hasEditor() const override { return (bool) flags.makeEditor; }
    juce::AudioProcessorEditor* createEditor() override { return flags.makeEditor ? flags.makeEditor (*this) : nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // Stores the five letters without a terminating zero.
    void getStateInformation (juce::MemoryBlock& data) override { data.append ("state", 5); }
    void setStateInformation (const void*, int) override {}

private:
    const StandaloneTestFlags flags;
};
} // namespace krtest
