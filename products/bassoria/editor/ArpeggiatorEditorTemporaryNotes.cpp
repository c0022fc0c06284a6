/*
 * Draws the rectangles of a running drag with an opacity that swings with time. Showing the
 * component notes the start time and starts the timer, a tick refreshes elapsedMs and asks for a
 * repaint, and paint() turns that time into an alpha value.
 */
#include "ArpeggiatorEditorTemporaryNotes.h"

#include "ArpeggiatorNoteArea.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

using Preview = ArpeggiatorEditor::TemporaryNotes;

Preview::TemporaryNotes (ArpeggiatorNoteArea& a)
    : area (a)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setAlpha (0.7f);
    setAlwaysOnTop (true);
    // The base version is named so that construction bypasses the override below and its timer.
    juce::Component::setVisible (false);
}

void Preview::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    if (shouldBeVisible && ! isTimerRunning())
    {
        startMs = juce::Time::getMillisecondCounterHiRes();
        elapsedMs = 0.0;
        startTimer (40);
    }
    else if (! shouldBeVisible && isTimerRunning())
        stopTimer();
}

void Preview::timerCallback()
{
    elapsedMs = juce::Time::getMillisecondCounterHiRes() - startMs;
    if (isShowingOnScreen (*this))
        repaint();
}

void Preview::paint (juce::Graphics& g)
{
    if (getWidth() < 1 || getHeight() < 1 || LookAndFeel_KR::find (*this) == nullptr)
        return;
    if (area.isMono())
    {
        // The columns are dimmed before the notes are drawn, so the pulsing shapes stay on top of
        // them.
        g.setColour (findColour (LookAndFeel_KR::backgroundColourId));
        for (const auto& r : rectangles)
            g.fillRect (r.getX(), 0, r.getWidth(), getHeight());
    }
    // Swings between 0.2 and 0.8 about every 1257 ms (2 pi times 200): 0.2 at 0 ms, 0.8 near 628
    // ms. The component's own alpha of 0.7 is applied on top.
    const auto alpha = juce::jlimit (0.0, 1.0, 0.5 - 0.3 * std::cos (elapsedMs / 200.0));
    g.setColour (findColour (LookAndFeel_KR::textColourId).withAlpha ((juce::uint8) std::lround (alpha * 255.0)));
    for (const auto& r : rectangles)
        if (r.getHeight() >= 3)
            g.fillRoundedRectangle ((float) r.getX(), (float) r.getY() + 1.0f, (float) std::max (r.getWidth(), 0),
                                    (float) r.getHeight() - 2.0f, ((float) r.getHeight() - 2.0f) * 0.3f);
}
