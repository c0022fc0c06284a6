/*
 * Draws a compressor's output level over its input level, both from -60 to 0 dB, and lets the user
 * edit the curves on it. A band's parameters are sampled into a row of output points, and the
 * level dot and the numbered threshold handles are placed by looking those points up, so the
 * points have to be recomputed before either is moved. Handles write only to parameters; the
 * change message that follows recomputes the curve and moves the handles. Held gain extremes are
 * drawn as markers at the left and right edges.
 */
#include "CompressorCurveGraph.h"

#include <core/ApproximatelyEqual.h>
#include <gui/controls/DragRule.h>
#include <gui/effects/DirectCachedImage.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>
#include <limits>

namespace
{
// One clock shared by every graph instance, held in a function-local static so that it exists from
// its first use. While it is empty, getWallClockMs() falls back to the system time.
std::function<juce::int64()>& wallClock()
{
    static std::function<juce::int64()> clock;
    return clock;
}
} // namespace

//==============================================================================
CompressorCurveGraph::LevelIndicator::LevelIndicator()
{
    // The dot lies over the curve and may cover a threshold handle, so clicks have to pass through
    // it.
    setInterceptsMouseClicks (false, false);
    DirectCachedImage::bufferToImage (*this);
}

void CompressorCurveGraph::LevelIndicator::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const auto colour = lf->findColour (LookAndFeel_KR::secondaryTextColourId);
    // A radius, not a diameter: updateLevelIndicator() makes the box 1.3 label heights wide, so
    // the dot comes out about 0.9 label heights across.
    const float d = 0.35f * (float) juce::jmin (getWidth(), getHeight());
    g.setColour (colour.withAlpha ((juce::uint8) (colour.getAlpha() / 2)));
    g.fillEllipse ((float) getWidth() * 0.5f - d, (float) getHeight() * 0.5f - d, 2.0f * d, 2.0f * d);
}

//==============================================================================
CompressorCurveGraph::ThresholdDragger::ThresholdDragger (int index)
    : curveIndex (index)
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    DirectCachedImage::bufferToImage (*this);
    intervalMs = 40;
    setTooltip ("Adjust the compressor threshold value");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Any of the three may be null, and the mouse handlers check for that. A curve the band doesn't
// have gets a null threshold and ratio, which leaves its handle without effect on them.
void CompressorCurveGraph::ThresholdDragger::setParameters (PluginParameter* threshold, PluginParameter* curveSelector,
                                                             PluginParameter* ratio)
{
    thresholdParameter = threshold;
    curveSelectorParameter = curveSelector;
    ratioParameter = ratio;
}

// Drags are measured in the top-level component because the handle itself moves as the threshold
// changes; in its own coordinates the same mouse position would shift under the drag.
juce::Point<int> CompressorCurveGraph::ThresholdDragger::topLevelPosition (const juce::MouseEvent& e) const
{
    return getTopLevelComponent()->getLocalPoint (this, e.position).roundToInt();
}

void CompressorCurveGraph::ThresholdDragger::selectCurve()
{
    if (curveSelectorParameter != nullptr)
        curveSelectorParameter->setStepIndex ((juce::uint16) curveIndex);
}

void CompressorCurveGraph::ThresholdDragger::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (hover, 150, e);
}

void CompressorCurveGraph::ThresholdDragger::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (rest, 300, e);
}

void CompressorCurveGraph::ThresholdDragger::mouseDown (const juce::MouseEvent& e)
{
    // Opens the gesture that mouseUp() closes; both test the same pointer, so the calls stay
    // paired as long as setParameters() isn't called with a different threshold in between.
    if (thresholdParameter != nullptr)
        thresholdParameter->beginChangeGesture();
    startFromMouseEvent (press, 0, e);
    lastPosition = topLevelPosition (e);
    selectCurve();
}

