/*
 * Turns pointer, wheel and typed input into parameter values, and places the handle from the
 * parameter in return. Geometry comes from the parent, found by a cast to VuMeter; under another
 * parent, or none, the slider paints nothing and takes no clicks. Outside a drag, placeHandle
 * derives handleCentreY from the parameter, while in a plain drag the row leads and the parameter
 * follows it. A press opens a change gesture that release or destruction ends, and a release
 * without movement opens the text editor.
 */
#include "VuMeterSlider.h"

#include "VuMeter.h"

#include <gui/controls/DragRule.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

VuMeterSlider::VuMeterSlider (PluginParameter* p)
{
    setParameter (p);
    // Without a parameter the assigned hook is run directly, so the control starts out disabled.
    if (p == nullptr)
        parameterAssigned();
    setOpaque (false);
    setRepaintsOnMouseActivity (false);
}

VuMeterSlider::~VuMeterSlider()
{
    // A gesture still open is ended while the parameter is bound, because hosts expect every begin
    // to have its end.
    if (gestureOpen && parameter != nullptr)
        parameter->endChangeGesture();
    setParameter (nullptr);
}

VuMeter* VuMeterSlider::getMeter() const
{
    return dynamic_cast<VuMeter*> (getParentComponent());
}

void VuMeterSlider::setSizeUnit (int u)
{
    if (u == sizeUnit)
        return;
    sizeUnit = u;
    placeHandle();
}

juce::Range<int> VuMeterSlider::getDragLimits() const
{
    auto* meter = getMeter();
    if (meter == nullptr || parameter == nullptr)
        return {};
    // Row 0 is the top, so the maximum gives the smaller row and has to be the start of the range.
    return { meter->dbToY (parameter->getMaximum()), meter->dbToY (parameter->getMinimum()) };
}

juce::Rectangle<int> VuMeterSlider::getHandleBounds() const
{
    auto* meter = getMeter();
    if (meter == nullptr || meter->getBar() == nullptr)
        return {};

    // Integer arithmetic: a unit of 16 gives 208 / 6 = 34 pixels.
    const auto w = 13 * sizeUnit / 6;
    const auto bar = meter->getBar()->getBounds();
    auto x = meter->getAxisPosition() == 1 ? bar.getX() - w : bar.getRight();
    // Keeps the handle inside the component where the space beside the bar is too narrow; the
    // inner jmax keeps the upper limit from falling below 0.
    x = juce::jlimit (0, juce::jmax (0, getWidth() - w), x);
    return { x, handleCentreY - sizeUnit / 2, w, sizeUnit };
}

void VuMeterSlider::placeHandle()
{
    // Skipped during a drag, so that a change callback caused by the drag's own write can't pull
    // the handle away from the pointer's row.
    if (auto* meter = getMeter(); meter != nullptr && parameter != nullptr && ! dragging)
        handleCentreY = meter->dbToY (parameter->getRealValue());
    repaint();
}

void VuMeterSlider::parentHierarchyChanged()
{
    // Filling the parent makes local coordinates equal to meter coordinates, so rows from dbToY
    // are used without conversion.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    placeHandle();
}

void VuMeterSlider::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    placeHandle();
}

bool VuMeterSlider::hitTest (int x, int y)
{
    // JUCE asks a parent's hitTest before it looks at the children, so the editor gets clicks only
    // because it has the handle's bounds.
    return getHandleBounds().contains (x, y);
}

void VuMeterSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    auto* meter = getMeter();
    if (lookAndFeel == nullptr || meter == nullptr || meter->getBar() == nullptr || parameter == nullptr)
        return;

    const auto colour = findColour (isEnabled() ? LookAndFeel_KR::accentColourId : LookAndFeel_KR::panelColourId);
    const auto bar = meter->getBar()->getBounds();
    const auto handle = getHandleBounds();
    const bool leftSide = meter->getAxisPosition() == 1;

    g.setColour (colour);
    g.fillRect (bar.getX(), handleCentreY, bar.getWidth(), 1);

    // The last argument runs from 0.5 at rest to 1 at full animation, whatever the sign of
    // animationValue.
    lookAndFeel->drawButtonShape (g, handle, *this, BackgroundMode::always, 0.5f + 0.5f * juce::jlimit (0.0f, 1.0f, std::abs (animationValue)));

    // The pointer toward the bar.
    const auto tipX = (float) (leftSide ? handle.getRight() : handle.getX());
    // The base lies 0.3 units inside the handle, so the triangle's tip touches the edge that faces
    // the bar.
    const auto baseX = tipX + (leftSide ? -0.3f : 0.3f) * (float) sizeUnit;
    juce::Path pointer;
    pointer.addTriangle (tipX, (float) handleCentreY + 0.5f, baseX, (float) handle.getY() + 0.2f * (float) sizeUnit,
                         baseX, (float) handle.getBottom() - 0.2f * (float) sizeUnit);
    g.fillPath (pointer);

    g.setColour (lookAndFeel->getContentColourFor (*this, true));
    g.setFont (lookAndFeel->getFontForHeight (0.8f * (float) sizeUnit));
    g.drawText (juce::String (parameter->getRealValue(), 1), handle, juce::Justification::centred, false);
}

