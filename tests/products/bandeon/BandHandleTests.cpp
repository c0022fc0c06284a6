// The makeup and threshold handles on a real processor, placed on a plain
// graph with the spectrum editor's ranges: geometry against the closed-form
// log/linear pixel mapping, drags and linked drags through a desktop peer
// with their host gestures, the text field, the ratio wheel, the gain holds on
// a scripted clock, the gain text, and painting (with PNG files for a person
// to look at).
#include "SpectrumPartsFixture.h"

#include <bandeon/editor/BandHandleDrawing.h>

#include <ImageProbe.h>
#include <ManualClock.h>
#include <PngSheet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
using krtest::SpectrumPartsFixture;

// Independent pixel mapping of the graph: 768 columns over 20..22000 Hz on a
// log axis, 259 rows over 30..-70 dB.
float columnOf (float hz, int width = 768)
{
    // The clamp puts band edges outside the axis on its ends: 0 Hz gives column 0 and 24 kHz gives
    // the last one. It also keeps the logarithm away from zero.
    const auto f = juce::jlimit (20.0f, 22000.0f, hz);
    // Scaled by width - 1, so 20 Hz falls on column 0 and 22 kHz on column 767. For 200 Hz this is
    // ln 10 / ln 1100 * 767, about 252.2.
    return std::log (f / 20.0f) / std::log (22000.0f / 20.0f) * (float) (width - 1);
}

float rowOf (float db, int height = 259)
{
    // Row 0 is +30 dB and the last row -70 dB: 0 dB gives 0.3 * 258 = 77.4. There is no clamp, so
    // callers must stay inside the axis.
    return (30.0f - db) / 100.0f * (float) (height - 1);
}

// Replaces the text of an open field and commits it. A failed ASSERT here leaves only this helper,
// not the test that called it.
void typeAndReturn (BandHandleValueEditor& field, const juce::String& text)
{
    auto* editor = field.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Delivering messages can close the field and delete the text editor, so it is watched by a
    // pointer that turns null instead of dangling.
    juce::Component::SafePointer<juce::TextEditor> safe (editor);
    editor->setText (text, true);
    krtest::deliverMessages();
    // Without a display the editor can lose focus while messages run, which
    // commits like Return does.
    if (safe != nullptr)
        safe->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    krtest::deliverMessages();
}

