// The band panel's curve graph and compression meters: the combined static
// curve against closed forms, handle and dot placement, the 3 s gain holds on
// a scripted clock, handle drags and wheel through a desktop peer, and the
// meters' rows.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/CompressorCurveGraph.h>
#include <bandeon/editor/CompressorGainMeter.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Values for one of a band's two curves, in the order the tests brace them: threshold, ratio,
// range and knee as real values, then the direction. The slot a curve goes into does not fix its
// direction, so the closed form rows put upward settings into slot 0 too.
struct CurveSettings
{
    float threshold, ratio, range, knee;
    bool upward;
};

// A graph 255 x 121 showing band 0 of a processor, with both curves set.
struct GraphFixture
{
    GraphFixture()
    {
        graph.setLookAndFeel (&lf);
        // 255 x 121 pixels leave spans of 254 and 120 between the first and last pixel. Over 60 dB
        // that is 4.233 px per dB across and exactly 2 px per dB down, the scales the position
        // checks below count on.
        graph.setSize (255, 121);
        graph.setLabelFontHeight (12);
        graph.setBand (&band());
    }
    ~GraphFixture() { graph.setLookAndFeel (nullptr); }

    BandParameterSet& band() { return processor.getBand (0); }

    // Writes all five parameters of curve k and then dispatches each one's pending message by
    // hand, so the graph is up to date when this returns and no message loop has to run. A test
    // that writes a parameter directly must dispatch it itself before reading the graph.
    void setCurve (int k, CurveSettings c)
    {
        auto& b = band();
        b.threshold[(size_t) k]->setRealValue (c.threshold);
        b.ratio[(size_t) k]->setRealValue (c.ratio);
        b.range[(size_t) k]->setRealValue (c.range);
        b.knee[(size_t) k]->setRealValue (c.knee);
        b.mode[(size_t) k]->setStepIndex (c.upward ? 1 : 0);
        // The graph follows through change messages; deliver them now.
        for (auto* p : { b.threshold[(size_t) k], b.ratio[(size_t) k], b.range[(size_t) k], b.knee[(size_t) k], b.mode[(size_t) k] })
            p->dispatchPendingMessages();
    }

    // Ratio step 0 is ratio 1, where the curve changes nothing and its handle is hidden. The other
    // settings stay as they were.
    void switchOff (int k)
    {
        band().ratio[(size_t) k]->setStepIndex (0);
        band().ratio[(size_t) k]->dispatchPendingMessages();
    }

    // Output at input point j (x_j = -60 + 60 j / 127).
    float output (int j) const { return graph.getOutputPoints()[j]; }
    static float input (int j) { return -60.0f + 60.0f * (float) j / 127.0f; }
    // Inverse of input(), rounded to the nearest point: -40 dB gives 20 * 127 / 60 = 42.33, so
    // point 42, whose own input is -40.16 dB.
    static int pointAt (float x) { return (int) std::lround ((x + 60.0f) * 127.0f / 60.0f); }

    // Members are destroyed in reverse order, so the graph goes first, while the look and feel and
    // the band it refers to still exist. Keep the graph last.
    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    CompressorCurveGraph graph;
};

TEST (CompressorCurveGraph, BothCurvesAtRatioOneGiveTheDiagonalAndNoHandle)
{
    GraphFixture f;
    f.switchOff (0);
    f.switchOff (1);
    for (int j = 0; j < CompressorCurveGraph::numPoints; ++j)
        EXPECT_NEAR (f.output (j), GraphFixture::input (j), 1e-4f) << j;
    EXPECT_FALSE (f.graph.getThresholdDragger (0).isVisible());
    EXPECT_FALSE (f.graph.getThresholdDragger (1).isVisible());
    // The series keeps its full 128 points with both curves off; only the handles go away.
    EXPECT_EQ (f.graph.getSeries (0).numPoints, 128);
}

// Closed forms of single curves (the other curve switched off), knee 0.
struct ClosedFormRow
{
    CurveSettings curve;
    float in, out;
    const char* why;
};

