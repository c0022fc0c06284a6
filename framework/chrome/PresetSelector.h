#pragma once

#include "PluginTitleBar.h"

#include <gui/selectors/ItemSelector.h>

/** The title bar's program selector: shows the current program's name, lists
    the bank, switches the host's current program and renames it in place.

    A single click acts 300 ms after the press (the list opens, or with a bank
    of one program the program browser), so that a double click within that
    time renames instead. Message thread only. */
class PluginTitleBar::PresetSelector : public ItemSelector
{
public:
    PresetSelector (PluginState* state, juce::AudioProcessor* processor, juce::Component* editor, PluginTitleBar* titleBar);

    void selectItem (int index) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void timerCallback() override;

    bool isLongPressPending() const noexcept { return longPress; }

    static constexpr int clickDelayMs = 300;

private:
    PluginState* state;
    juce::AudioProcessor* processor;
    PluginTitleBar* titleBar;
    bool longPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};
