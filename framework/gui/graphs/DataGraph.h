#pragma once

#include <gui/effects/ImageEffects.h>
#include <gui/graphs/XYGraph.h>

#include <vector>

/** How a DataGraph draws one series. The numbers are the stored style bytes. */
enum class SeriesStyle : juce::uint8
{
    none = 0,
    line = 1,                   // stroked in the colour
    glow = 2,                   // stroked into the blurred glow layer
    hueShiftedLine = 3,         // stroked with a hue gradient across the width
    filledToBottom = 4,
    filledToTop = 5,
    filledToZero = 6,
    filledToMiddle = 7,
    gradientToBackground = 8,   // closed to the bottom, fades into the background colour
    filledToZeroPlain = 9,      // as filledToZero
    hueGradientAroundZero = 10, // closed to the zero line, hue-shifted gradient
    outlinedAroundZero = 11,    // open sides outside the plot: gradient fill and stroke
    hueOutlinedAroundZero = 12, // as 11 with hue-shifted ends
    fadingArea = 13,            // closed below the bottom: fading fill and stroke
    fadeToTransparent = 14      // closed to the bottom, fades to transparent
};

/** An XYGraph that draws curves: an array of series, each a run of (x, y) points
    turned into a cached juce::Path in pixel coordinates and drawn in one of the
    fifteen SeriesStyle styles, an offscreen glow layer with optional persistence
    trails, and an optional fade at the plot's left and right ends.

    The graph does not copy the data: the owner keeps each series' arrays alive
    while the series uses them, changes them on the message thread and calls
    markSeriesChanged afterwards. Paths are rebuilt only for dirty series (new
    data, range or size change); the glow layer persists between paints (half the
    graph's size, blurred with radius 2, by the graph's BlurKind).

    No non-finite coordinate reaches a path: infinities go to the nearest plot
    edge, NaN to the bottom row or the left margin. Message thread only.
*/
class DataGraph : public XYGraph
{
public:
    struct Series
    {
        const float* xValues = nullptr;   // ascending
        const float* yValues = nullptr;   // read as a ring
        juce::uint32 yStart = 0;          // index of point 0 in yValues
        juce::uint32 yRingSize = 0;       // a power of two, or 0 for no wrap
        int numPoints = 0;
        bool dirty = false;
        juce::Path path;
        SeriesStyle style = SeriesStyle::line;
        juce::Colour colour { 0xff808080 };
        float lineWidth = 1.0f;
        float smoothing = 0.0f;           // above 0.01 segments become cubic curves
        float yOffset = 0.0f;             // added to every y value

        /** y of point i: yValues[(yStart + i) AND (yRingSize - 1)]. */
        float getY (int i) const noexcept { return yValues[(yStart + (juce::uint32) i) & (yRingSize - 1u)]; }
    };

    DataGraph (float xMin, float xMax, float yMin, float yMax, juce::uint8 scaleMode = logarithmicX);
    ~DataGraph() override;

    //==============================================================================
    // Series. An index that does not exist yet grows the array with default series.
    void setSeriesColour (juce::Colour colour, int index);

    void setSeriesStyle (int index, SeriesStyle style);
    void setSeriesStyle (SeriesStyle style, int index) { setSeriesStyle (index, style); }

    void setSeriesLineWidth (int index, float width);
    void setSeriesLineWidth (float width, int index) { setSeriesLineWidth (index, width); }

    /** Series 0's line width. */
    void setLineWidth (float width) { setSeriesLineWidth (0, width); }

    void setSeriesSmoothing (int index, float smoothing);
    void setSeriesYOffset (int index, float offset);

    /** Series 0's smoothing, at most 0.25. */
    void setCurveSmoothing (float smoothing);

    /** y start 0; repaints when visible. */
    void setSeriesData (int index, const float* xValues, const float* yValues, int numPoints, int yRingSize);

    /** Series 0, y start 0. */
    void setSeriesData (const float* xValues, const float* yValues, int numPoints, int yRingSize);

    /** Full form: y of point j = yValues[(yStart + j) AND (yRingSize - 1)]. */
    void setSeriesData (const float* xValues, const float* yValues, int numPoints,
                        juce::uint32 yStart, juce::uint32 yRingSize, int index, bool repaintNow);

    /** The owner changed an existing series' data in place; out-of-range indexes do nothing. */
    void markSeriesChanged (bool repaintNow, int index);
    void markSeriesDirty (int index, bool repaintNow) { markSeriesChanged (repaintNow, index); }

    /** A copy of a series, or a default series for an index out of range. */
    Series getSeries (int index) const;
    int getNumSeries() const noexcept { return series.size(); }

    //==============================================================================
    /** Fade factor of the glow layer between repaints, limited to 0..1; 0 clears it. */
    void setGlowPersistence (float amount);
    void setPersistence (float amount) { setGlowPersistence (amount); }
    float getGlowPersistence() const noexcept { return persistence; }

    /** Fraction of the plot width faded into the background at each end; 0 = off. */
    void setEdgeFade (float fraction);
    float getEdgeFade() const noexcept { return edgeFade; }

    /** The blur of the glow layer: stack (the default) or box. */
    void setBlurKind (BlurKind kind);
    BlurKind getBlurKind() const noexcept { return blurKind; }

    /** The glow layer as last drawn (null when no glow series exists). */
    const juce::Image& getGlowLayer() const noexcept { return glowLayer; }

    //==============================================================================
    virtual void paintCurves (juce::Graphics& g);
    virtual void paintEdgeFade (juce::Graphics& g);

    /** Rebuilds one series' path from its data; nothing for an index out of range. */
    void buildSeriesPath (int index);

    bool setRange (float xMin, float xMax, float yMin, float yMax, juce::uint8 scaleMode) override;
    using XYGraph::setRange;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    /** The glow layer is this fraction of the graph's size. */
    static constexpr float glowLayerScale = 0.5f;

protected:
    Series& getOrCreateSeries (int index);
    void markAllSeriesDirty();
    void repaintIfShowing();

    juce::Array<Series> series;
    float persistence = 0.0f;
    float edgeFade = 0.0f;

private:
    void drawSeries (juce::Graphics& g, const Series& s, juce::Colour background, int numGlowSeries,
                     juce::Graphics* glowGraphics);
    void prepareGlowLayer (int numGlowSeries, juce::Colour background);
    void clearGlowLayer();
    /** Expands the layer to the graph's size where it is lit; fills glowTiles. */
    void composeGlow (bool layerIsMask, juce::Colour glowColour);

    juce::Image glowLayer;
    juce::Image glowComposite;
    std::vector<juce::Rectangle<int>> glowTiles;
    juce::Colour glowClearColour;
    BlurKind blurKind = BlurKind::stack;
    juce::MemoryBlock blurWork;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataGraph)
};
