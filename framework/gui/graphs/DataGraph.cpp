/*
 * Draws data series as curves, filled areas or glowing lines over one x and y range. The setters
 * keep the caller's array pointers and the styling, and flag a series as dirty when its shape may
 * change. On paint, paintCurves has buildSeriesPath turn each dirty series into a path in pixels,
 * and drawSeries strokes or fills it. Glow series go into a smaller layer that lives between
 * paints: it is faded, drawn into, blurred, then enlarged by composeGlow. The edge fade and the
 * grid follow on top.
 */
#include "DataGraph.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr float farCoordinate = 1.0e6f;

float roundPixel (float p) noexcept
{
    // Halves go up for either sign, 2.5 to 3 and -2.5 to -2, so rows keep even spacing across
    // zero, where std::round would send -2.5 to -3.
    return std::floor (p + 0.5f);
}

// Infinite coordinates go to the given edge, NaN to the fallback; finite ones are
// only kept within a range the renderer handles.
float finiteCoordinate (float value, float nanValue, float lowEdge, float highEdge) noexcept
{
    // NaN has to be caught first: it is not infinite, and it would pass through jlimit unchanged
    // because its comparisons are false.
    if (std::isnan (value))
        return nanValue;
    if (std::isinf (value))
        return value > 0.0f ? highEdge : lowEdge;
    return juce::jlimit (-farCoordinate, farCoordinate, value);
}

// Octagonal approximation of the Euclidean distance.
float approximateDistance (juce::Point<float> a, juce::Point<float> b) noexcept
{
    // For a step of 3 by 4 this gives 4 * 0.948 + 3 * 0.393 = 4.97 instead of 5, without a square
    // root.
    const float dx = std::abs (b.x - a.x), dy = std::abs (b.y - a.y);
    return std::max (dx, dy) * 0.94805944f + std::min (dx, dy) * 0.3926991f;
}

bool isExtremumInY (float before, float at, float after) noexcept
{
    // Equal neighbours count as an extremum, so the rows 5, 5, 9 qualify. The smoothing then
    // leaves a flat stretch level instead of dipping before the rise.
    return (before >= at && after >= at) || (before <= at && after <= at);
}

bool closesToBottom (SeriesStyle style) noexcept
{
    // fadingArea also ends at the bottom but is left out here, because its base lies lower by the
    // line width.
    return style == SeriesStyle::filledToBottom || style == SeriesStyle::gradientToBackground
           || style == SeriesStyle::fadeToTransparent;
}

bool closesToZero (SeriesStyle style) noexcept
{
    return style == SeriesStyle::filledToZero || style == SeriesStyle::filledToZeroPlain
           || style == SeriesStyle::hueGradientAroundZero;
}

bool hasOpenSidesAroundZero (SeriesStyle style) noexcept
{
    // These paths stay open, so that the stroke follows the sides and the curve but not the zero
    // line.
    return style == SeriesStyle::outlinedAroundZero || style == SeriesStyle::hueOutlinedAroundZero;
}
} // namespace

DataGraph::DataGraph (float newXMin, float newXMax, float newYMin, float newYMax, juce::uint8 newScaleMode)
    : XYGraph (newXMin, newXMax, newYMin, newYMax, newScaleMode)
{
}

DataGraph::~DataGraph() = default;

//==============================================================================
DataGraph::Series& DataGraph::getOrCreateSeries (int index)
{
    // Callers must turn negative indices away, as the assertion acts in debug builds only. Index 3
    // on a graph with one series adds three default ones. Adding can move the array, so a
    // reference taken earlier must not be used after a call that grows it.
    jassert (index >= 0);
    while (series.size() <= index)
        series.add (Series());
    return series.getReference (index);
}

void DataGraph::markAllSeriesDirty()
{
    for (auto& s : series)
        s.dirty = true;
}

void DataGraph::repaintIfShowing()
{
    if (isShowingOnScreen (*this))
        repaint();
}

void DataGraph::setSeriesColour (juce::Colour colour, int index)
{
    if (index < 0)
        return;
    if (index >= series.size())
    {
        getOrCreateSeries (index).colour = colour;
        return;
    }

    auto& s = series.getReference (index);
    if (s.colour == colour)
        return;
    // The path holds geometry only, so a new colour needs a repaint but no rebuild.
    s.colour = colour;
    repaintIfShowing();
}

void DataGraph::setSeriesStyle (int index, SeriesStyle style)
{
    if (index < 0)
        return;
    if (index >= series.size())
    {
        auto& s = getOrCreateSeries (index);
        s.style = style;
        s.dirty = true;
        repaintIfShowing();
        return;
    }

    auto& s = series.getReference (index);
    if (s.style == style)
        return;
    s.style = style;
    s.dirty = true;
    if (glowLayer.isValid())
        glowLayer.clear (glowLayer.getBounds(), juce::Colours::transparentBlack);
    repaintIfShowing();
}

