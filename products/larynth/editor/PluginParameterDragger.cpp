/*
 * Lets a round node on a DraggerGraph edit up to four parameters: its position stands for x and y,
 * a pinch or the wheel changes q, and a press can switch the enable parameter. The parameters hold
 * the truth: a drag writes them first, then updatePosition places the node where the resulting
 * values belong, and change callbacks lead to the same place. Mouse events fill touchTable, from
 * which the drag mode is chosen, and entering or leaving a mode opens or closes the change
 * gestures. Without a DraggerGraph as parent the position methods do nothing.
 */
#include "PluginParameterDragger.h"

#include "DraggerGraph.h"

#include <core/PluginParameter.h>
#include <gui/controls/DragRule.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
constexpr const char* usageText = "Drag this node to change its response curve;     \r\n"
                                  "Shift-click for fine-tuning of the node position;\r\n"
                                  "Control / alt-click for vertical/horizontal only.\r\n";

// The glyphs of the filter types, in unit coordinates (y down, centred on 0):
// each inner list is one sub-path of points joined by lines.
using Stroke = std::initializer_list<juce::Point<float>>;

void addStroke (juce::Path& path, Stroke points)
{
    bool first = true;
    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
}

juce::Path makeGlyph (int symbol)
{
    // The coordinates only fix the proportions, since paintSymbol scales the path to its box. A
    // number without a case gives an empty path, which paintSymbol skips.
    juce::Path path;
    switch (symbol)
    {
        case 1: addStroke (path, { { -0.5f, -0.25f }, { -0.2f, -0.25f }, { 0.2f, 0.25f }, { 0.5f, 0.25f } });
                addStroke (path, { { -0.5f, 0.25f }, { -0.2f, 0.25f } }); break;
        case 2: addStroke (path, { { -0.5f, 0.25f }, { -0.2f, 0.25f }, { 0.2f, -0.25f }, { 0.5f, -0.25f } });
                addStroke (path, { { 0.5f, 0.25f }, { 0.2f, 0.25f } }); break;
        case 3: addStroke (path, { { -0.5f, 0.3f }, { -0.3f, 0.3f }, { 0.0f, -0.3f }, { 0.3f, 0.3f }, { 0.5f, 0.3f } }); break;
        case 4: addStroke (path, { { -0.4f, 0.4f }, { 0.0f, -0.3f }, { 0.25f, 0.0f }, { 0.6f, 0.0f } }); break;
        case 5: addStroke (path, { { 0.4f, 0.4f }, { 0.0f, -0.3f }, { -0.25f, 0.0f }, { -0.6f, 0.0f } }); break;
        case 6: addStroke (path, { { -0.3f, 0.4f }, { -0.1f, 0.0f }, { 0.1f, 0.0f }, { 0.3f, 0.4f } }); break;
        case 7: addStroke (path, { { -0.3f, -0.4f }, { -0.1f, 0.0f }, { 0.1f, 0.0f }, { 0.3f, -0.4f } }); break;
        case 8:
            // Arc angles count clockwise from the top, so -0.7 pi to 0.7 pi leaves the gap at the
            // bottom.
            path.addCentredArc (0.0f, 0.0f, 0.7f, 0.7f, 0.0f, -0.7f * juce::MathConstants<float>::pi,
                                0.7f * juce::MathConstants<float>::pi, true);
            addStroke (path, { { -0.25f, 0.1f }, { -0.25f, 0.4f } });
            addStroke (path, { { 0.25f, 0.1f }, { 0.25f, 0.4f } });
            break;
        case 9: addStroke (path, { { -0.2f, -0.25f }, { -0.2f, 0.4f } });
                addStroke (path, { { 0.0f, -0.1f }, { 0.0f, 0.4f } });
                addStroke (path, { { 0.2f, 0.1f }, { 0.2f, 0.4f } }); break;
        case 10: addStroke (path, { { 0.2f, -0.25f }, { 0.2f, 0.4f } });
                 addStroke (path, { { 0.0f, -0.1f }, { 0.0f, 0.4f } });
                 addStroke (path, { { -0.2f, 0.1f }, { -0.2f, 0.4f } }); break;
        case 11: addStroke (path, { { -0.5f, 0.25f }, { 0.5f, -0.25f } });
                 addStroke (path, { { 0.5f, 0.25f }, { 0.2f, 0.25f } }); break;
        default: break;
    }
    return path;
}

