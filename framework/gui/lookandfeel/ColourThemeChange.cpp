/*
 * Sets the theme before sending the change message, so that components re-reading their colours
 * find the new ones, and stores the index only after success.
 */
#include "ColourThemeChange.h"

#include "LookAndFeel_KR.h"

#include <core/state/PluginState.h>

bool applyColourTheme (juce::Component& component, PluginState& state, int themeIndex)
{
    auto* lookAndFeel = LookAndFeel_KR::find (component);
    if (lookAndFeel == nullptr || ! lookAndFeel->setTheme (themeIndex))
        return false;

    if (auto* top = component.getTopLevelComponent())
        top->sendLookAndFeelChange();
    state.setGuiColourTheme (themeIndex);
    return true;
}
