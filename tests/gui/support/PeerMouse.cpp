/*
 * Plays a pointer by handing events to the peer that shows the target. Moves, presses and releases
 * go through send, which advances the event time, remembers the position and sets the process-wide
 * modifiers before the peer sees the event. The held buttons last from press to release, so moves
 * in between arrive as drags. The target has to be on the desktop while events are sent.
 */
#include "PeerMouse.h"

namespace krtest
{
ScopedOnDesktop::ScopedOnDesktop (juce::Component& c, juce::Rectangle<int> bounds)
    : component (&c)
{
    c.setBounds (bounds);
    c.setVisible (true);
    c.addToDesktop (0);
}

ScopedOnDesktop::~ScopedOnDesktop()
{
    if (component != nullptr)
        component->removeFromDesktop();
}

PeerMouse::PeerMouse (juce::Component& t, InputType inputType)
    : target (&t)
    , type (inputType)
    , time (juce::Time::currentTimeMillis())
{
}

PeerMouse::~PeerMouse()
{
    // Releases before leaving, because leave sends the held buttons and would otherwise be a drag.
    // A target that is deleted or off the desktop gets no events.
    if (target != nullptr && target->getPeer() != nullptr)
    {
        if (heldButtons.isAnyMouseButtonDown())
            release (lastPosition);
        leave();
    }
    juce::ModifierKeys::currentModifiers = {};
}

juce::ComponentPeer& PeerMouse::peer() const
{
    auto* p = target->getPeer();
    jassert (p != nullptr); // the target must be on the desktop (see ScopedOnDesktop)
    return *p;
}

juce::Point<float> PeerMouse::toPeer (juce::Point<float> position) const
{
    auto& top = peer().getComponent();
    return top.getLocalPoint (target.getComponent(), position);
}

juce::Point<float> PeerMouse::centre() const
{
    return target->getLocalBounds().toFloat().getCentre();
}

void PeerMouse::send (juce::Point<float> position, juce::ModifierKeys buttons, juce::int64 timeStep)
{
    // A negative step stands for stepMs; zero is taken as given.
    time += timeStep < 0 ? stepMs : timeStep;
    lastPosition = position;
    // Button bits come from the argument alone, key bits from keyModifiers alone.
    const auto mods = keyModifiers.withoutMouseButtons().withFlags (buttons.getRawFlags());
    // A pointer other than a mouse presses at 0.5 while a button is down and 0 otherwise.
    const float pressure = type == InputType::mouse ? juce::MouseInputSource::defaultPressure : (buttons.isAnyMouseButtonDown() ? 0.5f : 0.0f);
    juce::ModifierKeys::currentModifiers = mods;
    peer().handleMouseEvent (type, toPeer (position), mods, pressure, juce::MouseInputSource::defaultOrientation, time);
}

void PeerMouse::moveTo (juce::Point<float> position)
{
    send (position, heldButtons);
}

void PeerMouse::press (juce::Point<float> position, juce::ModifierKeys buttons)
{
    // Arrive first, as a real pointer does.
    send (position, {});
    heldButtons = buttons;
    send (position, heldButtons);
}

void PeerMouse::dragTo (juce::Point<float> position)
{
    send (position, heldButtons);
}

void PeerMouse::release (juce::Point<float> position)
{
    // An event without buttons is what tells JUCE's mouse source that the button went up.
    heldButtons = {};
    send (position, {});
}

void PeerMouse::click (juce::Point<float> position)
{
    press (position);
    release (position);
}

void PeerMouse::doubleClick (juce::Point<float> position)
{
    send (position, {});
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The presses fall 10 and 30 ms after the arrival, close enough for a double click.
    send (position, left, 10);
    send (position, {}, 10);
    send (position, left, 10);
    send (position, {}, 10);
}

void PeerMouse::wheel (juce::Point<float> position, float deltaY, float deltaX)
{
    send (position, heldButtons);
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    time += 1000;
    peer().handleMouseWheel (type, toPeer (position), time, details);
}

void PeerMouse::setKeyModifiers (juce::ModifierKeys keys)
{
    keyModifiers = keys.withoutMouseButtons();
    juce::ModifierKeys::currentModifiers = keyModifiers.withFlags (heldButtons.getRawFlags());
    peer().handleModifierKeysChange();
}

void PeerMouse::leave()
{
    // A null source means screen coordinates; send converts the result back to the peer's.
    const auto outside = target->getLocalPoint (nullptr, juce::Point<float> (-5000.0f, -5000.0f));
    send (outside, heldButtons);
}
} // namespace krtest
