#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The hover and press animation of an animated widget, as a mix-in.

    Holds one value in [-1, 1] that the widget's painting reads: it moves toward
    +1 while the pointer hovers or after a release, toward -1 while pressed and
    back to 0 at rest, each over a given time, stepped by a 40 ms timer that
    follows elapsed time even when callbacks come late. The timer runs only while
    a swing is under way.

    The animator finds its widget by a cast of itself to juce::Component (the
    widget derives from both); a disabled or hidden widget never animates.
    Time comes from a monotonic millisecond counter, replaceable for tests.
    Message thread only.
*/
class MouseEventAnimator : public juce::Timer
{
public:
    enum AnimationType : juce::uint8
    {
        rest = 0,
        hover = 1,
        press = 2,
        release = 3
    };

    MouseEventAnimator() = default;
    ~MouseEventAnimator() override;

    /** Starts a swing toward the type's target (rest 0, hover and release +1,
        press -1) taking durationMs for a swing of 1.0. Durations above 1 step at
        once by one interval and then run the timer; 0 or 1 jump to the target. */
    void startAnimation (juce::uint8 type, int durationMs);

    /** The entry of the widgets' mouse handlers: decides by the event's input
        source (touch and pen have no hover and release to rest over 300 ms). */
    void startFromMouseEvent (juce::uint8 type, int durationMs, const juce::MouseEvent& event);

    /** startFromMouseEvent with the input type given directly. */
    void startFromInputType (juce::uint8 type, int durationMs, juce::MouseInputSource::InputSourceType inputType);

    /** A swing to rest when the widget is enabled and showing, else stop and reset. */
    void fadeToRest (int durationMs);

    /** Value -1 at once when the widget is enabled and showing, else stop and reset. */
    void jumpToPressed();

    /** Stops the timer, rest, value 0, repaints the widget. */
    void resetAnimation();

    float getAnimationValue() const noexcept { return animationValue; }
    juce::uint8 getAnimationType() const noexcept { return animationType; }

    void timerCallback() override;

    /** Milliseconds of the animator clock (a monotonic counter unless replaced). */
    static juce::int64 getCurrentTimeMs();

    /** Replaces the clock of every animator; an empty function restores the
        monotonic counter. For tests. */
    static void setTimeSource (std::function<juce::int64()> source);

    /** Called once when a swing ends (or at the first step when set on a stopped
        animator), then emptied. */
    std::function<void()> onAnimationFinished;

    int intervalMs = 40;
    juce::uint8 animationType = rest;
    int durationMs = 0;
    float animationValue = 0.0f;
    juce::int64 lastStepTimeMs = 0;

private:
    juce::Component* getOwner();
    bool ownerCanAnimate();
    void stopAndReset();

    /** Moves the value by elapsedMs; returns true when the swing has ended. */
    bool step (juce::int64 elapsedMs);

    JUCE_DECLARE_NON_COPYABLE (MouseEventAnimator)
};
