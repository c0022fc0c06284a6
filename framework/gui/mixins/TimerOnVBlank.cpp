#include "TimerOnVBlank.h"

#include <cmath>

TimerOnVBlank::TimerOnVBlank (juce::Component& o, juce::Timer& t)
    : owner (o),
      timer (t)
{
}

TimerOnVBlank::~TimerOnVBlank()
{
    if (juce::ComponentPeer::isValidPeer (peer))
        peer->removeVBlankListener (this);
}

void TimerOnVBlank::followPeer()
{
    auto* now = owner.getPeer();
    if (now == peer)
        return;
    if (juce::ComponentPeer::isValidPeer (peer))
        peer->removeVBlankListener (this);
    peer = now;
    if (peer != nullptr)
        peer->addVBlankListener (this);
}

void TimerOnVBlank::noteTick()
{
    followPeer();
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
    ticked = true;
    if (heldInterval > 0)
    {
        // Back to the period, unless the owner has set another interval since.
        if (timer.getTimerInterval() == heldInterval)
            timer.startTimer (heldPeriod);
        heldInterval = 0;
    }
}

int TimerOnVBlank::getInterval() const noexcept
{
    const int interval = timer.getTimerInterval();
    return heldInterval > 0 && interval == heldInterval ? heldPeriod : interval;
}

int TimerOnVBlank::getFrameMs (const juce::Component& component)
{
    // The period the peer's own blank timer runs at (startTimerHz of the
    // display's rate, 100 Hz when the display names none).
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds());
    const int hz = display != nullptr ? juce::roundToInt (display->verticalFrequencyHz.value_or (0.0)) : 0;
    return 1000 / (hz > 0 ? hz : 100);
}

void TimerOnVBlank::onVBlank()
{
    if (! ticked || ! timer.isTimerRunning())
        return;
    if (heldInterval > 0 && timer.getTimerInterval() != heldInterval)
        heldInterval = 0; // the owner set an interval of its own
    if (heldInterval > 0)
    {
        // The blank a tick was held back for: it comes now, less than half a
        // frame after it was due (its own timer would bring it a little later
        // still, on a wake-up of its own).
        timer.startTimer (heldPeriod);
        heldInterval = 0;
        timer.timerCallback();
        return;
    }
    const int period = timer.getTimerInterval();
    const int frame = getFrameMs (owner);
    if (frame <= 2 || period < frame || period % frame != 0)
        return;

    // Within half a millisecond the tick comes in this blank's wake-up or in
    // the next one's.
    const double now = juce::Time::getMillisecondCounterHiRes();
    const double remaining = lastTickMs + period - now;
    if (remaining <= 0.5 || remaining >= (double) frame - 0.5)
        return;

    if (remaining <= 0.5 * frame)
    {
        timer.startTimer (period);
        timer.timerCallback();
    }
    else
    {
        heldPeriod = period;
        heldInterval = (int) std::ceil (remaining) + frame / 2;
        timer.startTimer (heldInterval);
    }
}