juce::Colour scaledRgb (juce::Colour c, float factor, float alphaFactor)
{
    // The cap keeps factors above 1 from wrapping round in the byte: 200 * 1.5 = 300 is stored as
    // 255.
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8) juce::jmin (255, juce::roundToInt ((float) v * factor)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()),
                         (juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * alphaFactor)));
}

juce::Colour lightened (juce::Colour c)
{
    // The distance to white shrinks by a factor of 1.1, so 200, which is 55 away, becomes 205.
    const auto channel = [] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - (float) v) * 0.909091f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

float limitedRealValue (const PluginParameter& p, float value)
{
    // jlimit needs its lower limit first, so the two ends are sorted; a parameter running from 10
    // down to 1 is limited correctly too.
    return juce::jlimit (juce::jmin (p.getMinimum(), p.getMaximum()), juce::jmax (p.getMinimum(), p.getMaximum()), value);
}
} // namespace

PluginParameterDragger::PluginParameterDragger()
{
    setSize (30, 30);
    setWantsKeyboardFocus (true);
    setOpaque (false);
    // The node is kept as an image and JUCE's own repaint on mouse activity is turned off below.
    // Whatever changes a state that paint reads must therefore call repaint() itself.
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
    setTooltip (usageText);
}

PluginParameterDragger::~PluginParameterDragger()
{
    // The parameters are not owned here and can outlive the node; left registered, they would call
    // a destroyed listener on their next change.
    for (auto* p : { xParameter, yParameter, qParameter, enableParameter })
        if (p != nullptr)
            p->removeChangeListener (this);
}

bool PluginParameterDragger::setParameters (PluginParameter* x, PluginParameter* y, PluginParameter* q, PluginParameter* enable)
{
    bool changed = false;
    // Null is valid for every slot and means that the node lacks that function. A slot that keeps
    // its parameter is left alone, so the listener is not registered again.
    const auto rebind = [this, &changed] (PluginParameter*& slot, PluginParameter* next)
    {
        if (slot == next)
            return;
        if (slot != nullptr)
            slot->removeChangeListener (this);
        slot = next;
        if (slot != nullptr)
            slot->addChangeListener (this);
        changed = true;
    };
    rebind (xParameter, x);
    rebind (yParameter, y);
    rebind (qParameter, q);
    rebind (enableParameter, enable);
    // Calling again with the same four parameters costs neither a move nor a repaint, and the
    // result tells the caller so.
    if (! changed)
        return false;
    updatePosition();
    repaint();
    return true;
}

void PluginParameterDragger::updatePosition()
{
    auto* graph = dynamic_cast<DraggerGraph*> (getParentComponent());
    if (graph == nullptr)
        return;
    // A missing parameter gets a fixed stand-by value, in the units of the graph's axis, so the
    // node still has a place.
    const float vx = xParameter != nullptr ? xParameter->getRealValue() : 0.5f;
    const float vy = yParameter != nullptr ? yParameter->getRealValue() : 0.0f;
    const auto area = graph->getDraggerArea (this);
    const int ax = juce::roundToInt (area.getX()), ay = juce::roundToInt (area.getY());
    const int aw = juce::roundToInt (area.getWidth()), ah = juce::roundToInt (area.getHeight());
    // Adding 0.5 before the cast rounds to the nearest pixel, 99.6 to 100 for example. The limits
    // then hold the centre inside the dragger area even when a value lies outside the visible
    // range.
    const int cx = (int) (graph->xToPixel (vx, true, true) + 0.5f);
    const int cy = (int) (graph->yToPixel (vy, true, true) + 0.5f);
    setCentrePosition (juce::jlimit (ax, ax + aw, cx), juce::jlimit (ay, ay + ah, cy));
}

void PluginParameterDragger::applyPositionToParameters()
{
    // The reverse of updatePosition: the node's place is read and the parameters follow. It opens
    // no change gesture, so a caller that needs one has to open it.
    auto* graph = dynamic_cast<DraggerGraph*> (getParentComponent());
    if (graph == nullptr)
        return;
    // The centre as updatePosition places it (integer halves): a node written
    // from where it sits keeps its values, and one of odd size does not creep
    // half a pixel on every write and re-placement.
    const auto centre = getBounds().getCentre().toFloat();
    if (xParameter != nullptr)
        xParameter->setRealValue (limitedRealValue (*xParameter, graph->pixelToX (centre.x)));
    if (yParameter != nullptr)
        yParameter->setRealValue (limitedRealValue (*yParameter, graph->pixelToY (centre.y)));
}

