/*
 * Polls a per-item progress callback on a timer and draws a square for each active item.
 * timerCallback only decides whether to repaint and how fast to poll; paint asks getPosition again
 * for the positions it draws.
 */
#include "ProgressVisualizer.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

ProgressVisualizer::ProgressVisualizer (int items, bool stopAtInactive, int fastMs, int slowMs)
    : numItems (items)
    , stopAtFirstInactive (stopAtInactive)
    , fastIntervalMs (fastMs)
    , slowIntervalMs (slowMs)
{
    showingTest = [this]
    { return isShowingOnScreen (*this); };
    setInterceptsMouseClicks (false, false);
    startTimer (slowIntervalMs);
}

ProgressVisualizer::~ProgressVisualizer()
{
    stopTimer();
    getPosition = nullptr;
}

void ProgressVisualizer::timerCallback()
{
    if (! showingTest() || ! isEnabled() || ! getPosition)
    {
        if (getTimerInterval() != slowIntervalMs)
            startTimer (slowIntervalMs);
        return;
    }

    bool active = false;
    // One active item is enough to need a repaint, so the search ends at the first.
    for (int i = 0; i < numItems && ! active; ++i)
        active = getPosition (i) >= 0.0f;

    // wasActive buys one more repaint after the last item goes, which erases its square.
    if (active || wasActive)
        repaint();
    wasActive = active;

    if (getTimerInterval() != fastIntervalMs)
        startTimer (fastIntervalMs);
}

void ProgressVisualizer::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
    {
        if (isOpaque())
            g.fillAll (juce::Colours::black);
        return;
    }

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    if (! getPosition)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    // Holds only when the component is wider than high; otherwise a square would have no room to
    // travel.
    if (! (h / 2.0f < w - h / 2.0f))
        return;

    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 153));
    for (int i = 0; i < numItems; ++i)
    {
        const auto p = getPosition (i);
        // The left edge travels over w - h: at 100 x 20 and progress 0.5 it lies at x = 40.
        if (p >= 0.0f)
            g.fillRect ((w - h) * p, 0.5f, h - 1.0f, h - 1.0f);
        else if (stopAtFirstInactive)
            break;
    }
}
