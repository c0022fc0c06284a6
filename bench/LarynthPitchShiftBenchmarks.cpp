// One pitch-shift section per sample at 48 kHz (ratio 1.5, formant correction on,
// LFO modulating the pitch so every grain is realigned), against the FFT work the
// section does once per hop, expressed per sample of that hop.
#include <larynth/dsp/PitchShiftEngine.h>
#include <dsp/fft/IppRealFft.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float benchRate = 48000.0f;
constexpr float benchRatio = 1.5f;
constexpr int benchBlock = 480;

std::vector<float> makeVowel (int length)
{
    // A 150 Hz pulse train through two resonators (700 Hz and 1800 Hz).
    std::vector<float> s (static_cast<size_t> (length));
    double y1 = 0, y2 = 0, z1 = 0, z2 = 0, phase = 0;
    const double twoPi = 6.283185307179586;
    const double r1 = std::exp (-3.14159 * 90.0 / benchRate), r2 = std::exp (-3.14159 * 120.0 / benchRate);
    const double c1 = 2 * r1 * std::cos (twoPi * 700.0 / benchRate), c2 = 2 * r2 * std::cos (twoPi * 1800.0 / benchRate);
    for (auto& v : s)
    {
        phase += 150.0 / benchRate;
        const double pulse = phase >= 1.0 ? 1.0 : 0.0;
        if (phase >= 1.0)
            phase -= 1.0;
        const double a = pulse + c1 * y1 - r1 * r1 * y2;
        y2 = y1;
        y1 = a;
        const double b = pulse + c2 * z1 - r2 * r2 * z2;
        z2 = z1;
        z1 = b;
        v = static_cast<float> (0.05 * (a + b));
    }
    return s;
}

void configure (PitchShiftEngine& engine)
{
    engine.setSampleRate (benchRate);
    engine.setPitchRatio (benchRatio);
    engine.setFormantAmount (1.0f);
    engine.setLfo (1, 2.0f, 0.0f);
    engine.setLfoTuneDepth (1.0f);
    engine.setLfoPanDepth (0.2f);
    engine.setDryLevel (0.3f);
    engine.setEqBand (1, true, 2500.0f, 1.0f, 3.0f);
}

void LarynthSectionPerSample (benchmark::State& state)
{
    const auto channels = static_cast<int> (state.range (0));
    PitchShiftEngine engine (static_cast<std::uint8_t> (channels), static_cast<std::uint8_t> (channels));
    configure (engine);

    const auto input = makeVowel (48000);
    std::vector<float> in (static_cast<size_t> (channels)), out (static_cast<size_t> (channels));
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    for (int ch = 0; ch < channels; ++ch)
    {
        inputs.push_back (&in[static_cast<size_t> (ch)]);
        outputs.push_back (&out[static_cast<size_t> (ch)]);
    }

    size_t position = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < benchBlock; ++i)
        {
            const auto x = input[position];
            position = position + 1 < input.size() ? position + 1 : 0;
            for (auto& v : in)
                v = x;
            engine.processSample (inputs.data(), outputs.data());
            benchmark::DoNotOptimize (out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * benchBlock);
    state.counters["realignedGrains"] = static_cast<double> (engine.getRealignmentCount());
}
BENCHMARK (LarynthSectionPerSample)->Arg (1)->Arg (2);

// The transforms of one hop: alignment (two forward, one inverse of M) and, per
// channel, formant correction (one scaled forward, one inverse of N). Items are the
// hop's samples, so the figure compares per sample with the section above.
void LarynthSectionFftsPerHopSample (benchmark::State& state)
{
    const auto channels = static_cast<int> (state.range (0));
    const auto config = GrainConfiguration::compute (benchRate, benchRatio, false);
    IppRealFft grainFft (static_cast<int> (config.grainSize));
    IppRealFft correlationFft (static_cast<int> (config.correlationSize));
    std::vector<float> x (config.correlationSize, 0.1f), y (config.correlationSize, 0.2f);
    std::vector<std::vector<float>> grains (static_cast<size_t> (channels), std::vector<float> (config.grainSize, 0.3f));

    for (auto _ : state)
    {
        correlationFft.forward (x.data());
        correlationFft.forward (y.data());
        correlationFft.inverse (x.data());
        for (auto& grain : grains)
        {
            grainFft.forwardScaled (grain.data());
            grainFft.inverse (grain.data());
        }
        benchmark::DoNotOptimize (x.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (config.hop));
    state.counters["hop"] = config.hop;
}
BENCHMARK (LarynthSectionFftsPerHopSample)->Arg (1)->Arg (2);
} // namespace
