#pragma once

#include <gui/meters/VuMeter.h>

class BandeonProcessor;
class BandeonSpectrumHost;

/** A band's input level on the spectrum graph: a striped column on the right
    30 % of a bar 4.5 units wide near the band's upper edge, fading out toward
    the bottom, with a peak-hold line. It carries the band's two threshold
    handles as children and lets clicks through to them.

    Its levels are those of VuMeter::VuBar over the band's input record of the
    engine, on the graph's dB rows; the spectrum editor's refresh calls
    updateLevels (which marks the record read) with the host's wall clock.
    Hidden for band positions beyond the band count. Paints only under a
    LookAndFeel_Bandeon, from an image of the full-scale column made once per
    size, colour and display scale, and repaints only the rows that moved.
    Message thread only. */
class InputLevelMeter : public VuMeter::VuBar
{
public:
    InputLevelMeter (int band, BandeonProcessor& processor, BandeonSpectrumHost& host);

    /** Places the bar under its band, or hides it. */
    void updateBounds();

    /** Stores the unit and re-places the bar when it changed. */
    void setUnitSize (int u);
    int getUnitSize() const noexcept { return unit; }
    int getBandIndex() const noexcept { return bandIndex; }

    void paint (juce::Graphics&) override;
    void parentSizeChanged() override;
    void repaintRows (int first, int count) override;

    static constexpr float bottomDb = -70.0f;
    static constexpr float topDb = 30.0f;

private:
    const int bandIndex;
    BandeonProcessor& processor;
    BandeonSpectrumHost& host;
    int unit = 0;

    /** The lit column at full scale in device pixels: its stripes, and every
        row filled (where the peak line takes its row from). */
    juce::Image stripeImage, fillImage;
    juce::Colour barTop, barBottom;
    float barScale = 0.0f;

    int getLitLeft() const noexcept { return (int) (0.7f * (float) getWidth()); }
    void updateBarImage (juce::Colour top, juce::Colour bottom, float scale);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputLevelMeter)
};
