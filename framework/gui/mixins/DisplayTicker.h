#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Calls a function at an interval on the message thread, as a juce::Timer
    does, for a component's live display. While the component is on a window
    the ticks ride on that window's vertical-blank callbacks, which come
    whether or not anything listens, so ticking wakes the message thread no
    more often than the window already does (and what a tick repaints is drawn
    in the same pass). Off any window a juce::Timer at the interval stands in.

    On vertical blanks a tick comes at the first blank less than half a frame
    before it is due, and the next is due one interval after that due time:
    at any refresh rate the ticks keep the interval on average, each within
    half a frame. JUCE tells a component nothing when its window is taken
    off the desktop, so from then until its next hierarchy change (a new
    window, a new parent) the ticker is quiet: it has nothing on screen to
    keep up to date. Message thread only. */
class DisplayTicker : private juce::ComponentListener,
                      private juce::Timer
{
public:
    DisplayTicker (juce::Component& owner, std::function<void()> tick);
    ~DisplayTicker() override;

    /** Starts ticking every intervalMs from now on (a running count restarts). */
    void start (int intervalMs);
    void stop();

    /** The interval, 0 while stopped. */
    int getInterval() const noexcept { return schedule.intervalMs; }

    /** True while the ticks come from a window's vertical blanks. */
    bool isOnVerticalBlank() const noexcept { return onVerticalBlank; }

    /** When the ticks fall on vertical blanks, by the clock given (ms). */
    struct Schedule
    {
        /** The first tick is due one interval from now. */
        void restart (double nowMs, int intervalMs);

        /** A vertical blank at nowMs: true when it brings a tick. */
        bool blank (double nowMs);

        int intervalMs = 0;
        double dueMs = 0.0, lastBlankMs = 0.0, framePeriodMs = 0.0;
        bool sawBlank = false;
    };

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback() override;
    void verticalBlank();
    void chooseSource();

    juce::Component& owner;
    std::function<void()> tick;
    juce::VBlankAttachment attachment;
    Schedule schedule;
    bool onVerticalBlank = false;

    JUCE_DECLARE_NON_COPYABLE (DisplayTicker)
};
