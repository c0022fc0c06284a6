// The whole multiband engine, 12 bands at fourth order, stereo at 48 kHz, as the
// fraction of one core it needs in real time (the counter core_fraction, shown
// with a unit of seconds per second).
#include <bandeon/dsp/CDSPBandeonProcessor.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
void BandeonEngine12Bands4thOrderStereo48k (benchmark::State& state)
{
    const bool highQuality = state.range (0) != 0;
    const bool spectrumShown = state.range (1) != 0;
    constexpr uint32_t hostBlock = 512;
    constexpr float sampleRate = 48000.0f;

    CDSP::CDSPBandeonProcessor engine (2, 2, 16, 16, 12, 2, 0, 16, true);
    engine.setSampleRate (sampleRate);
    engine.setHighQuality (highQuality);
    float crossovers[11];
    for (int i = 0; i < 11; ++i)
        crossovers[i] = 40.0f * std::pow (2.0f, (float) i * 0.85f);
    engine.setCrossovers (crossovers, 11, CDSP::IIRFilterBank::fourthOrder);
    for (int b = 0; b < 12; ++b)
    {
        engine.setBandCurve (b, 0, false, 6.0f, 4.0f, -30.0f, 1.0f, 40.0f);
        engine.setBandCurve (b, 1, true, 6.0f, 2.0f, -50.0f, 1.0f, 12.0f);
        engine.setBandSaturation (b, 0.3f, 2.0f);
        engine.setBandWidth (b, 0.2f);
    }
    engine.setLimiterEnabled (true);
    engine.getAnalyzer().setEnabled (spectrumShown);
    engine.reset();

    std::mt19937 random (1);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<float> left (hostBlock), right (hostBlock);
    for (uint32_t i = 0; i < hostBlock; ++i)
    {
        left[i] = uniform (random);
        right[i] = uniform (random);
    }
    std::vector<float> outLeft (hostBlock), outRight (hostBlock);
    const float* inputs[] = { left.data(), right.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };

    for (auto _ : state)
    {
        engine.process (inputs, outputs, hostBlock, false);
        benchmark::DoNotOptimize (outRight[hostBlock - 1]);
    }

    const double blockSeconds = hostBlock / (double) sampleRate;
    state.counters["core_fraction"] = benchmark::Counter (blockSeconds,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Arguments: high quality off/on, spectrum analyser off/on (the editor showing it).
BENCHMARK (BandeonEngine12Bands4thOrderStereo48k)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 });
} // namespace
