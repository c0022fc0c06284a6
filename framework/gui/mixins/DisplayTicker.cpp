/*
 * Feeds one tick function from two sources: window blanks filtered through Schedule, or a plain
 * juce::Timer, with onVerticalBlank telling which one is in use. start sets the schedule first and
 * then picks the source; a later hierarchy change of the owner picks again while the interval is
 * above 0.
 */
#include "DisplayTicker.h"

DisplayTicker::DisplayTicker (juce::Component& c, std::function<void()> callback)
    : owner (c)
    , tick (std::move (callback))
    , attachment (&c, [this] { verticalBlank(); })
{
    owner.addComponentListener (this);
}

DisplayTicker::~DisplayTicker()
{
    owner.removeComponentListener (this);
    stopTimer();
}

void DisplayTicker::start (int intervalMs)
{
    schedule.restart (juce::Time::getMillisecondCounterHiRes(), intervalMs);
    // Cleared so that chooseSource sees a change on a window and measures frames afresh. Off a
    // window it returns early, which is why the timer is started below.
    onVerticalBlank = false;
    chooseSource();
    if (! onVerticalBlank)
        startTimer (schedule.intervalMs);
}

void DisplayTicker::stop()
{
    schedule.intervalMs = 0;
    onVerticalBlank = false;
    stopTimer();
}

void DisplayTicker::componentParentHierarchyChanged (juce::Component&)
{
    if (schedule.intervalMs > 0)
        chooseSource();
}

void DisplayTicker::chooseSource()
{
    const bool onWindow = owner.getPeer() != nullptr;
    if (onWindow == onVerticalBlank)
        return;
    onVerticalBlank = onWindow;
    if (onWindow)
    {
        schedule.sawBlank = false;
        schedule.framePeriodMs = 0.0;
        stopTimer();
    }
    else
        startTimer (schedule.intervalMs);
}

void DisplayTicker::timerCallback()
{
    tick();
}

void DisplayTicker::verticalBlank()
{
    if (onVerticalBlank && schedule.blank (juce::Time::getMillisecondCounterHiRes()))
        tick();
}

//==============================================================================
void DisplayTicker::Schedule::restart (double nowMs, int newIntervalMs)
{
    intervalMs = juce::jmax (1, newIntervalMs);
    dueMs = nowMs + intervalMs;
}

bool DisplayTicker::Schedule::blank (double nowMs)
{
    // The first blank has no predecessor, so framePeriodMs stays 0 and it ticks only if dueMs is
    // reached.
    if (sawBlank)
        framePeriodMs = juce::jlimit (1.0, 100.0, nowMs - lastBlankMs);
    lastBlankMs = nowMs;
    sawBlank = true;

    // With interval 40, frames of 16 and dueMs 100, a blank at 92 ticks and one at 91 does not.
    if (intervalMs <= 0 || nowMs < dueMs - 0.5 * juce::jmin (framePeriodMs, (double) intervalMs))
        return false;

    // The next tick is due one interval after this one was; after a stall of
    // more than an interval, one interval from now.
    dueMs += intervalMs;
    if (dueMs <= nowMs)
        dueMs = nowMs + intervalMs;
    return true;
}
