/*
 * Ties a handle on an XYGraph to up to three parameters: its value, its enabled state and whether
 * it is shown. Control runs in a circle: a drag turns pointer travel into a parameter step, and
 * the parameter's change message comes back through changeListenerCallback, which calls
 * updatePosition to move the handle. Placement, dragging and painting are written once for both
 * axes, and a derived class calls them from its overrides with its axis. The graph is looked up as
 * the parent on each use, so placing and dragging do nothing until the slider sits in one.
 */
#include "XYGraphSlider.h"

#include "XYGraphSliderValueLabel.h"

#include <gui/controls/DragRule.h>
#include <gui/effects/DirectCachedImage.h>
#include <gui/graphs/XYGraph.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

XYGraphSlider::XYGraphSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove)
    : valueParameter (value), enableParameter (enable), removeParameter (remove)
{
    setOpaque (false);
    setRepaintsOnMouseActivity (false);
    DirectCachedImage::bufferToImage (*this);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (false);
    intervalMs = 40;

    // The parameters are not owned and each may be null. Those given must outlive this object,
    // because the destructor unregisters from them.
    for (auto* parameter : { valueParameter, enableParameter, removeParameter })
        if (parameter != nullptr)
            parameter->addChangeListener (this);

    if (removeParameter != nullptr)
    {
        removeButton = std::make_unique<PluginParameterToggleButton> (removeParameter, juce::String(), SymbolStyle::cross);
        removeButton->setTooltip ("Remove this slider");
        removeButton->setClickingTogglesState (false);
        removeButton->onClick = [this] { removeSlider(); };
        addAndMakeVisible (*removeButton);
    }

    if (enableParameter != nullptr)
    {
        enableButton = std::make_unique<PluginParameterToggleButton> (enableParameter, juce::String(), SymbolStyle::power);
        enableButton->setTooltip ("Enable or disable this slider");
        addAndMakeVisible (*enableButton);
    }

    valueLabel = std::make_unique<ValueLabel>();
    valueLabel->setEditable (true, false, false);
    valueLabel->setJustificationType (juce::Justification::centred);
    DirectCachedImage::bufferToImage (*valueLabel);
    valueLabel->setOpaque (false);
    // Presses over the label go to the slider, so the handle can be dragged there too; mouseUp
    // opens the editor instead.
    valueLabel->setInterceptsMouseClicks (false, false);
    valueLabel->setEnabled (false);
    valueLabel->onEditorShow = [this] { valueEditorShown(); };
    valueLabel->onEditorHide = [this] { valueEditorHidden(); };
    // This has to run before onEditorHide, since valueEditorHidden writes the text to the
    // parameter only when the flag is set.
    valueLabel->onReturn = [this] { valueAccepted = true; };
    addChildComponent (*valueLabel);
}

XYGraphSlider::~XYGraphSlider()
{
    for (auto* parameter : { valueParameter, enableParameter, removeParameter })
        if (parameter != nullptr)
            parameter->removeChangeListener (this);

    valueLabel.reset();
    removeButton.reset();
    enableButton.reset();
}

//==============================================================================
XYGraph* XYGraphSlider::getGraph() const
{
    // Null while the slider has no parent or its parent is not an XYGraph, so callers must check.
    return dynamic_cast<XYGraph*> (getParentComponent());
}

// The slider moves under the pointer during a drag, so a position relative to the slider would
// shift with it. The top-level component gives a steady frame of reference.
juce::Point<int> XYGraphSlider::getTopLevelPosition (const juce::MouseEvent& event) const
{
    auto* top = getTopLevelComponent();
    return top->getLocalPoint (nullptr, event.getScreenPosition());
}

juce::Label& XYGraphSlider::getValueLabel() noexcept
{
    return *valueLabel;
}

bool XYGraphSlider::isEditingValue() const noexcept
{
    return valueLabel->isBeingEdited();
}

bool XYGraphSlider::isSliderEnabled() const noexcept
{
    return enableParameter == nullptr || enableParameter->getStepIndex() != 0;
}

// Editing holds the value box at full strength even when the pointer has left the slider.
float XYGraphSlider::getHighlightLevel() const noexcept
{
    return isEditingValue() ? 1.0f : std::abs (getAnimationValue());
}

void XYGraphSlider::setUnitSize (int newUnitSize)
{
    if (newUnitSize == unitSize)
        return;
    // Called directly because the unit size affects the thickness and the button layout even when
    // the component's bounds have not changed yet.
    unitSize = newUnitSize;
    resized();
}

void XYGraphSlider::setLineInsets (int left, int right)
{
    leftInset = left;
    rightInset = right;
    repaint();
}

