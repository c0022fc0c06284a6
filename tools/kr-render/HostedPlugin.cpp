#include "HostedPlugin.h"

#include <algorithm>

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

std::vector<juce::AudioChannelSet> HostedPlugin::layoutsWithChannels (int count)
{
    if (count <= 0)
        return { juce::AudioChannelSet::disabled() };

    // What a DAW offers for a track of that width: the canonical layout, then
    // the named ones (speaker layouts, ambisonics), and the plain discrete
    // layout last. VST3 carries a layout as speaker positions, so above eight
    // channels only named layouts (9.1.6, third-order ambisonics for 16)
    // reach the plug-in.
    std::vector<juce::AudioChannelSet> sets { juce::AudioChannelSet::canonicalChannelSet (count) };
    const auto add = [&sets] (const juce::AudioChannelSet& set)
    {
        if (set.size() > 0 && std::find (sets.begin(), sets.end(), set) == sets.end())
            sets.push_back (set);
    };

    for (const auto& set : juce::AudioChannelSet::channelSetsWithNumberOfChannels (count))
        if (! set.isDiscreteLayout())
            add (set);
    for (int order = 1; order <= 5; ++order)
        if ((order + 1) * (order + 1) == count)
            add (juce::AudioChannelSet::ambisonic (order));
    add (juce::AudioChannelSet::discreteChannels (count));
    return sets;
}

bool HostedPlugin::configureBuses (juce::AudioPluginInstance& plugin,
                                   int mainInputs,
                                   int mainOutputs,
                                   int sideChainChannels)
{
    auto layout = plugin.getBusesLayout();

    for (int i = 0; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = juce::AudioChannelSet::disabled();
    for (int i = 0; i < layout.outputBuses.size(); ++i)
        layout.outputBuses.getReference (i) = juce::AudioChannelSet::disabled();

    const bool hasInput = ! layout.inputBuses.isEmpty();
    const bool hasSideChain = layout.inputBuses.size() > 1;
    const bool hasOutput = ! layout.outputBuses.isEmpty();

    // One layout per width for input and output alike (a host gives a track
    // one layout); the side chain takes the first layout of its width the
    // plug-in accepts with them.
    const auto tryLayouts = [&] (int inputs) -> bool
    {
        const auto inputSets = layoutsWithChannels (inputs);
        const auto outputSets = layoutsWithChannels (mainOutputs);
        const auto sideSets = layoutsWithChannels (sideChainChannels);

        for (size_t s = 0; s < outputSets.size(); ++s)
        {
            auto candidate = layout;
            if (hasOutput)
                candidate.outputBuses.getReference (0) = outputSets[s];
            if (hasInput)
                candidate.inputBuses.getReference (0) = inputs == mainOutputs ? outputSets[s]
                                                                              : inputSets[juce::jmin (s, inputSets.size() - 1)];

            for (const auto& side : sideSets)
            {
                if (hasSideChain)
                    candidate.inputBuses.getReference (1) = side;
                if (plugin.setBusesLayout (candidate))
                    return true;
            }
        }
        return false;
    };

    if (tryLayouts (mainInputs))
        return true;

    // Some plug-ins only accept matching input and output counts.
    return hasInput && mainInputs > 0 && mainInputs != mainOutputs && tryLayouts (mainOutputs);
}
} // namespace kr::render
