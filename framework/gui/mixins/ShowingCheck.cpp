/*
 * Walks up the parent chain, failing at the first invisible component, and asks only the topmost
 * about the desktop.
 */
#include "ShowingCheck.h"

bool isShowingOnScreen (const juce::Component& component)
{
    const juce::Component* c = &component;
    for (;;)
    {
        if (! c->isVisible())
            return false;
        auto* parent = c->getParentComponent();
        if (parent == nullptr)
            return c->isOnDesktop();
        c = parent;
    }
}
