// Crossover bank throughput against a plain biquad, and (where available) the
// whole multiband engine as a fraction of one core.
#include <bandeon/dsp/IIRFilterBank.h>
#include <dsp/filters/BiquadFilter.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int benchChannels = 2;
constexpr uint32_t benchBlock = 48; // one internal block at 48 kHz

std::vector<std::vector<float>> makeNoise (uint32_t length)
{
    std::mt19937 random (1);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<std::vector<float>> channels (benchChannels, std::vector<float> (length));
    for (auto& channel : channels)
        for (auto& v : channel)
            v = uniform (random);
    return channels;
}

// Sections that run per channel in a bank of the given size: four per crossover
// and one allpass per crossover above each band but the top two.
int sectionsInBank (int bands)
{
    const int crossovers = bands - 1;
    return 4 * crossovers + (crossovers - 1) * crossovers / 2;
}

void BandeonFilterBank12Bands4thOrder (benchmark::State& state)
{
    CDSP::IIRFilterBank bank (benchChannels, benchChannels, 12);
    float crossovers[11];
    for (int i = 0; i < 11; ++i)
        crossovers[i] = 40.0f * std::pow (2.0f, (float) i * 0.85f);
    bank.setCrossovers (48000.0f, crossovers, 11, CDSP::IIRFilterBank::fourthOrder);

    BandBuffers bands (12, benchChannels, benchBlock);
    auto noise = makeNoise (benchBlock);
    float* input[] = { noise[0].data(), noise[1].data() };

    for (auto _ : state)
    {
        bank.process (input, bands, benchBlock);
        benchmark::DoNotOptimize (bands.getChannel (11, 1)[0]);
    }

    const double sectionSamples = (double) sectionsInBank (12) * benchChannels * benchBlock;
    state.counters["section_samples_per_s"] = benchmark::Counter (sectionSamples, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (BandeonFilterBank12Bands4thOrder);

void BandeonPlainBiquadReference (benchmark::State& state)
{
    BiquadFilter filter (benchChannels, benchChannels);
    filter.setParameters (48000.0f, 2, 1000.0f, 0.70710677f, 1.0f, 0.0f);
    auto noise = makeNoise (benchBlock);
    float* channels[] = { noise[0].data(), noise[1].data() };

    for (auto _ : state)
    {
        filter.processBlock (channels, (int) benchBlock);
        benchmark::DoNotOptimize (channels[1][0]);
    }

    const double sectionSamples = (double) benchChannels * benchBlock;
    state.counters["section_samples_per_s"] = benchmark::Counter (sectionSamples, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (BandeonPlainBiquadReference);
} // namespace
