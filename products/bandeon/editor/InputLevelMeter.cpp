/*
 * Places a band's level column on the spectrum graph and paints it from two cached images. The
 * processor's band meter feeds the VuBar base, which supplies the level and peak rows;
 * updateBounds takes the rectangle from the graph's axes and the band's edges. paint has
 * updateBarImage refresh the images when needed, then shows the stripes from the level row down
 * and one row for the peak. The width is a multiple of the unit, so the bar has no width until
 * setUnitSize has stored one.
 */
#include "InputLevelMeter.h"

#include "BandeonSpectrumHost.h"
#include "LookAndFeel_Bandeon.h"
#include "ThresholdSlider.h"

#include <bandeon/BandeonProcessor.h>
#include <core/ApproximatelyEqual.h>
#include <gui/effects/SoftwareRendererTarget.h>
#include <gui/graphs/XYGraph.h>

#include <cmath>

InputLevelMeter::InputLevelMeter (int band, BandeonProcessor& owner, BandeonSpectrumHost& spectrumHost)
    : VuMeter::VuBar (&owner.getReadouts().getBandLevelMeter (band), bottomDb, topDb, 2),
      bandIndex (band),
      processor (owner),
      host (spectrumHost)
{
    // Times the bar by the host's clock. The lambda reads host through this, so the host must
    // outlive the meter.
    clock = [this]
    { return host.getWallClockMs(); };
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
}

void InputLevelMeter::updateBounds()
{
    if (bandIndex >= processor.getNumBands())
    {
        setBounds ({});
        setVisible (false);
        return;
    }

    auto& graph = host.getSpectrumGraph();
    const auto top = (int) (graph.yToPixel (getTopDb(), false, false) + 0.5f);
    const auto bottom = (int) (graph.yToPixel (getBottomDb(), false, false) + 0.5f);

    // Edges are clamped to the axis before conversion: an edge at 0 Hz has no position on a
    // logarithmic scale, and here it lands on the axis minimum.
    const auto xLow = graph.getXMin(), xHigh = graph.getXMax();
    const auto xU = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandUpperFrequency (bandIndex)), false, false) + 0.5f);
    const auto xL = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandLowerFrequency (bandIndex)), false, false) + 0.5f);
    // With a unit of 10, w is 45. Band edges at pixels 100 and 400 put x at 345; edges at 350 and
    // 400 ask for 360, and the upper edge caps that at 355.
    const auto w = unit * 9 / 2;
    // Normally u pixels left of the band's upper edge; in a narrow band u
    // pixels right of its lower edge, but never past the upper edge.
    const auto x = juce::jmin (xU - w, juce::jmax (xL + unit, xU - unit - w));

    setBounds (x, top, w, bottom - top);
    setVisible (true);
}

void InputLevelMeter::setUnitSize (int u)
{
    if (u == unit)
        return;
    unit = u;
    updateBounds();
}

void InputLevelMeter::parentSizeChanged()
{
    updateBounds();
}

void InputLevelMeter::repaintRows (int first, int count)
{
    // Nothing is painted left of the lit part, so those columns stay out of the repaint: a bar 45
    // wide has its lit part start at 31 and repaints 14 columns.
    const auto left = getLitLeft();
    repaint (left, first, getWidth() - left, count);
}

void InputLevelMeter::updateBarImage (juce::Colour top, juce::Colour bottom, float scale)
{
    const auto width = getWidth(), height = getHeight();
    const auto litWidth = width - getLitLeft();
    const auto imageWidth = juce::jmax (1, juce::roundToInt ((float) litWidth * scale));
    const auto imageHeight = juce::jmax (1, juce::roundToInt ((float) height * scale));

    // The level is not part of this test, so a moving level reuses the images; a new size, colour
    // or display scale rebuilds both.
    if (stripeImage.isValid() && stripeImage.getWidth() == imageWidth && stripeImage.getHeight() == imageHeight
        && top == barTop && bottom == barBottom && kr::approximatelyEqual (scale, barScale))
        return;

    barTop = top;
    barBottom = bottom;
    barScale = scale;

    // The rows as the bar would fill them, in device pixels.
    const auto toDevice = juce::AffineTransform::scale ((float) imageWidth / (float) juce::jmax (1, litWidth),
                                                        (float) imageHeight / (float) height);
    // The gradient starts at half height: the upper half keeps the full top colour, and the fade
    // to the bottom colour takes the lower half.
    const juce::ColourGradient gradient (top, 0.0f, 0.5f * (float) height, bottom, 0.0f, (float) height, false);

    stripeImage = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics ig (stripeImage);
        ig.addTransform (toDevice);
        ig.setGradientFill (gradient);
        juce::RectangleList<int> stripes;
        // Rows are counted from the bottom edge, so the lowest row is lit whatever the height.
        // They never overlap, which makes merging needless.
        for (int row = height - 1; row >= 0; row -= 2)
            stripes.addWithoutMerging ({ 0, row, litWidth, 1 });
        ig.fillRectList (stripes);
    }

    // The peak can rest on a row the stripes leave blank, so its line needs an image with every
    // row filled.
    fillImage = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics ig (fillImage);
        ig.addTransform (toDevice);
        ig.setGradientFill (gradient);
        ig.fillRect (0, 0, litWidth, height);
    }
}

void InputLevelMeter::paint (juce::Graphics& g)
{
    if (LookAndFeel_Bandeon::find (*this) == nullptr)
        return;

    const auto width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
        return;

    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    const auto top = accent.withMultipliedAlpha (isEnabled() ? 0.6f : 0.2f);
    const auto left = getLitLeft();
    const auto litWidth = width - left;
    if (litWidth <= 0)
        return;

    updateBarImage (top, accent.withAlpha (0.0f), g.getInternalContext().getPhysicalPixelScaleFactor());

    // Without a reading the level row is 0, which shows the column at full height, and no peak
    // line is drawn.
    const auto hasReading = ! levelPixel.empty();
    const auto levelRow = hasReading ? getLevelPixel (0) : 0;
    const auto toBar = juce::AffineTransform::scale ((float) litWidth / (float) stripeImage.getWidth(),
                                                     (float) height / (float) stripeImage.getHeight())
                           .translated ((float) left, 0.0f);

    // Each image is drawn from the piece that holds the clipped rows (and a
    // row on either side, which the resampling may read): the renderer clips
    // the whole of an image's area to the window's region, at a cost that
    // grows with its rows.
    const auto drawRows = [&] (const juce::Image& image, int firstRow, int rows)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (left, firstRow, litWidth, rows);
        // For a bar 100 rows high and an image of 200, drawing from row 40 down gives perRow 2 and
        // the piece from 79 to 200. The piece is shifted by from before toBar scales it, because
        // from counts image rows and not bar rows.
        const float perRow = (float) image.getHeight() / (float) height;
        const int from = juce::jlimit (0, image.getHeight(), (int) std::floor ((float) firstRow * perRow) - 1);
        const int to = juce::jlimit (from, image.getHeight(), (int) std::ceil ((float) (firstRow + rows) * perRow) + 1);
        if (to > from)
            SoftwareRendererTarget::drawImage (g, image.getClippedImage ({ 0, from, image.getWidth(), to - from }),
                                               juce::AffineTransform::translation (0.0f, (float) from).followedBy (toBar));
    };

    drawRows (stripeImage, levelRow, height - levelRow);
    if (hasReading)
        drawRows (fillImage, getPeakPixel (0), 1);
}
