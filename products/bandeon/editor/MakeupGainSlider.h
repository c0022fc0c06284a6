#pragma once

#include "BandHandleValueEditor.h"

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class BandeonProcessor;
class BandeonSpectrumHost;
class PluginParameter;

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
class MakeupGainSlider : public juce::Component,
                         public juce::ChangeListener,
                         public MouseEventAnimator
{
public:
    MakeupGainSlider (int band, PluginParameter* makeup, BandeonProcessor& processor, BandeonSpectrumHost& host);
    ~MakeupGainSlider() override;

    /** Places the handle over its band at the makeup level, or hides it. */
    void updatePosition();

    /** Stores the unit and re-places the handle when it changed. */
    void setUnitSize (int u);
    int getUnitSize() const noexcept { return unit; }

    juce::Rectangle<int> getValueBox() const;

    /** The meter feed: a new minimum below the held one, or an expired hold,
        is held for holdMs from the host's wall clock; likewise the maximum.
        Repaints a showing handle when a hold changed; true then. */
    bool updateHolds (float minimumGainDb, float maximumGainDb);

    float getHeldMinimumGain() const noexcept { return heldMinimumGain; }
    float getHeldMaximumGain() const noexcept { return heldMaximumGain; }

    int getBandIndex() const noexcept { return bandIndex; }
    BandHandleValueEditor& getValueEditor() noexcept { return valueEditor; }

    static constexpr juce::int64 holdMs = 3000;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    bool isLinked() const;
    int collectLinkedParameters (std::array<PluginParameter*, 12>& out) const;
    void applyStep (int oldStep, int newStep, juce::Point<int> position);
    juce::Point<int> topLevelPosition (const juce::MouseEvent&) const;

    const int bandIndex;
    PluginParameter* const makeup;
    BandeonProcessor& processor;
    BandeonSpectrumHost& host;
    int unit = 0;
    juce::Point<int> lastMousePosition;
    juce::Point<int> pressPosition;
    bool movedSincePress = false;
    BandHandleValueEditor valueEditor;
    float heldMinimumGain = 0.0f;
    float heldMaximumGain = 0.0f;
    juce::int64 minimumHoldExpiry = -1;
    juce::int64 maximumHoldExpiry = -1;

    std::array<PluginParameter*, 12> gestureParameters {};
    int numGestureParameters = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MakeupGainSlider)
};