void VuMeterSlider::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (hover, 150, e);
}

void VuMeterSlider::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (rest, 300, e);
}

void VuMeterSlider::mouseDown (const juce::MouseEvent& e)
{
    if (parameter == nullptr || ! isEnabled())
        return;

    startFromMouseEvent (press, 0, e);
    closeEditor();
    dragging = true;
    moved = false;
    dragStartCentreY = handleCentreY;
    previousY = e.y;
    parameter->beginChangeGesture();
    gestureOpen = true;
}

void VuMeterSlider::setLevel (float db)
{
    // Limits the level to the parameter's range: with -60 to 0 dB, a typed 5 becomes 0. The
    // parameter must not be null, which callers check.
    parameter->setRealValue (juce::jlimit (parameter->getMinimum(), parameter->getMaximum(), db));
}

void VuMeterSlider::mouseDrag (const juce::MouseEvent& e)
{
    auto* meter = getMeter();
    if (! dragging || parameter == nullptr || meter == nullptr)
        return;

    // Stays set once the pointer has moved, so returning to the start point doesn't turn the drag
    // into a click.
    if (e.getDistanceFromDragStart() > 0)
        moved = true;

    const auto& rate = DragRule::handle.rateFor (e.mods);
    if (! rate.movesPosition())
    {
        // Works on the step since the last event, not the whole drag; y grows downward, so moving
        // up gives a positive amount.
        parameter->setNormalisedValue (rate.normalisedAfter (*parameter, (float) (previousY - e.y)));
        handleCentreY = meter->dbToY (parameter->getRealValue());
        // Moves the origin of the plain drag along, so that releasing the modifier midway
        // continues from the present row. With the handle at row 80 after 30 pixels of drag, the
        // origin becomes 50.
        dragStartCentreY = handleCentreY - e.getDistanceFromDragStartY();
    }
    else
    {
        const auto limits = getDragLimits();
        const auto travel = rate.positionChange (e.getDistanceFromDragStartY());
        handleCentreY = juce::jlimit (limits.getStart(), limits.getEnd(), dragStartCentreY + travel);

        // A row stands for a span of levels, so the end rows write the exact maximum and minimum
        // instead of converting the row back.
        if (handleCentreY <= limits.getStart())
            parameter->setRealValue (parameter->getMaximum());
        else if (handleCentreY >= limits.getEnd())
            parameter->setRealValue (parameter->getMinimum());
        else
            setLevel (meter->yToDb (handleCentreY));
    }

    previousY = e.y;
    repaint();
}

void VuMeterSlider::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (release, 300, e);

    if (gestureOpen && parameter != nullptr)
        parameter->endChangeGesture();
    gestureOpen = false;

    // Read before dragging is cleared. A press refused by mouseDown leaves dragging false and so
    // opens no editor.
    const bool wasClick = dragging && ! moved;
    dragging = false;
    // Has to follow the clearing of dragging, or placeHandle would keep the dragged row instead of
    // the one for the parameter's value.
    placeHandle();

    if (wasClick && parameter != nullptr)
        openEditor();
}

void VuMeterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (parameter == nullptr || ! isEnabled())
        return;

    // Shift without horizontal movement falls through to the vertical branch and still moves ten
    // steps.
    if (e.mods.isShiftDown() && wheel.deltaX != 0.0f)
        parameter->stepBy ((juce::int16) (wheel.deltaX > 0.0f ? 1 : -1));
    else if (wheel.deltaY != 0.0f)
        parameter->stepBy ((juce::int16) (wheel.deltaY > 0.0f ? 10 : -10));
    placeHandle();
}

void VuMeterSlider::openEditor()
{
    if (editor == nullptr)
    {
        editor = std::make_unique<juce::TextEditor>();
        editor->addListener (this);
        editor->setJustification (juce::Justification::centred);
        // Added hidden; the editor is made once, then shown and hidden for each use.
        addChildComponent (*editor);
    }

    editor->setBounds (getHandleBounds());
    editor->setText (parameter->getTextForRealValue (parameter->getRealValue()), false);
    editor->setVisible (true);
    editor->selectAll();
    // JUCE expects a component to be showing when it grabs the focus.
    if (isShowing())
        editor->grabKeyboardFocus();
}

void VuMeterSlider::closeEditor()
{
    // Hides the editor rather than deleting it, since this also runs inside the editor's own
    // listener callbacks.
    if (editor != nullptr)
        editor->setVisible (false);
}

void VuMeterSlider::textEditorReturnKeyPressed (juce::TextEditor& e)
{
    // The text is applied here only; Escape and loss of focus close the editor and drop it.
    if (parameter != nullptr)
        setLevel (parameter->getRealValueForText (e.getText()));
    closeEditor();
    placeHandle();
}

void VuMeterSlider::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    closeEditor();
}

void VuMeterSlider::textEditorFocusLost (juce::TextEditor&)
{
    closeEditor();
}

void VuMeterSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (isBoundTo (source))
        placeHandle();
}

void VuMeterSlider::parameterAssigned()
{
    setEnabled (parameter != nullptr);
    placeHandle();
}
