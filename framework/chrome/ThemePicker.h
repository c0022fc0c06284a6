#pragma once

#include "PluginTitleBar.h"

#include <gui/selectors/ItemSelector.h>

/** Selects one of the colour themes of LookAndFeel_KR and stores the choice as
    the state's colour-theme preference. Choosing the active theme stores
    nothing; under another look-and-feel only the selection moves. */
class PluginTitleBar::ThemePicker : public ItemSelector
{
public:
    ThemePicker (PluginState* state, juce::Component* editor);

    void selectItem (int index) override;
    void lookAndFeelChanged() override;

    /** Shows the theme of the look-and-feel it now paints with. */
    void parentHierarchyChanged() override;

private:
    PluginState* state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemePicker)
};
