#pragma once

#include <gui/meters/VuMeter.h>

#include <array>

/** The plug-in's output level beside the spectrum graph: VuMeter::VuBar's
    columns drawn as lines on every second row in the secondary text colour,
    fading out over the lowest 30 % of the bar, the left quarter fading into
    the background. Fed by the spectrum editor's refresh (updateLevels, which
    marks the record read). Paints only under a LookAndFeel_KR; the striped
    columns come from images of the full-scale bar made once per size, colour
    and display scale. Message thread only. */
class OutputLevelMeter : public VuMeter::VuBar
{
public:
    OutputLevelMeter (LevelMeterData* record, float bottomDb, float topDb);

    void paint (juce::Graphics&) override;
    void drawSegment (juce::Rectangle<int> area, bool highlighted, juce::Graphics& g) override;

private:
    /** The full-scale stripes in device pixels, plain and highlighted. */
    struct StripeCache
    {
        juce::Image image;
        juce::Colour colour;
        float scale = 0.0f;
    };
    std::array<StripeCache, 2> stripes;

    const juce::Image& getStripes (bool highlighted, float scale);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputLevelMeter)
};
