#pragma once

#include <core/PluginParameter.h>
#include <gui/controls/DragRule.h>
#include <gui/mixins/MouseEventAnimator.h>
#include <gui/mixins/PluginParameterManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The rotary knob of every editor: a juce::Slider bound to one stepped
    PluginParameter, with a step-exact drag and wheel rule of its own.

    Dragging and the wheel write the parameter's step index directly; the shown
    value follows the parameter through its change messages, so a change from the
    host, undo or a program load moves the knob without writing back. A drag moves
    by DragRule::knob: 0.0025 of the normalised range per pixel of (right - down)
    movement in top-level logical pixels, 0.0005 with Shift; small movements add up
    until they cross a step.
    Every press is one host gesture (juce::Slider's press and release open and close
    it), a double-click or Alt+click resets to the default inside a gesture, and wheel
    steps open none. Unbound, the knob is disabled.

    Message thread only. */
class PluginParameterSlider : public juce::Slider,
                              public MouseEventAnimator,
                              public PluginParameterManager
{
public:
    /** Binds to the parameter (may be null); a non-empty name replaces the
        parameter's name as the component name. */
    explicit PluginParameterSlider (PluginParameter* parameterToBind, const juce::String& componentName = {});
    ~PluginParameterSlider() override;

    /** Called at the end of every press; empty by default. */
    std::function<void()> onMouseDown;

    /** A touch or pen drag that starts horizontally then moves finely: a quarter of
        its horizontal distance at the fine rate. Also repaints on mouse activity.
        Mouse drags are unchanged. */
    void enableTouchFineDrag();
    bool isTouchFineDragEnabled() const noexcept { return touchFineDrag; }

    /** True while Shift is held during hover or drag; product look-and-feels mark
        the knob while it is set. */
    bool isFineMode() const noexcept { return fineMode != 0; }

    static constexpr float rotaryStartAngle = 4.2411504f;
    static constexpr float rotaryEndAngle = 8.325221f;
    static constexpr float wheelRate = 0.15f;
    static constexpr float fineWheelRate = 0.03f;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

    /** Lays the slider out and, under a LookAndFeel_KR, gives the text box the
        justification for the present width: the box is made by setTextBoxStyle,
        which layouts usually call before they set the new bounds. */
    void resized() override;

    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterAssigned() override;

protected:
    // The press and release steps, in the order mouseDown and mouseUp run them;
    // the popup slider runs them around its own window handling.
    void startPressAnimation (const juce::MouseEvent&);
    void storeDragReference (const juce::MouseEvent&);
    void sliderMouseDown (const juce::MouseEvent&);
    void notifyMouseDown();
    void startReleaseAnimation (const juce::MouseEvent&);
    void sliderMouseUp (const juce::MouseEvent&);

    /** The event position in the top-level component's logical coordinates,
        rounded to whole pixels: a sweep is the same distance at every window scale. */
    juce::Point<int> getTopLevelPosition (const juce::MouseEvent&) const;

    /** mouseDrag with the input type given directly: the touch and pen branch of
        the fine drag is decided by it. */
    void dragWithInputType (const juce::MouseEvent&, juce::MouseInputSource::InputSourceType inputType);

    /** The drag step rule: writes the step of the current normalised value moved
        by the rate for the travel, and moves the reference when the step changed. */
    void dragBy (float travel, const DragRule::Rate& rate, juce::Point<int> position);

    juce::Point<int> dragReference;
    juce::uint8 fineMode = 0;

private:
    enum class TouchDragDirection
    {
        undecided,
        horizontal,
        other
    };

    bool touchFineDrag = false;
    TouchDragDirection touchDragDirection = TouchDragDirection::undecided;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterSlider)
};
