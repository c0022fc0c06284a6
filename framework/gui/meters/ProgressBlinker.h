#pragma once

#include <gui/mixins/DisplayTicker.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A round lamp lit during the first part of each cycle of a phase value:
    lit while fmod (phase, 1) <= onFraction (a negative phase gives a negative
    remainder and counts as lit). It polls the phase every 40 ms while showing,
    enabled and fed, else every 120 ms and stays dark (the polls ride on the
    window's vertical blanks, see DisplayTicker); it repaints only when the
    lamp changes. Message thread only. */
class ProgressBlinker : public juce::Component
{
public:
    explicit ProgressBlinker (float onFraction);
    ~ProgressBlinker() override;

    std::function<float()> getProgress;

    /** Whether the lamp counts as on screen; isShowing unless replaced (tests). */
    std::function<bool()> showingTest;

    bool isLit() const noexcept { return lit; }

    void paint (juce::Graphics&) override;
    /** The poll. */
    void timerCallback();
    int getTimerInterval() const noexcept { return ticker.getInterval(); }
    /** True while the poll rides a window's vertical blanks (no timer of its own). */
    bool isPollingOnVerticalBlank() const noexcept { return ticker.isOnVerticalBlank(); }

    const float onFraction;
    int fastIntervalMs = 40;
    int slowIntervalMs = 120;

private:
    bool lit = false;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressBlinker)
};
