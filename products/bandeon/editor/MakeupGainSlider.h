#pragma once

#include "BandHandle.h"

/** The makeup handle of one band: a bar across the band's span on the
    spectrum graph at the height of the band's "Makeup", with a value box and,
    beside it in wide bands, the held extremes of the band's gain over the last
    three seconds. A child of the graph; hidden for band positions beyond the
    band count.

    Dragging moves the makeup (Shift: 0.0005 of the range per pixel); with
    "BandControlLink" on every band's makeup moves by the same number of steps,
    all stopping when one reaches an end. A plain click opens a text field for
    the value (never while linked, never after a drag); a double click resets.

    Paints only under a LookAndFeel_Bandeon. Message thread only. */
class MakeupGainSlider : public BandHandle
{
public:
    MakeupGainSlider (int band, PluginParameter* makeup, BandeonProcessor& processor, BandeonSpectrumHost& host);
    ~MakeupGainSlider() override;

    /** Places the handle over its band at the makeup level, or hides it. */
    void updatePosition() override;

    juce::Rectangle<int> getValueBox() const override;

    /** The meter feed: a new minimum below the held one, or an expired hold,
        is held for holdMs from the host's wall clock; likewise the maximum.
        Repaints a showing handle when a hold changed; true then. */
    bool updateHolds (float minimumGainDb, float maximumGainDb);

    float getHeldMinimumGain() const noexcept { return heldMinimumGain; }
    float getHeldMaximumGain() const noexcept { return heldMaximumGain; }

    static constexpr juce::int64 holdMs = 3000;

    void paint (juce::Graphics&) override;

private:
    PluginParameter* getParameter() const override { return makeup; }
    /** Rows are the graph's: the handle is its child. */
    float valueOfRow (int row) const override;
    /** Every band's makeup. */
    int collectLinkedParameters (LinkedParameters& out) const override;

    PluginParameter* const makeup;
    float heldMinimumGain = 0.0f;
    float heldMaximumGain = 0.0f;
    juce::int64 minimumHoldExpiry = -1;
    juce::int64 maximumHoldExpiry = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MakeupGainSlider)
};
