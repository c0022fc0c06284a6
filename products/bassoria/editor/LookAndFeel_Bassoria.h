#pragma once

#include <gui/lookandfeel/LookAndFeel_KR.h>

/** The bass synthesizer editor's look-and-feel: the framework themes, typeface
    and state colours, with its own button bodies (the folding panels' header
    bands), raised boxes, linear sliders, rotary knobs and the layout of
    vertical bar sliders. Every colour derives from the five theme colours and
    the state colours of LookAndFeel_KR; a slider that sets knobTintColourId
    gets its knob tinted toward that colour. Message thread only. */
class LookAndFeel_Bassoria : public LookAndFeel_KR
{
public:
    /** A slider's own colour that the rotary knob mixes in (30 %). */
    static constexpr int knobTintColourId = 0x3000000;

    LookAndFeel_Bassoria();
    ~LookAndFeel_Bassoria() override;

    void fillRoundedArea (juce::Graphics& g, juce::Rectangle<int> area) override;
    void drawButtonShape (juce::Graphics& g, juce::Rectangle<int> area, juce::Component& component,
                          juce::uint8 fillMode, float alpha) override;
    void drawShadowedBox (juce::Graphics& g, juce::Rectangle<int> area, int size) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    /** Colour arithmetic of this look: each channel times k, or brightened
        (255 - (255 - c) k), alpha kept; alpha times k rounded and limited. */
    static juce::Colour times (juce::Colour c, float k) noexcept;
    static juce::Colour brightenedBy (juce::Colour c, float k) noexcept;
    static juce::Colour alphaTimes (juce::Colour c, float k) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_Bassoria)
};
