#pragma once

#include <dsp/LevelMeterData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** A level meter over a LevelMeterData record: a bar of per-channel columns,
    an optional dB axis and a numeric maximum display, polled by a timer (20 ms
    while it can show something, 120 ms otherwise).

    The ballistics run here: each tick turns the record's reading into dB, lets
    a falling level decay at 8.685889 / T dB per second (T the record's release
    time), holds peaks for 5 s and marks the reading consumed. The record is only
    touched through its atomic getters, markConsumed and resetReadings; no lock.

    Modes of the record: 1 peak, 2 gain reduction (drawn downward from 0 dB),
    3 peak with a dimmed power bar. Message thread only. */
class VuMeter : public juce::Component,
                public juce::Timer,
                public juce::SettableTooltipClient
{
public:
    struct ScaleLabel
    {
        float db = 0.0f;
        juce::String text;
    };

    /** What bar and axis share: a dB range mapped onto pixel rows, row 0 at the top. */
    class VuBase : public juce::Component,
                   public juce::SettableTooltipClient
    {
    public:
        VuBase (float bottomDb, float topDb);

        /** (topDb - db) * (H - 1) / range + 0.5, truncated and kept in 0..H-1; 0 for H <= 1. */
        int dbToPixel (float db) const noexcept;

        float getBottomDb() const noexcept { return bottomDb; }
        float getTopDb() const noexcept { return topDb; }

        bool useAccentColour = false;

    protected:
        float bottomDb, topDb, inverseRange;
    };

    class VuBar : public VuBase
    {
    public:
        VuBar (LevelMeterData* meterData, float bottomDb, float topDb, juce::uint8 style);

        void setMeterData (LevelMeterData* meterData);
        LevelMeterData* getMeterData() const noexcept { return meterData; }

        /** One ballistics step; true when a pixel row changed. */
        bool updateLevels();
        /** updateLevels, then repaints only the rows whose drawing changed:
            those between each channel's old and new level and power rows, and
            its old and new peak rows. True when any changed. */
        bool updateLevelsAndRepaint();
        /** Every channel to the default level; true when a pixel row changed. */
        bool resetLevels();
        /** Holds to the default level and the record's readings cleared. */
        void resetPeakHold();

        float getMaxLevel() const;
        juce::String getMaxText() const;
        float getDefaultLevelDb() const;

        /** Milliseconds of the wall clock; replaceable for tests. */
        std::function<juce::int64()> clock;

        float getLevelDb (int channel) const { return levelDb[(size_t) channel]; }
        float getPowerDb (int channel) const { return powerDb[(size_t) channel]; }
        float getPeakDb (int channel) const { return peakDb[(size_t) channel]; }
        int getLevelPixel (int channel) const { return levelPixel[(size_t) channel]; }
        int getPowerPixel (int channel) const { return powerPixel[(size_t) channel]; }
        int getPeakPixel (int channel) const { return peakPixel[(size_t) channel]; }
        juce::uint8 getStyle() const noexcept { return style; }

        /** x and width of each column for n channels across width w. */
        struct Columns
        {
            int x0 = 0, width = 0, gap = 0;
        };
        static Columns layoutColumns (int numChannels, int width);

        /** Fills one run of rows of a column. */
        virtual void drawSegment (juce::Rectangle<int> area, bool dimmed, juce::Graphics& g);

        /** Marks rows first .. first + count - 1 for repainting, across the
            whole width unless a bar draws its levels in fewer columns. */
        virtual void repaintRows (int first, int count);

        void paint (juce::Graphics&) override;
        void resized() override;
        void enablementChanged() override;

        float peakHoldSeconds = 5.0f;

    protected:
        LevelMeterData* meterData = nullptr;
        std::vector<float> levelDb, powerDb, peakDb, holdTime;
        juce::uint8 style;
        juce::int64 lastUpdateMs = 0;
        std::vector<int> levelPixel, powerPixel, peakPixel;
        std::vector<int> previousRows; // scratch of updateLevelsAndRepaint, sized with the record
        int rowsRepaintedMode = -1, rowsRepaintedChannels = -1;

        int channelsInUse() const;
    };

    class VuAxis : public VuBase
    {
    public:
        VuAxis (float bottomDb, float topDb);

        void setLabelHeight (int h);
        int getLabelHeight() const noexcept { return labelHeight; }
        /** Appended unless a label of about the same value and the same text exists. */
        void addLabel (const ScaleLabel& label);
        int getNumLabels() const noexcept { return (int) labels.size(); }
        const ScaleLabel& getLabel (int index) const { return labels[(size_t) index]; }

        void paint (juce::Graphics&) override;
        void enablementChanged() override;

    private:
        int labelHeight = 16;
        std::vector<ScaleLabel> labels;
    };

    class MaxDisplay : public juce::Component
    {
    public:
        MaxDisplay();

        void setText (const juce::String& text, bool overLimit);
        const juce::String& getText() const noexcept { return text; }
        bool isOverLimit() const noexcept { return overLimit; }

        void paint (juce::Graphics&) override;
        void enablementChanged() override;

        bool useAccentColour = false;

    private:
        juce::String text;
        bool overLimit = false;
    };

    /** axisPosition: 0 none, 1 left, 2 right. */
    VuMeter (LevelMeterData* meterData, float bottomDb, float topDb, juce::uint8 axisPosition);
    ~VuMeter() override;

    void addScaleLabel (const ScaleLabel& label);
    void setOpaqueAll (bool shouldBeOpaque);
    void setTextHeight (int h);
    int getTextHeight() const noexcept { return textHeight; }
    void setMaxWarningLevel (float db) noexcept { maxWarningLevel = db; }

    /** 1 top, 2 bottom, anything else none. */
    void setMaxDisplayPosition (juce::uint8 position);

    VuBar* getBar() const noexcept { return bar.get(); }
    VuAxis* getAxis() const noexcept { return axis.get(); }
    MaxDisplay* getMaxDisplay() const noexcept { return maxDisplay.get(); }
    juce::uint8 getAxisPosition() const noexcept { return axisPosition; }

    /** The bar's row of a level, in meter coordinates. */
    int dbToY (float db) const;
    /** The level of a meter row (0 without a bar of at least 2 rows). */
    float yToDb (int y) const;

    /** Whether the meter counts as on screen; isShowing unless replaced (tests). */
    std::function<bool()> showingTest;

    void setTooltip (const juce::String& text) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void enablementChanged() override;

    static constexpr int fastIntervalMs = 20;
    static constexpr int slowIntervalMs = 120;

private:
    juce::uint8 axisPosition;
    juce::uint8 maxDisplayPosition = 1;
    std::unique_ptr<VuBar> bar;
    std::unique_ptr<VuAxis> axis;
    std::unique_ptr<MaxDisplay> maxDisplay;
    int textHeight = 16;
    float maxWarningLevel = std::numeric_limits<float>::infinity();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeter)
};
