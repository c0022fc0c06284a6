#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One small square per item, moving from left to right with each item's
    progress (0..1; a negative value means inactive). Polls at the fast interval
    while showing, enabled and fed, else at the slow one; repaints while an item
    is active and once more when the last one goes. Message thread only. */
class ProgressVisualizer : public juce::Component,
                           public juce::Timer
{
public:
    ProgressVisualizer (int numItems, bool stopAtFirstInactive, int fastIntervalMs = 40, int slowIntervalMs = 120);
    ~ProgressVisualizer() override;

    std::function<float (int)> getPosition;

    /** Whether it counts as on screen; isShowing unless replaced (tests). */
    std::function<bool()> showingTest;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    const int numItems;
    const bool stopAtFirstInactive;
    const int fastIntervalMs, slowIntervalMs;

private:
    bool wasActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressVisualizer)
};
