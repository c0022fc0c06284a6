// The hover and press animator, on a manual clock; timer ticks are called by
// hand so that every step is known.
#include <gui/mixins/MouseEventAnimator.h>

#include <ManualClock.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

namespace
{
// The animated value is 1 when hovered, 0 at rest and -1 when pressed. The class has to be a
// Component as well as an animator: the requests that come from input put an animator without a
// component to rest, as the Bare test at the end shows.
class AnimatedComponent : public juce::Component, public MouseEventAnimator
{
public:
    int repaints = 0;

    // As the widgets do: hover 150 ms, leave 300 ms, press at once, release 150 ms.
    void mouseEnter (const juce::MouseEvent& e) override { startFromMouseEvent (hover, 150, e); }
    void mouseExit (const juce::MouseEvent& e) override { startFromMouseEvent (rest, 300, e); }
    // A duration of 0 jumps to -1 without starting the timer.
    void mouseDown (const juce::MouseEvent& e) override { startFromMouseEvent (press, 0, e); }
    // A release heads for 1, the hovered value, and not for 0, because a mouse is still over the
    // widget when its button comes up.
    void mouseUp (const juce::MouseEvent& e) override { startFromMouseEvent (release, 150, e); }

private:
    void paint (juce::Graphics&) override {}
};

// An animated component that is showing: on the desktop, with a peer.
struct AnimatorFixture : public ::testing::Test
{
    AnimatorFixture()
        : onDesktop (component, { 10, 10, 100, 40 })
    {
    }

    // Calls the callback directly, whether or not the timer is running. The clock has to move
    // first, since a step is measured from the time read inside the callback.
    void tick (juce::int64 afterMs)
    {
        clock.advance (afterMs);
        component.timerCallback();
    }

    // Members are built in this order and destroyed in reverse: the clock is there before the
    // component and outlives it, and the component exists before onDesktop is given it and until
    // onDesktop is gone.
    krtest::ManualClock clock;
    AnimatedComponent component;
    krtest::ScopedOnDesktop onDesktop;
};

using MouseEventAnimatorTest = AnimatorFixture;
} // namespace

TEST_F (MouseEventAnimatorTest, AHoverOfOneHundredFiftyMillisecondsTakesThreeTicks)
{
    ASSERT_TRUE (component.isShowing());
    component.startAnimation (MouseEventAnimator::hover, 150);
    // Starting already counts as one 40 ms step, so the value is 40 / 150 with no time passed on
    // the clock.
    EXPECT_FLOAT_EQ (component.animationValue, 40.0f / 150.0f) << "one interval at once";
    EXPECT_TRUE (component.isTimerRunning());

    tick (40);
    EXPECT_FLOAT_EQ (component.animationValue, 80.0f / 150.0f);
    tick (40);
    EXPECT_FLOAT_EQ (component.animationValue, 120.0f / 150.0f);
    EXPECT_TRUE (component.isTimerRunning());
    // The steps add up to 160 ms of 150, so the value is cut off at the target. That is why the
    // next check can ask for exactly 1 and not for something close to it.
    tick (40);
    EXPECT_EQ (component.animationValue, 1.0f) << "exactly 1 at the end";
    EXPECT_FALSE (component.isTimerRunning());
}

TEST_F (MouseEventAnimatorTest, StepsFollowElapsedTimeAndIgnoreEarlyTicks)
{
    component.startAnimation (MouseEventAnimator::hover, 400);
    // 40 / 400 = 0.1, from the step made at the start.
    const float start = component.animationValue;
    tick (15);
    EXPECT_EQ (component.animationValue, start) << "15 ms after the last step: nothing";
    tick (5);
    EXPECT_EQ (component.animationValue, start) << "20 ms is not more than half an interval";
    // The ignored ticks lose no time, because elapsed time counts from the last step taken: 15 + 5
    // + 1 = 21 ms, just over half of the 40 ms interval, moves the value by 21 / 400 in one go.
    tick (1);
    EXPECT_FLOAT_EQ (component.animationValue, start + 21.0f / 400.0f) << "21 ms since the last step";
    tick (100);
    EXPECT_FLOAT_EQ (component.animationValue, start + 121.0f / 400.0f) << "a late tick catches up";
}

TEST_F (MouseEventAnimatorTest, ZeroAndOneMillisecondJumpToTheTarget)
{
    struct Row
    {
        juce::uint8 type;
        int duration;
        float from, target;
    };
    const Row rows[] = {
        { MouseEventAnimator::press, 0, 0.0f, -1.0f },
        { MouseEventAnimator::hover, 1, 0.0f, 1.0f },
        { MouseEventAnimator::release, 0, -1.0f, 1.0f },
        { MouseEventAnimator::rest, 1, 0.7f, 0.0f },
        { 7, 0, 0.3f, 0.3f }, // an unknown type keeps the value
    };
    for (const auto& row : rows)
    {
        // The value is set by hand, as an animation starts from wherever the value is.
        component.animationValue = row.from;
        component.startAnimation (row.type, row.duration);
        // The type is a juce::uint8, which a stream would print as a character, hence the cast.
        EXPECT_EQ (component.animationValue, row.target) << (int) row.type;
        EXPECT_FALSE (component.isTimerRunning());
        // The type is recorded even when it is unknown and even when the jump is already over.
        EXPECT_EQ (component.animationType, row.type);
    }
}