void XYGraphSlider::setButtonsBackgroundMode (juce::uint8 mode)
{
    for (auto* button : { removeButton.get(), enableButton.get() })
        if (button != nullptr)
            button->setBackgroundMode (mode);
}

//==============================================================================
// Placement, drag and painting along either axis. Pixels grow rightward in x
// and downward in y; values grow rightward and upward.
void XYGraphSlider::placeOnAxis (Axis axis, int thickness)
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    const bool alongX = axis == Axis::x;
    const float lowest = alongX ? graph->getXMin() : graph->getYMin();
    const float highest = alongX ? graph->getXMax() : graph->getYMax();
    float value = valueParameter->getRealValue();
    value = value < lowest ? lowest : std::min (value, highest);

    const int pixel = (int) (alongX ? graph->xToPixel (value, true, false) : graph->yToPixel (value, true, false));
    // Centres the bar on the pixel: thickness 36 at pixel 100 gives offset 82, and 82 + 18 is 100
    // again.
    const int offset = pixel - thickness / 2;
    juce::Point<int> position;
    if (alongX)
    {
        // The size is set before constrainPosition, which derives half the thickness from it. A
        // changed size runs resized and through it this method again; that inner call finds the
        // size already right and goes no deeper.
        setSize (thickness, graph->getHeight());
        position = { offset, 0 };
    }
    else
    {
        setSize (graph->getWidth(), thickness);
        position = { 0, offset };
    }
    constrainPosition (position);
    setTopLeftPosition (position);
}

void XYGraphSlider::constrainOnAxis (Axis axis, juce::Point<int>& position)
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    const bool alongX = axis == Axis::x;
    // The handle may only stand where the graph's range and the parameter's range overlap.
    const float lowest = std::max (alongX ? graph->getXMin() : graph->getYMin(), valueParameter->getMinimum());
    const float highest = std::min (alongX ? graph->getXMax() : graph->getYMax(), valueParameter->getMaximum());
    const auto toPixel = [graph, alongX] (float value)
    { return (int) (alongX ? graph->xToPixel (value, true, false) : graph->yToPixel (value, true, false)); };

    // The reachable pixels, first to last; in y the highest value has the first row.
    const int first = alongX ? toPixel (lowest) : toPixel (highest);
    const int last = alongX ? toPixel (highest) : toPixel (lowest);
    const int extent = alongX ? graph->getWidth() : graph->getHeight();
    const int half = (alongX ? getWidth() : getHeight()) / 2;
    // The limits apply to the centre and are shifted by half the thickness to suit the top-left
    // corner. With half = 18, reachable pixels 50 to 150 allow positions 32 to 132.
    const int from = std::max (first, 0) - half;
    const int to = std::min (last, extent) - half;
    // Without any overlap there is no valid interval for jlimit, so the position stays as it was
    // given.
    if (to < from)
        return;

    if (alongX)
        position = { juce::jlimit (from, to, position.x), 0 };
    else
        position = { 0, juce::jlimit (from, to, position.y) };
}

void XYGraphSlider::dragOnAxis (Axis axis, const juce::MouseEvent& event)
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    const bool alongX = axis == Axis::x;
    const auto position = getTopLevelPosition (event);
    const int pointer = alongX ? position.x : position.y;
    const int anchor = alongX ? lastPointerPosition.x : lastPointerPosition.y;
    if (pointer == anchor)
        return;

    const int direction = alongX ? 1 : -1; // the value rises to the right and upward
    // Positive travel means a rising value on either axis. In y, a pointer going from row 200 to
    // 190 gives -1 * (190 - 200) = 10.
    const int travel = direction * (pointer - anchor);
    const auto& rate = DragRule::handle.rateFor (event.mods);
    juce::uint16 step;
    if (rate.movesPosition())
    {
        // This rate moves the handle in pixels and reads the value back from the graph.
        // Multiplying by direction again turns value travel into pixel travel: in y, a centre at
        // 150 and a position change of 10 lead to row 140.
        const int centre = alongX ? getX() + getWidth() / 2 : getY() + getHeight() / 2;
        const auto pixel = (float) (centre + direction * rate.positionChange (travel));
        const float value = alongX ? graph->pixelToX (pixel) : graph->pixelToY (pixel);
        // The graph limits the value to its own range at most, which can be wider than the
        // parameter's, so it is limited again here.
        step = valueParameter->getStepForRealValue (juce::jlimit (valueParameter->getMinimum(), valueParameter->getMaximum(), value));
    }
    else
    {
        // This rate changes the step directly without going through a pixel, so the value can move
        // by less than one pixel's worth.
        step = rate.stepAfter (*valueParameter, (float) travel);
    }

    // The anchor is left alone when the step stays the same, so slow travel adds up over several
    // events until it is enough for a step. Moving the anchor first would lose that travel.
    if (step == valueParameter->getStepIndex())
        return;

    lastPointerPosition = position;
    valueParameter->setStepIndex (step);
}

