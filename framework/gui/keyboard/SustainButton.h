#pragma once

#include "PluginParameterMidiKeyboard.h"

#include <gui/mixins/MouseEventAnimator.h>

/** The sustain pedal: a mouse or pen click toggles it, a touch holds it while
    the finger is down and a double tap leaves it on. */
class PluginParameterMidiKeyboard::SustainButton : public juce::ToggleButton,
                                                   public MouseEventAnimator
{
public:
    SustainButton();

    /** The pointer rules by input type (the mouse callbacks use them). */
    void pointerDown (juce::MouseInputSource::InputSourceType);
    void pointerUp (juce::MouseInputSource::InputSourceType);
    void pointerDoubleClick (juce::MouseInputSource::InputSourceType);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool, bool) override;
    void buttonStateChanged() override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SustainButton)
};
