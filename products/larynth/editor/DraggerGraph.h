#pragma once

#include "DraggerLasso.h"
#include "PluginParameterDragger.h"

#include <gui/graphs/DataGraph.h>

#include <memory>
#include <vector>

class PluginParameter;

/** A DataGraph (logarithmic x) on which circular PluginParameterDragger nodes
    edit parameters. The graph owns its nodes and adds three things to them:
    - one selected node, whose InfoDisplay panel (when enabled) floats below it
      with the node's on/off button and one bar slider per bound value;
    - a DraggerLasso: a drag of more than 9 px on empty space draws a rubber
      band that selects the nodes whose centres it encloses, to move them as a
      group;
    - each node's pixel area, from the ranges of its x and y parameters (a node
      without y parameter moves along the row of the value 0).
    The graph follows its nodes' and their parameters' change messages.
    Message thread only. */
class DraggerGraph : public DataGraph,
                     public juce::ChangeListener
{
public:
    class InfoDisplay;

    DraggerGraph (float xMin, float xMax, float yMin, float yMax);
    ~DraggerGraph() override;

    /** Creates, shows and owns a node with the glyph; it has no parameters yet. */
    PluginParameterDragger* addDragger (juce::uint8 symbol);

    /** Binds node index; false when the index is outside the list or the four
        are the bound ones. The graph listens to each new parameter. */
    bool setDraggerParameters (int index, PluginParameter* x, PluginParameter* y, PluginParameter* q, PluginParameter* enable);

    /** The node's area in pixels: the whole graph for null. */
    virtual juce::Rectangle<float> getDraggerArea (const PluginParameterDragger* node) const;

    void setNodeSize (int size);
    int getNodeSize() const noexcept { return nodeSize; }

    /** Creates the panel hidden at (4, 4) on the first switch on; off detaches it
        and deselects. */
    void setInfoDisplayEnabled (bool shouldBeEnabled);
    bool isInfoDisplayEnabled() const noexcept { return infoDisplayEnabled; }
    InfoDisplay* getInfoDisplay() const noexcept { return infoDisplay.get(); }

    /** Selects a node as a press on it does (attaching the panel when it is
        enabled); -1 deselects as a click on empty space does. */
    void selectNode (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }
    PluginParameterDragger* getSelectedDragger() const;
    bool hasVisibleDraggers() const;

    int getNumDraggers() const noexcept { return (int) draggers.size(); }
    PluginParameterDragger* getDragger (int index) const;

    DraggerLasso& getLasso() noexcept { return lasso; }
    void setLassoEnabled (bool shouldBeEnabled) { lassoEnabled = shouldBeEnabled; }
    bool isLassoEnabled() const noexcept { return lassoEnabled; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;
    bool setRange (float xMin, float xMax, float yMin, float yMax, juce::uint8 scaleMode) override;
    using DataGraph::setRange;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    /** Hides the panel, repaints and forgets the selected node. */
    void deselect();
    bool rubberBandAllowed() const { return hasVisibleDraggers() && lassoEnabled && lasso.isEnabled(); }

    std::unique_ptr<InfoDisplay> infoDisplay;
    bool infoDisplayEnabled = false;
    int selectedIndex = -1;
    std::vector<std::unique_ptr<PluginParameterDragger>> draggers;
    DraggerLasso lasso;
    bool lassoEnabled = true;
    int nodeSize = 20;

private:
    void listen (PluginParameter* parameter, bool shouldListen);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggerGraph)
};
