// The whole plug-in processor at 48 kHz stereo with both sections shifting
// (formant correction on, section B's pitch LFO-modulated so its grains are
// realigned), in host blocks of 512 samples. "core_fraction" is the time taken
// per second of audio: the share of one core the plug-in needs in real time.
#include <larynth/LarynthProcessor.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Feeds LarynthProcessor a looped one-second synthetic signal, block by block, and reports the CPU
// time that a second of audio costs. Two of the benchmarks go through runPlugin with the same
// fixed program and differ in the low-latency switch; the third keeps the default program and
// varies the enabled sections. Each run builds its own processor, sets its parameters, calls
// prepareToPlay and fills the source before timing starts, so the timed loop holds little more
// than a block copy and processBlock.
constexpr double benchRate = 48000.0;
constexpr int benchBlock = 512;

void setReal (LarynthProcessor& processor, int offset, float value)
{
    // Writes into snapshot 0, which is why the callers first set the snapshot index to step 0: the
    // values written must belong to the selected snapshot.
    processor.getSnapshotParameter (0, offset)->setRealValue (value);
}

void setSection (LarynthProcessor& processor, int section, int offset, float value)
{
    // Section 0 is A and 1 is B; this relies on B's parameters following A's in the same order,
    // parametersPerSection further on.
    setReal (processor, LarynthProcessor::sectionAOffset + LarynthProcessor::parametersPerSection * section + offset, value);
}

void runPlugin (benchmark::State& state, bool lowLatency)
{
    LarynthProcessor processor;
    processor.getSnapshotIndexParameter()->setStepIndex (0);
    processor.getLowLatencyParameter()->setStepIndex (lowLatency ? 1 : 0);
    setReal (processor, LarynthProcessor::dryWetMix, 50.0f);
    setReal (processor, LarynthProcessor::eqPeqEnable, 1.0f);
    setReal (processor, LarynthProcessor::eqPeqGain, 4.0f);
    setSection (processor, 0, LarynthProcessor::sectionEnable, 1.0f);
    setSection (processor, 0, LarynthProcessor::sectionPitchShift, 4.0f);
    setSection (processor, 0, LarynthProcessor::sectionFormantCor, 100.0f);
    setSection (processor, 0, LarynthProcessor::sectionPan, -40.0f);
    setSection (processor, 0, LarynthProcessor::sectionLfoWave, 0.0f);
    setSection (processor, 1, LarynthProcessor::sectionEnable, 1.0f);
    setSection (processor, 1, LarynthProcessor::sectionPitchShift, -5.0f);
    setSection (processor, 1, LarynthProcessor::sectionFormantCor, 50.0f);
    setSection (processor, 1, LarynthProcessor::sectionPan, 40.0f);
    setSection (processor, 1, LarynthProcessor::sectionDelay, 15.0f);
    setSection (processor, 1, LarynthProcessor::sectionLfoWave, 1.0f);
    setSection (processor, 1, LarynthProcessor::sectionLfoFreq, 2.0f);
    setSection (processor, 1, LarynthProcessor::sectionLfo2Tune, 50.0f);
    processor.prepareToPlay (benchRate, benchBlock);

    // A 150 Hz buzz with a little noise: voiced and never silent.
    juce::AudioBuffer<float> source (2, 48000);
    // The fixed seed repeats the same noise in every run, so results stay comparable.
    juce::Random random (1);
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        // A sawtooth from -0.5 to 0.5 with a period of 48000 / 150 = 320 samples; scaled and with
        // the noise added, the signal stays within about 0.16 of zero.
        const float buzz = (float) std::fmod (150.0 * i / benchRate, 1.0) - 0.5f;
        for (int c = 0; c < 2; ++c)
            source.setSample (c, i, 0.3f * buzz + 0.02f * (random.nextFloat() - 0.5f));
    }

    juce::AudioBuffer<float> block (2, benchBlock);
    juce::MidiBuffer midi;
    int position = 0;
    for (auto _ : state)
    {
        // The block is processed in place, so it has to be refilled on each pass; the copy counts
        // towards the measured time.
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, source, c, position, benchBlock);
        // The modulus of 47488 keeps position + 512 inside the source. After 47104 comes 47616 %
        // 47488 = 128, so later rounds cut the source at other offsets and the buzz jumps in phase
        // at the wrap.
        position = (position + benchBlock) % (source.getNumSamples() - benchBlock);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
    // The value is seconds of audio; kIsRate divides it by the time taken and kInvert flips the
    // result. 1000 blocks are 10.67 s of audio, so 0.32 s of CPU time gives 0.03.
    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() * benchBlock / benchRate,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The default program with sections switched off: argument = which sections stay
// enabled (bit 0 section A, bit 1 section B; 3 is the default program itself).
void LarynthPluginDefaultProgram48k (benchmark::State& state)
{
    LarynthProcessor processor;
    processor.getSnapshotIndexParameter()->setStepIndex (0);
    const auto enabled = state.range (0);
    // Argument 2 (binary 10) switches A off and B on. Apart from the snapshot index, the other
    // parameters keep the values the processor was constructed with.
    for (int section = 0; section < 2; ++section)
        setSection (processor, section, LarynthProcessor::sectionEnable, ((enabled >> section) & 1) != 0 ? 1.0f : 0.0f);
    processor.prepareToPlay (benchRate, benchBlock);

    juce::AudioBuffer<float> source (2, 48000);
    juce::Random random (1);
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        const float buzz = (float) std::fmod (150.0 * i / benchRate, 1.0) - 0.5f;
        for (int c = 0; c < 2; ++c)
            source.setSample (c, i, 0.3f * buzz + 0.02f * (random.nextFloat() - 0.5f));
    }

    juce::AudioBuffer<float> block (2, benchBlock);
    juce::MidiBuffer midi;
    int position = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, source, c, position, benchBlock);
        position = (position + benchBlock) % (source.getNumSamples() - benchBlock);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }

    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() * benchBlock / benchRate,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LarynthPluginStereo48k (benchmark::State& state)
{
    runPlugin (state, false);
}

void LarynthPluginStereo48kLowLatency (benchmark::State& state)
{
    runPlugin (state, true);
}
} // namespace

// One iteration is one block, 512 / 48000 s of audio, so a time of 10667 microseconds would fill a
// whole core.
BENCHMARK (LarynthPluginStereo48k)->Unit (benchmark::kMicrosecond);
BENCHMARK (LarynthPluginStereo48kLowLatency)->Unit (benchmark::kMicrosecond);
// Argument 0 leaves both sections off and so gives the base cost to compare the others with.
BENCHMARK (LarynthPluginDefaultProgram48k)->Arg (3)->Arg (1)->Arg (2)->Arg (0)->Unit (benchmark::kMicrosecond);
// Fixed iteration counts, for instruction counts under callgrind (unaffected by other load).
BENCHMARK (LarynthPluginDefaultProgram48k)->Arg (3)->Arg (1)->Arg (0)->Iterations (200);
