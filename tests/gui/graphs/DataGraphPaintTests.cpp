/*
 * Paints a DataGraph into an image and compares chosen pixels with the expected colours.
 * PaintFixture owns the look and feel, the graph and the data arrays; flatSeries gives the graph
 * pointers to those arrays, and moveSeries rewrites them in place before a second paint. The
 * curves are horizontal, so on a graph 101 pixels high the value v lies on row 100 - v and the
 * expected pixels can be worked out by hand. Some glow tests also look at the layer that the graph
 * keeps after painting.
 */
#include "GraphTestSupport.h"

#include <ImageProbe.h>

#include <gui/graphs/DataGraph.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>

using krtest::paintToImage;

namespace
{
// A linear 0..100 graph of 101 x 101 pixels (one pixel per unit) or wider.
struct PaintFixture
{
    LookAndFeel_KR lookAndFeel;
    DataGraph graph { 0.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear };
    std::vector<float> x = { 0, 25, 50, 75, 100 };
    std::vector<float> y0, y1;

    explicit PaintFixture (int width = 101)
    {
        graph.setLookAndFeel (&lookAndFeel);
        graph.setSize (width, 101);
    }
    ~PaintFixture() { graph.setLookAndFeel (nullptr); }

    void flatSeries (int index, SeriesStyle style, float value, juce::Colour colour, float lineWidth = 1.0f)
    {
        // Index 0 uses y0 and every other index y1, so a third series needs its own array, like y2
        // in SeveralGlowSeriesShareAnRgbLayer.
        auto& y = index == 0 ? y0 : y1;
        y.assign (x.size(), value);
        graph.setSeriesData (index, x.data(), y.data(), (int) x.size(), 0);
        graph.setSeriesStyle (index, style);
        graph.setSeriesColour (colour, index);
        graph.setSeriesLineWidth (index, lineWidth);
    }

    void moveSeries (int index, float value)
    {
        auto& y = index == 0 ? y0 : y1;
        // The values change in place and the array keeps its address. The graph is only told that
        // the data changed, so resizing the array here would leave it with an old pointer and
        // count.
        std::fill (y.begin(), y.end(), value);
        graph.markSeriesChanged (false, index);
    }

    juce::Colour background() const { return lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId); }
    juce::Colour panel() const { return lookAndFeel.findColour (LookAndFeel_KR::panelColourId); }
};

const juce::Colour red (0xffd02020);
// A hue of 0.5 leaves room for shifts of 0.08 either way without passing the ends of the hue
// circle.
const juce::Colour teal = juce::Colour::fromHSV (0.5f, 0.8f, 0.9f, 1.0f);
} // namespace

TEST (DataGraphPaint, FilledStyleFillsUnderTheCurve)
{
    PaintFixture f;
    f.flatSeries (0, SeriesStyle::filledToBottom, 50.0f, red);
    const auto image = paintToImage (f.graph);
    EXPECT_EQ (image.getPixelAt (50, 80), red) << "below the curve";
    EXPECT_EQ (image.getPixelAt (50, 20), f.background()) << "above the curve";
    // Row 100 is the last of 101. The path tests show this fill closing at 101.5, so the row is
    // covered in full and has the exact colour.
    EXPECT_EQ (image.getPixelAt (50, 100), red) << "the bottom row is inside";
}

TEST (DataGraphPaint, HueShiftedLineRunsAcrossTheHue)
{
    // The hue changes by 0.16 over 400 pixels, about 0.0004 a column, so columns 1 and 399 are
    // close enough to the ends for a small tolerance. The 8-pixel stroke covers row 50 completely.
    PaintFixture f (401);
    f.flatSeries (0, SeriesStyle::hueShiftedLine, 50.0f, teal, 8.0f);
    const auto image = paintToImage (f.graph);

    const auto left = image.getPixelAt (1, 50), right = image.getPixelAt (399, 50), middle = image.getPixelAt (200, 50);
    EXPECT_TRUE (krtest::coloursMatch (left, teal.withRotatedHue (-0.08f), 6)) << left.toDisplayString (true);
    EXPECT_TRUE (krtest::coloursMatch (right, teal.withRotatedHue (0.08f), 6)) << right.toDisplayString (true);
    EXPECT_NEAR (middle.getHue(), teal.getHue(), 0.02f) << "the middle keeps the series hue";
}

