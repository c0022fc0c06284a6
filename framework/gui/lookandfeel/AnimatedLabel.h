#pragma once

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** The value text box of every slider painted by LookAndFeel_KR: a juce::Label
    whose text colour fades on hover and press like the framework's buttons (the
    look-and-feel's label painting reads the animator level). It belongs to
    the skin: only LookAndFeel_KR's slider text-box factory creates it, and it
    needs nothing above the skin layer (juce and the animator mix-in).

    Input is ignored while the label or its parent is disabled, so a disabled
    slider's box neither animates nor opens its editor. Message thread only. */
class AnimatedLabel : public juce::Label,
                      public MouseEventAnimator
{
public:
    AnimatedLabel();
    ~AnimatedLabel() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Ends the press animation, then juce::Label's single-click rule: a plain,
        undragged, non-popup click on a label editable on single click opens the
        editor. */
    void mouseUp (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedLabel)
};
