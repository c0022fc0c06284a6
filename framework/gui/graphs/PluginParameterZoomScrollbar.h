#pragma once

#include <core/PluginParameter.h>
#include <gui/mixins/MouseEventAnimator.h>
#include <gui/touch/MultiTouchManager.h>

/** The common body of the horizontal and vertical zoom scroll bars: a strip over
    the visible part [s, t] of a whole range, where s and t are the normalised
    values of two stepped parameters (start and end).

    Dragging the middle moves the range, dragging an end resizes it, two moving
    touches move both ends at once (pinch), the wheel pans and a double-click
    shows everything. A drag opens one host gesture on each parameter from its
    first movement to the release; every write goes through
    PluginParameter::setStepIndex, so host and undo hear moves, pinches, wheel and
    double-click. Whenever either parameter changes the bar passes the range, in
    the parameters' real values, to its target when end > start.

    The vertical bar runs from the bottom (start) to the top (end). Message
    thread only.
*/
class PluginParameterZoomScrollbar : public juce::Component,
                                     public juce::SettableTooltipClient,
                                     public juce::ChangeListener,
                                     public MouseEventAnimator,
                                     public MultiTouchManager
{
public:
    enum class Axis
    {
        horizontal,
        vertical
    };

    enum DragMode : juce::uint8
    {
        noDrag = 0,
        startEdgeDrag,
        endEdgeDrag,
        moveDrag,
        pinchDrag
    };

    ~PluginParameterZoomScrollbar() override;

    /** Passes the parameters' range to the target and repaints. */
    virtual void refresh();

    /** One drag step from the touch slots' state: decides the mode on the first
        movement (from where the pointer was pressed), then runs it. The mouse
        handler calls it after taking the event into its touch slot; where no
        real touch exists (tests) it follows the MultiTouchManager intake calls.
        fine picks the fine rate of DragRule::zoomBar. */
    void updateDrag (bool fine);

    /** Ends a drag: the mode back to none (closing the host gestures) and all
        touch slots cleared, as on release. */
    void endDrag();

    DragMode getDragMode() const noexcept { return dragMode; }
    Axis getAxis() const noexcept { return axis; }
    PluginParameter* getStartParameter() const noexcept { return startParameter; }
    PluginParameter* getEndParameter() const noexcept { return endParameter; }

    /** Along-axis length L, thickness T, grab margin g = T / 4 / L (as a fraction). */
    int getLength() const noexcept;
    int getThickness() const noexcept;
    float getGrabMargin() const noexcept;

    /** The fraction of the whole range at a pointer position, clamped to 0..1. */
    float positionToFraction (juce::Point<float> position) const noexcept;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    PluginParameterZoomScrollbar (Axis axis, PluginParameter* start, PluginParameter* end);

    virtual void dragStartEdge (float displacement, float speed);
    virtual void dragEndEdge (float displacement, float speed);
    virtual void dragWhole (float displacement, float speed);
    virtual void dragPinch (float speed);

    /** Hands the range to the bar's own kind of target. */
    virtual void passRangeToTarget (float start, float end) = 0;

    void updateTarget();
    void setDragMode (DragMode mode);

    /** Normalised values of the two parameters (0 and 1 when missing). */
    float getStart() const noexcept;
    float getEnd() const noexcept;

    /** Pointer displacement along the axis in pixels: the mean of the down
        pointers, rightward or upward positive. */
    float getDisplacement() const noexcept;
    int getAlongAxisDelta (int sourceIndex) const noexcept;

    static void setNormalised (PluginParameter* parameter, float normalisedValue);

    const Axis axis;
    PluginParameter* startParameter = nullptr;
    PluginParameter* endParameter = nullptr;
    DragMode dragMode = noDrag;
    float startAtDragBegin = 0.0f, endAtDragBegin = 1.0f;
    float edgeReference = 0.0f;

private:
    bool isUsable() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterZoomScrollbar)
};
