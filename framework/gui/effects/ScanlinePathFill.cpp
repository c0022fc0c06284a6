#include "ScanlinePathFill.h"
#include "BitScan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Walks an edge's steps inside the rows from..to (in 1/256 of a row) as the
// renderer's edge table cuts them: each spans at most a pixel sideways and
// stays in one row; its x is the edge's at the step's middle, in 1/256 of a
// pixel, not yet limited.
template <typename Edge, typename Visit>
inline void stepEdge (const Edge& e, int from, int to, Visit&& visit)
{
    int y1 = std::max (e.top, from);
    const int y2 = std::min (e.bottom, to);
    if (y1 >= y2)
        return;
    const int startY = e.direction < 0 ? e.top : e.bottom;
    const double startX = 256.0f * e.x1;
    const double multiplier = (e.x2 - e.x1) / (e.y2 - e.y1);
    const int stepSize = juce::jlimit (1, 256, 256 / (1 + (int) std::abs (multiplier)));
    do
    {
        const int step = std::min ({ stepSize, y2 - y1, 256 - (y1 & 255) });
        visit (juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY)), y1 >> 8, e.direction * step);
        y1 += step;
    }
    while (y1 < y2);
}

// A step's x is the edge's, give or take a rounding: an edge this far past a
// limit has every step on that side of it.
constexpr float sideMargin = 2.0f;

// The pixel column of an x in 1/256 of a pixel, rounded down (no call to
// floor), kept to where an int holds it.
inline int columnOf (float x) noexcept
{
    const float column = juce::jlimit (-16777216.0f, 16777216.0f, x * (1.0f / 256.0f));
    const int truncated = (int) column;
    return truncated - (column < (float) truncated ? 1 : 0);
}
} // namespace

void ScanlinePathFill::Edges::flatten (const juce::Path& path, const juce::AffineTransform& transform)
{
    edges.clear();
    top = std::numeric_limits<float>::max();
    bottom = std::numeric_limits<float>::lowest();
    juce::PathFlatteningIterator iterator (path, transform);
    while (iterator.next())
    {
        top = std::min (top, std::min (iterator.y1, iterator.y2));
        bottom = std::max (bottom, std::max (iterator.y1, iterator.y2));
        const int y1 = juce::roundToInt (iterator.y1 * 256.0f);
        const int y2 = juce::roundToInt (iterator.y2 * 256.0f);
        if (y1 == y2)
            continue;
        const float left = 256.0f * std::min (iterator.x1, iterator.x2), right = 256.0f * std::max (iterator.x1, iterator.x2);
        edges.push_back ({ iterator.x1, iterator.y1, iterator.x2, iterator.y2, std::min (y1, y2), std::max (y1, y2), y1 < y2 ? -1 : 1,
                           columnOf (left - sideMargin), columnOf (right + sideMargin) });
    }
}

