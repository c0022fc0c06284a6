// The equaliser's node panel on a display: a click on empty graph space hides
// the panel at once while its image fades out over 500 ms; pressing a node
// during the fade shows the panel again at full alpha; a panel dragged away
// stays put while its node moves and snaps back below it when the pin is
// switched on again.
#include <larynth/editor/DraggerGraphInfoDisplay.h>
#include <larynth/editor/EQGraph.h>
#include <larynth/editor/LookAndFeel_Larynth_DisplayArea.h>

#include <core/PluginParameter.h>

#include <MessageLoop.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

namespace
{
using Point = juce::Point<float>;

// Fixture with one equaliser graph on a desktop window and one node wired to four real parameters.
// The tests act through mouse events in graph coordinates or by setting a parameter, then read the
// panel's state back. Anything driven by a timer or a message needs the message loop to run before
// it can be checked.
class LarynthDraggerPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frequency.setRealValue (1000.0f);
        gain.setRealValue (15.0f);
        graph.addNode (3, 8);
        graph.setNodeParameters (0, &frequency, &gain, &q, &enable);
        graph.setLookAndFeel (&lookAndFeel);
        graph.setInfoDisplayEnabled (true);
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (graph, juce::Rectangle<int> (100, 100, 300, 174));
        mouse = std::make_unique<krtest::PeerMouse> (graph);
        mouse->stepMs = 15;
    }

    // The mouse and the desktop wrapper both work on the graph, so they go before it does, in the
    // reverse order of SetUp.
    void TearDown() override
    {
        mouse.reset();
        onDesktop.reset();
        graph.setLookAndFeel (nullptr);
    }

    Point nodeCentre() { return graph.getDragger (0)->getBounds().toFloat().getCentre(); }
    DraggerGraph::InfoDisplay& panel() { return *graph.getInfoDisplay(); }
    // The animator looks its tasks up by the component it was asked to animate, so this still
    // answers for the panel while the panel is hidden and only its image is on screen.
    static bool fading (juce::Component& c) { return juce::Desktop::getInstance().getAnimator().isAnimating (&c); }

    void openPanel()
    {
        mouse->click (nodeCentre());
        // A failed ASSERT here leaves only this helper, not the calling test, so callers still
        // check the state they depend on.
        ASSERT_TRUE (krtest::runMessageLoopUntil ([this] { return panel().isVisible(); }, 5000));
    }

    // The parameters and the look-and-feel are declared before the graph, which is given their
    // addresses. Members are destroyed in reverse order, so they outlive it.
    PluginParameter frequency { "f", "Frequency", "Hz", 20951, 50.0f, 21000.0f, 1000.0f };
    PluginParameter gain { "g", "Gain", "dB", 601, -30.0f, 30.0f, 0.0f };
    PluginParameter q { "q", "Q", "", 1001, 0.0f, 10.0f, 0.7f };
    PluginParameter enable { "e", "Enable", "", 2, 0.0f, 1.0f, 1.0f };
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    EQGraph graph { 50.0f, 21000.0f, -30.0f, 30.0f };
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;
};

TEST_F (LarynthDraggerPanel, EmptySpaceClickFadesThePanelOutOverHalfASecond)
{
    ASSERT_TRUE (graph.isShowing());
    openPanel();
    EXPECT_EQ (panel().getAlpha(), 1.0f);
    EXPECT_EQ (graph.getSelectedIndex(), 0);

    // Taken before the click, so the measured time covers the whole fade and the lower bound below
    // cannot fail because of a slow click.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    mouse->click ({ 10.0f, 160.0f });
    EXPECT_FALSE (panel().isVisible()) << "hidden at once, its image fades";
    EXPECT_EQ (graph.getSelectedIndex(), -1);
    EXPECT_EQ (panel().getAttachedNode(), nullptr);
    EXPECT_TRUE (fading (panel()));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    // On a loaded machine the loop may return late, when the fade may rightly be over, so the
    // check is made only if less than 450 ms have passed.
    if (juce::Time::getMillisecondCounterHiRes() - start < 450.0)
        EXPECT_TRUE (fading (panel())) << "still fading after about 250 ms";
    EXPECT_TRUE (krtest::runMessageLoopUntil ([this] { return ! fading (panel()); }, 5000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 450.0) << "the fade takes about 500 ms";

    // Pressed again during a fade, the panel is back at once at full alpha.
    openPanel();
    mouse->click ({ 10.0f, 160.0f });
    ASSERT_TRUE (fading (panel()));
    openPanel();
    EXPECT_FALSE (fading (panel()));
    EXPECT_EQ (panel().getAlpha(), 1.0f);
    EXPECT_EQ (panel().getAttachedNode(), graph.getDragger (0));
}

TEST_F (LarynthDraggerPanel, DraggedAwayPanelStaysUntilThePinIsOn)
{
    openPanel();
    // A reference, not a copy: the later checks read the node's bounds after it has moved.
    const auto& node = *graph.getDragger (0);
    ASSERT_EQ (panel().getY(), node.getBottom()) << "pinned below its node";

    // Grab the panel at its lower left corner, away from its widgets.
    const auto grip = panel().getBounds().toFloat().getBottomLeft() + Point (6.0f, -6.0f);
    mouse->press (grip);
    mouse->dragTo (grip + Point (-20.0f, 0.0f));
    mouse->dragTo (grip + Point (-40.0f, -10.0f));
    mouse->release (grip + Point (-40.0f, -10.0f));
    const auto placed = panel().getPosition();
    EXPECT_FALSE (panel().getPinButton().getToggleState());
    // The panel's top started at the node's bottom and the mouse went up 10 px: with a bottom at
    // 60, the top is now 50.
    EXPECT_EQ (placed.y, node.getBottom() - 10);

    frequency.setRealValue (3000.0f);
    ASSERT_TRUE (krtest::runMessageLoopUntil ([&] { return node.getX() > 180; }, 5000));
    EXPECT_EQ (panel().getPosition(), placed) << "an unpinned panel stays where it was put";

    // The button moved with the panel, so its centre is worked out now and converted to the
    // graph's coordinates, which the mouse expects.
    const auto pin = graph.getLocalPoint (&panel().getPinButton(), panel().getPinButton().getLocalBounds().getCentre()).toFloat();
    mouse->click (pin);
    krtest::runMessageLoopUntil ([this] { return panel().getPinButton().getToggleState(); }, 5000);
    EXPECT_TRUE (panel().getPinButton().getToggleState());
    EXPECT_EQ (panel().getY(), node.getBottom()) << "snapped back below the node";
    // Centred on the node in whole pixels: a node 20 wide and a panel 100 wide give an offset of
    // -40, so the panel starts 40 px left of the node.
    EXPECT_EQ (panel().getX(), node.getX() + (node.getWidth() - panel().getWidth()) / 2);
}
} // namespace
