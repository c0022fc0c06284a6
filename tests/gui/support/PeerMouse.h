#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace krtest
{
/** Puts a component on the desktop (it gets a peer, also with no display) for
    the lifetime of this object, so that mouse events reach it the way the
    operating system delivers them. */
class ScopedOnDesktop
{
public:
    explicit ScopedOnDesktop (juce::Component& component, juce::Rectangle<int> bounds = { 100, 100, 200, 100 });
    ~ScopedOnDesktop();

private:
    // A component deleted while shown leaves the desktop by itself.
    juce::Component::SafePointer<juce::Component> component;
    JUCE_DECLARE_NON_COPYABLE (ScopedOnDesktop)
};

/** Drives a mouse or pen through ComponentPeer::handleMouseEvent and
    handleMouseWheel of the peer that shows a component, so that JUCE's mouse
    source keeps its over, down and drag state as with a real pointer.
    Positions are in the target component's own coordinates. Event times
    advance by stepMs per event (one second unless changed), so separate clicks never make a double
    click; doubleClick sends its two clicks 10 ms apart. */
class PeerMouse
{
public:
    using InputType = juce::MouseInputSource::InputSourceType;

    explicit PeerMouse (juce::Component& target, InputType type = InputType::mouse);

    /** Lets go of any held button and moves away while the target is still on
        the desktop, so that the process-wide mouse source is left idle. */
    ~PeerMouse();

    void moveTo (juce::Point<float> position);
    void press (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void dragTo (juce::Point<float> position);
    void release (juce::Point<float> position);
    void click (juce::Point<float> position);
    void doubleClick (juce::Point<float> position);
    void wheel (juce::Point<float> position, float deltaY, float deltaX = 0.0f);

    /** Holds or lets go of Shift, Ctrl and Alt as a key event does: stores them
        for the following events and tells the peer, which reports them to the
        component under the pointer (modifierKeysChanged). */
    void setKeyModifiers (juce::ModifierKeys keys);

    /** Moves the pointer far outside the target (the component gets mouseExit). */
    void leave();

    /** The centre of the target, in its own coordinates. */
    juce::Point<float> centre() const;

    juce::ModifierKeys keyModifiers; // added to every event (shift, ctrl, alt)

    /** Milliseconds between events; steps of 10..20 ms make quick clicks and
        drags that JUCE does not take for a long press. */
    juce::int64 stepMs = 1000;

private:
    void send (juce::Point<float> position, juce::ModifierKeys buttons, juce::int64 timeStep = -1);
    juce::ComponentPeer& peer() const;
    juce::Point<float> toPeer (juce::Point<float> position) const;

    juce::Component::SafePointer<juce::Component> target;
    InputType type;
    juce::Point<float> lastPosition;
    juce::ModifierKeys heldButtons;
    juce::int64 time;
};
} // namespace krtest
