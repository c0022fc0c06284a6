#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kr::render
{
// The colour theme an editor opens in, for --editor-theme: one of the 33
// themes by number or by the name the title bar's theme picker shows.
//
// A theme reaches the editor the way a host project carries it: as the
// colour-theme preference of the plug-in's state ("guiColourTheme" of the
// state document's "GuiPreferences"), which every editor reads when it opens.
// Nothing is written to the user's settings file.
struct EditorTheme
{
    // The theme index of a number 0-32 or a theme name (letter case ignored,
    // surrounding spaces too); false with a message listing every theme otherwise.
    static bool parse (const juce::String& text, int& themeIndex, juce::String& errorMessage);

    // "  0 Lime bitters\n  1 ..." for help texts and refusals.
    static juce::String listThemes();

    // Sets the theme preference in the hosted plug-in's state and checks that
    // the state holds it; false with the reason otherwise. Message thread.
    static bool apply (juce::AudioPluginInstance& plugin, int themeIndex, juce::String& errorMessage);

    // The theme preference of the hosted plug-in's state; -1 when the state
    // carries none.
    static int currentTheme (juce::AudioPluginInstance& plugin);
};
} // namespace kr::render
