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
    // Entering the label's own open editor is not a hover of the label.
    if (isEnabled() && isMouseOver (false))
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
    juce::Label::mouseUp (e);
}
