#include "ScanlinePathFill.h"
#include "BitScan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ScanlinePathFill::setPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    edges.clear();
    top = std::numeric_limits<float>::max();
    bottom = std::numeric_limits<float>::lowest();
    left = std::numeric_limits<float>::max();
    juce::PathFlatteningIterator iterator (path, transform);
    while (iterator.next())
    {
        edges.push_back ({ iterator.x1, iterator.y1, iterator.x2, iterator.y2 });
        top = std::min (top, std::min (iterator.y1, iterator.y2));
        bottom = std::max (bottom, std::max (iterator.y1, iterator.y2));
        left = std::min (left, std::min (iterator.x1, iterator.x2));
    }
}

void ScanlinePathFill::fill (juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const juce::PixelARGB* rowColours)
{
    area = area.getIntersection ({ pixels.width, pixels.height });
    area = area.withTop (std::max (area.getY(), (int) std::floor (top)));
    area = area.withBottom (std::min (area.getBottom(), (int) std::ceil (bottom) + 1));
    if (area.isEmpty() || edges.empty() || pixels.pixelFormat != juce::Image::ARGB)
        return;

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

    for (const auto& e : edges)
    {
        int y1 = juce::roundToInt (e.y1 * 256.0f);
        int y2 = juce::roundToInt (e.y2 * 256.0f);
        if (y1 == y2)
            continue;
        const int startY = y1;
        int direction = -1;
        if (y1 > y2)
        {
            std::swap (y1, y2);
            direction = 1;
        }
        y1 = std::max (y1, topLimit);
        y2 = std::min (y2, bottomLimit);
        if (y1 >= y2)
            continue;

        // Each step spans at most a pixel sideways and stays in one row; its
        // x is the edge's at the step's middle, in 1/256 of a pixel.
        const double startX = 256.0f * e.x1;
        const double multiplier = (e.x2 - e.x1) / (e.y2 - e.y1);
        const int stepSize = juce::jlimit (1, 256, 256 / (1 + (int) std::abs (multiplier)));
        do
        {
            const int step = std::min ({ stepSize, y2 - y1, 256 - (y1 & 255) });
            int x = juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY));
            x = std::max (x, leftLimit);
            const int row = y1 / 256 - area.getY();
            const int column = x >= rightLimit ? width : (x >> 8) - area.getX();
            const auto cell = (size_t) (row * stride + column);
            cover[cell] += direction * step;
            weighted[cell] += direction * step * (x >= rightLimit ? 0 : (x & 255));
            touched[(size_t) (row * words + column / 32)] |= 1u << (column % 32);
            y1 += step;
        }
        while (y1 < y2);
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
