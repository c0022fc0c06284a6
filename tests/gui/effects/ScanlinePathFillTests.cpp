#include <gui/effects/ScanlinePathFill.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int graphWidth = 300, graphHeight = 120;

// A spectrum-like curve in graph coordinates: cubic segments through points
// that rise, fall steeply, run level and almost level, leaving the graph at
// the top and on both sides, closed a row and a half below the bottom.
juce::Path curveClosedToBottom (bool smooth)
{
    juce::Path path;
    const float bottom = (float) graphHeight + 1.5f;
    path.startNewSubPath (-4.0f, bottom);
    juce::Point<float> last (-4.0f, 90.0f);
    path.lineTo (last);
    juce::Random random (77);
    for (float x = 3.0f; x < (float) graphWidth + 8.0f; x += 3.0f + 9.0f * random.nextFloat())
    {
        float y = 20.0f + 80.0f * random.nextFloat();
        if (x > 120.0f && x < 135.0f)
            y = -12.0f; // a peak above the top
        if (x > 150.0f && x < 190.0f)
            y = 40.4f; // level, between rows
        if (x > 200.0f && x < 260.0f)
            y = 60.0f + 0.05f * (x - 200.0f); // nearly level
        const juce::Point<float> point (x, y);
        if (smooth)
            path.cubicTo (last + juce::Point<float> ((x - last.x) * 0.5f, 0.0f), point - juce::Point<float> ((x - last.x) * 0.5f, 0.0f), point);
        else
            path.lineTo (point);
        last = point;
    }
    path.lineTo (last.x, bottom);
    path.closeSubPath();
    return path;
}

// A background that shows every blend: colours that change along both axes.
juce::Image background (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) (100 + (x + y) % 90)));
    return image;
}

// The areas a partial repaint renders again (three apart, one reaching the
// bottom), or the whole image.
juce::RectangleList<int> repaintAreas (bool parts, int width, int height, float scale)
{
    if (! parts)
        return juce::RectangleList<int> (juce::Rectangle<int> (width, height));
    juce::RectangleList<int> areas;
    areas.add ({ 5, 0, 60, height });
    areas.add ({ (int) (118 * scale), (int) (10 * scale), 50, (int) (40 * scale) });
    areas.add ({ width - 70, height / 2, 70, height - height / 2 });
    return areas;
}
// Runs of neighbouring strips as a moving curve's repaint has them: side by
// side across the whole width, each over rows of its own, the first at the
// left side, the last at the right, a gap between two.
juce::RectangleList<int> stripRuns (int width, int height)
{
    juce::RectangleList<int> runs;
    const int edges[] = { 0, width / 7, width / 3, width / 3 + 17, width / 2 + 3, (4 * width) / 5, width };
    const int tops[] = { height / 5, 0, height / 3, -1, height / 8, height / 2 };
    for (int i = 0; i < 6; ++i)
        if (tops[i] >= 0)
            runs.add ({ edges[i], tops[i], edges[i + 1] - edges[i], height - tops[i] - (i % 2) * (height / 6) });
    return runs;
}

