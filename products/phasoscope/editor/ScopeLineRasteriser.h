#pragma once

#include <juce_graphics/juce_graphics.h>

/** Anti-aliased thick lines with round ends in a single-channel image, for the
    scope's trace. Each pixel gets the coverage max (old, new): where segments
    meet or cross they merge instead of piling up, so a polyline of many short
    segments looks like one stroke.

    Coverage is 255 * clamp (width / 2 + 0.5 - d, 0, 1), d the distance from the
    pixel centre to the segment: a 1.5 px line centred on a row writes 255 there
    and 64 on the rows beside it, as the software renderer does. A segment is
    drawn as its body (the pixels that project onto it, where d is the distance
    to its centre line) and a round cap at each end (the distance to the end
    point); with max as the rule their union is the stroke. The body is filled
    row by row in runs of eight pixels, so the work per segment grows with its
    area, and a polyline draws the cap it shares between two segments once.
    Message thread; one image at a time; allocates nothing. */
class ScopeLineRasteriser
{
public:
    /** Holds the image's pixels until destroyed. The image must be single-channel. */
    explicit ScopeLineRasteriser (juce::Image& image);

    /** One segment with both caps. Nothing for a non-finite point or width, or
        a point further than 1e5 pixels out. */
    void drawSegment (float x1, float y1, float x2, float y2, float width) noexcept;

    /** A polyline: startAt sets its first point, each lineTo draws the segment
        from the new point back to the last one, as drawSegment (new, last)
        would, and makes the new point the last one. A cap is drawn once, with
        the first drawn segment that ends at its point. */
    void startAt (float x, float y, float width) noexcept;
    void lineTo (float x, float y) noexcept;

    /** The pixels written so far (empty when none). */
    juce::Rectangle<int> getTouchedArea() const noexcept;

private:
    static bool isUsable (float x, float y) noexcept;
    void drawBody (float x1, float y1, float x2, float y2, float reach) noexcept;
    void drawCap (float x, float y, float reach) noexcept;
    bool drawShort (float x1, float y1, float x2, float y2, float reach) noexcept;
    void touch (int x, int y, int right, int bottom) noexcept;

    juce::Image::BitmapData pixels;
    const int width, height;

    float lastX = 0.0f, lastY = 0.0f, lineReach = 0.0f;
    bool hasLast = false, lastCapDrawn = false;
    int touchedLeft, touchedTop, touchedRight, touchedBottom;
};