void DataGraph::setSeriesLineWidth (int index, float width)
{
    if (index < 0)
        return;
    if (index >= series.size())
    {
        auto& s = getOrCreateSeries (index);
        s.lineWidth = width;
        s.dirty = true;
        return;
    }

    auto& s = series.getReference (index);
    if (kr::approximatelyEqual (s.lineWidth, width))
        return;
    s.lineWidth = width;
    // Filled styles close their area one line width beyond the plot, so the path
    // depends on the width.
    s.dirty = true;
    repaintIfShowing();
}

void DataGraph::setSeriesSmoothing (int index, float smoothing)
{
    if (index < 0)
        return;
    auto& s = getOrCreateSeries (index);
    if (kr::approximatelyEqual (s.smoothing, smoothing))
        return;
    s.smoothing = smoothing;
    s.dirty = true;
    repaintIfShowing();
}

void DataGraph::setSeriesYOffset (int index, float offset)
{
    if (index < 0)
        return;
    auto& s = getOrCreateSeries (index);
    if (kr::approximatelyEqual (s.yOffset, offset))
        return;
    s.yOffset = offset;
    s.dirty = true;
    repaintIfShowing();
}

void DataGraph::setCurveSmoothing (float smoothing)
{
    // The cap applies to this entry point only; setSeriesSmoothing takes larger values. At 0.25
    // the two control points beside a peak and a trough reach 2 * 0.25, half of the segment each,
    // and meet in its middle without crossing.
    setSeriesSmoothing (0, std::min (smoothing, 0.25f));
}

void DataGraph::setSeriesData (int index, const float* xValues, const float* yValues, int numPoints, int yRingSize)
{
    // A negative ring size becomes 0 before the conversion to unsigned, which would otherwise turn
    // it into a huge count.
    setSeriesData (xValues, yValues, numPoints, 0, (juce::uint32) std::max (0, yRingSize), index, true);
}

void DataGraph::setSeriesData (const float* xValues, const float* yValues, int numPoints, int yRingSize)
{
    setSeriesData (0, xValues, yValues, numPoints, yRingSize);
}

void DataGraph::setSeriesData (const float* xValues, const float* yValues, int numPoints,
                               juce::uint32 yStart, juce::uint32 yRingSize, int index, bool repaintNow)
{
    if (index < 0)
        return;
    auto& s = getOrCreateSeries (index);
    // Only the pointers are kept, so both arrays must stay alive until they are replaced here. The
    // series is marked dirty even for the same pointers, since the values behind them may have
    // changed.
    s.xValues = xValues;
    s.yValues = yValues;
    s.numPoints = std::max (0, numPoints);
    s.yStart = yStart;
    s.yRingSize = yRingSize;
    s.dirty = true;
    if (repaintNow && isVisible())
        repaint();
}

void DataGraph::markSeriesChanged (bool repaintNow, int index)
{
    if (! juce::isPositiveAndBelow (index, series.size()))
        return;
    // For values rewritten in place behind the stored pointers. Without a repaint now, the flag
    // waits for the next paint.
    series.getReference (index).dirty = true;
    if (repaintNow && isVisible())
        repaint();
}

DataGraph::Series DataGraph::getSeries (int index) const
{
    // The result is a copy, so changing it does not affect the graph, but its data pointers still
    // refer to the caller's arrays.
    if (juce::isPositiveAndBelow (index, series.size()))
        return series.getReference (index);
    return {};
}

//==============================================================================
void DataGraph::setGlowPersistence (float amount)
{
    // Writing the test as amount > 0 sends NaN to 0 along with negative values; 1.7 becomes 1.
    amount = amount > 0.0f ? std::min (amount, 1.0f) : 0.0f;
    if (kr::approximatelyEqual (amount, persistence))
        return;
    persistence = amount;
    if (persistence == 0.0f)
        clearGlowLayer();
    repaintIfShowing();
}

void DataGraph::setEdgeFade (float fraction)
{
    if (kr::approximatelyEqual (fraction, edgeFade))
        return;
    edgeFade = fraction;
    repaint();
}

void DataGraph::setBlurKind (BlurKind kind)
{
    if (kind == blurKind)
        return;
    blurKind = kind;
    repaintIfShowing();
}