// What juce's own edge table of the path over the areas' bounds blends into
// the pixels inside the areas, as its solid colour filler blends them: the
// table iterated pixel by pixel, each pixel kept or not by the areas.
void referenceTableFill (juce::Image& image, const juce::RectangleList<int>& areas, const juce::Path& path,
                         const juce::AffineTransform& toDevice, juce::PixelARGB colour)
{
    const auto bounds = areas.getBounds().getIntersection (image.getBounds())
                            .getIntersection (path.getBoundsTransformed (toDevice).getSmallestIntegerContainer());
    if (bounds.isEmpty())
        return;
    struct Blender
    {
        juce::Image::BitmapData data;
        const juce::RectangleList<int>& areas;
        juce::PixelARGB colour;
        int y = 0;

        juce::PixelARGB* inside (int x) noexcept
        {
            return areas.containsPoint ({ x, y }) ? reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y)) : nullptr;
        }
        void setEdgeTableYPos (int row) noexcept { y = row; }
        void handleEdgeTablePixel (int x, int alpha) noexcept
        {
            if (auto* p = inside (x))
                p->blend (colour, (juce::uint32) alpha);
        }
        void handleEdgeTablePixelFull (int x) noexcept
        {
            if (auto* p = inside (x))
                p->blend (colour);
        }
        void handleEdgeTableLine (int x, int width, int alpha) noexcept
        {
            auto scaled = colour;
            scaled.multiplyAlpha (alpha);
            for (int i = x; i < x + width; ++i)
                if (auto* p = inside (i))
                    p->blend (scaled);
        }
        void handleEdgeTableLineFull (int x, int width) noexcept
        {
            for (int i = x; i < x + width; ++i)
                if (auto* p = inside (i))
                    p->blend (colour);
        }
    } blender { juce::Image::BitmapData (image, juce::Image::BitmapData::readWrite), areas, colour };
    juce::EdgeTable (bounds, path, toDevice).iterate (blender);
}
} // namespace

// The fill against juce's fillPath of the same path with the same fill, clip
// and transform, at scale 1, 2 and 1.5 with the graph off the pixel grid, for
// straight and cubic curves, a fading gradient and a plain colour, over the
// whole image and over a few separate areas (as a partial repaint has them).
TEST (ScanlinePathFill, MatchesJuceFillPathWithinALevelOrTwo)
{
    struct Case
    {
        float scale;
        juce::Point<float> offset;
    };
    const Case cases[] = { { 1.0f, {} }, { 2.0f, {} }, { 1.5f, { 0.5f, 0.25f } }, { 2.0f, { 0.0f, 0.5f } } };
    const auto colour = juce::Colour (0xffd8e0c0);

    for (const auto& c : cases)
        for (const bool smooth : { false, true })
            for (const bool gradient : { true, false })
                for (const bool parts : { false, true })
                {
                    const auto toDevice = juce::AffineTransform::scale (c.scale).translated (c.offset);
                    const int width = (int) std::ceil (c.offset.x + c.scale * graphWidth);
                    const int height = (int) std::ceil (c.offset.y + c.scale * graphHeight);
                    const auto path = curveClosedToBottom (smooth);
                    const juce::FillType fill = gradient
                                                    ? juce::FillType (juce::ColourGradient (colour.withMultipliedAlpha (0.4f), 0.0f, 0.3f * graphHeight,
                                                                                            colour.withAlpha ((juce::uint8) 0), 0.0f, (float) graphHeight, false))
                                                    : juce::FillType (colour.withAlpha (0.6f));
                    const auto areas = repaintAreas (parts, width, height, c.scale);

                    auto reference = background (width, height);
                    {
                        juce::Graphics g (reference);
                        g.reduceClipRegion (areas);
                        g.addTransform (toDevice);
                        g.setFillType (fill);
                        g.fillPath (path);
                    }

                    auto ours = background (width, height);
                    std::vector<juce::PixelARGB> rows;
                    ASSERT_TRUE (ScanlinePathFill::makeRowColours (rows, fill, toDevice, height));
                    ScanlinePathFill filler;
                    filler.setPath (path, toDevice);
                    {
                        juce::Image::BitmapData data (ours, juce::Image::BitmapData::readWrite);
                        filler.fill (data, areas, rows.data());
                    }

                    // A plain colour is more opaque than the gradient's faded ends:
                    // juce's 255-of-256 for full rows shows by up to 2 there.
                    EXPECT_LE (krtest::largestChannelDifference (reference, ours), gradient ? 1 : 2)
                        << "scale " << c.scale << (smooth ? " cubic" : " straight") << (gradient ? " gradient" : " plain")
                        << (parts ? " parts" : " whole");
                }
}

