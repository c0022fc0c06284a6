#pragma once

#include "PhasoscopeEditor.h"

/** Whether the editor is showing (as Component::isShowing), without asking the
    window system on every tick: isShowing asks the X server whether the
    window is minimised, a round trip each time. Visibility and the peer are
    read from the components on every call; the window's minimised state is
    asked again only when the window, the editor or a parent changes its
    visibility (minimising sends that) or its peer. */
class PhasoscopeEditor::ShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatcher (juce::Component& componentToWatch);

    bool isShowing() const noexcept;

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { update(); }
    void componentVisibilityChanged() override { update(); }
    void update();

    juce::Component& watched;
    bool minimised = false;
};
