#pragma once

// Runs the message loop in short slices until a condition holds, instead of
// sleeping for a fixed time: fast when the condition comes quickly, and a
// clear failure (false) instead of a hang when it never comes.
#include <juce_events/juce_events.h>

namespace krtest
{
template <typename Condition>
bool pumpMessagesUntil (Condition&& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

/** Runs the message loop for a fixed time: for pauses that let something
    that must not happen show itself, and for teardown. */
inline void pumpMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace krtest
