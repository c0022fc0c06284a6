#pragma once

#include <gui/graphs/GridMarker.h>
#include <gui/graphs/ZoomScrollbarTarget.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The framework's plotting surface: an x range and a y range, each linear or
    logarithmic, mapped to pixels and back, and a grid of labelled markers.

    The plot runs in x from the left margin to width - right margin - 1; in y it
    uses the full height, row 0 being yMax. Mapping uses factors cached by
    setRange and resized, so a point costs at most one logarithm per axis.
    As a vertical zoom bar's target it takes the bar's range as its y range.

    Message thread only. Without a LookAndFeel_KR the grid is not drawn and an
    opaque graph fills with black.
*/
class XYGraph : public juce::Component,
                public juce::SettableTooltipClient,
                public ZoomScrollbarVerticalTarget
{
public:
    enum ScaleMode : juce::uint8
    {
        linear = 0,
        logarithmicX = 1,
        logarithmicY = 2,
        logarithmicXY = 3
    };

    /** Logarithmic x unless another mode is given; label height 16, no margins. */
    XYGraph (float xMin, float xMax, float yMin, float yMax, juce::uint8 scaleMode = logarithmicX);
    ~XYGraph() override;

    //==============================================================================
    /** Stores the ranges and the mode; false and nothing else when all are
        (approximately) the stored ones. Otherwise runs resized() and repaints. */
    virtual bool setRange (float xMin, float xMax, float yMin, float yMax, juce::uint8 scaleMode);
    bool setRange (float xMin, float xMax, float yMin, float yMax) { return setRange (xMin, xMax, yMin, yMax, scaleMode); }

    virtual void setYMinimum (float y);
    virtual void setLabelFontHeight (int height);

    /** Value of a row: linear results are limited to the y range, logarithmic
        ones are not. */
    virtual float pixelToY (float row) const;

    /** Value of a column, limited to the x range. */
    virtual float pixelToX (float column) const;

    virtual juce::Colour getGridColour (bool enabled) const;
    virtual void paintGrid (juce::Graphics& g);

    /** Zoom bar target: the bar's range becomes the y range. */
    void setVisibleRange (float start, float end) override;

    //==============================================================================
    float xToPixel (float x, bool rounding, bool clamping) const;
    float yToPixel (float y, bool rounding, bool clamping) const;
    float xToPixel (float x) const { return xToPixel (x, true, false); }
    float yToPixel (float y, bool rounding) const { return yToPixel (y, rounding, false); }

    /** Appends unless an equal marker exists; repaints after an append. */
    void addGridMarker (const GridMarker& marker);
    void clearGridMarkers();
    const std::vector<GridMarker>& getGridMarkers() const noexcept { return gridMarkers; }

    /** Margins of the plot area in x, in pixels; derived graphs set them. */
    void setMargins (int left, int right);

    float getXMin() const noexcept { return xMin; }
    float getXMax() const noexcept { return xMax; }
    float getYMin() const noexcept { return yMin; }
    float getYMax() const noexcept { return yMax; }
    juce::uint8 getScaleMode() const noexcept { return scaleMode; }
    bool isLogarithmicX() const noexcept { return (scaleMode & logarithmicX) != 0; }
    bool isLogarithmicY() const noexcept { return (scaleMode & logarithmicY) != 0; }
    int getLabelFontHeight() const noexcept { return labelFontHeight; }
    int getLeftMargin() const noexcept { return leftMargin; }
    int getRightMargin() const noexcept { return rightMargin; }

    /** The pixel of the value 0 on a linear y axis, of 1 on a logarithmic one. */
    float getZeroLineRow() const { return yToPixel (isLogarithmicY() ? 1.0f : 0.0f, false, false); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void enablementChanged() override;
    void lookAndFeelChanged() override;

protected:
    juce::uint8 scaleMode = logarithmicX;
    float xMin = -1.0f, xMax = -1.0f, yMin = -1.0f, yMax = -1.0f;
    int labelFontHeight = 16;
    int leftMargin = 0, rightMargin = 0;

    // Cached by setRange.
    float xRangeReciprocal = 1.0f, yRangeReciprocal = 1.0f;
    float logXMin = 0.0f, logXRange = 1.0f, logXRangeReciprocal = 1.0f;
    float logYMin = 0.0f, logYRange = 1.0f, logYRangeReciprocal = 1.0f;

    // Cached by resized: 1 / (plot width - 1) and 1 / (height - 1), 1 below 2 pixels.
    float xPixelFactor = 1.0f, yPixelFactor = 1.0f;

    std::vector<GridMarker> gridMarkers;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYGraph)
};