TEST_F (MouseEventAnimatorTest, FadeToRestFromPressedTakesItsDurationAndFromRestEndsAtOnce)
{
    component.jumpToPressed();
    ASSERT_EQ (component.animationValue, -1.0f);
    component.fadeToRest (300);
    // The count starts at 80 because fadeToRest has made the first 40 ms step and the tick in the
    // loop adds another. Six ticks lead to 280 ms, where the value is -1 + 280 / 300, still just
    // below 0.
    for (int elapsed = 80; elapsed < 300; elapsed += 40)
    {
        tick (40);
        ASSERT_LT (component.animationValue, 0.0f) << elapsed << " ms";
        ASSERT_TRUE (component.isTimerRunning());
    }
    tick (40); // 320 ms in all
    EXPECT_EQ (component.animationValue, 0.0f);
    EXPECT_FALSE (component.isTimerRunning());

    component.fadeToRest (300);
    EXPECT_EQ (component.animationValue, 0.0f) << "from 0 the first step ends it";
    EXPECT_FALSE (component.isTimerRunning());
}

TEST_F (MouseEventAnimatorTest, TheCompletionCallbackRunsOnceAndIsEmptied)
{
    int calls = 0;
    component.startAnimation (MouseEventAnimator::hover, 100);
    // Set after the start on purpose: the first step runs inside startAnimation while the timer is
    // still stopped, and a callback already in place would be used up there.
    component.onAnimationFinished = [&calls]
    { ++calls; };
    tick (40);
    EXPECT_EQ (calls, 0) << "still running";
    // The steps now add up to 120 ms of 100, so the animation ends and the callback runs.
    tick (40);
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (component.onAnimationFinished);

    // Goes from 1 back to 0 and ends with the tick of 100 ms, so there is a second finish that
    // could have called it.
    component.startAnimation (MouseEventAnimator::rest, 100);
    tick (100);
    EXPECT_EQ (calls, 1) << "a second animation does not call it again";
}

TEST_F (MouseEventAnimatorTest, ACallbackSetOnAStoppedAnimatorFiresAtTheFirstStep)
{
    int calls = 0;
    component.onAnimationFinished = [&calls]
    { ++calls; };
    component.startAnimation (MouseEventAnimator::hover, 150);
    // The value is only 40 / 150 at this point, so the call does not mean that the target was
    // reached.
    EXPECT_EQ (calls, 1) << "the first step runs before the timer starts";
}

TEST_F (MouseEventAnimatorTest, ADisabledOrHiddenOwnerNeverAnimates)
{
    // Three ways to ask for a change, each of which has to check the owner for itself.
    const auto request = [this] (int which)
    {
        switch (which)
        {
            case 0: component.startFromInputType (MouseEventAnimator::hover, 150, juce::MouseInputSource::InputSourceType::mouse); break;
            case 1: component.fadeToRest (300); break;
            default: component.jumpToPressed(); break;
        }
    };

    for (int which = 0; which < 3; ++which)
        for (bool hide : { false, true })
        {
            component.setEnabled (true);
            component.setVisible (true);
            // The pass before left the value at 0, so a press over 400 ms is still on its way to
            // -1 and its timer runs. Without a running animation the checks below could not tell a
            // stop from a request that was ignored.
            component.startAnimation (MouseEventAnimator::press, 400);
            ASSERT_TRUE (component.isTimerRunning());
            if (hide)
                component.setVisible (false);
            else
                component.setEnabled (false);

            request (which);
            // A refused request also ends the animation in progress and resets value and type, so
            // a widget that is disabled or hidden does not stay half pressed.
            EXPECT_FALSE (component.isTimerRunning()) << which << hide;
            EXPECT_EQ (component.animationValue, 0.0f);
            EXPECT_EQ (component.animationType, MouseEventAnimator::rest);
        }
}

TEST_F (MouseEventAnimatorTest, ADisabledParentStopsTheAnimation)
{
    juce::Component parent;
    // The child itself stays enabled and visible; only its parent is disabled, so a check of the
    // child's own flag alone would let the hover through.
    AnimatedComponent child;
    parent.addAndMakeVisible (child);
    child.setBounds (0, 0, 20, 20);
    krtest::ScopedOnDesktop parentOnDesktop (parent, { 200, 10, 50, 50 });
    parent.setEnabled (false);
    child.startFromInputType (MouseEventAnimator::hover, 150, juce::MouseInputSource::InputSourceType::mouse);
    EXPECT_EQ (child.animationValue, 0.0f);
    EXPECT_FALSE (child.isTimerRunning());
}

