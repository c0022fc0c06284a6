#pragma once

#include <gui/lookandfeel/LookAndFeel_KR.h>

/** The multiband compressor's look-and-feel: LookAndFeel_KR with sliders that
    carry their component name as a caption. Rotary knobs are a thin arc with a
    dot, the name in the middle of the arc and the value below it; bar sliders a
    thin track with a round thumb, the name top left and the value top right.
    Dark themes add a soft glow behind knobs and around the value arc (box
    blur); light themes draw none. Everything else is LookAndFeel_KR's.
    Message thread only. */
class LookAndFeel_Bandeon : public LookAndFeel_KR
{
public:
    LookAndFeel_Bandeon() = default;

    /** The LookAndFeel_Bandeon the component paints with, or null under any
        other look-and-feel (LookAndFeel_KR::find for what every skin has). */
    static LookAndFeel_Bandeon* find (const juce::Component& component) noexcept
    {
        return dynamic_cast<LookAndFeel_Bandeon*> (&component.getLookAndFeel());
    }

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_Bandeon)
};