void CompressorCurveGraph::ThresholdDragger::mouseDrag (const juce::MouseEvent& e)
{
    auto* graph = dynamic_cast<DataGraph*> (getParentComponent());
    if (graph == nullptr || thresholdParameter == nullptr)
        return;

    const auto p = topLevelPosition (e);
    // The threshold lies on the x axis, so vertical movement is ignored.
    if (p.x == lastPosition.x)
        return;

    const int d = p.x - lastPosition.x;
    auto& parameter = *thresholdParameter;
    juce::uint16 step;

    const auto& rate = DragRule::handle.rateFor (e.mods);
    if (! rate.movesPosition())
    {
        step = rate.stepAfter (parameter, (float) d);
    }
    else
    {
        // The movement is added to the handle's current centre, which updateThresholdDraggers()
        // puts at the threshold's pixel, and the sum is mapped back to dB by the graph.
        const float x = graph->pixelToX ((float) getX() + (float) getWidth() * 0.5f + rate.positionChange ((float) d));
        // The graph's range need not match the parameter's, so the level is limited before it is
        // turned into a step.
        step = parameter.getStepForRealValue (juce::jlimit (parameter.getMinimum(), parameter.getMaximum(), x));
    }

    // lastPosition is left alone when the step stays the same, so small movements add up until
    // they reach the next step instead of being lost.
    if (step == parameter.getStepIndex())
        return;

    lastPosition = p;
    parameter.setStepIndex (step);
}

void CompressorCurveGraph::ThresholdDragger::mouseUp (const juce::MouseEvent& e)
{
    if (thresholdParameter != nullptr)
        thresholdParameter->endChangeGesture();
    startFromMouseEvent (release, 150, e);
}

// The wheel changes the ratio, not the threshold, and also selects this handle's curve. An event
// that can move nothing returns before the selection is touched.
void CompressorCurveGraph::ThresholdDragger::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (ratioParameter == nullptr || ! isEnabled())
        return;

    // A purely horizontal wheel movement counts too, but only when there is no vertical one.
    const float a = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    // A NaN or an empty wheel event moves nothing.
    if (std::isnan (a) || a == 0.0f)
        return;

    selectCurve();

    auto& ratio = *ratioParameter;
    const int N = ratio.numSteps;
    const int current = ratio.getStepIndex();
    // Fraction of the whole ratio range per unit of wheel movement; shift makes it five times
    // finer. A delta of 0.2 moves the value by 0.03, or by 0.006 with shift.
    const float rate = e.mods.isShiftDown() ? 0.03f : 0.15f;
    const float n = juce::jlimit (0.0f, 1.0f, ratio.getValue() + a * rate);
    const int target = ratio.getStepForNormalisedValue (n);
    // Step 0 is kept out of reach because updateThresholdDraggers() hides the handle there, and
    // the user would have nothing left to turn the wheel on.
    int s = juce::jmax (target, 1);

    // A movement too small to leave the current step still moves by one step, so slow scrolling is
    // never stuck. At the last step there is nowhere to go.
    if (a > 0.0f && s == current)
    {
        if (current >= N - 1)
            return;
        s = current + 1;
    }
    else if (a <= 0.0f && s == current && current > 1 && target > 1)
    {
        s = current - 1;
    }

    ratio.setStepIndex ((juce::uint16) s);
}

