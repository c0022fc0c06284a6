#pragma once

#include <gui/lookandfeel/LookAndFeel_KR.h>

/** The phase scope's look-and-feel: LookAndFeel_KR with its own rotary knob, a
    thin ring track with the value arc inside it and the knob's name in the
    middle (the value shows in the text box below). */
class LookAndFeel_Phasoscope : public LookAndFeel_KR
{
public:
    LookAndFeel_Phasoscope() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
};
