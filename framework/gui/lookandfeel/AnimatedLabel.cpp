/*
 * Feeds the label's mouse events to the animator, with a press applied at once and the other
 * changes timed, and leaves editing to juce::Label.
 */
#include "AnimatedLabel.h"

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
} // namespace

AnimatedLabel::AnimatedLabel()
    : juce::Label ({}, {})
{
}

AnimatedLabel::~AnimatedLabel() = default;

void AnimatedLabel::mouseEnter (const juce::MouseEvent& e)
{
    // Only the label itself hovers: entering its open editor is not a hover.
    if (isEnabled() && e.source.getComponentUnderMouse() == this)
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void AnimatedLabel::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void AnimatedLabel::mouseDown (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::press, 0, e);
}

void AnimatedLabel::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
    // Without this call a single click would no longer open the editor; a disabled label returns
    // before reaching it.
    juce::Label::mouseUp (e);
}
