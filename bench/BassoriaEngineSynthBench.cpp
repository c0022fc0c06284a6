#include <bassoria/engine/SynthEngine.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr float benchRate = 48000.0f;
constexpr int benchBlock = 512;

void setRamp (LinearRamp& ramp, float value)
{
    ramp.setTarget (value);
    ramp.jumpToTarget();
}

// The engine as the processor builds it, at 48 kHz stereo, three times oversampled.
std::unique_ptr<SynthEngine> makeEngine()
{
    auto engine = std::make_unique<SynthEngine> (5, 1, 3, 1, 2, 1, 16, 1, 2, 2);
    engine->setSampleRate (benchRate);
    engine->setControlDivider (10);
    engine->setRateFactor (3);
    engine->enableInterpolation();
    auto& s = *engine->getLayerSettings (0);
    s.ampAttack = 0.005f;
    s.ampSustain = 1.0f;
    s.filterType = 3;
    setRamp (s.cutoffNote, 30.0f);
    setRamp (s.resonance, 0.3f);
    setRamp (s.oscillators[0].pulseWidth, 0.5f);
    engine->setVcoWaveform (0, 0, 1);
    return engine;
}

// Renders 512-sample blocks; "core" is the fraction of one core the engine takes in real time.
void renderBlocks (benchmark::State& state, SynthEngine& engine)
{
    engine.finishPendingTables();
    std::vector<float> left (benchBlock), right (benchBlock);
    float* channels[2] = { left.data(), right.data() };
    for (int i = 0; i < 50; ++i)
        engine.render (channels, benchBlock, 0);

    for (auto _ : state)
    {
        engine.render (channels, benchBlock, 0);
        benchmark::DoNotOptimize (left.data());
    }
    state.counters["core"] = benchmark::Counter ((double) benchBlock / benchRate, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

// Five voices, each with three unison oscillators of twelve phases around the main one, FM on
// every oscillator, noise, a four-stage filter, both LFOs, the envelope and the gate modulating.
static void BassoriaEngineFullLoad (benchmark::State& state)
{
    auto engine = makeEngine();
    auto& s = *engine->getLayerSettings (0);
    s.filterType = 8;
    const int waveforms[] = { 1, 22, 7 };
    for (int k = 0; k < 3; ++k)
    {
        auto& o = s.oscillators[(size_t) k];
        engine->setVcoWaveform (0, k, waveforms[k]);
        setRamp (o.pulseWidth, 0.5f);
        setRamp (o.unisonLevel, 0.7f);
        o.unisonCount = 12;
        o.detune = 0.5f;
        setRamp (o.fmDepth, 0.2f);
        setRamp (o.fmRatio, 2.0f);
        engine->setLfoVcoNote (0, k, 0, 0.3f);
        engine->setEnvVcoPwm (0, k, 0, 0.3f);
        engine->setGateVcoLevel (0, k, 0, 0.5f);
    }
    s.noiseSources[0].type = 5;
    engine->setLfoWaveform (0, 1);
    engine->setLfoFrequency (0, 5.0f);
    engine->setLfoWaveform (1, 6);
    engine->setLfoFrequency (1, 0.7f);
    engine->setLfoVcfNote (0, 1, 12.0f);
    engine->setEnvelopeEnabled (0, true);
    engine->setEnvVcfNote (0, 0, 24.0f);
    engine->setGateEnabled (0, true);
    engine->setGateFrequency (0, 4.0f);
    for (int n : { 36, 43, 48, 52, 55 })
        engine->handleNote (n, 100, true);
    renderBlocks (state, *engine);
}
BENCHMARK (BassoriaEngineFullLoad)->Unit (benchmark::kMicrosecond);

// A plain patch: one saw, no unison, a 24 dB low-pass, one note.
static void BassoriaEngineDefaultPatch (benchmark::State& state)
{
    auto engine = makeEngine();
    engine->handleNote (36, 100, true);
    renderBlocks (state, *engine);
}
BENCHMARK (BassoriaEngineDefaultPatch)->Unit (benchmark::kMicrosecond);

// Silence: no voice sounds, only the control rate and the decimator run.
static void BassoriaEngineIdle (benchmark::State& state)
{
    auto engine = makeEngine();
    renderBlocks (state, *engine);
}
BENCHMARK (BassoriaEngineIdle)->Unit (benchmark::kMicrosecond);
