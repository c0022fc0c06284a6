#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginState;

/** The title bar's colour-theme choice: sets the theme on the component's
    LookAndFeel_KR, sends a look-and-feel change to the component's top-level
    component and stores the index in the plug-in state. Does nothing at all (and
    returns false) under another look-and-feel or when the index is the current
    theme. Message thread only. */
bool applyColourTheme (juce::Component& component, PluginState& state, int themeIndex);
