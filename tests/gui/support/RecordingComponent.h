#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace krtest
{
/** A component that writes down the mouse callbacks it receives, as letters:
    e enter, x exit, m move, d down, g drag, u up, c double-click, w wheel. */
class RecordingComponent : public juce::Component
{
public:
    juce::String events;

    void mouseEnter (const juce::MouseEvent&) override { events << "e"; }
    void mouseExit (const juce::MouseEvent&) override { events << "x"; }
    void mouseMove (const juce::MouseEvent&) override { events << "m"; }
    void mouseDown (const juce::MouseEvent&) override { events << "d"; }
    void mouseDrag (const juce::MouseEvent&) override { events << "g"; }
    void mouseUp (const juce::MouseEvent&) override { events << "u"; }
    void mouseDoubleClick (const juce::MouseEvent&) override { events << "c"; }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { events << "w"; }
};
} // namespace krtest
