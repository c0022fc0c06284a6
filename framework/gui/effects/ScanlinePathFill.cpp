#include "ScanlinePathFill.h"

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
    cover.assign ((size_t) (stride * height), 0);
    weighted.assign ((size_t) (stride * height), 0);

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
            const int cell = (y1 / 256 - area.getY()) * stride + (x >= rightLimit ? width : (x >> 8) - area.getX());
            cover[(size_t) cell] += direction * step;
            weighted[(size_t) cell] += direction * step * (x >= rightLimit ? 0 : (x & 255));
            y1 += step;
        }
        while (y1 < y2);
    }

    for (int row = 0; row < height; ++row)
    {
        const auto colour = rowColours[area.getY() + row];
        const int* rowCover = cover.data() + row * stride;
        const int* rowWeighted = weighted.data() + row * stride;
        auto* target = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (area.getX(), area.getY() + row));
        int winding = 0;
        for (int x = 0; x < width; ++x)
        {
            // The pixel's covered area in 1/65536: the winding from the left
            // over all of it plus each step in it from its x to the right.
            const int inside = std::abs (winding * 256 + rowCover[x] * 256 - rowWeighted[x]) >> 8;
            winding += rowCover[x];
            if (inside >= 255)
                target[x].blend (colour);
            else if (inside > 0)
                target[x].blend (colour, (juce::uint32) inside);
        }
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