TEST_F (MouseEventAnimatorTest, TouchHasNoHoverAndReleasesToRestOverThreeHundredMilliseconds)
{
    using Type = juce::MouseInputSource::InputSourceType;
    for (auto input : { Type::touch, Type::pen })
    {
        // The pass before ends shortly after a release, at about -0.87, so the next input type
        // needs a new start from 0.
        component.resetAnimation();
        component.startFromInputType (MouseEventAnimator::hover, 150, input);
        EXPECT_EQ (component.animationValue, 0.0f) << "hover does nothing";
        EXPECT_FALSE (component.isTimerRunning());

        component.startFromInputType (MouseEventAnimator::press, 0, input);
        EXPECT_EQ (component.animationValue, -1.0f);

        component.startFromInputType (MouseEventAnimator::release, 150, input);
        EXPECT_EQ (component.animationType, MouseEventAnimator::rest);
        EXPECT_EQ (component.durationMs, 300) << "whatever the widget asked for";
        EXPECT_FLOAT_EQ (component.animationValue, -1.0f + 40.0f / 300.0f);
    }
}

TEST_F (MouseEventAnimatorTest, TheSameMouseRequestTwiceDoesNotRestart)
{
    component.startFromInputType (MouseEventAnimator::hover, 150, juce::MouseInputSource::InputSourceType::mouse);
    tick (40);
    const float value = component.animationValue;
    // A restart would add another first step at once, 40 / 150, so the unchanged value shows that
    // the request was dropped.
    component.startFromInputType (MouseEventAnimator::hover, 150, juce::MouseInputSource::InputSourceType::mouse);
    EXPECT_EQ (component.animationValue, value);
    component.startFromInputType (MouseEventAnimator::hover, 200, juce::MouseInputSource::InputSourceType::mouse);
    // The restart goes on from the current value, 80 / 150, and not from 0: about 0.533 + 0.2 =
    // 0.733.
    EXPECT_FLOAT_EQ (component.animationValue, value + 40.0f / 200.0f) << "another duration restarts";
}

TEST_F (MouseEventAnimatorTest, PeerMouseEventsDriveHoverPressAndRelease)
{
    krtest::PeerMouse mouse (component);
    mouse.moveTo (mouse.centre());
    EXPECT_FLOAT_EQ (component.animationValue, 40.0f / 150.0f) << "entering starts the hover";
    mouse.press (mouse.centre());
    EXPECT_EQ (component.animationValue, -1.0f);
    mouse.release (mouse.centre());
    EXPECT_EQ (component.animationType, MouseEventAnimator::release);
    // The manual clock does not move in this test, so each value is exactly the first step of its
    // animation.
    EXPECT_FLOAT_EQ (component.animationValue, -1.0f + 40.0f / 150.0f);
    mouse.leave();
    EXPECT_EQ (component.animationType, MouseEventAnimator::rest);
}

TEST_F (MouseEventAnimatorTest, APenReleaseReturnsToRestOverThreeHundredMilliseconds)
{
    krtest::PeerMouse pen (component, juce::MouseInputSource::InputSourceType::pen);
    pen.moveTo (pen.centre());
    EXPECT_EQ (component.animationValue, 0.0f) << "a pen has no hover";
    pen.press (pen.centre());
    EXPECT_EQ (component.animationValue, -1.0f);
    pen.release (pen.centre());
    EXPECT_EQ (component.animationType, MouseEventAnimator::rest);
    EXPECT_EQ (component.durationMs, 300);
    // The release has made one step of 40 ms, and six more bring it to 280 of 300 ms.
    for (int i = 0; i < 6; ++i)
        tick (40);
    EXPECT_LT (component.animationValue, 0.0f) << "still on its way after 280 ms";
    tick (40);
    EXPECT_EQ (component.animationValue, 0.0f);
    EXPECT_FALSE (component.isTimerRunning());
}

TEST (MouseEventAnimator, WithoutAComponentNothingAnimates)
{
    krtest::ManualClock clock;
    struct Bare : MouseEventAnimator
    {
    } bare;
    // Starts in a pressed state, so that the checks can tell a reset to rest from a request that
    // does nothing.
    bare.animationValue = -1.0f;
    bare.animationType = MouseEventAnimator::press;
    bare.startFromInputType (MouseEventAnimator::hover, 150, juce::MouseInputSource::InputSourceType::mouse);
    EXPECT_EQ (bare.animationValue, 0.0f);
    EXPECT_EQ (bare.animationType, MouseEventAnimator::rest);

    bare.startAnimation (MouseEventAnimator::hover, 150); // direct starts still run, with nothing to repaint
    EXPECT_FLOAT_EQ (bare.animationValue, 40.0f / 150.0f);
}

TEST (MouseEventAnimator, TheClockIsMonotonicWithoutATestClock)
{
    // Read between two readings of the millisecond counter, so that a thread
    // descheduled on a loaded machine does not widen the comparison.
    const double before = juce::Time::getMillisecondCounterHiRes();
    const auto first = MouseEventAnimator::getCurrentTimeMs();
    const double after = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (5);
    // Allows 1 ms less than the time slept.
    EXPECT_GE (MouseEventAnimator::getCurrentTimeMs(), first + 4);
    // Both limits are widened by 1 ms, which leaves room for a clock that counts whole
    // milliseconds against one that counts fractions.
    EXPECT_GE ((double) first, before - 1.0);
    EXPECT_LE ((double) first, after + 1.0);
}
