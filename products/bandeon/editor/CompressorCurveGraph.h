#pragma once

#include <bandeon/BandParameterSet.h>
#include <gui/graphs/CurveBuffer.h>
#include <gui/graphs/DataGraph.h>
#include <gui/mixins/MouseEventAnimator.h>

#include <functional>

/** The band panel's input/output diagram (-60..0 dB both ways): the static
    curve of a band's two compressor curves together, a dot at the band's input
    level and one round handle per active curve at its threshold. Dragging a
    handle sideways sets the threshold (Shift: 0.0005 of the range per pixel),
    its wheel sets the ratio, never down to 1. Markers at the edges show the
    largest recent gain increase (left) and reduction (right), each held for
    3000 ms of the wall clock (replaceable for tests).

    Reads only the band's parameters; follows them through their change
    messages. Message thread only. */
class CompressorCurveGraph : public DataGraph,
                             public juce::ChangeListener
{
public:
    static constexpr int numPoints = 128;
    static constexpr juce::int64 holdTimeMs = 3000;

    /** The dot on the curve at the input level; ignores the mouse. */
    class LevelIndicator : public juce::Component
    {
    public:
        LevelIndicator();
        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelIndicator)
    };

    /** The handle of one curve's threshold. Pressing it selects its curve. */
    class ThresholdDragger : public juce::Component,
                             public MouseEventAnimator,
                             public juce::SettableTooltipClient
    {
    public:
        explicit ThresholdDragger (int curveIndex);

        void setParameters (PluginParameter* threshold, PluginParameter* curveSelector, PluginParameter* ratio);
        PluginParameter* getThresholdParameter() const noexcept { return thresholdParameter; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;

    private:
        juce::Point<int> topLevelPosition (const juce::MouseEvent&) const;
        void selectCurve();

        const int curveIndex;
        PluginParameter* thresholdParameter = nullptr;
        PluginParameter* curveSelectorParameter = nullptr;
        PluginParameter* ratioParameter = nullptr;
        juce::Point<int> lastPosition;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdDragger)
    };

    CompressorCurveGraph();
    ~CompressorCurveGraph() override;

    /** Shows another band (null: no curve, handles without parameters). A new
        band also forgets the held gains. */
    void setBand (const BandParameterSet* band);
    const BandParameterSet* getBand() const noexcept { return band; }

    void setInputLevel (float levelDb);
    float getInputLevel() const noexcept { return inputLevel; }

    /** Holds the value for 3000 ms when it is at or beyond the held one or the
        hold has expired. */
    void holdMinimumGain (float gainDb);
    void holdMaximumGain (float gainDb);
    float getHeldMinimumGain() const noexcept { return heldMinimumGain; }
    float getHeldMaximumGain() const noexcept { return heldMaximumGain; }

    /** The texts of the edge markers, one decimal ("-3.2"); empty while a
        marker is not drawn (a gain within 0.05 dB of 0). */
    juce::String getMinimumGainMarkerText() const;
    juce::String getMaximumGainMarkerText() const;

    const CurveBuffer& getInputPoints() const noexcept { return inputPoints; }
    const CurveBuffer& getOutputPoints() const noexcept { return outputPoints; }
    LevelIndicator& getLevelIndicator() noexcept { return levelIndicator; }
    ThresholdDragger& getThresholdDragger (int curve) noexcept { return curve == 0 ? dragger0 : dragger1; }

    /** The output of one curve (threshold, ratio, range, knee in dB; upward or
        downward) for an input level, in dB: the five regions of the knee and
        range. */
    static float evaluateCurve (float input, float threshold, float ratio, float range, float knee, bool upward);

    /** Milliseconds of the wall clock used by the holds; an empty function
        restores juce::Time::currentTimeMillis. For tests. */
    static void setWallClock (std::function<juce::int64()> clock);
    static juce::int64 getWallClockMs();

    //==============================================================================
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void setLabelFontHeight (int height) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    /** The columns at the left (largest increase) or right edge where a gain marker draws. */
    juce::Rectangle<int> getMarkerStrip (bool maximum) const;
    void listenToBand (bool shouldListen);
    void updateCurve();
    void updateLevelIndicator();
    void updateThresholdDraggers();
    int nearestPointIndex (float level) const noexcept;

    const BandParameterSet* band = nullptr;
    CurveBuffer inputPoints { numPoints };
    CurveBuffer outputPoints { numPoints };
    float inputLevel = -100.0f;
    float heldMinimumGain = 0.0f;
    float heldMaximumGain = 0.0f;
    juce::int64 minimumHoldExpiry = -1;
    juce::int64 maximumHoldExpiry = -1;
    LevelIndicator levelIndicator;
    ThresholdDragger dragger0 { 0 };
    ThresholdDragger dragger1 { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorCurveGraph)
};
