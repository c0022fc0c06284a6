/*
 * Drives the horizontal and vertical zoom bars with simulated mouse, wheel and touch input and
 * checks what arrives at the start and end parameters, their host listeners and the zoom target.
 * BarFixture wires a bar to two parameters, puts it on the desktop and sends it pointer events;
 * tests then read the parameters back or compare the recorded counts. Fixture tests begin with the
 * range 0.25..0.5 unless they set another, and take a new fixture where earlier values or counts
 * would disturb the result. The target test builds its own bar instead, because it needs
 * parameters with a real range other than 0..1.
 */
#include <gui/graphs/PluginParameterZoomScrollbarHorizontal.h>
#include <gui/graphs/PluginParameterZoomScrollbarVertical.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

namespace
{
// Both base classes declare the same function, so one override serves both and the fixture can
// hand the same target to either bar type.
struct RecordingTarget : public ZoomScrollbarHorizontalTarget,
                         public ZoomScrollbarVerticalTarget
{
    std::vector<std::pair<float, float>> ranges;
    void setVisibleRange (float start, float end) override { ranges.emplace_back (start, end); }
};

// Counts gestures and host-visible changes of one parameter.
struct HostRecorder : public juce::AudioProcessorParameter::Listener
{
    int gestureBegins = 0, gestureEnds = 0, changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    // The conditional yields one of the two counters itself, not a copy, so a single increment
    // updates the chosen one.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }
};

// Runs the message loop for about 30 ms so that pending asynchronous updates are delivered before
// a test looks at their effect. It has to be called on the message thread.
void dispatchMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// A 400 x 16 bar (grab margin 0.01) over two parameters of 1001 steps, so a
// normalised value of 0.001 is one step.
template <typename Bar>
struct BarFixture
{
    PluginParameter start { "ZoomStart", "Start", "", 1001, 0.0f, 1.0f, 0.25f };
    PluginParameter end { "ZoomEnd", "End", "", 1001, 0.0f, 1.0f, 0.5f };
    RecordingTarget target;
    LookAndFeel_KR lookAndFeel;
    // The bar keeps using the target and both parameters through pointers, so they are declared
    // before it and destroyed after it.
    Bar bar { &target, &start, &end };
    HostRecorder startHost, endHost;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;

    explicit BarFixture (juce::Rectangle<int> bounds)
    {
        bar.setLookAndFeel (&lookAndFeel);
        start.addListener (&startHost);
        end.addListener (&endHost);
        // The bar has its look and feel and its listeners before it goes on the desktop, and the
        // mouse is created last because it works on a bar that is already there.
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (bar, bounds);
        mouse = std::make_unique<krtest::PeerMouse> (bar);
    }

    // Takes things down in the reverse order of the constructor: the mouse goes while the bar is
    // still on the desktop, and the look and feel is detached while it still exists.
    ~BarFixture()
    {
        mouse.reset();
        onDesktop.reset();
        start.removeListener (&startHost);
        end.removeListener (&endHost);
        bar.setLookAndFeel (nullptr);
    }

    // Goes through step indices so the values sit exactly on the parameter's grid: 0.2 becomes
    // step 200 of 0..1000.
    void setRange (float s, float t)
    {
        start.setStepIndex (start.getStepForNormalisedValue (s));
        end.setStepIndex (end.getStepForNormalisedValue (t));
    }

    // Sends two moves, half way and full, so a result that wrongly adds up moves would show. The
    // release repeats the last position and adds no distance of its own.
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        mouse->press (from);
        mouse->dragTo (from + (to - from) * 0.5f);
        mouse->dragTo (to);
        mouse->release (to);
    }
};

struct HorizontalFixture : BarFixture<PluginParameterZoomScrollbarHorizontal>
{
    HorizontalFixture() : BarFixture ({ 50, 50, 400, 16 }) {}
    void dragX (float from, float to) { drag ({ from, 8.0f }, { to, 8.0f }); }
};

struct VerticalFixture : BarFixture<PluginParameterZoomScrollbarVertical>
{
    // Pixel rows count downward while the bar's values grow upward, hence the inversion. 399 is
    // the last row of the 400-pixel bar, so fraction 0 gives 399 and fraction 0.5 gives 199.5.
    VerticalFixture() : BarFixture ({ 50, 50, 16, 400 }) {}
    // y of a fraction along the bar (start at the bottom)
    static float yOf (float fraction) { return (1.0f - fraction) * 399.0f; }
};
} // namespace