void PluginParameterDragger::setSymbol (juce::uint8 newSymbol)
{
    const bool changed = newSymbol != symbol;
    symbol = newSymbol;
    if (changed && isShowing())
        repaint();
}

void PluginParameterDragger::setNodeSize (int size)
{
    // setBounds keeps the top left corner, so growing from 30 to 40 shifts the centre by 5 pixels
    // each way; updatePosition puts the centre back on the values.
    setBounds (getX(), getY(), size, size);
    updatePosition();
}

juce::Rectangle<int> PluginParameterDragger::getNodeSquare() const
{
    // The result is in the parent's coordinates. A 40 by 30 node gives a square of 30 that starts
    // 5 pixels in from its left edge.
    const int s = juce::jmin (getWidth(), getHeight());
    return { getX() + (getWidth() - s) / 2, getY() + (getHeight() - s) / 2, s, s };
}

//==============================================================================
void PluginParameterDragger::forEachGestureParameter (bool begin)
{
    // The enable parameter is left out because a press sets it outside any drag gesture.
    for (auto* p : { xParameter, yParameter, qParameter })
        if (p != nullptr)
        {
            if (begin)
                p->beginChangeGesture();
            else
                p->endChangeGesture();
        }
}

void PluginParameterDragger::setDragMode (juce::uint8 mode, const juce::MouseEvent& event)
{
    // Runs on every drag event, so an unchanged mode must return here; otherwise lastPointer would
    // be reset each time and the node would never move.
    if (mode == dragMode)
        return;
    if (dragMode == noDrag)
    {
        // The gesture opens only on leaving noDrag and closes only on returning to it. A change
        // between dragging and pinching keeps it open, so begin and end stay paired. The start
        // value of q is likewise taken once per gesture, not once per pinch.
        forEachGestureParameter (true);
        dragMode = mode;
        qAtDragStart = qParameter != nullptr ? qParameter->getValue() : 0.5f;
    }
    else if (mode == noDrag)
    {
        forEachGestureParameter (false);
        dragMode = noDrag;
    }
    else
    {
        dragMode = mode;
    }
    auto* parent = getParentComponent();
    // The new mode starts from the current pointer position, so the node does not jump. The
    // parent's coordinates are used because the node's own would shift as it moves.
    lastPointer = parent != nullptr ? event.getEventRelativeTo (parent).position : event.position;
}

juce::uint8 PluginParameterDragger::getRequestedDragMode() const
{
    // Two moving touches take over even from a running drag. A single pointer starts a drag only
    // from noDrag and otherwise keeps the mode it finds.
    if (touchTable.getNumMovingTouches() >= 2)
        return pinching;
    if (touchTable.isSingleDrag())
        return dragMode != noDrag ? dragMode : (juce::uint8) dragging;
    return dragMode;
}

float PluginParameterDragger::horizontalPinchFactor() const
{
    if (touchTable.getNumMovingTouches() != 2)
        return 1.0f;
    const int left = touchTable.findSource (touchTable.getLeftmostSource());
    const int right = touchTable.findSource (touchTable.getRightmostSource());
    if (left < 0 || right < 0 || left == right)
        return 1.0f;
    const auto& a = touchTable.getSlot (left);
    const auto& b = touchTable.getSlot (right);
    // The ratio of the present to the initial horizontal distance: fingers that start 100 pixels
    // apart and are now 150 apart give 1.5. The floor of 10 rules out division by zero and wild
    // ratios when the fingers start almost above each other.
    return (float) juce::jmax (std::abs (b.currentX - a.currentX), 10) / (float) juce::jmax (std::abs (b.startX - a.startX), 10);
}