TEST (CompressorCurveGraph, SingleCurvesFollowTheirClosedForms)
{
    // Downward output above the threshold T is T + (x - T) / ratio until the reduction reaches the
    // range, at E = T + range / (1 - 1 / ratio). For -30, 2, 6 that is -30 + 6 / 0.5 = -18, and
    // -10 dB in comes out as -16. An upward curve mirrors this below T: at -30 dB in, ratio 2
    // lifts by half of the 10 dB distance to -20, giving -25.
    const ClosedFormRow rows[] = {
        { { -20, 4, 20, 0, false }, -40.0f, -40.0f, "downward: unchanged below the threshold" },
        { { -20, 4, 20, 0, false }, -20.0f, -20.0f, "downward: corner at the threshold" },
        { { -20, 4, 20, 0, false }, -8.0f, -17.0f, "downward: slope 1/4 above" },
        { { -20, 4, 20, 0, false }, 0.0f, -15.0f, "downward: 0 dB in gives -15 out" },
        { { -20, 2, 10, 0, true }, -60.0f, -50.0f, "upward: +10 below -40" },
        { { -20, 2, 10, 0, true }, -44.0f, -34.0f, "upward: +10 below -40" },
        { { -20, 2, 10, 0, true }, -30.0f, -25.0f, "upward: slope 1/2 from -40 to -20" },
        { { -20, 2, 10, 0, true }, -10.0f, -10.0f, "upward: the diagonal above -20" },
        { { -30, 2, 6, 0, false }, -10.0f, -16.0f, "downward: past the range end E = -18 parallel 6 dB below" },
    };

    // Each row is checked twice: the static function at the exact input, then the plotted points
    // of a fresh graph, so that no row inherits settings from the one before.
    for (const auto& row : rows)
    {
        const auto& c = row.curve;
        EXPECT_NEAR (CompressorCurveGraph::evaluateCurve (row.in, c.threshold, c.ratio, c.range, c.knee, c.upward), row.out, 1e-3f)
            << row.why;

        GraphFixture f;
        // The plotted output combines both curves, so curve 1 has to be off for the points to show
        // curve 0 alone.
        f.switchOff (1);
        f.setCurve (0, c);
        // Points on the 128-point grid near the row's input, checked against
        // the same closed form at the grid's own input level.
        const int j = GraphFixture::pointAt (row.in);
        // The grid rarely hits the row's input exactly. -8 dB falls on point 110, which is -8.03
        // dB, and the output there is -17.008; comparing it with the row's -17 would miss the 1e-3
        // tolerance.
        const float x = GraphFixture::input (j);
        EXPECT_NEAR (f.output (j), CompressorCurveGraph::evaluateCurve (x, c.threshold, c.ratio, c.range, c.knee, c.upward), 1e-3f)
            << row.why;
    }

    GraphFixture f;
    f.switchOff (1);
    f.setCurve (0, { -20, 4, 20, 0, false });
    // Checked against a literal, -20 + 20 / 4, so this holds the graph to a value that does not
    // come from evaluateCurve.
    EXPECT_NEAR (f.output (127), -15.0f, 1e-3f) << "the last point is 0 dB in";
}

TEST (CompressorCurveGraph, AKneeWiderThanItsRegionIsNarrowed)
{
    // Downward -20 dB, ratio 2, range 5: the region ends at E = -10, so a 20 dB
    // knee becomes 10 dB: the curve leaves the diagonal at -25 (not -30) and
    // reaches its 5 dB offset at -5 (not 0).
    const auto at = [] (float v) { return CompressorCurveGraph::evaluateCurve (v, -20.0f, 2.0f, 5.0f, 20.0f, false); };
    // With the full 20 dB knee the curve would already bend at -30, so an unchanged -27 shows that
    // the knee was narrowed. The two 10 dB knees, around -20 and around -10, then meet at -15.
    EXPECT_FLOAT_EQ (at (-27.0f), -27.0f);
    EXPECT_LT (at (-24.0f), -24.0f);
    EXPECT_NEAR (at (-5.0f), -10.0f, 1e-4f);
    EXPECT_NEAR (at (-2.0f), -7.0f, 1e-4f);
    // Continuous and never above the diagonal.
    for (float v = -60.0f; v <= 0.0f; v += 0.25f)
    {
        EXPECT_LE (at (v), v + 1e-4f);
        // The slope is at most 1, so a step of 0.01 dB may raise the output by about 0.01 dB. The
        // bound of 0.02 leaves room for float rounding and still catches a jump at a knee's edge.
        EXPECT_NEAR (at (v + 0.01f) - at (v), 0.0f, 0.02f) << v;
    }
}

