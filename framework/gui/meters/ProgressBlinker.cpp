/*
 * Polls a phase callback and paints a round lamp from one flag, lit. The ticker calls
 * timerCallback, which alone changes lit, asks for a repaint on a change and picks the next poll
 * interval. paint only reads the flag, so drawing never calls getProgress.
 */
#include "ProgressBlinker.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

ProgressBlinker::ProgressBlinker (float fraction)
    : onFraction (fraction)
{
    showingTest = [this]
    { return isShowingOnScreen (*this); };
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    // The cached image is redrawn only after repaint(), which is why each change of lit must call
    // it.
    setBufferedToImage (true);
    ticker.start (slowIntervalMs);
}

ProgressBlinker::~ProgressBlinker()
{
    // The poll calls getProgress, so it stops before the callback is cleared.
    ticker.stop();
    getProgress = nullptr;
}

void ProgressBlinker::timerCallback()
{
    // isEnabled covers the parents too.
    const bool idle = ! showingTest() || ! isEnabled() || ! getProgress;
    int interval = slowIntervalMs;

    if (idle)
    {
        if (lit)
        {
            lit = false;
            repaint();
        }
    }
    else
    {
        // With onFraction 0.25, a phase of 2.1 leaves 0.1 and lights the lamp, while 2.6 leaves
        // 0.6 and turns it dark.
        const bool on = std::fmod (getProgress(), 1.0f) <= onFraction;
        if (on != lit)
        {
            lit = on;
            repaint();
        }
        interval = fastIntervalMs;
    }

    if (ticker.getInterval() != interval)
        ticker.start (interval);
}

void ProgressBlinker::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
    {
        if (isOpaque())
            g.fillAll (juce::Colours::black);
        return;
    }

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    const auto base = lit ? findColour (LookAndFeel_KR::accentColourId)
                          : findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 51);
    const auto bounds = getLocalBounds();
    // Inset by one pixel so the darker rim shows around it; the limits keep the size from going
    // negative in a tiny component.
    const auto inner = juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));

    const auto rim = base.darker (0.8f);
    g.setColour (rim.withAlpha (rim.getFloatAlpha() * 0.8f));
    g.fillEllipse (bounds.toFloat());

    g.setGradientFill (lookAndFeel->createVerticalGradient (base, bounds, 0.3f));
    g.fillEllipse (inner.toFloat());

    g.setGradientFill (lookAndFeel->createVerticalGradient (base.brighter (0.15f), bounds, 0.3f));
    g.drawEllipse (inner.toFloat(), 1.0f);
}
