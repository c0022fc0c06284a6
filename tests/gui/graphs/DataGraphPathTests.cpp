/*
 * Builds series paths without painting, breaks them into elements and compares their points with
 * values worked out by hand. PathFixture keeps the data arrays alive while the graph holds
 * pointers to them, and its build sets data, style and smoothing before it asks for the path. The
 * tests cover which points are taken, when and how segments curve, how each style closes its
 * shape, ring buffers and non-finite input. The last two check the setters of DataGraph and the
 * fills of CurveBuffer.
 */
#include "GraphTestSupport.h"

#include <gui/graphs/CurveBuffer.h>
#include <gui/graphs/DataGraph.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using graphtest::elementsOf;
using Element = juce::Path::Iterator;

namespace
{
// A linear graph 0..100 x 0..100 over 101 x 101 pixels: one pixel per unit, so
// value v sits at pixel v (x) or 100 - v (y), and path points at that + 0.5.
struct PathFixture
{
    DataGraph graph { 0.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear };
    std::vector<float> x, y;

    PathFixture() { graph.setSize (101, 101); }

    juce::Path build (SeriesStyle style, std::vector<float> xs, std::vector<float> ys, float smoothing = 0.0f)
    {
        // Stored in the fixture first so that the pointers passed on stay valid after the call.
        // The point count comes from x alone, so ys must be at least as long as xs.
        x = std::move (xs);
        y = std::move (ys);
        graph.setSeriesData (0, x.data(), y.data(), (int) x.size(), 0);
        graph.setSeriesStyle (0, style);
        graph.setSeriesSmoothing (0, smoothing);
        graph.buildSeriesPath (0);
        return graph.getSeries (0).path;
    }
};

std::vector<float> ramp (int n, float start, float step)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back (start + step * (float) i);
    return v;
}
} // namespace

TEST (DataGraphPath, ThreePointsGiveNothingFourGiveFour)
{
    PathFixture f;
    EXPECT_TRUE (f.build (SeriesStyle::line, { 10, 20, 30 }, { 1, 2, 3 }).isEmpty());

    const auto elements = elementsOf (f.build (SeriesStyle::line, { 10, 20, 30, 40 }, { 1, 2, 3, 4 }));
    ASSERT_EQ (elements.size(), 4u);
    EXPECT_EQ (elements[0].type, Element::startNewSubPath);
    for (int i = 0; i < 4; ++i)
    {
        // Point 0 is (10, 1), which gives 10 + 0.5 = 10.5 and 100 - 1 + 0.5 = 99.5. The half puts
        // it at the centre of the pixel.
        EXPECT_FLOAT_EQ (elements[(size_t) i].end.x, 10.5f + 10.0f * (float) i);
        EXPECT_FLOAT_EQ (elements[(size_t) i].end.y, 100.5f - (float) (i + 1));
    }

    EXPECT_TRUE (f.build (SeriesStyle::none, { 10, 20, 30, 40 }, { 1, 2, 3, 4 }).isEmpty()) << "style 0";
    f.graph.setSeriesData (0, nullptr, f.y.data(), 4, 0);
    f.graph.buildSeriesPath (0);
    EXPECT_TRUE (f.graph.getSeries (0).path.isEmpty()) << "no x array";
}

