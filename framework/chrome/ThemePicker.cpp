/*
 * Keeps three things in step: the look-and-feel's theme, the selected item and the stored
 * preference. A choice goes through selectItem(), which changes all three; a theme set elsewhere
 * arrives through the look-and-feel or parent callbacks and moves the selection alone.
 */
#include "ThemePicker.h"

#include <core/state/PluginState.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

PluginTitleBar::ThemePicker::ThemePicker (PluginState* stateToUse, juce::Component* editor)
    : ItemSelector (nullptr, editor),
      state (stateToUse)
{
    for (int i = 0; i < LookAndFeel_KR::numThemes; ++i)
        setItemText (LookAndFeel_KR::getThemeName (i), i);

    if (state != nullptr)
    {
        selectedIndex = -1;
        // A stored value outside the range is clamped to the first or last theme.
        selectItem (juce::jlimit (0, LookAndFeel_KR::numThemes - 1, state->getGuiColourTheme()));
    }
}

void PluginTitleBar::ThemePicker::selectItem (int index)
{
    if (auto* lf = LookAndFeel_KR::find (*this))
    {
        if (juce::isPositiveAndBelow (index, LookAndFeel_KR::numThemes) && lf->getTheme() != index)
        {
            // setTheme runs the theme and standard colour updates when the index changed.
            lf->setTheme (index);

            // This reaches lookAndFeelChanged() below, which calls the base selectItem() and so
            // does not come back here.
            if (auto* top = getTopLevelComponent())
                top->sendLookAndFeelChange();

            if (state != nullptr)
            {
                // Locked for the write alone, after the components have been updated.
                const juce::ScopedLock sl (state->getLock());
                state->setGuiColourTheme (index);
            }
        }
    }

    ItemSelector::selectItem (index);
}

void PluginTitleBar::ThemePicker::lookAndFeelChanged()
{
    ItemSelector::lookAndFeelChanged();

    if (auto* lf = LookAndFeel_KR::find (*this))
        ItemSelector::selectItem (lf->getTheme());

    if (isPopupOpen())
        positionPopup();
}

void PluginTitleBar::ThemePicker::parentHierarchyChanged()
{
    ItemSelector::parentHierarchyChanged();

    if (auto* lf = LookAndFeel_KR::find (*this))
        ItemSelector::selectItem (lf->getTheme());
}
