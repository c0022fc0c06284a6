#pragma once

#include "PluginParameterMidiKeyboard.h"

#include <gui/mixins/MouseEventAnimator.h>

#include <functional>

/** A wheel that springs back to rest (0.5 centred, else 0) when let go. */
class PluginParameterMidiKeyboard::ModulationSlider : public juce::Component,
                                                      public MouseEventAnimator,
                                                      public juce::SettableTooltipClient
{
public:
    explicit ModulationSlider (bool centred);

    /** Stores a value in 0..1 and repaints; no callback. Out-of-range values
        and approximately equal ones change nothing. */
    void setValue (float newValue);
    float getValue() const noexcept { return value; }
    float getRestValue() const noexcept { return isCentred ? 0.5f : 0.0f; }
    int getDragAnchorY() const noexcept { return dragAnchorY; }

    /** Called whenever the user or the spring changes the value. */
    std::function<void()> onValueChange;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The spring, then the animator's step. */
    void timerCallback() override;

    const bool isCentred;

private:
    void putToRest();
    bool isHeldByAnySource() const;

    float value = 0.0f;
    int dragAnchorY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSlider)
};
