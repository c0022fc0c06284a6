// The whole Bandeon plug-in processor (parameter application, side-chain
// bookkeeping, CPU meter and engine), 12 bands with HQ on, stereo at 48 kHz, as
// the fraction of one core it needs in real time (counter core_fraction).
#include <bandeon/BandeonProcessor.h>

#include <benchmark/benchmark.h>

#include <random>

namespace
{
void BandeonPlugin12BandsHqStereo48k (benchmark::State& state)
{
    const int hostBlock = (int) state.range (0);
    const bool spectrumShown = state.range (1) != 0;
    constexpr double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    BandeonProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, hostBlock);
    for (int slot = 0; slot < 11; ++slot)
    {
        processor.getCrossoverEnable (slot)->setStepIndex (1);
        processor.getCrossoverFrequency (slot)->setRealValue (40.0f * std::pow (2.0f, (float) slot * 0.85f));
    }
    for (int b = 0; b < 12; ++b)
    {
        auto& band = processor.getBand (b);
        band.threshold[0]->setRealValue (-30.0f);
        band.ratio[0]->setRealValue (4.0f);
        band.ratio[1]->setRealValue (2.0f);
        band.saturationAmount->setRealValue (30.0f);
        band.saturationDrive->setRealValue (6.0f);
        band.midSide->setRealValue (20.0f);
    }
    processor.getHqMode()->setStepIndex (1);
    processor.getLimiterEnable()->setStepIndex (1);
    processor.setEditorShowing (spectrumShown);
    processor.prepareToPlay (sampleRate, hostBlock);

    // Stereo main input and a silent stereo side chain, as a VST3 host passes them.
    juce::AudioBuffer<float> input (4, hostBlock), buffer (4, hostBlock);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    input.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < hostBlock; ++i)
            input.setSample (c, i, uniform (random));
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.makeCopyOf (input, true);
        state.ResumeTiming();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (1)[hostBlock - 1]);
    }

    const double blockSeconds = hostBlock / sampleRate;
    state.counters["core_fraction"] = benchmark::Counter (blockSeconds,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Arguments: host block size, spectrum analyser off/on.
BENCHMARK (BandeonPlugin12BandsHqStereo48k)->Args ({ 512, 0 })->Args ({ 512, 1 })->Args ({ 64, 0 });
} // namespace
