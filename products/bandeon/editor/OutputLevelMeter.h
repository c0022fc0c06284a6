#pragma once

#include <gui/meters/VuMeter.h>

/** The plug-in's output level beside the spectrum graph: VuMeter::VuBar's
    columns drawn as lines on every second row in the secondary text colour,
    fading out over the lowest 30 % of the bar, the left quarter fading into
    the background. Fed by the spectrum editor's refresh (updateLevels, which
    marks the record read). Paints only under a LookAndFeel_KR. Message thread
    only. */
class OutputLevelMeter : public VuMeter::VuBar
{
public:
    OutputLevelMeter (LevelMeterData* record, float bottomDb, float topDb);

    void paint (juce::Graphics&) override;
    void drawSegment (juce::Rectangle<int> area, bool highlighted, juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputLevelMeter)
};
