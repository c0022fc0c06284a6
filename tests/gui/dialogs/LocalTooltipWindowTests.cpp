/*
 * Drives the tooltip window through a scripted environment, so no test depends on the real mouse,
 * focus or clock. A test sets what is under the pointer, arrive() polls once to start the wait,
 * and pollFor() moves the clock and calls the timer callback until the tip should be up or gone.
 * The window reads the script through lambdas at each poll, so a changed field takes effect with
 * the next poll. Times are counted from the arrival, hence the order arrive(), then pollFor().
 */
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
// A bare component that can carry a tip text. The unnamed namespace keeps it apart from the type
// of the same name in the contact sheet test.
struct TipClient : juce::Component, juce::SettableTooltipClient
{
};

// An editor with a tooltip window whose view of the system is scripted: what
// is under the mouse, where the mouse is, the clock, the focus, the foreground.
struct Scripted
{
    // Declared first so that it is destroyed last, after the components that use it.
    LookAndFeel_KR lookAndFeel;
    juce::Component editor;
    TipClient button, other;
    juce::TextEditor textEditor;
    LocalTooltipWindow tip{ &editor };

    // Null stands for the pointer being outside every window of the program.
    juce::Component* under = nullptr;
    juce::Point<float> mouse{ 100.0f, 100.0f };
    juce::uint32 now = 10000;
    juce::Component* focused = nullptr;
    bool foreground = true;
    bool pressed = false;
    // Counts calls of mousePosition, so a test can tell which polls asked for the pointer.
    int positionReads = 0;

    Scripted()
    {
        editor.setLookAndFeel (&lookAndFeel);
        editor.setBounds (0, 0, 600, 400);
        editor.addAndMakeVisible (button);
        editor.addAndMakeVisible (other);
        editor.addAndMakeVisible (textEditor);
        button.setBounds (50, 50, 200, 200);
        other.setBounds (300, 50, 200, 200);
        button.setTooltip ("Opens the program browser");
        other.setTooltip ("Another tip");

        // The lambdas capture this, so a Scripted must not be copied or moved once built.
        LocalTooltipWindow::Environment e;
        e.componentUnderMouse = [this] { return under; };
        e.mousePosition = [this]
        {
            ++positionReads;
            return mouse;
        };
        e.nowMs = [this] { return now; };
        e.focusedComponent = [this] { return focused; };
        e.isForegroundProcess = [this] { return foreground; };
        // An exact comparison: a child of the component does not count as inside it here.
        e.isOverOrInside = [this] (juce::Component* c) { return c == under; };
        e.isPressedOver = [this] (juce::Component*) { return pressed; };
        tip.setEnvironment (e);
    }

    ~Scripted() { editor.setLookAndFeel (nullptr); }

    // Polls every 100 ms until ms have passed.
    void pollFor (int ms)
    {
        // The clock moves before each poll, so at a 100 ms interval pollFor (1500) makes 15 polls,
        // the last exactly 1500 ms on. A time that is no multiple is rounded up: 150 gives two
        // polls.
        for (int t = 0; t < ms; t += LocalTooltipWindow::pollIntervalMs)
        {
            now += LocalTooltipWindow::pollIntervalMs;
            tip.timerCallback();
        }
    }

    // Polls without moving the clock, so the wait starts at the present value of now.
    void arrive (juce::Component& c, juce::Point<float> at)
    {
        under = &c;
        mouse = at;
        tip.timerCallback();
    }
};
} // namespace

TEST (LocalTooltipWindow, IsAHiddenChildThatPollsEvery100Ms)
{
    Scripted s;
    EXPECT_EQ (s.tip.getParentComponent(), &s.editor);
    EXPECT_FALSE (s.tip.isVisible());
    EXPECT_TRUE (s.tip.isPolling());
    EXPECT_EQ (s.tip.getName(), "LocalTooltip");
    EXPECT_FALSE (s.tip.getWantsKeyboardFocus());
}

