/*
 * Maps values to pixels and back over an x and a y range, and paints a marker grid with that
 * mapping. setRange stores the bounds and caches reciprocals and logarithms, resized caches the
 * reciprocal pixel spans, and the conversion methods draw on both. A change of range or margins
 * therefore has to run resized and repaint. Painting fills the background, then walks the markers
 * in the order they were added.
 */
#include "XYGraph.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
// Plotted values are raised to this before the logarithm, so zero and negative values still give a
// finite result. Range bounds do not pass through it.
constexpr float logFloor = 1.0e-8f;

// Halves go upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2, unlike std::round, which
// gives -3.
float roundPixel (float p) noexcept
{
    return std::floor (p + 0.5f);
}

// A stored row or column that is not finite (a log axis given a bound <= 0,
// NaN data) must not reach drawing code.
int finiteOr (float value, int fallback) noexcept
{
    // Tested first because NaN passes through jlimit, whose comparisons are false for it, and
    // converting NaN to int is undefined.
    if (std::isnan (value))
        return fallback;
    return (int) juce::jlimit (-1.0e6f, 1.0e6f, value);
}
} // namespace

XYGraph::XYGraph (float newXMin, float newXMax, float newYMin, float newYMax, juce::uint8 newScaleMode)
{
    // Bounds are preset to -1 so that the first setRange always stores.
    setRange (newXMin, newXMax, newYMin, newYMax, newScaleMode);
    setOpaque (true);
    setInterceptsMouseClicks (true, true);
}

XYGraph::~XYGraph() = default;

//==============================================================================
bool XYGraph::setRange (float newXMin, float newXMax, float newYMin, float newYMax, juce::uint8 newScaleMode)
{
    if (kr::approximatelyEqual (newXMin, xMin) && kr::approximatelyEqual (newXMax, xMax)
        && kr::approximatelyEqual (newYMin, yMin) && kr::approximatelyEqual (newYMax, yMax)
        && newScaleMode == scaleMode)
        return false;

    xMin = newXMin;
    xMax = newXMax;
    yMin = newYMin;
    yMax = newYMax;
    // The mode has to be stored before the tests below, which read it through isLogarithmicX and
    // isLogarithmicY.
    scaleMode = newScaleMode;

    // The two bounds of an axis must differ. A reversed axis works with a negative reciprocal: 10
    // to 0 gives -0.1.
    xRangeReciprocal = 1.0f / (xMax - xMin);
    yRangeReciprocal = 1.0f / (yMax - yMin);

    if (isLogarithmicX())
    {
        // Both bounds of a logarithmic axis must be above zero. For 20 to 20000 the range is ln
        // 1000, about 6.91.
        logXMin = std::log (xMin);
        logXRange = std::log (xMax) - logXMin;
        logXRangeReciprocal = 1.0f / logXRange;
    }

    if (isLogarithmicY())
    {
        logYMin = std::log (yMin);
        logYRange = std::log (yMax) - logYMin;
        logYRangeReciprocal = 1.0f / logYRange;
    }

    resized();
    if (isVisible())
        repaint();
    return true;
}

void XYGraph::setYMinimum (float y)
{
    setRange (xMin, xMax, y, yMax, scaleMode);
}

void XYGraph::setLabelFontHeight (int height)
{
    if (height == labelFontHeight)
        return;
    labelFontHeight = height;
    repaint();
}

void XYGraph::setVisibleRange (float start, float end)
{
    setRange (xMin, xMax, start, end, scaleMode);
}

void XYGraph::setMargins (int left, int right)
{
    if (left == leftMargin && right == rightMargin)
        return;
    leftMargin = left;
    rightMargin = right;
    // The margins enter xPixelFactor, so without this pixelToX would still answer for the old plot
    // area.
    resized();
    repaint();
}

