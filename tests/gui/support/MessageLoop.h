#pragma once

#include <common/MessagePump.h>

#include <functional>

namespace krtest
{
/** Runs the message loop in short slices until the condition holds or the
    time is up; returns the condition's last value. Changes made off the message
    thread reach listeners from a timer, so they need the loop to run; changes
    made on it can be delivered at once with dispatchPendingMessages(). */
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    return pumpMessagesUntil (condition, timeoutMs) || condition();
}
} // namespace krtest
