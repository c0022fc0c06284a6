#pragma once

#include "BandHandle.h"

/** The threshold handle of one compressor curve of one band: a small box
    with the curve number and the threshold in dB, riding on the band's input
    level bar (its parent, a VuMeter::VuBar whose dB rows it shares) with a
    pointer toward the bar. Visible while the curve's ratio is above step 0.

    Dragging moves the threshold (Shift: 0.0005 of the range per pixel); with
    "BandControlLink" on the drag moves the threshold of every active curve of
    every band by the same number of steps, stopping all of them when one
    reaches an end. A plain click opens a text field for the value (never while
    linked, never after a drag); a double click resets; the wheel steps the
    curve's ratio without ever reaching step 0. A press or a wheel step selects
    the curve.

    Paints only under a LookAndFeel_Bandeon. Message thread only. */
class ThresholdSlider : public BandHandle
{
public:
    ThresholdSlider (PluginParameter* threshold, PluginParameter* ratio, PluginParameter* curveSelector,
                     BandeonSpectrumHost& host, int band, int curve, BandeonProcessor& processor);
    ~ThresholdSlider() override;

    /** Places the handle on the parent bar's row of the threshold. */
    void updatePosition() override;

    juce::Rectangle<int> getValueBox() const override;
    juce::Rectangle<int> getCurveNumberBox() const;

    int getCurveIndex() const noexcept { return curveIndex; }

    //==============================================================================
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    /** The ratio shows or hides the handle; the rest goes to BandHandle. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    PluginParameter* getParameter() const override { return threshold; }
    /** Rows are the parent bar's. */
    float valueOfRow (int row) const override;
    /** Every threshold a linked drag moves: each curve of each band whose own
        ratio is above step 0. */
    int collectLinkedParameters (LinkedParameters& out) const override;
    /** Selects the handle's curve. */
    void handlePress() override;
    int parentRowOf (float db) const;

    PluginParameter* const threshold;
    PluginParameter* const ratio;
    PluginParameter* const curveSelector;
    const int curveIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdSlider)
};
