#pragma once

#include "DraggerGraph.h"

#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterSlider.h>

#include <array>

/** The selected node's floating panel: a pin and an on/off button in a column
    and one bar slider per bound x, y and q parameter. Pinned (the default) it
    sits centred below its node, or above it when there is no room below, and
    follows the node; dragged by hand it unpins and stays where it was put until
    the pin is switched on again. It always keeps 4 px from its parent's edges.
    Detached, it fades out over 500 ms (at once without a display). Everything
    is laid out from one unit: 117 x 88 px at 16 with all widgets shown.
    Message thread only; it paints nothing without a LookAndFeel_KR. */
class DraggerGraph::InfoDisplay : public juce::Component,
                                  public juce::ComponentDragger,
                                  public juce::ComponentBoundsConstrainer,
                                  public juce::ComponentListener,
                                  public juce::Button::Listener
{
public:
    InfoDisplay();
    ~InfoDisplay() override;

    /** Binds the widgets to a node's parameters and shows the panel; null
        unbinds them and fades the panel out. */
    void attachTo (PluginParameterDragger* node);
    PluginParameterDragger* getAttachedNode() const noexcept { return node; }

    void updateLayout();
    void setUnitSize (int size);
    int getUnitSize() const noexcept { return unit; }
    /** Below (or above) the node when attached and pinned; then the 4 px rule. */
    void updatePosition();

    PluginParameterToggleButton& getEnableButton() noexcept { return *enableButton; }
    PluginParameterToggleButton& getPinButton() noexcept { return *pinButton; }
    /** 0 x, 1 y, 2 q. */
    PluginParameterSlider& getSlider (int index) noexcept { return *sliders[(size_t) juce::jlimit (0, 2, index)]; }

    static constexpr int fadeOutMs = 500;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

private:
    void applyConstraint();

    std::unique_ptr<PluginParameterToggleButton> enableButton;
    std::array<std::unique_ptr<PluginParameterSlider>, 3> sliders;
    std::unique_ptr<PluginParameterToggleButton> pinButton;
    int unit = 16;
    PluginParameterDragger* node = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoDisplay)
};
