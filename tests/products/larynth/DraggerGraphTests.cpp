// The dragger graph and its nodes through a desktop peer's mouse events: the
// rubber band and its 9 px threshold, selection by node centre, group moves that
// stop at the first node's limit, Shift, Control and Alt, the node panel's
// layout and placement, the wheel, the enable presses, the round hit area, the
// tooltip, double-click reset and the pinch; a group whose nodes move by other
// means (rebinding, change messages, automation, a new node size). The panel's
// fade is tested under a display (tests/gui/display).
#include <larynth/editor/DraggerGraph.h>
#include <larynth/editor/DraggerGraphInfoDisplay.h>
#include <larynth/editor/EQGraph.h>
#include <larynth/editor/LookAndFeel_Larynth_DisplayArea.h>

#include <core/PluginParameter.h>

#include <ImageProbe.h>
#include <MessageLoop.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

namespace
{
using Point = juce::Point<float>;
using Mods = juce::ModifierKeys;

// One node's four parameters: 1 Hz, 0.1 dB and 0.01 Q steps, enable off by default.
struct Band
{
    Band (float hz, float db)
    {
        frequency.setRealValue (hz);
        gain.setRealValue (db);
    }
    PluginParameter frequency { "f", "Frequency", "Hz", 20951, 50.0f, 21000.0f, 1000.0f };
    PluginParameter gain { "g", "Gain", "dB", 601, -30.0f, 30.0f, 0.0f };
    PluginParameter q { "q", "Q", "", 1001, 0.0f, 10.0f, 0.7f };
    PluginParameter enable { "e", "Enable", "", 2, 0.0f, 1.0f, 0.0f };
};

void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

class DraggerGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto symbol : { 1, 3, 2 })
            graph.addDragger ((juce::uint8) symbol);
        for (int i = 0; i < 3; ++i)
            bind (i);
        graph.setInfoDisplayEnabled (true);
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (graph, juce::Rectangle<int> (100, 100, 300, 174));
        mouse = std::make_unique<krtest::PeerMouse> (graph);
        mouse->stepMs = 15;
    }

    void TearDown() override
    {
        mouse.reset();
        onDesktop.reset();
        graph.setLookAndFeel (nullptr);
    }

    void bind (int i) { graph.setDraggerParameters (i, &bands[i].frequency, &bands[i].gain, &bands[i].q, &bands[i].enable); }
    PluginParameterDragger& node (int i) { return *graph.getDragger (i); }
    Point centre (int i) { return node (i).getBounds().toFloat().getCentre(); }
    DraggerLasso& lasso() { return graph.getLasso(); }

    // A press that moves 6 px (significantly) first, so that the node drag has started.
    void startNodeDrag (int i)
    {
        mouse->press (centre (i));
        mouse->dragTo (centre (i) + Point (0.0f, 6.0f));
    }

    void rubberBand (Point from, Point to)
    {
        mouse->press (from);
        mouse->dragTo (from + (to - from) * 0.5f);
        mouse->dragTo (to);
        mouse->release (to);
        pump();
    }

    // Parameters first: they outlive the graph that listens to them.
    Band bands[3] { { 200.0f, 10.0f }, { 1000.0f, 0.0f }, { 5000.0f, -10.0f } };
    DraggerGraph graph { 50.0f, 21000.0f, -30.0f, 30.0f };
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;
};

TEST_F (DraggerGraphTest, NodesSitOnTheirParameters)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (node (i).getWidth(), 20) << i;
        EXPECT_NEAR (centre (i).x, graph.xToPixel (bands[i].frequency.getRealValue(), false, false), 1.0f) << i;
        EXPECT_NEAR (centre (i).y, graph.yToPixel (bands[i].gain.getRealValue(), false, false), 1.0f) << i;
    }
}

