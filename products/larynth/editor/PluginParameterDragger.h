#pragma once

#include <gui/mixins/MouseEventAnimator.h>
#include <gui/touch/MultiTouchManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

class PluginParameter;

/** One draggable node of a DraggerGraph: a small circular handle bound to up to
    four stepped parameters. Its centre shows the x and y parameters in the
    graph's coordinates and dragging it writes them inside one host gesture
    (DragRule::node: Shift a quarter of the speed, Control vertical only, Alt
    horizontal only);
    the wheel and a two-finger pinch change the third (q) parameter; a left press
    switches the enable parameter on, a right press off; a double click resets
    all four. After every write the node re-places itself on the parameters'
    stepped values, so it never sits between steps.

    Every press sends a change message (the graph selects the node). Without a
    DraggerGraph parent the node neither moves nor writes x and y. Unbound
    parameters are skipped everywhere. Message thread only. */
class PluginParameterDragger : public juce::Component,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster,
                               public juce::SettableTooltipClient,
                               public MouseEventAnimator
{
public:
    enum DragMode : juce::uint8
    {
        noDrag = 0,
        dragging = 1,
        pinching = 2
    };

    PluginParameterDragger();
    ~PluginParameterDragger() override;

    /** Binds the four (each may be null); false when none differs. */
    bool setParameters (PluginParameter* x, PluginParameter* y, PluginParameter* q, PluginParameter* enable);
    PluginParameter* getXParameter() const noexcept { return xParameter; }
    PluginParameter* getYParameter() const noexcept { return yParameter; }
    PluginParameter* getQParameter() const noexcept { return qParameter; }
    PluginParameter* getEnableParameter() const noexcept { return enableParameter; }

    /** Puts the centre on the parameters' values inside the graph's area for it. */
    void updatePosition();
    /** Writes the centre's position (x + w / 2, y + h / 2, the point that
        updatePosition places) to the x and y parameters. */
    void applyPositionToParameters();

    /** Glyph 0..11 (0 and above 11 draw nothing). */
    void setSymbol (juce::uint8 newSymbol);
    juce::uint8 getSymbol() const noexcept { return symbol; }

    void setNodeSize (int size);
    /** The largest square centred in the node's bounds, in the parent's coordinates. */
    juce::Rectangle<int> getNodeSquare() const;

    void setDragMode (juce::uint8 mode, const juce::MouseEvent& event);
    juce::uint8 getRequestedDragMode() const;
    juce::uint8 getDragMode() const noexcept { return dragMode; }

    /** Spread of the leftmost and rightmost moving touches now over at the start
        (each at least 10 px); 1 unless exactly two touches move. */
    float horizontalPinchFactor() const;

    MultiTouchManager& getTouchTable() noexcept { return touchTable; }
    int getModifierFlags() const noexcept { return modifierFlags; }
    juce::Point<float> getLastPointerPosition() const noexcept { return lastPointer; }

    void paintSymbol (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box);

    bool resetOnDoubleClick = true;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void parentSizeChanged() override;

    virtual void dragNode (const juce::MouseEvent& event);
    virtual void pinchNode();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    juce::String getTooltip() override;

private:
    void forEachGestureParameter (bool begin);

    PluginParameter* xParameter = nullptr;
    PluginParameter* yParameter = nullptr;
    PluginParameter* qParameter = nullptr;
    PluginParameter* enableParameter = nullptr;
    MultiTouchManager touchTable;
    juce::uint8 symbol = 0;
    juce::Point<float> lastPointer { -1.0f, -1.0f };
    int modifierFlags = 0;
    juce::uint8 dragMode = noDrag;
    float qAtDragStart = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterDragger)
};
