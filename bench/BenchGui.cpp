// Starts JUCE's GUI once for the whole benchmark run, drives its message loop and weighs what a
// window costs in CPU time, X requests and wake-ups. measureAboveEmpty ties this together: it puts
// an empty window and then the real one on screen through BenchOnScreen, has
// ShowingFigures::measure weigh both, and reports the averages and their differences. measure
// reads running totals before and after a stretch of runBenchDispatchLoop and divides by the wall
// time. RealTimeAudio plays blocks meanwhile and tells its own CPU time, to be subtracted. The
// macro must stand before the JUCE include, which then brings in the Xlib declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "BenchGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if KR_BENCH_HAVE_X_ERROR_HANDLER
 #include <XErrorHandler.h>
#endif

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

#include <pthread.h>
#include <sys/resource.h>

namespace juce
{
// The step of JUCE's own blocking message loop (MessageManager::runDispatchLoop):
// waits for the next event and dispatches it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The pointer lives until after main, but shutdownBenchGui can end the object it holds earlier. It
// is null from then on, so its own destruction has nothing left to do.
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
    // This and the error handler come before the initialiser, so both are in place before any
    // window opens. The last argument replaces a value that is already set.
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
    // A deadline already past returns at once. The wait is cut to whole microseconds: 1.2345 ms
    // sleeps for 1234.
    const double wait = t - benchNowMs();
    if (wait > 0)
        std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
}

void runBenchMessageLoop (juce::ComponentPeer* peer, double milliseconds)
{
    const double end = benchNowMs() + milliseconds;
    while (benchNowMs() < end)
    {
        // Timers come first and painting last, so what a timer or message invalidates is painted
        // in the same turn. The 2 ms pause starts after the work: a turn that works for 3 ms lasts
        // about 5, and the run can pass its end by a turn.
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
    // Divides by the time really taken, since the loop can overrun. The thread's CPU clock stands
    // still while it sleeps: 0.15 s of CPU in 1.5 s gives 0.1.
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
                // Counted from the previous deadline, not from now, so delays do not add up. With
                // 10 ms blocks, one that takes 12 ms is followed at once by the next, whose
                // deadline is still 20 ms after the start.
                next += blockMilliseconds;
                benchSleepUntilMs (next);
            }
        });
    // Without a started thread there is no handle to ask for a clock, and cpuSeconds then stays at
    // 0.
    if (audio.joinable())
        hasClock = pthread_getcpuclockid (audio.native_handle(), &clock) == 0;
}

RealTimeAudio::~RealTimeAudio()
{
    stop();
}

// The thread looks at the flag once per block, so the join can last a block's playing and
// sleeping. A second call, as from the destructor, finds nothing to join.
void RealTimeAudio::stop()
{
    running = false;
    if (audio.joinable())
        audio.join();
    hasClock = false; // the thread's clock ends with it
}

// Reads the audio thread's clock from another thread. The value falls back to 0 after stop, so the
// audio has to keep running throughout a measurement that takes differences.
double RealTimeAudio::cpuSeconds() const
{
    if (! hasClock)
        return 0.0;
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

namespace
{
/** The X server's process (the Xvfb that DISPLAY names), found once; 0 when
    there is none to be found. */
int xServerProcess()
{
    // The search runs on the first call only, and a result of 0 is kept as well: a server started
    // later is not noticed.
    static const int pid = [] {
        const char* display = std::getenv ("DISPLAY");
        if (display == nullptr)
            return 0;
        const juce::String name (display);
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            if (! entry.getFileName().containsOnly ("0123456789"))
                continue;
            // The command line: arguments ended by zero bytes (a file of
            // /proc tells no size, so it is read to its end).
            std::ifstream in (entry.getChildFile ("cmdline").getFullPathName().toStdString(), std::ios::binary);
            juce::StringArray arguments;
            for (std::string argument; std::getline (in, argument, '\0');)
                arguments.add (juce::String::fromUTF8 (argument.c_str()));
            // The display has to be an argument of its own, so ":9" does not match a server
            // started with ":99".
            if (arguments.size() > 1 && arguments[0].endsWith ("Xvfb") && arguments.contains (name))
                return entry.getFileName().getIntValue();
        }
        return 0;
    }();
    return pid;
}

long processBlockingWaits()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}
} // namespace

double benchXServerCpuSeconds()
{
    const int pid = xServerProcess();
    if (pid == 0)
        return 0.0;
    double seconds = 0.0;
    for (const auto& task : juce::File ("/proc/" + juce::String (pid) + "/task").findChildFiles (juce::File::findDirectories, false))
    {
        std::ifstream in (task.getChildFile ("schedstat").getFullPathName().toStdString());
        double nanoseconds = 0.0;
        // The first number of schedstat is the thread's time on a CPU in nanoseconds. A thread
        // that ended after the listing cannot be read and adds nothing.
        if (in >> nanoseconds)
            seconds += 1.0e-9 * nanoseconds;
    }
    return seconds;
}