void XYGraphSlider::paintHandle (Axis axis, juce::Graphics& g, const HandleGeometry& geometry)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr || valueParameter == nullptr)
        return;

    // The line of an x slider runs down its bar, that of a y slider along it.
    const bool alongX = axis == Axis::x;
    // Lets the drawing below be written once: the first coordinate runs along the line, the second
    // across it, and they are swapped for an x slider.
    const auto at = [alongX] (float along, float across)
    { return alongX ? juce::Point<float> (across, along) : juce::Point<float> (along, across); };

    const bool enabled = isSliderEnabled();
    const float u = (float) unitSize;
    const float middle = (float) (alongX ? getWidth() : getHeight()) / 2.0f;
    const float level = getHighlightLevel();

    const auto colour = lookAndFeel->getContentColourFor (*this, false).withMultipliedAlpha (enabled ? geometry.enabledAlpha : 0.3f);
    const auto fadeFrom = at (geometry.fadeStart, 0.0f), fadeTo = at (geometry.fadeEnd, 0.0f);
    // One gradient colours both the line and the triangle, fading to transparent along the line's
    // direction.
    g.setGradientFill (juce::ColourGradient (colour, fadeFrom.x, fadeFrom.y, colour.withAlpha ((juce::uint8) 0), fadeTo.x, fadeTo.y, false));

    // On a small graph the buttons and the value box can leave no room, and then only the triangle
    // is drawn.
    if (geometry.lineEnd > geometry.lineStart)
    {
        juce::Path line, dashed;
        line.startNewSubPath (at (geometry.lineStart, middle));
        line.lineTo (at (geometry.lineEnd, middle));
        // Dash and gap scale with the unit: at 12 they are 1.2 and 2.4 pixels.
        const float dashes[] = { 0.1f * u, 0.2f * u };
        juce::PathStrokeType (0.7f).createDashedStroke (dashed, line, dashes, 2);
        g.fillPath (dashed);
    }

    juce::Path triangle;
    triangle.addTriangle (at (geometry.triangleTip, middle), at (geometry.triangleBase, middle - u / 2.0f),
                          at (geometry.triangleBase, middle + u / 2.0f));
    g.fillPath (triangle);

    // The value box belongs to the highlight, so a disabled or resting slider ends with its line
    // and triangle.
    if (! enabled || level <= 0.05f)
        return;

    const auto box = geometry.valueBox;
    const auto background = lookAndFeel->findColour (LookAndFeel_KR::backgroundColourId);
    juce::ColourGradient boxFill (background.withAlpha ((juce::uint8) 0), (float) box.getX(), 0.0f,
                                  background.withAlpha ((juce::uint8) 0), (float) box.getRight(), 0.0f, false);
    // The background fades in over the outer tenth at each side, 10 pixels of a box 100 wide, and
    // is strongest between, at 0.7 times the highlight level.
    boxFill.addColour (0.1, background.withAlpha (0.7f * level));
    boxFill.addColour (0.9, background.withAlpha (0.7f * level));
    g.setGradientFill (boxFill);
    lookAndFeel->fillRoundedArea (g, box);

    // While editing, the text editor shows the value, and drawing it here too would put two texts
    // on top of each other.
    if (! isEditingValue())
    {
        g.setColour (colour.withMultipliedAlpha (level));
        g.setFont (lookAndFeel->getFontForHeight (u));
        g.drawText (valueParameter->getText (valueParameter->getValue(), 6), box, juce::Justification::centred, false);
    }
}

//==============================================================================
void XYGraphSlider::constrainPosition (juce::Point<int>&)
{
}

// Empty here; a derived class places itself in its override. It is called after a resize, a parent
// resize, a value change and on showing, so it must be cheap and repeatable.
void XYGraphSlider::updatePosition()
{
}

void XYGraphSlider::removeSlider()
{
    if (enableParameter != nullptr)
        enableParameter->setStepIndex (0);
    if (removeParameter == nullptr)
        hideSlider();
}

void XYGraphSlider::hideSlider()
{
    // A fade needs the slider to be on screen and the framework's look; otherwise it is hidden at
    // once below.
    if (isShowing() && LookAndFeel_KR::find (*this) != nullptr)
    {
        setEnabled (false);
        setVisibleWithFade (*this, false);
        return;
    }

    // Stops a running animation without jumping to its end, so that it cannot go on changing the
    // component after it is hidden.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setVisible (false);
    setEnabled (false);
}