void DataGraph::clearGlowLayer()
{
    // glowClearColour matches the layer's format: transparent for a one-channel mask, the
    // background for an RGB layer.
    if (glowLayer.isValid())
        glowLayer.clear (glowLayer.getBounds(), glowClearColour);
}

//==============================================================================
void DataGraph::buildSeriesPath (int index)
{
    if (! juce::isPositiveAndBelow (index, series.size()))
        return;

    auto& s = series.getReference (index);
    // The flag is cleared before the early returns, so a series that cannot be drawn is not tried
    // again on each paint. Its path stays empty, and paintCurves skips it.
    s.dirty = false;
    s.path.clear();

    const int n = s.numPoints;
    if (s.xValues == nullptr || s.yValues == nullptr || n <= 3 || s.style == SeriesStyle::none)
        return;

    const float width = (float) getWidth(), height = (float) getHeight();
    const float plotLeft = (float) leftMargin, plotRight = (float) (getWidth() - rightMargin - 1);
    const float bottomRow = std::max (0.0f, height - 1.0f);
    const float lineWidth = s.lineWidth;
    const float smoothing = s.smoothing;
    const auto* x = s.xValues;

    auto safeX = [&] (float px) { return finiteCoordinate (px, plotLeft, plotLeft, plotRight); };
    // Rows grow downwards, so a row of plus infinity, like NaN, lands on the bottom row, and minus
    // infinity on row 0. One bad value then bends the curve instead of breaking the path.
    auto safeY = [&] (float py) { return finiteCoordinate (py, bottomRow, 0.0f, bottomRow); };

    auto pointAt = [&] (int i) {
        // The added 0.5 puts points on pixel centres. No rounding is asked for here, so slow
        // movement of the data stays smooth.
        return juce::Point<float> (safeX (xToPixel (x[i], false, false)) + 0.5f,
                                   safeY (yToPixel (s.getY (i) + s.yOffset, false, false)) + 0.5f);
    };
    // Only control points come from this variant. The curve itself still passes through the
    // positions of pointAt, so points outside the plot keep their place while the tangents are
    // worked out from limited ones.
    auto clampedPointAt = [&] (int i) {
        return juce::Point<float> (safeX (xToPixel (x[i], false, true)) + 0.5f,
                                   safeY (yToPixel (s.getY (i) + s.yOffset, false, true)) + 0.5f);
    };
    auto roundedColumn = [&] (int i) { return safeX (xToPixel (x[i], true, false)); };

    // The base lines are rounded to whole rows so that the straight edges of filled areas stay
    // sharp.
    const float bottomLine = safeY (roundPixel (yToPixel (yMin, false, false)));
    const float topLine = safeY (roundPixel (yToPixel (yMax, false, false)));
    const float zeroLine = safeY (roundPixel (getZeroLineRow()));
    const float middleRow = (float) (getHeight() / 2);

    // The curve starts one point left of the visible range.
    int first = 0;
    // Both scans need x in ascending order. With x = 5, 10, 30, 40, 50 and xMin = 20, first stops
    // at 1, the point 10, so the line enters from beyond the left edge. Stopping at n - 3 at the
    // latest leaves two points after first, which the first smoothed segment reads.
    while (first < n - 3 && x[first + 1] < xMin)
        ++first;

    // last is the first point beyond xMax, or the final point if there is none: with xMax = 35 in
    // the same data it is 3, the point 40. The search begins after first, so at least one segment
    // remains.
    int last = n - 1;
    for (int k = first + 1; k < n; ++k)
        if (x[k] > xMax)
        {
            last = k;
            break;
        }

    const auto start = pointAt (first);
    const float startColumn = roundedColumn (first) + 0.5f;
    auto& path = s.path;

    switch (s.style)
    {
        case SeriesStyle::line:
        case SeriesStyle::glow:
        case SeriesStyle::hueShiftedLine:
            path.startNewSubPath (start);
            break;

        case SeriesStyle::filledToBottom:
        case SeriesStyle::gradientToBackground:
        case SeriesStyle::fadeToTransparent:
            // The base is one pixel below the centre of the bottom row: for bottomLine = 99 it is
            // 100.5, so the fill covers row 99 fully even where the curve lies on it.
            path.startNewSubPath (startColumn, bottomLine + 1.5f);
            path.lineTo (start);
            break;

        case SeriesStyle::filledToTop:
            path.startNewSubPath (startColumn, topLine - 0.5f);
            path.lineTo (start);
            break;

        case SeriesStyle::filledToMiddle:
            path.startNewSubPath (startColumn, middleRow + 0.5f);
            path.lineTo (start);
            break;

        case SeriesStyle::fadingArea:
            // drawSeries strokes this outline as well, so the base moves down by the line width.
            // With a width of 2 and bottomLine = 99 it lies at 101.5, and its stroke spans 100.5
            // to 102.5, clear of the bottom row.
            path.startNewSubPath (startColumn, bottomLine + lineWidth + 0.5f);
            path.lineTo (start);
            break;

        case SeriesStyle::filledToZero:
        case SeriesStyle::filledToZeroPlain:
        case SeriesStyle::hueGradientAroundZero:
        case SeriesStyle::outlinedAroundZero:
        case SeriesStyle::hueOutlinedAroundZero:
        {
            // A curve that begins at the left edge gets its side outside the component. With a
            // line width of 2 the side is at -2 and its stroke spans -3 to -1, so no vertical line
            // shows.
            const float sideX = roundedColumn (first) <= 1.0f ? -lineWidth : startColumn;
            path.startNewSubPath (sideX, zeroLine + 0.5f);
            path.lineTo (sideX, start.y);
            break;
        }

        case SeriesStyle::none:
        default:
            return;
    }

    // Distances are measured from where the pen really is, which for the zero-based styles is the
    // side and not the first point.
    auto end = path.getCurrentPosition();

    for (int k = first + 1; k <= last; ++k)
    {
        const auto point = pointAt (k);

        // Segments at most 5 pixels wide become straight lines, since a curve would hardly differ
        // there and dense data would cost many cubics. From column 100, a point at 104 gets a line
        // and one at 106 a cubic.
        if (smoothing <= 0.01f || std::abs (point.x - end.x) <= 5.0f)
        {
            path.lineTo (point);
            end = point;
            continue;
        }

        juce::Point<float> control1, control2;
        if (k == first + 1)
        {
            // The first segment has no earlier point to use, so both ends share the direction from
            // its start to the point after it. Reading k + 1 is within the data even when this is
            // also the last segment, because first is at most n - 3.
            const auto a = clampedPointAt (k - 1), b = clampedPointAt (k);
            const auto direction = (clampedPointAt (k + 1) - a) * smoothing;
            control1 = a + direction;
            control2 = b - direction;
        }
        else if (k == last)
        {
            // Here k + 1 may be past the end of the data, so the direction comes from the point
            // before the segment. k - 2 is at least first, as the first segment was handled above.
            const auto before = clampedPointAt (k - 2), a = clampedPointAt (k - 1), b = clampedPointAt (k);
            const auto direction = (b - before) * smoothing;
            control1 = a + direction;
            control2 = b - direction;
        }
        else
        {
            // Four points are available here, since k lies between first + 1 and last. Each inner
            // point takes the direction of the line joining its two neighbours.
            const auto p0 = clampedPointAt (k - 2), p1 = clampedPointAt (k - 1);
            const auto p2 = clampedPointAt (k), p3 = clampedPointAt (k + 1);
            const float segment = approximateDistance (p1, p2);

            // At a peak or trough the control point stays on the point's own row, so the curve
            // leaves it level and does not overshoot the data.
            if (isExtremumInY (p0.y, p1.y, p2.y))
                control1 = { p1.x + 2.0f * smoothing * (p2.x - p1.x), p1.y };
            else
                control1 = p1 + (p2 - p0) * (2.0f * smoothing * segment / std::max (1.0f, approximateDistance (p0, p2)));

            if (isExtremumInY (p1.y, p2.y, p3.y))
                control2 = { p2.x - 2.0f * smoothing * (p2.x - p1.x), p2.y };
            else
                control2 = p2 - (p3 - p1) * (2.0f * smoothing * segment / std::max (1.0f, approximateDistance (p1, p3)));
        }

        path.cubicTo (control1, control2, point);
        end = point;
    }

    const float endColumn = roundedColumn (last);
    const float endX = endColumn + 0.5f;

    if (closesToBottom (s.style))
    {
        // The outline drops to the height it started from, so closing it adds a level edge along
        // the base.
        path.lineTo (endX, bottomLine + 1.5f);
        path.closeSubPath();
    }
    else if (s.style == SeriesStyle::filledToTop)
    {
        path.lineTo (endX, topLine - 0.5f);
        path.closeSubPath();
    }
    else if (closesToZero (s.style))
    {
        path.lineTo (endX, zeroLine + 0.5f);
        path.closeSubPath();
    }
    else if (s.style == SeriesStyle::filledToMiddle)
    {
        path.lineTo (endX, middleRow + 0.5f);
        path.closeSubPath();
    }
    else if (s.style == SeriesStyle::fadingArea)
    {
        path.lineTo (endX, bottomLine + lineWidth + 0.5f);
        path.closeSubPath();
    }
    else if (hasOpenSidesAroundZero (s.style))
    {
        // As on the left, a side at the edge moves out of view: in a graph 300 wide with a line
        // width of 2, an end column of 299 puts it at 302.
        const float sideX = endColumn >= width - 1.0f ? width + lineWidth : endX;
        // The end height is snapped to a pixel centre, so 42.8 becomes 42.5 and the run out to the
        // side is a crisp level line.
        path.lineTo (sideX, roundPixel (pointAt (last).y - 0.5f) + 0.5f);
        path.lineTo (sideX, zeroLine + 0.5f);
    }
}