TEST (LocalTooltipWindow, ShowsAfterTheHoverDelayAndAMoveOver20PixelsRestartsIt)
{
    Scripted s;
    // The wait has to be longer than 1500 ms, not equal to it: the poll at 1500 shows nothing, the
    // one at 1600 does.
    s.arrive (s.button, { 100, 100 });
    s.pollFor (1500);
    EXPECT_FALSE (s.tip.isTipShown()) << "1500 ms after arrival: the delay must be exceeded";
    s.pollFor (100);
    EXPECT_TRUE (s.tip.isTipShown());
    EXPECT_TRUE (s.tip.isVisible());
    EXPECT_EQ (s.tip.getTipText(), "Opens the program browser");

    // Wandering within 20 px keeps the wait; a jump of 21 px restarts it.
    Scripted t;
    t.arrive (t.button, { 100, 100 });
    t.pollFor (500);
    // Exactly 20 px from the arrival point, the largest move that is still tolerated; the wait
    // goes on from the 500 ms already spent.
    t.mouse = { 120, 100 };
    t.pollFor (1000);
    EXPECT_FALSE (t.tip.isTipShown());
    t.pollFor (100);
    EXPECT_TRUE (t.tip.isTipShown()) << "a 20 px move does not restart the delay";

    Scripted u;
    u.arrive (u.button, { 100, 100 });
    u.pollFor (1000);
    u.mouse = { 121, 100 };
    // The poll at 1100 ms sees the jump and drops the component, and the one at 1200 takes it
    // again. The last of these 17 polls, at 2700, is therefore just 1500 ms into the new wait; the
    // next one shows the tip.
    u.pollFor (1700);
    EXPECT_FALSE (u.tip.isTipShown()) << "a 21 px move restarted the wait (the next poll takes the component again)";
    u.pollFor (100);
    EXPECT_TRUE (u.tip.isTipShown());
}

// Reading the position is a round trip to the window server on X11: with the
// pointer outside every window of the program the poll leaves it alone, and
// it reads it again as soon as the pointer comes back.
TEST (LocalTooltipWindow, ThePollReadsThePointerOnlyWhileItIsOverTheProgramOrATipIsUp)
{
    Scripted s;
    s.pollFor (1000);
    EXPECT_EQ (s.positionReads, 0) << "the pointer away from the start";

    s.arrive (s.button, { 100, 100 });
    s.pollFor (1600);
    ASSERT_TRUE (s.tip.isTipShown());
    const int whileOver = s.positionReads;
    // One read on arrival and one for each of the 16 polls, 17 in all.
    EXPECT_EQ (whileOver, 1 + 1600 / LocalTooltipWindow::pollIntervalMs);

    // Leaving: the next poll reads the position and hides the tip; after that
    // nothing is read.
    s.under = nullptr;
    s.pollFor (100);
    EXPECT_FALSE (s.tip.isTipShown());
    s.pollFor (1000);
    // Eleven polls have passed since the pointer left, but only the one that hid the tip read the
    // position.
    EXPECT_EQ (s.positionReads, whileOver + 1);

    // Back over a component: the wait for the tip starts at the arrival.
    s.arrive (s.other, { 350, 100 });
    EXPECT_EQ (s.positionReads, whileOver + 2);
    s.pollFor (1500);
    EXPECT_FALSE (s.tip.isTipShown());
    s.pollFor (100);
    EXPECT_TRUE (s.tip.isTipShown());
    EXPECT_EQ (s.tip.getTipText(), "Another tip");
}

TEST (LocalTooltipWindow, AShownTipGoesWhenTheMouseLeavesMovesOrPresses)
{
    struct Case
    {
        const char* what;
        // Changes one input of the script while the tip is up.
        std::function<void (Scripted&)> act;
    };
    const Case cases[] = {
        { "another component", [] (Scripted& s) { s.under = &s.other; } },
        { "nothing under the mouse", [] (Scripted& s) { s.under = nullptr; } },
        { "a move of 21 px", [] (Scripted& s) { s.mouse += juce::Point<float> (0.0f, 21.0f); } },
        { "a press", [] (Scripted& s) { s.pressed = true; } },
    };

    for (auto& c : cases)
    {
        Scripted s;
        s.arrive (s.button, { 100, 100 });
        s.pollFor (1600);
        ASSERT_TRUE (s.tip.isTipShown()) << c.what;
        c.act (s);
        // A single poll must be enough to notice the change.
        s.pollFor (100);
        EXPECT_FALSE (s.tip.isTipShown()) << c.what;
        // The component is forgotten as well, even where another one is already under the mouse,
        // so a new tip has to go through the full wait.
        EXPECT_EQ (s.tip.getLastComponent(), nullptr) << c.what;
    }
}

