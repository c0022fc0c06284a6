// Bassoria's voice against a plain reference voice, in the situations tools/voice-cost counts
// instructions for: the default program's held note (also in Economy mode and with the third
// oscillator on), no note after the tail, the heavy patch with five notes, and the plain voice of
// three wave-table oscillators, two biquads and two envelopes. Counter core_fraction: the share
// of one core the situation takes in real time at 48 kHz, 512-sample blocks.
#include "VoiceCostCase.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

namespace
{
void BassoriaVoiceCost (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VoiceCostCase c ((VoiceCostCase::Scenario) state.range (0), 512);
    state.SetLabel (VoiceCostCase::nameOf ((VoiceCostCase::Scenario) state.range (0)));
    for (auto _ : state)
    {
        c.renderBlocks (1);
        benchmark::DoNotOptimize (c.lastSample());
    }
    state.counters["core_fraction"] = benchmark::Counter (c.getBlockSize() / VoiceCostCase::sampleRate,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BassoriaVoiceCost)
    ->Arg (VoiceCostCase::defaultHeld)
    ->Arg (VoiceCostCase::silentAfterTail)
    ->Arg (VoiceCostCase::heavyFiveNotes)
    ->Arg (VoiceCostCase::economyHeld)
    ->Arg (VoiceCostCase::threeOscillatorsHeld)
    ->Arg (VoiceCostCase::plainVoiceHeld)
    ->Unit (benchmark::kMicrosecond);
