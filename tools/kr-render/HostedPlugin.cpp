#include "HostedPlugin.h"

namespace kr::render
{
std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::loadVst3 (const juce::File& bundle,
                                                                   double sampleRate,
                                                                   int blockSize,
                                                                   juce::String& errorMessage)
{
    if (! bundle.exists())
    {
        errorMessage = "No such plug-in: " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        errorMessage = "No VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, errorMessage);
}

bool HostedPlugin::configureBuses (juce::AudioPluginInstance& plugin,
                                   int mainInputs,
                                   int mainOutputs,
                                   int sideChainChannels)
{
    auto layout = plugin.getBusesLayout();

    const auto channelSet = [] (int count)
    {
        return count <= 0 ? juce::AudioChannelSet::disabled()
                          : juce::AudioChannelSet::canonicalChannelSet (count);
    };

    for (int i = 0; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = juce::AudioChannelSet::disabled();
    for (int i = 0; i < layout.outputBuses.size(); ++i)
        layout.outputBuses.getReference (i) = juce::AudioChannelSet::disabled();

    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = channelSet (mainInputs);
    if (layout.inputBuses.size() > 1)
        layout.inputBuses.getReference (1) = channelSet (sideChainChannels);
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = channelSet (mainOutputs);

    if (plugin.setBusesLayout (layout))
        return true;

    // Some plug-ins only accept matching input and output counts.
    if (! layout.inputBuses.isEmpty() && mainInputs > 0)
    {
        layout.inputBuses.getReference (0) = channelSet (mainOutputs);
        return plugin.setBusesLayout (layout);
    }
    return false;
}
} // namespace kr::render
