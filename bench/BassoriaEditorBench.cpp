// The Bassoria editor on the message thread:
// - opening it (construction at the default 1150 x 430 and the first full
//   paint into an image);
// - one full repaint at scale 1 with the software renderer;
// - its share of one core while it is open in a window, idle (arg 0) and
//   while an audio thread plays a held note in real time with the LFOs, the
//   envelope and the gate on (arg 1), so that the indicators and the gate
//   step move. In one run, in alternating rounds, the same window holds an
//   empty component of the editor's size and then the editor; per case the
//   CPU of the process without the audio thread (the message thread, JUCE's
//   timer thread) and of the X server, over the wall-clock time, and the X
//   requests per second. above_empty is the editor's share (target while
//   playing: at most 0.02 of a core). The loop blocks between events as a
//   host's does (JUCE's own loop step); the loop alone, with that step and
//   with runDispatchLoopUntil's 1 ms polling, is measured apart.
// Run it under a display (xvfb-run -a) for the window to be real.
#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchGui.h"

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaEditor.h>
#include <bassoria/editor/FoldingTabComponent.h>
#include <bassoria/editor/GatePanel.h>
#include <bassoria/editor/LFOPanel.h>

#include <core/state/PluginState.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include <pthread.h>

namespace
{
double clockSeconds (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** Renders a held note in real time on a thread of its own, whose CPU time
    can be read from outside. */
struct HeldNote
{
    explicit HeldNote (BassoriaProcessor& p, double rate, int block) : processor (p)
    {
        processor.keyboardState.noteOn (1, 36, 0.8f);
        thread = std::thread ([this, rate, block] {
            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;
            auto next = std::chrono::steady_clock::now();
            const auto period = std::chrono::microseconds ((int) (1.0e6 * block / rate));
            while (running.load())
            {
                buffer.clear();
                midi.clear();
                processor.processBlock (buffer, midi);
                next += period;
                std::this_thread::sleep_until (next);
            }
        });
        pthread_getcpuclockid (thread.native_handle(), &clock);
    }
    ~HeldNote()
    {
        running = false;
        thread.join();
        processor.keyboardState.allNotesOff (1);
    }
    double cpuSeconds() const { return clockSeconds (clock); }

    BassoriaProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
    clockid_t clock {};
};

void bassoriaEditorOpen (benchmark::State& state)
{
    ensureBenchGui();
    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    juce::Image canvas (juce::Image::ARGB, 1150, 430, true);
    for (auto _ : state)
    {
        BassoriaEditor editor (processor);
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, false);
    }
}

void bassoriaEditorFullRepaint (benchmark::State& state)
{
    ensureBenchGui();
    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    BassoriaEditor editor (processor);
    juce::Image canvas (juce::Image::ARGB, 1150, 430, true);
    {
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, false); // fills the buffered wood strips once
    }
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, false);
    }
}

// What one step of a live display costs to paint: the editor painted with
// the clip of an LFO panel's level indicator (arg 0) or of the gate's step
// editor (arg 1), as a whole display repaints, and with the clip of what one
// step of them changes (the indicator's rows for a move of its top by two
// rows, arg 2; two cells of the gate's playing step, arg 3).
void bassoriaEditorLiveDisplayRepaint (benchmark::State& state)
{
    ensureBenchGui();
    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    BassoriaEditor editor (processor);
    editor.showGatePanel (false);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    while (animator.isAnimating())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    auto* column = editor.getRightColumn();
    auto* gate = dynamic_cast<GatePanel*> (column->getPanel (3));
    auto* lfo = dynamic_cast<LFOPanel*> (column->getPanel (0));
    auto& indicator = *lfo->indicator;
    auto& steps = *gate->stepEditor;
    juce::RectangleList<int> area;
    switch (state.range (0))
    {
        case 0: area.add (editor.getLocalArea (&indicator, indicator.getLocalBounds())); break;
        case 1: area.add (editor.getLocalArea (&steps, steps.getLocalBounds())); break;
        case 2: area.add (editor.getLocalArea (&indicator, indicator.getChangedArea (8, 10))); break;
        default:
            for (const auto& cell : steps.getHighlightChangeArea (2, 3))
                area.add (editor.getLocalArea (&steps, cell));
            break;
    }

    juce::Image canvas (juce::Image::RGB, 1150, 430, true);
    {
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, false);
    }
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        editor.paintEntireComponent (g, false);
    }
    const char* labels[] = { "an LFO level indicator, whole", "the gate's step editor, whole",
                             "an LFO level indicator, the rows of one step", "the gate's step editor, two cells" };
    state.SetLabel (labels[juce::jlimit (0, 3, (int) state.range (0))]);
}

// The loop alone, an empty window of the editor's size and no processor:
// JUCE's blocking loop step (arg 1) as a host's loop waits, and
// runDispatchLoopUntil's 1 ms polling (arg 0), which a host does not do.
void bassoriaEmptyWindowCoreShare (benchmark::State& state)
{
    ensureBenchGui();
    const bool blocking = state.range (0) != 0;
    juce::Component window;
    window.setSize (1150, 430);
    BenchOnScreen shown (window);
    ShowingFigures figures;
    int runs = 0;
    for (auto _ : state)
    {
        figures.add (ShowingFigures::measure (1.0, blocking));
        ++runs;
    }
    figures.divide (juce::jmax (1, runs));
    state.counters["core_fraction"] = figures.process;
    state.counters["x_server_core_fraction"] = figures.xServer;
    state.SetLabel (blocking ? "the blocking loop alone (baseline)" : "the 1 ms polling loop alone (baseline)");
}

void bassoriaEditorOpenCoreShare (benchmark::State& state)
{
    ensureBenchGui();
    const bool playing = state.range (0) != 0;
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    constexpr double seconds = 1.5;

    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    processor.setPlayConfigDetails (0, 2, rate, block);
    processor.prepareToPlay (rate, block);
    for (const char* id : { "LFO1Enbl", "LFO2Enbl", "Env1Enable", "Gat1Enable" })
        if (auto* p = processor.findParameter (id))
            p->setStepIndex (playing ? 1 : 0);

    std::unique_ptr<HeldNote> audio;
    if (playing)
        audio = std::make_unique<HeldNote> (processor, rate, block);

    std::function<double()> audioCpu;
    if (audio != nullptr)
        audioCpu = [&audio] { return audio->cpuSeconds(); };

    measureAboveEmpty (
        state, 1150, 430, [&processor] { return std::make_unique<BassoriaEditor> (processor); }, seconds, audioCpu);
    audio.reset();
    state.SetLabel (playing ? "a held note, LFOs, envelope and gate on (target above_empty <= 0.02)" : "idle");
}
} // namespace

BENCHMARK (bassoriaEditorOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (bassoriaEditorFullRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (bassoriaEditorLiveDisplayRepaint)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (bassoriaEmptyWindowCoreShare)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (bassoriaEditorOpenCoreShare)->Arg (0)->Arg (1)->Iterations (6)->Unit (benchmark::kMillisecond)->UseRealTime();