TEST_F (DraggerGraphTest, PressAndReleaseWithinNinePixelsOnlyClears)
{
    const Point empty (20.0f, 150.0f);
    struct Row
    {
        Point travel;
        bool bandDrawn;
    } rows[] = { { { 9.0f, 0.0f }, false }, { { 0.0f, -9.0f }, false }, { { 9.4f, 9.4f }, false },
                 { { 10.0f, 0.0f }, true }, { { 0.0f, 10.0f }, true } };
    for (const auto& row : rows)
    {
        // A selected node with its panel, and a lasso around node 0.
        rubberBand ({ 40.0f, 30.0f }, { 95.0f, 80.0f });
        ASSERT_TRUE (lasso().isSelected (&node (0)));
        mouse->click (centre (1));
        pump();
        ASSERT_EQ (graph.getSelectedIndex(), 1);
        ASSERT_TRUE (graph.getInfoDisplay()->isVisible());

        mouse->press (empty);
        mouse->dragTo (empty + row.travel);
        EXPECT_EQ (lasso().isVisible(), row.bandDrawn) << row.travel.toString();
        mouse->release (empty + row.travel);
        pump();
        EXPECT_EQ (graph.getSelectedIndex(), -1) << row.travel.toString();
        EXPECT_FALSE (graph.getInfoDisplay()->isVisible()) << row.travel.toString();
        EXPECT_FALSE (lasso().isVisible()) << "a band around nothing vanishes " << row.travel.toString();
        EXPECT_TRUE (lasso().getSelection().empty());
        EXPECT_EQ (node (0).getAlpha(), 1.0f);
    }
}

TEST_F (DraggerGraphTest, LassoSelectsByNodeCentre)
{
    const auto c = centre (0);
    // Dragged up and to the left: the band spans the press point and the pointer.
    mouse->press (c + Point (30.0f, 15.0f));
    mouse->dragTo (c + Point (10.0f, 0.0f));
    mouse->dragTo (c + Point (-1.0f, -15.0f));
    EXPECT_EQ (lasso().getBounds(), juce::Rectangle<int> ((int) c.x - 1, (int) c.y - 15, 31, 30));
    mouse->release (c + Point (-1.0f, -15.0f));
    const auto releasedAt = juce::Time::getMillisecondCounterHiRes();
    pump();
    ASSERT_EQ (lasso().getSelection().size(), 1u);
    EXPECT_TRUE (lasso().isSelected (&node (0)));
    EXPECT_EQ (lasso().getBounds(), node (0).getBounds()) << "shrinks to the node";
    EXPECT_TRUE (lasso().isTimerRunning()) << "the group pulses";
    // A loaded machine can stretch the pump past the pulse's real 80 ms tick:
    // "not yet ticked" holds only for an early probe, and the pulse is
    // restarted from zero to be ticked by hand.
    if (juce::Time::getMillisecondCounterHiRes() - releasedAt < 70.0)
        EXPECT_EQ (lasso().getPulsePhase(), 0.0f) << "the pulse starts at zero";
    lasso().stopTimer();
    lasso().fitToSelection();
    ASSERT_EQ (lasso().getPulsePhase(), 0.0f);
    // alpha = 0.65 + 0.3 cos (2 pi x 0.05 n): 0.35 after 10 ticks, 0.95 after 20.
    for (const auto& [ticks, alpha] : { std::pair<int, float> { 5, 0.65f }, { 5, 0.35f }, { 10, 0.95f } })
    {
        for (int i = 0; i < ticks; ++i)
            lasso().timerCallback();
        EXPECT_NEAR (node (0).getAlpha(), alpha, 0.005f);
    }
    EXPECT_EQ (node (1).getAlpha(), 1.0f) << "only the group pulses";

    // Over the node's right half but not its centre: nothing.
    mouse->click ({ 20.0f, 150.0f });
    rubberBand (c + Point (1.0f, -15.0f), c + Point (30.0f, 15.0f));
    EXPECT_TRUE (lasso().getSelection().empty());
    EXPECT_FALSE (lasso().isVisible());
}

TEST_F (DraggerGraphTest, GroupStopsAtTheFirstNodesLimit)
{
    rubberBand ({ 40.0f, 30.0f }, { 170.0f, 100.0f });
    ASSERT_EQ (lasso().getSelection().size(), 2u);
    const int spacingX = node (1).getX() - node (0).getX();
    const int spacingY = node (1).getY() - node (0).getY();

    // Up and to the left, far beyond the edges: node 0 reaches the top-left
    // corner of its area first and the group stops there.
    auto grip = lasso().getBounds().getCentre().toFloat();
    mouse->press (grip);
    for (int step = 1; step <= 10; ++step)
        mouse->dragTo (grip - Point (30.0f, 12.0f) * (float) step);
    mouse->release (grip - Point (300.0f, 120.0f));
    pump();
    EXPECT_EQ (centre (0), Point (0.0f, 0.0f));
    EXPECT_FLOAT_EQ (bands[0].frequency.getRealValue(), 50.0f);
    EXPECT_FLOAT_EQ (bands[0].gain.getRealValue(), 30.0f);
    EXPECT_NEAR (node (1).getX() - node (0).getX(), spacingX, 1);
    EXPECT_NEAR (node (1).getY() - node (0).getY(), spacingY, 1);
    EXPECT_EQ (lasso().getBounds(), node (0).getBounds().getUnion (node (1).getBounds())) << "refitted after the moves";
}

