#include "PluginSetup.h"

#include "HostedPrograms.h"
#include "RenderRequestChecks.h"

namespace kr::render
{
namespace
{
// A VST3 host hands what it set to the plug-in's audio side with the next
// process call, and a DAW keeps calling it, so a program chosen from the
// host's list has reached the plug-in before the next edit does. kr-render
// sets up before it processes: without this empty block (when more set-up
// follows) the render's first block would choose the program again, over the
// program file and the parameter values set after it.
void deliverPendingChanges (juce::AudioPluginInstance& plugin)
{
    const double rate = plugin.getSampleRate() > 0.0 ? plugin.getSampleRate() : 48000.0;
    plugin.prepareToPlay (rate, juce::jmax (1, plugin.getBlockSize()));
    juce::AudioBuffer<float> empty (juce::jmax (1, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 0);
    juce::MidiBuffer midi;
    plugin.processBlock (empty, midi);
    plugin.releaseResources();
}
} // namespace

PluginSetup::Taken PluginSetup::takeOption (const juce::String& option, const juce::String& value, RenderOptions& options,
                                            juce::String& errorMessage)
{
    if (option == "--program")
    {
        if (! RenderRequestChecks::parseProgramNumber (value, options.program))
        {
            errorMessage = "--program takes a program number (0 or more), not \"" + value + "\"";
            return Taken::refused;
        }
        return Taken::taken;
    }
    if (option == "--preset")
    {
        options.preset = value;
        return Taken::taken;
    }
    if (option == "--state")
    {
        options.stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        return Taken::taken;
    }
    if (option == "--param")
    {
        if (! value.contains ("="))
        {
            errorMessage = "--param takes NAME=TEXT";
            return Taken::refused;
        }
        options.parameters.set (value.upToFirstOccurrenceOf ("=", false, false), value.fromFirstOccurrenceOf ("=", false, false));
        return Taken::taken;
    }
    return Taken::notASetupOption;
}

bool PluginSetup::apply (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& errorMessage)
{
    if (options.stateFile != juce::File())
    {
        juce::MemoryBlock state;
        if (! RenderRequestChecks::readStateChunk (options.stateFile, state, errorMessage))
            return false;
        plugin.setStateInformation (state.getData(), (int) state.getSize());
    }
    if (options.program >= 0)
    {
        if (options.program >= plugin.getNumPrograms())
        {
            errorMessage = plugin.getNumPrograms() == 0
                               ? juce::String ("The plug-in offers the host no program list; use --state or --param")
                               : "Program " + juce::String (options.program) + " out of range (" + juce::String (plugin.getNumPrograms()) + " programs)";
            return false;
        }
        plugin.setCurrentProgram (options.program);
        if (options.preset.isNotEmpty() || options.parameters.size() > 0)
            deliverPendingChanges (plugin);
    }
    if (options.preset.isNotEmpty())
    {
        const auto folder = HostedPrograms::programsFolder (plugin);
        const auto file = HostedPrograms::findProgram (folder, options.preset);
        if (! file.existsAsFile())
        {
            errorMessage = "No program \"" + options.preset + "\" in " + folder.getFullPathName() + " (--list shows them)";
            return false;
        }
        if (! HostedPrograms::loadProgramFile (plugin, file, errorMessage))
            return false;
    }
    return RenderJob::applyParameters (plugin, options.parameters, errorMessage);
}
} // namespace kr::render
