#pragma once

#include "PhasoscopeEditor.h"

#include <gui/mixins/TimerOnVBlank.h>

/** The "PAUSED" tag; its marker blinks at 2 Hz. Ignores clicks. */
class PhasoscopeEditor::BypassComponent : public juce::Component,
                                          public juce::Timer
{
public:
    static constexpr int blinkIntervalMs = 250;

    BypassComponent();
    ~BypassComponent() override;

    void setUnitSize (int newUnit);
    int getUnitSize() const noexcept { return unitSize; }
    bool isBlinkOn() const noexcept { return blink; }

    void timerCallback() override;
    void paint (juce::Graphics&) override;

private:
    int unitSize = 0;
    bool blink = false;
    // The blink's ticks ride the window's vertical blanks where they can.
    TimerOnVBlank blinkOnVBlank { *this, *this };
};
