// Each product's editor idle in a window as the stand-alone program shows it:
// the processor made, no audio processed, the pointer outside, nothing
// moving. In one run per product the process's CPU share of a core (every
// thread: the message thread and JUCE's timer thread) with an empty component
// of the editor's size in the window, then with the editor; the difference is
// the editor's idle cost (target: at most 0.003 of a core). The loop blocks
// between events as the stand-alone program's does (JUCE's own loop step);
// the loop's own cost, an empty window and no processor, is measured apart,
// with that loop and with runDispatchLoopUntil's 1 ms polling that the other
// editor benchmarks use. Run under a display (xvfb-run -a).
#include "BenchGui.h"

#include <bandeon/BandeonProcessor.h>
#include <bassoria/BassoriaProcessor.h>
#include <larynth/LarynthProcessor.h>
#include <phasoscope/PhasoscopeProcessor.h>

#include <core/state/PluginState.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>

namespace juce
{
// The step of JUCE's own blocking message loop (MessageManager::runDispatchLoop):
// waits for the next event and dispatches it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** The loop for the given seconds; the process's CPU time over the wall
    time. Blocking: waits for each event as a host's loop does (the window's
    own 100 Hz vertical-blank timer keeps events coming, so the time is kept);
    polling: runDispatchLoopUntil, which sleeps 1 ms whenever nothing is queued. */
double processShareOfACore (double seconds, bool blocking = true)
{
    const double c0 = processCpuSeconds();
    const double w0 = juce::Time::getMillisecondCounterHiRes();
    const double end = w0 + seconds * 1000.0;
    if (blocking)
        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    else
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    const double wall = (juce::Time::getMillisecondCounterHiRes() - w0) * 0.001;
    return wall > 0.0 ? (processCpuSeconds() - c0) / wall : 0.0;
}

/** A window holding one component at its size, top left, the pointer away. */
struct IdleWindow
{
    explicit IdleWindow (juce::Component& content)
    {
        window.setSize (content.getWidth(), content.getHeight());
        window.addAndMakeVisible (content);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        window.addToDesktop (0);
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
            window.getScreenBounds().getBottomRight().toFloat() + juce::Point<float> (40.0f, 40.0f));
        // First paints, fades, the editor's opening steps.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
    }
    ~IdleWindow()
    {
        window.removeAllChildren();
        window.removeFromDesktop();
    }
    juce::Component window;
};

void idleLoopAlone (benchmark::State& state)
{
    ensureBenchGui();
    const bool blocking = state.range (0) != 0;
    juce::Component empty;
    empty.setSize (800, 500);
    IdleWindow window (empty);
    double share = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        share += processShareOfACore (1.0, blocking);
        ++runs;
    }
    state.counters["core_fraction"] = runs > 0 ? share / runs : 0.0;
    state.SetLabel (blocking ? "blocking loop, an empty window, no processor"
                             : "1 ms polling loop, an empty window, no processor");
}

void idleEditorAboveEmpty (benchmark::State& state, const std::function<std::unique_ptr<PluginProcessor>()>& make)
{
    ensureBenchGui();
    auto processor = make();
    processor->getPluginState().setGuiScaleMode (0);
    // Rounds of each, alternating, so that a change in the machine's load
    // falls on both.
    const double seconds = 2.0;
    double emptyShare = 0.0, editorShare = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        {
            juce::Component empty;
            empty.setSize (processor->getPluginState().getDefaultGuiWidth(), processor->getPluginState().getDefaultGuiHeight());
            IdleWindow window (empty);
            emptyShare += processShareOfACore (seconds);
        }
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
            {
                IdleWindow window (*editor);
                editorShare += processShareOfACore (seconds);
            }
            processor->editorBeingDeleted (editor.get());
        }
        ++runs;
    }
    emptyShare /= juce::jmax (1, runs);
    editorShare /= juce::jmax (1, runs);
    state.counters["empty_core_fraction"] = emptyShare;
    state.counters["editor_core_fraction"] = editorShare;
    state.counters["above_empty"] = editorShare - emptyShare;
    state.SetLabel ("idle editor vs an empty component of its size (target above_empty <= 0.003)");
}
} // namespace

BENCHMARK (idleLoopAlone)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (idleEditorAboveEmpty, Bassoria, [] { return std::unique_ptr<PluginProcessor> (new BassoriaProcessor()); })
    ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (idleEditorAboveEmpty, Larynth, [] { return std::unique_ptr<PluginProcessor> (new LarynthProcessor()); })
    ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (idleEditorAboveEmpty, Bandeon, [] { return std::unique_ptr<PluginProcessor> (new BandeonProcessor()); })
    ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (idleEditorAboveEmpty, Phasoscope, [] { return std::unique_ptr<PluginProcessor> (new PhasoscopeProcessor()); })
    ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
