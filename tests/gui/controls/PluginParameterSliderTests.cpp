/*
 * Drives a rotary knob bound to a PluginParameter through peer events and checks both what the
 * parameter receives and what a host would see. Knob bundles the parameter, the knob on the
 * desktop, an input source and a HostLog; a test sets a start step, sends input and compares the
 * step index or the order of gesture and value events. Changes in the other direction, from
 * parameter to knob, are delivered by dispatchPendingMessages or by the message loop. Further
 * tests build their knobs by hand to cover binding, value text, hover painting, cursors and text
 * box layout.
 */
#include <gui/lookandfeel/AnimatedLabel.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ImageProbe.h"
#include "ManualClock.h"
#include "PeerMouse.h"

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
using InputType = juce::MouseInputSource::InputSourceType;

// Writes down what the host would see of a parameter: b gesture begin, e end,
// v value change.
struct HostLog : juce::AudioProcessorParameter::Listener
{
    // Order matters: a drag with two value changes reads "bvve", so a write outside its gesture
    // would show as a v before the b or after the e.
    juce::String events;
    void parameterValueChanged (int, float) override { events << "v"; }
    void parameterGestureChanged (int, bool starting) override { events << (starting ? "b" : "e"); }

    juce::String gestures() const { return events.removeCharacters ("v"); }
};

// A knob on the desktop, bound to a real parameter, driven by peer events.
struct Knob
{
    // Members initialise in declaration order: the parameter before the knob that points to it,
    // and the knob on the desktop before the mouse source that sends events through its peer.
    Knob (int numSteps, float minimum, float maximum, float defaultValue, InputType inputType = InputType::mouse)
        : parameter ("p", "Param", "", (juce::uint16) numSteps, minimum, maximum, defaultValue)
        , knob (&parameter)
        , onDesktop (knob, { 100, 100, 60, 80 })
        , mouse (knob, inputType)
    {
        knob.setLookAndFeel (&lookAndFeel);
        parameter.addListener (&host);
    }

    // host is declared last and destroyed first, so it has to leave the parameter's listener list
    // here; the knob drops the look-and-feel while that still exists.
    ~Knob()
    {
        parameter.removeListener (&host);
        knob.setLookAndFeel (nullptr);
    }

    // Moves the parameter, lets the knob catch up and then empties the log, so that a test sees
    // just the events of its own action.
    void setStep (int step)
    {
        parameter.setStepIndex ((juce::uint16) step);
        parameter.dispatchPendingMessages();
        host.events.clear();
    }

    int step() const { return parameter.getStepIndex(); }

    juce::Point<float> centre { 30.0f, 30.0f };
    LookAndFeel_KR lookAndFeel;
    PluginParameter parameter;
    PluginParameterSlider knob;
    krtest::ScopedOnDesktop onDesktop;
    krtest::PeerMouse mouse;
    HostLog host;
};

struct Move
{
    // Offsets do not add up from move to move; y grows downwards, so a negative dy drags up.
    int dx, dy; // from the press position
    bool shift;
    int expectedStep;
};

struct DragCase
{
    const char* what;
    int numSteps;
    int startStep;
    std::vector<Move> moves;
};