TEST (ScanlinePathFill, RowColoursOnlyForFillsOneColourPerRow)
{
    std::vector<juce::PixelARGB> rows;
    const auto red = juce::Colours::red, blue = juce::Colours::blue;
    EXPECT_TRUE (ScanlinePathFill::makeRowColours (rows, juce::FillType (juce::ColourGradient (red, 3.0f, 0.0f, blue, 3.0f, 50.0f, false)),
                                                   juce::AffineTransform::scale (2.0f), 100));
    ASSERT_EQ (rows.size(), 100u);
    EXPECT_GE (rows.front().getRed(), 250);
    EXPECT_LE (rows.front().getBlue(), 5);
    EXPECT_GE (rows.back().getBlue(), 250) << "the gradient ends at device row 100";
    EXPECT_LE (rows.back().getRed(), 5);
    EXPECT_FALSE (ScanlinePathFill::makeRowColours (rows, juce::FillType (juce::ColourGradient (red, 0.0f, 0.0f, blue, 50.0f, 0.0f, false)), {}, 100))
        << "a horizontal gradient";
    EXPECT_FALSE (ScanlinePathFill::makeRowColours (rows, juce::FillType (juce::ColourGradient (red, 0.0f, 0.0f, blue, 0.0f, 50.0f, false)),
                                                    juce::AffineTransform::rotation (0.3f), 100))
        << "a vertical gradient turned";
    EXPECT_FALSE (ScanlinePathFill::makeRowColours (rows, juce::FillType (juce::ColourGradient (red, 0.0f, 0.0f, blue, 0.0f, 50.0f, true)), {}, 100))
        << "a radial gradient";
}

// A stroke's outline overlaps itself at its joins: filled in one colour
// through a clip of a few areas against juce's strokePath under the same clip
// and transform, which must come out the same to the level.
TEST (ScanlinePathFill, OutlineInOneColourMatchesJuceStrokePath)
{
    const auto colour = juce::Colour (0xffd8e0c0).withMultipliedAlpha (0.6f);
    for (const float scale : { 1.0f, 2.0f, 1.5f })
        for (const float lineWidth : { 1.0f, 2.5f })
            for (const bool parts : { false, true })
            {
                const auto toDevice = juce::AffineTransform::scale (scale).translated (scale == 1.5f ? 0.5f : 0.0f, 0.0f);
                const int width = (int) std::ceil (0.5f + scale * graphWidth);
                const int height = (int) std::ceil (scale * graphHeight);
                const auto path = curveClosedToBottom (true);
                const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
                const auto areas = repaintAreas (parts, width, height, scale);

                auto reference = background (width, height);
                {
                    juce::Graphics g (reference);
                    g.reduceClipRegion (areas);
                    g.addTransform (toDevice);
                    g.setColour (colour);
                    g.strokePath (path, stroke);
                }

                auto ours = background (width, height);
                juce::Path outline;
                stroke.createStrokedPath (outline, path, {}, scale);
                {
                    juce::Image::BitmapData data (ours, juce::Image::BitmapData::readWrite);
                    ScanlinePathFill::fillWithColour (data, areas, outline, toDevice, colour.getPixelARGB());
                }

                EXPECT_LE (krtest::largestChannelDifference (reference, ours), 1)
                    << "scale " << scale << " width " << lineWidth << (parts ? " parts" : " whole");
            }
}

