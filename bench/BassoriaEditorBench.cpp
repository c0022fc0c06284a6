// The Bassoria editor on the message thread:
// - opening it (construction at the default 1150 x 430 and the first full
//   paint into an image);
// - one full repaint at scale 1 with the software renderer;
// - the share of one core the message thread spends while the editor is open
//   in a window and idle (arg 0), and while an audio thread plays a held note
//   in real time with the LFOs, the envelope and the gate on (arg 1), so the
//   indicators, meters and the gate step move. Run it under a display
//   (xvfb-run -a) for the window to be real; each iteration is one second of
//   the message loop, and only the message thread's CPU time counts.
#include "BenchGui.h"

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaEditor.h>

#include <core/state/PluginState.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace
{
/** Runs the message loop a second per iteration; the message thread's CPU
    time over the wall-clock time. */
double messageLoopShareOfACore (benchmark::State& state)
{
    auto& messages = *juce::MessageManager::getInstance();
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const double c0 = threadCpuSeconds();
        const double w0 = juce::Time::getMillisecondCounterHiRes();
        messages.runDispatchLoopUntil (1000);
        cpu += threadCpuSeconds() - c0;
        wall += (juce::Time::getMillisecondCounterHiRes() - w0) * 0.001;
    }
    return wall > 0.0 ? cpu / wall : 0.0;
}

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

// JUCE's runDispatchLoopUntil on Linux polls with 1 ms sleeps, which a host's
// blocking event loop does not: an empty window of the same size under the
// same loop gives the share to subtract.
void bassoriaEmptyWindowCoreShare (benchmark::State& state)
{
    ensureBenchGui();
    juce::Component window;
    window.setBounds (20, 20, 1150, 430);
    window.setVisible (true);
    window.addToDesktop (0);
    auto& messages = *juce::MessageManager::getInstance();
    messages.runDispatchLoopUntil (300);

    const double share = messageLoopShareOfACore (state);
    window.removeFromDesktop();
    state.counters["core_fraction"] = share;
    state.SetLabel ("the message loop alone (baseline)");
}

void bassoriaEditorOpenCoreShare (benchmark::State& state)
{
    ensureBenchGui();
    const bool playing = state.range (0) != 0;
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    processor.setPlayConfigDetails (0, 2, rate, block);
    processor.prepareToPlay (rate, block);
    for (const char* id : { "LFO1Enbl", "LFO2Enbl", "Env1Enable", "Gat1Enable" })
        if (auto* p = processor.findParameter (id))
            p->setStepIndex (playing ? 1 : 0);

    BassoriaEditor editor (processor);
    editor.setVisible (true);
    editor.addToDesktop (0);
    editor.setTopLeftPosition (20, 20);
    auto& messages = *juce::MessageManager::getInstance();
    messages.runDispatchLoopUntil (300); // first paint, timers started

    std::atomic<bool> running { true };
    std::thread audio;
    if (playing)
    {
        processor.keyboardState.noteOn (1, 36, 0.8f);
        audio = std::thread ([&] {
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
    }

    const double share = messageLoopShareOfACore (state);

    running = false;
    if (audio.joinable())
        audio.join();
    processor.keyboardState.allNotesOff (1);
    editor.removeFromDesktop();

    state.counters["core_fraction"] = share;
    state.SetLabel (playing ? "a held note, LFOs, envelope and gate on" : "idle");
}
} // namespace

BENCHMARK (bassoriaEditorOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (bassoriaEditorFullRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (bassoriaEmptyWindowCoreShare)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (bassoriaEditorOpenCoreShare)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
