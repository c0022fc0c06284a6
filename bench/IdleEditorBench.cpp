// Each product's stand-alone program idle: our stand-alone window (JUCE's
// stand-alone holder with its device manager, the processor, the editor),
// no audio device, the pointer outside, nothing moving. In one run per
// product, in alternating rounds, the same window with an empty editor of the
// editor's size and with the product's editor; per case the process's CPU
// share of a core (every thread: the message thread and JUCE's timer thread),
// its X requests and its blocking waits (voluntary context switches, one per
// wake-up) per second. above_empty is the editor's idle cost (target: at most
// 0.003 of a core). The loop blocks between events as the stand-alone
// program's does (JUCE's own loop step); the loop's own cost, an empty window
// and no processor, is measured apart, with that loop and with
// runDispatchLoopUntil's 1 ms polling that the other editor benchmarks use.
// Run under a display (xvfb-run -a).
#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchGui.h"

#include <bandeon/BandeonProcessor.h>
#include <bassoria/BassoriaProcessor.h>
#include <larynth/LarynthProcessor.h>
#include <phasoscope/PhasoscopeProcessor.h>

#include <chrome/StandaloneWindow.h>
#include <core/state/PluginState.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace
{
/** What the stand-alone holder's createPluginFilter makes next. */
std::function<juce::AudioProcessor*()>& nextProcessor()
{
    static std::function<juce::AudioProcessor*()> make;
    return make;
}
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return nextProcessor() ? nextProcessor()() : nullptr;
}

namespace
{
/** The process's CPU share of a core over the given seconds of the loop. */
double processShareOfACore (double seconds, bool blocking = true)
{
    return ShowingFigures::measure (seconds, blocking).process;
}

/** A product processor whose editor is an empty component of the size of
    the product's own. */
template <typename Processor>
class WithEmptyEditor : public Processor
{
public:
    juce::AudioProcessorEditor* createEditor() override
    {
        struct Empty : public juce::AudioProcessorEditor
        {
            Empty (juce::AudioProcessor& p, int w, int h) : juce::AudioProcessorEditor (p) { setSize (w, h); }
        };
        auto& state = this->getPluginState();
        return new Empty (*this, state.getDefaultGuiWidth(), state.getDefaultGuiHeight());
    }
};

/** The stand-alone program's window, with the processor that
    createPluginFilter makes, shown and settled; the pointer away. */
struct StandaloneOnScreen
{
    explicit StandaloneOnScreen (std::function<juce::AudioProcessor*()> make)
    {
        nextProcessor() = std::move (make);
        window = std::make_unique<StandaloneWindow> ("Idle", juce::Colours::black, nullptr, false);
        nextProcessor() = nullptr;
        window->setTopLeftPosition (20, 20);
        window->setVisible (true);
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
            window->getScreenBounds().getBottomRight().toFloat() + juce::Point<float> (40.0f, 40.0f));
        // First paints, fades, the editor's opening steps.
        processShareOfACore (1.5);
    }
    std::unique_ptr<StandaloneWindow> window;
};

/** A window holding one component at its size, top left, the pointer away. */
struct IdleWindow
{
    explicit IdleWindow (juce::Component& content)
    {
        window.setSize (content.getWidth(), content.getHeight());
        window.addAndMakeVisible (content);
        // First paints, fades, the editor's opening steps.
        onScreen.emplace (window, 1500);
    }
    ~IdleWindow()
    {
        onScreen.reset();
        window.removeAllChildren();
    }
    juce::Component window;
    std::optional<BenchOnScreen> onScreen;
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

template <typename Processor>
void idleStandaloneAboveEmpty (benchmark::State& state)
{
    ensureBenchGui();
    // Alternating rounds, so that a change in the machine's load falls on both.
    const double seconds = 2.0;
    ShowingFigures empty, editor;
    int runs = 0;
    for (auto _ : state)
    {
        {
            StandaloneOnScreen s ([] { return new WithEmptyEditor<Processor>(); });
            empty.add (ShowingFigures::measure (seconds, true));
        }
        {
            StandaloneOnScreen s ([] { return new Processor(); });
            editor.add (ShowingFigures::measure (seconds, true));
        }
        ++runs;
    }
    empty.divide (juce::jmax (1, runs));
    editor.divide (juce::jmax (1, runs));
    state.counters["empty_core_fraction"] = empty.process;
    state.counters["editor_core_fraction"] = editor.process;
    state.counters["above_empty"] = editor.process - empty.process;
    state.counters["empty_x_per_s"] = empty.xRequestsPerSecond;
    state.counters["editor_x_per_s"] = editor.xRequestsPerSecond;
    state.counters["empty_wakeups_per_s"] = empty.wakeUpsPerSecond;
    state.counters["editor_wakeups_per_s"] = editor.wakeUpsPerSecond;
    state.SetLabel ("stand-alone window, idle editor vs an empty editor of its size (target above_empty <= 0.003)");
}
} // namespace

BENCHMARK (idleLoopAlone)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE (idleStandaloneAboveEmpty, BassoriaProcessor)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE (idleStandaloneAboveEmpty, LarynthProcessor)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE (idleStandaloneAboveEmpty, BandeonProcessor)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE (idleStandaloneAboveEmpty, PhasoscopeProcessor)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
