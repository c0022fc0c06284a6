/*
 * Runs the message loop by hand and turns the CPU time it uses into a share of wall time. Both the
 * measuring functions and the overhead figure go through the same loop, so their results can be
 * subtracted. The audio thread paces itself on the same millisecond clock.
 */
#include "ShowingLoop.h"

#include "BenchGui.h"

#include <chrono>

namespace
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void sleepUntilMs (double t)
{
    const double wait = t - nowMs();
    if (wait > 0)
        std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
}
} // namespace

void runMessageLoop (juce::ComponentPeer* peer, double milliseconds)
{
    const double end = nowMs() + milliseconds;
    while (nowMs() < end)
    {
        juce::Timer::callPendingTimersSynchronously();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        if (peer != nullptr)
            peer->performAnyPendingRepaintsNow();
        sleepUntilMs (nowMs() + 2.0);
    }
}

double measureShowingShare (juce::ComponentPeer* peer, double settleMilliseconds, double milliseconds)
{
    runMessageLoop (peer, settleMilliseconds);
    const double cpu0 = threadCpuSeconds();
    const double wall0 = nowMs();
    runMessageLoop (peer, milliseconds);
    // CPU seconds over wall seconds, hence the 0.001: 50 ms of CPU over 1000 ms gives 0.05.
    return (threadCpuSeconds() - cpu0) / ((nowMs() - wall0) * 0.001);
}

double measureLoopOverhead (double milliseconds)
{
    return measureShowingShare (nullptr, 0.0, milliseconds);
}

RealTimeAudio::RealTimeAudio (std::function<void()> playOneBlock, double blockMilliseconds, bool enabled)
{
    if (enabled)
        audio = std::thread ([this, play = std::move (playOneBlock), blockMilliseconds] {
            auto next = nowMs();
            while (running.load())
            {
                play();
                // Counted from the previous due time, not from now, so a late block is followed at
                // once by the next and the average rate holds.
                next += blockMilliseconds;
                sleepUntilMs (next);
            }
        });
}

RealTimeAudio::~RealTimeAudio()
{
    stop();
}

void RealTimeAudio::stop()
{
    running = false;
    // Not joinable when never enabled or already stopped, so the destructor may follow an explicit
    // stop.
    if (audio.joinable())
        audio.join();
}
