/*
 * Moves animationValue in timed steps toward the target of the current type. Pointer events are
 * filtered by owner state and input source before startAnimation either jumps to the target or
 * takes a first step and runs the timer. From then on timerCallback measures the time since
 * lastStepTimeMs, and step applies it, clamps at the target and stops the timer.
 */
#include "MouseEventAnimator.h"

namespace
{
// One clock shared by all animators, built at first use and so independent of the order of static
// initialisation.
std::function<juce::int64()>& timeSource()
{
    static std::function<juce::int64()> source;
    return source;
}

float targetOf (juce::uint8 type, float current)
{
    switch (type)
    {
        case MouseEventAnimator::rest: return 0.0f;
        case MouseEventAnimator::press: return -1.0f;
        case MouseEventAnimator::hover:
        case MouseEventAnimator::release: return 1.0f;
        // An unknown type keeps the current value, so a jump to it moves nothing.
        default: return current;
    }
}
} // namespace

MouseEventAnimator::~MouseEventAnimator()
{
    onAnimationFinished = nullptr;
    stopTimer();
}

juce::int64 MouseEventAnimator::getCurrentTimeMs()
{
    if (auto& source = timeSource())
        return source();
    return (juce::int64) juce::Time::getMillisecondCounterHiRes();
}

void MouseEventAnimator::setTimeSource (std::function<juce::int64()> source)
{
    timeSource() = std::move (source);
}

juce::Component* MouseEventAnimator::getOwner()
{
    return dynamic_cast<juce::Component*> (this);
}

bool MouseEventAnimator::ownerCanAnimate()
{
    auto* owner = getOwner();
    return owner != nullptr && owner->isEnabled() && owner->isShowing();
}

void MouseEventAnimator::startAnimation (juce::uint8 type, int duration)
{
    if (duration > 1)
    {
        animationType = type;
        durationMs = duration;
        // The first step below counts one interval in advance, so the widget reacts at once; the
        // timer's steps count from this moment.
        lastStepTimeMs = getCurrentTimeMs();
        // A swing that the first step already finishes needs no timer.
        if (! step (intervalMs))
            startTimer (intervalMs);
        return;
    }

    // The jump bypasses step, so onAnimationFinished is not called here and stays set.
    stopTimer();
    animationType = type;
    animationValue = targetOf (type, animationValue);
    durationMs = duration;
    lastStepTimeMs = getCurrentTimeMs();
    if (auto* owner = getOwner())
        owner->repaint();
}

bool MouseEventAnimator::step (juce::int64 elapsedMs)
{
    // The duration is for a distance of 1.0: at 150 ms, a 40 ms step moves about 0.27, and going
    // from -1 to +1 takes 300 ms.
    const float increment = (float) elapsedMs / (float) juce::jmax (1, durationMs);
    bool ended = false;

    switch (animationType)
    {
        case rest:
            // Rest can be approached from both sides, so the sign picks the direction, and
            // reaching or crossing 0 ends the swing. A value of exactly 0 takes the other branch
            // and ends at once.
            if (animationValue < 0.0f)
            {
                animationValue += increment;
                ended = animationValue >= 0.0f;
            }
            else
            {
                animationValue -= increment;
                ended = animationValue <= 0.0f;
            }
            if (ended)
                animationValue = 0.0f;
            break;

        case hover:
        case release:
            animationValue += increment;
            ended = animationValue >= 1.0f;
            if (ended)
                animationValue = 1.0f;
            break;

        case press:
            animationValue -= increment;
            ended = animationValue <= -1.0f;
            if (ended)
                animationValue = -1.0f;
            break;

        default:
            ended = true;
            break;
    }

    if (ended)
        stopTimer();

    if (auto* owner = getOwner())
        owner->repaint();

    // The timer is also stopped during the first step of a fresh swing, so a callback set
    // beforehand runs then, even if the swing goes on.
    if (! isTimerRunning() && onAnimationFinished)
    {
        // Emptied before the call, so the callback can set a successor without having it wiped
        // afterwards.
        auto finished = std::move (onAnimationFinished);
        onAnimationFinished = nullptr;
        finished();
    }
    return ended;
}

void MouseEventAnimator::timerCallback()
{
    const auto now = getCurrentTimeMs();
    const auto elapsed = now - lastStepTimeMs;
    // A callback 20 ms or less after the last step is skipped without moving lastStepTimeMs, so no
    // time is lost: callbacks at 15 and 45 ms give one step of 45.
    if (elapsed > intervalMs / 2)
    {
        lastStepTimeMs = now;
        step (elapsed);
    }
}

void MouseEventAnimator::startFromMouseEvent (juce::uint8 type, int duration, const juce::MouseEvent& event)
{
    startFromInputType (type, duration, event.source.getType());
}

void MouseEventAnimator::startFromInputType (juce::uint8 type, int duration, juce::MouseInputSource::InputSourceType inputType)
{
    if (! ownerCanAnimate())
    {
        stopAndReset();
        return;
    }

    // Stays true after the swing has ended, so a repeated event with the same type and duration
    // does not start it again.
    const bool alreadyRunning = animationType == type && durationMs == duration;
    if (inputType == juce::MouseInputSource::InputSourceType::mouse)
    {
        if (! alreadyRunning)
            startAnimation (type, duration);
        return;
    }

    // Touch and pen: no hover, and a release returns to rest.
    switch (type)
    {
        case press:
            if (! alreadyRunning)
                startAnimation (press, duration);
            break;
        case release:
            startAnimation (rest, 300);
            break;
        case rest:
            if (! alreadyRunning)
                startAnimation (rest, duration);
            break;
        default:
            break;
    }
}

void MouseEventAnimator::fadeToRest (int duration)
{
    if (ownerCanAnimate())
        startAnimation (rest, duration);
    else
        stopAndReset();
}

void MouseEventAnimator::jumpToPressed()
{
    if (ownerCanAnimate())
        startAnimation (press, 0);
    else
        stopAndReset();
}

void MouseEventAnimator::resetAnimation()
{
    stopTimer();
    animationType = rest;
    animationValue = 0.0f;
    if (auto* owner = getOwner())
        owner->repaint();
}

void MouseEventAnimator::stopAndReset()
{
    stopTimer();
    // Already at rest, so repeated events on a disabled widget cause no repaints.
    if (animationType == rest && animationValue == 0.0f)
        return;
    animationType = rest;
    animationValue = 0.0f;
    if (auto* owner = getOwner(); owner != nullptr && owner->isShowing())
        owner->repaint();
}
