#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace kr::render
{
// Loads a VST3 bundle through JUCE's VST3 hosting, the same path a DAW takes.
// Call from the message thread.
class HostedPlugin
{
public:
    // Returns nullptr and fills errorMessage when the bundle cannot be loaded.
    static std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle,
                                                                double sampleRate,
                                                                int blockSize,
                                                                juce::String& errorMessage);

    // Asks for a main input and output of the given channel counts (0 inputs
    // for instruments) and, when wanted, a side-chain input of sideChainChannels.
    // Returns false when the plug-in refuses every layout tried.
    // Layouts are tried as a DAW offers them (see layoutsWithChannels).
    static bool configureBuses (juce::AudioPluginInstance& plugin,
                                int mainInputs,
                                int mainOutputs,
                                int sideChainChannels);

    // The layouts of that many channels, in the order a host offers them:
    // canonical, named, discrete. Disabled for no channels.
    static std::vector<juce::AudioChannelSet> layoutsWithChannels (int count);
};
} // namespace kr::render
