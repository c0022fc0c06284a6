/*
 * Paints a plus sign in a round frame; the frame routine is static and takes any button, so
 * another button class can share it and draw its own symbol in the returned colour.
 */
#include "BandSplitButton.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

BandSplitButton::BandSplitButton()
    : CustomToggleButton (juce::String(), SymbolStyle::standardToggle)
{
}

juce::Colour BandSplitButton::paintRoundFrame (juce::Graphics& g, juce::Button& button)
{
    auto* lookAndFeel = LookAndFeel_KR::find (button);
    if (lookAndFeel == nullptr)
        return {};

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The outline grows with the width but stays at least one pixel: 30 wide gives 1.8, 10 wide
    // gives 1.
    const float thickness = std::max (1.0f, 0.06f * w);
    const juce::Rectangle<float> ellipse (1.0f, 1.0f, w - 2.0f, h - 2.0f);

    g.setColour (lookAndFeel->findColour (LookAndFeel_KR::backgroundColourId));
    g.fillEllipse (ellipse);
    g.setColour (lookAndFeel->getFillColourFor (button, false, false));
    g.fillEllipse (ellipse);

    const auto content = lookAndFeel->getContentColourFor (button, false).withMultipliedAlpha (0.6f);
    g.setColour (content);
    g.drawEllipse (ellipse, thickness);
    return content;
}

void BandSplitButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    const auto content = paintRoundFrame (g, *this);
    const float w = (float) getWidth(), h = (float) getHeight();
    const float thickness = std::max (1.0f, 0.06f * w);
    g.setColour (content);
    // Both strokes span the middle half of the button, so at 40 by 40 they run from 10 to 30.
    g.drawLine (w / 2.0f, h / 4.0f, w / 2.0f, 3.0f * h / 4.0f, thickness);
    g.drawLine (w / 4.0f, h / 2.0f, 3.0f * w / 4.0f, h / 2.0f, thickness);
}
