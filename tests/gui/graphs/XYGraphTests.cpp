/*
 * Checks how XYGraph maps values to pixels and back, when it reports a changed range, how it
 * treats repeated grid markers and which marker lines it paints. The two mapping tests walk tables
 * whose rows name a shared setup, and makeGraph builds a fresh graph for the row, so no state
 * carries over between rows. The painting tests go through GridFixture, which attaches a look and
 * feel, and then compare single pixels of the rendered image with the background colour. Expected
 * numbers follow from the plot sizes of the setups, so changing a setup means recalculating the
 * rows that use it.
 */
#include "GraphTestSupport.h"

#include <ImageProbe.h>

#include <gui/graphs/DataGraph.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Filled by position in the constants below, so reordering the fields would silently give those
// numbers other meanings.
struct GraphSetup
{
    float xMin, xMax, yMin, yMax;
    juce::uint8 mode;
    int width, height, left, right;
};

std::unique_ptr<XYGraph> makeGraph (const GraphSetup& s)
{
    auto graph = std::make_unique<XYGraph> (s.xMin, s.xMax, s.yMin, s.yMax, s.mode);
    graph->setMargins (s.left, s.right);
    graph->setSize (s.width, s.height);
    return graph;
}

// Linear 0..100 over a 101-pixel plot: one pixel per unit. Log x 10..1000 over
// the same plot: 50 pixels per decade.
const GraphSetup linear101 { 0.0f, 100.0f, 0.0f, 50.0f, XYGraph::linear, 101, 51, 0, 0 };
// 121 - 12 - 8 leaves the same 101-pixel plot, so a unit is still one pixel, but the plot now runs
// from column 12 to column 112.
const GraphSetup linearMargins { 0.0f, 100.0f, 0.0f, 50.0f, XYGraph::linear, 121, 51, 12, 8 };
const GraphSetup logX101 { 10.0f, 1000.0f, 0.0f, 50.0f, XYGraph::logarithmicX, 101, 51, 0, 0 };
// Two decades over 51 rows give 25 rows per decade, with yMax in row 0 and yMin in row 50.
const GraphSetup logY { 0.0f, 100.0f, 1.0f, 100.0f, XYGraph::logarithmicY, 101, 51, 0, 0 };
// 60 + 41 equals the width of 101, so no plot column is left. This drives the mapping into its
// degenerate case, where the result must be 0 and not a division by a zero or negative plot width.
const GraphSetup crowdedMargins { 0.0f, 100.0f, 0.0f, 50.0f, XYGraph::linear, 101, 51, 60, 41 };
} // namespace

// Rounding and clamping are separate flags, so the rows switch them on one at a time. Without
// clamping a value may land far outside the component: x = 0 on the log axis is taken as 1e-8,
// nine decades below 10, which at 50 pixels per decade gives about -450. The floor keeps that
// result finite.
TEST (XYGraph, ValueToPixelTable)
{
    struct Case
    {
        const char* why;
        // A reference is enough because the setups have static storage and outlive the table.
        const GraphSetup& setup;
        bool isX;
        float value;
        bool rounding, clamping;
        float expected;
    };
    const Case cases[] = {
        { "linear x, mid value", linear101, true, 50.0f, false, false, 50.0f },
        { "linear x, left margin added", linearMargins, true, 50.0f, false, false, 62.0f },
        { "linear x, rounding 50.4", linear101, true, 50.4f, true, false, 50.0f },
        { "linear x, rounding 50.5 goes up", linear101, true, 50.5f, true, false, 51.0f },
        { "linear x, not clamped beyond the range", linear101, true, 150.0f, false, false, 150.0f },
        { "linear x, clamped to the right plot edge", linearMargins, true, 150.0f, false, true, 112.0f },
        { "linear x, clamped to the left margin", linearMargins, true, -7.0f, false, true, 12.0f },
        { "margins adding up to the width map to 0", crowdedMargins, true, 50.0f, false, true, 0.0f },
        { "log x, one decade is half the plot", logX101, true, 100.0f, false, false, 50.0f },
        { "log x, 0 is floored at 1e-8: far left", logX101, true, 0.0f, false, false, (std::log (1.0e-8f) - std::log (10.0f)) / std::log (100.0f) * 100.0f },
        { "log x, 0 clamped gives the left margin", logX101, true, 0.0f, false, true, 0.0f },
        { "linear y, yMax is row 0", linear101, false, 50.0f, false, false, 0.0f },
        { "linear y, yMin is the bottom row", linear101, false, 0.0f, false, false, 50.0f },
        { "linear y, above the range clamps to 0", linear101, false, 80.0f, false, true, 0.0f },
        { "linear y, below the range clamps to H - 1", linear101, false, -10.0f, false, true, 50.0f },
        { "linear y, rounding", linear101, false, 24.6f, true, false, 25.0f },
        { "log y, 10 is half way", logY, false, 10.0f, false, false, 25.0f },
    };

    for (const auto& c : cases)
    {
        const auto graph = makeGraph (c.setup);
        const float p = c.isX ? graph->xToPixel (c.value, c.rounding, c.clamping)
                              : graph->yToPixel (c.value, c.rounding, c.clamping);
        EXPECT_NEAR (p, c.expected, 1.0e-3f) << c.why;
    }
}