// Travel is dx - dy, at 0.0025 of the range per pixel or 0.0005 with Shift, measured from a
// reference that moves to the pointer when a step is taken. First row: 100 px give 0.25 and step 1
// (0.5); from there 99 more give 0.7475, still step 1, and 100 give 0.75, step 2. The 401-step row
// gains 0.2 of a step per pixel: 3 px make 200.6, rounded to 201, and the next step needs another
// 3 px, at -6.
const DragCase dragCases[] = {
    { "3 steps: 99 px up stays at 0, 100 px gives step 1, then the reference moves to the pointer",
      3,
      0,
      { { 0, -99, false, 0 }, { 0, -100, false, 1 }, { 0, -199, false, 1 }, { 0, -200, false, 2 } } },
    { "50 px right and 50 px down cancel", 1001, 500, { { 50, 50, false, 500 }, { 100, 100, false, 500 } } },
    { "right counts like up: 40 px is 0.1 of the range", 1001, 500, { { 40, 0, false, 600 }, { 40, -40, false, 700 } } },
    { "a sweep of the whole range takes 400 px", 1001, 0, { { 0, -399, false, 998 }, { 0, -400, false, 1000 } } },
    { "dragging past the end stays at the last step", 1001, 990, { { 0, -100, false, 1000 } } },
    { "Shift is five times finer", 1001, 500, { { 0, -100, true, 550 } } },
    { "releasing Shift continues coarse from the current reference",
      1001,
      500,
      { { 0, -100, true, 550 }, { 0, -110, false, 575 } } },
    { "small fine movements add up until they cross a step (a step is 5 fine pixels here)",
      401,
      200,
      { { 0, -1, true, 200 }, { 0, -2, true, 200 }, { 0, -3, true, 201 }, { 0, -5, true, 201 }, { 0, -6, true, 202 } } },
    { "a two-step parameter switches at 0.5", 2, 0, { { 0, -199, false, 0 }, { 0, -200, false, 1 } } },
};

TEST (PluginParameterSlider, DragRule)
{
    for (const auto& row : dragCases)
    {
        SCOPED_TRACE (row.what);
        Knob k (row.numSteps, 0.0f, 1.0f, 0.0f);
        k.setStep (row.startStep);

        k.mouse.press (k.centre);

        for (const auto& move : row.moves)
        {
            // Set before the drag event, which carries the keys the knob uses to pick its rate;
            // the rate may change in mid-drag.
            k.mouse.keyModifiers = move.shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys();
            k.mouse.dragTo (k.centre + juce::Point<float> ((float) move.dx, (float) move.dy));
            EXPECT_EQ (k.step(), move.expectedStep) << "after (" << move.dx << ", " << move.dy << ")";
            EXPECT_EQ (k.knob.isFineMode(), move.shift);
        }

        k.mouse.release (k.centre);
    }
}

TEST (PluginParameterSlider, DragIsMeasuredInTopLevelLogicalPixelsAtEveryScale)
{
    // The same 40 logical pixels move the value by 0.1 whether the window is
    // shown at scale 1 or 2.
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        LookAndFeel_KR lookAndFeel;
        PluginParameter parameter ("p", "Param", "", 1001, 0.0f, 1.0f, 0.5f);
        juce::Component window;
        PluginParameterSlider knob (&parameter);
        knob.setLookAndFeel (&lookAndFeel);
        window.addAndMakeVisible (knob);
        knob.setBounds (20, 20, 60, 80);
        window.setTransform (juce::AffineTransform::scale (scale));
        krtest::ScopedOnDesktop onDesktop (window, { 0, 0, 200, 200 });
        krtest::PeerMouse mouse (knob);

        mouse.press ({ 30.0f, 30.0f });
        // 40 px x 0.0025 = 0.1, which is 100 of the 1000 intervals: 500 becomes 600. Counted in
        // physical pixels, scale 2 would double the travel and end at 700.
        mouse.dragTo ({ 30.0f, -10.0f });
        EXPECT_EQ (parameter.getStepIndex(), 600);
        mouse.release ({ 30.0f, -10.0f });
        knob.setLookAndFeel (nullptr);
    }
}

// A knob whose drags arrive as touch input, through the input-type seam.
struct TouchKnob : PluginParameterSlider
{
    using PluginParameterSlider::PluginParameterSlider;
    void mouseDrag (const juce::MouseEvent& e) override { dragWithInputType (e, InputType::touch); }
};

