#pragma once

// End-to-end access to the product's built VST3 bundle, loaded through JUCE's
// VST3 hosting as a DAW would load it. Product test executables get the bundle
// binary folder (inside the bundle) as KR_VST3_BINARY_DIR once the product has a plug-in target.
#include <HostedPlugin.h>
#include <TestSignals.h>
#include <RenderJob.h>

#include <gtest/gtest.h>

namespace krtest
{
inline std::unique_ptr<juce::AudioPluginInstance> loadProductPlugin (double sampleRate = 48000.0, int blockSize = 512)
{
#ifdef KR_VST3_BINARY_DIR
    juce::String error;
    auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (KR_VST3_BINARY_DIR).getChildFile ("../.."), sampleRate, blockSize, error);
    if (plugin == nullptr)
        ADD_FAILURE() << error;
    return plugin;
#else
    juce::ignoreUnused (sampleRate, blockSize);
    ADD_FAILURE() << "This product has no VST3 target yet";
    return nullptr;
#endif
}

/** The hosted plug-in's parameter of that display name; a test failure when missing. */
inline juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    auto* parameter = kr::render::RenderJob::findParameter (plugin, name);
    if (parameter == nullptr)
        ADD_FAILURE() << "no parameter " << name;
    return parameter;
}
} // namespace krtest
