#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A thin striped column showing one band's compression in dB: the downward
    meter (-60..0 dB) grows from its top edge as the gain falls below 0 dB, the
    upward meter (0..60 dB) from its bottom edge as it rises above 0 dB. Lines
    one pixel high on every second row, in the theme's secondary text colour.
    Painted through a cached image; repaints only when the value changes.
    Paints nothing without a LookAndFeel_KR. Message thread only. */
class CompressorGainMeter : public juce::Component,
                            public juce::SettableTooltipClient
{
public:
    CompressorGainMeter (float bottomDb, float topDb, bool fillFromTop);

    /** Stores the value and repaints when it differs beyond float tolerance. */
    void setValue (float valueDb);
    float getValue() const noexcept { return valueDb; }

    /** The last row the column reaches for a value at the current height. */
    int getRowFor (float valueDb) const noexcept;

    void paint (juce::Graphics&) override;

private:
    const float bottomDb;
    const float topDb;
    const bool fromTop;
    const float reciprocalRange;
    float valueDb = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorGainMeter)
};
