/*
 * Formats gains as fixed-width text and paints the glow of a value box, both from their arguments
 * alone.
 */
#include "BandHandleDrawing.h"

#include <cmath>

juce::String BandHandleDrawing::formatGainText (float gainDb)
{
    // Rounding an infinity or a NaN to an integer has no defined result, so these read as zero.
    if (! std::isfinite (gainDb))
        return "+00.0";

    // Tenths rounded half away from zero, like the engine's own texts.
    const auto tenths = std::lround ((double) gainDb * 10.0);
    // The sign is written separately, so the digits come from the magnitude: -12.54 dB gives -125
    // tenths, then 12 and 5, and reads "- 12.5".
    const auto magnitude = std::abs (tenths);

    juce::String text (tenths < 0 ? "- " : "+");
    if (magnitude < 100)
        text << "0";
    text << juce::String (magnitude / 10) << "." << juce::String (magnitude % 10);
    return text;
}

void BandHandleDrawing::drawValueBoxHighlight (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> box)
{
    if (box.isEmpty())
        return;

    const auto area = box.toFloat().reduced (1.0f);
    if (area.isEmpty())
        return;

    const auto w = (float) box.getWidth(), h = (float) box.getHeight();
    const auto centre = box.toFloat().getCentre();
    // Half the diagonal of a square with the shorter side. For a box of 40 x 20 this is about
    // 14.1; stretched by 2 along x, the circle passes through the corner 20 across and 10 down
    // from the centre.
    const auto radius = std::sqrt (2.0f) * 0.5f * juce::jmin (w, h);
    const auto corner = 0.2f * h;

    // A circle of that radius, stretched along the longer side, passes
    // through the four corners of the box.
    juce::ColourGradient gradient (colour.withAlpha (0.0f), centre, colour.withMultipliedAlpha (0.2f),
                                   centre.translated (radius, 0.0f), true);
    const auto stretch = w >= h ? juce::AffineTransform::scale (w / h, 1.0f, centre.x, centre.y)
                                : juce::AffineTransform::scale (1.0f, h / w, centre.x, centre.y);
    juce::FillType fill (gradient);
    fill.transform = stretch;
    g.setFillType (fill);
    g.fillRoundedRectangle (area, corner);

    g.setColour (colour.withMultipliedAlpha (0.4f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}
