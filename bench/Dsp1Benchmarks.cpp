/*
 * Times a limiter, a pair of LFOs, a level meter and two ways to compute powers of two, on blocks
 * of 512 samples. Objects and input are set up before the timed loop, so only the processing
 * counts. setPerSampleCounter then turns the time of an iteration into time per frame, which holds
 * only while an iteration handles exactly blockSize frames.
 */
#include <dsp/FastMath.h>
#include <dsp/LFO.h>
#include <dsp/LevelMeterData.h>
#include <dsp/PeakLimiter.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// Time per (stereo) sample frame, shown as seconds with an SI prefix ("6.7n").
void setPerSampleCounter (benchmark::State& state)
{
    // The inverted rate is time divided by 512: a block of 3.43 microseconds shows as 6.7n.
    state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The second sine keeps its 0.3 whatever the amplitude, so 2.3 peaks at no more than 2.6. A
// negative amplitude flips only the first sine, which makes the two channels differ in more than
// sign.
std::vector<float> testSignal (float amplitude)
{
    std::vector<float> v (blockSize);
    for (int i = 0; i < blockSize; ++i)
        v[size_t (i)] = amplitude * std::sin (0.031f * float (i)) + 0.3f * std::sin (0.17f * float (i));
    return v;
}
} // namespace

// The limiter while it is working (peaks at 2.6 x the ceiling), 48 kHz stereo.
static void Dsp1PeakLimiterStereo48k (benchmark::State& state)
{
    PeakLimiter limiter (2);
    limiter.setSampleRate (48000.0f);
    const auto left = testSignal (2.3f), right = testSignal (-1.9f);
    std::vector<float> outLeft (blockSize), outRight (blockSize);
    const float* in[] = { left.data(), right.data() };
    float* out[] = { outLeft.data(), outRight.data() };
    for (auto _ : state)
    {
        limiter.process (in, out, blockSize);
        benchmark::DoNotOptimize (outLeft.data());
        benchmark::ClobberMemory();
    }
    setPerSampleCounter (state);
}
BENCHMARK (Dsp1PeakLimiterStereo48k);

// One LFO per channel advanced every sample at 48 kHz (sine: interpolated read).
static void Dsp1LfoStereo48k (benchmark::State& state)
{
    CDSP::LFO lfos[2];
    for (auto& lfo : lfos)
    {
        lfo.setSampleRate (48000.0f);
        lfo.setFrequency (3.7f);
        lfo.setType (int (state.range (0)));
    }
    std::vector<float> out (blockSize * 2);
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // Both LFOs advance once per frame into interleaved slots, so the counter gives the
            // cost of the pair.
            out[size_t (2 * i)] = lfos[0].advance();
            out[size_t (2 * i + 1)] = lfos[1].advance();
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    setPerSampleCounter (state);
}
BENCHMARK (Dsp1LfoStereo48k)->Arg (1)->Arg (5);

static void Dsp1LevelMeterPeakAndPowerStereo (benchmark::State& state)
{
    LevelMeterData meter (2, 2, LevelMeterData::peakAndPowerMode);
    const auto left = testSignal (0.7f), right = testSignal (0.5f);
    const float* in[] = { left.data(), right.data() };
    for (auto _ : state)
    {
        meter.process (in, blockSize);
        // Inside the loop, so its cost is part of the figure.
        meter.markConsumed();
    }
    setPerSampleCounter (state);
}
BENCHMARK (Dsp1LevelMeterPeakAndPowerStereo);

static void Dsp1FastExp2VersusStd (benchmark::State& state)
{
    const bool fast = state.range (0) != 0;
    std::vector<float> values (blockSize);
    for (auto _ : state)
    {
        // Each pass restarts here, and 511 steps of 0.039 lead to about 9.93, so negative and
        // positive exponents with fractions are covered.
        float x = -10.0f;
        for (auto& v : values)
        {
            v = fast ? fastExp2 (x) : std::exp2 (x);
            x += 0.039f;
        }
        benchmark::DoNotOptimize (values.data());
    }
    setPerSampleCounter (state);
}
BENCHMARK (Dsp1FastExp2VersusStd)->Arg (1)->Arg (0);
