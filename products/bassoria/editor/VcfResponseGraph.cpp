/*
 * Samples the filter response at 512 log-spaced points, plots it, and turns mouse drags into steps
 * of the cutoff and resonance. Every recomputation goes through updateResponse(), called by the
 * constructor, on becoming visible and on a parameter's change message. Messages that arrive while
 * hidden are dropped, and visibilityChanged() catches up from the current values. The drag
 * handlers never compute the curve; they step the parameters and leave the redraw to the listener
 * path.
 */
#include "VcfResponseGraph.h"

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/engine/VCFFiltercoef.h>
#include <dsp/FastMath.h>

#include <cmath>

VcfResponseGraph::VcfResponseGraph (BassoriaProcessor& processor)
    : DataGraph (0.4f, 2500.0f, -60.0f, 40.0f, XYGraph::logarithmicX)
    , type (processor.findParameter ("V1VCFConfg"))
    , cutoff (processor.findParameter ("V1VCFNote"))
    , resonance (processor.findParameter ("V1VCFQ"))
    , supercharge (processor.findParameter ("V1VCFSuper"))
    , responseFunction (&CDSP::VCFFiltercoef::getResponseDb)
{
    xBuffer.fillLogSpaced (0.4f, 2500.0f);
    relativeBuffer.fillLogSpaced (0.4f, 2500.0f);
    yBuffer.fill (0.0f);

    setOpaque (true);
    setInterceptsMouseClicks (true, false);
    setBufferedToImage (true);
    setEdgeFade (0.08f);
    setSeriesStyle (0, SeriesStyle::fadingArea);
    markSeriesChanged (false, 0);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    for (float x : { 0.5f, 1.0f, 10.0f, 100.0f, 1000.0f })
        addGridMarker (GridMarker (x, -50.0f, {}, GridMarker::xFullLine, GridMarker::noYLine, GridMarker::labelRight, 0, -1));
    addGridMarker (GridMarker (0.4f, 0.0f, "  0", GridMarker::noXLine, GridMarker::yFullLine));
    addGridMarker (GridMarker (0.4f, 20.0f, {}, GridMarker::noXLine, GridMarker::yFullLine));
    addGridMarker (GridMarker (0.4f, -20.0f, "-20", GridMarker::noXLine, GridMarker::yFullLine));
    addGridMarker (GridMarker (0.4f, -40.0f, "-40", GridMarker::noXLine, GridMarker::yFullLine));

    for (auto* p : { type, cutoff, resonance, supercharge })
        if (p != nullptr)
            p->addChangeListener (this);

    updateResponse();
}

VcfResponseGraph::~VcfResponseGraph()
{
    // The parameters hold this object as a listener, so it has to leave each one before it is
    // destroyed.
    for (auto* p : { type, cutoff, resonance, supercharge })
        if (p != nullptr)
            p->removeChangeListener (this);
}

void VcfResponseGraph::updateResponse()
{
    if (type == nullptr || cutoff == nullptr || resonance == nullptr || supercharge == nullptr)
        return;

    const int s = type->getStepIndex();
    // The parameter has room for more types than the filter knows: those keep the old curve.
    if (s >= 21)
        return;

    // The step index is only a position in the choice list; the response function wants the
    // valueId stored at that position.
    VcfTypeChoices list;
    makeVcfTypeChoices (list);
    const int typeId = list.getChoice (s).valueId;

    const float r = resonance->getRealValue() * 0.01f;
    const bool boosted = supercharge->getStepIndex() != 0;
    // The x axis is fixed, so the cutoff slides the curve by scaling the ratios: every 12 units
    // halve k. At a cutoff of 24, k is about 0.25 and the point x = 4 is evaluated at ratio 1.
    const float k = fastExp2 (-cutoff->getRealValue() / 12.0f);

    for (int i = 0; i < numPoints; ++i)
        relativeBuffer[i] = k * xBuffer[i];

    responseFunction (typeId, r, boosted, relativeBuffer.getData(), numPoints, yBuffer.getData());

    // A stage with a vanishing divisor gives no finite value: show it at the bottom.
    for (int i = 0; i < numPoints; ++i)
        if (! std::isfinite (yBuffer[i]))
            yBuffer[i] = getYMin();

    ++numUpdates;
    setSeriesData (xBuffer.getData(), yBuffer.getData(), xBuffer.size(), 0, 0, 0, false);
    markSeriesChanged (isVisible(), 0);
}

void VcfResponseGraph::mouseDown (const juce::MouseEvent& e)
{
    lastX = e.x;
    lastY = e.y;
}

void VcfResponseGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (type == nullptr || type->getStepIndex() == 0)
        return;
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        return;
    if (e.x == lastX && e.y == lastY)
        return;

    // Before layout the size can be 0, which would divide by zero below.
    const int width = getWidth() < 2 ? 1 : getWidth();
    const int height = getHeight() < 2 ? 1 : getHeight();

    // Integer division drops moves too small for one step, so lastX advances only when a step is
    // made and slow drags add up. With 128 steps over 400 pixels, 3 pixels give 384 / 400 = 0 and
    // 4 pixels give 512 / 400 = 1.
    const int dc = cutoff->getNumSteps() * (e.x - lastX) / width;
    if (dc != 0)
    {
        lastX = e.x;
        cutoff->stepBy ((juce::int16) dc);
    }

    // Same accumulation as for the cutoff. Screen y grows downwards, so the negated step makes an
    // upward drag raise the resonance.
    const int dq = resonance->getNumSteps() * (e.y - lastY) / (2 * height);
    if (dq != 0)
    {
        lastY = e.y;
        resonance->stepBy ((juce::int16) -dq);
    }
}

void VcfResponseGraph::visibilityChanged()
{
    if (isVisible())
        updateResponse();
}

void VcfResponseGraph::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (isVisible())
        updateResponse();
}
