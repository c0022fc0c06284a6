/*
 * Shows a window between two normalised parameter values as a strip and lets mouse, wheel or
 * several touches move it. The parameters hold the window itself: input code writes steps into
 * them, and their change messages come back through changeListenerCallback, which hands the real
 * range to the target and repaints. The touch manager base records presses and movement,
 * updateDrag turns them into a drag mode, and setDragMode brackets the drag with change gestures
 * and keeps the values it began with. Positions run from 0 to 1 along the axis, upwards on a
 * vertical bar.
 */
#include "PluginParameterZoomScrollbar.h"

#include <core/ApproximatelyEqual.h>
#include <gui/controls/DragRule.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

PluginParameterZoomScrollbar::PluginParameterZoomScrollbar (Axis barAxis, PluginParameter* start, PluginParameter* end)
    : axis (barAxis), startParameter (start), endParameter (end)
{
    setOpaque (true);
    // Automatic repaints are off, so mouseEnter, mouseExit and mouseUp call repaint themselves to
    // show or hide the handles.
    setRepaintsOnMouseActivity (false);
    setInterceptsMouseClicks (true, false);

    // The parameters are borrowed and either may be null. A non-null one must outlive the bar,
    // because the destructor still calls it to deregister.
    if (startParameter != nullptr)
        startParameter->addChangeListener (this);
    if (endParameter != nullptr)
        endParameter->addChangeListener (this);
}

PluginParameterZoomScrollbar::~PluginParameterZoomScrollbar()
{
    if (startParameter != nullptr)
        startParameter->removeChangeListener (this);
    if (endParameter != nullptr)
        endParameter->removeChangeListener (this);
}

//==============================================================================
int PluginParameterZoomScrollbar::getLength() const noexcept
{
    return axis == Axis::horizontal ? getWidth() : getHeight();
}

int PluginParameterZoomScrollbar::getThickness() const noexcept
{
    return axis == Axis::horizontal ? getHeight() : getWidth();
}

float PluginParameterZoomScrollbar::getGrabMargin() const noexcept
{
    // A quarter of the bar's thickness as a fraction of its length: 16 pixels thick and 200 long
    // gives 0.02. The drag code keeps the two ends apart by multiples of it.
    return 0.25f * (float) getThickness() / (float) std::max (getLength(), 1);
}

float PluginParameterZoomScrollbar::positionToFraction (juce::Point<float> position) const noexcept
{
    // Dividing by the length minus one lets the last pixel reach the limit exactly: on a bar 101
    // pixels high, y 0 gives 1 and y 100 gives 0.
    const float span = (float) std::max (getLength() - 1, 1);
    const float p = axis == Axis::horizontal ? position.x / span : 1.0f - position.y / span;
    return juce::jlimit (0.0f, 1.0f, p);
}

float PluginParameterZoomScrollbar::getStart() const noexcept
{
    return startParameter != nullptr ? startParameter->getValue() : 0.0f;
}

float PluginParameterZoomScrollbar::getEnd() const noexcept
{
    return endParameter != nullptr ? endParameter->getValue() : 1.0f;
}

int PluginParameterZoomScrollbar::getAlongAxisDelta (int sourceIndex) const noexcept
{
    return axis == Axis::horizontal ? getDeltaX (sourceIndex) : -getDeltaY (sourceIndex);
}

float PluginParameterZoomScrollbar::getDisplacement() const noexcept
{
    return axis == Axis::horizontal ? getMeanDeltaX() : -getMeanDeltaY();
}

void PluginParameterZoomScrollbar::setNormalised (PluginParameter* parameter, float normalisedValue)
{
    // The value lands on one of the parameter's steps, so reading it back can give a slightly
    // different number from the one passed in.
    if (parameter != nullptr)
        parameter->setStepIndex (parameter->getStepForNormalisedValue (normalisedValue));
}

bool PluginParameterZoomScrollbar::isUsable() const
{
    return isEnabled() && startParameter != nullptr && endParameter != nullptr;
}