TEST_F (DraggerGraphTest, ASelectedNodeMovedOtherwiseKeepsTheLassoAroundItAndTheGroupMovesFromThere)
{
    // Every way a selected node moves without the group drag; after each the
    // lasso fits the nodes again and a group drag moves node 1 from its new
    // place by the drag, on a linear axis of 60 dB over the graph's 173 rows.
    Band other { 3000.0f, -20.0f };
    struct Row
    {
        const char* why;
        std::function<void()> move;
    } rows[] = {
        { "rebound to other parameters", [&] { graph.setDraggerParameters (1, &other.frequency, &other.gain, &other.q, &other.enable); } },
        { "its gain changed by a change message", [&] { bands[1].gain.setRealValue (20.0f); } },
        { "its frequency changed from another thread", [&] { std::thread ([&] { bands[1].frequency.setValue (0.5f); }).join(); } },
        { "a larger node size", [&] { graph.setNodeSize (27); } },
    };
    const float decibelsPerPixel = 60.0f / 173.0f;
    for (const auto& row : rows)
    {
        bands[1].frequency.setRealValue (1000.0f);
        bands[1].gain.setRealValue (0.0f);
        bind (1);
        graph.setNodeSize (20);
        pump();
        rubberBand ({ 40.0f, 30.0f }, { 170.0f, 100.0f });
        ASSERT_EQ (lasso().getSelection().size(), 2u) << row.why;

        const auto before = node (1).getPosition();
        row.move();
        ASSERT_TRUE (krtest::runMessageLoopUntil ([&] { return node (1).getPosition() != before; })) << row.why;
        pump();
        EXPECT_EQ (lasso().getBounds(), node (0).getNodeSquare().getUnion (node (1).getNodeSquare())) << row.why;
        for (const auto& item : lasso().getSelection())
            EXPECT_EQ (item.position, item.node->getPosition()) << row.why;

        auto* gain = node (1).getYParameter();
        const float db = gain->getRealValue();
        const auto from = node (1).getPosition();
        const auto grip = lasso().getBounds().getCentre().toFloat();
        mouse->press (grip);
        mouse->dragTo (grip + Point (0.0f, 5.0f));
        mouse->dragTo (grip + Point (0.0f, 10.0f));
        mouse->release (grip + Point (0.0f, 10.0f));
        pump();
        EXPECT_EQ (node (1).getPosition(), from + juce::Point<int> (0, 10)) << row.why;
        EXPECT_NEAR (gain->getRealValue(), db - 10.0f * decibelsPerPixel, decibelsPerPixel * 0.5f + 0.05f) << row.why;
        EXPECT_EQ (lasso().getBounds(), node (0).getNodeSquare().getUnion (node (1).getNodeSquare())) << row.why;
        mouse->click ({ 20.0f, 150.0f });
        pump();
    }
}

TEST_F (DraggerGraphTest, AGroupOfOddSizedNodesMovedVerticallyKeepsItsColumn)
{
    // The Larynth editor's nodes are 27 px. Every step of a group move writes
    // the parameters and the nodes then settle on the written steps; the
    // column they settle in is the one they were written from.
    graph.setNodeSize (27);
    rubberBand (centre (1) - Point (20.0f, 20.0f), centre (1) + Point (20.0f, 20.0f));
    ASSERT_TRUE (lasso().isSelected (&node (1)));
    const auto start = node (1).getPosition();
    const float hz = bands[1].frequency.getRealValue();
    auto grip = lasso().getBounds().getCentre().toFloat();
    mouse->press (grip);
    for (int step = 1; step <= 20; ++step)
    {
        mouse->dragTo (grip + Point (0.0f, (float) step));
        pump();
    }
    mouse->release (grip + Point (0.0f, 20.0f));
    pump();
    EXPECT_EQ (node (1).getPosition(), start + juce::Point<int> (0, 20));
    // 1 Hz steps: the column's frequency, within half a pixel (about 10 Hz at 1 kHz).
    EXPECT_NEAR (bands[1].frequency.getRealValue(), hz, 12.0f);
    EXPECT_EQ (lasso().getBounds(), node (1).getNodeSquare());
}