//==============================================================================
void DataGraph::prepareGlowLayer (int numGlowSeries, juce::Colour background)
{
    // One glow series needs only its coverage, and composeGlow adds the colour later. Several
    // series have colours of their own, so their layer is RGB and starts from the background.
    const auto format = numGlowSeries == 1 ? juce::Image::SingleChannel : juce::Image::RGB;
    const auto clearColour = numGlowSeries == 1 ? juce::Colours::transparentBlack : background;
    // Rounding up gives an odd size its last pixel: at half scale, 301 columns need 151. The
    // minimum of 1 keeps the image valid for a graph without any size.
    const int layerWidth = std::max (1, (int) std::ceil ((float) getWidth() * glowLayerScale));
    const int layerHeight = std::max (1, (int) std::ceil ((float) getHeight() * glowLayerScale));

    if (! glowLayer.isValid() || glowLayer.getFormat() != format || glowClearColour != clearColour)
    {
        // Trails in another format or over another background cannot be carried on, so they are
        // dropped. The image is created uncleared and must be cleared here before anything is
        // drawn into it.
        glowLayer = juce::Image (format, layerWidth, layerHeight, false, juce::SoftwareImageType());
        glowClearColour = clearColour;
        glowLayer.clear (glowLayer.getBounds(), clearColour);
        return;
    }

    // A resize scales the old content, so the trails survive it.
    if (glowLayer.getWidth() != layerWidth || glowLayer.getHeight() != layerHeight)
        glowLayer = glowLayer.rescaled (layerWidth, layerHeight, juce::Graphics::lowResamplingQuality);

    // At 0 and at 1 each paint starts from an empty layer. Values between keep the previous
    // picture, passed through fadeImage, and the new strokes are drawn over it.
    if (persistence <= 0.0f || persistence >= 1.0f)
        glowLayer.clear (glowLayer.getBounds(), clearColour);
    else
        fadeImage (glowLayer, clearColour, persistence);
}

