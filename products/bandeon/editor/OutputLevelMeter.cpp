/*
 * Draws the output bar's columns as horizontal lines cut from a prepared picture of the full bar.
 * drawSegment asks getStripes for the picture that fits the current size, colour and display
 * scale, then shows only the segment's part of it. paint lets the base class draw first and lays
 * the fade of the left quarter on top.
 */
#include "OutputLevelMeter.h"

#include <core/ApproximatelyEqual.h>
#include <gui/effects/SoftwareRendererTarget.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

OutputLevelMeter::OutputLevelMeter (LevelMeterData* record, float bottomDb, float topDb)
    : VuMeter::VuBar (record, bottomDb, topDb, 2)
{
    setTooltip ("Output VU meter");
}

void OutputLevelMeter::paint (juce::Graphics& g)
{
    // The base has to paint first, since the gradient below covers its left side with the
    // background colour.
    VuMeter::VuBar::paint (g);

    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const auto quarter = (float) getWidth() / 4.0f;
    g.setGradientFill (juce::ColourGradient (background.withMultipliedAlpha (0.6f), 0.0f, 0.0f,
                                             background.withAlpha (0.0f), quarter, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, quarter, (float) getHeight()));
}

// The returned reference points into the cache and shows a new picture once a later call with the
// same highlight flag finds another size, colour or scale.
const juce::Image& OutputLevelMeter::getStripes (bool highlighted, float scale)
{
    auto& cache = stripes[highlighted ? 1 : 0];
    const auto width = getWidth(), height = getHeight();
    const auto colour = findColour (LookAndFeel_KR::secondaryTextColourId).withMultipliedAlpha (highlighted ? 0.4f : 0.8f);
    const auto imageWidth = juce::jmax (1, juce::roundToInt ((float) width * scale));
    const auto imageHeight = juce::jmax (1, juce::roundToInt ((float) height * scale));

    if (cache.image.isValid() && cache.image.getWidth() == imageWidth && cache.image.getHeight() == imageHeight
        && cache.colour == colour && kr::approximatelyEqual (cache.scale, scale))
        return cache.image;

    cache.colour = colour;
    cache.scale = scale;
    cache.image = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);

    // Lines on the even rows across the whole width, as a segment fills them.
    juce::Graphics g (cache.image);
    // The factors come from the rounded image size and not from the scale itself, so the lines
    // fill the image exactly: a width of 15 at scale 1.25 gives 19 pixels and a factor of 19 / 15.
    g.addTransform (juce::AffineTransform::scale ((float) imageWidth / (float) juce::jmax (1, width),
                                                  (float) imageHeight / (float) juce::jmax (1, height)));
    g.setGradientFill (juce::ColourGradient (colour, 0.0f, 0.7f * (float) height, colour.withAlpha (0.0f), 0.0f,
                                             (float) height, false));
    juce::RectangleList<int> lines;
    // Rows count from the top of the bar and not of a segment, so all segments share one line
    // pattern. They never overlap, which makes adding them without merging correct.
    for (int row = 0; row < height; row += 2)
        lines.addWithoutMerging ({ 0, row, width, 1 });
    g.fillRectList (lines);
    return cache.image;
}

void OutputLevelMeter::drawSegment (juce::Rectangle<int> area, bool highlighted, juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr || area.isEmpty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto& image = getStripes (highlighted, g.getInternalContext().getPhysicalPixelScaleFactor());
    juce::Graphics::ScopedSaveState state (g);
    // The whole picture is placed over the bar and the clip picks out the segment. Lines and fade
    // therefore stay in place as the level moves; the saved state undoes the clip afterwards.
    g.reduceClipRegion (area);
    SoftwareRendererTarget::drawImage (g, image, juce::AffineTransform::scale ((float) getWidth() / (float) image.getWidth(),
                                                                            (float) getHeight() / (float) image.getHeight()));
}