TEST (PluginParameterSlider, TouchFineDragMovesAQuarterOfTheHorizontalDistanceAtTheFineRate)
{
    struct Case
    {
        const char* what;
        InputType input;
        bool fineDragEnabled;
        int dx, dy;
        int expectedStep;
    };

    // The fine rows count a quarter of the horizontal travel: 400 / 4 = 100 px, x 0.0005 = 0.05,
    // or 50 steps from 500. The rows on the ordinary rule need a tenth of that distance for twice
    // the change: 40 x 0.0025 = 0.1, or 100 steps.
    const Case cases[] = {
        { "pen, enabled, horizontal: 400 px / 4 * 0.0005 = 0.05", InputType::pen, true, 400, 0, 550 },
        { "pen, enabled, leftwards", InputType::pen, true, -400, 0, 450 },
        { "pen, enabled, horizontal start ignores later vertical movement", InputType::pen, true, 400, -40, 550 },
        { "pen, enabled, vertical start: the ordinary rule", InputType::pen, true, 0, -40, 600 },
        { "pen, not enabled: the ordinary rule", InputType::pen, false, 40, 0, 600 },
        { "mouse, enabled: unchanged", InputType::mouse, true, 40, 0, 600 },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        Knob k (1001, 0.0f, 1.0f, 0.5f, row.input);

        if (row.fineDragEnabled)
            k.knob.enableTouchFineDrag();

        k.mouse.press (k.centre);

        // The first movement decides the direction; 2 px stay within the step.
        const auto first = juce::Point<float> (row.dx != 0 ? (row.dx > 0 ? 2.0f : -2.0f) : 0.0f,
                                               row.dx != 0 ? 0.0f : (row.dy > 0 ? 2.0f : -2.0f));
        // A move of its own, because the direction is decided once and then kept for the drag. In
        // the rows on the ordinary rule these 2 px are already worth 5 steps; the reference moves
        // along and the remaining 38 px add 95, so the total is still 600.
        k.mouse.dragTo (k.centre + first);
        k.mouse.dragTo (k.centre + juce::Point<float> ((float) row.dx, (float) row.dy));
        EXPECT_EQ (k.step(), row.expectedStep);
        k.mouse.release (k.centre);
    }

    {
        SCOPED_TRACE ("touch, through the input-type seam");
        LookAndFeel_KR lookAndFeel;
        PluginParameter parameter ("p", "Param", "", 1001, 0.0f, 1.0f, 0.5f);
        TouchKnob knob (&parameter);
        knob.setLookAndFeel (&lookAndFeel);
        knob.enableTouchFineDrag();
        krtest::ScopedOnDesktop onDesktop (knob, { 100, 100, 60, 80 });
        krtest::PeerMouse mouse (knob);
        mouse.press ({ 30.0f, 30.0f });
        mouse.dragTo ({ 32.0f, 30.0f });
        mouse.dragTo ({ 430.0f, 30.0f });
        EXPECT_EQ (parameter.getStepIndex(), 550);
        mouse.release ({ 430.0f, 30.0f });
        knob.setLookAndFeel (nullptr);
    }
}