TEST (LocalTooltipWindow, BlockedByATextEditorFocusInsideTheComponentOrAForeignForeground)
{
    // Outlives each Scripted in the loop, so it can be lent to a button and taken back.
    juce::Component inner;
    struct Case
    {
        const char* what;
        std::function<void (Scripted&)> block;
    };
    const Case cases[] = {
        { "a focused text editor", [] (Scripted& s) { s.focused = &s.textEditor; } },
        { "focus on the hovered component", [] (Scripted& s) { s.focused = &s.button; } },
        { "focus inside the hovered component", [&inner] (Scripted& s) { s.button.addAndMakeVisible (inner); s.focused = &inner; } },
        { "another program in front", [] (Scripted& s) { s.foreground = false; } },
    };

    for (auto& c : cases)
    {
        Scripted s;
        // The block is in place before the arrival, and 3000 ms is twice the delay, so a tip that
        // is merely late would show up too.
        c.block (s);
        s.arrive (s.button, { 100, 100 });
        s.pollFor (3000);
        EXPECT_FALSE (s.tip.isTipShown()) << c.what;
        // Takes inner back before its parent dies; in the other rows it is no child and this does
        // nothing.
        s.button.removeChildComponent (&inner);
    }

    // The counterpart: a text editor blocks wherever it is, other components only when they are,
    // or lie inside, the hovered one.
    Scripted s;
    s.focused = &s.other;
    s.arrive (s.button, { 100, 100 });
    s.pollFor (1600);
    EXPECT_TRUE (s.tip.isTipShown()) << "focus on an unrelated component does not block";
}

TEST (LocalTooltipWindow, TipTextRule)
{
    Scripted s;
    juce::Component plain;
    EXPECT_EQ (s.tip.getTipFor (nullptr), "");
    EXPECT_EQ (s.tip.getTipFor (&plain), "") << "not a tooltip client";
    EXPECT_EQ (s.tip.getTipFor (&s.button), "Opens the program browser");
    // The foreground rule applies to the text itself, so even a component with a tip yields an
    // empty one.
    s.foreground = false;
    EXPECT_EQ (s.tip.getTipFor (&s.button), "");
}

TEST (LocalTooltipWindow, LayoutKeepsTheTipInsideTheEditor)
{
    // The text height the window starts with; it serves as the gap to the mouse, the margin around
    // the text and the distance kept from the bottom edge.
    constexpr int h = 16;
    struct Case
    {
        const char* what;
        juce::Point<float> mouse;
        bool rightOfMouse;
    };
    const Case cases[] = {
        { "room on the right", { 100.0f, 100.0f }, true },
        { "100 px from the right edge", { 500.0f, 100.0f }, false },
        { "near the bottom", { 100.0f, 390.0f }, true },
    };

    for (auto& c : cases)
    {
        Scripted s;
        // Fills the editor, so that each mouse position in the table lies on the button.
        s.button.setBounds (0, 0, 600, 400);
        s.arrive (s.button, c.mouse);
        s.pollFor (1600);
        ASSERT_TRUE (s.tip.isTipShown()) << c.what;

        const auto b = s.tip.getBounds();
        // At x = 100 the tip starts at 116. At x = 500 it does not fit on the right and flips,
        // ending at 484.
        if (c.rightOfMouse)
            EXPECT_EQ (b.getX(), (int) c.mouse.x + h) << c.what;
        else
            EXPECT_EQ (b.getRight(), (int) c.mouse.x - h) << c.what << ": its right edge h pixels left of the mouse";

        // The top is level with the mouse unless the tip would come within h of the bottom: at y =
        // 390 with a height of 42 it would be moved up to 342.
        EXPECT_EQ (b.getY(), juce::jmin ((int) c.mouse.y, 400 - h - b.getHeight())) << c.what;
        EXPECT_LE (b.getBottom(), 400 - h) << c.what;
        EXPECT_GE (b.getWidth(), 2 * h + 10) << c.what;
        EXPECT_GE (b.getHeight(), 2 * h + 10) << c.what;
    }
}