void ScanlinePathFill::Edges::startAreas (int fromColumn, int toColumn, int imageHeight)
{
    const int columns = std::max (0, toColumn - fromColumn + 1);
    columnBase = fromColumn;

    // By last column, counted: those left of the columns first, those right of them last.
    const auto key = [fromColumn, toColumn] (const Edge& e) { return juce::jlimit (fromColumn - 1, toColumn + 1, e.lastColumn) - (fromColumn - 1); };
    columnStarts.assign ((size_t) columns + 3, 0);
    for (const auto& e : edges)
        ++columnStarts[(size_t) key (e) + 1];
    for (size_t i = 1; i < columnStarts.size(); ++i)
        columnStarts[i] += columnStarts[i - 1];
    byLastColumn.resize (edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        byLastColumn[(size_t) columnStarts[(size_t) key (edges[i])]++] = (int) i;

    // Each column's edges.
    columnStarts.assign ((size_t) columns + 1, 0);
    for (const auto& e : edges)
        for (int c = std::max (e.firstColumn, fromColumn), last = std::min (e.lastColumn, toColumn); c <= last; ++c)
            ++columnStarts[(size_t) (c - fromColumn) + 1];
    for (size_t i = 1; i < columnStarts.size(); ++i)
        columnStarts[i] += columnStarts[i - 1];
    columnEdges.resize ((size_t) columnStarts.back());
    for (size_t i = 0; i < edges.size(); ++i)
        for (int c = std::max (edges[i].firstColumn, fromColumn), last = std::min (edges[i].lastColumn, toColumn); c <= last; ++c)
            columnEdges[(size_t) columnStarts[(size_t) (c - fromColumn)]++] = (int) i;
    // Each column's start is now the next one's: shift back.
    for (size_t i = columnStarts.size() - 1; i > 0; --i)
        columnStarts[i] = columnStarts[i - 1];
    columnStarts[0] = 0;

    visited.assign (edges.size(), 0);
    visit = 0;
    leftWinding.assign ((size_t) std::max (0, imageHeight), 0);
    nextLeft = 0;
}

void ScanlinePathFill::Edges::addEdgesLeftOf (int column, int imageHeight)
{
    // Every step of such an edge adds its winding at the column's left side:
    // all its steps in a row add the part of the row the edge spans.
    const int end = imageHeight * 256;
    for (; nextLeft < byLastColumn.size(); ++nextLeft)
    {
        const auto& e = edges[(size_t) byLastColumn[nextLeft]];
        if (e.lastColumn >= column)
            break;
        for (int y = std::max (e.top, 0), y2 = std::min (e.bottom, end); y < y2;)
        {
            const int rowEnd = std::min (y2, (y & ~255) + 256);
            leftWinding[(size_t) (y >> 8)] += e.direction * (rowEnd - y);
            y = rowEnd;
        }
    }
}

template <typename Callback>
void ScanlinePathFill::Edges::forEdgesReaching (int from, int to, Callback&& callback)
{
    ++visit;
    const int columns = (int) columnStarts.size() - 1;
    for (int c = std::max (from, columnBase), last = std::min (to, columnBase + columns - 1); c <= last; ++c)
        for (int i = columnStarts[(size_t) (c - columnBase)], end = columnStarts[(size_t) (c - columnBase) + 1]; i < end; ++i)
        {
            const auto index = (size_t) columnEdges[(size_t) i];
            if (visited[index] == visit)
                continue;
            visited[index] = visit;
            // Filed only up to its last column, it is not wholly left of `from`.
            callback (edges[index]);
        }
}

void ScanlinePathFill::orderAreas (const juce::RectangleList<int>& areas, juce::Rectangle<int> limits)
{
    orderedAreas.clear();
    for (const auto& r : areas)
        if (const auto cut = r.getIntersection (limits); ! cut.isEmpty())
            orderedAreas.push_back (cut);
    std::sort (orderedAreas.begin(), orderedAreas.end(), [] (const auto& a, const auto& b) { return a.getX() < b.getX(); });
}

void ScanlinePathFill::setPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    shape.flatten (path, transform);
}

void ScanlinePathFill::fill (juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const juce::PixelARGB* rowColours)
{
    fill (pixels, juce::RectangleList<int> (area), rowColours);
}

void ScanlinePathFill::fill (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& areas, const juce::PixelARGB* rowColours)
{
    if (shape.edges.empty() || pixels.pixelFormat != juce::Image::ARGB)
        return;
    const int firstRow = (int) std::floor (shape.top), endRow = (int) std::ceil (shape.bottom) + 1;
    orderAreas (areas, juce::Rectangle<int> (pixels.width, pixels.height).getIntersection ({ 0, firstRow, pixels.width, endRow - firstRow }));
    if (orderedAreas.empty())
        return;
    shape.startAreas (0, pixels.width - 1, pixels.height);
    for (const auto& area : orderedAreas)
    {
        shape.addEdgesLeftOf (area.getX(), pixels.height);
        fillArea (pixels, area, rowColours);
    }
}