// The press position alone decides what is dragged. With the margin of 0.01, an edge is grabbed
// within 0.24..0.26 or 0.49..0.51. Pressing at 150, p = 0.376, hits neither, so start and end move
// together.
TEST (ZoomScrollbar, PressPositionChoosesTheDrag)
{
    struct Case
    {
        float pressX;
        float expectedStart, expectedEnd;
        const char* why;
    };
    const Case cases[] = {
        { 101.0f, 0.30f, 0.50f, "p = 0.253 lies within the start edge's margin" },
        { 150.0f, 0.30f, 0.55f, "the middle moves the range" },
        { 198.0f, 0.25f, 0.55f, "p = 0.496 lies within the end edge's margin" },
    };
    for (const auto& c : cases)
    {
        HorizontalFixture f;
        EXPECT_FLOAT_EQ (f.bar.getGrabMargin(), 0.01f);
        f.dragX (c.pressX, c.pressX + 20.0f); // 20 px = 0.05 of the length
        // The tolerance of one and a half steps absorbs rounding to the 0.001 grid and the small
        // difference between dividing by 399 and by 400.
        EXPECT_NEAR (f.start.getValue(), c.expectedStart, 0.0015f) << c.why;
        EXPECT_NEAR (f.end.getValue(), c.expectedEnd, 0.0015f) << c.why;
    }
}

TEST (ZoomScrollbar, ADragOpensOneGesturePerParameter)
{
    HorizontalFixture f;
    f.mouse->press ({ 150.0f, 8.0f });
    // Ten moves, from 152 to 215. Opening a gesture per move instead of per drag would push the
    // counts below to 10.
    for (float x = 152.0f; x < 220.0f; x += 7.0f)
        f.mouse->dragTo ({ x, 8.0f });
    EXPECT_EQ (f.bar.getDragMode(), PluginParameterZoomScrollbar::moveDrag);
    EXPECT_EQ (f.startHost.gestureBegins, 1);
    EXPECT_EQ (f.endHost.gestureBegins, 1);
    EXPECT_EQ (f.startHost.gestureEnds, 0) << "open until the release";
    EXPECT_GT (f.startHost.changes, 1) << "the host hears the moves";

    f.mouse->release ({ 220.0f, 8.0f });
    EXPECT_EQ (f.bar.getDragMode(), PluginParameterZoomScrollbar::noDrag);
    EXPECT_EQ (f.startHost.gestureEnds, 1);
    EXPECT_EQ (f.endHost.gestureEnds, 1);
    EXPECT_EQ (f.startHost.gestureBegins, 1);
}

// The edges keep a minimum distance so they cannot meet or cross. It is two margins on the
// horizontal bar but one on the vertical bar when its end is dragged.
TEST (ZoomScrollbar, EdgesStopShortOfEachOther)
{
    {
        HorizontalFixture f;
        // 289 px would carry the start to about 0.97, well beyond the end at 0.5, so the limit of
        // 0.5 - 0.02 decides the result.
        f.dragX (101.0f, 390.0f);
        EXPECT_NEAR (f.start.getValue(), 0.48f, 0.0015f) << "the start stops at t - 2g";
    }
    {
        HorizontalFixture f;
        f.dragX (198.0f, 5.0f);
        EXPECT_NEAR (f.end.getValue(), 0.27f, 0.0015f) << "the end stops at s + 2g";
    }
    {
        VerticalFixture f;
        // Presses exactly on the end edge at y = 199.5 and drags almost to the bottom, which asks
        // for about 0.01 and is held at 0.25 + 0.01.
        f.drag ({ 8.0f, VerticalFixture::yOf (0.5f) }, { 8.0f, 395.0f });
        EXPECT_NEAR (f.end.getValue(), 0.26f, 0.0015f) << "the vertical end stops at s + g";
        EXPECT_NEAR (f.start.getValue(), 0.25f, 0.0015f);
    }
}

