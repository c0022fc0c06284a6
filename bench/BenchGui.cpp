#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "BenchGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if KR_BENCH_HAVE_X_ERROR_HANDLER
 #include <XErrorHandler.h>
#endif

#include <cstdlib>
#include <ctime>
#include <memory>

namespace juce
{
// The step of JUCE's own blocking message loop (MessageManager::runDispatchLoop):
// waits for the next event and dispatches it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
std::unique_ptr<juce::ScopedJuceInitialiser_GUI>& benchGui()
{
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> instance;
    return instance;
}
} // namespace

void ensureBenchGui()
{
    auto& gui = benchGui();
    if (gui != nullptr)
        return;
    setenv ("KR_NO_UPDATE_CHECK", "1", 1);
#if KR_BENCH_HAVE_X_ERROR_HANDLER
    kr::render::installXErrorHandler();
#endif
    gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void shutdownBenchGui()
{
    benchGui().reset();
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

double benchNowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void benchSleepUntilMs (double t)
{
    const double wait = t - benchNowMs();
    if (wait > 0)
        std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
}

void runBenchMessageLoop (juce::ComponentPeer* peer, double milliseconds)
{
    const double end = benchNowMs() + milliseconds;
    while (benchNowMs() < end)
    {
        juce::Timer::callPendingTimersSynchronously();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        if (peer != nullptr)
            peer->performAnyPendingRepaintsNow();
        benchSleepUntilMs (benchNowMs() + 2.0);
    }
}

LoopLoad measureBenchMessageLoop (juce::ComponentPeer* peer, double milliseconds)
{
    const double cpu0 = threadCpuSeconds();
    const double wall0 = benchNowMs();
    runBenchMessageLoop (peer, milliseconds);
    const double wall = (benchNowMs() - wall0) * 0.001;
    return { (threadCpuSeconds() - cpu0) / wall, wall };
}

RealTimeAudio::RealTimeAudio (std::function<void()> playOneBlock, double blockMilliseconds, bool enabled)
{
    if (enabled)
        audio = std::thread ([this, play = std::move (playOneBlock), blockMilliseconds] {
            auto next = benchNowMs();
            while (running.load())
            {
                play();
                next += blockMilliseconds;
                benchSleepUntilMs (next);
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
    if (audio.joinable())
        audio.join();
}

unsigned long benchXRequestsSoFar()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    return display != nullptr ? NextRequest (display) : 0;
}

void runBenchDispatchLoop (double seconds, bool blocking)
{
    if (! blocking)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
        return;
    }
    const double end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}
