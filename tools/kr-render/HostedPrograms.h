#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kr::render
{
// The program files of a hosted plug-in: its programs folder (the factory
// library it installs and the user's libraries), read through the framework's
// ProgramLibrary as the plug-in's own browser reads it, reachable by name
// without the plug-in's editor.
struct HostedPrograms
{
    // The programs folder of the hosted plug-in: the maker folder, then the
    // plug-in file name + "_programs".
    static juce::File programsFolder (juce::AudioPluginInstance& plugin);

    // "Library/Category/Name" of every program the browser lists; the factory
    // library first, then the others, each sorted.
    static juce::StringArray listPrograms (const juce::File& programsFolder);

    // The program file named "Library/Category/Name" (or an existing program
    // file's path); a non-existent file when there is none.
    static juce::File findProgram (const juce::File& programsFolder, const juce::String& name);

    // Loads a program file into the plug-in's current program through its
    // state, as the program browser would. False with the reason otherwise.
    static bool loadProgramFile (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& errorMessage);
};
} // namespace kr::render