// The reverse mapping takes no clamping flag: pixels outside the plot come back as the nearest end
// of the range. With margins the offset is removed first, so column 62 becomes 62 - 12 = 50, while
// column 3 lies left of the plot and gives xMin.
TEST (XYGraph, PixelToValueClampsTable)
{
    struct Case
    {
        const char* why;
        const GraphSetup& setup;
        bool isX;
        float pixel;
        float expected;
    };
    const Case cases[] = {
        { "linear column 50", linear101, true, 50.0f, 50.0f },
        { "left of the margin gives xMin", linearMargins, true, 3.0f, 0.0f },
        { "right of the plot gives xMax", linearMargins, true, 120.0f, 100.0f },
        { "margins taken off", linearMargins, true, 62.0f, 50.0f },
        { "log column 50", logX101, true, 50.0f, 100.0f },
        { "log column beyond the plot", logX101, true, 500.0f, 1000.0f },
        { "linear row 0 is yMax", linear101, false, 0.0f, 50.0f },
        { "negative rows give yMax", linear101, false, -9.0f, 50.0f },
        { "rows below give yMin", linear101, false, 80.0f, 0.0f },
        { "log row 25", logY, false, 25.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        const auto graph = makeGraph (c.setup);
        const float v = c.isX ? graph->pixelToX (c.pixel) : graph->pixelToY (c.pixel);
        // The relative part allows for float error that grows with the value, about 0.1 at 1000.
        // The absolute part is needed for rows expecting 0, where the relative part vanishes.
        EXPECT_NEAR (v, c.expected, c.expected * 1.0e-4f + 1.0e-4f) << c.why;
    }
}

// The calls build on one another, since setRange compares with the range and mode left by the
// previous call. Moving a line changes what the later expectations mean.
TEST (XYGraph, SetRangeReportsChanges)
{
    XYGraph graph (20.0f, 20000.0f, -60.0f, 0.0f);
    graph.setSize (200, 100);
    EXPECT_EQ (graph.getScaleMode(), XYGraph::logarithmicX) << "the default scale mode";

    EXPECT_FALSE (graph.setRange (20.0f, 20000.0f, -60.0f, 0.0f, XYGraph::logarithmicX)) << "unchanged";
    // Near 20000 one float step is about 0.002, so an exact comparison would report a change here.
    EXPECT_FALSE (graph.setRange (20.0f, std::nextafter (20000.0f, 1.0e9f), -60.0f, 0.0f, XYGraph::logarithmicX))
        << "one float step is approximately equal";
    EXPECT_TRUE (graph.setRange (20.0f, 20000.0f, -60.0f, 0.0f, XYGraph::logarithmicXY)) << "the mode alone";
    // The mode was already switched by the call above, so the new yMin of -48 is the sole
    // difference.
    EXPECT_TRUE (graph.setRange (20.0f, 20000.0f, -48.0f, 0.0f, XYGraph::logarithmicXY));

    graph.setVisibleRange (-30.0f, 6.0f);
    EXPECT_EQ (graph.getYMin(), -30.0f) << "the zoom bar sets the y range";
    EXPECT_EQ (graph.getYMax(), 6.0f);
    EXPECT_EQ (graph.getXMax(), 20000.0f);
}

// A marker counts as repeated when its fields all match. The second equals the first and is
// dropped, while a different label or a different fourth field makes a new entry, so three of the
// four remain.
TEST (XYGraph, RepeatedMarkersAreAddedOnce)
{
    XYGraph graph (0.0f, 1.0f, 0.0f, 1.0f, XYGraph::linear);
    graph.addGridMarker ({ 0.5f, 0.5f, "a", 1, 1 });
    graph.addGridMarker ({ 0.5f, 0.5f, "a", 1, 1 });
    graph.addGridMarker ({ 0.5f, 0.5f, "b", 1, 1 });
    graph.addGridMarker ({ 0.5f, 0.5f, "a", 2, 1 });
    EXPECT_EQ (graph.getGridMarkers().size(), 3u);
}

//==============================================================================
namespace
{
// The look and feel is declared before the graph and is therefore destroyed after it, so the graph
// never holds a pointer to a dead object.
struct GridFixture
{
    LookAndFeel_KR lookAndFeel;
    XYGraph graph;

    // The x range and the width of 300 stay fixed, which makes column 150 a usable probe for
    // full-width lines. Tests vary the y range and the height.
    GridFixture (float yMin, float yMax, int height) : graph (0.0f, 100.0f, yMin, yMax, XYGraph::linear)
    {
        graph.setLookAndFeel (&lookAndFeel);
        graph.setSize (300, height);
    }
    // JUCE expects a look and feel to be detached from its components before it is destroyed.
    ~GridFixture() { graph.setLookAndFeel (nullptr); }

    juce::Colour background() const { return lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId); }
};
} // namespace

