/*
 * Fades components in and out through the desktop's shared animator, and builds drop shadows. The
 * two public fade functions differ only in their durations and meet in setVisibleFading().
 */
#include "ComponentFades.h"

namespace
{
void setVisibleFading (juce::Component& component, bool show, int fadeInMs, int fadeOutMs)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Jumps an unfinished fade to its end state, so the visibility and alpha tests below see
    // settled values; a second show during a fade-in then returns early.
    animator.cancelAnimation (&component, true);

    auto* parent = component.getParentComponent();
    if (parent == nullptr || parent->isShowing())
    {
        if (show)
        {
            if (! component.isVisible())
            {
                component.setAlpha (0.1f);
            }
            else if (component.getAlpha() >= 1.0f)
            {
                component.setVisible (true);
                return;
            }
            component.setVisible (true);
            animator.animateComponent (&component, component.getBounds(), 1.0f, fadeInMs, false, 1.0, 1.0);
            return;
        }

        if (component.isVisible() && component.getAlpha() > 0.0f)
        {
            animator.animateComponent (&component, component.getBounds(), 0.0f, fadeOutMs, true, 1.0, 1.0);
            return;
        }
    }

    // Reached when the parent is off screen or nothing is left to fade out. Alpha goes back to 1
    // so that a later plain setVisible (true) shows the component fully.
    component.setAlpha (1.0f);
    component.setVisible (show);
}
} // namespace

void setVisibleWithFade (juce::Component& component, bool shouldBeVisible)
{
    setVisibleFading (component, shouldBeVisible, 150, 200);
}

void setVisibleWithSlowFade (juce::Component& component, bool shouldBeVisible)
{
    setVisibleFading (component, shouldBeVisible, 300, 300);
}

juce::DropShadow makeDropShadow (juce::uint8 level)
{
    switch (level)
    {
        case 1: return { juce::Colours::black.withAlpha ((juce::uint8) 178), 30, { 0, 9 } };
        case 2: return { juce::Colours::black.withAlpha ((juce::uint8) 204), 60, { 0, 18 } };
        default: return { juce::Colours::black.withAlpha ((juce::uint8) 153), 10, { 0, 3 } };
    }
}