void ScanlinePathFill::fillArea (juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const juce::PixelARGB* rowColours)
{
    const int width = area.getWidth(), height = area.getHeight();
    // One spare cell per row: steps right of the area land there and are never read.
    const int stride = width + 1;
    // The cells are all zero between fills: each fill clears what it read.
    if (cover.size() < (size_t) (stride * height))
    {
        cover.assign ((size_t) (stride * height), 0);
        weighted.assign ((size_t) (stride * height), 0);
    }
    const int words = (stride + 31) / 32;
    if (touched.size() < (size_t) (words * height))
        touched.assign ((size_t) (words * height), 0);

    const int topLimit = area.getY() * 256, bottomLimit = area.getBottom() * 256;
    const int leftLimit = area.getX() * 256, rightLimit = area.getRight() * 256;

    // The edges wholly left of the area were summed per row; those wholly
    // right of it would only reach the spare cells.
    shape.forEdgesReaching (area.getX(), area.getRight() - 1,
                            [&] (const Edge& e)
                            {
                                stepEdge (e, topLimit, bottomLimit,
                                          [&] (int x, int y, int winding)
                                          {
                                              x = std::max (x, leftLimit);
                                              const int row = y - area.getY();
                                              const int column = x >= rightLimit ? width : (x >> 8) - area.getX();
                                              const auto cell = (size_t) (row * stride + column);
                                              cover[cell] += winding;
                                              weighted[cell] += winding * (x >= rightLimit ? 0 : (x & 255));
                                              touched[(size_t) (row * words + column / 32)] |= 1u << (column % 32);
                                          });
                            });
    // Their steps would all have landed on the area's left side, at x 0 in its first pixel.
    for (int row = 0; row < height; ++row)
        if (const int winding = shape.leftWinding[(size_t) (area.getY() + row)]; winding != 0)
        {
            cover[(size_t) (row * stride)] += winding;
            touched[(size_t) (row * words)] |= 1u;
        }

    for (int row = 0; row < height; ++row)
    {
        const auto colour = rowColours[area.getY() + row];
        int* rowCover = cover.data() + row * stride;
        int* rowWeighted = weighted.data() + row * stride;
        auto* rowTouched = touched.data() + row * words;
        // ARGB pixels are 32-bit words, aligned in juce's software images.
        auto* target = reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (area.getX(), area.getY() + row));

        // Left of the first pixel with steps the winding is 0; between such
        // pixels and right of the last it is the same over the whole run.
        int winding = 0, x = 0;
        for (int word = 0; word < words; ++word)
        {
            for (auto bits = rowTouched[word]; bits != 0; bits &= bits - 1)
            {
                const int column = word * 32 + lowestSetBit (bits);
                if (column >= width)
                    break;
                blendRun (target + x, column - x, colour, std::abs (winding));
                // The pixel's covered area in 1/65536: the winding from the
                // left over all of it plus each step in it from its x rightwards.
                const int inside = std::abs (winding * 256 + rowCover[column] * 256 - rowWeighted[column]) >> 8;
                winding += rowCover[column];
                rowCover[column] = rowWeighted[column] = 0;
                blendRun (target + column, 1, colour, inside);
                x = column + 1;
            }
            rowTouched[word] = 0;
        }
        blendRun (target + x, width - x, colour, std::abs (winding));
        rowCover[width] = rowWeighted[width] = 0;
    }
}

void ScanlinePathFill::blendRun (juce::uint32* words, int count, juce::PixelARGB colour, int level) noexcept
{
    if (level <= 0 || count <= 0)
        return;

    // What juce::PixelARGB::blend does with the coverage as its extra alpha,
    // over plain words so that the loop vectorises.
    juce::uint32 rb = colour.getEvenBytes(), ag = colour.getOddBytes();
    if (level < 255)
    {
        rb = ((juce::uint32) level * rb >> 8) & 0x00ff00ffu;
        ag = ((juce::uint32) level * ag >> 8) & 0x00ff00ffu;
    }
    const juce::uint32 alpha = 0x100u - (ag >> 16);
    const auto clamp = [] (juce::uint32 v) { return (v | (0x01000100u - ((v >> 8) & 0x00ff00ffu))) & 0x00ff00ffu; };
    for (int i = 0; i < count; ++i)
    {
        const juce::uint32 d = words[i];
        const juce::uint32 even = rb + (((d & 0x00ff00ffu) * alpha >> 8) & 0x00ff00ffu);
        const juce::uint32 odd = ag + ((((d >> 8) & 0x00ff00ffu) * alpha >> 8) & 0x00ff00ffu);
        words[i] = clamp (even) | (clamp (odd) << 8);
    }
}

namespace
{
// What juce's solid colour filler does per call of an edge table's iteration,
// only inside each row's spans (sorted, apart).
struct SolidFill
{
    juce::Image::BitmapData& pixels;
    juce::PixelARGB colour;
    const std::vector<juce::Range<int>>& spans;
    const std::vector<int>& rowSpans; // per row of the image, its first span; one more at the end
    juce::PixelARGB* line = nullptr;
    const juce::Range<int>* first = nullptr;
    const juce::Range<int>* last = nullptr;

    void setEdgeTableYPos (int y) noexcept
    {
        line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
        first = spans.data() + rowSpans[(size_t) y];
        last = spans.data() + rowSpans[(size_t) y + 1];
    }