TEST (BandHandleText, FormatGainTextPadsToTwoDigitsWithTheSignFirst)
{
    struct Row { float db; const char* text; };
    // Negative values carry a space after the minus sign. Rounding comes before padding and before
    // the sign is chosen: 9.96 becomes +10.0, and -0.04 rounds to zero and so loses its minus.
    const Row rows[] = {
        { 3.0f, "+03.0" },   { -12.5f, "- 12.5" }, { 0.0f, "+00.0" },   { -3.0f, "- 03.0" },
        { 12.25f, "+12.3" }, { 9.96f, "+10.0" },   { -0.04f, "+00.0" }, { -40.0f, "- 40.0" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (BandHandleDrawing::formatGainText (row.db), row.text) << row.db;
}

TEST (BandHandleText, ValueBoxHighlightIsClearInTheMiddleAndTintedAtTheRim)
{
    // Covers x 10 to 73 and y 10 to 38, so its centre is (41.5, 24), the first point probed. The
    // second point lies three pixels inside the left edge.
    const juce::Rectangle<int> box (10, 10, 63, 28);
    const auto image = krtest::paintToImage (90, 50, 1.0f, [&box] (juce::Graphics& g)
                                             { BandHandleDrawing::drawValueBoxHighlight (g, juce::Colours::red, box); });
    EXPECT_LT (krtest::probe (image, 41.5f, 24.0f).getAlpha(), 8) << "centre";
    EXPECT_GT (krtest::probe (image, 13.0f, 24.0f).getAlpha(), 30) << "near the left rim";
    EXPECT_EQ (krtest::probe (image, 5.0f, 5.0f).getAlpha(), 0) << "outside the box";

    // An empty box must draw nothing at all, so the whole image has to stay one colour.
    const auto empty = krtest::paintToImage (20, 20, 1.0f, [] (juce::Graphics& g)
                                             { BandHandleDrawing::drawValueBoxHighlight (g, juce::Colours::red, {}); });
    EXPECT_TRUE (krtest::isOneColour (empty));
}

//==============================================================================
TEST (MakeupGainSlider, SitsAcrossItsBandAtTheMakeupLevel)
{
    SpectrumPartsFixture f;
    // Two crossovers split the range into three bands, 0 to 2. The remaining handles exist but
    // belong to bands not in use.
    krtest::setCrossovers (*f.processor, { 200.0f, 2000.0f });
    f.processor->getBand (1).makeup->setRealValue (6.0f);
    f.processor->getBand (2).makeup->setRealValue (-40.0f);
    // Parameter changes reach the components as messages, so they are delivered before the layout
    // is asked for.
    krtest::deliverMessages();
    f.relayout();

    // One layout unit in pixels at scale 1, which is also the handle's height. The value box is 9
    // * 14 / 4 = 31 pixels wide in integer arithmetic.
    const int u = 14;
    struct Row { int band; float lowHz, highHz, db; };
    const Row rows[] = {
        { 0, 20.0f, 200.0f, 0.0f },     // band 0 starts at 0 Hz, clamped to the graph's left end
        { 1, 200.0f, 2000.0f, 6.0f },
        { 2, 2000.0f, 22000.0f, -40.0f }, // the top band ends at 24 kHz, clamped to 22 kHz
    };
    for (const auto& row : rows)
    {
        auto& handle = *f.bands[(size_t) row.band].makeup;
        // The edges are rounded to whole columns before the width is taken, so neighbouring
        // handles share an edge. Band 1 runs from column 252 (200 Hz) to 504 (2 kHz) and is 252
        // wide.
        const auto x1 = (int) (columnOf (row.lowHz) + 0.5f), x2 = (int) (columnOf (row.highHz) + 0.5f);
        // The handle is centred on the level's row: 6 dB gives 0.24 * 258 = 61.92, so row 62, and
        // with half a unit off the top edge is at 55.
        const auto y = (int) std::lround (rowOf (row.db));
        EXPECT_TRUE (handle.isVisible()) << row.band;
        EXPECT_EQ (handle.getBounds(), juce::Rectangle<int> (x1, y - u / 2, x2 - x1, u)) << row.band;
        EXPECT_EQ (handle.getValueBox(), juce::Rectangle<int> (u, 0, 9 * u / 4, u)) << "wide band: box one unit in";
    }

    for (int b = 3; b < 12; ++b)
    {
        EXPECT_FALSE (f.bands[(size_t) b].makeup->isVisible()) << b;
        // A band not in use must also give up its bounds, not just its visibility, so no old
        // rectangle is left in the layout.
        EXPECT_TRUE (f.bands[(size_t) b].makeup->getBounds().isEmpty()) << b;
    }
}

TEST (MakeupGainSlider, NarrowBandGetsACentredHandleNineQuarterUnitsWide)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 1000.0f, 1050.0f });
    f.relayout();

    const int u = 14, w = 9 * u / 4;
    auto& handle = *f.bands[1].makeup;
    // These edges round to columns 428 and 434, so the band is 6 pixels wide against a handle of
    // 31.
    const auto x1 = (int) (columnOf (1000.0f) + 0.5f), x2 = (int) (columnOf (1050.0f) + 0.5f);
    ASSERT_LT (x2 - x1, w) << "the band must be narrower than the handle";
    EXPECT_EQ (handle.getWidth(), w);
    // Integer division: (428 + 434 - 31) / 2 = 415. The real centre is then 430.5 against the
    // band's 431, which is why the next check allows one pixel.
    EXPECT_EQ (handle.getX(), (x1 + x2 - w) / 2);
    EXPECT_NEAR (handle.getBounds().toFloat().getCentreX(), 0.5f * (float) (x1 + x2), 1.0f);
    // With no room for a margin, the value box fills the handle and starts at 0, not one unit in
    // as on a wide band.
    EXPECT_EQ (handle.getValueBox(), juce::Rectangle<int> (0, 0, w, u));
}

TEST (ThresholdSlider, RidesOnItsInputBarAtTheThresholdRow)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 500.0f });
    auto& block = f.processor->getBand (1);
    // The handle shows only while its curve's ratio is above step 0. Curve 2 is left at its
    // default ratio here, although its threshold is set, to show that the threshold alone does not
    // bring the handle up.
    block.ratio[0]->setStepIndex (10);
    block.threshold[0]->setRealValue (-24.0f);
    block.threshold[1]->setRealValue (-60.0f);
    krtest::deliverMessages();
    f.relayout();

    auto& bar = *f.bands[1].input;
    const int u = 14;
    ASSERT_EQ (bar.getHeight(), 258) << "rows of +30 and -70 dB";
    // The bar has 258 rows, so its last index is 257, one less than on the graph. For -24 dB this
    // is 54 * 2.57 = 138.78, rounded to row 139.
    const auto row = (int) ((30.0f + 24.0f) * 257.0f / 100.0f + 0.5f);

    auto& handle = *f.bands[1].thresholds[0];
    EXPECT_TRUE (handle.isVisible());
    // The bounds are in the coordinates of the input bar that holds the handle, hence x = 0 and
    // the bar's full width.
    EXPECT_EQ (handle.getBounds(), juce::Rectangle<int> (0, row - u / 2, bar.getWidth(), u));
    EXPECT_EQ (handle.getCurveNumberBox(), juce::Rectangle<int> (0, 0, u, u));
    EXPECT_EQ (handle.getValueBox(), juce::Rectangle<int> (u, 0, 9 * u / 4, u));
    EXPECT_FALSE (f.bands[1].thresholds[1]->isVisible()) << "curve 2 keeps ratio step 0";
}

//==============================================================================
struct LinkedDragCase
{
    const char* what;
    bool makeupHandle;
};

