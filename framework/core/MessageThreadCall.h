#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Runs a callback on the message thread after a request from any thread.

    request() only sets an atomic flag: no lock, no allocation and no system
    call, so the audio thread may use it (juce::AsyncUpdater would post a message
    from there, which locks the message queue). A message-thread timer picks the
    flag up and runs the callback there. */
class MessageThreadCall : private juce::Timer
{
public:
    explicit MessageThreadCall (std::function<void()> callbackToRun, int pollIntervalMs = 10);
    ~MessageThreadCall() override;

    void request() noexcept { pending.store (true, std::memory_order_release); }
    bool isPending() const noexcept { return pending.load (std::memory_order_acquire); }
    void cancel() noexcept { pending.store (false); }

    /** Message thread: runs the callback now when a request is pending. */
    void handlePending();

private:
    void timerCallback() override { handlePending(); }

    std::function<void()> callback;
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadCall)
};