// Filled through runs of strips, each pixel must come out as the fill of the
// whole image gives it: the edges left of a run add only their winding
// there, those right of it nothing, to the bit. Outside the runs nothing
// changes.
TEST (ScanlinePathFill, StripsGetTheSameBitsAsTheWholeImage)
{
    for (const float scale : { 1.0f, 2.0f, 1.5f })
        for (const bool smooth : { false, true })
        {
            const auto toDevice = juce::AffineTransform::scale (scale).translated (scale == 1.5f ? 0.5f : 0.0f, 0.25f);
            const int width = (int) std::ceil (0.5f + scale * graphWidth);
            const int height = (int) std::ceil (0.25f + scale * graphHeight);
            const auto fill = juce::FillType (juce::ColourGradient (juce::Colour (0x66d8e0c0), 0.0f, 0.3f * graphHeight,
                                                                    juce::Colour (0x00d8e0c0), 0.0f, (float) graphHeight, false));
            std::vector<juce::PixelARGB> rows;
            ASSERT_TRUE (ScanlinePathFill::makeRowColours (rows, fill, toDevice, height));
            ScanlinePathFill filler;
            filler.setPath (curveClosedToBottom (smooth), toDevice);

            auto whole = background (width, height);
            {
                juce::Image::BitmapData data (whole, juce::Image::BitmapData::readWrite);
                filler.fill (data, juce::Rectangle<int> (width, height), rows.data());
            }
            const auto runs = stripRuns (width, height);
            auto strips = background (width, height);
            {
                juce::Image::BitmapData data (strips, juce::Image::BitmapData::readWrite);
                filler.fill (data, runs, rows.data());
            }
            const auto untouched = background (width, height);
            int differing = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    differing += strips.getPixelAt (x, y) != (runs.containsPoint ({ x, y }) ? whole : untouched).getPixelAt (x, y);
            EXPECT_EQ (differing, 0) << "scale " << scale << (smooth ? " cubic" : " straight");
        }
}

// The outline through any areas against juce's own edge table over the
// areas' bounds, kept to the areas pixel by pixel: the same bits, for a
// stroke's outline (which overlaps itself at its joins), an open path (whose
// rows end at their last point), and the even-odd rule; through the whole
// image, a few areas, runs of strips and narrow columns (whose left sides cut
// through the table's runs of whole pixels).
TEST (ScanlinePathFill, OutlineGetsTheBitsOfTheRenderersEdgeTable)
{
    const auto colour = juce::Colour (0xffd8e0c0).withMultipliedAlpha (0.6f).getPixelARGB();
    enum class Shape
    {
        stroke,
        open,
        evenOdd
    };
    for (const float scale : { 1.0f, 2.0f, 1.5f })
        for (const auto shape : { Shape::stroke, Shape::open, Shape::evenOdd })
            for (const int areaSet : { 0, 1, 2, 3 })
            {
                const auto toDevice = juce::AffineTransform::scale (scale).translated (scale == 1.5f ? 0.5f : 0.0f, 0.0f);
                const int width = (int) std::ceil (0.5f + scale * graphWidth);
                const int height = (int) std::ceil (scale * graphHeight);
                juce::Path path;
                if (shape == Shape::open)
                {
                    // The curve alone, left open, from its first point to its last.
                    const auto closed = curveClosedToBottom (true);
                    juce::Path::Iterator element (closed);
                    while (element.next())
                        if (element.elementType == juce::Path::Iterator::lineTo && path.isEmpty())
                            path.startNewSubPath (element.x1, element.y1);
                        else if (element.elementType == juce::Path::Iterator::cubicTo)
                            path.cubicTo (element.x1, element.y1, element.x2, element.y2, element.x3, element.y3);
                }
                else
                {
                    juce::PathStrokeType (2.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::butt)
                        .createStrokedPath (path, curveClosedToBottom (true), {}, scale);
                    path.setUsingNonZeroWinding (shape == Shape::stroke);
                }
                juce::RectangleList<int> areas;
                if (areaSet == 3)
                {
                    // Columns two pixels wide a pixel apart: an area's left side at every third column.
                    for (int x = 0; x < width; x += 3)
                        areas.addWithoutMerging ({ x, 0, 2, height });
                }
                else
                {
                    areas = areaSet == 2 ? stripRuns (width, height) : repaintAreas (areaSet == 1, width, height, scale);
                }

                auto reference = background (width, height);
                referenceTableFill (reference, areas, path, toDevice, colour);
                auto ours = background (width, height);
                {
                    juce::Image::BitmapData data (ours, juce::Image::BitmapData::readWrite);
                    ScanlinePathFill::fillWithColour (data, areas, path, toDevice, colour);
                }
                EXPECT_EQ (krtest::largestChannelDifference (reference, ours), 0)
                    << "scale " << scale << " shape " << (int) shape << " areas " << areaSet;
            }
}
