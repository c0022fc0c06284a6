/*
 * Paints the backdrop of the button area as a radial gradient under a two-pixel edge, cached as an
 * image and transparent to the mouse.
 */
#include "LarynthEditorButtonAreaShader.h"

#include <gui/effects/GradientFills.h>

LarynthEditor::ButtonAreaShader::ButtonAreaShader()
{
    // Holds because both branches of paint fill the whole component.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void LarynthEditor::ButtonAreaShader::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
    {
        g.fillAll (juce::Colour (0xff000000));
        return;
    }
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    const float w = (float) getWidth(), h = (float) getHeight();
    // The gradient runs from the centre to the lower right corner, so it reaches its outer colour
    // at the corners.
    fillRectWithGradient (g, juce::ColourGradient (panel.interpolatedWith (background, 0.1f), w / 2.0f, h / 2.0f,
                                                   panel.interpolatedWith (background, 0.8f), w, h, true),
                          getLocalBounds());
    if (getWidth() > 0)
    {
        // Halving each channel gives a dark line, with a panel-coloured line below it.
        const auto edge = juce::Colour ((juce::uint8) (background.getRed() / 2), (juce::uint8) (background.getGreen() / 2),
                                          (juce::uint8) (background.getBlue() / 2), background.getAlpha());
        g.setColour (edge);
        g.fillRect (0, 0, getWidth(), 1);
        g.setColour (panel);
        g.fillRect (0, 1, getWidth(), 1);
    }
}
