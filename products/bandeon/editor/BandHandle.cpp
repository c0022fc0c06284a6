/*
 * Turns mouse movement on a handle into parameter steps, for one parameter or for a linked set
 * moved by a common delta. A press records the pointer position and the parameters whose host
 * gestures it begins, drags compute a new step and pass it to applyStep(), and the release ends
 * the same gestures and decides whether the press was a plain click. Positions are taken in the
 * top-level component, because the handle itself moves while it is dragged.
 */
#include "BandHandle.h"

#include "BandeonSpectrumHost.h"

#include <bandeon/BandeonProcessor.h>
#include <core/PluginParameter.h>
#include <gui/controls/DragRule.h>
#include <gui/effects/DirectCachedImage.h>

static_assert (BandHandle::maxLinkedParameters == BandeonProcessor::numBands * BandParameterSet::maxCurves,
               "a linked threshold drag moves every curve of every band");

BandHandle::BandHandle (int band, BandeonProcessor& owner, BandeonSpectrumHost& spectrumHost, int linkFlashDurationMs)
    : bandIndex (band),
      processor (owner),
      host (spectrumHost),
      linkFlashMs (linkFlashDurationMs)
{
    setOpaque (false);
    DirectCachedImage::bufferToImage (*this);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setInterceptsMouseClicks (true, false);

    addChildComponent (valueEditor);
    valueEditor.onCommit = [this] (const juce::String& text)
    {
        if (auto* parameter = getParameter())
            parameter->setRealValue (parameter->getRealValueForText (text));
    };

    if (auto* link = processor.getBandControlLink())
        link->addChangeListener (this);
}

BandHandle::~BandHandle()
{
    if (auto* link = processor.getBandControlLink())
        link->removeChangeListener (this);
}

bool BandHandle::isLinked() const
{
    auto* link = processor.getBandControlLink();
    return link != nullptr && link->getStepIndex() != 0;
}

//==============================================================================
void BandHandle::setUnitSize (int u)
{
    if (u == unit)
        return;
    unit = u;
    updatePosition();
    // Called directly because a new unit need not change the component's size, and JUCE calls
    // resized() by itself only when the size changes.
    resized();
}

void BandHandle::resized()
{
    valueEditor.setBounds (getValueBox());
}

void BandHandle::parentSizeChanged()
{
    updatePosition();
}

//==============================================================================
juce::Point<int> BandHandle::topLevelPosition (const juce::MouseEvent& e) const
{
    auto* top = getTopLevelComponent();
    return e.getEventRelativeTo (top != nullptr ? top : const_cast<BandHandle*> (this)).getPosition();
}

void BandHandle::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (hover, 150, e);
}

void BandHandle::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (rest, 300, e);
}

void BandHandle::mouseDown (const juce::MouseEvent& e)
{
    startFromMouseEvent (press, 0, e);

    // A press on the handle while its text field is open commits the text.
    if (valueEditor.isOpen())
        valueEditor.hideEditor (false);

    lastMousePosition = pressPosition = topLevelPosition (e);
    movedSincePress = false;

    handlePress();

    // The set is stored for the whole press, so mouseUp() ends exactly the gestures begun here
    // even if the link is switched during the drag.
    numGestureParameters = 0;
    if (isLinked())
        numGestureParameters = collectLinkedParameters (gestureParameters);
    else if (auto* parameter = getParameter())
        gestureParameters[(size_t) numGestureParameters++] = parameter;

    for (int i = 0; i < numGestureParameters; ++i)
        gestureParameters[(size_t) i]->beginChangeGesture();

    host.selectBand (bandIndex);
}

void BandHandle::mouseDrag (const juce::MouseEvent& e)
{
    auto* parameter = getParameter();
    if (parameter == nullptr)
        return;

    const auto position = topLevelPosition (e);
    if (position != pressPosition)
        movedSincePress = true;

    // Positive for an upward move. lastMousePosition advances only when applyStep() moves
    // something, so movements too small for one step add up over several events.
    const auto dy = lastMousePosition.y - position.y;
    if (dy == 0)
        return;

    const int oldStep = parameter->getStepIndex();
    const auto& rate = DragRule::handle.rateFor (e.mods);
    int newStep;
    if (! rate.movesPosition())
    {
        newStep = rate.stepAfter (*parameter, (float) dy);
    }
    else
    {
        // The centre row of the handle, moved by the pointer's travel. Rows grow downwards while
        // dy grows upwards, hence the subtraction.
        const auto row = getY() + unit / 2 - rate.positionChange (dy);
        const auto value = juce::jlimit (parameter->getMinimum(), parameter->getMaximum(), valueOfRow (row));
        newStep = parameter->getStepForRealValue (value);
    }

    applyStep (*parameter, oldStep, newStep, position);
}

void BandHandle::applyStep (PluginParameter& parameter, int oldStep, int newStep, juce::Point<int> position)
{
    if (oldStep == newStep)
        return;

    if (! isLinked())
    {
        lastMousePosition = position;
        parameter.setStepIndex ((juce::uint16) newStep);
        // Follow at once: the next drag event measures from the new place.
        updatePosition();
        return;
    }

    LinkedParameters linked {};
    const auto n = collectLinkedParameters (linked);

    // Limited parameter by parameter, the delta ends as the largest move that
    // keeps every linked parameter inside its range.
    int delta = newStep - oldStep;
    // Example with 100 steps each, parameters at steps 5 and 98 and a wanted delta of 4: the first
    // allows 9 - 5 = 4, the second allows 99 - 98 = 1, so both move by 1. The distances between
    // linked parameters are kept this way.
    for (int i = 0; i < n; ++i)
    {
        const int step = linked[(size_t) i]->getStepIndex();
        delta = juce::jlimit (0, linked[(size_t) i]->numSteps - 1, step + delta) - step;
    }
    // Some parameter is at its limit. lastMousePosition stays as it is, so the travel keeps
    // counting from the last place that moved the set.
    if (delta == 0)
        return;

    lastMousePosition = position;
    for (int i = 0; i < n; ++i)
    {
        auto* p = linked[(size_t) i];
        p->setStepIndex ((juce::uint16) juce::jlimit (0, p->numSteps - 1, p->getStepIndex() + delta));
    }
    updatePosition();
}

void BandHandle::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (release, 150, e);

    for (int i = 0; i < numGestureParameters; ++i)
        gestureParameters[(size_t) i]->endChangeGesture();
    numGestureParameters = 0;

    // The release can arrive at a position that no drag event reported.
    if (topLevelPosition (e) != pressPosition)
        movedSincePress = true;

    // The release of a double click opens nothing: the double click resets.
    auto* parameter = getParameter();
    // The first click of a double click does open the field; the second press closes it again in
    // mouseDown().
    if (! movedSincePress && e.getNumberOfClicks() <= 1 && parameter != nullptr && ! isLinked())
        valueEditor.open (parameter->getCurrentValueAsText());
}

void BandHandle::mouseDoubleClick (const juce::MouseEvent&)
{
    // Resets the handle's own parameter alone, even while the link is on.
    if (auto* parameter = getParameter())
        parameter->setStepIndex (parameter->defaultStep);
}

//==============================================================================
void BandHandle::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == getParameter())
    {
        updatePosition();
        repaint();
        return;
    }

    // "BandControlLink": the link outline vanishes and fades back in.
    jumpToPressed();
    fadeToRest (linkFlashMs);
    repaint();
}
