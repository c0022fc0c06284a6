#include <gui/effects/ScanlinePathFill.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int graphWidth = 300, graphHeight = 120;

// A spectrum-like curve in graph coordinates: cubic segments through points
// that rise, fall steeply and run almost flat, leaving the graph at the top
// and on both sides, closed a row and a half below the bottom.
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
                        for (const auto& r : areas)
                            filler.fill (data, r, rows.data());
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