ShowingFigures ShowingFigures::measure (double seconds, bool blocking, const std::function<double()>& audioCpuSeconds)
{
    // Calling an empty std::function would throw, so a missing one counts as no audio.
    const auto audioCpu = [&audioCpuSeconds] { return audioCpuSeconds ? audioCpuSeconds() : 0.0; };
    const double p0 = processCpuSeconds(), a0 = audioCpu(), x0 = benchXServerCpuSeconds();
    const auto r0 = benchXRequestsSoFar();
    const auto v0 = processBlockingWaits();
    const double t0 = threadCpuSeconds();
    const double w0 = benchNowMs();
    runBenchDispatchLoop (seconds, blocking);
    const double wall = (benchNowMs() - w0) * 0.001;
    const double audioUsed = audioCpu() - a0;

    ShowingFigures f;
    // With 0.5 s of process CPU, 0.3 s of it audio, over 2 s of wall time, this is 0.1.
    f.process = (processCpuSeconds() - p0 - audioUsed) / wall;
    f.messageThread = (threadCpuSeconds() - t0) / wall;
    f.xServer = (benchXServerCpuSeconds() - x0) / wall;
    f.xRequestsPerSecond = (double) (benchXRequestsSoFar() - r0) / wall;
    f.wakeUpsPerSecond = (double) (processBlockingWaits() - v0) / wall;
    return f;
}

void ShowingFigures::add (const ShowingFigures& other)
{
    process += other.process;
    messageThread += other.messageThread;
    xServer += other.xServer;
    xRequestsPerSecond += other.xRequestsPerSecond;
    wakeUpsPerSecond += other.wakeUpsPerSecond;
}

void ShowingFigures::divide (int n)
{
    process /= n;
    messageThread /= n;
    xServer /= n;
    xRequestsPerSecond /= n;
    wakeUpsPerSecond /= n;
}

unsigned long benchXRequestsSoFar()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    // NextRequest is the number the next request will get, one more than the last sent. Callers
    // take differences, where that one cancels out.
    return display != nullptr ? NextRequest (display) : 0;
}

void runBenchDispatchLoop (double seconds, bool blocking)
{
    if (! blocking)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
        return;
    }
    // The end is checked only between events, because each step waits for one. A late event
    // stretches the run, which is why measure takes the wall time itself.
    const double end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

BenchOnScreen::BenchOnScreen (juce::Component& c, int settleMs) : component (c)
{
    component.setTopLeftPosition (20, 20);
    component.setVisible (true);
    component.addToDesktop (0);
    // A 900 x 300 component ends at (920, 320), which puts the pointer at (960, 360), where it
    // causes no hover painting. The position has to be set before the bounds are read.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
        component.getScreenBounds().getBottomRight().toFloat() + juce::Point<float> (40.0f, 40.0f));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
}

BenchOnScreen::~BenchOnScreen()
{
    component.removeFromDesktop();
}

void measureAboveEmpty (benchmark::State& state, int width, int height, const std::function<std::unique_ptr<juce::Component>()>& makeShown,
                        double seconds, const std::function<double()>& audioCpuSeconds)
{
    ShowingFigures empty, shown;
    int runs = 0;
    for (auto _ : state)
    {
        {
            juce::Component window;
            window.setSize (width, height);
            BenchOnScreen onScreen (window);
            empty.add (ShowingFigures::measure (seconds, true, audioCpuSeconds));
        }
        {
            auto component = makeShown();
            // Declared after the component it refers to, so it is destroyed first and takes a
            // living component off the desktop.
            BenchOnScreen onScreen (*component);
            shown.add (ShowingFigures::measure (seconds, true, audioCpuSeconds));
        }
        ++runs;
    }
    // At least 1, so a benchmark that ran no iteration does not divide by zero.
    empty.divide (juce::jmax (1, runs));
    shown.divide (juce::jmax (1, runs));
    state.counters["empty_core_fraction"] = empty.total();
    state.counters["editor_core_fraction"] = shown.total();
    // A shown window at 0.12 process plus 0.05 X server, against an empty one at 0.02 plus 0.01,
    // gives 0.14.
    state.counters["above_empty"] = shown.total() - empty.total();
    state.counters["above_empty_process"] = shown.process - empty.process;
    state.counters["above_empty_message_thread"] = shown.messageThread - empty.messageThread;
    state.counters["above_empty_x_server"] = shown.xServer - empty.xServer;
    state.counters["empty_x_per_s"] = empty.xRequestsPerSecond;
    state.counters["editor_x_per_s"] = shown.xRequestsPerSecond;
    state.counters["empty_wakeups_per_s"] = empty.wakeUpsPerSecond;
    state.counters["editor_wakeups_per_s"] = shown.wakeUpsPerSecond;
}