TEST_F (DraggerGraphTest, ShiftMovesAGroupAQuarterOfThePointer)
{
    rubberBand (centre (1) - Point (15.0f, 15.0f), centre (1) + Point (15.0f, 15.0f));
    ASSERT_TRUE (lasso().isSelected (&node (1)));
    const int x0 = node (1).getX();
    const auto grip = lasso().getBounds().getCentre().toFloat();
    mouse->moveTo (grip);
    mouse->setKeyModifiers (Mods::shiftModifier);
    mouse->press (grip);
    struct Row
    {
        float travel;
        int moved;
    } rows[] = { { 1.0f, 0 }, { 3.0f, 0 }, { 4.0f, 1 }, { 7.0f, 1 }, { 8.0f, 2 }, { 12.0f, 3 }, { 13.0f, 3 } };
    for (const auto& row : rows)
    {
        mouse->dragTo (grip + Point (row.travel, 0.0f));
        EXPECT_EQ (node (1).getX() - x0, row.moved) << row.travel;
    }
    mouse->release (grip + Point (13.0f, 0.0f));
}

TEST_F (DraggerGraphTest, ShiftControlAndAltOnANode)
{
    struct Row
    {
        int keys;
        Point expected; // node movement for a (40, 40) pointer travel
    } rows[] = { { 0, { 40.0f, 40.0f } },
                 { Mods::shiftModifier, { 10.0f, 10.0f } },
                 { Mods::ctrlModifier, { 0.0f, 40.0f } },
                 { Mods::altModifier, { 40.0f, 0.0f } } };
    // High enough that the panel of the pressed node opens below it.
    for (const auto& row : rows)
    {
        bands[1].frequency.setRealValue (1000.0f);
        bands[1].gain.setRealValue (15.0f);
        pump();
        const auto before = centre (1);
        const float hz = bands[1].frequency.getRealValue(), db = bands[1].gain.getRealValue();
        // A second away from the last press, so that this press is no double click.
        mouse->stepMs = 1000;
        mouse->moveTo (before);
        mouse->stepMs = 15;
        mouse->setKeyModifiers (Mods (row.keys));
        startNodeDrag (1);
        mouse->dragTo (before + Point (40.0f, 46.0f));
        const auto moved = centre (1) - before;
        EXPECT_NEAR (moved.x, row.expected.x, 1.0f) << row.keys;
        EXPECT_NEAR (moved.y, row.expected.y, 1.0f) << row.keys;
        if (row.keys == Mods::ctrlModifier)
            EXPECT_EQ (bands[1].frequency.getRealValue(), hz) << "Control does not write x";
        if (row.keys == Mods::altModifier)
            EXPECT_EQ (bands[1].gain.getRealValue(), db) << "Alt does not write y";
        mouse->release (before + Point (40.0f, 46.0f));
        mouse->setKeyModifiers ({});
        pump();
    }
}

