/*
 * Fills an item list with the bank's program names and turns selection, renaming and mouse
 * gestures into calls on the processor. A press only arms a timer: timerCallback then opens the
 * list or the program browser, unless a second click has stopped the timer and started the
 * in-place editor. The hover animation uses the same timer callback, and longPress tells the two
 * apart. Return in the editor writes the name to the list first and then to the processor.
 */
#include "PresetSelector.h"

#include <core/state/PluginState.h>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;

juce::String textOf (const char* text) { return text != nullptr ? juce::String::fromUTF8 (text) : juce::String(); }
} // namespace

PluginTitleBar::PresetSelector::PresetSelector (PluginState* stateToUse, juce::AudioProcessor* processorToUse,
                                                juce::Component* editor, PluginTitleBar* owner)
    : ItemSelector (nullptr, editor),
      state (stateToUse),
      processor (processorToUse),
      titleBar (owner)
{
    if (state == nullptr)
        return;

    const int count = state->getNumPrograms();
    {
        const juce::ScopedLock sl (state->getLock());
        for (int i = 0; i < count; ++i)
            setItemText (textOf (state->getProgramName (i)), i);
    }

    const int current = state->getCurrentProgramIndex();
    selectedIndex = -1;
    // Calls the base version by name, past the override below, so that building the selector
    // neither sets a program nor notifies the host.
    ItemSelector::selectItem (current);

    if (count <= 1)
    {
        showDecrement = false;
        showIncrement = false;
        updateArrowButtons();
    }
}

void PluginTitleBar::PresetSelector::selectItem (int index)
{
    ItemSelector::selectItem (index);

    // An index outside the list, or the one the processor already has, stops here, so the host
    // hears only of real changes.
    if (processor != nullptr && juce::isPositiveAndBelow (index, getNumItems())
        && index != processor->getCurrentProgram())
    {
        processor->setCurrentProgram (index);
        processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    }
}

void PluginTitleBar::PresetSelector::textEditorReturnKeyPressed (juce::TextEditor& textEditor)
{
    const auto text = textEditor.getText();

    if (juce::isPositiveAndBelow (selectedIndex, getNumItems()))
        setItemText (text, selectedIndex);

    endEditing();

    if (&textEditor == editor.get() && processor != nullptr)
    {
        processor->changeProgramName (processor->getCurrentProgram(), text);
        processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    }

    repaint();
}

//==============================================================================
void PluginTitleBar::PresetSelector::mouseEnter (const juce::MouseEvent& e)
{
    if (isControlEnabled())
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void PluginTitleBar::PresetSelector::mouseExit (const juce::MouseEvent& e)
{
    // While longPress is set the timer is counting down a click, so no exit animation starts until
    // that has been settled.
    if (! longPress)
        startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void PluginTitleBar::PresetSelector::mouseDown (const juce::MouseEvent& e)
{
    if (! isControlEnabled())
        return;

    if (e.getNumberOfClicks() > 1)
    {
        longPress = false;
        stopTimer();
        showPopup (false);
        setEditing (true);
        return;
    }

    // A press on an open list closes it and arms nothing; otherwise the timer would open the list
    // again 300 ms later.
    if (listBox.isVisible() && listBox.getAlpha() > 0.0f && listBox.getParentComponent() != nullptr)
    {
        showPopup (false);
        return;
    }

    longPress = true;
    resetAnimation();
    startTimer (clickDelayMs);
}

void PluginTitleBar::PresetSelector::mouseUp (const juce::MouseEvent& e)
{
    if (! longPress)
        startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
}

void PluginTitleBar::PresetSelector::timerCallback()
{
    if (! longPress)
    {
        MouseEventAnimator::timerCallback();
        return;
    }

    // JUCE timers repeat, so the flag and the timer are both cleared to make this a single shot.
    longPress = false;
    stopTimer();
    endEditing();

    if (getNumItems() <= 1)
    {
        if (titleBar != nullptr)
            titleBar->openProgramBrowser (0);
    }
    else
    {
        showPopup (true);
    }

    resetAnimation();
}