TEST (CompressorCurveGraph, TwoCurvesAddTheirGainChanges)
{
    GraphFixture f;
    // At ratio 2 a range of 40 dB is used up only at -20 + 40 / 0.5 = +60 dB, far off the graph,
    // so the range never limits this curve here.
    f.setCurve (0, { -20, 2, 40, 0, false });
    // The boost grows by half a decibel per decibel below -40 and is full at -40 - 10 / 0.5 = -60,
    // exactly the first point. Between -40 and -20 neither curve acts.
    f.setCurve (1, { -40, 2, 10, 0, true });
    // Upward lifts by 10 dB below -60 + ... : at -60 in, +10; downward none.
    EXPECT_NEAR (f.output (0), -50.0f, 1e-3f);
    // At 0 dB in: downward -20 + 20/2 = -10, upward back on the diagonal.
    EXPECT_NEAR (f.output (127), -10.0f, 1e-3f);
    // Both gain changes are taken at the same input x and added in dB; neither curve is fed the
    // other's output.
    for (int j = 0; j < 128; ++j)
    {
        const float x = GraphFixture::input (j);
        const float sum = x + (CompressorCurveGraph::evaluateCurve (x, -20, 2, 40, 0, false) - x)
                          + (CompressorCurveGraph::evaluateCurve (x, -40, 2, 10, 0, true) - x);
        EXPECT_NEAR (f.output (j), sum, 1e-3f) << j;
    }
}

TEST (CompressorCurveGraph, EachHandleSitsOnTheNearestOfTheGridPoints)
{
    GraphFixture f;
    // -20.3 lies between grid points: 127 * 39.7 / 60 = 84.03 picks point 84, at -20.31 dB.
    f.setCurve (0, { -20.3f, 4, 20, 0, false });
    f.setCurve (1, { -45.0f, 2, 10, 0, true });

    struct Row { int curve; float threshold; };
    for (const auto& row : { Row { 0, -20.3f }, Row { 1, -45.0f } })
    {
        auto& handle = f.graph.getThresholdDragger (row.curve);
        // Must stop here if it fails, as the bounds of a hidden handle say nothing about its
        // place.
        ASSERT_TRUE (handle.isVisible());
        const int i = (int) (127.0f * (row.threshold + 60.0f) / 60.0f + 0.5f);
        // Plot 255 wide (span 254), 121 high (span 120), both -60..0.
        const float cx = (row.threshold + 60.0f) * 254.0f / 60.0f;
        const float cy = (0.0f - f.output (i)) * 120.0f / 60.0f;
        // Component bounds are whole pixels, so the centre may be off by half a pixel; the extra
        // 0.01 is for float error.
        EXPECT_NEAR ((float) handle.getBounds().getCentreX(), cx, 0.51f) << row.curve;
        EXPECT_NEAR ((float) handle.getBounds().getCentreY(), cy, 0.51f) << row.curve;
        EXPECT_EQ (handle.getWidth(), 24) << "twice the label height";
    }

    f.switchOff (0);
    EXPECT_FALSE (f.graph.getThresholdDragger (0).isVisible());
    EXPECT_TRUE (f.graph.getThresholdDragger (1).isVisible());
}