TEST_F (DraggerGraphTest, ControlShowsOneArrowAltTwo)
{
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    graph.setLookAndFeel (&lookAndFeel);
    graph.setNodeSize (40);
    // On a 40 px node the circle spans 6..34: (20, 4) lies in the upward arrow
    // only, (3, 20) and (37, 20) in the left and right arrows only.
    struct Row
    {
        int keys;
        bool up, sides;
    } rows[] = { { Mods::ctrlModifier, true, false }, { Mods::altModifier, false, true },
                 { Mods::ctrlModifier | Mods::altModifier, false, false }, { 0, false, false } };
    for (const auto& row : rows)
    {
        mouse->moveTo (centre (1));
        mouse->setKeyModifiers (Mods (row.keys));
        startNodeDrag (1);
        const auto image = krtest::paintToImage (node (1));
        EXPECT_EQ (krtest::probe (image, 20.0f, 4.0f).getAlpha() > 128, row.up) << row.keys;
        EXPECT_EQ (krtest::probe (image, 3.0f, 20.0f).getAlpha() > 128, row.sides) << row.keys;
        EXPECT_EQ (krtest::probe (image, 37.0f, 20.0f).getAlpha() > 128, row.sides) << row.keys;
        mouse->release (centre (1));
        mouse->setKeyModifiers ({});
    }

    // The lasso: Control locks x and shows one arrow at the top, Alt locks y
    // and shows the two side arrows.
    graph.setNodeSize (20);
    rubberBand ({ 40.0f, 30.0f }, { 170.0f, 100.0f });
    ASSERT_EQ (lasso().getSelection().size(), 2u);
    for (const auto& row : rows)
    {
        const auto grip = lasso().getBounds().getCentre().toFloat();
        const auto start = node (0).getPosition();
        mouse->moveTo (grip);
        mouse->setKeyModifiers (Mods (row.keys));
        mouse->press (grip);
        mouse->dragTo (grip + Point (5.0f, 5.0f));
        mouse->dragTo (grip + Point (10.0f, 10.0f));
        const auto image = krtest::paintToImage (lasso());
        const float w = (float) lasso().getWidth(), h = (float) lasso().getHeight();
        const float r = (float) lasso().getArrowSize() / 2.0f; // 0.4 x 20 / 2
        EXPECT_EQ (krtest::probe (image, w / 2.0f, r).getAlpha() > 200, row.up) << row.keys;
        EXPECT_EQ (krtest::probe (image, r, h / 2.0f).getAlpha() > 200, row.sides) << row.keys;
        EXPECT_EQ (krtest::probe (image, w - r, h / 2.0f).getAlpha() > 200, row.sides) << row.keys;
        const auto moved = node (0).getPosition() - start;
        const bool control = (row.keys & Mods::ctrlModifier) != 0, alt = (row.keys & Mods::altModifier) != 0;
        EXPECT_EQ (moved.x, control ? 0 : 10) << row.keys;
        EXPECT_EQ (moved.y, alt ? 0 : 10) << row.keys;
        mouse->release (grip + Point (10.0f, 10.0f));
        mouse->setKeyModifiers ({});
        pump();
    }
}

