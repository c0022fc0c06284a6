/*
 * Answers from a walk up the parents plus a minimised flag that update() refreshes.
 */
#include "PhasoscopeEditorShowingWatcher.h"

PhasoscopeEditor::ShowingWatcher::ShowingWatcher (juce::Component& componentToWatch)
    : juce::ComponentMovementWatcher (&componentToWatch),
      watched (componentToWatch)
{
    // The callbacks report only later changes, so the first state is read here.
    update();
}

bool PhasoscopeEditor::ShowingWatcher::isShowing() const noexcept
{
    for (auto* c = &watched; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;
        if (c->getParentComponent() == nullptr)
            return c->isOnDesktop() && ! minimised;
    }
    return false;
}

void PhasoscopeEditor::ShowingWatcher::update()
{
    auto* peer = watched.getPeer();
    // No peer counts as not minimised; isShowing() still requires isOnDesktop().
    minimised = peer != nullptr && peer->isMinimised();
}
