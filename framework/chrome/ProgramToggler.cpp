/*
 * Draws the state slots as a row of letters and turns a mouse press into a slot change. Painting
 * reads the slots from the state each time, so no copy of the current slot is kept here. A press
 * switches the state first and only then passes the program name to the preset selector, tells the
 * host and repaints. The mouse handlers also drive the animation value that tints the letters.
 */
#include "ProgramToggler.h"

#include "PresetSelector.h"

#include <core/state/PluginState.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;

int roundToInt (double value) { return (int) std::floor (value + 0.5); }

// The width is split into 2n - 1 equal cells, letters on the even ones and separators on the odd:
// three slots in 50 pixels give cells of 10, letters at 0, 20 and 40, separators at 10 and 30. The
// lower bound of 1 keeps the divisor positive for zero slots.
double cellWidth (int numSlots, int width) { return (double) width / (double) juce::jmax (1, 2 * numSlots - 1); }
} // namespace

PluginTitleBar::ProgramToggler::ProgramToggler (PluginState* stateToUse, juce::AudioProcessor* processorToUse,
                                                PresetSelector* selector)
    : state (stateToUse),
      processor (processorToUse),
      presetSelector (selector)
{
    setTooltip ("Quickly toggle between plugin states without changing presets");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

const juce::String& PluginTitleBar::ProgramToggler::getSlotLabel (int index)
{
    static const juce::StringArray labels = []
    {
        juce::StringArray letters;
        for (int i = 0; i < maxSlots; ++i)
            letters.add (juce::String::charToString ((juce::juce_wchar) ('A' + i)));
        return letters;
    }();

    // An index out of range takes the nearest label, so 18 gives "R"; the returned reference stays
    // valid because the array is static.
    return labels.getReference (juce::jlimit (0, maxSlots - 1, index));
}

juce::Rectangle<int> PluginTitleBar::ProgramToggler::getLetterBox (int index, int numSlots, int width, int height)
{
    const auto d = cellWidth (numSlots, width);
    return { roundToInt (2 * index * d), 0, roundToInt (d), height };
}

juce::Rectangle<int> PluginTitleBar::ProgramToggler::getSeparatorBox (int index, int numSlots, int width, int height)
{
    const auto d = cellWidth (numSlots, width);
    return { roundToInt ((2 * index + 1) * d), 0, roundToInt (d), height };
}

void PluginTitleBar::ProgramToggler::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr || state == nullptr)
        return;

    // Slots past maxSlots have no label of their own and are not drawn.
    const int n = juce::jmin (state->getNumStateSlots(), maxSlots);
    if (n <= 0)
        return;

    const int current = state->getCurrentStateSlot();
    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    const auto secondary = findColour (LookAndFeel_KR::secondaryTextColourId);
    const auto text = findColour (LookAndFeel_KR::textColourId);
    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    const auto hoverAmount = getAnimationValue();

    g.setFont (lf->getFontForHeight ((float) getHeight()));

    for (int i = 0; i < n; ++i)
    {
        juce::Colour colour = panel;

        if (i == current)
            colour = accent;
        else if (state->stateSlotHasProgram (i))
            colour = hoverAmount > 0.0f ? secondary.interpolatedWith (text, hoverAmount) : secondary;

        g.setColour (colour);
        g.drawText (getSlotLabel (i), getLetterBox (i, n, getWidth(), getHeight()), juce::Justification::centred, false);

        if (i < n - 1)
        {
            g.setColour (panel);
            g.drawText ("/", getSeparatorBox (i, n, getWidth(), getHeight()), juce::Justification::centred, false);
        }
    }
}

void PluginTitleBar::ProgramToggler::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void PluginTitleBar::ProgramToggler::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void PluginTitleBar::ProgramToggler::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
}

void PluginTitleBar::ProgramToggler::mouseDown (const juce::MouseEvent& e)
{
    jumpToPressed();

    if (state == nullptr)
        return;

    const int n = state->getNumStateSlots();

    if (n > 2)
    {
        const int x = e.getPosition().x;
        // Here the width is divided into n equal shares, not into the painted cells, so a press on
        // a separator picks a slot too: with 3 slots in 50 pixels, x = 18 gives floor (1.08) = 1.
        const int target = juce::jlimit (0, n - 1, (int) std::floor ((double) n * x / juce::jmax (1, getWidth())));
        state->selectStateSlot (target);
    }
    else if (n == 2)
    {
        state->nextStateSlot();
    }

    if (presetSelector != nullptr)
    {
        juce::String name;
        {
            // The name is copied into a string while the lock is held, so the selector is called
            // without the lock and does not depend on a pointer into the state.
            const juce::ScopedLock sl (state->getLock());
            if (auto* text = state->getCurrentProgramName())
                name = juce::String::fromUTF8 (text);
        }
        presetSelector->setItemText (name, state->getCurrentProgramIndex());
        presetSelector->repaint();
    }

    if (processor != nullptr)
        processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));

    repaint();
}
