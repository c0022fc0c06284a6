#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lays a component's juce::Timer onto the vertical blanks of the window the
    component shows in. The window's peer runs a timer of its own at the
    display's rate whether anything is painted or not, and every tick of any
    timer wakes JUCE's timer thread and the message thread; a tick that comes
    in the same wake-up as a blank costs none of its own.

    At each blank, a tick that the timer would bring on a wake-up of its own
    before the next blank is moved onto a blank: brought forward to this one
    when it is due within half a frame, else held back to the next one. Each
    tick thus moves by at most half a frame and the timer keeps its period;
    only periods that are a whole number of frames are moved (a shorter or
    uneven one would change the number of ticks a second). The
    owner calls noteTick() from its timer callback, which also follows the
    component to the peer it is on now (a stand-alone window makes its peer
    again when its title bar changes); the timer's interval reads
    other than the owner set only while a tick is held back. Without a window
    nothing happens. Message thread only; the component and the timer must
    outlive this object. */
class TimerOnVBlank : private juce::ComponentPeer::VBlankListener
{
public:
    TimerOnVBlank (juce::Component& owner, juce::Timer& timer);
    ~TimerOnVBlank() override;

    /** To be called on each tick of the timer. */
    void noteTick();

    /** The timer's interval as the owner set it: while a tick is held back,
        the period it keeps, not the interval the tick was held with. */
    int getInterval() const noexcept;

    /** The period, in whole milliseconds, of the blank timer of the window a
        component shows in: JUCE's peer runs it at the display's rate, 100 Hz
        when the display names none. */
    static int getFrameMs (const juce::Component& component);

private:
    void onVBlank() override;
    void followPeer();

    juce::Component& owner;
    juce::Timer& timer;
    double lastTickMs = 0.0;
    bool ticked = false;
    // While a tick is held back: the interval it was held with and the period.
    int heldInterval = 0, heldPeriod = 0;
    juce::ComponentPeer* peer = nullptr;
};
