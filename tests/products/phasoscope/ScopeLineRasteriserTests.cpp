#include <phasoscope/editor/ScopeLineRasteriser.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
juce::uint8 at (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *data.getPixelPointer (x, y);
}

struct CoverageRow
{
    int x, y;
    int expected; // 255 * clamp (width / 2 + 0.5 - distance, 0, 1), worked out by hand
    const char* why;
};

// A 1.5 px horizontal segment from (50.5, 150.5) to (250.5, 150.5).
const CoverageRow horizontalRows[] = {
    { 150, 150, 255, "on the line" },
    { 150, 149, 64, "1 px off: 1.25 - 1 = 0.25" },
    { 150, 151, 64, "1 px off below" },
    { 150, 148, 0, "2 px off" },
    { 251, 150, 64, "1 px past the end: the round cap" },
    { 252, 150, 0, "2 px past the end" },
    { 49, 150, 64, "1 px before the start" },
};

TEST (ScopeLineRasteriser, CoverageFollowsTheDistanceToTheSegment)
{
    juce::Image image (juce::Image::SingleChannel, 300, 300, true);
    {
        ScopeLineRasteriser lines (image);
        lines.drawSegment (50.5f, 150.5f, 250.5f, 150.5f, 1.5f);
    }
    for (const auto& row : horizontalRows)
        EXPECT_EQ (at (image, row.x, row.y), row.expected) << row.why;
}

TEST (ScopeLineRasteriser, CrossingAndTouchingSegmentsMergeInsteadOfAdding)
{
    juce::Image image (juce::Image::SingleChannel, 100, 100, true);
    {
        ScopeLineRasteriser lines (image);
        // Two parallel lines 2 px apart: the row between them is 0.25 covered
        // by each; merged it stays 64 (added it would be 128).
        lines.drawSegment (10.5f, 40.5f, 90.5f, 40.5f, 1.5f);
        lines.drawSegment (10.5f, 42.5f, 90.5f, 42.5f, 1.5f);
        // A steep line crossing both.
        lines.drawSegment (50.5f, 10.5f, 50.5f, 90.5f, 1.5f);
    }
    EXPECT_EQ (at (image, 30, 41), 64);
    EXPECT_EQ (at (image, 50, 41), 255);
    EXPECT_EQ (at (image, 51, 20), 64);
}

TEST (ScopeLineRasteriser, OffImageAndNonFiniteSegmentsAreSafe)
{
    juce::Image image (juce::Image::SingleChannel, 50, 50, true);
    {
        ScopeLineRasteriser lines (image);
        lines.drawSegment (-1.0e9f, 25.0f, 1.0e9f, 25.0f, 2.0f);
        lines.drawSegment (std::numeric_limits<float>::quiet_NaN(), 0.0f, 10.0f, 10.0f, 2.0f);
        lines.drawSegment (-30.0f, -30.0f, -10.0f, -20.0f, 2.0f);
        lines.drawSegment (-10.5f, 10.5f, 60.5f, 10.5f, 1.5f); // clipped at both sides
        lines.drawSegment (20.5f, 30.5f, 20.5f, 30.5f, 1.5f);  // a single point: a dot
    }
    EXPECT_EQ (at (image, 0, 10), 255);
    EXPECT_EQ (at (image, 49, 10), 255);
    EXPECT_EQ (at (image, 20, 30), 255);
    EXPECT_EQ (at (image, 21, 30), 64);
    EXPECT_EQ (at (image, 25, 25), 0);
}

