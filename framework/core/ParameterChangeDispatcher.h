#pragma once

#include <juce_events/juce_events.h>

class PluginParameter;

/** Posts the change messages of parameters whose step changed off the message
    thread. Such a change only raises the parameter's pending flag (lock-free); a
    message-thread timer shared by all parameters of the process picks the flags
    up and sends the messages. One instance per process, through
    juce::SharedResourcePointer.
*/
class ParameterChangeDispatcher : private juce::Timer
{
public:
    ParameterChangeDispatcher();
    ~ParameterChangeDispatcher() override;

    void add (PluginParameter* parameter);
    void remove (PluginParameter* parameter);

    /** Sends the pending messages now; the timer calls it every 15 ms. */
    void dispatchPending();

private:
    void timerCallback() override;

    juce::CriticalSection lock;
    juce::Array<PluginParameter*> parameters;

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeDispatcher)
};