// The steps are chosen so that one curve runs out of room long before the others. A linked drag
// has to stop as a group, which keeps the distances between the curves, instead of letting the
// rest go on.
TEST (BandHandles, LinkedDragStopsEveryBandAtTheBottomAndMovesOnlyActiveCurves)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f, 2000.0f });
    auto& p = *f.processor;

    // Band 0 curve 1 sits two steps above the bottom; band 1's curve 2 is off.
    p.getBand (0).ratio[0]->setStepIndex (5);
    p.getBand (0).threshold[0]->setStepIndex (2);
    p.getBand (1).ratio[0]->setStepIndex (5);
    p.getBand (1).threshold[0]->setStepIndex (300);
    p.getBand (1).ratio[1]->setStepIndex (0);
    p.getBand (1).threshold[1]->setStepIndex (100);
    p.getBand (2).ratio[0]->setStepIndex (5);
    p.getBand (2).threshold[0]->setStepIndex (450);
    p.getBand (2).ratio[1]->setStepIndex (7);
    p.getBand (2).threshold[1]->setStepIndex (250);
    p.getBandControlLink()->setStepIndex (1);
    krtest::deliverMessages();
    f.relayout();
    // The mouse events go in through a desktop peer, so the graph has to be on the desktop and the
    // handle showing before the first press.
    f.putOnDesktop();

    auto& handle = *f.bands[1].thresholds[0];
    ASSERT_TRUE (handle.isShowing());
    krtest::PeerMouse mouse (f.host.graph);
    mouse.stepMs = 15;
    const auto start = f.centreInGraph (handle);
    mouse.press (start);
    // Sixty pixels down asks for far more than two steps. The moves after the stop check that the
    // other curves do not creep on while band 0 rests at the bottom.
    for (int dy = 4; dy <= 60; dy += 4)
        mouse.dragTo (start.translated (0.0f, (float) dy));
    mouse.release (start.translated (0.0f, 60.0f));
    krtest::deliverMessages();

    EXPECT_EQ (p.getBand (0).threshold[0]->getStepIndex(), 0) << "stopped at the bottom";
    // Band 0 could fall only from 2 to 0, so each linked curve moves by two: 300 to 298, 450 to
    // 448 and 250 to 248.
    EXPECT_EQ (p.getBand (1).threshold[0]->getStepIndex(), 298) << "moved by the same two steps";
    EXPECT_EQ (p.getBand (2).threshold[0]->getStepIndex(), 448);
    EXPECT_EQ (p.getBand (2).threshold[1]->getStepIndex(), 248);
    EXPECT_EQ (p.getBand (1).threshold[1]->getStepIndex(), 100) << "a curve at ratio step 0 keeps its threshold";
    EXPECT_EQ (p.getBand (3).threshold[0]->getStepIndex(), p.getBand (3).threshold[0]->defaultStep) << "beyond the band count";
    EXPECT_FALSE (handle.getValueEditor().isOpen()) << "no text field while linked";
    // The press also selected the dragged handle's band and curve, both counted from 0.
    EXPECT_EQ (p.getSelectedBand()->getStepIndex(), 1);
    EXPECT_EQ (p.getBand (1).curveSelect->getStepIndex(), 0);
}

TEST (BandHandles, LinkedMakeupDragStopsAtTheTopForAll)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f, 2000.0f });
    auto& p = *f.processor;
    // Steps are counted from 0, so the highest one is numSteps - 1. Band 0 starts three below it
    // and so limits the whole group to three steps.
    const int top = p.getBand (0).makeup->numSteps - 1;
    p.getBand (0).makeup->setStepIndex ((juce::uint16) (top - 3));
    p.getBand (1).makeup->setStepIndex (300);
    p.getBand (2).makeup->setStepIndex (10);
    p.getBandControlLink()->setStepIndex (1);
    krtest::deliverMessages();
    f.relayout();
    f.putOnDesktop();

    auto& handle = *f.bands[1].makeup;
    krtest::PeerMouse mouse (f.host.graph);
    mouse.stepMs = 15;
    // The press aims at the value box, which on a wide band lies one unit in from the left, not at
    // the middle of the long handle.
    const auto start = f.inGraph (handle, handle.getValueBox().toFloat().getCentre());
    mouse.press (start);
    for (int dy = 4; dy <= 80; dy += 4)
        mouse.dragTo (start.translated (0.0f, (float) -dy));
    mouse.release (start.translated (0.0f, -80.0f));
    krtest::deliverMessages();

    EXPECT_EQ (p.getBand (0).makeup->getStepIndex(), top);
    // Band 0 reached the top after three steps, so 300 becomes 303 and 10 becomes 13, far as both
    // still are from the limit.
    EXPECT_EQ (p.getBand (1).makeup->getStepIndex(), 303);
    EXPECT_EQ (p.getBand (2).makeup->getStepIndex(), 13);
    // Band 3 is beyond the three bands in use, so the link leaves its makeup at the default.
    EXPECT_EQ (p.getBand (3).makeup->getStepIndex(), p.getBand (3).makeup->defaultStep);
    EXPECT_FALSE (handle.getValueEditor().isOpen());
}

