#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Fills a path into an ARGB software image as juce's software renderer fills
    it, with one premultiplied colour per image row (a vertical gradient or a
    plain colour), for far less work when only parts of the image are drawn
    again: the path is flattened once, and each area is rasterised by itself
    with no clip region and no edge table.

    The coverage is the renderer's: edges are flattened under the same
    transform, cut into the same steps of 1/256 of a row and placed at the same
    sub-pixel positions, and each pixel gets the area of it that the steps
    enclose. Pixels match juce's to 1 level per channel (where juce clamps a
    full row's winding to 255 of 256). The winding is summed as it comes, so a
    path whose parts overlap themselves (a stroke's outline) would be covered
    more than once; the shapes meant are areas under or over a curve. Message
    thread only. */
class ScanlinePathFill
{
public:
    /** Flattens the path under the transform (to the image's pixels); kept
        until the next call. */
    void setPath (const juce::Path& path, const juce::AffineTransform& transform);

    /** Blends the path into the pixels inside each of the areas (in the
        image's pixels, cut to the image; they do not overlap), each pixel in
        its row's colour scaled by the path's coverage. rowColours holds one
        premultiplied colour per image row. Edges wholly left of an area add
        only their winding there, edges wholly right of it nothing. */
    void fill (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& areas, const juce::PixelARGB* rowColours);
    void fill (juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const juce::PixelARGB* rowColours);

    /** Blends the device rectangle, whole pixels, into the pixels inside the
        areas, each row in its colour: what juce's renderer does for a
        fillRect with a fill of one colour per row. */
    static void fillRectangle (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& areas, juce::Rectangle<int> rectangle,
                               const juce::PixelARGB* rowColours);

    /** The colour of each of the image's rows as juce's renderer fills them
        with the fill type under the transform (a plain colour, or a gradient
        whose two ends lie on one vertical line in device pixels); false, and
        nothing written, for any other fill. */
    static bool makeRowColours (std::vector<juce::PixelARGB>& rows, const juce::FillType& fill,
                                const juce::AffineTransform& transform, int height);

    /** Blends a path in one colour into the pixels inside the areas (cut to
        the image) as juce's software renderer fills it with a clip of those
        areas: through juce's edge table, so with its non-zero winding, for
        outlines that overlap themselves (a stroke's), but one table for the
        areas' bounds with each row cut to its spans, where the renderer
        intersects the table with the whole list. The colour is premultiplied. */
    static void fillWithColour (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& areas, const juce::Path& path,
                                const juce::AffineTransform& transform, juce::PixelARGB colour);

private:
    // An edge as the renderer steps it: its ends, its rows in 1/256 (rounded
    // as the renderer rounds them, top < bottom), the winding it adds going
    // down, and the columns its steps can land in (a rounding's margin wider
    // than its ends).
    struct Edge
    {
        float x1, y1, x2, y2;
        int top, bottom, direction;
        int firstColumn, lastColumn;
    };

    // A flattened path, with what finds the edges near an area quickly: the
    // edges by their last column, and per column the edges that reach it.
    // Areas are taken from left to right: each edge wholly left of the
    // current area has its winding per image row summed once.
    struct Edges
    {
        std::vector<Edge> edges;
        float top = 0.0f, bottom = 0.0f;
        std::vector<int> byLastColumn, columnStarts, columnEdges;
        int columnBase = 0;
        std::vector<juce::uint32> visited;
        juce::uint32 visit = 0;
        std::vector<int> leftWinding;
        size_t nextLeft = 0;

        void flatten (const juce::Path& path, const juce::AffineTransform& transform);
        // Orders and files the edges for areas in the columns from..to.
        void startAreas (int fromColumn, int toColumn, int imageHeight);
        // Adds the edges whose every step lands left of the column.
        void addEdgesLeftOf (int column, int imageHeight);
        // Calls back once with each edge that is not wholly left of the
        // column `from` and can have steps in the columns from..to.
        template <typename Callback>
        void forEdgesReaching (int from, int to, Callback&& callback);
    };

    Edges shape;
    std::vector<juce::Rectangle<int>> orderedAreas;
    // Per pixel of the area being filled: the winding the steps in it add
    // (in 1/256 of a row) and that winding weighted by the steps' sub-pixel x.
    // All zero between fills, as is the mask of the cells with steps.
    std::vector<int> cover, weighted;
    std::vector<juce::uint32> touched;

    void fillArea (juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const juce::PixelARGB* rowColours);
    // The areas cut to the limits, in the order of their left sides.
    void orderAreas (const juce::RectangleList<int>& areas, juce::Rectangle<int> limits);
    static void blendRun (juce::uint32* pixels, int count, juce::PixelARGB colour, int level) noexcept;
};
