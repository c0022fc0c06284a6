#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Implemented by framework widgets that want a particular mouse cursor from
    LookAndFeel_KR's cursor rule (draggers, selectors, list rows, graph sliders).
    The rule asks it after the JUCE widget types and before falling back to the
    normal cursor. */
class MouseCursorRole
{
public:
    virtual ~MouseCursorRole() = default;

    /** The cursor this widget shows while it is enabled and sets none of its own. */
    virtual juce::MouseCursor::StandardCursorType getCursorRole() const = 0;
};
