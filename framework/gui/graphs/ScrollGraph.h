#pragma once

#include <gui/graphs/SampleRingSource.h>
#include <gui/graphs/XYGraph.h>

#include <vector>

/** An XYGraph that draws a scrolling min/max history of the samples of a
    SampleRingSource, pulled on a timer.

    Every point aggregates samplesPerPoint samples and is pixelsPerPoint wide; the
    history grows from the left until it fills the width, then scrolls. The timer
    runs at the active interval while data flows and at the idle interval while
    the graph is not showing; it stops while the graph is disabled or has no
    source. When the graph falls behind by 12 points or more it jumps to 3 points
    before the newest, then catches up one point per tick.

    Rectangles and paths are rebuilt only when new data arrived, the range or the
    size changed. The ring's read index is the graph's own and is moved with
    atomic stores; the producer owns the write index. Message thread only (the
    producer excepted).
*/
class ScrollGraph : public XYGraph,
                    private juce::Timer
{
public:
    /** How one channel is drawn. Values other than 1..6 draw nothing. */
    enum DisplayType : juce::uint8
    {
        hidden = 0,
        minMaxBars = 1,     // bars from the maximum to the minimum, widened by the line width
        barsFromMaximum = 2, // bars from the maximum down to the bottom, gradient to the background
        barsToMinimum = 3,  // bars from the top down to the minimum
        minimumLine = 4,    // a line through the minima
        maximumLine = 5,    // a line through the maxima
        plainBars = 6       // as barsFromMaximum in the plain colour
    };

    struct Display
    {
        juce::uint8 type = minMaxBars;
        juce::Colour colour { 0xff808080 };
        float lineWidth = 1.0f; // also the minimum half-height of a bar
        float yOffset = 0.0f;
        std::vector<juce::Rectangle<float>> rectangles;
        juce::Path path;
    };

    ScrollGraph (SampleRingSource* source, int samplesPerPoint, int pixelsPerPoint,
                 int activeIntervalMs = 20, int idleIntervalMs = 120);
    ~ScrollGraph() override;

    //==============================================================================
    virtual void advance (int numSamples);
    virtual void scrollToEnd();
    virtual int getNumVisiblePoints() const;

    /** One timer tick's worth of reading (called by the timer while showing). */
    virtual void pullNewData();

    void setDisplay (int channel, juce::uint8 type, juce::Colour colour, float lineWidth = 1.0f, float yOffset = 0.0f);
    const Display& getDisplay (int channel) const { return displays[(size_t) channel]; }

    int getWriteHead() const noexcept { return writeHead; }
    bool isCatchingUp() const noexcept { return catchingUp; }
    int getCurrentIntervalMs() const noexcept { return currentInterval; }
    int getSamplesPerPoint() const noexcept { return samplesPerPoint; }
    int getPixelsPerPoint() const noexcept { return pixelsPerPoint; }

    /** The timer's own callback; public so that tests drive the graph as a timer would. */
    void timerCallback() override;

    //==============================================================================
    bool setRange (float xMin, float xMax, float yMin, float yMax, juce::uint8 scaleMode) override;
    using XYGraph::setRange;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void enablementChanged() override;

protected:
    void setIntervalMs (int intervalMs);
    void moveReadIndex (int numPoints);
    void rebuildDisplays();

    SampleRingSource* source = nullptr;
    const int samplesPerPoint;
    const int pixelsPerPoint;
    int writeHead = 0;
    std::vector<Display> displays;
    bool redrawAll = true;
    bool catchingUp = false;
    const int activeInterval;
    const int idleInterval;
    int currentInterval = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollGraph)
};