TEST (CompressorCurveGraph, LevelDotSitsOnTheCurveAndHidesBelowTheRange)
{
    GraphFixture f;
    f.switchOff (1);
    f.setCurve (0, { -20, 4, 20, 0, false });
    EXPECT_FALSE (f.graph.getLevelIndicator().isVisible()) << "-100 dB at construction";

    // 0 dB in gives -15 dB out, so the dot belongs in the last column and 15 * 2 = 30 pixels below
    // the top.
    f.graph.setInputLevel (0.0f);
    ASSERT_TRUE (f.graph.getLevelIndicator().isVisible());
    EXPECT_NEAR ((float) f.graph.getLevelIndicator().getBounds().getCentreY(), 15.0f * 120.0f / 60.0f, 1.0f);
    EXPECT_NEAR ((float) f.graph.getLevelIndicator().getBounds().getCentreX(), 254.0f, 1.0f);

    f.graph.setInputLevel (-61.0f);
    EXPECT_FALSE (f.graph.getLevelIndicator().isVisible());
}

TEST (CompressorCurveGraph, GainHoldsLastThreeSecondsOnTheWallClock)
{
    juce::int64 now = 5'000'000;
    // The clock is set on the class, not on one graph, and the lambda refers to the local variable
    // now, in milliseconds. Adding to now is what moves time in this test.
    CompressorCurveGraph::setWallClock ([&now] { return now; });

    GraphFixture f;
    f.graph.holdMinimumGain (-3.24f);
    EXPECT_EQ (f.graph.getMinimumGainMarkerText(), "-3.2");

    now += 2999;
    f.graph.holdMinimumGain (-1.0f);
    EXPECT_EQ (f.graph.getMinimumGainMarkerText(), "-3.2") << "held: less extreme within 3 s";
    f.graph.holdMinimumGain (-4.0f);
    EXPECT_EQ (f.graph.getMinimumGainMarkerText(), "-4.0") << "more extreme replaces at once";

    // 3001 ms after -4.0 was stored, just past the hold time, so even a less extreme value may
    // replace it.
    now += 3001;
    // The held number and the marker text are separate: -0.04 is kept as it is, but it rounds to
    // zero at one decimal and the text stays empty.
    f.graph.holdMinimumGain (-0.04f);
    EXPECT_FLOAT_EQ (f.graph.getHeldMinimumGain(), -0.04f) << "expired";
    EXPECT_EQ (f.graph.getMinimumGainMarkerText(), "") << "-0.04 dB shows no marker";

    f.graph.holdMaximumGain (2.46f);
    EXPECT_EQ (f.graph.getMaximumGainMarkerText(), "2.5");

    // Painted: the reduction marker's box at the right edge, only while held.
    f.graph.holdMinimumGain (-30.0f);
    const auto marked = krtest::paintToImage (f.graph);
    const auto markColour = f.lf.findColour (LookAndFeel_KR::secondaryTextColourId)
                                .interpolatedWith (f.lf.findColour (LookAndFeel_KR::backgroundColourId), 0.3f);
    // Box (W - 2.5 L, y - 0.4 L, 2 L, 0.8 L) with y = 60 (row of -30 dB).
    EXPECT_TRUE (krtest::pixelMatches (marked, 255.0f - 2.4f * 12.0f, 60.0f - 4.0f, markColour, 3));

    now += 3001;
    f.graph.holdMinimumGain (0.0f);
    const auto unmarked = krtest::paintToImage (f.graph);
    EXPECT_FALSE (krtest::pixelMatches (unmarked, 255.0f - 2.4f * 12.0f, 60.0f - 4.0f, markColour, 3));

    // Clears the clock before now goes out of scope; otherwise later tests would call a lambda
    // with a dangling reference.
    CompressorCurveGraph::setWallClock ({});
}

TEST (CompressorCurveGraph, NewBandForgetsTheHolds)
{
    GraphFixture f;
    // No clock is scripted here and far less than 3 s passes, so the zeros below come from setBand
    // and not from expiry.
    f.graph.holdMinimumGain (-12.0f);
    f.graph.holdMaximumGain (6.0f);
    f.graph.setBand (&f.processor.getBand (1));
    EXPECT_EQ (f.graph.getHeldMinimumGain(), 0.0f);
    EXPECT_EQ (f.graph.getHeldMaximumGain(), 0.0f);
    f.graph.setBand (nullptr);
    EXPECT_EQ (f.graph.getSeries (0).numPoints, 0) << "no band, no curve";
}

