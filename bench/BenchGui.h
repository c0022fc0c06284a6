#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

namespace juce
{
class Component;
class ComponentPeer;
} // namespace juce

/** The benchmarks' one JUCE GUI start-up, shared by every benchmark that builds
    components or opens windows: made on first use (with the X error handler a
    virtual display without a window manager needs, and the update check off)
    and ended by the benchmark main before it returns. A function-local static
    initialiser would end after main, when statics JUCE's shutdown still uses
    are already gone; one started and ended per benchmark leaves the desktop's
    timers dead for the next one. */
void ensureBenchGui();

/** Ends the start-up made by ensureBenchGui (nothing when there was none). */
void shutdownBenchGui();

/** The CPU time the calling thread has used so far, in seconds: with the wall
    clock, an open editor's share of a core on the message thread. */
double threadCpuSeconds();

/** Milliseconds of the high-resolution counter. */
double benchNowMs();

/** Sleeps until the high-resolution counter reaches t milliseconds. */
void benchSleepUntilMs (double t);

/** The message loop by hand for a while, polled every 2 ms: due timers, posted
    messages, then the peer (when given) paints what was invalidated. */
void runBenchMessageLoop (juce::ComponentPeer* peer, double milliseconds);

/** runBenchMessageLoop, measured: the calling thread's CPU time over the wall
    time of the run, and the run's wall time in seconds. */
struct LoopLoad
{
    double coreFraction = 0.0, seconds = 0.0;
};
LoopLoad measureBenchMessageLoop (juce::ComponentPeer* peer, double milliseconds);

/** The requests this process has sent to the X server so far (0 with no
    display open). */
unsigned long benchXRequestsSoFar();

/** The message loop for the given seconds. Blocking: JUCE's own loop step,
    which waits for each event as a host's loop does (a window's 100 Hz
    vertical-blank timer keeps events coming, so the time is kept); polling:
    runDispatchLoopUntil, which sleeps 1 ms whenever nothing is queued. */
void runBenchDispatchLoop (double seconds, bool blocking);

/** The CPU time the X server (the Xvfb that DISPLAY names) has used so far,
    every thread, in seconds; 0 when there is none to be found. */
double benchXServerCpuSeconds();

/** Audio in real time: calls playOneBlock once per block period from a thread
    of its own until stopped or destroyed (nothing when not enabled). */
class RealTimeAudio
{
public:
    RealTimeAudio (std::function<void()> playOneBlock, double blockMilliseconds, bool enabled);
    ~RealTimeAudio();

    void stop();

    /** The CPU time the audio thread has used so far, in seconds (0 when not
        enabled). */
    double cpuSeconds() const;

private:
    std::atomic<bool> running { true };
    std::thread audio;
    clockid_t clock {};
    bool hasClock = false;
};

/** One stretch of the blocking or polling loop (runBenchDispatchLoop), as a
    host's window costs it: the process's CPU less the audio thread's (the
    message thread, JUCE's timer thread), the X server's CPU, and the X
    requests and the process's blocking waits (and, of the process, the
    calling message thread's CPU alone) (voluntary context switches of
    every thread, one per wake-up), each over the wall-clock time. */
struct ShowingFigures
{
    double process = 0.0, messageThread = 0.0, xServer = 0.0, xRequestsPerSecond = 0.0, wakeUpsPerSecond = 0.0;

    /** audioCpuSeconds, when given, tells the audio thread's CPU time so far,
        which is not counted. */
    static ShowingFigures measure (double seconds, bool blocking, const std::function<double()>& audioCpuSeconds = {});

    double total() const { return process + xServer; }
    void add (const ShowingFigures& other);
    void divide (int n);
};

/** A component on the desktop at (20, 20), the pointer away from it; its
    opening steps (first paints, fades) run for settleMs before anything is
    measured. Taken off the desktop when destroyed. */
struct BenchOnScreen
{
    explicit BenchOnScreen (juce::Component& c, int settleMs = 600);
    ~BenchOnScreen();

    juce::Component& component;
};

/** A window's cost against an empty one, measured as a host's loop runs them:
    in alternating rounds (so that a change in the machine's load falls on
    both), per iteration of the benchmark an empty component of the given size
    and then what makeShown makes, each on the desktop for the given seconds
    of the blocking loop (ShowingFigures, less the audio thread that
    audioCpuSeconds tells). Sets the counters: the empty window's and the
    shown one's core fractions, above_empty (process and X server) and its
    parts, X requests and wake-ups per second. */
void measureAboveEmpty (benchmark::State& state, int width, int height, const std::function<std::unique_ptr<juce::Component>()>& makeShown,
                        double seconds, const std::function<double()>& audioCpuSeconds);