//==============================================================================
void PluginParameterZoomScrollbar::refresh()
{
    updateTarget();
    repaint();
}

void PluginParameterZoomScrollbar::updateTarget()
{
    if (startParameter == nullptr || endParameter == nullptr)
        return;
    const float start = startParameter->getRealValue();
    const float end = endParameter->getRealValue();
    // An empty or reversed range is not passed on to the target.
    if (end > start)
        passRangeToTarget (start, end);
}

void PluginParameterZoomScrollbar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == static_cast<juce::ChangeBroadcaster*> (startParameter)
        || source == static_cast<juce::ChangeBroadcaster*> (endParameter))
        refresh();
}

void PluginParameterZoomScrollbar::setDragMode (DragMode mode)
{
    if (mode == dragMode)
        return;

    // Gestures open only on leaving noDrag and close only on returning to it, on both parameters
    // whichever end moves. Going from a single drag to a pinch therefore stays within one gesture
    // and keeps the values taken at its beginning.
    if (dragMode == noDrag)
    {
        if (startParameter != nullptr)
            startParameter->beginChangeGesture();
        if (endParameter != nullptr)
            endParameter->beginChangeGesture();
        startAtDragBegin = getStart();
        endAtDragBegin = getEnd();
        edgeReference = 0.0f;
    }
    else if (mode == noDrag)
    {
        if (startParameter != nullptr)
            startParameter->endChangeGesture();
        if (endParameter != nullptr)
            endParameter->endChangeGesture();
    }

    dragMode = mode;
}

//==============================================================================
void PluginParameterZoomScrollbar::updateDrag (bool fine)
{
    if (! isUsable())
        return;

    if (getNumMovingTouches() >= 2)
    {
        setDragMode (pinchDrag);
    }
    else if (isSingleDrag() && dragMode == noDrag)
    {
        // The mode follows where the pointer was pressed, not where the first
        // significant movement took it.
        const auto& slot = getSlot (getFirstDownSlot());
        const float p = positionToFraction ({ (float) slot.startX, (float) slot.startY });
        const float s = getStart(), t = getEnd(), g = getGrabMargin();
        // The start zone is tested first and wins where the zones overlap. With start 0.3, end 0.7
        // and a margin of 0.02, a press at 0.31 takes the start, 0.5 the whole window and 0.69 the
        // end; a press outside the window takes the nearer end.
        setDragMode (p <= s + g ? startEdgeDrag : p >= t - g ? endEdgeDrag : moveDrag);
    }

    const float speed = (fine ? DragRule::zoomBar.fine : DragRule::zoomBar.normal).amount;
    const float displacement = getDisplacement();

    switch (dragMode)
    {
        case startEdgeDrag: dragStartEdge (displacement, speed); break;
        case endEdgeDrag:   dragEndEdge (displacement, speed); break;
        case moveDrag:      dragWhole (displacement, speed); break;
        case pinchDrag:     dragPinch (speed); break;
        case noDrag:
        default:            break;
    }
}

void PluginParameterZoomScrollbar::endDrag()
{
    // There is no usability test here, so a gesture opened before the bar was disabled is still
    // closed.
    setDragMode (noDrag);
    reset();
}

void PluginParameterZoomScrollbar::dragStartEdge (float displacement, float speed)
{
    const float s = getStart(), t = getEnd(), g = getGrabMargin();
    // Works from the current value plus the movement since the last step change. edgeReference
    // moves on only when the step changes, so slow movements add up instead of being lost. At the
    // limit, two margins below the end, overshoot adds up too and must be dragged back before the
    // edge follows again.
    const float c = juce::jlimit (0.0f, std::max (t - 2.0f * g, 0.0f),
                                  s + (displacement - edgeReference) * speed / (float) std::max (getLength(), 1));
    const auto step = startParameter->getStepForNormalisedValue (c);
    if (step != startParameter->getStepIndex())
    {
        startParameter->setStepIndex (step);
        edgeReference = displacement;
    }
}