TEST (BandHandles, UnlinkedDragFollowsThePointerAndShiftMovesFinely)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 500.0f });
    auto& makeup = *f.processor->getBand (0).makeup;
    f.relayout();
    f.putOnDesktop();

    auto& handle = *f.bands[0].makeup;
    krtest::PeerMouse mouse (f.host.graph);
    mouse.stepMs = 15;
    auto start = f.inGraph (handle, handle.getValueBox().toFloat().getCentre());

    // 26 rows up on a 100 dB / 258 row axis: about +10.1 dB.
    mouse.press (start);
    for (int dy = 2; dy <= 26; dy += 2)
        mouse.dragTo (start.translated (0.0f, (float) -dy));
    mouse.release (start.translated (0.0f, -26.0f));
    // One row is worth 100 / 258, about 0.39 dB. The tolerance of 0.4 dB therefore lets the result
    // be off by about one row, but not by two.
    EXPECT_NEAR (makeup.getRealValue(), 26.0f * 100.0f / 258.0f, 0.4f);
    EXPECT_FALSE (handle.getValueEditor().isOpen()) << "no text field after a drag";
    EXPECT_EQ (f.processor->getBand (1).makeup->getStepIndex(), f.processor->getBand (1).makeup->defaultStep);

    // With Shift: 0.0005 of the normalised range per pixel; one move of 20
    // pixels is 0.01 of the range, 6 of the 600 step intervals.
    f.relayout();
    // The handle has moved with its value, so the start point is worked out again. The old one
    // would press where the handle used to be.
    start = f.inGraph (handle, handle.getValueBox().toFloat().getCentre());
    const int before = makeup.getStepIndex();
    mouse.keyModifiers = juce::ModifierKeys::shiftModifier;
    mouse.press (start);
    // The way is covered in one move, so the expected six steps follow from a single calculation,
    // with no rounding added up over several moves.
    mouse.dragTo (start.translated (0.0f, -20.0f));
    mouse.release (start.translated (0.0f, -20.0f));
    EXPECT_EQ (makeup.getStepIndex(), before + 6);
}

TEST (ThresholdSlider, UnlinkedDragFollowsThePointerOnTheBarRows)
{
    SpectrumPartsFixture f;
    auto& threshold = *f.processor->getBand (0).threshold[0];
    f.processor->getBand (0).ratio[0]->setStepIndex (5);
    threshold.setRealValue (-24.0f);
    krtest::deliverMessages();
    f.relayout();
    f.putOnDesktop();

    // The bar's 258 rows span +30..-70 dB: -24 dB sits on row 139. Twenty rows
    // down is row 159, -70 + 100 * 98 / 257 = -31.87 dB, -31.9 in 0.1 dB steps
    // (the graph's own 259 rows would give -31.6).
    auto& handle = *f.bands[0].thresholds[0];
    // The handle's top plus half a unit is the row of its threshold. Checking it first shows that
    // the drag really starts at the row the calculation assumes.
    ASSERT_EQ (handle.getY() + f.unit / 2, 139);
    krtest::PeerMouse mouse (f.host.graph);
    mouse.stepMs = 15;
    auto start = f.centreInGraph (handle);
    mouse.press (start);
    mouse.dragTo (start.translated (0.0f, 20.0f));
    mouse.release (start.translated (0.0f, 20.0f));
    // The tight tolerance is the point of this check: -31.6 dB, the result of counting the graph's
    // rows instead of the bar's, would fail it.
    EXPECT_NEAR (threshold.getRealValue(), -31.9f, 1.0e-3f);
    EXPECT_EQ (handle.getY() + f.unit / 2, 159) << "the handle follows the pointer";
    EXPECT_FALSE (handle.getValueEditor().isOpen()) << "no text field after a drag";
    // Curve 2 of the same band is not dragged along when the link is off.
    EXPECT_EQ (f.processor->getBand (0).threshold[1]->getStepIndex(), f.processor->getBand (0).threshold[1]->defaultStep);

    // With Shift: 20 pixels up are 0.01 of the normalised range.
    start = f.centreInGraph (handle);
    const int before = threshold.getStepIndex();
    mouse.keyModifiers = juce::ModifierKeys::shiftModifier;
    mouse.press (start);
    mouse.dragTo (start.translated (0.0f, -20.0f));
    mouse.release (start.translated (0.0f, -20.0f));
    // The expected step comes from the parameter's own mapping, and the next line fixes the same
    // result as a plain count: 0.01 of 600 intervals is 6.
    EXPECT_EQ (threshold.getStepIndex(), threshold.getStepForNormalisedValue (threshold.stepToNormalised (before) + 0.01f));
    EXPECT_EQ (threshold.getStepIndex(), before + 6) << "600 steps over the range";
}

