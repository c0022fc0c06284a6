#include <phasoscope/editor/ScopeLineRasteriser.h>

#include <gtest/gtest.h>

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
} // namespace
