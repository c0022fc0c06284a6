/*
 * Draws one line of text scaled to the component's height and keeps the result as a cached image
 * between repaints.
 */
#include "LarynthEditorDisplayLabel.h"

LarynthEditor::DisplayLabel::DisplayLabel (const juce::String& labelText, juce::Justification labelJustification)
    : text (labelText), justification (labelJustification)
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

void LarynthEditor::DisplayLabel::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
    // A label 16 pixels high asks for a font of height 16; text too wide for the bounds ends in an
    // ellipsis.
    g.setFont (lookAndFeel->getFontForHeight ((float) getHeight()));
    g.drawText (text, getLocalBounds(), justification, true);
}
