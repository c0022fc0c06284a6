// The filter response graph (cutoff position, drags, non-finite values,
// hidden updates) and the envelope indicator's bar.
#include "PanelTestSupport.h"

#include <ImageProbe.h>

#include <bassoria/editor/EnvelopeIndicator.h>
#include <bassoria/editor/VcfResponseGraph.h>

#include <cmath>
#include <limits>

using namespace paneltest;

namespace
{
using ResponseGraph = PanelFixture;

float lastRelativeAtX1 = 0.0f;

/** A stand-in response: 0 dB at the cutoff (relative frequency 1), a NaN and
    an infinity at the first two points; remembers the relative frequency fed
    for the point nearest x = 1. */
void fakeResponse (int, float, bool, const float* relative, int count, float* out)
{
    // The value falls by 20 dB per octave on both sides: a relative frequency of 0.5 or 2 gives
    // -20, and 1 gives 0. That leaves a single peak, which peakX() can find.
    for (int i = 0; i < count; ++i)
        out[i] = -20.0f * std::abs (std::log2 (relative[i]));
    // Written after the loop so that these two replace whatever was calculated there; count must
    // be at least 2.
    out[0] = std::numeric_limits<float>::quiet_NaN();
    out[1] = std::numeric_limits<float>::infinity();
    lastRelativeAtX1 = relative[count - 1];
}

/** The x of the curve's peak (the cutoff) in the graph's x units. */
float peakX (const VcfResponseGraph& graph)
{
    const auto series = graph.getSeries (0);
    // The search starts at point 2 because fakeResponse() spoils the first two. The strict
    // comparison keeps the leftmost of equal values.
    int best = 2;
    for (int i = 2; i < series.numPoints; ++i)
        if (series.getY (i) > series.getY (best))
            best = i;
    return series.xValues[best];
}
} // namespace

TEST_F (ResponseGraph, CutoffSitsWhereItsSemitonesSay)
{
    VcfResponseGraph graph (processor);
    // With the fake response the curve peaks at the cutoff whatever the filter type and resonance
    // are, so the peak's x can be compared with the semitones directly.
    graph.setResponseFunction (&fakeResponse);
    graph.setSize (253, 100);
    graph.setVisible (true);

    struct Case
    {
        float semitones;
        float x;
    };
    // Log-spaced points: the peak lands within one point spacing (12.6 octaves / 511).
    const Case cases[] = { { 0.0f, 1.0f }, { 12.0f, 2.0f }, { 64.0f, std::exp2 (64.0f / 12.0f) } };
    for (const auto& c : cases)
    {
        param ("V1VCFNote").setRealValue (c.semitones);
        param ("V1VCFConfg").setStepIndex (2);
        graph.updateResponse();
        // The comparison is in octaves, as the points are log-spaced. Their spacing is 12.6 / 511,
        // about 0.025, so the nearest point is at most about 0.0123 away, just inside the 0.015
        // allowed.
        EXPECT_NEAR (std::log2 (peakX (graph)), std::log2 (c.x), 0.015f) << c.semitones;
    }
    // A tolerance of 0 makes this an exact check. The drag test counts on the same 129 steps.
    EXPECT_NEAR (param ("V1VCFNote").getNumSteps(), 129, 0);
}

TEST_F (ResponseGraph, NonFiniteValuesReachTheSeriesAsTheBottom)
{
    VcfResponseGraph graph (processor);
    graph.setResponseFunction (&fakeResponse);
    graph.updateResponse();
    const auto series = graph.getSeries (0);
    // Both the NaN and the positive infinity end up at -60, so an infinite value goes to the
    // bottom and not to the top. Point 2 shows that ordinary values remain finite.
    EXPECT_EQ (series.getY (0), -60.0f);
    EXPECT_EQ (series.getY (1), -60.0f);
    EXPECT_TRUE (std::isfinite (series.getY (2)));
}

TEST_F (ResponseGraph, RealFilterResponseIsFiniteEverywhere)
{
    // No response function is set here, so the graph's own one is used, over 21 type steps and
    // with the resonance parameter at 100.
    VcfResponseGraph graph (processor);
    for (int s = 0; s < 21; ++s)
    {
        param ("V1VCFConfg").setStepIndex ((juce::uint16) s);
        param ("V1VCFQ").setRealValue (100.0f);
        graph.updateResponse();
        const auto series = graph.getSeries (0);
        ASSERT_EQ (series.numPoints, 512);
        for (int i = 0; i < series.numPoints; ++i)
            ASSERT_TRUE (std::isfinite (series.getY (i))) << "type step " << s << " point " << i;
    }
}

