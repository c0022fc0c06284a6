// The phase scope's block callback at 48 kHz stereo, with and without the band
// analysis (which runs only while the editor shows). Reported as the fraction
// of one core: time per block divided by the block's duration.
#include <phasoscope/PhasoscopeProcessor.h>

#include <benchmark/benchmark.h>

namespace
{
void phasoscopeProcessBlock (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    PhasoscopeProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setEditorShowing (state.range (0) != 0);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, random.nextFloat() - 0.5f);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    const double blockSeconds = blockSize / sampleRate;
    state.counters["core_fraction"] = benchmark::Counter (blockSeconds * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (state.range (0) != 0 ? "analysis on" : "analysis off");
}
} // namespace

BENCHMARK (phasoscopeProcessBlock)->Arg (0)->Arg (1);
