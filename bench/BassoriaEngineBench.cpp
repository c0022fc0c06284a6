#include <bassoria/engine/VcfFilter.h>
#include <bassoria/engine/VcoOscillator.h>
#include <bassoria/engine/WavetableBank.h>

#include <benchmark/benchmark.h>

#include <memory>

// Building the bank of one engine instance: base synthesis of 32 levels x 3 tables.
static void BassoriaWavetableBankBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto bank = std::make_unique<WavetableBank> (2, 2, 1, 3, 44100.0f);
        benchmark::DoNotOptimize (bank->baseTable (0, 0));
    }
}
BENCHMARK (BassoriaWavetableBankBuild)->Unit (benchmark::kMillisecond);

// Building one four-sub-table waveform completely (128 build steps).
static void BassoriaWaveformRebuild (benchmark::State& state)
{
    WavetableBank bank (2, 2, 1, 1, 44100.0f);
    int id = 22;
    for (auto _ : state)
    {
        id = id == 22 ? 30 : 22;
        bank.setWaveform (0, 0, id);
        bank.update (-1);
    }
}
BENCHMARK (BassoriaWaveformRebuild)->Unit (benchmark::kMicrosecond);

// One oscillator per sample at the voice rate: main phase plus six unison phases (seven voices),
// stereo spread, interpolating kernel; argument: waveform id.
static void BassoriaVcoUnison7PerSample (benchmark::State& state)
{
    WavetableBank bank (2, 2, 1, 1, 44100.0f);
    bank.enableInterpolation();
    bank.setWaveform (0, 0, (int) state.range (0));
    bank.update (-1);
    bank.setNumChannels (2);
    VcoOscillator vco (bank.waveform (0, 0), 2, 2);
    vco.setSampleRate (132300.0f);
    vco.setUnisonCount (6);
    vco.setUnisonLevel (0.7f);
    vco.setPitch (45.0f);
    vco.setPulseWidth (0.3f);
    vco.reset (true, true);
    float sum = 0.0f;
    for (auto _ : state)
    {
        vco.tick();
        sum += vco.getOutputs()[0];
    }
    benchmark::DoNotOptimize (sum);
}
BENCHMARK (BassoriaVcoUnison7PerSample)->Arg (1)->Arg (2)->Arg (22);

// One stereo VCF with four stages in series per sample at the voice rate, cutoff moving so the
// coefficient updates every 16 samples do real work.
static void BassoriaVcf4StagesPerSample (benchmark::State& state)
{
    VcfFilter filter (2, 2);
    filter.setSampleRate (132300.0f);
    filter.setResonance (0.6f);
    filter.setType (6);
    float frame[2] = { 0.1f, -0.1f };
    float note = 40.0f;
    for (auto _ : state)
    {
        note = note > 120.0f ? 40.0f : note + 0.001f;
        filter.setCutoffNote (note);
        filter.process (frame);
        filter.limitState (1e-4f, 1e4f);
        frame[0] = -frame[0] + filter.getOutput()[0] * 1e-3f;
        benchmark::DoNotOptimize (filter.getOutput()[1]);
    }
}
BENCHMARK (BassoriaVcf4StagesPerSample);
