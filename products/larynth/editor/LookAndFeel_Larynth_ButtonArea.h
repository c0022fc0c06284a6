#pragma once

#include <gui/lookandfeel/LookAndFeel_KR.h>

/** The look of the window's button band and title bar: LookAndFeel_KR with a
    three-dimensional rotary knob (shadow, bevelled body, cap, pointer and an
    accent value arc that glows in dark themes). */
class LookAndFeel_Larynth_ButtonArea : public LookAndFeel_KR
{
public:
    LookAndFeel_Larynth_ButtonArea();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The value arc from the start angle, or from twelve o'clock for a range
        symmetric about zero. */
    static void addValueArc (juce::Path& path, float cx, float cy, float radius, float angle, float startAngle, bool bipolar);

    /** Each of red, green and blue moved toward 255 (lightened) or scaled, alpha kept. */
    static juce::Colour lightened (juce::Colour colour, float factor);
    static juce::Colour scaled (juce::Colour colour, float factor);

private:
    // The blur's running sums; the arc pictures are kept on each slider.
    juce::MemoryBlock blurWorkBuffer;
};
