/*
 * Polls the device manager's input level on a timer that runs from construction to destruction,
 * and keeps the last value to decide whether a repaint is due.
 */
#include "SimpleDeviceManagerInputLevelMeter.h"

#include <gui/mixins/ShowingCheck.h>

#include <cmath>

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& managerToUse)
    : manager (managerToUse),
      levelGetter (managerToUse.getInputLevelGetter())
{
    setInterceptsMouseClicks (false, false);
    startTimer (intervalMs);
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter()
{
    stopTimer();
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (! isShowingOnScreen (*this))
    {
        level = 0.0f;
        return;
    }

    const auto newLevel = (float) levelGetter->getCurrentLevel();
    // The comparison is with the last value kept, so slow drift adds up: from 0.500, a level of
    // 0.504 is skipped and 0.506 repaints.
    if (std::abs (level - newLevel) > 0.005f)
    {
        level = newLevel;
        repaint();
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), level);
}
