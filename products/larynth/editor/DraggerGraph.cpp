/*
 * Runs an editable graph: it owns the nodes, decides which one is selected and turns mouse events
 * on empty space into a group selection. A node's change message leads through selectNode to the
 * info panel, which attaches to that node; a parameter's message only refits the lasso. A press on
 * the graph itself deselects, a drag feeds the lasso's rubber band and the release collects the
 * enclosed nodes. selectedIndex, with -1 for none, names the node that the panel belongs to.
 */
#include "DraggerGraph.h"

#include "DraggerGraphInfoDisplay.h"

#include <core/PluginParameter.h>

DraggerGraph::DraggerGraph (float xMin, float xMax, float yMin, float yMax)
    : DataGraph (xMin, xMax, yMin, yMax, logarithmicX)
{
    addChildComponent (lasso);
    setWantsKeyboardFocus (true);
}

DraggerGraph::~DraggerGraph()
{
    // The panel must let go of its node here: infoDisplay is declared before draggers, so it is
    // destroyed after the nodes and would otherwise remove itself as listener from a deleted one.
    // Hiding it before attachTo (nullptr) keeps that call from starting a new fade.
    if (infoDisplay != nullptr)
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (infoDisplay.get(), false);
        infoDisplay->setVisible (false);
        infoDisplay->attachTo (nullptr);
    }
    for (auto& node : draggers)
        for (auto* p : { node->getXParameter(), node->getYParameter(), node->getQParameter(), node->getEnableParameter() })
            listen (p, false);
    // Done while the nodes still exist, because it restores their alpha and removes the lasso's
    // listeners from them.
    lasso.clearSelection();
}

void DraggerGraph::listen (PluginParameter* parameter, bool shouldListen)
{
    if (parameter == nullptr)
        return;
    if (shouldListen)
        parameter->addChangeListener (this);
    else
        parameter->removeChangeListener (this);
}

// The node is appended, so its index is the former getNumDraggers(). The returned pointer survives
// later additions, since a growing vector moves only the unique_ptrs, not the nodes; the graph
// keeps ownership.
PluginParameterDragger* DraggerGraph::addDragger (juce::uint8 symbol)
{
    auto node = std::make_unique<PluginParameterDragger>();
    node->setSymbol (symbol);
    node->setVisible (true);
    addAndMakeVisible (*node);
    node->addChangeListener (this);
    // Sized at once, so that a graph that is laid out already need not be again.
    node->setNodeSize (nodeSize);
    draggers.push_back (std::move (node));
    return draggers.back().get();
}

bool DraggerGraph::setDraggerParameters (int index, PluginParameter* x, PluginParameter* y, PluginParameter* q, PluginParameter* enable)
{
    auto* node = getDragger (index);
    if (node == nullptr)
        return false;
    if (node->getXParameter() == x && node->getYParameter() == y && node->getQParameter() == q && node->getEnableParameter() == enable)
        return false;
    // The old four are released before setParameters replaces them, as they are read back from the
    // node itself.
    for (auto* p : { node->getXParameter(), node->getYParameter(), node->getQParameter(), node->getEnableParameter() })
        listen (p, false);
    node->setParameters (x, y, q, enable);
    for (auto* p : { x, y, q, enable })
        listen (p, true);
    return true;
}

juce::Rectangle<float> DraggerGraph::getDraggerArea (const PluginParameterDragger* node) const
{
    if (node == nullptr)
        return getLocalBounds().toFloat();
    const auto* xp = node->getXParameter();
    const float left = xToPixel (xp != nullptr ? xp->getMinimum() : getXMin(), false, true);
    const float right = xToPixel (xp != nullptr ? xp->getMaximum() : getXMax(), false, true);
    float top, bottom;
    if (const auto* yp = node->getYParameter())
    {
        top = yToPixel (yp->getMaximum(), false, true);
        bottom = yToPixel (yp->getMinimum(), false, true);
    }
    else
    {
        // A zero-height area: DraggerLasso::limitDelta then allows no vertical travel, for this
        // node and so for a whole group that contains it.
        top = bottom = yToPixel (0.0f, false, true);
    }
    return { left, top, right - left, bottom - top };
}

void DraggerGraph::setNodeSize (int size)
{
    if (size == nodeSize)
        return;
    nodeSize = size;
    resized();
    // The graph's own bounds have not changed, so JUCE does not tell the lasso; it is asked to
    // refit by hand.
    if (lasso.isVisible())
        lasso.parentSizeChanged();
}