TEST_F (DraggerGraphTest, ANodeWithoutYParameterStaysOnTheZeroRow)
{
    graph.setDraggerParameters (1, &bands[1].frequency, nullptr, &bands[1].q, &bands[1].enable);
    const float zeroRow = graph.yToPixel (0.0f, false, true);
    const auto area = graph.getDraggerArea (&node (1));
    EXPECT_FLOAT_EQ (area.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ (area.getY(), zeroRow);
    const auto before = centre (1);
    startNodeDrag (1);
    mouse->dragTo (before + Point (20.0f, -60.0f));
    mouse->release (before + Point (20.0f, -60.0f));
    pump();
    EXPECT_NEAR (centre (1).y, zeroRow, 0.5f);
    EXPECT_GT (bands[1].frequency.getRealValue(), 1100.0f);
}

TEST_F (DraggerGraphTest, PanelLayoutFromItsUnit)
{
    auto& panel = *graph.getInfoDisplay();
    struct Row
    {
        int unit;
        bool onlyX;
        int width, height;
    } rows[] = {
        { 16, false, 117, 88 }, // e + e/3 + 6u; u + (u + 3(u + u/4)) - u/4
        { 18, false, 132, 98 },
        { 16, true, 117, 48 },  // one slider, no enable button: u + max(2u + g, 2u + g) - g
    };
    for (const auto& row : rows)
    {
        if (row.onlyX)
            graph.setDraggerParameters (1, &bands[1].frequency, nullptr, nullptr, nullptr);
        graph.setLabelFontHeight (row.unit);
        graph.selectNode (1);
        EXPECT_EQ (panel.getUnitSize(), row.unit);
        EXPECT_EQ (panel.getWidth(), row.width) << row.unit;
        EXPECT_EQ (panel.getHeight(), row.height) << row.unit;
        EXPECT_EQ (panel.getEnableButton().isVisible(), ! row.onlyX);
        EXPECT_EQ (panel.getSlider (1).isVisible(), ! row.onlyX);
        graph.selectNode (-1);
    }
    graph.setLabelFontHeight (16);
    bind (1);
    graph.selectNode (1);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (panel.getPinButton().getBounds(), R (16, 16, 16, 16));
    EXPECT_EQ (panel.getEnableButton().getBounds(), R (16, 36, 16, 16));
    EXPECT_EQ (panel.getSlider (0).getBounds(), R (48, 16, 53, 16));
    EXPECT_EQ (panel.getSlider (1).getBounds(), R (48, 36, 53, 16));
    EXPECT_EQ (panel.getSlider (2).getBounds(), R (48, 56, 53, 16));
    EXPECT_EQ (panel.getSlider (2).getParameter(), &bands[1].q);
}

TEST_F (DraggerGraphTest, PanelOpensBelowOrAboveItsNode)
{
    auto& panel = *graph.getInfoDisplay();
    struct Row
    {
        float hz, db;
        bool above;
    } rows[] = { { 1000.0f, 30.0f, false }, { 1000.0f, -30.0f, true }, { 1000.0f, 0.0f, true }, { 1000.0f, 20.0f, false } };
    for (const auto& row : rows)
    {
        bands[2].frequency.setRealValue (row.hz);
        bands[2].gain.setRealValue (row.db);
        pump();
        mouse->click (centre (2));
        pump();
        ASSERT_TRUE (panel.isVisible());
        const auto& n = node (2);
        const int expectedY = row.above ? n.getY() - panel.getHeight() : n.getBottom();
        EXPECT_EQ (panel.getY(), juce::jlimit (4, graph.getHeight() - panel.getHeight() - 4, expectedY)) << row.db;
        EXPECT_EQ (panel.getX(), n.getX() + (n.getWidth() - panel.getWidth()) / 2) << row.db;
        mouse->click ({ 20.0f, 150.0f });
    }

    // At the left edge the 4 px margin wins over centring.
    bands[2].frequency.setRealValue (50.0f);
    bands[2].gain.setRealValue (-30.0f);
    pump();
    mouse->click (centre (2) + Point (3.0f, -3.0f));
    pump();
    EXPECT_EQ (panel.getX(), 4);
    EXPECT_EQ (panel.getY(), node (2).getY() - panel.getHeight());
}

TEST_F (DraggerGraphTest, WheelMovesAtLeastOneStep)
{
    auto& q = bands[1].q; // 1001 steps
    struct Row
    {
        int startStep;
        float deltaY;
        bool shift;
        int expectedStep;
    } rows[] = {
        { 500, 0.001f, false, 501 },  // far less than a step: one step
        { 500, -0.001f, false, 499 },
        { 500, 0.1f, false, 515 },    // 0.15 x 0.1 of 1000 steps
        { 500, 0.1f, true, 503 },     // 0.03 x 0.1
        { 1000, 1.0f, false, 1000 },  // at the last step nothing more
        { 0, -1.0f, false, 0 },
    };
    for (const auto& row : rows)
    {
        q.setStepIndex ((juce::uint16) row.startStep);
        mouse->keyModifiers = row.shift ? Mods (Mods::shiftModifier) : Mods();
        mouse->wheel (centre (1), row.deltaY);
        EXPECT_EQ (q.getStepIndex(), row.expectedStep) << row.startStep << " " << row.deltaY;
    }
    mouse->keyModifiers = {};

    // A two-step q: the step of the moved value (split at 0.5), at least one
    // step per notch, none beyond the ends.
    PluginParameter onOff { "w", "Wide", "", 2, 0.0f, 1.0f, 0.0f };
    graph.setDraggerParameters (1, &bands[1].frequency, &bands[1].gain, &onOff, &bands[1].enable);
    struct TwoStep
    {
        int start;
        float deltaY;
        int expected;
    } twoSteps[] = { { 0, 0.01f, 1 }, { 0, 4.0f, 1 }, { 1, 1.0f, 1 }, { 1, -0.01f, 0 }, { 1, -4.0f, 0 }, { 0, -1.0f, 0 } };
    for (const auto& row : twoSteps)
    {
        onOff.setStepIndex ((juce::uint16) row.start);
        mouse->wheel (centre (1), row.deltaY);
        EXPECT_EQ (onOff.getStepIndex(), row.expected) << row.start << " " << row.deltaY;
    }
    graph.setDraggerParameters (1, &bands[1].frequency, &bands[1].gain, nullptr, &bands[1].enable);
}

TEST_F (DraggerGraphTest, LeftPressSwitchesOnRightPressOff)
{
    auto& enable = bands[1].enable;
    mouse->press (centre (1), Mods::rightButtonModifier);
    mouse->release (centre (1));
    EXPECT_EQ (enable.getStepIndex(), 0);
    mouse->click (centre (1));
    EXPECT_EQ (enable.getStepIndex(), 1);
    mouse->press (centre (1), Mods::rightButtonModifier);
    mouse->dragTo (centre (1) + Point (0.0f, 20.0f));
    EXPECT_EQ (enable.getStepIndex(), 0) << "even when the press then drags";
    mouse->release (centre (1) + Point (0.0f, 20.0f));

    // A press on a lasso goes to every node of the group.
    rubberBand ({ 40.0f, 30.0f }, { 170.0f, 100.0f });
    ASSERT_EQ (lasso().getSelection().size(), 2u);
    const auto grip = lasso().getBounds().getCentre().toFloat();
    mouse->click (grip);
    EXPECT_EQ (bands[0].enable.getStepIndex(), 1);
    EXPECT_EQ (bands[1].enable.getStepIndex(), 1);
    mouse->press (grip, Mods::rightButtonModifier);
    mouse->release (grip);
    EXPECT_EQ (bands[0].enable.getStepIndex(), 0);
    EXPECT_EQ (bands[1].enable.getStepIndex(), 0);
    pump();
    EXPECT_EQ (graph.getSelectedIndex(), -1) << "pressing a group opens no panel";
}

TEST_F (DraggerGraphTest, ACornerClickMissesTheNode)
{
    const auto corner = node (1).getBounds().getTopLeft().toFloat() + Point (2.0f, 2.0f);
    mouse->click (corner);
    pump();
    EXPECT_EQ (graph.getSelectedIndex(), -1);
    EXPECT_EQ (bands[1].enable.getStepIndex(), 0);
    mouse->click (corner + Point (8.0f, 0.0f)); // the top of the circle
    pump();
    EXPECT_EQ (graph.getSelectedIndex(), 1);
    EXPECT_EQ (bands[1].enable.getStepIndex(), 1);
}

TEST_F (DraggerGraphTest, TooltipExactWithAndWithoutParameters)
{
    const juce::String usage ("Drag this node to change its response curve;     \r\n"
                              "Shift-click for fine-tuning of the node position;\r\n"
                              "Control / alt-click for vertical/horizontal only.\r\n");
    EXPECT_EQ (node (1).getTooltip(), usage + "\r\nParameter automation IDs:\r\nX coordinate: f\r\nY coordinate: g\r\nQ coordinate: q");
    graph.setDraggerParameters (1, nullptr, &bands[1].gain, nullptr, &bands[1].enable);
    EXPECT_EQ (node (1).getTooltip(), usage + "\r\nParameter automation IDs:\r\nY coordinate: g");
    graph.setDraggerParameters (1, nullptr, nullptr, nullptr, &bands[1].enable);
    EXPECT_EQ (node (1).getTooltip(), usage) << "the enable parameter is not listed";
    const auto bytes = node (1).getTooltip().toStdString();
    EXPECT_EQ (bytes.substr (43, 8), ";     \r\n") << "five spaces before the first CR LF";
}

TEST_F (DraggerGraphTest, DoubleClickResetsAllFourParameters)
{
    bands[1].frequency.setRealValue (3000.0f);
    bands[1].gain.setRealValue (12.0f);
    bands[1].q.setRealValue (4.0f);
    pump();
    mouse->doubleClick (centre (1));
    pump();
    for (auto* p : { &bands[1].frequency, &bands[1].gain, &bands[1].q, &bands[1].enable })
        EXPECT_EQ (p->getStepIndex(), p->getDefaultStepIndex()) << p->getParameterID();
    EXPECT_NEAR (centre (1).x, graph.xToPixel (1000.0f, false, false), 1.0f);
}

TEST_F (DraggerGraphTest, PinchOfTwoTouchesChangesQ)
{
    // Linux has no touch sources: two fingers are stored in the node's touch
    // table beside the mouse, which then drags. The fingers start 300 px apart.
    struct Row
    {
        int leftNow, rightNow;
        float expectedChange; // -(f - 1) x 0.5 of the normalised value
    } rows[] = { { -200, 300, -1.0f / 3.0f }, { -50, 50, 1.0f / 3.0f }, { -100, 200, 0.0f } };
    for (const auto& row : rows)
    {
        auto& q = bands[1].q;
        q.setRealValue (5.0f);
        const float before = q.getValue();
        mouse->press (centre (1));
        auto& touches = node (1).getTouchTable();
        for (const auto& [source, startX, nowX] : { std::tuple<int, int, int> { 5, -100, row.leftNow }, { 6, 200, row.rightNow } })
        {
            TouchSlot slot;
            slot.sourceIndex = source;
            slot.isTouch = true;
            slot.active = slot.down = slot.moved = true;
            slot.startX = startX;
            slot.currentX = nowX;
            touches.storeSource (slot);
        }
        mouse->dragTo (centre (1) + Point (0.0f, 1.0f));
        EXPECT_EQ (node (1).getDragMode(), PluginParameterDragger::pinching);
        EXPECT_NEAR (q.getValue(), before + row.expectedChange, 0.001f) << row.leftNow;
        mouse->release (centre (1) + Point (0.0f, 1.0f));
        EXPECT_EQ (node (1).getDragMode(), PluginParameterDragger::noDrag);
    }
}

//==============================================================================
// The equaliser with a selected node, its panel and a rubber band, for a
// person to look at: dark and light, scale 1 and 2.

TEST (DraggerGraphPng, SelectedNodePanelAndLasso)
{
    Band bands[3] { { 120.0f, 6.0f }, { 1200.0f, -8.0f }, { 8000.0f, 4.0f } };
    for (auto& band : bands)
        band.enable.setStepIndex (1);
    bands[1].q.setRealValue (1.5f);
    krtest::PngSheet sheet ("larynth-dragger-graph", 2);
    for (bool dark : { true, false })
    {
        LookAndFeel_Larynth_DisplayArea lookAndFeel;
        lookAndFeel.setTheme (krtest::firstTheme (dark));
        EQGraph graph (50.0f, 21000.0f, -30.0f, 30.0f);
        graph.addNode (1, 4);
        graph.addNode (3, 8);
        graph.addNode (2, 5);
        for (int i = 0; i < 3; ++i)
            graph.setNodeParameters (i, &bands[i].frequency, &bands[i].gain, &bands[i].q, &bands[i].enable);
        for (auto [x, label] : { std::pair<float, const char*> { 100.0f, "100" }, { 1000.0f, "1k" }, { 10000.0f, "10k" } })
            graph.addGridMarker (GridMarker (x, -30.0f, label, 1, 0, 0, 0, -1));
        for (auto [y, label] : { std::pair<float, const char*> { 20.0f, "+20" }, { 0.0f, "0" }, { -20.0f, "-20" } })
            graph.addGridMarker (GridMarker (50.0f, y, label, 0, 1, 0, 0, -1));
        graph.setLookAndFeel (&lookAndFeel);
        graph.setInfoDisplayEnabled (true);
        graph.setBounds (0, 0, 300, 174);
        graph.setLabelFontHeight (13);
        graph.setNodeSize (27);
        graph.selectNode (1);
        // A rubber band being drawn at the lower right.
        auto& lasso = graph.getLasso();
        lasso.setBounds (200, 100, 80, 60);
        lasso.setVisible (true);

        const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = krtest::paintToImage (300, 174, scale, [&] (juce::Graphics& g) { graph.paintEntireComponent (g, false); },
                                                     background);
            sheet.add (juce::String (dark ? "dark" : "light") + " x" + juce::String ((int) scale), image);
            // The panel's box differs from the plot behind it, the selected band is drawn in the accent.
            // (Below the button column, left of the separator: the box's own body.)
            const auto panel = graph.getInfoDisplay()->getBounds();
            const float u = (float) graph.getInfoDisplay()->getUnitSize();
            EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, (float) panel.getX() + 1.5f * u, (float) panel.getBottom() - u, scale),
                                                background, 6))
                << (dark ? "dark" : "light") << scale;
        }
        EXPECT_EQ (graph.getSeries (1).colour.getAlpha(), 204);
        graph.setLookAndFeel (nullptr);
    }
    EXPECT_TRUE (sheet.write().existsAsFile());
}
} // namespace
