// Costs of the core classes on the paths that run per block or per automation
// event.
#include <core/MidiControllerState.h>
#include <core/ParameterUndoManager.h>
#include <core/PluginParameter.h>

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
struct ParameterSet
{
    explicit ParameterSet (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            owned.push_back (std::make_unique<PluginParameter> ("p" + juce::String (i), "P", "", 1000, 20.0f, 20000.0f, 1000.0f, 1));
            list.add (owned.back().get());
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<std::unique_ptr<PluginParameter>> owned;
    juce::Array<juce::AudioProcessorParameter*> list;
};
} // namespace

// Once per block for every parameter: the real value of the current step.
static void CoreParameterRealValue (benchmark::State& state)
{
    ParameterSet set (557);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (auto& p : set.owned)
            sum += p->getRealValue();
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * 557);
}
BENCHMARK (CoreParameterRealValue);

// Makes another thread the message thread for the scope, so the benchmark
// thread runs the paths of the host's audio thread.
struct ScopedAudioThreadRole
{
    ScopedAudioThreadRole() { std::thread ([] { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }).join(); }
    ~ScopedAudioThreadRole() { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }
};

// One host automation event on the audio thread with the undo history
// listening: one pending flag and one queue push besides JUCE's listener call.
static void CoreParameterAutomationWithUndo (benchmark::State& state)
{
    ParameterSet set (557);
    ParameterUndoManager undo (set.list);
    ScopedAudioThreadRole audioThread;
    int i = 0;

    for (auto _ : state)
    {
        auto& p = *set.owned[(size_t) (i % 557)];
        const float v = (float) (i % 1000) / 999.0f;
        p.setValue (v);
        p.sendValueChangedMessageToListeners (v);
        ++i;

        if ((i & 2047) == 0)
        {
            state.PauseTiming();
            undo.processPendingChanges();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (CoreParameterAutomationWithUndo);

// The message thread replaying a program load of 557 changes into the history.
static void CoreUndoReplayProgramLoad (benchmark::State& state)
{
    ParameterSet set (557);
    ParameterUndoManager undo (set.list);
    ScopedAudioThreadRole queueOnly; // the changes are queued, not replayed at once
    int round = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        ++round;
        for (size_t i = 0; i < set.owned.size(); ++i)
        {
            const float v = (float) ((round + (int) i) % 1000) / 999.0f;
            set.owned[i]->setValue (v);
            undo.parameterValueChanged ((int) i, v);
        }
        state.ResumeTiming();

        undo.processPendingChanges();
    }
    state.SetItemsProcessed (state.iterations() * 557);
}
BENCHMARK (CoreUndoReplayProgramLoad);

// The audio thread taking 32 queued wheel messages into a block of 512.
static void CoreMidiControllerBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MidiControllerState controllers ([] { return juce::uint32 (1000); });
    juce::MidiBuffer block;
    block.ensureSize (8192);
    int value = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        block.clear();
        for (int i = 0; i < 32; ++i)
            controllers.queueMessage (juce::MidiMessage::pitchWheel (1, (value++ * 37) % 16384));
        state.ResumeTiming();

        controllers.processNextMidiBuffer (block, 512, true);
        benchmark::DoNotOptimize (block.getNumEvents());
    }
}
BENCHMARK (CoreMidiControllerBlock);
