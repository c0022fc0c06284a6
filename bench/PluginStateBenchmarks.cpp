// Host chunk save and load for a processor of the synthesizer's size (557
// stepped parameters, one program) and for a bank of 128 programs.
#include <core/PluginParameter.h>
#include <core/state/PluginState.h>

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
// Stands in for a plug-in with nothing but its parameter list: the audio, editor and program
// overrides are empty or fixed answers. Its own state methods do nothing, because the benchmarks
// call PluginState directly.
class ManyParameterProcessor : public juce::AudioProcessor
{
public:
    explicit ManyParameterProcessor (int count)
    {
        // The processor takes ownership of each added parameter. Defaults cycle through the 0 to
        // 127 range, so parameter 130 starts at 2.
        for (int i = 0; i < count; ++i)
            addParameter (new PluginParameter ("Param" + juce::String (i), "Param", "", 128, 0.0f, 127.0f, (float) (i % 128)));
    }

    const juce::String getName() const override { return "Bench"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

void saveBankChunk (benchmark::State& run)
{
    // Declared first so that it is destroyed last, after the processor and the state that use
    // JUCE.
    juce::ScopedJuceInitialiser_GUI juce;
    ManyParameterProcessor processor (557);
    PluginState state (1, 2, &processor, (int) run.range (0), 1150, 430, 0, nullptr, true, false);

    // Kept outside the loop, so every pass saves into the same block and the last chunk's size can
    // be reported afterwards.
    juce::MemoryBlock chunk;
    for (auto _ : run)
    {
        state.getStateInformation (chunk);
        benchmark::DoNotOptimize (chunk.getData());
    }
    run.counters["chunkBytes"] = (double) chunk.getSize();
}

void loadBankChunk (benchmark::State& run)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ManyParameterProcessor processor (557);
    PluginState state (1, 2, &processor, (int) run.range (0), 1150, 430, 0, nullptr, true, false);

    juce::MemoryBlock chunk;
    // One save outside the timed loop supplies the chunk, from a state built with the arguments of
    // the save benchmark, so only the loading is timed.
    state.getStateInformation (chunk);

    for (auto _ : run)
        benchmark::DoNotOptimize (state.setStateInformation (chunk.getData(), (int) chunk.getSize()));
}
} // namespace

// The argument, 1 or 128, reaches PluginState as its fourth constructor argument.
BENCHMARK (saveBankChunk)->Arg (1)->Arg (128)->Unit (benchmark::kMicrosecond);
BENCHMARK (loadBankChunk)->Arg (1)->Arg (128)->Unit (benchmark::kMicrosecond);
