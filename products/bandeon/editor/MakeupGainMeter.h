#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BandeonProcessor;
class BandeonSpectrumHost;
class LevelMeterData;
class PluginParameter;

/** A band's gain range on the spectrum graph: a translucent area across the
    band's span from the makeup level to the lowest and highest gain the band
    applied lately. A new extreme shows at once; the area shrinks back at
    40 dB per second of the host's wall clock. A child of the graph that takes
    no clicks; hidden, and its levels forgotten, for band positions beyond the
    band count and while disabled.

    readBandGains reads the band's minimum- and maximum-gain records of the
    engine (atomics only) and marks them read; the spectrum editor's refresh
    calls it once per new meter frame. Paints only under a LookAndFeel_Bandeon.
    Message thread only. */
class MakeupGainMeter : public juce::Component,
                        public juce::ChangeListener
{
public:
    MakeupGainMeter (int band, PluginParameter* makeup, BandeonProcessor& processor, BandeonSpectrumHost& host);
    ~MakeupGainMeter() override;

    /** The band's gains of one meter frame, in dB rounded to 0.1 dB. */
    struct BandGains
    {
        float minimumDb = 0.0f;
        float maximumDb = 0.0f;
    };

    /** Reads both gain records of the band, marks them read, and moves the
        meter's levels toward the reading (setLevels). */
    BandGains readBandGains();

    /** A record's reading in dB: channel 0's peak, or the default level for a
        record without channels; at least -70 dB; rounded to 0.1 dB. */
    static float readGainDb (const LevelMeterData& record);

    /** Nothing when both equal the stored levels; else the lower level falls
        to the given one at once and rises at most 40 dB/s, the upper one the
        other way round, and the meter is placed again. */
    void setLevels (float lowerDb, float upperDb);

    /** Places the meter from the makeup value and the two levels, or hides
        it and resets both levels to the makeup value. */
    void updateBounds();

    float getLowerLevel() const noexcept { return lowerLevel; }
    float getUpperLevel() const noexcept { return upperLevel; }
    int getBandIndex() const noexcept { return bandIndex; }

    static constexpr float returnDbPerSecond = 40.0f;

    void paint (juce::Graphics&) override;
    void parentSizeChanged() override;
    void enablementChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    const int bandIndex;
    PluginParameter* const makeup;
    BandeonProcessor& processor;
    BandeonSpectrumHost& host;
    float upperLevel = 0.0f;
    float lowerLevel = 0.0f;
    juce::int64 lastUpdateMs = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MakeupGainMeter)
};