void XYGraphSlider::showSlider()
{
    // The alpha test catches a slider that is still visible but partly transparent, as in the
    // middle of a fade, and brings it back to full strength.
    if (! isVisible() || getAlpha() < 1.0f)
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
        setEnabled (true);
        setVisible (true);
        setAlpha (1.0f);
        updatePosition();
        repaint();
    }

    for (auto* button : { removeButton.get(), enableButton.get() })
        if (button != nullptr)
            button->fadeToRest (0);
    if (removeButton != nullptr)
        removeButton->setToggleState (false, juce::dontSendNotification);
}

void XYGraphSlider::showValueEditor()
{
    if (valueParameter == nullptr)
        return;

    // Editing starts from the parameter's current text. The label must be visible and enabled
    // before showEditor, as a hidden component cannot take the keyboard focus.
    valueLabel->setText (valueParameter->getCurrentValueAsText(), juce::dontSendNotification);
    valueLabel->setVisible (true);
    valueLabel->setEnabled (true);
    valueLabel->showEditor();
}

void XYGraphSlider::valueEditorShown()
{
    // Cleared at each opening, so an earlier Return cannot accept a later edit.
    valueAccepted = false;
    auto* editor = valueLabel->getCurrentTextEditor();
    if (editor == nullptr)
        return;

    editor->setBorder ({});
    editor->setBounds (0, 0, valueLabel->getWidth() - 2, valueLabel->getHeight());
    editor->setIndents (0, 0);
    editor->setJustification (valueLabel->getJustificationType());

    if (auto* lookAndFeel = LookAndFeel_KR::find (*this))
    {
        // The editor already holds its text at this point, and setting a font or text colour would
        // affect only text added later, hence the calls that apply to all text.
        editor->applyFontToAllText (lookAndFeel->getFontForHeight ((float) valueLabel->getHeight()));
        editor->setColour (juce::TextEditor::backgroundColourId, lookAndFeel->findColour (juce::Slider::textBoxBackgroundColourId));
        editor->setColour (juce::TextEditor::textColourId, lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId));
        editor->applyColourToAllText (lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId));
    }
}

void XYGraphSlider::valueEditorHidden()
{
    // Closing the editor in any way other than Return leaves the parameter unchanged.
    if (valueParameter != nullptr && valueAccepted)
        valueParameter->setRealValue (valueParameter->getRealValueForText (valueLabel->getText()));

    valueAccepted = false;
    valueLabel->setVisible (false);
    valueLabel->setEnabled (false);
    repaint();
}

//==============================================================================
void XYGraphSlider::mouseEnter (const juce::MouseEvent& event)
{
    startFromMouseEvent (hover, 150, event);
}

void XYGraphSlider::mouseExit (const juce::MouseEvent& event)
{
    startFromMouseEvent (rest, 300, event);
}

void XYGraphSlider::mouseDown (const juce::MouseEvent& event)
{
    startFromMouseEvent (press, 0, event);
    // Sets the anchor for dragOnAxis; without it the first drag event would measure its travel
    // from where an earlier drag ended.
    lastPointerPosition = getTopLevelPosition (event);
    if (valueParameter != nullptr)
        valueParameter->beginChangeGesture();
}

void XYGraphSlider::mouseDrag (const juce::MouseEvent&)
{
}

void XYGraphSlider::mouseUp (const juce::MouseEvent& event)
{
    startFromMouseEvent (release, 150, event);
    if (valueParameter != nullptr)
        valueParameter->endChangeGesture();
    // A press without a drag counts as a click and opens the editor, after the gesture has been
    // closed.
    if (! event.mouseWasDraggedSinceMouseDown())
        showValueEditor();
}

void XYGraphSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (valueParameter != nullptr && resetOnDoubleClick)
        valueParameter->resetToDefault();
}

void XYGraphSlider::resized()
{
    updatePosition();
    repaint();
}

void XYGraphSlider::moved()
{
    repaint();
}

void XYGraphSlider::parentSizeChanged()
{
    // The value is unchanged, but its pixel depends on the size of the graph.
    updatePosition();
}

void XYGraphSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (valueParameter != nullptr && source == static_cast<juce::ChangeBroadcaster*> (valueParameter))
    {
        updatePosition();
    }
    else if (removeParameter != nullptr && source == static_cast<juce::ChangeBroadcaster*> (removeParameter))
    {
        // A step other than 0 means the slider is present, and 0 means it is removed.
        if (removeParameter->getStepIndex() != 0)
            showSlider();
        else
            hideSlider();
    }
    else if (enableParameter != nullptr && source == static_cast<juce::ChangeBroadcaster*> (enableParameter))
    {
        // Enabling a removed slider also brings it back: the step set here sends its own change
        // message, which reaches showSlider through the branch above.
        if (enableParameter->getStepIndex() != 0 && removeParameter != nullptr)
            removeParameter->setStepIndex (1);
        resized();
    }
}