void PluginParameterDragger::dragNode (const juce::MouseEvent& event)
{
    auto* graph = dynamic_cast<DraggerGraph*> (getParentComponent());
    if (graph == nullptr)
        return;
    const auto p = event.getEventRelativeTo (graph).position;
    // A coordinate of -1 is the mark mouseUp leaves for "no reference yet". The pointer itself
    // then becomes the reference, and this event moves nothing.
    if (lastPointer.x == -1.0f || lastPointer.y == -1.0f)
        lastPointer = p;
    const auto d = p - lastPointer;
    // Movements under about 0.7 pixel are put off, not lost: lastPointer stays put, so they add up
    // until they pass the limit.
    if (d.x * d.x + d.y * d.y < 0.5f)
        return;

    const auto& rule = DragRule::node;
    // The keys come from modifierFlags, which paint uses as well, so the arrows shown and the axes
    // locked agree.
    const juce::ModifierKeys mods (modifierFlags);
    const bool lockX = rule.locksHorizontal (mods);
    const bool lockY = rule.locksVertical (mods);
    const auto gains = rule.positionGains (mods);
    const float gx = gains.x;
    const float gy = gains.y;

    const auto area = graph->getDraggerArea (this);
    // The target centre stays in fractions of a pixel, since a small gain would otherwise be
    // rounded away before it reaches the parameter.
    const float cx = juce::jlimit (area.getX(), area.getRight(), (float) getX() + (float) getWidth() * 0.5f + d.x * gx);
    const float cy = juce::jlimit (area.getY(), area.getBottom(), (float) getY() + (float) getHeight() * 0.5f + d.y * gy);

    bool changedX = false, changedY = false;
    if (xParameter != nullptr && ! lockX)
        changedX = xParameter->setRealValue (limitedRealValue (*xParameter, graph->pixelToX (cx)));
    if (yParameter != nullptr && ! lockY)
        changedY = yParameter->setRealValue (limitedRealValue (*yParameter, graph->pixelToY (cy)));

    // Read before updatePosition, so the difference below is what that call really moved the node.
    const auto before = getPosition();
    if (changedX || changedY)
        updatePosition();

    // The reference advances by what the node really moved, scaled back by the
    // gain, so stepped values and fine mode keep a fixed offset to the pointer.
    if (gx == 0.0f)
        lastPointer.x = p.x;
    else if (changedX)
        lastPointer.x += (float) (getX() - before.x) / gx;
    // With a gain of 0.25, a node that moved 2 pixels advances the reference by 8. If a stepped
    // value did not change, the reference waits, and the distance grows until it is enough for a
    // step. With a gain of zero it follows the pointer, which avoids the division and a jump once
    // the axis is free again.
    if (gy == 0.0f)
        lastPointer.y = p.y;
    else if (changedY)
        lastPointer.y += (float) (getY() - before.y) / gy;
}

void PluginParameterDragger::pinchNode()
{
    if (qParameter == nullptr)
        return;
    const float f = horizontalPinchFactor();
    // Counted from the value at the start of the gesture, so repeated events do not pile up. From
    // 0.5, spreading to a factor of 1.5 gives 0.25, and closing to 0.6 gives 0.7.
    qParameter->setValue (juce::jlimit (0.0f, 1.0f, qAtDragStart - (f - 1.0f) * 0.5f));
    repaint();
}

//==============================================================================
void PluginParameterDragger::mouseMove (const juce::MouseEvent& event)
{
    // JUCE sends moves to the component under the pointer, so the graph would miss those over the
    // node unless they were passed on in its coordinates.
    if (auto* parent = getParentComponent())
        parent->mouseMove (event.getEventRelativeTo (parent));
}

void PluginParameterDragger::mouseEnter (const juce::MouseEvent& event)
{
    startFromMouseEvent (hover, 150, event);
    TouchSlot slot;
    slot.sourceIndex = event.source.getIndex();
    slot.isTouch = event.source.isTouch();
    slot.active = true;
    touchTable.storeSource (slot);
}

void PluginParameterDragger::mouseExit (const juce::MouseEvent& event)
{
    startFromMouseEvent (rest, 400, event);
    touchTable.reset();
    // Closes a gesture that is still open; with none open the call returns at once.
    setDragMode (noDrag, event);
    // Keys held on leaving must not keep an axis locked or leave its arrows in the cached image.
    if (modifierFlags != 0)
    {
        modifierFlags = 0;
        repaint();
    }
}

void PluginParameterDragger::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    // Only on an XYGraph does a press enter the touch table, notify listeners and switch the node:
    // left button on, right button off.
    if (dynamic_cast<XYGraph*> (getParentComponent()) != nullptr)
    {
        touchTable.mouseDown (event);
        sendChangeMessage();
        if (enableParameter != nullptr)
        {
            if (event.mods.isLeftButtonDown())
                enableParameter->setRealValue (1.0f);
            else if (event.mods.isRightButtonDown())
                enableParameter->setRealValue (0.0f);
        }
    }
    startFromMouseEvent (press, 0, event);
}

