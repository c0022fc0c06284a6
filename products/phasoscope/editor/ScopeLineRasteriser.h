#pragma once

#include <juce_graphics/juce_graphics.h>

/** Anti-aliased thick lines with round ends in a single-channel image, for the
    scope's trace. Each pixel gets the coverage max (old, new): where segments
    meet or cross they merge instead of piling up, so a polyline of many short
    segments looks like one stroke.

    Coverage is 255 * clamp (width / 2 + 0.5 - d, 0, 1), d the distance from the
    pixel centre to the segment: a 1.5 px line centred on a row writes 255 there
    and 64 on the rows beside it, as the software renderer does. Work per segment
    grows with its length times its width, not with its bounding box. Message
    thread; one image at a time; allocates nothing. */
class ScopeLineRasteriser
{
public:
    /** Holds the image's pixels until destroyed. The image must be single-channel. */
    explicit ScopeLineRasteriser (juce::Image& image);

    void drawSegment (float x1, float y1, float x2, float y2, float width) noexcept;

private:
    template <bool Shallow>
    void walk (float x1, float y1, float dx, float dy, float reach, float inverseLengthSquared) noexcept;

    juce::Image::BitmapData pixels;
    const int width, height;
};