//==============================================================================
// Handle gestures through a desktop peer.
struct HandleFixture : GraphFixture
{
    // Curve 1 is selected first, so that pressing the handle of curve 0 makes a visible change.
    // The graph goes on the desktop before the mouse is made, because the mouse acts through the
    // graph's peer.
    HandleFixture()
    {
        switchOff (1);
        setCurve (0, { -20.0f, 4, 20, 0, false });
        band().curveSelect->setStepIndex (1);
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (graph, juce::Rectangle<int> (100, 100, 255, 121));
        mouse = std::make_unique<krtest::PeerMouse> (graph);
    }
    // Runs before the base destructor: the mouse goes first, then the peer, while the graph both
    // refer to is still alive.
    ~HandleFixture()
    {
        mouse.reset();
        onDesktop.reset();
    }

    // Read from the current bounds, so it changes once the handle moves. The drag tests take it
    // once before pressing and measure from there.
    juce::Point<float> handleCentre() { return getThresholdDragger().getBounds().getCentre().toFloat(); }
    CompressorCurveGraph::ThresholdDragger& getThresholdDragger() { return graph.getThresholdDragger (0); }

    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;
};

TEST (CompressorCurveGraph, ShiftDragMovesOneTenthDecibelPerThreeAndAThirdPixels)
{
    HandleFixture f;
    auto* threshold = f.band().threshold[0];
    const int start = threshold->getStepIndex();
    const auto c = f.handleCentre();

    // Set before the press, so the whole gesture, including its start, counts as a Shift drag.
    f.mouse->keyModifiers = juce::ModifierKeys::shiftModifier;
    f.mouse->press (c);
    EXPECT_EQ (f.band().curveSelect->getStepIndex(), 0) << "pressing a handle selects its curve";
    f.mouse->dragTo (c + juce::Point<float> (100.0f, 0.0f));
    EXPECT_EQ ((int) threshold->getStepIndex(), start + 30) << "100 px = 30 steps of 0.1 dB";
    f.mouse->dragTo (c + juce::Point<float> (100.0f, 40.0f));
    EXPECT_EQ ((int) threshold->getStepIndex(), start + 30) << "vertical motion does nothing";
    f.mouse->dragTo (c + juce::Point<float> (101.0f, 40.0f));
    EXPECT_EQ ((int) threshold->getStepIndex(), start + 30) << "1 px is 0.3 of a step: nothing";
    f.mouse->dragTo (c + juce::Point<float> (102.0f, 40.0f));
    EXPECT_EQ ((int) threshold->getStepIndex(), start + 31) << "small moves add up: 2 px round to one step";
    // The rest left by earlier rounding carries over: 112 px in all are 33.6 steps, rounded to 34.
    f.mouse->dragTo (c + juce::Point<float> (112.0f, 40.0f));
    EXPECT_EQ ((int) threshold->getStepIndex(), start + 34) << "10 px = 3 steps";
    f.mouse->release (c + juce::Point<float> (112.0f, 40.0f));
}

TEST (CompressorCurveGraph, PlainDragPutsTheThresholdUnderThePointer)
{
    HandleFixture f;
    auto* threshold = f.band().threshold[0];
    const auto c = f.handleCentre();
    f.mouse->press (c);
    // 254 px span for 60 dB: 42.33 px = 10 dB.
    f.mouse->dragTo (c + juce::Point<float> (-42.0f, 0.0f));
    // One pixel is 0.236 dB, so rounding to whole pixels can cost up to 0.12 dB; the tolerance
    // covers that.
    EXPECT_NEAR (threshold->getRealValue(), -30.0f, 0.15f);
    f.mouse->release (c);
}

