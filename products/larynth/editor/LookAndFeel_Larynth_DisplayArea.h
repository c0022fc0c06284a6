#pragma once

#include <gui/lookandfeel/LookAndFeel_KR.h>

/** The look of the window's display band (LFO panels, mix and level knobs, the
    equaliser graph): accent-coloured text and symbols, panels flattened into
    the background, rotary knobs as a thin arc with a thumb dot, the knob's name
    and its value inside the arc, and in dark themes a blurred glow. */
class LookAndFeel_Larynth_DisplayArea : public LookAndFeel_KR
{
public:
    LookAndFeel_Larynth_DisplayArea();

    void updateThemeColours() override;
    juce::Colour getContentColourFor (juce::Component& component, bool ignoreToggleState) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The rectangle the knob's name is drawn in, for a slider of this layout. */
    static juce::Rectangle<int> getNameArea (const juce::Slider::SliderLayout& layout);

private:
    // The blur's running sums; the glow pictures are kept on each slider.
    juce::MemoryBlock blurWorkBuffer;
};
