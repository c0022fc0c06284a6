#pragma once

#include "PluginTitleBar.h"

#include <gui/mixins/MouseEventAnimator.h>

/** The state slots "A", "B", ... of the plug-in state as letters separated by
    "/": the current slot in the accent colour, a slot holding a program in the
    secondary text colour (toward the text colour while hovered), an empty one
    in the panel colour. A click stores the current settings into the slot being
    left and switches (to the other slot with two, to the slot under the mouse
    with more). Message thread only. */
class PluginTitleBar::ProgramToggler : public juce::Component,
                                       public juce::SettableTooltipClient,
                                       public MouseEventAnimator
{
public:
    ProgramToggler (PluginState* state, juce::AudioProcessor* processor, PresetSelector* presetSelector);

    /** "A" to "R". */
    static const juce::String& getSlotLabel (int index);
    static constexpr int maxSlots = 18;

    /** The box of slot i's letter (or of the separator after it) for n slots. */
    static juce::Rectangle<int> getLetterBox (int index, int numSlots, int width, int height);
    static juce::Rectangle<int> getSeparatorBox (int index, int numSlots, int width, int height);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    PluginState* state;
    juce::AudioProcessor* processor;
    PresetSelector* presetSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramToggler)
};