// Straight from the definition, pixel by pixel: the distance from the pixel
// centre to the segment, the coverage 255 * clamp (width / 2 + 0.5 - d, 0, 1)
// rounded, the larger of old and new kept.
void referenceSegment (std::vector<int>& pixels, int w, int h, float x1, float y1, float x2, float y2, float width)
{
    const double reach = width * 0.5 + 0.5;
    const double dx = x2 - x1, dy = y2 - y1, lengthSquared = dx * dx + dy * dy;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double px = x + 0.5 - x1, py = y + 0.5 - y1;
            const double t = lengthSquared > 0.0 ? juce::jlimit (0.0, 1.0, (px * dx + py * dy) / lengthSquared) : 0.0;
            const double d = std::hypot (px - t * dx, py - t * dy);
            const int value = (int) (juce::jlimit (0.0, 1.0, reach - d) * 255.0 + 0.5);
            auto& p = pixels[(size_t) (y * w + x)];
            p = std::max (p, value);
        }
}

// Polylines and single segments of every direction and length (short ones of
// a few pixels, long ones across the picture and out of it), at the widths
// the scope uses, on an image whose width is not a multiple of eight: every
// pixel within one level of the definition.
TEST (ScopeLineRasteriser, MatchesTheDistanceRuleForEveryDirectionLengthAndWidth)
{
    constexpr int w = 61, h = 47;
    juce::Random random (5);
    for (float width : { 0.5f, 1.5f, 2.5f, 5.0f })
        for (int trial = 0; trial < 12; ++trial)
        {
            juce::Image image (juce::Image::SingleChannel, w, h, true);
            std::vector<int> expected ((size_t) (w * h), 0);
            {
                ScopeLineRasteriser lines (image);
                const float spread = trial % 3 == 0 ? 4.0f : (trial % 3 == 1 ? 30.0f : 90.0f);
                float px = random.nextFloat() * (float) w, py = random.nextFloat() * (float) h;
                lines.startAt (px, py, width);
                for (int i = 0; i < 40; ++i)
                {
                    const float qx = px + (random.nextFloat() - 0.5f) * spread, qy = py + (random.nextFloat() - 0.5f) * spread;
                    lines.lineTo (qx, qy);
                    referenceSegment (expected, w, h, qx, qy, px, py, width);
                    px = qx;
                    py = qy;
                }
                const float ax = random.nextFloat() * 80.0f - 10.0f, ay = random.nextFloat() * 60.0f - 7.0f;
                const float bx = random.nextFloat() * 80.0f - 10.0f, by = random.nextFloat() * 60.0f - 7.0f;
                lines.drawSegment (ax, ay, bx, by, width);
                referenceSegment (expected, w, h, ax, ay, bx, by, width);
            }
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    worst = std::max (worst, std::abs ((int) at (image, x, y) - expected[(size_t) (y * w + x)]));
            EXPECT_LE (worst, 1) << "width " << width << ", trial " << trial;
        }
}

// Horizontal, vertical and diagonal lines exactly on pixel centres and edges.
TEST (ScopeLineRasteriser, AxisAndDiagonalLinesMatchTheDistanceRule)
{
    constexpr int w = 40, h = 40;
    const float lines[][4] = { { 3.5f, 20.5f, 36.5f, 20.5f }, { 20.0f, 2.0f, 20.0f, 37.0f }, { 2.0f, 2.0f, 37.0f, 37.0f },
                               { 37.0f, 3.0f, 3.0f, 37.0f }, { 10.25f, 0.0f, 11.75f, 40.0f }, { 0.0f, 30.5f, 40.0f, 29.5f } };
    for (const auto& l : lines)
        for (float width : { 1.5f, 2.5f })
        {
            juce::Image image (juce::Image::SingleChannel, w, h, true);
            std::vector<int> expected ((size_t) (w * h), 0);
            {
                ScopeLineRasteriser rasteriser (image);
                rasteriser.drawSegment (l[0], l[1], l[2], l[3], width);
            }
            referenceSegment (expected, w, h, l[0], l[1], l[2], l[3], width);
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    worst = std::max (worst, std::abs ((int) at (image, x, y) - expected[(size_t) (y * w + x)]));
            EXPECT_LE (worst, 1) << l[0] << ", " << l[1] << " to " << l[2] << ", " << l[3] << " width " << width;
        }
}
} // namespace