// A move drag does not keep the width at the border: the end sticks at 1 while the start goes on,
// so the range shrinks from 0.25 to 0.02. Wheel panning differs here, as it stops with the width
// intact.
TEST (ZoomScrollbar, MovingPastTheEndShrinksTheRange)
{
    HorizontalFixture f;
    f.dragX (150.0f, 399.0f + 400.0f);
    EXPECT_FLOAT_EQ (f.end.getValue(), 1.0f);
    EXPECT_NEAR (f.start.getValue(), 0.98f, 0.0015f) << "the start keeps moving until t - 2g";
}

TEST (ZoomScrollbar, ShiftMakesEdgeDragsFiveTimesSlower)
{
    HorizontalFixture f;
    // Set before the press so the whole drag runs with shift held.
    f.mouse->keyModifiers = juce::ModifierKeys::shiftModifier;
    f.dragX (101.0f, 201.0f);
    // 100 px count as 20, a shift of 0.05 to 0.30. At normal speed the start would run into its
    // limit at 0.48.
    EXPECT_NEAR (f.start.getValue(), 0.25f + 100.0f * 0.2f / 400.0f, 0.0015f);
}

TEST (ZoomScrollbar, VerticalBarRunsUpward)
{
    VerticalFixture f;
    // The centre of 0.25..0.5, away from both edges, so the drag moves the range and keeps its
    // width.
    const float middle = VerticalFixture::yOf (0.375f);
    f.drag ({ 8.0f, middle }, { 8.0f, middle - 40.0f }); // 40 px up = 0.1
    EXPECT_NEAR (f.start.getValue(), 0.35f, 0.0015f);
    EXPECT_NEAR (f.end.getValue(), 0.60f, 0.0015f);
}

TEST (ZoomScrollbar, DoubleClickShowsEverything)
{
    HorizontalFixture f;
    f.mouse->doubleClick ({ 150.0f, 8.0f });
    EXPECT_EQ (f.start.getValue(), 0.0f);
    EXPECT_EQ (f.end.getValue(), 1.0f);
    // A double click contains two presses, yet the start changes just once, so the clicks
    // themselves must not move anything.
    EXPECT_EQ (f.startHost.changes, 1) << "the host hears it";

    const int before = f.startHost.changes + f.endHost.changes;
    f.mouse->doubleClick ({ 150.0f, 8.0f });
    EXPECT_EQ (f.startHost.changes + f.endHost.changes, before) << "already 0..1: nothing";
}

TEST (ZoomScrollbar, WheelPansInsideTheRange)
{
    struct Case
    {
        float s, t, delta;
        float expectedStart, expectedEnd;
        const char* why;
    };
    const Case cases[] = {
        { 0.0f, 0.3f, -0.5f, 0.0f, 0.3f, "at s = 0 a negative delta changes nothing" },
        { 0.6f, 1.0f, 0.5f, 0.6f, 1.0f, "at t = 1 a positive delta changes nothing" },
        { 0.2f, 0.4f, 0.5f, 0.275f, 0.475f, "0.5 x 0.15 to the right" },
        { 0.2f, 0.4f, -2.0f, 0.0f, 0.2f, "limited by s" },
    };
    for (const auto& c : cases)
    {
        HorizontalFixture f;
        f.setRange (c.s, c.t);
        f.mouse->wheel ({ 150.0f, 8.0f }, c.delta);
        EXPECT_NEAR (f.start.getValue(), c.expectedStart, 0.0015f) << c.why;
        EXPECT_NEAR (f.end.getValue(), c.expectedEnd, 0.0015f) << c.why;
        EXPECT_EQ (f.startHost.gestureBegins, 0) << "the wheel opens no gesture";
    }
}

// The target receives real values, not normalised ones: 24 here, not 24 / 127. With 128 steps over
// 0..127 a step is exactly 1, which is why the pairs can be compared without a tolerance.
TEST (ZoomScrollbar, TargetGetsRealValuesOnEveryChange)
{
    PluginParameter start ("NoteLow", "Low", "", 128, 0.0f, 127.0f, 24.0f);
    PluginParameter end ("NoteHigh", "High", "", 128, 0.0f, 127.0f, 60.0f);
    RecordingTarget target;
    PluginParameterZoomScrollbarVertical bar (&target, &start, &end);
    ASSERT_EQ (target.ranges.size(), 1u) << "the constructor passes the range";
    EXPECT_EQ (target.ranges[0], std::make_pair (24.0f, 60.0f));

    end.setRealValue (72.0f); // from elsewhere: undo, automation, program change
    // The new range is expected after the message loop has run, so the size check must not come
    // before this call.
    dispatchMessages();
    ASSERT_EQ (target.ranges.size(), 2u);
    EXPECT_EQ (target.ranges[1], std::make_pair (24.0f, 72.0f));

    // 100 lies above the end at 72. The parameter keeps that value, but the target stays with its
    // last valid range.
    start.setRealValue (100.0f); // inverted: not passed on
    dispatchMessages();
    EXPECT_EQ (target.ranges.size(), 2u);
}