TEST (XYGraph, CrowdedMarkersAreSkipped)
{
    // 60 dB with a marker every 6 dB: 100 px give each step about 10 px, too
    // little for 16-px labels; 200 px give about 20 px.
    struct Case
    {
        int height;
        bool shown;
    };
    for (const auto& c : { Case { 100, false }, Case { 200, true } })
    {
        GridFixture f (-60.0f, 0.0f, c.height);
        // A single marker is added, and its last field, 6, carries the spacing. Crowding is thus
        // judged from that step and the height, not from neighbouring markers. The empty label
        // keeps text away from the probe.
        f.graph.addGridMarker ({ 50.0f, -30.0f, {}, 0, GridMarker::yFullLine, 0, 0, 6 });
        const auto image = krtest::paintToImage (f.graph);
        const int row = juce::roundToInt (f.graph.yToPixel (-30.0f, false));
        // Both sides are booleans: a pixel that differs from the background means the line was
        // drawn, and that must agree with the case.
        EXPECT_EQ (image.getPixelAt (150, row) != f.background(), c.shown) << "height " << c.height;
    }
}

// A pinned marker beyond the range is drawn at the nearest edge instead of vanishing. At the top
// it stops at row 16, one label height down, and at the bottom it uses the last row, 119.
TEST (XYGraph, PinnedMarkerOutsideTheRangeStaysInside)
{
    struct Case
    {
        float y;
        int expectedRow;
    };
    const int height = 120, fh = 16;
    for (const auto& c : { Case { 10.0f, fh }, Case { -100.0f, height - 1 } })
    {
        GridFixture f (-60.0f, 0.0f, height);
        f.graph.addGridMarker ({ 50.0f, c.y, {}, 0, GridMarker::yFullLine, 0, 1, -1 });
        // Same position as the pinned marker but with the pin field at 0.
        f.graph.addGridMarker ({ 50.0f, c.y, "unpinned", 0, GridMarker::yFullLine, 0, 0, -1 });
        const auto image = krtest::paintToImage (f.graph);
        EXPECT_NE (image.getPixelAt (150, c.expectedRow), f.background()) << "pinned line at row " << c.expectedRow;
        // Probes three rows inward from the expected line, row 19 or row 116, so a thick band or a
        // filled area would fail.
        EXPECT_EQ (image.getPixelAt (150, c.expectedRow == fh ? fh + 3 : height - 4), f.background()) << "nothing else";
    }
}
