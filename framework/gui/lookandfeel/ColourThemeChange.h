#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginState;

/** The title bar's colour-theme choice: casts the component's look-and-feel to
    LookAndFeel_KR, sets the theme, sends a look-and-feel change to the
    component's top-level component and stores the index in the plug-in state.
    Does nothing at all (and returns false) when the cast fails or the index is
    the current theme. Message thread only. */
bool applyColourTheme (juce::Component& component, PluginState& state, int themeIndex);
