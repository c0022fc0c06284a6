/*
 * Polls a flag with a timer, so several requests between two polls lead to a single callback.
 */
#include "MessageThreadCall.h"

MessageThreadCall::MessageThreadCall (std::function<void()> callbackToRun, int pollIntervalMs)
    : callback (std::move (callbackToRun))
{
    startTimer (juce::jmax (1, pollIntervalMs));
}

MessageThreadCall::~MessageThreadCall()
{
    stopTimer();
}

void MessageThreadCall::handlePending()
{
    // Clearing before the call keeps a request made during the callback pending for the next poll.
    if (pending.exchange (false, std::memory_order_acq_rel) && callback != nullptr)
        callback();
}