TEST (PluginParameterSlider, WheelMovesAtLeastOneStepAndOpensNoGesture)
{
    struct Case
    {
        const char* what;
        int startStep;
        float deltaY, deltaX;
        bool shift;
        int expectedStep;
        bool written;
    };

    // 0.2 x 0.15 = 0.03, and 0.03 x 999 = 29.97 rounds to step 30. A change smaller than one step
    // is raised to one step in the direction of the wheel. 1.0e-39 is not zero but lies below the
    // smallest normal float, and it counts as no movement.
    const Case cases[] = {
        { "Shift and 0.01 is too small for a step of 1/999, still one step up", 500, 0.01f, 0.0f, true, 501, true },
        { "the same downwards", 500, -0.01f, 0.0f, true, 499, true },
        { "without Shift 0.15 per unit: 0.2 moves 0.03 of the range", 0, 0.2f, 0.0f, false, 30, true },
        { "the horizontal delta counts when the vertical one is exactly 0", 500, 0.0f, 0.01f, true, 501, true },
        { "at the last step upward nothing is written", 999, 0.5f, 0.0f, false, 999, false },
        { "at step 0 downward nothing is written", 0, -0.5f, 0.0f, false, 0, false },
        { "a delta of about 0 is ignored", 500, 1.0e-39f, 0.0f, false, 500, false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        Knob k (1000, 0.0f, 1.0f, 0.0f);
        k.setStep (row.startStep);
        k.mouse.keyModifiers = row.shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys();
        k.mouse.wheel (k.centre, row.deltaY, row.deltaX);

        EXPECT_EQ (k.step(), row.expectedStep);
        // Neither b nor e may appear: the wheel writes the value without a gesture, and when it
        // pushes outwards at an end of the range it does not write at all.
        EXPECT_EQ (k.host.events, row.written ? "v" : "");
    }
}

TEST (PluginParameterSlider, EveryPressIsOneGestureAndTheResetIsWrittenInsideOne)
{
    struct Case
    {
        const char* what;
        std::function<void (Knob&)> act;
        const char* expectedHostEvents;
        int expectedStep;
    };

    // Each 20 px move is 0.05 of the range and one write, so the drag logs two v on the way from
    // 700 through 750 to 800. The default 0.25 is step 250. On a double-click the two presses have
    // closed their own gestures before the reset opens a third.
    const Case cases[] = {
        { "a click", [] (Knob& k)
          { k.mouse.click (k.centre); },
          "be", 700 },
        { "a press, a drag of 40 px up and a release",
          [] (Knob& k)
          {
              k.mouse.press (k.centre);
              k.mouse.dragTo (k.centre + juce::Point<float> (0.0f, -20.0f));
              k.mouse.dragTo (k.centre + juce::Point<float> (0.0f, -40.0f));
              k.mouse.release (k.centre);
          },
          "bvve", 800 },
        { "a double-click: two presses, then the reset to the default inside its own gesture",
          [] (Knob& k)
          { k.mouse.doubleClick (k.centre); },
          "bebebve", 250 },
        { "Alt+click resets inside one gesture",
          [] (Knob& k)
          {
              k.mouse.keyModifiers = juce::ModifierKeys::altModifier;
              k.mouse.click (k.centre);
          },
          "bve", 250 },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        Knob k (1001, 0.0f, 1.0f, 0.25f);
        k.setStep (700);
        row.act (k);
        EXPECT_EQ (k.host.events, row.expectedHostEvents);
        EXPECT_EQ (k.step(), row.expectedStep);
    }
}

TEST (PluginParameterSlider, PressRunsTheCallbackAndThePressAnimation)
{
    krtest::ManualClock clock;
    Knob k (101, 0.0f, 1.0f, 0.0f);
    int presses = 0;
    k.knob.onMouseDown = [&]
    { ++presses; };

    k.mouse.press (k.centre);
    EXPECT_EQ (presses, 1);
    EXPECT_EQ (k.knob.animationValue, -1.0f);
    k.mouse.release (k.centre);
    EXPECT_EQ (k.knob.animationType, MouseEventAnimator::release);
}

TEST (PluginParameterSlider, HostChangesMoveTheKnobWithoutWritingBack)
{
    Knob k (101, -50.0f, 50.0f, 0.0f);
    int valueChangedCallbacks = 0;
    k.knob.onValueChange = [&]
    { ++valueChangedCallbacks; };

    // 0.75 of the range -50 to 50 is 25. setValue leaves the host log empty, and so must the
    // knob's own update: if it wrote back, the host would see an echo of its own change.
    k.parameter.setValue (0.75f); // the host's own write
    k.parameter.dispatchPendingMessages();
    EXPECT_DOUBLE_EQ (k.knob.getValue(), 25.0);
    EXPECT_EQ (valueChangedCallbacks, 0);
    EXPECT_EQ (k.host.events, "");

    // A change on another thread only shows once the message thread has run.
    std::thread audio ([&]
                       { k.parameter.setStepIndex (10); });
    // After the join the parameter already holds step 10, which is -50 + 10 = -40, yet the knob
    // still shows 25: it is updated on the message thread, which has not dispatched anything
    // since.
    audio.join();
    EXPECT_DOUBLE_EQ (k.knob.getValue(), 25.0);
    // A message-thread timer posts it, as late as a loaded machine runs it.
    krtest::pumpMessagesUntil ([&] { return std::abs (k.knob.getValue() + 40.0) < 1.0e-9; }, 5000);
    EXPECT_DOUBLE_EQ (k.knob.getValue(), -40.0);
    EXPECT_EQ (valueChangedCallbacks, 0);

    // A change message of another broadcaster changes nothing.
    PluginParameter other ("q", "Other", "", 101, -50.0f, 50.0f, 0.0f);
    // Step 90 would be 40.0, so a knob that took its value from whichever broadcaster called it
    // would show that.
    other.setStepIndex (90);
    k.knob.changeListenerCallback (&other);
    EXPECT_DOUBLE_EQ (k.knob.getValue(), -40.0);
}

TEST (PluginParameterSlider, UnboundKnobIsDisabledAndBindingSetsRangeDefaultAndValue)
{
    LookAndFeel_KR lookAndFeel;
    PluginParameterSlider knob (nullptr, "Drive");
    knob.setLookAndFeel (&lookAndFeel);
    krtest::ScopedOnDesktop onDesktop (knob, { 100, 100, 60, 80 });
    krtest::PeerMouse mouse (knob);

    EXPECT_FALSE (knob.isEnabled());
    // The baseline for an unbound knob: wheel and drag must leave it as it is, as there is no
    // parameter to write to.
    const auto valueBefore = knob.getValue();
    mouse.wheel ({ 30.0f, 30.0f }, 1.0f);
    mouse.press ({ 30.0f, 30.0f });
    mouse.dragTo ({ 30.0f, -100.0f });
    mouse.release ({ 30.0f, -100.0f });
    EXPECT_EQ (knob.getValue(), valueBefore);

    PluginParameter parameter ("gain", "Gain", "dB", 49, -12.0f, 12.0f, 3.0f);
    // Set before binding, so setParameter has to fetch the current value as well as the range: the
    // interval is 24 / 48 = 0.5 and step 40 is -12 + 40 x 0.5 = 8, not the default 3.
    parameter.setStepIndex (40);
    knob.setParameter (&parameter);

    EXPECT_TRUE (knob.isEnabled());
    EXPECT_DOUBLE_EQ (knob.getMinimum(), -12.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), 12.0);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.5);
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 3.0);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (knob.getValue(), 8.0);
    EXPECT_EQ (knob.getName(), "Gain");
    EXPECT_EQ (knob.getComponentID(), "gain");

    // 0.01 x 0.15 x 48 is about 0.07 of a step, so the one-step minimum applies: 40 becomes 41.
    mouse.wheel ({ 30.0f, 30.0f }, 0.01f);
    EXPECT_EQ (parameter.getStepIndex(), 41);

    knob.setParameter (nullptr);
    EXPECT_FALSE (knob.isEnabled());
    knob.setLookAndFeel (nullptr);
}