TEST (DataGraphPaint, DisabledGraphDrawsThePanelColour)
{
    for (auto style : { SeriesStyle::filledToBottom, SeriesStyle::fadeToTransparent, SeriesStyle::gradientToBackground })
    {
        PaintFixture f;
        f.flatSeries (0, style, 50.0f, red);
        f.graph.setEnabled (false);
        const auto image = paintToImage (f.graph);
        // The comparison is exact, so a gradient or fade left over from the style would fail.
        EXPECT_EQ (image.getPixelAt (50, 90), f.panel()) << "style " << (int) style << ": plain panel fill";
        EXPECT_EQ (image.getPixelAt (50, 20), f.background());
    }
}

TEST (DataGraphPaint, EdgeFadeFadesBothEnds)
{
    PaintFixture f (201);
    f.flatSeries (0, SeriesStyle::filledToBottom, 90.0f, red);
    f.graph.setEdgeFade (0.08f); // 16 pixels at each end
    const auto image = paintToImage (f.graph);

    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (0, 60), f.background(), 2)) << "left end";
    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (200, 60), f.background(), 2)) << "right end";
    EXPECT_EQ (image.getPixelAt (100, 60), red) << "middle untouched";
    EXPECT_EQ (image.getPixelAt (30, 60), red) << "beyond the fade";
    // 0.08 x 201 is 16.08, so each fade is about 16 columns wide. Column 8 is in the middle of the
    // left one and column 30 is past it.
    const auto halfway = image.getPixelAt (8, 60);
    EXPECT_TRUE (halfway != red && halfway != f.background()) << "a blend inside the fade";
}

TEST (DataGraphPaint, OneGlowSeriesInANonOpaqueGraphCoversTheOthers)
{
    for (bool opaque : { true, false })
    {
        PaintFixture f;
        f.graph.setOpaque (opaque);
        f.flatSeries (0, SeriesStyle::filledToBottom, 50.0f, red);
        f.flatSeries (1, SeriesStyle::glow, 90.0f, teal, 2.0f);
        const auto image = paintToImage (f.graph);

        // The glow is at row 10, far from row 80, so row 80 shows only whether the layer's
        // background was painted over the fill.
        if (opaque)
            EXPECT_EQ (image.getPixelAt (50, 80), red) << "an opaque graph keeps the fill under the glow layer";
        else
            EXPECT_EQ (image.getPixelAt (50, 80), f.background()) << "the layer's background covers the fill";

        const auto glow = image.getPixelAt (50, 10);
        EXPECT_GT (glow.getGreen(), f.background().getGreen() + 40) << "the glow shows at its row";
        EXPECT_EQ (f.graph.getGlowLayer().getFormat(), juce::Image::SingleChannel);
        EXPECT_EQ (f.graph.getGlowLayer().getWidth(), 51) << "half the graph's size, rounded up";
    }
}

TEST (DataGraphPaint, PersistenceLeavesATrail)
{
    struct Case
    {
        float persistence;
        bool trail;
    };
    // Both ends of the range leave no trail: a persistence of 1 is expected to act like 0, not to
    // keep the old curve for ever.
    for (const auto& c : { Case { 0.5f, true }, Case { 0.0f, false }, Case { 1.0f, false } })
    {
        PaintFixture f;
        f.flatSeries (0, SeriesStyle::glow, 80.0f, teal, 3.0f);
        f.graph.setGlowPersistence (c.persistence);
        // This paint is needed only for what it leaves behind: the curve at row 20, whose trace is
        // looked for after the move to row 80.
        paintToImage (f.graph);

        f.moveSeries (0, 20.0f);
        const auto image = paintToImage (f.graph);
        const auto old = image.getPixelAt (50, 20);
        EXPECT_EQ (old != f.background(), c.trail) << "persistence " << c.persistence << ": " << old.toDisplayString (true);
        EXPECT_NE (image.getPixelAt (50, 80), f.background()) << "the new curve glows";
    }
}

TEST (DataGraphPaint, GlowCanUseTheBoxBlur)
{
    PaintFixture f;
    f.flatSeries (0, SeriesStyle::glow, 50.0f, teal, 2.0f);
    f.graph.setBlurKind (BlurKind::box);
    f.graph.setGlowPersistence (0.5f);
    juce::Image target (juce::Image::ARGB, 101, 101, true, juce::SoftwareImageType());
    {
        juce::Graphics g (target);
        f.graph.paintEntireComponent (g, true);
    }
    EXPECT_GT (target.getPixelAt (50, 50).getGreen(), f.background().getGreen() + 40) << "the box-blurred glow shows";
    // The stroke of width 2 is centred on 50.5 and covers 49.5 to 51.5. Row 47 ends at 48, so only
    // the blur can colour it, while row 30 must be out of the blur's reach.
    EXPECT_NE (target.getPixelAt (50, 47), f.background()) << "and spreads beyond the stroke";
    EXPECT_EQ (target.getPixelAt (50, 30), f.background());
}

