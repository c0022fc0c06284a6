/*
 * Selects a group of nodes with a rubber band and then moves them as one. While the band is drawn
 * the lasso lets clicks through and the graph feeds it with updateRubberBand; selectDraggersInside
 * then fills selection, and fitToSelection wraps the nodes, takes over the mouse and starts the
 * pulse. From then on the lasso's own mouse methods act on the selected nodes. A node in selection
 * also has the lasso as its component listener, so the two must be added and removed together.
 */
#include "DraggerLasso.h"

#include "DraggerGraph.h"
#include "PluginParameterDragger.h"

#include <gui/controls/DragRule.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>
#include <cmath>

namespace
{
// Three sides make a triangle; JUCE measures the angle clockwise from the top, so 0 points up and
// halfPi to the right.
void addArrow (juce::Path& path, juce::Point<float> centre, float radius, float angle)
{
    path.addPolygon (centre, 3, radius, angle);
}
} // namespace

DraggerLasso::DraggerLasso()
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);
}

DraggerLasso::~DraggerLasso()
{
    forgetNodes();
}

void DraggerLasso::forgetNodes()
{
    for (auto& item : selection)
        item.node->removeComponentListener (this);
    selection.clear();
}

void DraggerLasso::clearSelection()
{
    stopTimer();
    // Alpha is restored while the list still names the nodes; forgetNodes alone would leave them
    // at the last alpha of the pulse.
    for (auto& item : selection)
        item.node->setAlpha (1.0f);
    forgetNodes();
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

void DraggerLasso::selectDraggersInside()
{
    forgetNodes();
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const auto area = getBounds();
    for (auto* child : parent->getChildren())
    {
        auto* node = dynamic_cast<PluginParameterDragger*> (child);
        if (node == nullptr || ! node->isEnabled() || ! node->isVisible())
            continue;
        // A node counts by its centre, in the parent's coordinates that both bounds share.
        // contains leaves out the right and bottom edges: a 20 px node at x = 30 has its centre at
        // 40 and is missed by a lasso that ends at 40.
        const juce::Point<int> centre (node->getX() + node->getWidth() / 2, node->getY() + node->getHeight() / 2);
        if (area.contains (centre))
        {
            selection.push_back ({ node, node->getPosition() });
            node->addComponentListener (this);
        }
    }
}

void DraggerLasso::followNodes()
{
    for (auto& item : selection)
        item.position = item.node->getPosition();
    fitToSelection();
}

void DraggerLasso::componentMovedOrResized (juce::Component&, bool, bool)
{
    // The group move places its nodes itself and moves the lasso after them.
    if (! movingGroup && isVisible())
        followNodes();
}

void DraggerLasso::componentBeingDeleted (juce::Component& component)
{
    const auto wasSelected = std::remove_if (selection.begin(), selection.end(),
                                             [&component] (const Item& item) { return item.node == &component; });
    if (wasSelected == selection.end())
        return;
    // Erased before fitToSelection, which would otherwise ask the half-destroyed node for its
    // square.
    selection.erase (wasSelected, selection.end());
    component.removeComponentListener (this);
    if (isVisible())
        fitToSelection();
}

void DraggerLasso::fitToSelection()
{
    // This is also how the last deletion or a band around nothing hides the lasso.
    if (selection.empty())
    {
        clearSelection();
        return;
    }
    juce::Rectangle<int> bounds;
    for (const auto& item : selection)
    {
        const auto square = item.node->getNodeSquare();
        if (square.getWidth() <= 0)
            continue;
        bounds = bounds.isEmpty() ? square : bounds.getUnion (square);
    }
    setBounds (bounds);
    setInterceptsMouseClicks (true, false);
    // A refit can come while the group is already pulsing, so a running timer keeps its phase.
    if (! isTimerRunning())
    {
        pulsePhase = 0.0f;
        startTimer (pulseIntervalMs);
    }
}

void DraggerLasso::refreshSelection()
{
    if (! isEnabled() || ! isVisible())
        return;
    selectDraggersInside();
    fitToSelection();
}

bool DraggerLasso::isSelected (const PluginParameterDragger* node) const
{
    for (const auto& item : selection)
        if (item.node == node)
            return true;
    return false;
}

void DraggerLasso::updateRubberBand (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    const auto press = event.mouseDownPosition;
    if (! isVisible())
    {
        const int dx = juce::roundToInt (event.position.x - press.x);
        const int dy = juce::roundToInt (event.position.y - press.y);
        // The travel is judged only while the lasso is hidden: 9 px do nothing, 10 on either axis
        // show it, and then it stays even when the pointer comes back.
        if (std::abs (dx) > 9 || std::abs (dy) > 9)
            setVisible (true);
    }
    if (! isVisible())
        return;
    const auto start = press.roundToInt();
    const auto now = event.getPosition();
    // Works for drags in any direction: a press at (100, 80) and the pointer at (60, 120) give the
    // corner (60, 80) and 40 x 40 px.
    setBounds (juce::jmin (start.x, now.x), juce::jmin (start.y, now.y), std::abs (now.x - start.x), std::abs (now.y - start.y));
}

juce::Point<float> DraggerLasso::limitDelta (juce::Point<float> delta) const
{
    auto* graph = dynamic_cast<DraggerGraph*> (getParentComponent());
    for (const auto& item : selection)
    {
        auto* node = item.node;
        const auto area = graph != nullptr ? graph->getDraggerArea (node) : juce::Rectangle<float>();
        const juce::Point<float> c ((float) node->getX() + (float) node->getWidth() * 0.5f,
                                    (float) node->getY() + (float) node->getHeight() * 0.5f);
        const float xLow = area.getX() - c.x, xHigh = area.getRight() - c.x;
        // Each node can cut the delta further, so the first one to reach its area's edge stops the
        // group: a centre at 90 in an area from 20 to 100 turns a travel of 30 into 10. An area
        // without extent on an axis blocks that axis.
        delta.x = xLow < xHigh ? juce::jlimit (xLow, xHigh, delta.x) : 0.0f;
        const float yLow = area.getY() - c.y, yHigh = area.getBottom() - c.y;
        delta.y = yLow < yHigh ? juce::jlimit (yLow, yHigh, delta.y) : 0.0f;
    }
    // Cut towards zero, as rounding up could carry a node past the limit.
    return { std::trunc (delta.x), std::trunc (delta.y) };
}

int DraggerLasso::getArrowSize() const
{
    if (selection.empty() || selection.front().node == nullptr)
        return 16;
    return juce::roundToInt (0.4f * (float) selection.front().node->getWidth());
}

//==============================================================================
void DraggerLasso::mouseDown (const juce::MouseEvent& event)
{
    if (! canForward())
        return;
    // Kept in the parent's coordinates, because the lasso moves under the pointer and its own
    // coordinates move with it.
    if (auto* parent = getParentComponent())
        lastPointer = event.getEventRelativeTo (parent).position;
    for (const auto& item : selection)
        item.node->mouseDown (event.getEventRelativeTo (item.node));
}

void DraggerLasso::mouseDrag (const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();
    if (! canForward() || parent == nullptr)
        return;
    const auto p = event.getEventRelativeTo (parent).position;
    auto delta = limitDelta (p - lastPointer);

    // The nodes' own rule: a locked axis stays, Shift moves at a quarter.
    const auto gains = DragRule::node.positionGains (juce::ModifierKeys (modifierFlags));
    delta = { delta.x * gains.x, delta.y * gains.y };
    const int dx = (int) delta.x, dy = (int) delta.y;
    // lastPointer is left alone here, so travel too small for a whole pixel adds up over the next
    // events.
    if (dx == 0 && dy == 0)
        return;

    // Each node moves from where it is. The nodes' own gestures stay closed:
    // a group move writes the values only.
    const juce::ScopedValueSetter<bool> placingNodes (movingGroup, true);
    for (auto& item : selection)
    {
        item.position = item.node->getPosition() + juce::Point<int> (dx, dy);
        item.node->setTopLeftPosition (item.position);
        item.node->applyPositionToParameters();
    }

    // The reference advances by the pointer travel the group move stands for;
    // on a locked axis it follows the pointer.
    lastPointer.x = gains.x == 0.0f ? p.x : lastPointer.x + (float) dx / gains.x;
    // With Shift, 6 px of travel become 1.5 and move the nodes by 1; the reference advances by 1 /
    // 0.25 = 4 and the other 2 px count next time. At an edge it lags behind in the same way, so
    // the group waits until the pointer has come back.
    lastPointer.y = gains.y == 0.0f ? p.y : lastPointer.y + (float) dy / gains.y;
    setTopLeftPosition (getX() + dx, getY() + dy);
}

void DraggerLasso::mouseUp (const juce::MouseEvent& event)
{
    if (! canForward())
        return;
    for (const auto& item : selection)
        item.node->mouseUp (event.getEventRelativeTo (item.node));
}

void DraggerLasso::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! canForward())
        return;
    for (const auto& item : selection)
        item.node->mouseWheelMove (event, wheel);
}

