/*
 * Brings an open editor in line with the preferences held in its plug-in state.
 * applyEditorPreferences works through theme, title bar and tooltips first and calls
 * applyStoredEditorSize last, whose result tells it whether a layout has already run.
 */
#include "StoredEditorSize.h"

#include "EditorSizeConstrainer.h"
#include "PluginTitleBar.h"

#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

bool applyStoredEditorSize (juce::AudioProcessorEditor& editor, const PluginState& state)
{
    // Without a constrainer the cast gets null and gives null, so that case falls through to the
    // code below as well.
    if (auto* sizes = dynamic_cast<EditorSizeConstrainer*> (editor.getConstrainer()))
        return sizes->applyStoredSize();

    // Another kind of constrainer, or none: the same limits, without a product rule.
    const int minWidth = juce::jmax (0, state.getDefaultGuiWidth() / 4);
    const int minHeight = juce::jmax (0, state.getDefaultGuiHeight() / 4);
    const int maxSide = EditorSizeConstrainer::getMaximumSide (EditorSizeConstrainer::getDeviceScaleOf (editor));
    const auto before = editor.getBounds();
    // Compared with the stored size before limiting, so an editor already at the limited size is
    // set again but reports no change.
    const bool differs = before.getWidth() != state.getGuiWidth() || before.getHeight() != state.getGuiHeight();
    const auto stored = EditorSizeConstrainer::limitToDrawable ({ 0, 0, state.getGuiWidth(), state.getGuiHeight() },
                                                                EditorSizeConstrainer::getDeviceScaleOf (editor));

    if (auto* constrainer = editor.getConstrainer())
    {
        // jmax keeps each maximum at or above its minimum when the drawable side is smaller than a
        // quarter of the default size.
        constrainer->setSizeLimits (minWidth, minHeight, juce::jmax (minWidth, maxSide), juce::jmax (minHeight, maxSide));
        if (differs)
            constrainer->setBoundsForComponent (&editor, stored, false, false, false, false);
    }
    else if (differs)
    {
        editor.setBounds (stored);
    }
    return editor.getBounds() != before;
}

bool applyEditorPreferences (juce::AudioProcessorEditor& editor, const PluginState& state, LookAndFeel_KR& lookAndFeel,
                             PluginTitleBar* titleBar, LocalTooltipWindow* tooltipWindow)
{
    const int theme = state.getGuiColourTheme();
    const bool themeChanged = theme != lookAndFeel.getTheme();
    if (themeChanged)
    {
        // The theme must be set before the change is sent, because components read their new
        // colours while handling it.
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
