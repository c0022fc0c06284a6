// Bassoria against an open polyphonic synthesizer's default note 36 held, or for the heavy patch
// the same five notes held on it (its VST2 library found at run time; skipped with a message
// when it is not installed), in one run on one thread: a
// block of Bassoria's situation, then a block of the open synthesizer, alternately, each timed on
// its own. Counters: bassoria_us and open_us (mean time per 512-sample block at 48 kHz) and
// ratio, Bassoria's time over the open synthesizer's. The situations: the default program's
// held note 36 (target 2.0x), the same in Economy mode (1.0x) and the heavy patch with five notes
// (6x). tools/voice-cost/voice-cost.sh gives the same comparison in instructions.
#include "VoiceCostCase.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
void BassoriaSideBySide (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto scenario = (VoiceCostCase::Scenario) state.range (0);
    VoiceCostCase open (scenario == VoiceCostCase::heavyFiveNotes ? VoiceCostCase::openSynthFiveNotes : VoiceCostCase::openSynthHeld, 512);
    if (! open.isAvailable())
    {
        state.SkipWithError (open.describe().c_str());
        return;
    }
    VoiceCostCase ours (scenario, 512);
    state.SetLabel (std::string (VoiceCostCase::nameOf (scenario)) + " vs " + open.describe());

    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0, openSeconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        ours.renderBlocks (1);
        benchmark::DoNotOptimize (ours.lastSample());
        const auto t1 = Clock::now();
        open.renderBlocks (1);
        benchmark::DoNotOptimize (open.lastSample());
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double> (t1 - t0).count();
        openSeconds += std::chrono::duration<double> (t2 - t1).count();
    }
    const double blocks = (double) state.iterations();
    state.counters["bassoria_us"] = 1e6 * oursSeconds / blocks;
    state.counters["open_us"] = 1e6 * openSeconds / blocks;
    state.counters["ratio"] = openSeconds > 0.0 ? oursSeconds / openSeconds : 0.0;
}
} // namespace

BENCHMARK (BassoriaSideBySide)
    ->Arg (VoiceCostCase::defaultHeld)
    ->Arg (VoiceCostCase::economyHeld)
    ->Arg (VoiceCostCase::heavyFiveNotes)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0);