    template <typename BlendPixel>
    void forRun (int x, int width, BlendPixel&& blend) const noexcept
    {
        const juce::Range<int> run (x, x + width);
        for (auto* span = first; span < last; ++span)
        {
            const auto both = span->getIntersectionWith (run);
            for (int i = both.getStart(); i < both.getEnd(); ++i)
                blend (line[i]);
        }
    }

    void handleEdgeTablePixel (int x, int alpha) const noexcept
    {
        forRun (x, 1, [this, alpha] (juce::PixelARGB& p) { p.blend (colour, (juce::uint32) alpha); });
    }
    void handleEdgeTablePixelFull (int x) const noexcept
    {
        forRun (x, 1, [this] (juce::PixelARGB& p) { p.blend (colour); });
    }
    void handleEdgeTableLine (int x, int width, int alpha) const noexcept
    {
        auto scaled = colour;
        scaled.multiplyAlpha (alpha);
        forRun (x, width, [scaled] (juce::PixelARGB& p) { p.blend (scaled); });
    }
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        forRun (x, width, [this] (juce::PixelARGB& p) { p.blend (colour); });
    }
};
} // namespace

void ScanlinePathFill::fillWithColour (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& areas, const juce::Path& path,
                                       const juce::AffineTransform& transform, juce::PixelARGB colour)
{
    const juce::Rectangle<int> image (pixels.width, pixels.height);
    const auto bounds = areas.getBounds().getIntersection (image)
                            .getIntersection (path.getBoundsTransformed (transform).getSmallestIntegerContainer());
    if (bounds.isEmpty() || pixels.pixelFormat != juce::Image::ARGB || colour.getAlpha() == 0)
        return;

    // Each row's spans, from the areas (which do not overlap).
    std::vector<int> rowSpans ((size_t) pixels.height + 1, 0);
    for (const auto& r : areas)
    {
        const auto cut = r.getIntersection (bounds);
        for (int y = cut.getY(); y < cut.getBottom(); ++y)
            ++rowSpans[(size_t) y + 1];
    }
    for (size_t y = 1; y < rowSpans.size(); ++y)
        rowSpans[y] += rowSpans[y - 1];
    std::vector<juce::Range<int>> spans ((size_t) rowSpans.back());
    std::vector<int> filled (rowSpans.begin(), rowSpans.end() - 1);
    for (const auto& r : areas)
    {
        const auto cut = r.getIntersection (bounds);
        for (int y = cut.getY(); y < cut.getBottom(); ++y)
            spans[(size_t) filled[(size_t) y]++] = { cut.getX(), cut.getRight() };
    }

    const juce::EdgeTable table (bounds, path, transform);
    SolidFill fill { pixels, colour, spans, rowSpans };
    table.iterate (fill);
}

void ScanlinePathFill::fillRectangle (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& areas, juce::Rectangle<int> rectangle,
                                      const juce::PixelARGB* rowColours)
{
    if (pixels.pixelFormat != juce::Image::ARGB)
        return;
    rectangle = rectangle.getIntersection ({ pixels.width, pixels.height });
    for (const auto& r : areas)
    {
        const auto both = r.getIntersection (rectangle);
        for (int y = both.getY(); y < both.getBottom(); ++y)
            blendRun (reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (both.getX(), y)), both.getWidth(), rowColours[y], 255);
    }
}

bool ScanlinePathFill::makeRowColours (std::vector<juce::PixelARGB>& rows, const juce::FillType& fill,
                                       const juce::AffineTransform& transform, int height)
{
    if (height <= 0 || fill.isTiledImage())
        return false;
    if (fill.isGradient())
    {
        const auto& gradient = *fill.gradient;
        const auto p1 = gradient.point1.transformedBy (fill.transform.followedBy (transform));
        const auto p2 = gradient.point2.transformedBy (fill.transform.followedBy (transform));
        if (gradient.isRadial || std::abs (p1.x - p2.x) >= 0.001f)
            return false;
    }

    // The renderer's own colours: the fill drawn into one transparent column
    // under the same transform, whose pixels are what it blends per row.
    juce::Image column (juce::Image::ARGB, 1, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (column);
        g.addTransform (transform);
        g.setFillType (fill);
        g.fillAll();
    }
    rows.resize ((size_t) height);
    const juce::Image::BitmapData data (column, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
        rows[(size_t) y] = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, y));
    return true;
}
