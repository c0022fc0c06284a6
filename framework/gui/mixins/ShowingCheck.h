#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether a component can be seen: it and every parent are visible and the
    top one is on the desktop. The same as juce::Component::isShowing, except
    that it never asks the window server whether the window is minimised: on
    X11 that question is a round trip to the server on every call, which a
    timer polling at display rates turns into a stream of requests while
    nothing changes (and a plug-in window embedded in a host is never
    minimised itself). A minimised stand-alone window therefore counts as
    showing. Message thread only. */
bool isShowingOnScreen (const juce::Component& component);