// Counts the host gestures of a processor's parameters by parameter index.
struct GestureLog : juce::AudioProcessorListener
{
    explicit GestureLog (juce::AudioProcessor& p)
        : processor (p)
    {
        // Listens from construction to destruction and keeps a reference to the processor, so the
        // log must be declared after the fixture that owns the processor and be destroyed before
        // it.
        processor.addListener (this);
    }
    ~GestureLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begun[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ended[index]; }

    juce::AudioProcessor& processor;
    // A parameter without a gesture has no entry. Comparing a whole map with the expected one
    // therefore also shows that no other parameter was touched and that none was begun twice.
    std::map<int, int> begun, ended;
};

TEST (BandHandles, ADragIsOneHostGesturePerMovedParameterFromPressToRelease)
{
    // Curve -1 names the band's makeup.
    struct Moved { int band, curve; };
    // The gestures list names the parameters that must get exactly one begin and one end when band
    // 1's handle is dragged.
    struct Row { const char* what; bool linked, makeupHandle; std::vector<Moved> gestures; };
    const Row rows[] = {
        { "unlinked threshold: its own threshold only", false, false, { { 1, 0 } } },
        { "linked threshold: every curve above ratio step 0 of the bands in use", true, false, { { 0, 0 }, { 1, 0 }, { 2, 1 } } },
        { "unlinked makeup: its own makeup only", false, true, { { 1, -1 } } },
        { "linked makeup: the makeup of every band in use", true, true, { { 0, -1 }, { 1, -1 }, { 2, -1 } } },
    };
    for (const auto& row : rows)
    {
        SpectrumPartsFixture f;
        krtest::setCrossovers (*f.processor, { 200.0f, 2000.0f });
        auto& p = *f.processor;
        // Rows are bands and columns are curves. Band 2 has its first curve off and its second on,
        // so the linked drag must choose by ratio and not by curve number. Band 3 has both on, yet
        // must stay out of the gestures.
        const int ratioSteps[4][2] = { { 5, 0 }, { 5, 0 }, { 0, 7 }, { 5, 5 } }; // band 3 is beyond the band count
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 2; ++c)
                p.getBand (b).ratio[(size_t) c]->setStepIndex ((juce::uint16) ratioSteps[b][c]);
        for (int b = 0; b < 4; ++b)
        {
            // Step 300 lies well away from both ends, so no curve can stop the short drag early.
            p.getBand (b).makeup->setStepIndex (300);
            for (int c = 0; c < 2; ++c)
                p.getBand (b).threshold[(size_t) c]->setStepIndex (300);
        }
        p.getBandControlLink()->setStepIndex (row.linked ? 1 : 0);
        krtest::deliverMessages();
        f.relayout();
        f.putOnDesktop();

        std::map<int, int> expected;
        for (const auto& m : row.gestures)
        {
            auto& block = p.getBand (m.band);
            expected[(m.curve < 0 ? block.makeup : block.threshold[(size_t) m.curve])->getParameterIndex()] = 1;
        }

        // Created after the setup, so the parameter changes made above cannot end up in the
        // counts.
        GestureLog log (p);
        auto& band = f.bands[1];
        const auto start = row.makeupHandle ? f.inGraph (*band.makeup, band.makeup->getValueBox().toFloat().getCentre())
                                            : f.centreInGraph (*band.thresholds[0]);
        krtest::PeerMouse mouse (f.host.graph);
        mouse.stepMs = 15;
        mouse.press (start);
        // Looked at between press and first move: the gesture has to open with the press, for the
        // linked parameters too, and not with the first change of value.
        EXPECT_EQ (log.begun, expected) << row.what << ": begun at the press";
        EXPECT_TRUE (log.ended.empty()) << row.what;
        for (int dy = 4; dy <= 16; dy += 4)
            mouse.dragTo (start.translated (0.0f, (float) dy));
        // Both values start at 300, so the sum is 600. Dragging down lowers either the threshold
        // or the makeup, and one check serves both kinds of handle.
        EXPECT_LT (p.getBand (1).threshold[0]->getStepIndex() + p.getBand (1).makeup->getStepIndex(), 600) << row.what << ": the drag moved";
        mouse.release (start.translated (0.0f, 16.0f));
        EXPECT_EQ (log.begun, expected) << row.what << ": none begun while dragging";
        EXPECT_EQ (log.ended, expected) << row.what << ": each ended at the release";
    }
}