// Calls the bar's touch functions directly, without the simulated mouse. The first finger drives
// the start and the second the end. Both go down well inside the range, away from the edge
// margins, so the pinch comes from having two touches and not from grabbing an edge.
TEST (ZoomScrollbar, TwoFingersPinchThroughTheTouchIntake)
{
    HorizontalFixture f;
    f.bar.touchDown (3, true, { 110, 8 }, { 110, 8 });
    f.bar.touchDown (4, true, { 190, 8 }, { 190, 8 });
    f.bar.touchDrag (3, { 70, 8 }, true);  // 40 px left: start - 0.1
    f.bar.touchDrag (4, { 230, 8 }, true); // 40 px right: end + 0.1
    f.bar.updateDrag (false);

    EXPECT_EQ (f.bar.getDragMode(), PluginParameterZoomScrollbar::pinchDrag);
    EXPECT_NEAR (f.start.getValue(), 0.15f, 0.0015f);
    EXPECT_NEAR (f.end.getValue(), 0.60f, 0.0015f);
    f.bar.endDrag();
    EXPECT_EQ (f.startHost.gestureEnds, 1);

    // Two mouse-type pointers (not touch) never pinch.
    f.bar.touchDown (5, false, { 150, 8 }, { 150, 8 });
    f.bar.touchDown (6, false, { 160, 8 }, { 160, 8 });
    f.bar.touchDrag (5, { 170, 8 }, true);
    f.bar.touchDrag (6, { 180, 8 }, true);
    f.bar.updateDrag (false);
    // Says just that it is no pinch, leaving open which ordinary drag mode two mouse pointers
    // produce.
    EXPECT_NE (f.bar.getDragMode(), PluginParameterZoomScrollbar::pinchDrag);
    f.bar.endDrag();
}

TEST (ZoomScrollbar, PaintsTheStripAndHandlesWhenHovered)
{
    HorizontalFixture f;
    const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);

    // Taken before the mouse moves over the bar, so this is the look without handles. The strip
    // spans about x = 100..200 and, being 4 px thick, y = 6..10, which leaves y = 2 as background.
    auto rest = krtest::paintToImage (f.bar);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (rest, 150.0f, 8.0f), background)) << "the strip over 0.25..0.5";
    EXPECT_TRUE (krtest::pixelMatches (rest, 50.0f, 8.0f, background)) << "left of the range";
    EXPECT_TRUE (krtest::pixelMatches (rest, 300.0f, 8.0f, background)) << "right of the range";
    EXPECT_TRUE (krtest::pixelMatches (rest, 150.0f, 2.0f, background)) << "the strip is a quarter of the thickness";

    // Hovered: the strip is shortened by a handle of h = 1.2 x 4 + 0.5 -> 5 px at each end.
    f.mouse->moveTo ({ 150.0f, 8.0f });
    auto hovered = krtest::paintToImage (f.bar);
    // 99.75 + 0.5 truncates to 100, the left end of the strip. The probes at 101.5 and 104.5 then
    // fall on the handle and in the gap within the same 5 px.
    const int a = (int) (399.0f * 0.25f + 0.5f);
    EXPECT_TRUE (krtest::pixelMatches (hovered, (float) a + 4.5f, 8.0f, background)) << "the gap after the start handle";
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (hovered, (float) a + 1.5f, 8.0f), background)) << "the start handle";

    // The mouse still rests on the bar, so this also shows that being disabled outranks the hover
    // state.
    f.bar.setEnabled (false);
    auto disabled = krtest::paintToImage (f.bar);
    EXPECT_TRUE (krtest::isOneColour (disabled)) << "a disabled bar draws only its background";
}