void DataGraph::drawSeries (juce::Graphics& g, const Series& s, juce::Colour background, int numGlowSeries,
                            juce::Graphics* glowGraphics)
{
    const bool enabled = isEnabled();
    const auto colour = enabled ? s.colour : findColour (LookAndFeel_KR::panelColourId);
    const juce::PathStrokeType stroke (s.lineWidth, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
    const float width = (float) getWidth(), height = (float) getHeight();
    // Only NaN and infinite rows are brought to an edge. A finite zero row may lie outside the
    // component, and the gradients then show just the part that reaches in.
    const float zeroRow = finiteCoordinate (getZeroLineRow(), height - 1.0f, 0.0f, height - 1.0f);

    auto verticalGradient = [&] (juce::Colour top, float topY, juce::Colour bottom, float bottomY) {
        return juce::ColourGradient (top, 0.0f, topY, bottom, 0.0f, bottomY, false);
    };

    auto fillPlainOr = [&] (const juce::ColourGradient& gradient, const juce::Path& path) {
        if (enabled)
            g.setGradientFill (gradient);
        else
            g.setColour (colour);
        g.fillPath (path);
    };

    auto aroundZeroGradient = [&] (juce::Colour topEnd, juce::Colour bottomEnd) {
        // The gradient spans the graph's height around the zero row. With a height of 200 and
        // zeroRow = 80 it runs from -20 to 180, so the stops 0.3, 0.5 and 0.7 fall on rows 40, 80
        // and 120, faintest at zero.
        auto gradient = verticalGradient (topEnd, zeroRow - height / 2.0f, bottomEnd, zeroRow + height / 2.0f);
        gradient.addColour (0.3, colour.withMultipliedAlpha (0.7f));
        gradient.addColour (0.5, colour.withMultipliedAlpha (0.2f));
        gradient.addColour (0.7, colour.withMultipliedAlpha (0.7f));
        return gradient;
    };

    switch (s.style)
    {
        case SeriesStyle::line:
            g.setColour (colour);
            g.strokePath (s.path, stroke);
            break;

        case SeriesStyle::glow:
            if (glowGraphics != nullptr)
            {
                // White stores plain coverage in the mask. The path is in graph pixels, hence the
                // scale to the layer's size.
                glowGraphics->setColour (numGlowSeries == 1 ? juce::Colours::white : colour);
                glowGraphics->strokePath (s.path,
                                          juce::PathStrokeType (2.0f * s.lineWidth, juce::PathStrokeType::beveled, juce::PathStrokeType::butt),
                                          juce::AffineTransform::scale (glowLayerScale));
            }
            break;

        case SeriesStyle::hueShiftedLine:
            if (enabled)
                g.setGradientFill (juce::ColourGradient (colour.withRotatedHue (-0.08f), 0.0f, 0.0f,
                                                         colour.withRotatedHue (0.08f), width, 0.0f, false));
            else
                g.setColour (colour);
            g.strokePath (s.path, stroke);
            break;

        case SeriesStyle::filledToBottom:
        case SeriesStyle::filledToTop:
        case SeriesStyle::filledToZero:
        case SeriesStyle::filledToMiddle:
        case SeriesStyle::filledToZeroPlain:
            g.setColour (colour);
            g.fillPath (s.path);
            break;

        case SeriesStyle::gradientToBackground:
            // The end colour takes the series colour's alpha, so a translucent area keeps the same
            // opacity down to the bottom.
            fillPlainOr (verticalGradient (colour, 0.0f, background.withAlpha (colour.getAlpha()), height), s.path);
            break;

        case SeriesStyle::hueGradientAroundZero:
        {
            auto gradient = verticalGradient (colour.withRotatedHue (-0.15f), zeroRow - height / 2.0f,
                                              colour.withRotatedHue (0.15f), zeroRow + height / 2.0f);
            gradient.addColour (0.35, colour);
            gradient.addColour (0.5, colour.withMultipliedAlpha (0.3f));
            gradient.addColour (0.65, colour);
            fillPlainOr (gradient, s.path);
            break;
        }

        case SeriesStyle::outlinedAroundZero:
        case SeriesStyle::hueOutlinedAroundZero:
        {
            // The fill uses a closed copy. Closing s.path itself would change the path kept for
            // later paints, and the stroke below would then run along the zero line.
            auto closed = s.path;
            closed.closeSubPath();
            const bool hueEnds = s.style == SeriesStyle::hueOutlinedAroundZero;
            fillPlainOr (aroundZeroGradient (hueEnds ? colour.withRotatedHue (-0.1f) : colour,
                                             hueEnds ? colour.withRotatedHue (0.1f) : colour),
                         closed);
            g.setColour (enabled ? colour.withMultipliedAlpha (0.8f) : colour);
            g.strokePath (s.path, stroke);
            break;
        }

        case SeriesStyle::fadingArea:
            // Above the gradient's start at 0.3 of the height the colour is constant, so the
            // fading takes place in the lower part only.
            fillPlainOr (verticalGradient (colour.withMultipliedAlpha (0.4f), 0.3f * height, colour.withAlpha ((juce::uint8) 0), height),
                         s.path);
            g.setColour (enabled ? colour.withMultipliedAlpha (0.6f) : colour);
            g.strokePath (s.path, stroke);
            break;

        case SeriesStyle::fadeToTransparent:
            fillPlainOr (verticalGradient (colour, 0.0f, colour.withAlpha ((juce::uint8) 0), height), s.path);
            break;

        case SeriesStyle::none:
        default:
            break;
    }
}

void DataGraph::paintCurves (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    const auto background = findColour (LookAndFeel_KR::backgroundColourId);

    // All paths are brought up to date and the glow series counted before anything is drawn,
    // because the count decides the layer's format and how each glow line is coloured.
    int numGlowSeries = 0;
    int firstGlowSeries = -1;
    for (int i = 0; i < series.size(); ++i)
    {
        auto& s = series.getReference (i);
        // Emptying the path keeps a curve drawn from earlier data from appearing once the points
        // are gone.
        if (s.numPoints <= 0)
        {
            s.path.clear();
            continue;
        }
        if (s.dirty)
            buildSeriesPath (i);
        if (s.style == SeriesStyle::glow && ! s.path.isEmpty())
        {
            if (firstGlowSeries < 0)
                firstGlowSeries = i;
            ++numGlowSeries;
        }
    }

    if (numGlowSeries == 0)
        glowLayer = juce::Image();
    else
        prepareGlowLayer (numGlowSeries, background);

    {
        // The inner block ends this Graphics before the blur and composeGlow work on the layer's
        // pixels directly.
        std::unique_ptr<juce::Graphics> glowGraphics;
        if (numGlowSeries > 0)
            glowGraphics = std::make_unique<juce::Graphics> (glowLayer);

        for (const auto& s : series)
            if (s.numPoints > 0 && ! s.path.isEmpty())
                drawSeries (g, s, background, numGlowSeries, glowGraphics.get());
    }

    if (numGlowSeries == 0)
        return;

    // The radius is 4 graph pixels, which is 2 in a half-size layer. The blur is written back into
    // the layer that the next paint continues from, so with persistence the older trails are
    // blurred again each time and spread.
    blurImage (glowLayer, juce::roundToInt (4.0f * glowLayerScale), blurKind, &blurWork);

    if (numGlowSeries == 1 && ! isOpaque())
        g.fillAll (background);

    const auto glowColour = isEnabled() ? series.getReference (firstGlowSeries).colour
                                        : findColour (LookAndFeel_KR::panelColourId);
    composeGlow (numGlowSeries == 1, glowColour);
    // Only the listed tiles were written in this paint. The rest of glowComposite may hold pixels
    // from earlier paints and must not be drawn.
    for (const auto& tile : glowTiles)
        g.drawImage (glowComposite, tile.getX(), tile.getY(), tile.getWidth(), tile.getHeight(),
                     tile.getX(), tile.getY(), tile.getWidth(), tile.getHeight());
}

// The half-size layer is drawn back at the graph's size by nearest-neighbour
// expansion (low resampling quality) into a full-size image, whose lit tiles are
// then drawn untransformed: much faster than the renderer's scaled, masked
// image drawing.
void DataGraph::composeGlow (bool layerIsMask, juce::Colour glowColour)
{
    const int width = getWidth(), height = getHeight();
    if (glowComposite.getWidth() != width || glowComposite.getHeight() != height)
        glowComposite = juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), false, juce::SoftwareImageType());

    const juce::Image::BitmapData source (glowLayer, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination (glowComposite, juce::Image::BitmapData::writeOnly);
    const auto colour = glowColour.getPixelARGB();
    const int step = source.pixelStride;
    // The last column and row limit the lookups below, so a graph larger than twice the layer
    // repeats the border pixels instead of reading past them.
    const int lastSourceX = source.width - 1, lastSourceY = source.height - 1;

    // The layer is half the graph's size: each layer pixel covers 2 x 2 pixels,
    // so every second row of a tile is a copy of the one above it.
    auto compose = [&] (juce::Rectangle<int> tile) {
        for (int y = tile.getY(); y < tile.getBottom(); ++y)
        {
            auto* out = reinterpret_cast<juce::PixelARGB*> (destination.getLinePointer (y));
            // In a tile over rows 10 to 13, rows 10 and 12 are computed and 11 and 13 copied. The
            // second condition keeps a tile's top row from copying a row outside the tile, which
            // may be stale.
            if ((y & 1) != 0 && y > tile.getY())
            {
                std::memcpy (out + tile.getX(), reinterpret_cast<juce::PixelARGB*> (destination.getLinePointer (y - 1)) + tile.getX(),
                             (size_t) tile.getWidth() * sizeof (juce::PixelARGB));
                continue;
            }

            const auto* in = source.getLinePointer (std::min (y / 2, lastSourceY));
            for (int x = tile.getX(); x < tile.getRight(); x += 2)
            {
                const auto* pixel = in + std::min (x / 2, lastSourceX) * step;
                juce::PixelARGB value;
                if (layerIsMask)
                {
                    // multiplyAlpha scales all four premultiplied channels: a mask value of 255
                    // keeps the colour as it is, and 0 makes the pixel fully transparent.
                    value = colour;
                    value.multiplyAlpha ((int) pixel[0]);
                }
                else
                {
                    value.setARGB (255, pixel[2], pixel[1], pixel[0]);
                }
                out[x] = value;
                // With an odd width the last column has no partner, and writing one would leave
                // the tile.
                if (x + 1 < tile.getRight())
                    out[x + 1] = value;
            }
        }
        glowTiles.push_back (tile);
    };

    glowTiles.clear();
    if (! layerIsMask)
    {
        // An RGB layer has no empty pixels to leave out, so the whole image is one tile.
        compose (glowComposite.getBounds());
        return;
    }

    // A mask is drawn only where it is not empty: in strips of 64 columns, over
    // the rows between its first and last lit row in that strip.
    constexpr int stripLayerColumns = 32;
    for (int sx = 0; sx < source.width; sx += stripLayerColumns)
    {
        // The last strip may be narrower: 151 layer columns make four strips of 32 and one of 23.
        const int sw = std::min (stripLayerColumns, source.width - sx);
        auto rowIsEmpty = [&] (int row) {
            // A mask has one byte per pixel, so the column can be added directly to the row
            // pointer.
            const auto* in = source.getLinePointer (row) + sx;
            for (int x = 0; x < sw; ++x)
                if (in[x] != 0)
                    return false;
            return true;
        };

        int first = 0, last = lastSourceY;
        while (first <= last && rowIsEmpty (first))
            ++first;
        // A strip without any lit row adds no tile. Otherwise first is a lit row, which is where
        // the search from below stops at the latest.
        if (first > last)
            continue;
        while (last > first && rowIsEmpty (last))
            --last;

        // Layer positions double to graph positions: lit rows 10 to 14 give rows 20 up to, but not
        // including, 30. The right edge of a strip at 128 with 23 columns would be 302 and is cut
        // to 301 in a graph of that width.
        const int x0 = sx * 2, x1 = std::min (width, (sx + sw) * 2);
        const int y0 = first * 2, y1 = std::min (height, (last + 1) * 2);
        if (x1 > x0 && y1 > y0)
            compose ({ x0, y0, x1 - x0, y1 - y0 });
    }
}