TEST (BandHandles, PlainClickOpensTheTextFieldAndNonNumbersGiveZeroClamped)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 500.0f });
    auto& block = f.processor->getBand (1);
    // Curve 2's handle shows only with a ratio above step 0, and the threshold rows below click on
    // it.
    block.ratio[1]->setStepIndex (4);
    krtest::deliverMessages();
    f.relayout();
    f.putOnDesktop();

    krtest::PeerMouse mouse (f.host.graph);
    // Clicks a second apart: never a double click.

    struct Row { const char* text; bool makeupHandle; float expected; const char* why; };
    // The two parameters clamp to different ranges, so the same kind of entry can end differently:
    // -99 stops at the threshold's -60 dB, while 99 stops at the makeup's +20 dB.
    const Row rows[] = {
        { "abc", false, 0.0f, "not a number reads as 0, the top of the threshold range" },
        { "-99", false, -60.0f, "clamped to the bottom" },
        { "-12.34", false, -12.3f, "quantised to 0.1 dB" },
        { "xyz", true, 0.0f, "not a number reads as 0, inside the makeup range" },
        { "99", true, 20.0f, "clamped to the makeup maximum" },
    };
    for (const auto& row : rows)
    {
        f.relayout();
        juce::Component& handle = row.makeupHandle ? (juce::Component&) *f.bands[1].makeup : (juce::Component&) *f.bands[1].thresholds[1];
        auto& field = row.makeupHandle ? f.bands[1].makeup->getValueEditor() : f.bands[1].thresholds[1]->getValueEditor();
        auto* parameter = row.makeupHandle ? block.makeup : block.threshold[1];
        // Each row starts from -5 dB, which none of them expects as its result, so a commit that
        // did nothing would be noticed.
        parameter->setRealValue (-5.0f);
        krtest::deliverMessages();
        // Changing the value moves the handle, so it is laid out again before the click position
        // is taken from it.
        f.relayout();

        mouse.click (f.centreInGraph (handle));
        ASSERT_TRUE (field.isOpen()) << row.text;
        EXPECT_TRUE (field.isVisible());
        // The field opens with the parameter's present value as its text, before anything is
        // typed.
        EXPECT_EQ (field.getText(), parameter->getCurrentValueAsText());
        if (row.makeupHandle)
            krtest::writePng (krtest::paintToImage (handle, 2.0f), "bandeon-makeup-handle-text-field-x2");
        typeAndReturn (field, row.text);
        EXPECT_FALSE (field.isOpen()) << row.text;
        EXPECT_FALSE (field.isVisible());
        EXPECT_NEAR (parameter->getRealValue(), row.expected, 1.0e-4f) << row.text << ": " << row.why;
    }
    // The last rows used the makeup handle, and the curve chosen by the earlier threshold clicks
    // is still selected.
    EXPECT_EQ (block.curveSelect->getStepIndex(), 1) << "the threshold press selected curve 2";
}

TEST (BandHandles, DoubleClickResetsToTheDefault)
{
    SpectrumPartsFixture f;
    auto& block = f.processor->getBand (0);
    // The ratio has to be above step 0 for the threshold handle to be there to click on.
    block.ratio[0]->setStepIndex (3);
    block.threshold[0]->setRealValue (-7.0f);
    block.makeup->setRealValue (5.0f);
    krtest::deliverMessages();
    f.relayout();
    f.putOnDesktop();

    krtest::PeerMouse mouse (f.host.graph);
    // The first click of the pair on its own would open the text field, so the checks below also
    // make sure that the second one does not leave it open.
    mouse.doubleClick (f.centreInGraph (*f.bands[0].thresholds[0]));
    krtest::deliverMessages();
    // The reset has moved the threshold, so the layout is brought up to date before the next
    // position is taken.
    f.relayout();
    mouse.doubleClick (f.inGraph (*f.bands[0].makeup, f.bands[0].makeup->getValueBox().toFloat().getCentre()));
    krtest::deliverMessages();
    EXPECT_FALSE (f.bands[0].thresholds[0]->getValueEditor().isOpen()) << "a double click leaves no text field";
    EXPECT_FALSE (f.bands[0].makeup->getValueEditor().isOpen());
    EXPECT_EQ (block.threshold[0]->getStepIndex(), block.threshold[0]->defaultStep);
    EXPECT_EQ (block.makeup->getStepIndex(), block.makeup->defaultStep);
}

TEST (ThresholdSlider, WheelStepsTheRatioAndNeverTurnsTheCurveOff)
{
    struct Row { int startStep; float delta; bool shift; int expected; const char* why; };
    // Step 0 would switch the curve off and hide the handle under the pointer, so the wheel stops
    // at 1. A movement too small for a whole step still counts as one, in either direction, unless
    // an end is reached.
    const Row rows[] = {
        { 1, -1.0f, false, 1, "down at step 1 stays" },
        { 1, -0.01f, false, 1, "a tiny step down at step 1 stays" },
        { 1, 0.01f, false, 2, "a tiny step up still moves one step" },
        { 190, 1.0f, false, 190, "up at the top stays" },
        { 50, -0.01f, true, 49, "a tiny step down moves one step" },
    };
    for (const auto& row : rows)
    {
        // A new processor for each row, so no row starts from the ratio or the modifier keys of
        // the one before.
        SpectrumPartsFixture f;
        auto& block = f.processor->getBand (0);
        block.ratio[0]->setStepIndex ((juce::uint16) row.startStep);
        krtest::deliverMessages();
        f.relayout();
        f.putOnDesktop();

        krtest::PeerMouse mouse (f.host.graph);
        if (row.shift)
            mouse.keyModifiers = juce::ModifierKeys::shiftModifier;
        mouse.wheel (f.centreInGraph (*f.bands[0].thresholds[0]), row.delta);
        EXPECT_EQ (block.ratio[0]->getStepIndex(), row.expected) << row.why;
    }

    // A full wheel unit up moves 0.15 of the normalised range (log mapped).
    SpectrumPartsFixture f;
    auto& ratio = *f.processor->getBand (0).ratio[0];
    ratio.setStepIndex (20);
    // Curve 2 is selected beforehand, so the selection of curve 1 by the wheel shows up as a
    // change from 1 to 0.
    f.processor->getBand (0).curveSelect->setStepIndex (1);
    krtest::deliverMessages();
    f.relayout();
    f.putOnDesktop();
    krtest::PeerMouse mouse (f.host.graph);
    mouse.wheel (f.centreInGraph (*f.bands[0].thresholds[0]), 1.0f);
    // The 0.15 is added on the normalised scale and then turned into a step by the parameter.
    // Because the scale is logarithmic, a fixed number of steps would hold only for this starting
    // point.
    EXPECT_EQ (ratio.getStepIndex(), ratio.getStepForNormalisedValue (ratio.stepToNormalised (20) + 0.15f));
    EXPECT_GT (ratio.getStepIndex(), 20);
    EXPECT_EQ (f.processor->getBand (0).curveSelect->getStepIndex(), 0) << "the wheel selects the curve";
    // The wheel also asked the host of the handles to select the band, here band 0.
    EXPECT_EQ (f.host.selectRequests.back(), 0);
}