void DraggerGraph::setInfoDisplayEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == infoDisplayEnabled)
        return;
    infoDisplayEnabled = shouldBeEnabled;
    if (! shouldBeEnabled)
    {
        if (infoDisplay != nullptr)
            infoDisplay->attachTo (nullptr);
        selectedIndex = -1;
        return;
    }
    if (infoDisplay == nullptr)
    {
        infoDisplay = std::make_unique<InfoDisplay>();
        infoDisplay->setTopLeftPosition (4, 4);
        infoDisplay->setUnitSize (getLabelFontHeight());
        addChildComponent (*infoDisplay);
    }
}

PluginParameterDragger* DraggerGraph::getSelectedDragger() const
{
    return getDragger (selectedIndex);
}

PluginParameterDragger* DraggerGraph::getDragger (int index) const
{
    return index >= 0 && index < (int) draggers.size() ? draggers[(size_t) index].get() : nullptr;
}

bool DraggerGraph::hasVisibleDraggers() const
{
    for (const auto& node : draggers)
        if (node->isVisible() && node->getAlpha() > 0.0f)
            return true;
    return false;
}

void DraggerGraph::deselect()
{
    if (infoDisplay != nullptr)
        infoDisplay->attachTo (nullptr);
    // Looked up before selectedIndex is cleared, or the node that loses the selection would not be
    // repainted.
    if (auto* previous = getSelectedDragger())
        previous->repaint();
    selectedIndex = -1;
}

void DraggerGraph::selectNode (int index)
{
    auto* node = getDragger (index);
    if (node == nullptr)
    {
        deselect();
        lookAndFeelChanged();
        return;
    }
    // A repeated message from the selected node ends here while its panel is open; with the panel
    // hidden or absent the selection runs through again.
    if (index == selectedIndex && infoDisplay != nullptr && infoDisplay->isVisible())
        return;
    if (auto* previous = getSelectedDragger())
        previous->repaint();
    selectedIndex = index;
    node->repaint();
    if (infoDisplayEnabled && infoDisplay != nullptr)
    {
        infoDisplay->attachTo (node);
        infoDisplay->setUnitSize (getLabelFontHeight());
    }
    lookAndFeelChanged();
}

//==============================================================================
void DraggerGraph::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A node moved by automation or by its panel keeps the lasso around the group.
    if (lasso.isVisible())
        lasso.fitToSelection();
    if (! infoDisplayEnabled || infoDisplay == nullptr)
        return;
    for (int i = 0; i < (int) draggers.size(); ++i)
    {
        auto* node = draggers[(size_t) i].get();
        // Parameters send to this callback too. Their messages match no node, so they select
        // nothing.
        if (static_cast<juce::ChangeBroadcaster*> (node) != source)
            continue;
        // Pressing a node of a group does not open its panel.
        if (lasso.isSelected (node))
            return;
        selectNode (i);
        return;
    }
}

void DraggerGraph::mouseDown (const juce::MouseEvent&)
{
    deselect();
    // Hides the old lasso as well, which gives updateRubberBand the hidden state from which it
    // measures its threshold.
    if (rubberBandAllowed())
        lasso.clearSelection();
}

void DraggerGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (rubberBandAllowed())
        lasso.updateRubberBand (event);
}

void DraggerGraph::mouseUp (const juce::MouseEvent&)
{
    // A lasso still hidden means the drag never passed the threshold. When the band encloses no
    // node, fitToSelection finds an empty selection and hides it again.
    if (rubberBandAllowed() && lasso.isVisible())
    {
        lasso.selectDraggersInside();
        lasso.fitToSelection();
    }
}

void DraggerGraph::enablementChanged()
{
    DataGraph::enablementChanged();
    if (! isEnabled())
        deselect();
    repaint();
}

void DraggerGraph::resized()
{
    DataGraph::resized();
    for (auto& node : draggers)
    {
        // The new size goes in at the old corner first, so that updatePosition already works with
        // it.
        node->setBounds (node->getX(), node->getY(), nodeSize, nodeSize);
        node->updatePosition();
    }
    if (infoDisplay != nullptr && infoDisplayEnabled && getSelectedDragger() != nullptr)
        infoDisplay->setUnitSize (getLabelFontHeight());
}

bool DraggerGraph::setRange (float newXMin, float newXMax, float newYMin, float newYMax, juce::uint8 newScaleMode)
{
    if (! DataGraph::setRange (newXMin, newXMax, newYMin, newYMax, newScaleMode))
        return false;
    markAllSeriesDirty();
    if (lasso.isVisible())
        lasso.parentSizeChanged();
    return true;
}
