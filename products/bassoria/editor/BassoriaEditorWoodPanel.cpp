/*
 * Paints a strip from an image it only points to, falling back to black, with a translucent theme
 * colour laid on top.
 */
#include "BassoriaEditorWoodPanel.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

BassoriaEditor::WoodPanel::WoodPanel (const juce::Image* image)
    : woodImage (image)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void BassoriaEditor::WoodPanel::paint (juce::Graphics& g)
{
    if (woodImage == nullptr || ! woodImage->isValid())
        g.fillAll (juce::Colours::black);
    else
    {
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (*woodImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    // Alpha 64 of 255 mixes about a quarter of the theme colour into the picture below.
    if (LookAndFeel_KR::find (*this) != nullptr)
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId).withAlpha ((juce::uint8) 64));
}