//==============================================================================
TEST (MakeupGainSlider, HoldsTheGainExtremesForThreeSeconds)
{
    SpectrumPartsFixture f;
    f.relayout();
    auto& handle = *f.bands[0].makeup;

    // The first update sets both extremes, and each hold starts its own three seconds at this
    // moment.
    handle.updateHolds (-6.0f, 2.0f);
    EXPECT_FLOAT_EQ (handle.getHeldMinimumGain(), -6.0f);
    EXPECT_FLOAT_EQ (handle.getHeldMaximumGain(), 2.0f);

    f.host.nowMs += 2900;
    // Both values lie inside the held ones and only 2900 ms have passed, so neither may replace
    // its hold yet.
    handle.updateHolds (-1.0f, 0.5f);
    EXPECT_FLOAT_EQ (handle.getHeldMinimumGain(), -6.0f) << "still held";
    EXPECT_FLOAT_EQ (handle.getHeldMaximumGain(), 2.0f);

    // A new extreme does not wait for the old hold to run out. It takes over at once and starts
    // the time again, for the minimum only, as 0.5 is still below the held 2.0.
    handle.updateHolds (-8.0f, 0.5f);
    EXPECT_FLOAT_EQ (handle.getHeldMinimumGain(), -8.0f) << "a deeper minimum replaces the hold at once";

    f.host.nowMs += 100; // the maximum's hold has run 3000 ms
    // The two holds now part: the maximum falls back to the present 0.5, while the minimum,
    // renewed at 2900 ms, stays at -8 although the present value is -1.
    handle.updateHolds (-1.0f, 0.5f);
    EXPECT_FLOAT_EQ (handle.getHeldMaximumGain(), 0.5f) << "expired";
    EXPECT_FLOAT_EQ (handle.getHeldMinimumGain(), -8.0f) << "renewed 100 ms ago";
}

TEST (BandHandles, FollowsItsParameterChanges)
{
    SpectrumPartsFixture f;
    f.relayout();
    auto& handle = *f.bands[0].makeup;
    f.processor->getBand (0).makeup->setRealValue (10.0f);
    krtest::deliverMessages();
    // No relayout is asked for here, so the handle has to move itself when the message comes. For
    // 10 dB the row is 0.2 * 258 = 51.6, so 52, and half a unit of 14 less gives 45.
    EXPECT_EQ (handle.getY(), (int) std::lround (rowOf (10.0f)) - 7);
}

TEST (ThresholdSlider, ShowsOnlyWhileItsCurveRatioIsAboveStepZero)
{
    SpectrumPartsFixture f;
    auto& ratio = *f.processor->getBand (0).ratio[1];
    auto& handle = *f.bands[0].thresholds[1];
    EXPECT_FALSE (handle.isVisible()) << "ratio 1 (step 0) by default";

    ratio.setStepIndex (5);
    // Visibility follows the ratio through the parameter's change message, so it can be checked
    // only once messages have been delivered.
    krtest::deliverMessages();
    EXPECT_TRUE (handle.isVisible());
    EXPECT_FLOAT_EQ (handle.getAlpha(), 1.0f) << "off screen: at once, no fade";

    ratio.setStepIndex (0);
    krtest::deliverMessages();
    EXPECT_FALSE (handle.isVisible());
}

