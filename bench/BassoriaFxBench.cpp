/*
 * Times the chorus, delay and reverb separately, the reverb a second time with shimmer on. Each
 * benchmark builds and configures its own effect outside the timed loop, then hands it to
 * runBlocks, which processes one block in place per iteration and puts the noise back afterwards.
 * The delay length and the ramp length are counted in samples, so both are derived from the same
 * constant that setSampleRate receives.
 */
#include <bassoria/effects/ChorusEffect.h>
#include <bassoria/effects/DelayEffect.h>
#include <bassoria/effects/ReverbEffect.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

// Each Bassoria output effect at 48 kHz stereo with the processor's settings, in
// 256-sample blocks of noise; "per_sample" is the time per stereo sample frame.
namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 256;

struct StereoNoise
{
    StereoNoise()
    {
        // The fixed seed gives every run the same input. One sequence runs on from left into
        // right, so the two channels differ.
        std::uint32_t state = 1;
        for (auto* channel : { &left, &right })
            for (auto& s : *channel)
            {
                state = state * 1664525u + 1013904223u;
                // The top 24 bits fit a float exactly: 0 maps to -1 and 16777215 to just under 1.
                s = static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
            }
    }

    void refill (std::vector<float>& l, std::vector<float>& r) const
    {
        l = left;
        r = right;
    }

    std::vector<float> left = std::vector<float> (blockSize);
    std::vector<float> right = std::vector<float> (blockSize);
};

template <typename Effect>
void runBlocks (benchmark::State& state, Effect& effect)
{
    const StereoNoise noise;
    std::vector<float> left, right;
    noise.refill (left, right);
    // Taken after refill has sized the vectors; the loop below only overwrites elements, so these
    // pointers stay valid.
    float* channels[] = { left.data(), right.data() };

    for (auto _ : state)
    {
        effect.process (channels, channels, blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
        // Keep the input noise-like (the effects add to it in place).
        for (int i = 0; i < blockSize; ++i)
        {
            // This copy is inside the timed loop, so its small cost counts towards per_sample.
            left[static_cast<size_t> (i)] = noise.left[static_cast<size_t> (i)];
            right[static_cast<size_t> (i)] = noise.right[static_cast<size_t> (i)];
        }
    }

    // Rate plus invert yields elapsed time divided by frames: 1000 iterations divide it by 256000.
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int rampLength()
{
    // 20 ms, rounded to the nearest sample: 960 at 48 kHz.
    return static_cast<int> (std::floor (0.02f * sampleRate + 0.5f));
}
} // namespace

static void BassoriaFxChorus (benchmark::State& state)
{
    ChorusEffect chorus (2, 2);
    chorus.setSampleRate (sampleRate);
    chorus.setLevel (0.5f);
    chorus.setDelay (0.0051f);
    chorus.setDepth (0.005f);
    chorus.setRate (0.4f);
    chorus.setRampLength (rampLength());
    runBlocks (state, chorus);
}
BENCHMARK (BassoriaFxChorus);

static void BassoriaFxDelay (benchmark::State& state)
{
    DelayEffect delay (2, 2);
    delay.allocateDelayLine();
    delay.setSampleRate (sampleRate);
    // Three sixteenths of a 240/120 = 2 s bar would be 0.375 s; this formula gives 180/1920 =
    // 0.09375 s, or 4500 samples.
    delay.setLength (std::floor (3 * 60.0f / (16 * 120.0f) * sampleRate + 0.5f));
    delay.setLevel (0.25f);
    delay.setFeedback (0.25f);
    delay.selectMode1();
    delay.setHighPassFrequency (200.0f);
    delay.setLowPassFrequency (6000.0f);
    delay.setRampLength (rampLength());
    runBlocks (state, delay);
}
BENCHMARK (BassoriaFxDelay);

static void BassoriaFxReverb (benchmark::State& state)
{
    ReverbEffect reverb (2, 2);
    reverb.setSampleRate (sampleRate);
    reverb.setDecayAmount (0.5f, 0.5f, 0.55f);
    reverb.setWetLevel (0.4375f);
    reverb.setDryLevel (0.9375f);
    reverb.setHighPass (100.0f, 0.70710677f);
    reverb.setLowPass (10000.0f, 0.70710677f);
    reverb.setRampLength (rampLength());
    runBlocks (state, reverb);
}
BENCHMARK (BassoriaFxReverb);

static void BassoriaFxReverbShimmer (benchmark::State& state)
{
    ReverbEffect reverb (2, 2);
    reverb.setSampleRate (sampleRate);
    reverb.setDecayAmount (0.5f, 0.5f, 0.55f);
    reverb.setShimmer (true, 0.5f, 100.0f, 6000.0f, 0.5f, 0.5f, 2.0f);
    reverb.setRampLength (rampLength());
    runBlocks (state, reverb);
}
BENCHMARK (BassoriaFxReverbShimmer);