TEST_F (ResponseGraph, UnknownTypeStepsKeepTheOldCurve)
{
    VcfResponseGraph graph (processor);
    graph.setResponseFunction (&fakeResponse);
    param ("V1VCFConfg").setStepIndex (2);
    graph.updateResponse();
    // The count is taken after a valid update at step 2, so there is a curve to keep. An unchanged
    // count after step 40 shows that no new one replaced it.
    const int before = graph.getNumUpdates();
    param ("V1VCFConfg").setStepIndex (40);
    graph.updateResponse();
    EXPECT_EQ (graph.getNumUpdates(), before);
}

TEST_F (ResponseGraph, DragsStepCutoffAndResonance)
{
    VcfResponseGraph graph (processor);
    graph.setSize (253, 100);
    auto& cutoff = param ("V1VCFNote");
    auto& q = param ("V1VCFQ");

    struct Case
    {
        const char* why;
        int type;
        juce::Point<float> to;
        int cutoffDelta, qDelta;
    };
    // Sideways, the steps are 129 * pixels / 253 with the fraction dropped: 2 px give 1.02, so 1.
    // Vertically, 200 px span the whole resonance range whatever the graph's height, so 10 px give
    // a twentieth of its steps. The cast to int comes before the minus sign, so the negation is
    // done on a signed number.
    const Case cases[] = {
        { "1 px right: 129 * 1 / 253 = 0 steps", 2, { 101, 50 }, 0, 0 },
        { "2 px right: one step", 2, { 102, 50 }, 1, 0 },
        { "2 px left: one step down", 2, { 98, 50 }, -1, 0 },
        { "up raises the resonance", 2, { 100, 40 }, 0, (int) (q.getNumSteps() * 10 / 200) },
        { "down lowers it", 2, { 100, 60 }, 0, -(int) (q.getNumSteps() * 10 / 200) },
        { "passthrough ignores drags", 0, { 150, 10 }, 0, 0 },
    };
    for (const auto& c : cases)
    {
        param ("V1VCFConfg").setStepIndex ((juce::uint16) c.type);
        // Each case starts again from the same steps, so the differences below belong to one drag
        // and do not add up over the cases.
        cutoff.setStepIndex (64);
        q.setStepIndex (50);
        // The press comes first and the drag event repeats its position, so both agree that the
        // drag began at 100, 50.
        graph.mouseDown (mouseEvent (graph, { 100, 50 }));
        graph.mouseDrag (mouseEvent (graph, c.to, true, {}, { 100, 50 }));
        EXPECT_EQ (cutoff.getStepIndex() - 64, c.cutoffDelta) << c.why;
        EXPECT_EQ (q.getStepIndex() - 50, c.qDelta) << c.why;
    }
}

TEST_F (ResponseGraph, DefaultCutoffAtFortyPointThree)
{
    // The parameter's own default (the default program may set another cutoff).
    auto& cutoff = param ("V1VCFNote");
    // 64 semitones are 64 / 12 octaves above x = 1, and 2 to that power is about 40.3, the peak
    // expected below.
    EXPECT_EQ (cutoff.getDefaultRealValue(), 64.0f);
    VcfResponseGraph graph (processor);
    graph.setResponseFunction (&fakeResponse);
    param ("V1VCFConfg").setStepIndex (2);
    cutoff.resetToDefault();
    graph.updateResponse();
    EXPECT_NEAR (std::log2 (peakX (graph)), std::log2 (40.3f), 0.015f);
}

TEST_F (ResponseGraph, HiddenItDoesNotRecompute)
{
    VcfResponseGraph graph (processor);
    graph.setResponseFunction (&fakeResponse);
    graph.setVisible (false);
    // Counts are compared with this one, so updates made during construction do not matter. The
    // hidden change adds none, showing the graph adds one for it, and a change while visible adds
    // one more through the message loop.
    const int before = graph.getNumUpdates();
    param ("V1VCFNote").setRealValue (10.0f);
    pump();
    EXPECT_EQ (graph.getNumUpdates(), before);
    graph.setVisible (true);
    EXPECT_EQ (graph.getNumUpdates(), before + 1) << "showing it catches up";
    param ("V1VCFNote").setRealValue (20.0f);
    pump();
    EXPECT_EQ (graph.getNumUpdates(), before + 2);
}

TEST (EnvelopeIndicator, TopRowFollowsTheLevel)
{
    EnvelopeIndicator indicator;
    indicator.setSize (10, 102);
    struct Case
    {
        float level;
        int topRow;
    };
    // top = int ((1 - level) * 100 + 0.5) + 1
    const Case cases[] = { { 0.5f, 51 }, { 1.0f, 1 }, { 0.0f, 101 }, { 0.25f, 76 } };
    for (const auto& c : cases)
    {
        indicator.setLevel (c.level);
        EXPECT_EQ (indicator.getTopRow(), c.topRow) << c.level;
    }
}