TEST (DataGraphPaint, AResizedGraphRescalesItsGlowLayer)
{
    PaintFixture f;
    f.flatSeries (0, SeriesStyle::glow, 50.0f, teal, 2.0f);
    f.graph.setGlowPersistence (0.5f);
    paintToImage (f.graph);
    ASSERT_EQ (f.graph.getGlowLayer().getWidth(), 51);

    f.graph.setSize (160, 61);
    const auto image = paintToImage (f.graph);
    EXPECT_EQ (f.graph.getGlowLayer().getWidth(), 80);
    EXPECT_EQ (f.graph.getGlowLayer().getHeight(), 31);
    // The value 50 falls on row 30 of 61, and column 120 did not exist at the old width of 101, so
    // the glow must reach the added part.
    EXPECT_GT (image.getPixelAt (120, 30).getGreen(), f.background().getGreen() + 40) << "the glow follows the new size";
}

TEST (DataGraphPaint, SeveralGlowSeriesShareAnRgbLayer)
{
    PaintFixture f;
    f.flatSeries (0, SeriesStyle::filledToBottom, 50.0f, red);
    f.flatSeries (1, SeriesStyle::glow, 90.0f, teal, 2.0f);
    // Must outlive both paints, since the graph reads the values through the pointer it is given.
    std::vector<float> y2 (f.x.size(), 70.0f);
    f.graph.setSeriesData (2, f.x.data(), y2.data(), (int) f.x.size(), 0);
    f.graph.setSeriesStyle (2, SeriesStyle::glow);
    f.graph.setSeriesColour (juce::Colours::yellow, 2);

    const auto image = paintToImage (f.graph);
    EXPECT_EQ (f.graph.getGlowLayer().getFormat(), juce::Image::RGB);
    EXPECT_EQ (image.getPixelAt (50, 80), f.background()) << "the RGB layer covers what was drawn before it";
    // Red tells the two glows apart: yellow has 255 and teal only about 46. The value 70 puts this
    // curve at row 30.
    EXPECT_GT (image.getPixelAt (50, 30).getRed(), f.background().getRed() + 40) << "the yellow glow";

    f.graph.setSeriesStyle (1, SeriesStyle::line);
    f.graph.setSeriesStyle (2, SeriesStyle::line);
    paintToImage (f.graph);
    EXPECT_FALSE (f.graph.getGlowLayer().isValid()) << "no glow series: the layer is dropped";
}

TEST (DataGraphPaint, ThemeChangeResetsSeriesColours)
{
    PaintFixture f;
    f.flatSeries (0, SeriesStyle::line, 50.0f, red);
    f.flatSeries (1, SeriesStyle::line, 40.0f, teal);
    f.lookAndFeel.setTheme (12);
    // Colours set by setSeriesColour do not survive this call, so they have to be set again after
    // a theme change.
    f.graph.sendLookAndFeelChange();

    const auto themeColour = f.lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
    EXPECT_EQ (f.graph.getSeries (0).colour, themeColour);
    EXPECT_EQ (f.graph.getSeries (1).colour, themeColour);
}

TEST (DataGraphPaint, WithoutTheFrameworkLookAndFeelOnlyBlack)
{
    DataGraph graph (0.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear);
    graph.setSize (50, 50);
    std::vector<float> x = { 0, 30, 60, 100 }, y = { 50, 50, 50, 50 };
    graph.setSeriesData (0, x.data(), y.data(), 4, 0);
    graph.setSeriesStyle (0, SeriesStyle::filledToBottom);
    graph.addGridMarker ({ 50.0f, 50.0f, "label", 2, 2 });
    // No look and feel is set, so the graph meets juce's default one. With 50 rows the curve is
    // near row 24.5; row 40 would show the fill if it were drawn, yet both rows must be black.
    const auto image = paintToImage (graph);
    EXPECT_EQ (image.getPixelAt (25, 40), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (25, 10), juce::Colours::black);
}
