/*
 * Draws one list row from the state last given to setRow and passes clicks on. The row selects
 * nothing itself: on release, mouseUp replays the press and the release to the parent in the
 * parent's coordinates, provided the pointer has barely moved.
 */
#include "ListBoxRowComponent.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

ListBoxRowComponent::ListBoxRowComponent()
{
    setInterceptsMouseClicks (true, false);
    setOpaque (true);
}

void ListBoxRowComponent::setRow (const juce::String& text, int heightOfText, bool selected, bool highlighted)
{
    // An unchanged row is not repainted, so a caller can pass the same state repeatedly at little
    // cost.
    if (text == rowText && heightOfText == textHeight && selected == isSelected && highlighted == isHighlighted)
        return;

    rowText = text;
    textHeight = heightOfText;
    isSelected = selected;
    isHighlighted = highlighted;
    repaint();
}

int ListBoxRowComponent::getTextIndentFor (int heightOfText)
{
    return (int) std::floor (1.35 * heightOfText + 0.5);
}

void ListBoxRowComponent::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto enabled = isEnabled(); // the row and all its parents

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::panelColourId));

    if (isSelected && enabled)
    {
        g.setColour (findColour (LookAndFeel_KR::backgroundColourId).withAlpha ((juce::uint8) 128));
        g.fillRoundedRectangle (2.0f, 0.0f, (float) juce::jmax (w - 4, 0), (float) h, 0.2f * (float) h);
    }

    if (isHighlighted && enabled)
    {
        // Undoes the 1.4 row factor of ItemSelector: a row of 28 gives a box of 20 from x 4 to 24,
        // which clears the text indent of 27 for a text height of 20.
        const auto c = (float) h / 1.4f;
        lf->drawTickBox (g, *this, 0.2f * c, ((float) h - c) / 2.0f, c, c, true, true, false, false);
    }

    const auto pressedHere = enabled && isMouseButtonDown();
    const auto colourId = pressedHere ? LookAndFeel_KR::accentColourId
                        : ((isSelected || isHighlighted) && enabled) ? LookAndFeel_KR::textColourId
                                                                     : LookAndFeel_KR::secondaryTextColourId;

    const auto indent = getTextIndentFor (textHeight);
    if (w - indent < 1)
        return;

    g.setColour (findColour (colourId));
    g.setFont (lf->getFontForHeight ((float) textHeight));
    g.drawText (rowText, indent, 0, w - indent, h, juce::Justification::centredLeft, true);
}

void ListBoxRowComponent::mouseDown (const juce::MouseEvent&)
{
    // paint reads the mouse button state for the text colour, so press and release each need a
    // repaint.
    repaint();
}

void ListBoxRowComponent::mouseUp (const juce::MouseEvent& e)
{
    repaint();

    auto* holder = getParentComponent();
    if (holder == nullptr)
        return;

    // A press that travelled more than half a row was a scroll, not a click.
    const auto travelled = e.getMouseDownPosition().getDistanceFrom (e.getPosition());
    // In a row 28 high, 14 pixels of travel still count as a click and 15 do not.
    if ((float) std::lround (travelled) > (float) getHeight() / 2.0f)
        return;

    const auto inHolder = e.getEventRelativeTo (holder);
    // The replayed press carries the position where the button went down, not where it was
    // released.
    const auto pressInHolder = inHolder.withNewPosition (inHolder.getMouseDownPosition());
    holder->mouseDown (pressInHolder);
    holder->mouseUp (inHolder);
}
