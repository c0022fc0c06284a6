#pragma once

#include "BandHandleValueEditor.h"

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class BandeonProcessor;
class BandeonSpectrumHost;
class PluginParameter;

/** The threshold handle of one compressor curve of one band: a small box
    with the curve number and the threshold in dB, riding on the band's input
    level bar (its parent, a VuMeter::VuBar whose dB rows it shares) with a
    pointer toward the bar. Visible while the curve's ratio is above step 0.

    Dragging moves the threshold (Shift: 0.0005 of the range per pixel); with
    "BandControlLink" on the drag moves the threshold of every active curve of
    every band by the same number of steps, stopping all of them when one
    reaches an end. A plain click opens a text field for the value (never while
    linked, never after a drag); a double click resets; the wheel steps the
    curve's ratio without ever reaching step 0.

    Paints only under a LookAndFeel_Bandeon. Message thread only. */
class ThresholdSlider : public juce::Component,
                        public juce::ChangeListener,
                        public MouseEventAnimator
{
public:
    ThresholdSlider (PluginParameter* threshold, PluginParameter* ratio, PluginParameter* curveSelector,
                     BandeonSpectrumHost& host, int band, int curve, BandeonProcessor& processor);
    ~ThresholdSlider() override;

    /** Places the handle on the parent bar's row of the threshold. */
    void updatePosition();

    /** Stores the unit and re-places the handle when it changed. */
    void setUnitSize (int u);
    int getUnitSize() const noexcept { return unit; }

    juce::Rectangle<int> getValueBox() const;
    juce::Rectangle<int> getCurveNumberBox() const;

    int getBandIndex() const noexcept { return bandIndex; }
    int getCurveIndex() const noexcept { return curveIndex; }
    BandHandleValueEditor& getValueEditor() noexcept { return valueEditor; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    bool isLinked() const;
    /** Every threshold a linked drag moves: each curve of each band whose own
        ratio is above step 0. */
    int collectLinkedParameters (std::array<PluginParameter*, 24>& out) const;
    void applyStep (int oldStep, int newStep, juce::Point<int> position);
    juce::Point<int> topLevelPosition (const juce::MouseEvent&) const;
    int parentRowOf (float db) const;
    float parentValueOfRow (int row) const;

    PluginParameter* const threshold;
    PluginParameter* const ratio;
    PluginParameter* const curveSelector;
    BandeonSpectrumHost& host;
    const int bandIndex;
    const int curveIndex;
    BandeonProcessor& processor;
    int unit = 0;
    juce::Point<int> lastMousePosition;
    juce::Point<int> pressPosition;
    bool movedSincePress = false;
    BandHandleValueEditor valueEditor;

    std::array<PluginParameter*, 24> gestureParameters {};
    int numGestureParameters = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdSlider)
};