TEST (PluginParameterSlider, ConstructionSettings)
{
    PluginParameter parameter ("p", "Param", "", 11, 0.0f, 10.0f, 0.0f);
    PluginParameterSlider named (&parameter, "Cutoff");
    PluginParameterSlider plain (&parameter);

    EXPECT_EQ (named.getName(), "Cutoff");
    EXPECT_EQ (plain.getName(), "Param");
    EXPECT_EQ (plain.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (plain.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_FALSE (plain.isTextBoxEditable());
    EXPECT_EQ (plain.getTextBoxWidth(), 100);
    EXPECT_EQ (plain.getTextBoxHeight(), 20);
    EXPECT_FALSE (plain.getVelocityBasedMode());
    EXPECT_TRUE (plain.isOpaque());
    EXPECT_NE (plain.getCachedComponentImage(), nullptr);

    // The float literals, not 1.35 * pi in double rounded afterwards.
    const auto rotary = plain.getRotaryParameters();
    EXPECT_EQ (rotary.startAngleRadians, 4.2411504f);
    EXPECT_EQ (rotary.endAngleRadians, 8.325221f);
    EXPECT_TRUE (rotary.stopAtEnd);
}

TEST (PluginParameterSlider, ValueTextIsCutToFiveCharactersBeforeTheLabel)
{
    // 2000 / 20000 makes steps of 0.1, hence one decimal; the texts below depend on that.
    PluginParameter parameter ("f", "Freq", "Hz", 20001, 0.0f, 2000.0f, 0.0f);
    ASSERT_EQ (parameter.getDecimals(), 1);
    PluginParameterSlider knob (&parameter);

    // With one decimal the number has six characters and is cut to "1234.", point included, before
    // the label is added; "12.0" has four and stays whole.
    EXPECT_EQ (knob.getTextFromValue (1234.567), "1234.Hz");
    EXPECT_EQ (knob.getTextFromValue (12.0), "12.0Hz");

    // Text to value gives the real value a juce::Slider expects, not the host's
    // normalised one.
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("500.5 Hz"), 500.5);

    // The knob angle shows the normalised position of the nearest step.
    EXPECT_NEAR (knob.valueToProportionOfLength (500.0), 0.25, 1.0e-6);
    EXPECT_NEAR (knob.proportionOfLengthToValue (0.25), 500.0, 1.0e-3);

    parameter.setRealValue (1234.5f);
    parameter.dispatchPendingMessages();
    // The text box is the knob's first child, and its text must be shortened in the same way as
    // that of getTextFromValue.
    auto* box = dynamic_cast<juce::Label*> (knob.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getText(), "1234.Hz");
}

TEST (PluginParameterSlider, AKnobWithoutTextBoxSwapsItsNameForTheValueWhileHovered)
{
    // The name row of a named knob equals the row of the same knob unnamed (an
    // unnamed knob always shows the value) exactly while the pointer is over it.
    krtest::ManualClock clock;
    LookAndFeel_KR lookAndFeel;
    PluginParameter parameter ("p", "Param", "%", 101, 0.0f, 100.0f, 42.0f);
    PluginParameterSlider knob (&parameter);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 60, 16);
    knob.setLookAndFeel (&lookAndFeel);
    krtest::ScopedOnDesktop onDesktop (knob, { 100, 100, 60, 76 });
    krtest::PeerMouse mouse (knob);

    // Paints the knob with and without a name and compares the name row pixel by pixel. Each call
    // sets both names itself, so it does not depend on what an earlier call left.
    auto nameRowNamedEqualsUnnamed = [&]
    {
        knob.setName ("Mix");
        const auto named = krtest::paintToImage (knob);
        knob.setName ({});
        const auto unnamed = krtest::paintToImage (knob);

        // The knob is 76 px high and its name row takes the lowest 16, so y runs from 60 to 75;
        // the dial above is not compared.
        for (int y = 60; y < 76; ++y)
            for (int x = 0; x < 60; ++x)
                if (named.getPixelAt (x, y) != unnamed.getPixelAt (x, y))
                    return false;

        return true;
    };

    EXPECT_FALSE (nameRowNamedEqualsUnnamed());

    mouse.moveTo ({ 30.0f, 30.0f });
    ASSERT_TRUE (knob.isMouseOverOrDragging());
    EXPECT_TRUE (nameRowNamedEqualsUnnamed());

    mouse.leave();
    EXPECT_FALSE (nameRowNamedEqualsUnnamed());
    knob.setLookAndFeel (nullptr);
}
} // namespace

