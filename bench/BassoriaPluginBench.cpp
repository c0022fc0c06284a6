// The whole Bassoria plug-in processor (parameters, MIDI, engine, effects,
// limiter, meters) at 48 kHz stereo, as the fraction of one core it needs in
// real time (counter core_fraction): the default program with one held note,
// and a heavy patch of five voices with full unison on three oscillators,
// noise and every effect.
#include "VoiceCostCase.h"

#include <bassoria/BassoriaProcessor.h>

#include <benchmark/benchmark.h>

namespace
{
void BassoriaPlugin48k (benchmark::State& state)
{
    const bool heavy = state.range (0) != 0;
    const int hostBlock = (int) state.range (1);
    constexpr double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    BassoriaProcessor processor;
    if (heavy)
        VoiceCostCase::makeHeavyPatch (processor);
    processor.setPlayConfigDetails (0, 2, sampleRate, hostBlock);
    processor.prepareToPlay (sampleRate, hostBlock);

    juce::AudioBuffer<float> buffer (2, hostBlock);
    juce::MidiBuffer notes;
    const int numNotes = heavy ? 5 : 1;
    for (int n = 0; n < numNotes; ++n)
        notes.addEvent (juce::MidiMessage::noteOn (1, 33 + 7 * n, (juce::uint8) 100), 0);
    juce::MidiBuffer midi = notes;
    processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (1)[hostBlock - 1]);
    }

    const double blockSeconds = hostBlock / sampleRate;
    state.counters["core_fraction"] = benchmark::Counter (blockSeconds,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Arguments: heavy patch off/on, host block size.
BENCHMARK (BassoriaPlugin48k)->Args ({ 0, 512 })->Args ({ 1, 512 })->Args ({ 0, 64 });
// Fixed iteration counts, for instruction counts under callgrind (unaffected by other load).
BENCHMARK (BassoriaPlugin48k)->Args ({ 0, 512 })->Iterations (200);
BENCHMARK (BassoriaPlugin48k)->Args ({ 1, 512 })->Iterations (30);
} // namespace