TEST (BandHandles, SwitchingTheLinkFlashesTheOutlineBackOverHalfASecond)
{
    // Declared before the fixture, so the scripted time is in place while the handles are built
    // and is still there when they are destroyed.
    krtest::ManualClock clock;
    SpectrumPartsFixture f;
    f.processor->getBand (0).ratio[0]->setStepIndex (5);
    krtest::deliverMessages();
    f.relayout();
    f.putOnDesktop();

    f.processor->getBandControlLink()->setStepIndex (1);
    krtest::deliverMessages();
    auto& threshold = *f.bands[0].thresholds[0];
    auto& makeup = *f.bands[0].makeup;
    // Pressed at once, then the first 40 ms step of the return is taken at once.
    EXPECT_NEAR (threshold.getAnimationValue(), -1.0f + 40.0f / 500.0f, 1.0e-4f) << "the outline vanishes";
    EXPECT_NEAR (makeup.getAnimationValue(), -1.0f + 40.0f / 600.0f, 1.0e-4f);

    // With the first 40 ms this makes 560 ms: past the threshold handle's 500 but short of the
    // makeup handle's 600. A further 100 ms brings the second one home too.
    clock.advance (520);
    // Called by hand, so the result depends on the scripted time and not on when a real timer
    // would fire.
    threshold.timerCallback();
    makeup.timerCallback();
    EXPECT_FLOAT_EQ (threshold.getAnimationValue(), 0.0f) << "back after 500 ms";
    EXPECT_LT (makeup.getAnimationValue(), 0.0f) << "the makeup handle takes 600 ms";
    clock.advance (100);
    makeup.timerCallback();
    EXPECT_FLOAT_EQ (makeup.getAnimationValue(), 0.0f);
}

//==============================================================================
TEST (BandHandles, PaintingShowsBoxesTextAndThePointer)
{
    krtest::PngSheet sheet ("bandeon-band-handles", 2);
    for (int theme : { 0, 13 })
        for (int scale : { 1, 2 })
        {
            SpectrumPartsFixture f (48000.0, scale, theme);
            // Four crossovers make five bands. The one from 900 to 1000 Hz is very narrow, so the
            // picture shows the centred form of the makeup handle next to the wide one.
            krtest::setCrossovers (*f.processor, { 120.0f, 900.0f, 1000.0f, 4000.0f });
            auto& p = *f.processor;
            for (int b = 0; b < 5; ++b)
            {
                p.getBand (b).ratio[0]->setStepIndex (20);
                // Levels fall from band to band, makeup from 0 to -12 dB and threshold from -10 to
                // -30 dB, so each handle sits at its own height.
                p.getBand (b).makeup->setRealValue (-3.0f * (float) b);
                p.getBand (b).threshold[0]->setRealValue (-10.0f - 5.0f * (float) b);
            }
            p.getBand (3).ratio[1]->setStepIndex (20);
            krtest::deliverMessages();
            f.relayout();
            f.bands[0].makeup->updateHolds (-9.5f, 4.0f);
            f.bands[3].makeup->updateHolds (-20.0f, 0.0f);
            for (int b = 0; b < 5; ++b)
            {
                const auto m = p.getBand (b).makeup->getRealValue();
                // The meters are set around each band's makeup: band 0 reaches from 9.5 dB below
                // to 4 dB above it, like its held values, and the others go down by 2 dB per band
                // number, so band 3 runs from -15 to -9 dB.
                f.bands[(size_t) b].meter->setLevels (m - (b == 0 ? 9.5f : 2.0f * (float) b), m + (b == 0 ? 4.0f : 0.0f));
            }

            const auto image = krtest::paintToImage (f.host.graph, 1.0f);
            const auto label = juce::String ("theme ") + juce::String (theme) + " x" + juce::String (scale);
            sheet.add (label, image);
            krtest::writePng (image, "bandeon-band-handles-" + label.replace (" ", "-"));

            // The pointer of band 3's threshold handle, in the accent colour of the band look-and-feel.
            auto& t = *f.bands[3].thresholds[0];
            const auto u = (float) f.unit;
            // Adds up the parts of the handle from the left: a small inset, the number box of one
            // unit, the value box of 9/4 units and a little way into the pointer. With a unit of
            // 14 that is 1.4 + 14 + 31 + 2.1 = 48.5, at half the handle's height.
            const auto tip = f.inGraph (t, { 0.1f * u + u + (float) (f.unit * 9 / 4) + 0.15f * u, 0.5f * u });
            const auto accent = f.lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
            const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
            // The pointer is painted at 90 percent opacity, so the expected colour is the accent
            // laid over the background, not the accent itself. The tolerance of 12 leaves room for
            // smoothed edges.
            EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, tip.x, tip.y), background.overlaidWith (accent.withMultipliedAlpha (0.9f)), 12))
                << "pointer drawn in the accent colour";

            // Both boxes carry a body: not the plain graph background.
            for (auto box : { t.getCurveNumberBox(), t.getValueBox() })
            {
                // A point just inside the lower left of each box. If the body were not painted,
                // the plain background would be found there.
                const auto edge = f.inGraph (t, { (float) box.getX() + 2.5f, (float) box.getBottom() - 3.0f });
                EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, edge.x, edge.y), background, 6)) << box.toString();
            }
        }
    // Written after the loops, so that one sheet holds all four combinations of theme and scale.
    sheet.write();
}
} // namespace