void DraggerLasso::mouseExit (const juce::MouseEvent&)
{
    if (modifierFlags != 0)
    {
        // Keys held when the pointer leaves could otherwise still lock an axis in a later drag.
        modifierFlags = 0;
        repaint();
    }
}

void DraggerLasso::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    modifierFlags = modifiers.getRawFlags();
    repaint();
}

void DraggerLasso::parentSizeChanged()
{
    if (isVisible())
        followNodes();
}

void DraggerLasso::timerCallback()
{
    pulsePhase += 0.05f;
    // One cycle takes 20 ticks and alpha runs between 0.35 and 0.95. It never reaches 0, so
    // DraggerGraph::hasVisibleDraggers goes on counting the selected nodes.
    const float alpha = 0.65f + 0.3f * std::cos (juce::MathConstants<float>::twoPi * pulsePhase);
    for (const auto& item : selection)
        item.node->setAlpha (alpha);
}

//==============================================================================
void DraggerLasso::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    const bool hover = isMouseOverOrDragging();
    const float w = (float) getWidth(), h = (float) getHeight();

    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha (hover ? 0.3f : 0.15f));
    g.fillRect (getLocalBounds());

    // Dashed edges, one line width inside so that the whole width shows.
    const float dashes[] = { 4.0f, 5.0f };
    g.setColour (findColour (LookAndFeel_KR::textColourId).withAlpha (hover ? 0.8f : 0.5f));
    const juce::Line<float> edges[] = { { 0.0f, 1.0f, w, 1.0f }, { 0.0f, h - 1.0f, w, h - 1.0f },
                                        { 1.0f, 0.0f, 1.0f, h }, { w - 1.0f, 0.0f, w - 1.0f, h } };
    for (const auto& edge : edges)
        g.drawDashedLine (edge, dashes, 2, 2.0f);

    if (! hover)
        return;
    const juce::ModifierKeys mods (modifierFlags);
    const bool lockX = DragRule::node.locksHorizontal (mods);
    const bool lockY = DragRule::node.locksVertical (mods);
    const float r = (float) getArrowSize() / 2.0f;
    juce::Path arrows;
    if (lockX && ! lockY)
        addArrow (arrows, { w / 2.0f, r }, r, 0.0f);
    else if (lockY && ! lockX)
    {
        addArrow (arrows, { r, h / 2.0f }, r, -juce::MathConstants<float>::halfPi);
        addArrow (arrows, { w - r, h / 2.0f }, r, juce::MathConstants<float>::halfPi);
    }
    // With both axes locked or neither, no arrow was added and nothing more is drawn.
    if (arrows.isEmpty())
        return;
    g.setColour (findColour (LookAndFeel_KR::textColourId));
    g.fillPath (arrows);
    g.setColour (findColour (LookAndFeel_KR::backgroundColourId));
    g.strokePath (arrows, juce::PathStrokeType (1.4f));
}