void DataGraph::paintEdgeFade (juce::Graphics& g)
{
    // The negated comparison makes a NaN fraction count as no fade.
    if (! (edgeFade > 0.0f) || LookAndFeel_KR::find (*this) == nullptr)
        return;

    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    // The clear end keeps the background's own red, green and blue, so the fade does not pass
    // through a darker tint.
    const auto clear = background.withAlpha ((juce::uint8) 0);
    const int width = getWidth(), height = getHeight();
    // The fade is a fraction of the plot without its margins: 440 pixels less margins of 30 and 10
    // leave 400, and a fraction of 0.1 fades 40.
    const float fade = (float) std::max (0, width - leftMargin - rightMargin) * edgeFade;

    const float leftEnd = (float) leftMargin + fade;
    g.setGradientFill (juce::ColourGradient (background, (float) leftMargin, 0.0f, clear, leftEnd, 0.0f, false));
    // The fill starts at 0, left of the gradient, so the margin gets the solid background and
    // hides curve parts that run into it. With a left margin of 30 the fade ends at column 70.
    g.fillRect (0, 0, (int) leftEnd, height);

    const float rightStart = (float) (width - rightMargin) - fade;
    g.setGradientFill (juce::ColourGradient (background, (float) (width - rightMargin), 0.0f, clear, rightStart, 0.0f, false));
    // With the same numbers the right fade runs from 390 to 430, and the solid background
    // continues to 440.
    const int rightX = (int) rightStart;
    g.fillRect (rightX, 0, width - rightX, height);
}

