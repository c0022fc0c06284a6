#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a component by fading it in over 150 ms, or hides it by fading an
    image of it out over 200 ms (the component itself is hidden at once).
    A component whose parent is not on screen changes at once, at alpha 1.
    Fade state lives in the desktop's ComponentAnimator. Message thread only. */
void setVisibleWithFade (juce::Component& component, bool shouldBeVisible);

/** As setVisibleWithFade, with 300 ms both ways. */
void setVisibleWithSlowFade (juce::Component& component, bool shouldBeVisible);

/** Black drop shadows of three elevations: level 1 (alpha 178, radius 30,
    offset 0/9), level 2 (204, 60, 0/18), any other (153, 10, 0/3). */
juce::DropShadow makeDropShadow (juce::uint8 level);