void PluginParameterDragger::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    // The order matters: the mode is read from the table, so the table is updated first, and
    // setDragMode opens the gesture before dragNode or pinchNode writes a value.
    touchTable.mouseDrag (event);
    setDragMode (getRequestedDragMode(), event);
    if (dragMode == dragging)
        dragNode (event);
    else if (dragMode == pinching)
        pinchNode();
}

void PluginParameterDragger::mouseUp (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    setDragMode (noDrag, event);
    touchTable.reset();
    startFromMouseEvent (release, 150, event);
    // Has to come after setDragMode, which stores the pointer position in lastPointer when the
    // mode changes.
    lastPointer = { -1.0f, -1.0f };
}

void PluginParameterDragger::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || ! resetOnDoubleClick)
        return;
    // All four parameters return to their defaults, the enable state included.
    for (auto* p : { xParameter, yParameter, qParameter, enableParameter })
        if (p != nullptr)
            p->setNormalisedValue (p->getDefaultValue());
    updatePosition();
}

void PluginParameterDragger::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A wheel that reports only sideways movement works as well.
    const float w = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    if (qParameter == nullptr || w == 0.0f || ! isEnabled())
    {
        // The base class hands the event to the parent, so scrolling still works there when the
        // node has no use for it.
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }
    // A wheel movement of 0.2 changes the normalised value by 0.03, or by 0.006 with Shift.
    const float rate = event.mods.isShiftDown() ? 0.03f : 0.15f;
    const float v = juce::jlimit (0.0f, 1.0f, qParameter->getValue() + w * rate);
    // The parameter's own normalised-to-step rule: 0.5 splits a two-step
    // parameter, a logarithmic one is mapped back to its linear position.
    const int n = qParameter->getStepForNormalisedValue (v);
    const int current = qParameter->getStepIndex();
    const int last = juce::jmax (0, (int) qParameter->getNumSteps() - 1);
    // A small movement may land on the step it started from, which would leave a coarse parameter
    // stuck. It is then pushed one step in the wheel's direction, from 2 to 3 for example, but
    // never past the first or last step.
    int next = n;
    if (w > 0.0f && n == current && current < last)
        next = current + 1;
    else if (w < 0.0f && n == current && current > 0)
        next = current - 1;
    qParameter->setStepIndex ((juce::uint16) next);
    repaint();
}

bool PluginParameterDragger::hitTest (int x, int y)
{
    if (! juce::Component::hitTest (x, y))
        return false;
    // Only the inscribed circle reacts, so the corners leave clicks to what lies beneath. In a 30
    // by 30 node the radius is 15: the point (15, 1) gives 196 < 225 and hits, (2, 2) gives 338
    // and misses.
    const int hw = getWidth() / 2, hh = getHeight() / 2;
    const int r = juce::jmin (hw, hh);
    return (hw - x) * (hw - x) + (hh - y) * (hh - y) < r * r;
}

void PluginParameterDragger::enablementChanged()
{
    if (isVisible())
        repaint();
}

void PluginParameterDragger::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    const int flags = modifiers.getRawFlags();
    if (flags == modifierFlags)
        return;
    // Kept for dragNode, which takes its locks and gains from here, and for the arrows in paint.
    modifierFlags = flags;
    repaint();
}

void PluginParameterDragger::focusGained (FocusChangeType)
{
    // The last pressed node lies above the others and takes the next press where they overlap.
    toFront (false);
}

void PluginParameterDragger::focusLost (FocusChangeType) {}

void PluginParameterDragger::parentSizeChanged()
{
    // The values stay as they are, but the graph maps them to other pixels once its size changes.
    updatePosition();
}

void PluginParameterDragger::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;
    // Only x and y affect the place; the enable state changes the colours, so a repaint is enough.
    if (source == xParameter || source == yParameter)
        updatePosition();
    else if (source == qParameter || source == enableParameter)
        repaint();
}

