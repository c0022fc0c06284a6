/*
 * Keeps a locked list of parameters and, on each timer tick, sends a change message for those
 * whose pending flag is raised. Several changes between two ticks merge into one message.
 */
#include "ParameterChangeDispatcher.h"

#include "PluginParameter.h"

ParameterChangeDispatcher::ParameterChangeDispatcher()
{
    startTimer (15);
}

ParameterChangeDispatcher::~ParameterChangeDispatcher()
{
    stopTimer();
}

void ParameterChangeDispatcher::add (PluginParameter* parameter)
{
    const juce::ScopedLock scopedLock (lock);
    parameters.addIfNotAlreadyThere (parameter);
}

// Waits for a dispatch running on another thread, so that loop no longer uses the pointer once
// this returns.
void ParameterChangeDispatcher::remove (PluginParameter* parameter)
{
    const juce::ScopedLock scopedLock (lock);
    parameters.removeFirstMatchingValue (parameter);
}

void ParameterChangeDispatcher::dispatchPending()
{
    const juce::ScopedLock scopedLock (lock);

    // The plain load spares idle parameters an atomic write. Clearing before sending lets a later
    // change raise the flag again.
    for (auto* parameter : parameters)
        if (parameter->changePending.load (std::memory_order_relaxed)
            && parameter->changePending.exchange (false, std::memory_order_acquire))
            parameter->sendChangeMessage();
}

void ParameterChangeDispatcher::timerCallback()
{
    dispatchPending();
}