TEST (CompressorCurveGraph, WheelSetsTheRatioButNeverSwitchesTheCurveOff)
{
    HandleFixture f;
    auto* ratio = f.band().ratio[0];
    // Step 1 is the lowest ratio at which the curve still works, since step 0 would switch it off
    // and hide the handle under the wheel.
    ratio->setStepIndex (1);
    ratio->dispatchPendingMessages();
    const auto c = f.handleCentre();

    f.mouse->wheel (c, -0.5f);
    EXPECT_EQ (ratio->getStepIndex(), 1) << "wheel down at step 1 stays at 1";
    f.mouse->wheel (c, 0.02f);
    EXPECT_EQ (ratio->getStepIndex(), 2) << "a tiny wheel up still moves one step";

    ratio->setStepIndex ((juce::uint16) (ratio->numSteps - 1));
    f.mouse->wheel (c, 1.0f);
    EXPECT_EQ ((int) ratio->getStepIndex(), ratio->numSteps - 1) << "at the top nothing";
}

//==============================================================================
TEST (CompressorGainMeter, ZeroDecibelsDrawsOnlyTheEdgeRow)
{
    LookAndFeel_Bandeon lf;
    struct Row { float bottom, top; bool fromTop; int onlyRow; };
    // The reduction meter has 0 dB at its top and grows down from row 0; the boost meter has it at
    // the bottom and grows up from row 59. In both cases 0 dB still lights the starting row.
    for (const auto& row : { Row { -60.0f, 0.0f, true, 0 }, Row { 0.0f, 60.0f, false, 59 } })
    {
        CompressorGainMeter meter (row.bottom, row.top, row.fromTop);
        meter.setLookAndFeel (&lf);
        meter.setSize (8, 60);
        meter.setValue (0.0f);
        const auto image = krtest::paintToImage (meter);
        for (int y = 0; y < 60; ++y)
            EXPECT_EQ (image.getPixelAt (3, y).getAlpha() > 0, y == row.onlyRow) << "row " << y;
        meter.setLookAndFeel (nullptr);
    }
}

TEST (CompressorGainMeter, RowFormulaAtMinusThirtyForSixtyPixels)
{
    // row = (top - value) (height - 1) / (top - bottom) + 0.5 = 30 * 59 / 60 + 0.5 = 30.
    LookAndFeel_Bandeon lf;
    CompressorGainMeter meter (-60.0f, 0.0f, true);
    meter.setLookAndFeel (&lf);
    meter.setSize (8, 60);
    meter.setValue (-30.0f);
    EXPECT_EQ (meter.getRowFor (-30.0f), 30);
    const auto image = krtest::paintToImage (meter);
    const auto lit = [&image] (int y) { return image.getPixelAt (3, y).getAlpha() > 0; };
    EXPECT_TRUE (lit (0));
    EXPECT_FALSE (lit (1)) << "every second row";
    EXPECT_TRUE (lit (30));
    EXPECT_FALSE (lit (32)) << "nothing past the row";

    CompressorGainMeter upward (0.0f, 60.0f, false);
    upward.setLookAndFeel (&lf);
    upward.setSize (8, 60);
    upward.setValue (30.0f);
    // (60 - 30) * 59 / 60 + 0.5 = 30 again, but the lit rows count up from 59 in twos: 59, 57 and
    // so on to 31. Row 30 itself falls in a gap, so 31 is the last lit row and 29 is already past
    // the value.
    EXPECT_EQ (upward.getRowFor (30.0f), 30);
    const auto up = krtest::paintToImage (upward);
    EXPECT_TRUE (up.getPixelAt (3, 59).getAlpha() > 0);
    EXPECT_TRUE (up.getPixelAt (3, 31).getAlpha() > 0);
    EXPECT_FALSE (up.getPixelAt (3, 29).getAlpha() > 0);
    // Both meters let go of the look and feel before it is destroyed at the end of the scope.
    meter.setLookAndFeel (nullptr);
    upward.setLookAndFeel (nullptr);
}
} // namespace
