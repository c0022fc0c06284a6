#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PluginParameterDragger;

/** The rubber band of a DraggerGraph and the group it selects.

    While the user drags on empty graph space it is a click-through rectangle
    from the press point to the pointer. On release it keeps the nodes whose
    centres lie inside, shrinks to them and pulses their alpha (80 ms timer);
    from then on it takes presses, which it passes on to every selected node,
    and drags, which move the whole group in whole pixels and write the nodes'
    x and y parameters. A group move stops for all nodes as soon as one of them
    reaches the edge of its area, so the nodes keep their spacing. The nodes'
    DragRule::node applies: Shift moves the group a quarter of the pointer's
    travel, Control vertically only, Alt horizontally only.

    It watches its nodes: when a selected node moves other than by the group
    move (rebound to other parameters, a parameter change message from
    automation, undo or the node panel, a resize), every item takes its node's
    current position and the lasso fits around them again, so a group move
    always starts from where the nodes are. Message thread only; it paints
    nothing without a LookAndFeel_KR. */
class DraggerLasso : public juce::Component,
                     public juce::Timer,
                     private juce::ComponentListener
{
public:
    struct Item
    {
        PluginParameterDragger* node = nullptr;
        juce::Point<int> position; // the node's top-left corner in the graph, kept to where the node is
    };

    DraggerLasso();
    ~DraggerLasso() override;

    /** Restores the nodes' alpha, empties the selection and hides the lasso. */
    void clearSelection();
    /** Keeps every enabled, visible node of the parent whose centre lies inside. */
    void selectDraggersInside();
    /** Shrinks to the union of the selected nodes' squares and starts the pulse;
        with an empty selection clears it. */
    void fitToSelection();
    /** When enabled and visible: selectDraggersInside, then fitToSelection. */
    void refreshSelection();
    bool isSelected (const PluginParameterDragger* node) const;
    const std::vector<Item>& getSelection() const noexcept { return selection; }

    /** The rubber-band step of the graph's drag: visible beyond 9 px of travel,
        then spanning the press point and the pointer. */
    void updateRubberBand (const juce::MouseEvent& event);
    /** A move limited so that no selected node's centre leaves its area,
        truncated toward zero. */
    juce::Point<float> limitDelta (juce::Point<float> delta) const;
    int getArrowSize() const;

    float getPulsePhase() const noexcept { return pulsePhase; }
    int getModifierFlags() const noexcept { return modifierFlags; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void parentSizeChanged() override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    static constexpr int pulseIntervalMs = 80;

private:
    bool canForward() const { return isEnabled() && isVisible(); }
    void forgetNodes();
    void followNodes();
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;

    std::vector<Item> selection;
    juce::Point<float> lastPointer;
    int modifierFlags = 0;
    float pulsePhase = 0.0f;
    bool movingGroup = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggerLasso)
};