void CompressorCurveGraph::ThresholdDragger::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const auto colour = lf->getContentColourFor (*this, false);
    // The box is two label heights wide, which makes the disc's radius 0.56 label heights and
    // leaves room for the ring around it.
    const float r = 0.28f * (float) juce::jmin (getWidth(), getHeight());
    const float cx = (float) getWidth() * 0.5f;
    const float cy = (float) getHeight() * 0.5f;
    g.setColour (colour);
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (colour.withMultipliedAlpha (0.2f));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 3.0f);
    g.setColour (lf->findColour (LookAndFeel_KR::backgroundColourId));
    g.setFont (lf->getFontForHeight (2.0f * r));
    g.drawText (juce::String (curveIndex + 1), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
CompressorCurveGraph::CompressorCurveGraph()
    : DataGraph (-60.0f, 0.0f, -60.0f, 0.0f, XYGraph::linear)
{
    // The input points are filled here once and stay fixed; updateCurve() only rewrites the output
    // points. Both have to be filled before the first update below.
    inputPoints.fillSpaced (xMin, xMax, CurveBuffer::linearSpacing);
    outputPoints.fillSpaced (yMin, yMax, CurveBuffer::linearSpacing);
    setOpaque (false);
    DirectCachedImage::bufferToImage (*this);
    setInterceptsMouseClicks (true, true);

    struct Row
    {
        float x, y;
        const char* label;
        juce::uint8 xStyle, yStyle, side;
    };
    // The first four rows mark output levels along the right edge, with the labels at both ends
    // left blank; the last four mark input levels along the bottom.
    const Row markers[] = {
        { 0.0f, -60.0f, "", 0, 2, 1 },      { 0.0f, -40.0f, "-40", 0, 2, 1 },
        { 0.0f, -20.0f, "-20", 0, 2, 1 },   { 0.0f, 0.0f, "", 0, 2, 1 },
        { -60.0f, -60.0f, "-60", 2, 0, 0 }, { -40.0f, -60.0f, "-40", 2, 0, 0 },
        { -20.0f, -60.0f, "-20", 2, 0, 0 }, { 0.0f, -60.0f, "0", 2, 0, 1 },
    };
    for (const auto& m : markers)
        addGridMarker (GridMarker (m.x, m.y, m.label, m.xStyle, m.yStyle, m.side, 0, -1));

    addAndMakeVisible (levelIndicator);
    addAndMakeVisible (dragger0);
    addAndMakeVisible (dragger1);

    updateCurve();
    updateLevelIndicator();
    updateThresholdDraggers();
}

CompressorCurveGraph::~CompressorCurveGraph()
{
    // Takes this graph off the parameters' listener lists. The band set isn't owned, so it has to
    // be alive here unless setBand (nullptr) was called earlier.
    setBand (nullptr);
}

void CompressorCurveGraph::setWallClock (std::function<juce::int64()> clock)
{
    wallClock() = std::move (clock);
}

juce::int64 CompressorCurveGraph::getWallClockMs()
{
    return wallClock() ? wallClock()() : juce::Time::currentTimeMillis();
}

// Adds or removes this graph on the parameters that shape the curve. Removal walks the set again,
// so its curve count and pointers must be the same as when the graph was added. The curve selector
// is left out, as it doesn't affect the drawing.
void CompressorCurveGraph::listenToBand (bool shouldListen)
{
    if (band == nullptr)
        return;

    for (int k = 0; k < juce::jmin (band->numCurves, BandParameterSet::maxCurves); ++k)
    {
        const auto i = (size_t) k;
        for (auto* p : { band->knee[i], band->mode[i], band->threshold[i], band->ratio[i], band->range[i] })
        {
            if (p == nullptr)
                continue;
            if (shouldListen)
                p->addChangeListener (this);
            else
                p->removeChangeListener (this);
        }
    }
}

// Passing the band already shown keeps the listeners and held gains and only refreshes the curve,
// dot and handles.
void CompressorCurveGraph::setBand (const BandParameterSet* newBand)
{
    if (newBand != band)
    {
        // The old band has to be left before the pointer is replaced, since listenToBand() works
        // on the current one.
        listenToBand (false);
        band = newBand;
        listenToBand (true);

        for (int k = 0; k < BandParameterSet::maxCurves; ++k)
        {
            const auto i = (size_t) k;
            const bool has = band != nullptr && k < band->numCurves;
            getThresholdDragger (k).setParameters (has ? band->threshold[i] : nullptr,
                                                   band != nullptr ? band->curveSelect : nullptr,
                                                   has ? band->ratio[i] : nullptr);
        }

        // An expiry of -1 lies in the past, so the first gain reported for the new band is taken
        // whatever its value.
        minimumHoldExpiry = maximumHoldExpiry = -1;
        heldMinimumGain = heldMaximumGain = 0.0f;
    }

    updateCurve();
    updateLevelIndicator();
    updateThresholdDraggers();
}

void CompressorCurveGraph::setInputLevel (float levelDb)
{
    if (kr::approximatelyEqual (levelDb, inputLevel))
        return;

    inputLevel = levelDb;
    updateLevelIndicator();
}

void CompressorCurveGraph::holdMinimumGain (float gainDb)
{
    const auto t = getWallClockMs();
    // A lower or equal gain replaces the held one and restarts the hold; a higher one is taken
    // only after the hold has run out. With -6 held, -4 is dropped and -8 accepted. Expiry is
    // tested only here, so the marker stays until the next call.
    if (gainDb <= heldMinimumGain || minimumHoldExpiry < t)
    {
        // The same value held again only extends the hold: nothing to repaint.
        const bool changed = ! kr::approximatelyEqual (gainDb, heldMinimumGain);
        heldMinimumGain = gainDb;
        minimumHoldExpiry = t + holdTimeMs;
        if (changed && isShowingOnScreen (*this))
            repaint (getMarkerStrip (false));
    }
}

// Mirror image of holdMinimumGain(): higher or equal gains win, and the left strip is repainted
// instead of the right one.
void CompressorCurveGraph::holdMaximumGain (float gainDb)
{
    const auto t = getWallClockMs();
    if (gainDb >= heldMaximumGain || maximumHoldExpiry < t)
    {
        const bool changed = ! kr::approximatelyEqual (gainDb, heldMaximumGain);
        heldMaximumGain = gainDb;
        maximumHoldExpiry = t + holdTimeMs;
        if (changed && isShowingOnScreen (*this))
            repaint (getMarkerStrip (true));
    }
}

juce::Rectangle<int> CompressorCurveGraph::getMarkerStrip (bool maximum) const
{
    // The marker's triangle, box and text lie within 4 label heights of its edge.
    const int strip = juce::jmin (getWidth(), 4 * labelFontHeight + 2);
    return { maximum ? 0 : getWidth() - strip, 0, strip, getHeight() };
}

juce::String CompressorCurveGraph::getMinimumGainMarkerText() const
{
    // Gains that would read as zero at one decimal give an empty text, and paint() then leaves out
    // the whole marker.
    return heldMinimumGain < -0.05f ? juce::String (heldMinimumGain, 1) : juce::String();
}

juce::String CompressorCurveGraph::getMaximumGainMarkerText() const
{
    return heldMaximumGain > 0.05f ? juce::String (heldMaximumGain, 1) : juce::String();
}

// Output level in dB for input v with threshold T, ratio R, range G and knee width K. Downward,
// the level is unchanged below T, rises by 1/R per dB up to E, and beyond that lies G lower. With
// T -20, R 4, G 12 and K 0, E is -4: an input of -10 gives -17.5 and 0 gives -12.
float CompressorCurveGraph::evaluateCurve (float v, float T, float R, float G, float K, bool upward)
{
    float O = 0.0f;
    if (upward && R > 1.001f)
    {
        // Upward mode reuses the downward shape, with T moved down so that E lands on the original
        // threshold and everything raised by G. With T -20, R 2 and G 10, T becomes -40: -50 gives
        // -40, -30 gives -25, and -10 stays. Ratios near 1 are skipped, as the divisor would
        // approach 0.
        T -= G / (1.0f - 1.0f / R);
        O = G;
    }

    const float a = R > 0.0f ? 1.0f / R : 1.0f;
    // The level at which the reduction reaches G. Without compression it never does, and infinity
    // keeps the last two segments from being used.
    const float E = a < 1.0f ? T + G / (1.0f - a) : std::numeric_limits<float>::infinity();
    // Each knee reaches W / 2 to either side of its corner, so limiting W to the distance between
    // the corners keeps the two from overlapping.
    const float W = juce::jmin (K, E - T);
    // Chosen so that the parabola's slope runs from 1 to 1/R across the knee and meets both
    // straight parts without a step. A hard knee has W 0 and must not divide by it.
    const float c = W > 0.0f ? (a - 1.0f) / (2.0f * W) : 0.0f;
    const float h = 0.5f * W;

    if (v <= T - h)
        return v + O;
    if (v <= T + h)
        return v + c * (v - T + h) * (v - T + h) + O;
    if (v <= E - h)
        return T + a * (v - T) + O;
    // The second knee bends back from 1/R to a slope of 1, so the same coefficient enters with the
    // opposite sign.
    if (v <= E + h)
        return v - c * (v - E - h) * (v - E - h) - G + O;
    return v - G + O;
}

void CompressorCurveGraph::updateCurve()
{
    if (band == nullptr)
    {
        // Without a band the series is passed with 0 points, so no curve is drawn.
        setSeriesData (0, inputPoints.getData(), outputPoints.getData(), 0, numPoints);
        markSeriesChanged (isVisible(), 0);
        return;
    }

    // Start from output equal to input; the curves' gain changes are added on top.
    if (yMax >= yMin)
        for (int j = 0; j < numPoints; ++j)
            outputPoints[j] = yMin + (float) j * (yMax - yMin) / (float) (numPoints - 1);

    for (int k = 0; k < juce::jmin (band->numCurves, BandParameterSet::maxCurves); ++k)
    {
        const auto i = (size_t) k;
        auto* thr = band->threshold[i];
        auto* rat = band->ratio[i];
        auto* rng = band->range[i];
        auto* kne = band->knee[i];
        auto* mod = band->mode[i];
        if (thr == nullptr || rat == nullptr || rng == nullptr || kne == nullptr)
            continue;

        const float T = thr->getRealValue();
        const float R = rat->getRealValue();
        const float G = rng->getRealValue();
        const float K = kne->getRealValue();
        const bool upward = mod != nullptr && mod->getStepIndex() != 0;

        for (int j = 0; j < numPoints; ++j)
        {
            const float v = inputPoints[j];
            // Only the gain change in dB is added, and each curve is evaluated at the original
            // input rather than at the previous curve's output. Two curves giving -3 and -2 dB at
            // a level lower it by 5 dB, whatever their order.
            outputPoints[j] += evaluateCurve (v, T, R, G, K, upward) - v;
        }
    }

    setSeriesData (0, inputPoints.getData(), outputPoints.getData(), numPoints, numPoints);
    markSeriesChanged (isVisible(), 0);
}

// Relies on the input points being evenly spaced. Levels outside the range end at the first or
// last point, and adding 0.5 rounds to the nearest: -30 on the -60 to 0 axis gives the middle of
// the row.
int CompressorCurveGraph::nearestPointIndex (float level) const noexcept
{
    const float span = inputPoints[numPoints - 1] - inputPoints[0];
    const float p = span != 0.0f ? juce::jlimit (0.0f, 1.0f, (level - inputPoints[0]) / span) : 0.0f;
    return (int) ((float) (numPoints - 1) * p + 0.5f);
}

void CompressorCurveGraph::updateLevelIndicator()
{
    // A level below the axis hides the dot; one above it leaves the dot on the last point.
    if (inputLevel >= xMin)
    {
        const int i = nearestPointIndex (inputLevel);
        const float cx = xToPixel (inputPoints[i], false, false);
        const float cy = yToPixel (outputPoints[i], false, false);
        const float e = 0.65f * (float) labelFontHeight;
        levelIndicator.setBounds (juce::Rectangle<float> (cx - e, cy - e, 2.0f * e, 2.0f * e).toNearestInt());
        levelIndicator.setVisible (true);
    }
    else
    {
        levelIndicator.setVisible (false);
    }
}

void CompressorCurveGraph::updateThresholdDraggers()
{
    if (band == nullptr)
    {
        dragger0.setVisible (false);
        dragger1.setVisible (false);
        return;
    }

    for (int k = 0; k < BandParameterSet::maxCurves; ++k)
    {
        auto& handle = getThresholdDragger (k);
        const auto i = (size_t) k;
        auto* ratio = k < band->numCurves ? band->ratio[i] : nullptr;
        auto* threshold = k < band->numCurves ? band->threshold[i] : nullptr;

        // Ratio step 0 counts as a curve that is switched off, so it gets no handle.
        if (ratio != nullptr && threshold != nullptr && ratio->getStepIndex() != 0)
        {
            const float T = threshold->getRealValue();
            const int index = nearestPointIndex (T);
            // The handle stands at the exact threshold horizontally, while its height comes from
            // the nearest sampled point. That is the sum of all curves, so with a knee or a second
            // curve it sits on the drawn line.
            const float cx = xToPixel (T, false, false);
            const float cy = yToPixel (outputPoints[index], false, false);
            const float L = (float) labelFontHeight;
            handle.setBounds (juce::Rectangle<float> (cx - L, cy - L, 2.0f * L, 2.0f * L).toNearestInt());
            handle.setAlpha (1.0f);
            handle.setVisible (true);
        }
        else
        {
            // The fade has to be requested while the handle is still visible, and only makes sense
            // when it is on screen.
            if (handle.isVisible() && handle.isShowing() && LookAndFeel_KR::find (*this) != nullptr)
                setVisibleWithFade (handle, false);
            handle.setVisible (false);
        }
    }
}

void CompressorCurveGraph::lookAndFeelChanged()
{
    DataGraph::lookAndFeelChanged();
    if (auto* lf = LookAndFeel_KR::find (*this))
        setSeriesColour (lf->findColour (LookAndFeel_KR::secondaryTextColourId), 0);
}

void CompressorCurveGraph::resized()
{
    DataGraph::resized();
    // The curve is stored in dB and survives a resize; only the children placed in pixels have to
    // move.
    updateLevelIndicator();
    updateThresholdDraggers();
}

void CompressorCurveGraph::setLabelFontHeight (int height)
{
    DataGraph::setLabelFontHeight (height);
    // The dot, the handles and the gain markers are all sized in label heights.
    updateLevelIndicator();
    updateThresholdDraggers();
}

void CompressorCurveGraph::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Whichever parameter changed, everything is rebuilt, curve first because the other two read
    // its points.
    updateCurve();
    updateLevelIndicator();
    updateThresholdDraggers();
}