juce::String PluginParameterDragger::getTooltip()
{
    auto text = juce::SettableTooltipClient::getTooltip();
    // The IDs are added on each request, so the text follows a later setParameters. The enable
    // parameter is not listed, and with it alone the plain text is returned.
    if (xParameter == nullptr && yParameter == nullptr && qParameter == nullptr)
        return text;
    text << "\r\nParameter automation IDs:";
    const std::pair<PluginParameter*, const char*> lines[] = {
        { xParameter, "X coordinate: " }, { yParameter, "Y coordinate: " }, { qParameter, "Q coordinate: " }
    };
    for (const auto& [p, label] : lines)
        if (p != nullptr)
            text << "\r\n" << label << p->getParameterID();
    return text;
}

//==============================================================================
void PluginParameterDragger::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    // A node without an enable parameter counts as active, and so does a disabled one, whatever
    // its enable value.
    const bool active = enableParameter == nullptr || enableParameter->getStepIndex() != 0 || ! isEnabled();
    auto* graph = dynamic_cast<DraggerGraph*> (getParentComponent());
    const bool selected = graph != nullptr && graph->getSelectedDragger() == this;

    const int s = juce::jmin (getWidth(), getHeight());
    const int ox = (getWidth() - s) / 2, oy = (getHeight() - s) / 2;
    // The circle takes the middle 70 percent of the square: with s = 30 it is 21 wide and starts
    // 4.5 in. The margin leaves room for the arrows.
    const float side = juce::jmax (0.0f, 0.7f * (float) s);
    const juce::Rectangle<float> circle ((float) ox + 0.15f * (float) s, (float) oy + 0.15f * (float) s, side, side);

    const auto main = selected || active ? lookAndFeel->getContentColourFor (*this, false)
                                         : lookAndFeel->getFillColourFor (*this, false, false);
    const auto glyph = lookAndFeel->getPanelColourFor (*this);

    g.setGradientFill (lookAndFeel->createVerticalGradient (main, circle.toNearestInt(), 0.3f));
    g.fillEllipse (circle);
    if (active)
    {
        // The inset never exceeds half the width, so a tiny circle cannot turn inside out.
        const auto rim = circle.reduced (juce::jmin (1.0f, circle.getWidth() * 0.5f));
        g.setGradientFill (lookAndFeel->createVerticalGradient (lightened (main), circle.toNearestInt(), 0.3f));
        g.drawEllipse (rim, 2.0f);
    }
    g.setColour (scaledRgb (main, 0.4f, 0.9f));
    g.drawEllipse (circle, 1.5f);
    paintSymbol (g, glyph, circle);

    if (! isEnabled() || ! isMouseOverOrDragging())
        return;
    // The arrows show the axis the node can still move along.
    const juce::ModifierKeys mods (modifierFlags);
    const bool lockX = DragRule::node.locksHorizontal (mods);
    const bool lockY = DragRule::node.locksVertical (mods);
    const float b = (float) ox, q = (float) s / 4.0f, h = (float) s / 2.0f;
    juce::Path arrows;
    juce::Colour outline;
    if (lockX && ! lockY)
    {
        arrows.addTriangle (b + q, q, b + h, 1.0f, b + 3.0f * q, q);
        outline = scaledRgb (main, 0.5f, 1.0f);
    }
    else if (lockY && ! lockX)
    {
        arrows.addTriangle (b + q, q, b + 1.0f, h, b + q, 3.0f * q);
        arrows.addTriangle (b + 3.0f * q, q, b + (float) s - 1.0f, h, b + 3.0f * q, 3.0f * q);
        outline = scaledRgb (main, 0.4f, 1.0f);
    }
    else
    {
        // With both axes free, or both locked, there is no single direction to show.
        return;
    }
    g.setColour (main);
    g.fillPath (arrows);
    g.setColour (outline);
    g.strokePath (arrows, juce::PathStrokeType (1.5f));
}

void PluginParameterDragger::paintSymbol (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box)
{
    const auto path = makeGlyph (symbol);
    if (path.isEmpty())
        return;
    const float c = box.getWidth();
    // For a circle 21 wide, 4.62 comes off each side and leaves a box of 11.76.
    const auto inner = box.reduced (0.22f * c);
    if (inner.isEmpty())
        return;
    g.setColour (colour);
    // The transform acts on the points before they are stroked, so the line width is in pixels,
    // 2.1 for that circle, however much the glyph is enlarged. Proportions are kept while fitting.
    g.strokePath (path,
                  juce::PathStrokeType (juce::jmax (1.0f, 0.1f * c), juce::PathStrokeType::beveled, juce::PathStrokeType::rounded),
                  path.getTransformToScaleToFit (inner, true));
}
