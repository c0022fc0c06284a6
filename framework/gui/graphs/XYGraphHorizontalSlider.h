#pragma once

#include <gui/graphs/XYGraphSlider.h>

/** An XYGraphSlider that stands as a vertical bar three units wide over the whole
    height of its graph at the x of its value, and is dragged left and right by
    DragRule::handle: the bar's centre follows the pointer exactly, or with Shift
    by 0.0005 of the normalised range per pixel. A value outside the graph's x
    range stands at the nearest end; the bar stays within the columns the
    parameter can reach. Placement, drag and painting are the base class's,
    along x; this class lays out its buttons and says where its line runs. */
class XYGraphHorizontalSlider : public XYGraphSlider
{
public:
    XYGraphHorizontalSlider (PluginParameter* valueParameter, PluginParameter* enableParameter, PluginParameter* removeParameter);

    void constrainPosition (juce::Point<int>& position) override;
    void updatePosition() override;

    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The y where the line starts, below the buttons. */
    int getLineTop() const noexcept;
};
