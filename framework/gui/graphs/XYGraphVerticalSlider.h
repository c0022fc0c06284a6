#pragma once

#include <gui/graphs/XYGraphSlider.h>

/** The vertical counterpart of XYGraphHorizontalSlider: a horizontal bar
    (2u + 2 high, the graph's full width) at the row of its value, dragged up and
    down by DragRule::handle (upward increases the value; with Shift 0.0005 of
    the normalised range per pixel). Its buttons and value box stand at its left end; its dashed line
    runs to the right inset. The bar stays within the rows the parameter can
    reach. Placement, drag and painting are the base class's, along y. No
    product builds it; it completes the framework's graph sliders. */
class XYGraphVerticalSlider : public XYGraphSlider
{
public:
    XYGraphVerticalSlider (PluginParameter* valueParameter, PluginParameter* enableParameter, PluginParameter* removeParameter);

    void constrainPosition (juce::Point<int>& position) override;
    void updatePosition() override;

    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The value box at the bar's left: (u/2 + left inset, yc - u/2 - 1, 3u - u/2, u + 2),
        its centre kept at least u/2 + 1 pixels inside the graph. */
    juce::Rectangle<int> getValueBox() const;

    /** The x where the dashed line starts, right of the buttons. */
    int getLineStart() const noexcept;
};