void PluginParameterZoomScrollbar::dragEndEdge (float displacement, float speed)
{
    const float s = getStart(), t = getEnd(), g = getGrabMargin();
    const float lower = std::min (s + (axis == Axis::vertical ? g : 2.0f * g), 1.0f);
    float c = t + (displacement - edgeReference) * speed / (float) std::max (getLength(), 1);
    c = c < lower ? lower : std::min (c, 1.0f);
    const auto step = endParameter->getStepForNormalisedValue (c);
    if (step != endParameter->getStepIndex())
    {
        endParameter->setStepIndex (step);
        edgeReference = displacement;
    }
}

void PluginParameterZoomScrollbar::dragWhole (float displacement, float speed)
{
    const float g = getGrabMargin();
    const float f = displacement * speed / (float) std::max (getLength(), 1);

    // Both ends are worked out from the values at drag begin, so rounding to steps does not build
    // up. The end is written first so that the new end limits the start: from 0.3 and 0.7 with f
    // at 0.5 and a margin of 0.02, the end stops at 1 and the start can reach 0.8, where the old
    // end would have held it at 0.66.
    setNormalised (endParameter, juce::jlimit (std::min (getStart() + 2.0f * g, 1.0f), 1.0f, endAtDragBegin + f));
    setNormalised (startParameter, juce::jlimit (0.0f, std::max (getEnd() - 2.0f * g, 0.0f), startAtDragBegin + f));
}

void PluginParameterZoomScrollbar::dragPinch (float speed)
{
    // Horizontal: the leftmost finger drives the start, the rightmost the end;
    // vertical: the lowest the start, the highest the end.
    const int startSource = axis == Axis::horizontal ? getLeftmostSource() : getBottommostSource();
    const int endSource = axis == Axis::horizontal ? getRightmostSource() : getTopmostSource();
    if (startSource < 0 || endSource < 0 || startSource == endSource)
        return;

    const float g = getGrabMargin();
    const float length = (float) std::max (getLength(), 1);
    const float endDisplacement = (float) getAlongAxisDelta (endSource);
    const float startDisplacement = (float) getAlongAxisDelta (startSource);

    setNormalised (endParameter, juce::jlimit (std::min (getStart() + 2.0f * g, 1.0f), 1.0f,
                                               endAtDragBegin + endDisplacement * speed / length));
    setNormalised (startParameter, juce::jlimit (0.0f, std::max (getEnd() - 2.0f * g, 0.0f),
                                                 startAtDragBegin + startDisplacement * speed / length));
}

//==============================================================================
void PluginParameterZoomScrollbar::mouseMove (const juce::MouseEvent& event)
{
    const float p = positionToFraction (event.position);
    const float g = getGrabMargin();
    const bool horizontal = axis == Axis::horizontal;

    // These are the zones of updateDrag in the same order, so the cursor shows which drag a press
    // here would begin.
    if (p <= getStart() + g)
        setMouseCursor (horizontal ? juce::MouseCursor::LeftEdgeResizeCursor : juce::MouseCursor::BottomEdgeResizeCursor);
    else if (p >= getEnd() - g)
        setMouseCursor (horizontal ? juce::MouseCursor::RightEdgeResizeCursor : juce::MouseCursor::TopEdgeResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void PluginParameterZoomScrollbar::mouseEnter (const juce::MouseEvent& event)
{
    startFromMouseEvent (hover, 150, event);
    TouchSlot present;
    present.sourceIndex = event.source.getIndex();
    present.isTouch = event.source.isTouch();
    storeSource (present);
    repaint();
}

void PluginParameterZoomScrollbar::mouseExit (const juce::MouseEvent& event)
{
    startFromMouseEvent (rest, 300, event);
    endDrag();
    repaint();
}

void PluginParameterZoomScrollbar::mouseDown (const juce::MouseEvent& event)
{
    // The base class records the press, whose startX and startY updateDrag reads later. No mode is
    // set yet, so a click without movement opens no gesture.
    startFromMouseEvent (press, 0, event);
    MultiTouchManager::mouseDown (event);
}

void PluginParameterZoomScrollbar::mouseDrag (const juce::MouseEvent& event)
{
    MultiTouchManager::mouseDrag (event);
    updateDrag (DragRule::zoomBar.isFine (event.mods));
}

void PluginParameterZoomScrollbar::mouseUp (const juce::MouseEvent& event)
{
    startFromMouseEvent (release, 150, event);
    endDrag();
    repaint();
}

void PluginParameterZoomScrollbar::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isUsable())
        return;
    if (getStart() == 0.0f && getEnd() == 1.0f)
        return;
    setNormalised (startParameter, 0.0f);
    setNormalised (endParameter, 1.0f);
    refresh();
}