//==============================================================================
float XYGraph::xToPixel (float x, bool rounding, bool clamping) const
{
    const int width = getWidth();
    // Both ends are columns, hence the -1. With width 221 and margins of 10 the span is 200; on a
    // logarithmic axis from 20 to 20000, 632.5 lies halfway, so p is 100 + 10 = 110.
    const float plotSpan = (float) (width - leftMargin - rightMargin - 1);

    float p;
    if (isLogarithmicX())
        p = (std::log (std::max (x, logFloor)) - logXMin) * logXRangeReciprocal * plotSpan + (float) leftMargin;
    else
        p = (x - xMin) * plotSpan * xRangeReciprocal + (float) leftMargin;

    if (rounding)
        p = roundPixel (p);

    if (clamping)
    {
        // Margins that use up the width would put the upper limit below the lower one, which
        // jlimit does not allow.
        if (leftMargin + rightMargin >= width)
            return 0.0f;
        p = juce::jlimit ((float) leftMargin, (float) (width - rightMargin - 1), p);
    }
    return p;
}

// Rows grow downward, so distance is measured from yMax. With height 101 and a linear range of -60
// to 40, y = 0 gives (40 - 0) * 100 / 100, row 40.
float XYGraph::yToPixel (float y, bool rounding, bool clamping) const
{
    const int height = getHeight();
    const float span = (float) (height - 1);

    float p;
    if (isLogarithmicY())
        p = (1.0f - (std::log (std::max (y, logFloor)) - logYMin) * logYRangeReciprocal) * span;
    else
        p = (yMax - y) * span * yRangeReciprocal;

    if (rounding)
        p = roundPixel (p);

    if (clamping)
    {
        if (height < 2 || p < 0.0f)
            return 0.0f;
        p = std::min (p, span);
    }
    return p;
}

float XYGraph::pixelToX (float column) const
{
    const float plotSpan = (float) std::max (0, getWidth() - leftMargin - rightMargin - 1);
    // Columns in the margins count as the nearest plot edge. At width 201 without margins, column
    // 50 of a linear 0 to 10 axis gives 10 * 50 / 200 = 2.5.
    const float c = juce::jlimit (0.0f, plotSpan, column - (float) leftMargin);

    float x;
    if (isLogarithmicX())
        x = std::exp (logXMin + c * xPixelFactor * logXRange);
    else
        x = xMin + (xMax - xMin) * c * xPixelFactor;

    return juce::jlimit (std::min (xMin, xMax), std::max (xMin, xMax), x);
}

float XYGraph::pixelToY (float row) const
{
    const float r = juce::jlimit (0.0f, (float) std::max (getHeight() - 1, 0), row);

    // The row is already limited, so the result can leave the range only by rounding error.
    if (isLogarithmicY())
        return std::exp ((1.0f - r * yPixelFactor) * logYRange + logYMin);

    const float y = yMax + (yMin - yMax) * r * yPixelFactor;
    return juce::jlimit (std::min (yMin, yMax), std::max (yMin, yMax), y);
}

//==============================================================================
void XYGraph::addGridMarker (const GridMarker& marker)
{
    // A second equal marker would paint its translucent line over the first and make it look
    // stronger.
    for (const auto& existing : gridMarkers)
        if (existing.isSameAs (marker))
            return;
    gridMarkers.push_back (marker);
    repaint();
}

void XYGraph::clearGridMarkers()
{
    if (gridMarkers.empty())
        return;
    gridMarkers.clear();
    repaint();
}

juce::Colour XYGraph::getGridColour (bool enabled) const
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return juce::Colour (0xff808080);

    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    if (! enabled)
        return panel;
    return findColour (LookAndFeel_KR::secondaryTextColourId).interpolatedWith (panel, 0.3f);
}