void CompressorCurveGraph::paint (juce::Graphics& g)
{
    paintGrid (g);
    paintCurves (g);

    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const float L = (float) labelFontHeight;
    const float H = (float) getHeight();
    const float Wd = (float) getWidth();
    const auto text = lf->findColour (LookAndFeel_KR::backgroundColourId);
    const auto mark = lf->findColour (LookAndFeel_KR::secondaryTextColourId).interpolatedWith (text, 0.3f);
    const float gap = 0.4f * L;
    g.setFont (lf->getFontForHeight (0.9f * L));

    if (getMaximumGainMarkerText().isNotEmpty())
    {
        // A raised gain is measured upwards from the bottom edge: +6 dB is drawn at -54 on the
        // output axis.
        const float y = yToPixel (yMin + heldMaximumGain, false, false);
        // Near the bottom the box stops at the edge while the triangle's tip still points at the
        // exact value.
        const float y1 = juce::jmin (H - 0.8f * L, y - gap);
        const float y2 = juce::jmin (H, y + gap);
        juce::Path triangle;
        triangle.addTriangle (0.0f, y, gap, y1, gap, y2);
        g.setColour (mark);
        g.fillPath (triangle);
        g.fillRect (0.5f * L, y1, 1.5f * L, 0.8f * L);
        g.setColour (text);
        g.drawSingleLineText (getMaximumGainMarkerText(), (int) (2.0f * L) / 3, (int) (y2 - 0.15f * L));
    }

    if (getMinimumGainMarkerText().isNotEmpty())
    {
        // A reduction is measured down from the 0 dB line at the top, so -6 is drawn at -6 on the
        // axis, and the box is kept from leaving at the top.
        const float y = yToPixel (heldMinimumGain, false, false);
        const float y1 = juce::jmax (0.0f, y - gap);
        const float y2 = juce::jmax (0.8f * L, y + gap);
        juce::Path triangle;
        triangle.addTriangle (Wd, y, Wd - gap, y1, Wd - gap, y2);
        g.setColour (mark);
        g.fillPath (triangle);
        g.fillRect (Wd - 2.5f * L, y1, 2.0f * L, 0.8f * L);
        g.setColour (text);
        g.drawSingleLineText (getMinimumGainMarkerText(), (int) (Wd + 0.5f - 2.2f * L), (int) (y2 - 0.15f * L));
    }
}