TEST (DataGraphPath, StartsOnePointLeftAndEndsOnePointRight)
{
    PathFixture f;
    f.graph.setRange (35.0f, 65.0f, 0.0f, 100.0f, XYGraph::linear); // 30 units over 100 pixels
    const auto elements = elementsOf (f.build (SeriesStyle::line, ramp (10, 0.0f, 10.0f), ramp (10, 5.0f, 10.0f)));

    // The neighbours just outside the range are kept so that the line runs to both edges of the
    // plot instead of stopping at 40 and 60.
    ASSERT_EQ (elements.size(), 5u) << "x = 30 (left of 35), 40, 50, 60 and 70 (the first past 65)";
    EXPECT_NEAR (elements.front().end.x, f.graph.xToPixel (30.0f, false, false) + 0.5f, 1.0e-3f);
    EXPECT_NEAR (elements.back().end.x, f.graph.xToPixel (70.0f, false, false) + 0.5f, 1.0e-3f);

    // Data inside the range starts at point 0; the first point never passes n - 3.
    f.graph.setRange (200.0f, 300.0f, 0.0f, 100.0f, XYGraph::linear);
    const auto beyond = elementsOf (f.build (SeriesStyle::line, ramp (6, 0.0f, 10.0f), ramp (6, 5.0f, 10.0f)));
    // All six points lie left of 200, and the start is held at 6 - 3 = 3, so three points remain
    // even with nothing in view.
    ASSERT_EQ (beyond.size(), 3u) << "points 3, 4 and 5";
    EXPECT_NEAR (beyond.front().end.x, f.graph.xToPixel (30.0f, false, false) + 0.5f, 1.0e-3f);
}

TEST (DataGraphPath, SmoothingCurvesOnlyBeyondFivePixels)
{
    struct Case
    {
        float spacing;
        Element::PathElementType expected;
    };
    // Exactly 5 pixels still gives straight lines although smoothing is 0.5; the limit has to be
    // exceeded. The rule holds for the first and last segments too.
    for (const auto& c : { Case { 5.0f, Element::lineTo }, Case { 6.0f, Element::cubicTo } })
    {
        PathFixture f;
        const auto elements = elementsOf (f.build (SeriesStyle::line, ramp (6, 10.0f, c.spacing),
                                                   { 10, 30, 20, 40, 25, 35 }, 0.5f));
        ASSERT_EQ (elements.size(), 6u);
        for (size_t i = 1; i < elements.size(); ++i)
            EXPECT_EQ (elements[i].type, c.expected) << "spacing " << c.spacing << " segment " << i;
    }
}

TEST (DataGraphPath, APeakGetsAHorizontalTangent)
{
    PathFixture f;
    // x every 20 px; the peak is point 2.
    const auto elements = elementsOf (f.build (SeriesStyle::line, { 10, 30, 50, 70, 90 }, { 20, 40, 80, 50, 30 }, 0.5f));
    ASSERT_EQ (elements.size(), 5u);
    const float peakY = 100.5f - 80.0f;

    // Element i ends at point i, so element 2 arrives at the peak and element 3 leaves it.
    const auto& into = elements[2];
    ASSERT_EQ (into.type, Element::cubicTo);
    EXPECT_FLOAT_EQ (into.end.y, peakY);
    EXPECT_FLOAT_EQ (into.control2.y, peakY) << "arriving flat";
    // The handle reaches back 2 x 0.5 x 20 = 20 pixels, from 50.5 to 30.5, the column of the point
    // before.
    EXPECT_FLOAT_EQ (into.control2.x, 50.5f - 2.0f * 0.5f * 20.0f);

    const auto& out = elements[3];
    ASSERT_EQ (out.type, Element::cubicTo);
    EXPECT_FLOAT_EQ (out.control1.y, peakY) << "leaving flat";

    // The first segment's control points follow P(i + 2) - P(i) scaled by s.
    const auto& firstSegment = elements[1];
    // From point 0 to point 2 is 40 pixels right and 60 up, so with s = 0.5 the control point is
    // (10.5 + 20, 80.5 - 30) = (30.5, 50.5). Up is negative because rows count downwards.
    EXPECT_FLOAT_EQ (firstSegment.control1.x, 10.5f + 0.5f * 40.0f);
    EXPECT_FLOAT_EQ (firstSegment.control1.y, 80.5f + 0.5f * (-60.0f));
}