void XYGraph::paintGrid (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (gridMarkers.empty() || lookAndFeel == nullptr)
        return;

    const int width = getWidth(), height = getHeight();
    const int fh = labelFontHeight;
    const auto colour = getGridColour (isEnabled());
    const auto faintColour = colour.withAlpha ((juce::uint8) 38);
    g.setFont (lookAndFeel->getFontForHeight ((float) fh));

    const float xLow = std::min (xMin, xMax), xHigh = std::max (xMin, xMax);
    const float yLow = std::min (yMin, yMax), yHigh = std::max (yMin, yMax);

    for (const auto& marker : gridMarkers)
    {
        // Written as a negated test so that a NaN coordinate is skipped as well.
        if (! (marker.x >= xLow && marker.x <= xHigh))
            continue;
        if (! marker.isPinned() && ! (marker.y >= yLow && marker.y <= yHigh))
            continue;

        const int column = finiteOr (xToPixel (marker.x, true, false), leftMargin);
        int row = finiteOr (roundPixel (yToPixel (marker.y, false, false)), height - 1);

        if (! marker.isPinned() || height <= fh)
        {
            if (marker.spacing >= 1)
            {
                // Drops a marker, label and lines together, when the position one spacing higher
                // is less than a label height away. At 2 pixels per unit and height 16, a spacing
                // of 6 gives 12 pixels and is dropped; 12 gives 24 and is kept.
                const int nextRow = finiteOr (yToPixel (marker.y + (float) marker.spacing, true, false), row);
                if (row - nextRow < fh)
                    continue;
            }
        }
        else
        {
            // A pinned marker stays in view whatever its y, with room for its label above the row.
            // With fh 16 and height 100, row 5 becomes 16 and row 130 becomes 99.
            row = row <= fh ? fh : std::min (row, height - 1);
        }

        if (marker.label.isNotEmpty())
        {
            g.setColour (colour);
            if (marker.labelSide == GridMarker::labelRight)
                g.drawText (marker.label, column + 4, row - fh, std::max (0, width - column - 4), fh,
                            juce::Justification::bottomLeft, true);
            else
                g.drawText (marker.label, 0, row - fh, std::max (0, column - 2), fh,
                            juce::Justification::bottomRight, true);
        }

        if (marker.xLineStyle == GridMarker::xTick)
        {
            g.setColour (colour);
            g.drawLine ((float) column + 0.5f, (float) (row - fh) + 0.5f, (float) column + 0.5f, (float) row + 0.5f, 0.5f);
        }
        else if (marker.xLineStyle == GridMarker::xFullLine)
        {
            g.setColour (faintColour);
            g.fillRect (column, 0, 1, height);
        }

        if (marker.yLineStyle == GridMarker::yTick)
        {
            g.setColour (colour);
            const float tick = 1.2f * (float) fh;
            if (marker.labelSide == GridMarker::labelRight)
                g.drawLine (0.0f, (float) row + 0.5f, tick, (float) row + 0.5f, 0.5f);
            else
                g.drawLine ((float) width - tick, (float) row + 0.5f, (float) (width - 1), (float) row + 0.5f, 0.5f);
        }
        else if (marker.yLineStyle == GridMarker::yFullLine)
        {
            g.setColour (faintColour);
            g.fillRect (0, row, width, 1);
        }
    }
}

//==============================================================================
void XYGraph::paint (juce::Graphics& g)
{
    // An opaque component must cover all its pixels, since JUCE does not draw what lies behind it.
    if (isOpaque())
    {
        if (LookAndFeel_KR::find (*this) != nullptr)
            g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
        else
            g.fillAll (juce::Colours::black);
    }
    paintGrid (g);
}

void XYGraph::resized()
{
    const int plotWidth = getWidth() - leftMargin - rightMargin;
    xPixelFactor = plotWidth < 2 ? 1.0f : 1.0f / (float) (plotWidth - 1);
    yPixelFactor = getHeight() < 2 ? 1.0f : 1.0f / (float) (getHeight() - 1);
}

void XYGraph::enablementChanged()
{
    repaint();
}

void XYGraph::lookAndFeelChanged()
{
}