void PluginParameterZoomScrollbar::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! isUsable())
        return;

    const float delta = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    if (kr::approximatelyEqual (delta, 0.0f))
        return;

    const float s = getStart(), t = getEnd();
    const float d = delta * (event.mods.isShiftDown() ? 0.03f : 0.15f);
    // Limiting the shift rather than each end keeps the window's width at the borders: 0.6 to 0.9
    // with d at 0.15 shifts by only 0.1, to 0.7 and 1.
    const float shift = juce::jlimit (-s, 1.0f - t, d);
    const float minimumSpan = std::max ((float) getThickness() / (float) std::max (getLength(), 1), 0.05f);

    setNormalised (startParameter, juce::jlimit (0.0f, std::max (t - minimumSpan, 0.0f), s + shift));
    // Read back after the rounding to a step, so the minimum span is measured from where the start
    // really landed.
    const float newStart = getStart();
    setNormalised (endParameter, juce::jlimit (std::min (newStart + minimumSpan, 1.0f), 1.0f, t + shift));
}

void PluginParameterZoomScrollbar::enablementChanged()
{
    const bool parentEnabled = getParentComponent() == nullptr || getParentComponent()->isEnabled();
    // While disabled, the bar lets clicks through to whatever lies behind it.
    setInterceptsMouseClicks (isEnabled() && parentEnabled, false);
    repaint();
}

//==============================================================================
void PluginParameterZoomScrollbar::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    // An opaque component must cover its whole area, so the fill comes before the return for a
    // disabled bar, which shows the background alone.
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    if (! isEnabled())
        return;

    const int length = getLength();
    const float thickness = (float) getThickness();
    const int a = (int) ((float) (length - 1) * getStart() + 0.5f);
    const int b = (int) ((float) (length - 1) * getEnd() + 0.5f);
    const float stripWidth = std::max (0.25f * thickness, 1.0f);
    const float across = std::max ((thickness - stripWidth) / 2.0f, 0.0f);
    const int handle = (int) (1.2f * stripWidth + 0.5f);
    const float corner = stripWidth / 2.0f;

    const bool active = isMouseOverOrDragging() || dragMode != noDrag;
    int stripStart = a, stripEnd = b;
    if (active)
    {
        // Makes room for the handles: with a at 50, b at 150 and handle at 5, the strip covers
        // pixels 55 to 143 and the handles 50 to 53 and 145 to 148, which leaves a one-pixel gap
        // on both sides.
        stripStart = std::min (a + handle, length);
        stripEnd = b - handle < 1 ? 0 : b - handle;
    }

    // An axis segment from `position` of `extent` pixels, as a rectangle; the
    // vertical bar has its start at the bottom.
    auto segment = [&] (int position, int extent) {
        if (axis == Axis::horizontal)
            return juce::Rectangle<float> ((float) position, across, (float) extent, stripWidth);
        return juce::Rectangle<float> (across, (float) (length - position - extent), stripWidth, (float) extent);
    };

    g.setColour (lookAndFeel->getContentColourFor (*this, false).withMultipliedAlpha (0.3f));
    // The lower limit of 1 keeps a visible strip when the ends meet or the handles leave no room
    // between them.
    g.fillRoundedRectangle (segment (stripStart, std::max (stripEnd - stripStart - 1, 1)), corner);

    if (active)
    {
        g.fillRoundedRectangle (segment (a, handle - 1), corner);
        g.fillRoundedRectangle (segment (stripEnd, handle - 1), corner);
    }
}