TEST (DataGraphPath, EachStyleClosesAsItsTableSays)
{
    const float lineWidth = 2.0f;
    struct Case
    {
        SeriesStyle style;
        bool closed;
        float startY, endY; // of the added side points; NaN: the style starts at the first data point
        float startX;       // NaN: the first point's column
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float bottom = 100.0f, zero = 50.0f; // y range -100..100 below: zero line at row 50
    (void) bottom;
    // Fills to the bottom and top put their side points one pixel past the centres of the outer
    // rows, at 101.5 and -0.5. The line width of 2 moves others: fadingArea uses 102.5, and the
    // styles around zero start at column -2. Middle and zero are both row 50 here, so
    // filledToMiddle and filledToZero differ only in the start column.
    const Case cases[] = {
        { SeriesStyle::line, false, nan, nan, nan },
        { SeriesStyle::glow, false, nan, nan, nan },
        { SeriesStyle::hueShiftedLine, false, nan, nan, nan },
        { SeriesStyle::filledToBottom, true, 101.5f, 101.5f, nan },
        { SeriesStyle::gradientToBackground, true, 101.5f, 101.5f, nan },
        { SeriesStyle::fadeToTransparent, true, 101.5f, 101.5f, nan },
        { SeriesStyle::filledToTop, true, -0.5f, -0.5f, nan },
        { SeriesStyle::filledToMiddle, true, 50.5f, 50.5f, nan },
        { SeriesStyle::fadingArea, true, 100.0f + lineWidth + 0.5f, 100.0f + lineWidth + 0.5f, nan },
        { SeriesStyle::filledToZero, true, zero + 0.5f, zero + 0.5f, -lineWidth },
        { SeriesStyle::filledToZeroPlain, true, zero + 0.5f, zero + 0.5f, -lineWidth },
        { SeriesStyle::hueGradientAroundZero, true, zero + 0.5f, zero + 0.5f, -lineWidth },
        { SeriesStyle::outlinedAroundZero, false, zero + 0.5f, zero + 0.5f, -lineWidth },
        { SeriesStyle::hueOutlinedAroundZero, false, zero + 0.5f, zero + 0.5f, -lineWidth },
    };

    for (const auto& c : cases)
    {
        PathFixture f;
        f.graph.setRange (0.0f, 100.0f, -100.0f, 100.0f, XYGraph::linear); // 2 units per row
        f.graph.setSeriesLineWidth (0, lineWidth);
        const auto elements = elementsOf (f.build (c.style, { 0, 40, 70, 100 }, { 20, -40, 60, 10 }));
        const auto why = juce::String ("style ") + juce::String ((int) c.style);

        ASSERT_FALSE (elements.empty()) << why;
        EXPECT_EQ (elements.back().type == Element::closePath, c.closed) << why;

        // NaN equals nothing, itself included, so it has to be caught by isnan before the
        // comparisons below.
        if (std::isnan (c.startY))
        {
            EXPECT_EQ (elements.size(), 4u) << why;
            // Two units make a row, so the first value, 20, is 10 rows above the zero line: 50 -
            // 10 + 0.5 = 40.5.
            EXPECT_FLOAT_EQ (elements.front().end.y, 100.5f - 20.0f / 2.0f - 50.0f) << why;
            continue;
        }

        EXPECT_FLOAT_EQ (elements.front().end.y, c.startY) << why << " start";
        EXPECT_FLOAT_EQ (elements.front().end.x, std::isnan (c.startX) ? 0.5f : c.startX) << why << " start column";

        // A closed shape ends in closePath, so its last side point is one element earlier.
        const auto& lastSide = elements[elements.size() - (c.closed ? 2 : 1)];
        EXPECT_FLOAT_EQ (lastSide.end.y, c.endY) << why << " end";
        if (! c.closed)
            EXPECT_FLOAT_EQ (lastSide.end.x, 101.0f + lineWidth) << why << ": the open side lies outside the plot";
    }
}

TEST (DataGraphPath, ARingBufferWraps)
{
    PathFixture f;
    std::vector<float> ring = { 0, 10, 20, 30, 40, 50, 60, 70 }; // y of index i = 10 i
    std::vector<float> xs = { 10, 20, 30, 40 };
    // Four points starting at index 6 of a ring of 8: (6 + i) % 8 gives 6, 7, 0, 1. Only y wraps;
    // xs is read from its start.
    f.graph.setSeriesData (xs.data(), ring.data(), 4, 6u, 8u, 0, false);
    f.graph.setSeriesStyle (0, SeriesStyle::line);
    f.graph.buildSeriesPath (0);

    const auto elements = elementsOf (f.graph.getSeries (0).path);
    ASSERT_EQ (elements.size(), 4u);
    const float expected[] = { 60, 70, 0, 10 }; // indices 6, 7, 0, 1
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (elements[i].end.y, 100.5f - expected[i]) << i;

    // Series 0 form and the piece with a ring of 0: no wrap.
    std::vector<float> plain = { 1, 2, 3, 4 };
    // The series still has start 6 and ring size 8 from above. Both must go back to 0, or the next
    // build would read past the four values of plain.
    f.graph.setSeriesData (xs.data(), plain.data(), 4, 0);
    EXPECT_EQ (f.graph.getSeries (0).yRingSize, 0u);
    EXPECT_EQ (f.graph.getSeries (0).yStart, 0u);
}

TEST (DataGraphPath, NonFiniteDataGivesAFinitePath)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* why;
        float xMin, xMax, yMin, yMax;
        juce::uint8 mode;
        std::vector<float> x, y;
    };
    // The axis can spoil good data as well: the logarithm of 0 is minus infinity, and scaling by
    // the empty range 5 to 5 would divide by zero.
    const Case cases[] = {
        { "NaN and infinite y", 0, 100, 0, 100, XYGraph::linear, { 0, 20, 40, 60, 80, 100 }, { nan, inf, -inf, 50, nan, 3 } },
        { "infinite and NaN x", 0, 100, 0, 100, XYGraph::linear, { -inf, 20, nan, 60, 80, inf }, { 1, 2, 3, 4, 5, 6 } },
        { "a log x axis given 0", 0, 100, 0, 100, XYGraph::logarithmicX, { 0, 20, 40, 60, 80, 100 }, { 1, 2, 3, 4, 5, 6 } },
        { "a log y axis given a negative bound", 0, 100, -1, 100, XYGraph::logarithmicY, { 0, 20, 40, 60, 80, 100 }, { 1, 2, 3, 4, 5, 6 } },
        { "an empty y range", 0, 100, 5, 5, XYGraph::linear, { 0, 20, 40, 60, 80, 100 }, { 1, 2, 3, 4, 5, 6 } },
    };

    for (const auto& c : cases)
        for (auto style : { SeriesStyle::line, SeriesStyle::fadingArea, SeriesStyle::outlinedAroundZero })
            for (float smoothing : { 0.0f, 0.5f })
            {
                PathFixture f;
                f.graph.setRange (c.xMin, c.xMax, c.yMin, c.yMax, c.mode);
                const auto path = f.build (style, c.x, c.y, smoothing);
                // Control points are checked too, since smoothing works on differences between
                // points, and infinity minus infinity is NaN.
                for (const auto& e : elementsOf (path))
                {
                    for (auto p : { e.end, e.control1, e.control2 })
                        EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y)) << c.why;
                }
                EXPECT_TRUE (path.getBounds().isFinite()) << c.why;
            }
}

