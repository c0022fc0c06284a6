// Transforms and filters of the DSP library: the FFTW layer against the
// framework's own FFT and a direct DFT, a long biquad cascade and an order-8
// elliptic low-pass, per sample.
#include <dsp/fft/IppRealFft.h>
#include <dsp/fft/RealFft.h>
#include <dsp/filters/BiquadCascade.h>
#include <dsp/filters/EllipticFilter.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Repeatable noise from a fixed seed, with unsigned arithmetic wrapping as intended. The upper 24
// bits, which a float holds exactly, are scaled to -1 up to just below 1: 12582912 / 8388608 - 1
// is 0.5.
std::vector<float> testSignal (size_t n)
{
    std::vector<float> x (n);
    unsigned seed = 12345;
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}

// Fresh input for every transform (so repeated transforms never grow into
// infinities), copied from a source placed 2 KB past the data modulo 4 KB: a
// copy between buffers whose addresses agree in their low 12 bits stalls on
// false store-to-load dependencies and would double the measured time.
struct TransformBuffers
{
    // size must stay declared before storage, whose length is computed from it. For n = 1024 the
    // source starts 1536 floats or 6144 bytes in, 2048 past a multiple of 4096; for 256 it is 3072
    // bytes, which differs in the low 12 bits too. Both pointers lead into storage, so a copy of
    // the struct would still point at the original's buffer.
    explicit TransformBuffers (int n)
        : size (static_cast<size_t> (n)), storage (2 * size + 512)
    {
        data = storage.data();
        source = storage.data() + size + 512;
        const auto signal = testSignal (size);
        std::copy (signal.begin(), signal.end(), source);
    }

    void refill() noexcept { std::copy (source, source + size, data); }

    size_t size;
    std::vector<float> storage;
    float* data = nullptr;
    float* source = nullptr;
};

void Dsp2_IppRealFftForward (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    IppRealFft fft (n);
    TransformBuffers buffers (n);
    for (auto _ : state)
    {
        // The copy is timed along with the transform, here and in the RealFft benchmark alike, so
        // it weighs equally on both.
        buffers.refill();
        fft.forward (buffers.data);
        benchmark::DoNotOptimize (buffers.data);
    }
    // An item is one whole transform, so rates compare between methods at the same n, not between
    // sizes.
    state.SetItemsProcessed (state.iterations());
}

void Dsp2_RealFftForward (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    RealFft fft (n);
    TransformBuffers buffers (n);
    for (auto _ : state)
    {
        buffers.refill();
        fft.perform (buffers.data);
        benchmark::DoNotOptimize (buffers.data);
    }
    state.SetItemsProcessed (state.iterations());
}

// Sums every product directly for bins 0 to n/2 - 1, n * n / 2 steps in all: 32768 for n = 256,
// about 33.5 million for 8192. The tables are filled before timing starts.
void Dsp2_NaiveDft (benchmark::State& state)
{
    const auto n = static_cast<size_t> (state.range (0));
    const auto x = testSignal (n);
    std::vector<float> cosTable (n), sinTable (n), out (n);
    for (size_t i = 0; i < n; ++i)
    {
        cosTable[i] = static_cast<float> (std::cos (2.0 * M_PI * i / n));
        sinTable[i] = static_cast<float> (std::sin (2.0 * M_PI * i / n));
    }
    for (auto _ : state)
    {
        for (size_t k = 0; k < n / 2; ++k)
        {
            float re = 0.0f, im = 0.0f;
            size_t index = 0;
            for (size_t j = 0; j < n; ++j)
            {
                re += x[j] * cosTable[index];
                im -= x[j] * sinTable[index];
                // Steps to j * k modulo n without multiplying; the mask requires n to be a power
                // of two. For n = 8 and k = 3 the index runs 0, 3, 6, 1, 4, 7, 2, 5.
                index = (index + k) & (n - 1);
            }
            out[2 * k] = re;
            out[2 * k + 1] = im;
        }
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations());
}

void Dsp2_BiquadCascade100PerSample (benchmark::State& state)
{
    BiquadCascade cascade (1, 1, 100);
    // The fourth argument runs from 100 to 10000, and the last is -3 for even sections and 3 for
    // odd ones, fifty of each.
    for (int i = 0; i < 100; ++i)
        cascade.setFilterParameters (i, 48000, 6, 100.0f * static_cast<float> (i + 1), 2.0f, 1.0f, (i % 2) ? 3.0f : -3.0f);
    const auto input = testSignal (4096);
    size_t pos = 0;
    float sink = 0.0f;
    for (auto _ : state)
    {
        sink += cascade.processSample (input[pos], 0);
        // The mask wraps 4096 back to 0 and fits only this input length. The filter keeps its
        // state across the wrap, so the loop times continuous running.
        pos = (pos + 1) & 4095;
    }
    // Using the sum after the loop keeps the compiler from dropping the filtering as unused work.
    benchmark::DoNotOptimize (sink);
    state.SetItemsProcessed (state.iterations());
}

void Dsp2_EllipticOrder8PerSample (benchmark::State& state)
{
    EllipticFilter filter (1, 1, 9);
    // The fourth argument is 20000 / 176400, about 0.113: 20 kHz as a fraction of four times 44.1
    // kHz.
    filter.setParameters (1, 0.1f, 80.0f, 20000.0f / (4.0f * 44100.0f), 8);
    const auto input = testSignal (4096);
    size_t pos = 0;
    float sink = 0.0f;
    for (auto _ : state)
    {
        sink += filter.processSample (input[pos], 0);
        pos = (pos + 1) & 4095;
    }
    benchmark::DoNotOptimize (sink);
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (Dsp2_IppRealFftForward)->Arg (256)->Arg (1024)->Arg (4096)->Arg (8192);
BENCHMARK (Dsp2_RealFftForward)->Arg (256)->Arg (1024)->Arg (4096)->Arg (8192);
BENCHMARK (Dsp2_NaiveDft)->Arg (256)->Arg (1024)->Arg (4096)->Arg (8192);
BENCHMARK (Dsp2_BiquadCascade100PerSample);
BENCHMARK (Dsp2_EllipticOrder8PerSample);