TEST (LocalTooltipWindow, PaintsBackgroundColouredTextOnATextColouredBox)
{
    Scripted s;
    s.arrive (s.button, { 100, 100 });
    s.pollFor (1600);
    ASSERT_TRUE (s.tip.isTipShown());

    const auto image = krtest::paintToImage (s.tip);
    const auto box = s.lookAndFeel.findColour (LookAndFeel_KR::textColourId);
    EXPECT_TRUE (krtest::pixelMatches (image, 3.0f, 3.0f, box)) << "margin";
    EXPECT_TRUE (krtest::pixelMatches (image, (float) image.getWidth() - 3.0f, (float) image.getHeight() - 3.0f, box));

    // Some pixel of the text area is close to the background colour.
    const auto text = s.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    // The search leaves out the 16 px margin and allows a wide tolerance, since smoothed glyph
    // edges rarely reach the pure colour.
    bool found = false;
    for (int y = 16; y < image.getHeight() - 16 && ! found; ++y)
        for (int x = 16; x < image.getWidth() - 16 && ! found; ++x)
            found = krtest::coloursMatch (image.getPixelAt (x, y), text, 40);
    EXPECT_TRUE (found);
}

TEST (LocalTooltipWindow, SwitchingOffHidesTheTipAndStopsPollingSwitchingOnStartsClean)
{
    Scripted s;
    s.arrive (s.button, { 100, 100 });
    s.pollFor (1600);
    ASSERT_TRUE (s.tip.isTipShown());

    s.tip.setTooltipsEnabled (false);
    EXPECT_FALSE (s.tip.isTipShown());
    EXPECT_FALSE (s.tip.isVisible());
    EXPECT_FALSE (s.tip.isPolling());
    EXPECT_FALSE (s.tip.areTooltipsEnabled());

    s.tip.setTooltipsEnabled (true);
    EXPECT_TRUE (s.tip.isPolling());
    EXPECT_EQ (s.tip.getLastComponent(), nullptr);
    // The pointer never left the button, so this poll counts as a new arrival at the present time.
    // Had the old arrival survived the switch, the tip would be back at once.
    s.tip.timerCallback();
    s.pollFor (1500);
    EXPECT_FALSE (s.tip.isTipShown()) << "the wait starts again";
    s.pollFor (100);
    EXPECT_TRUE (s.tip.isTipShown());
}

TEST (LocalTooltipWindow, ATextHeightChangeReLaysAShownTipOut)
{
    Scripted s;
    s.arrive (s.button, { 100, 100 });
    s.pollFor (1600);
    ASSERT_TRUE (s.tip.isTipShown());
    const auto before = s.tip.getBounds();

    // No poll follows: the new height must lay the visible tip out by itself, with its left edge
    // now 32 px from the mouse.
    s.tip.setTextHeight (32);
    const auto after = s.tip.getBounds();
    EXPECT_TRUE (s.tip.isTipShown());
    EXPECT_EQ (after.getX(), 100 + 32);
    EXPECT_GT (after.getHeight(), before.getHeight() + 32) << "margins of 2h and a taller font";
}

TEST (LocalTooltipWindow, ResizingTheParentOrHideTipNowHidesIt)
{
    Scripted s;
    s.arrive (s.button, { 100, 100 });
    s.pollFor (1600);
    ASSERT_TRUE (s.tip.isTipShown());
    s.editor.setSize (700, 500);
    EXPECT_FALSE (s.tip.isTipShown());

    // The resize dropped the component too: the first of these 17 polls takes it again and the
    // last is 1600 ms later.
    s.pollFor (1700);
    ASSERT_TRUE (s.tip.isTipShown());
    s.tip.hideTipNow();
    EXPECT_FALSE (s.tip.isVisible());
    // Hidden outright, with no half-faded alpha left behind.
    EXPECT_EQ (s.tip.getAlpha(), 1.0f);
}