TEST (DataGraphPath, SeriesOperationsKeepTheirContracts)
{
    DataGraph graph (0.0f, 1.0f, 0.0f, 1.0f, XYGraph::linear);
    // A setter with index 2 creates series 0 and 1 as well, while the read at 7 and the mark at 12
    // leave the count at 3.
    graph.setSeriesColour (juce::Colours::red, 2);
    ASSERT_EQ (graph.getNumSeries(), 3) << "an index past the end grows the array";
    EXPECT_EQ (graph.getSeries (1).style, SeriesStyle::line) << "new series take the defaults";
    EXPECT_EQ (graph.getSeries (1).colour, juce::Colour (0xff808080));
    EXPECT_EQ (graph.getSeries (1).lineWidth, 1.0f);
    EXPECT_EQ (graph.getSeries (7).colour, juce::Colour (0xff808080)) << "out of range reads a default";

    // Index and value may come in either order; the argument types choose the overload, and the
    // later call wins.
    graph.setSeriesLineWidth (2.5f, 1);
    graph.setSeriesLineWidth (1, 3.5f);
    // Takes no index: series 0 changes, and series 1 keeps its 3.5.
    graph.setLineWidth (4.0f);
    EXPECT_EQ (graph.getSeries (1).lineWidth, 3.5f);
    EXPECT_EQ (graph.getSeries (0).lineWidth, 4.0f);

    graph.setSeriesStyle (SeriesStyle::glow, 1);
    graph.setSeriesStyle (0, SeriesStyle::fadingArea);
    EXPECT_EQ (graph.getSeries (1).style, SeriesStyle::glow);
    EXPECT_EQ (graph.getSeries (0).style, SeriesStyle::fadingArea);

    // This setter caps at 0.25, whereas setSeriesSmoothing lets the 0.5 of the peak test through.
    graph.setCurveSmoothing (0.6f);
    EXPECT_EQ (graph.getSeries (0).smoothing, 0.25f) << "at most 0.25";

    graph.setGlowPersistence (3.0f);
    EXPECT_EQ (graph.getGlowPersistence(), 1.0f);
    graph.setPersistence (-1.0f);
    EXPECT_EQ (graph.getGlowPersistence(), 0.0f);

    graph.markSeriesChanged (false, 12); // out of range: nothing
    graph.markSeriesDirty (1, false);
    EXPECT_TRUE (graph.getSeries (1).dirty);
    EXPECT_EQ (graph.getNumSeries(), 3);
}

