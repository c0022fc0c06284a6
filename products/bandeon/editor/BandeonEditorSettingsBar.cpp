/*
 * Paints the bar as a shadow, a gradient fill and a thin stroke, all from one outline computed
 * from the current size at each paint. The constructor turns off mouse clicks and opacity, so
 * whatever lies behind shows through left of the slope.
 */
#include "BandeonEditorSettingsBar.h"

#include "BandeonSettingsShades.h"

#include <gui/effects/DirectCachedImage.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

using BandeonSettingsShades::darkened;
using BandeonSettingsShades::lightened;
using BandeonSettingsShades::shadeFactor;

BandeonEditor::SettingsBar::SettingsBar()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    DirectCachedImage::bufferToImage (*this);
}

juce::Path BandeonEditor::SettingsBar::createOutline (float w, float h)
{
    juce::Path path;
    // For a bar 300 wide and 30 high the top edge runs left from x = 301 to 150, then the curve
    // drops to x = 30 at y = 31. The right and bottom edges lie one pixel outside the component,
    // so their stroke is clipped away and the visible line follows the top and the slope.
    path.startNewSubPath (w + 1.0f, 0.5f);
    path.lineTo (5.0f * h, 0.5f);
    path.cubicTo (2.0f * h, 0.5f, 3.0f * h, h + 1.0f, h, h + 1.0f);
    path.lineTo (w + 1.0f, h + 1.0f);
    path.lineTo (w + 1.0f, 0.5f);
    return path;
}

void BandeonEditor::SettingsBar::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const float w = (float) getWidth(), h = (float) getHeight();
    const int ih = getHeight();
    const auto background = lf->findColour (LookAndFeel_KR::backgroundColourId);
    const auto secondary = lf->findColour (LookAndFeel_KR::secondaryTextColourId);
    const auto outline = createOutline (w, h);

    const auto shadowAlpha = (juce::uint8) juce::roundToInt ((lf->isDarkTheme() ? 0.7f : 0.4f) * 255.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (shadowAlpha), ih / 4, { -(ih / 2), ih / 4 }).drawForPath (g, outline);

    g.setGradientFill (juce::ColourGradient (lightened (background, shadeFactor), 0.0f, 0.0f,
                                             darkened (background, shadeFactor), 0.0f, 0.8f * h, false));
    g.fillPath (outline);

    g.setGradientFill (juce::ColourGradient (secondary.withAlpha ((juce::uint8) 128), 0.0f, 0.0f,
                                             secondary.withAlpha ((juce::uint8) 26), 0.0f, h, false));
    g.strokePath (outline, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