//==============================================================================
bool DataGraph::setRange (float newXMin, float newXMax, float newYMin, float newYMax, juce::uint8 newScaleMode)
{
    if (! XYGraph::setRange (newXMin, newXMax, newYMin, newYMax, newScaleMode))
        return false;
    // Paths are stored in pixels, so a new range makes all of them stale. When the base class
    // returns false they are kept.
    markAllSeriesDirty();
    return true;
}

void DataGraph::paint (juce::Graphics& g)
{
    if (isOpaque())
    {
        // An opaque component has to cover all of its pixels, so black stands in when the theme's
        // colours cannot be looked up.
        if (LookAndFeel_KR::find (*this) != nullptr)
            g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
        else
            g.fillAll (juce::Colours::black);
    }
    paintCurves (g);
    // The fade must come after the curves it hides and before the grid, which would otherwise be
    // faded too.
    paintEdgeFade (g);
    paintGrid (g);
}

void DataGraph::resized()
{
    XYGraph::resized();
    // Pixel positions depend on the component's size, so every path must be rebuilt.
    markAllSeriesDirty();
    repaintIfShowing();
}

void DataGraph::lookAndFeelChanged()
{
    XYGraph::lookAndFeelChanged();
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    // A theme change replaces the colour of every series, including those given through
    // setSeriesColour, which must be set again afterwards.
    const auto themeColour = findColour (LookAndFeel_KR::secondaryTextColourId);
    bool changed = false;
    for (auto& s : series)
    {
        changed = changed || s.colour != themeColour;
        s.colour = themeColour;
    }

    if (glowLayer.isValid())
    {
        // The stored clear colour must be renewed before clearing, or an RGB layer would be filled
        // with the old theme's background. A mask keeps its transparent one.
        if (glowLayer.getFormat() == juce::Image::RGB)
            glowClearColour = findColour (LookAndFeel_KR::backgroundColourId);
        clearGlowLayer();
    }

    if (changed)
        repaintIfShowing();
}