TEST (CurveBuffer, FillsAndSpacings)
{
    CurveBuffer standard;
    EXPECT_EQ (standard.size(), 512);
    EXPECT_EQ (standard[511], 0.0f) << "zeroed";

    standard.fillSpaced (50.0f, 21000.0f, CurveBuffer::logarithmicSpacing);
    EXPECT_NEAR (standard[0], 50.0f, 1.0e-3f);
    EXPECT_NEAR (standard[511], 21000.0f, 0.05f);
    // 511 equal steps of ratio lead from the first to the last of 512 values: 420 to the power
    // 1/511 is about 1.0119.
    const double ratio = std::pow (21000.0 / 50.0, 1.0 / 511.0);
    for (int i = 1; i < 512; ++i)
        ASSERT_NEAR (standard[i] / standard[i - 1], ratio, 1.0e-5) << i;

    CurveBuffer small (128);
    small.fillSpaced (-1.0f, 1.0f, CurveBuffer::linearSpacing);
    EXPECT_FLOAT_EQ (small[0], -1.0f);
    EXPECT_FLOAT_EQ (small[127], 1.0f);
    // 128 points have 127 gaps, so each step is 2 / 127, about 0.0157, and both ends are hit.
    EXPECT_NEAR (small[64] - small[63], 2.0f / 127.0f, 1.0e-6f);

    // The three calls that follow must be refused and leave the linear values in place. Zero has
    // no logarithm, so a logarithmic fill needs a lower bound above 0.
    const float kept = small[5];
    small.fillSpaced (2.0f, 1.0f, CurveBuffer::linearSpacing); // lo > hi
    small.fillSpaced (0.0f, 1.0f, CurveBuffer::logarithmicSpacing); // log of 0
    small.fillSpaced (1.0f, 2.0f, 7); // unknown mode
    EXPECT_EQ (small[5], kept) << "nothing changed";

    small.fillLogSpaced (1.0f, 100.0f);
    EXPECT_NEAR (small[127], 100.0f, 1.0e-3f);
    small.fill (3.0f);
    EXPECT_EQ (small[100], 3.0f);

    CurveBuffer one (1);
    // With one point there are no gaps to divide the range by, so lo is stored as it is.
    one.fillLogSpaced (5.0f, 9.0f);
    EXPECT_FLOAT_EQ (one[0], 5.0f) << "a single point takes lo";
    CurveBuffer none (0);
    // An empty buffer has nothing to compare; the calls just have to return.
    none.fill (1.0f);
    none.fillLogSpaced (1.0f, 2.0f);
}
