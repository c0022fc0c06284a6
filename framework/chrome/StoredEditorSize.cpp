#include "StoredEditorSize.h"

#include "PluginTitleBar.h"

#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

bool applyStoredEditorSize (juce::AudioProcessorEditor& editor, const PluginState& state)
{
    const int minWidth = juce::jmax (0, state.getDefaultGuiWidth() / 4);
    const int minHeight = juce::jmax (0, state.getDefaultGuiHeight() / 4);
    const int width = state.getGuiWidth(), height = state.getGuiHeight();
    const bool differs = editor.getWidth() != width || editor.getHeight() != height;

    if (auto* constrainer = editor.getConstrainer())
    {
        constrainer->setSizeLimits (minWidth, minHeight, juce::jmax (minWidth, 32767), juce::jmax (minHeight, 32767));
        if (differs)
            constrainer->setBoundsForComponent (&editor, { 0, 0, width, height }, false, false, false, false);
    }
    else if (differs)
    {
        editor.setBounds (0, 0, width, height);
    }
    return differs;
}

bool applyEditorPreferences (juce::AudioProcessorEditor& editor, const PluginState& state, LookAndFeel_KR& lookAndFeel,
                             PluginTitleBar* titleBar, LocalTooltipWindow* tooltipWindow)
{
    const int theme = state.getGuiColourTheme();
    const bool themeChanged = theme != lookAndFeel.getTheme();
    if (themeChanged)
    {
        lookAndFeel.setTheme (theme);
        editor.sendLookAndFeelChange();
    }

    if (titleBar != nullptr)
        titleBar->refreshPresetNames (false);
    if (tooltipWindow != nullptr)
        tooltipWindow->setTooltipsEnabled (state.getGuiTooltipsEnabled());

    if (! applyStoredEditorSize (editor, state) && state.getGuiScaleMode() != 0)
        editor.resized();
    return themeChanged;
}
