#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <thread>

/** What the showing-load benchmarks of the editors share: the message loop
    run by hand, and audio fed in real time from a thread of its own.

    runMessageLoop polls every 2 ms for the given time: due timers, posted
    messages, then the peer (when given) paints what was invalidated, as the
    message loop does. Its own cost, with no window, is what
    measureLoopOverhead gives, to be taken off an editor's figure. */
void runMessageLoop (juce::ComponentPeer* peer, double milliseconds);

/** The message thread's CPU time over the wall time of runMessageLoop, for
    the given time, after a stretch that is not counted (first paints, rates
    found); with no peer, the loop's own cost. */
double measureShowingShare (juce::ComponentPeer* peer, double settleMilliseconds, double milliseconds);

/** measureShowingShare with no window. */
double measureLoopOverhead (double milliseconds);

/** Calls a block function once per block period (blockSize samples at the
    sample rate) from a thread of its own until stopped or destroyed; does
    nothing when not enabled. */
class RealTimeAudio
{
public:
    RealTimeAudio (std::function<void()> playOneBlock, double blockMilliseconds, bool enabled);
    ~RealTimeAudio();

    void stop();

private:
    std::atomic<bool> running { true };
    std::thread audio;
};