TEST (EnvelopeIndicator, ShortBarsAndNarrowIndicatorsShowOnlyTheBackground)
{
    LookAndFeel_Bassoria lf;
    EnvelopeIndicator indicator;
    indicator.setLookAndFeel (&lf);
    const auto background = lf.findColour (LookAndFeel_KR::backgroundColourId);
    const auto bar = lf.findColour (LookAndFeel_KR::secondaryTextColourId);

    indicator.setSize (10, 102);
    // This puts the bar's top at row 51, so row 80 lies inside the bar and row 30 above it.
    indicator.setLevel (0.5f);
    auto image = juce::Image (juce::Image::ARGB, 10, 102, true);
    {
        // The inner block ends the graphics context before the image's pixels are read.
        juce::Graphics g (image);
        indicator.paint (g);
    }
    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (5, 80), bar, 2));
    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (5, 30), background, 2));

    // At 2 px wide no bar is drawn: row 80, bar-coloured a moment ago at the same level, must now
    // show the background.
    indicator.setSize (2, 102);
    image = juce::Image (juce::Image::ARGB, 2, 102, true);
    {
        juce::Graphics g (image);
        indicator.paint (g);
    }
    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (1, 80), background, 2));
    indicator.setLookAndFeel (nullptr);
}

// A move of the bar's top repaints only its changed area: the bar painted
// whole at the old level, then again only inside that area at the new one,
// gives what a whole paint at the new level gives, at the scales a host
// uses. In the middle of a tall bar that area is a few rows, not the whole
// indicator.
TEST (EnvelopeIndicator, AMoveOfTheTopRepaintsOnlyItsChangedArea)
{
    LookAndFeel_Bassoria lf;
    EnvelopeIndicator indicator;
    indicator.setLookAndFeel (&lf);
    indicator.setOpaque (false); // as in its panel, over the header band
    const auto behind = juce::Colour (0xff405060);

    // The sizes include very narrow and very small indicators. The moves go up and down, across
    // the full range, and by small amounts near both ends, where clipping mistakes would be
    // easiest to miss.
    const juce::Point<int> sizes[] = { { 9, 19 }, { 19, 38 }, { 10, 102 }, { 5, 40 }, { 2, 30 }, { 4, 4 } };
    const std::pair<float, float> moves[] = { { 0.5f, 0.55f }, { 0.55f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 0.0f },
                                              { 0.1f, 0.12f }, { 0.02f, 0.2f }, { 0.97f, 0.9f }, { 0.3f, 0.31f } };
    for (const auto size : sizes)
        for (const float scale : { 1.0f, 1.5f, 2.0f })
            for (const auto& move : moves)
            {
                SCOPED_TRACE (size.toString() + " x" + juce::String (scale) + ": " + juce::String (move.first) + " to "
                              + juce::String (move.second));
                indicator.setSize (size.x, size.y);
                // The scale goes in before the clip, so the clip is given in the indicator's own
                // coordinates. Clipping before the fill leaves the pixels outside it as the
                // previous paint left them, and the fill is needed because the indicator is not
                // opaque.
                const auto paint = [&] (juce::Image& image, juce::Rectangle<int> clip) {
                    juce::Graphics g (image);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    g.reduceClipRegion (clip);
                    g.fillAll (behind);
                    indicator.paint (g);
                };
                const auto whole = indicator.getLocalBounds();
                // Rounded up so that a partly covered last row or column is compared too: 9 px at
                // scale 1.5 are 13.5 and need 14.
                juce::Image screen (juce::Image::ARGB, (int) std::ceil ((float) size.x * scale), (int) std::ceil ((float) size.y * scale), true);
                indicator.setLevel (move.first);
                paint (screen, whole);
                // Read before the next setLevel(), which moves the top; getChangedArea() needs the
                // row on either side of the move.
                const int fromRow = indicator.getTopRow();
                indicator.setLevel (move.second);
                paint (screen, indicator.getChangedArea (fromRow, indicator.getTopRow()));
                // A real copy, since JUCE images otherwise share their pixels and the whole paint
                // would alter the image under test. Any row that the partial paint left stale
                // differs from it.
                auto expected = screen.createCopy();
                paint (expected, whole);
                for (int y = 0; y < screen.getHeight(); ++y)
                    for (int x = 0; x < screen.getWidth(); ++x)
                        ASSERT_EQ (screen.getPixelAt (x, y), expected.getPixelAt (x, y)) << "pixel " << x << ", " << y;
            }

    indicator.setSize (9, 19);
    indicator.setLevel (0.5f);
    const int from = indicator.getTopRow();
    indicator.setLevel (0.56f);
    // The pixel comparison would also pass if the changed area were the whole indicator. This
    // limit, 8 of 19 rows for a small step, is what shows that the area is really small.
    EXPECT_LE (indicator.getChangedArea (from, indicator.getTopRow()).getHeight(), 8) << "a step in the middle";
    indicator.setLookAndFeel (nullptr);
}