namespace
{
TEST (PluginParameterSlider, CursorRuleRows)
{
    LookAndFeel_KR lookAndFeel;
    PluginParameter parameter ("p", "Param", "", 11, 0.0f, 10.0f, 0.0f);
    PluginParameterSlider bound (&parameter);
    PluginParameterSlider unbound (nullptr);
    AnimatedLabel textBox;

    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (bound) == juce::MouseCursor::PointingHandCursor) << "a knob is a slider";
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (unbound) == juce::MouseCursor::NormalCursor) << "an unbound knob is disabled";
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (textBox) == juce::MouseCursor::PointingHandCursor) << "a text box is a label";
}
} // namespace

namespace
{
TEST (PluginParameterSlider, AKnobDisabledDuringADragStillEndsTheGesture)
{
    Knob k (101, 0.0f, 1.0f, 0.0f);
    k.mouse.press (k.centre);
    // 40 x 0.0025 = 0.1, which is step 10 of 100; another 40 px after disabling would have made it
    // 20.
    k.mouse.dragTo (k.centre + juce::Point<float> (0.0f, -40.0f));
    k.knob.setEnabled (false);
    k.mouse.dragTo (k.centre + juce::Point<float> (0.0f, -80.0f));
    // The release must still be handled on the disabled knob: a gesture left open would leave the
    // host waiting for its end.
    k.mouse.release (k.centre);

    EXPECT_EQ (k.host.gestures(), "be");
    EXPECT_EQ (k.step(), 10) << "no drag step while disabled";
    EXPECT_FALSE (k.knob.isFineMode());
}

TEST (PluginParameterSlider, TextBoxJustificationFollowsTheWidthTheKnobIsLaidOutAt)
{
    // Layouts set the text box style for the new size first and the bounds
    // second, so the box is made while the knob still has its old width. The
    // knob must end with the justification a knob made at the new width has.
    using S = juce::Slider;
    struct Row
    {
        const char* why;
        S::TextEntryBoxPosition box;
        int oldWidth, boxWidth, newWidth;
        juce::Justification expected;
    } rows[] = {
        { "shrunk to the box width (a smaller window): centred, not left", S::TextBoxBelow, 120, 90, 90, juce::Justification::centred },
        { "grown to the box width (a larger window): centred", S::TextBoxBelow, 60, 90, 90, juce::Justification::centred },
        { "grown wider than the box: left", S::TextBoxBelow, 60, 90, 150, juce::Justification::centredLeft },
        { "wider than the box above: right", S::TextBoxAbove, 40, 50, 200, juce::Justification::centredRight },
        { "shrunk below a box above: centred", S::TextBoxAbove, 200, 50, 40, juce::Justification::centred },
    };
    LookAndFeel_KR lookAndFeel;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        PluginParameter parameter ("p", "Param", "", 101, 0.0f, 100.0f, 50.0f);
        PluginParameterSlider knob (&parameter);
        knob.setLookAndFeel (&lookAndFeel);
        knob.setSize (row.oldWidth, 120);
        // The box is created at the old width here, so the justification it gets can be out of
        // date and must be chosen again by the next setSize.
        knob.setTextBoxStyle (row.box, false, row.boxWidth, 20);
        knob.setSize (row.newWidth, 120);

        auto* box = dynamic_cast<AnimatedLabel*> (knob.getChildComponent (0));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getJustificationType().getFlags(), row.expected.getFlags());

        // The same knob made at the new width: the reference.
        PluginParameterSlider fresh (&parameter);
        // Here the size comes first, so the box is made at its final width. Comparing against it,
        // besides the table, ties both layout orders to the same result.
        fresh.setSize (row.newWidth, 120);
        fresh.setLookAndFeel (&lookAndFeel);
        fresh.setTextBoxStyle (row.box, false, row.boxWidth, 20);
        auto* freshBox = dynamic_cast<AnimatedLabel*> (fresh.getChildComponent (0));
        ASSERT_NE (freshBox, nullptr);
        EXPECT_EQ (box->getJustificationType().getFlags(), freshBox->getJustificationType().getFlags());
        fresh.setLookAndFeel (nullptr);
        knob.setLookAndFeel (nullptr);
    }
}
} // namespace
