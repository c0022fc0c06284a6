#pragma once

#include "LarynthReadouts.h"
#include "dsp/CDSPLarynthProcessor.h"

#include <core/PluginProcessor.h>
#include <core/PositionInfoProcessor.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

/** The voice pitch and formant shifter as a plug-in: 182 stepped parameters
    (the snapshot selector, four snapshots of 45 settings, the low-latency
    switch), the two-section engine and the programs.

    Every block maps the selected snapshot onto both sections, so a change of
    any parameter (host, editor, program, snapshot switch) reaches the DSP at the
    next block. The block callback takes no lock and allocates nothing; work that
    reconfigures the engine from another thread (prepare, reset, state loads)
    holds the callback lock, so it never overlaps a block. A latency change from
    the low-latency switch is reported to the host from the message thread.
*/
class LarynthProcessor : public PluginProcessor,
                         public PositionInfoProcessor
{
public:
    static constexpr int pluginCode = 0x4B344C52;       // "K4LR"
    static constexpr int manufacturerCode = 0x4B535452; // "KSTR"
    static constexpr int numSnapshots = 4;
    static constexpr int numSections = 2;
    static constexpr int parametersPerSnapshot = 45;
    static constexpr int parametersPerSection = 16;
    static constexpr int numParameters = 2 + numSnapshots * parametersPerSnapshot;
    static constexpr int snapshotIndexSlot = 0;
    static constexpr int lowLatencySlot = numParameters - 1;

    /** Positions inside one snapshot's table of 45. */
    enum SnapshotOffset
    {
        dryWetMix = 0,
        eqLshEnable,
        eqLshFreq,
        eqLshQ,
        eqLshGain,
        eqPeqEnable,
        eqPeqFreq,
        eqPeqQ,
        eqPeqGain,
        eqHshEnable,
        eqHshFreq,
        eqHshQ,
        eqHshGain,
        sectionAOffset,
        sectionBOffset = sectionAOffset + parametersPerSection
    };

    /** Positions inside one section's 16. */
    enum SectionOffset
    {
        sectionEnable = 0,
        sectionPitchShift,
        sectionPitchTune,
        sectionFormantCor,
        sectionLevel,
        sectionPan,
        sectionDelay,
        sectionFreeze,
        sectionLfoWave,
        sectionLfoFreq,
        sectionLfoPhase,
        sectionLfo2Tune,
        sectionLfo2Delay,
        sectionLfo2Pan,
        sectionLfo2Freeze,
        sectionLfoBeatSync
    };

    /** What the selected snapshot asks of one section, in the engine's units. */
    struct SectionSettings
    {
        struct Band
        {
            bool enabled = false;
            float frequency = 1000.0f, q = 0.7f, gainDb = 0.0f;
        };

        float dryLevel = 0.0f;
        float pitchRatio = 1.0f;
        float formantAmount = 0.0f;
        float level = 0.0f;
        float pan = 0.5f;
        float delaySeconds = 0.0f;
        bool freeze = false;
        int lfoWave = 0;
        float lfoRate = 1.0f;
        float lfoPhaseOffset = 0.0f;
        double lfoPosition = 0.0;
        float lfoTuneDepth = 0.0f;
        float lfoDelayDepth = 0.0f;
        float lfoPanDepth = 0.0f;
        float lfoFreezeThreshold = 0.0f;
        Band eq[3];
        bool lowLatency = false;
    };

    LarynthProcessor();
    ~LarynthProcessor() override;

    const juce::String getName() const override { return "KR_Larynth_v4"; }
    juce::StringArray getAlternateDisplayNames() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Maps the selected snapshot onto both sections; asks for a latency report
        when the low-latency switch changed. */
    void applyParametersToEngine();

    /** The settings of one section (0 = A, 1 = B) from the selected snapshot and
        the host position. */
    SectionSettings getSectionSettings (int section) const noexcept;

    /** The approximately equal-power dry/wet law: parabolic cosine and sine of
        mix x pi / 2, mix in 0..1. */
    static void getDryWetGains (float mix, float& dry, float& wet) noexcept;

    /** Copies one snapshot's 45 parameters onto another (message thread); the
        host and the editor hear of every change. Nothing for equal or
        out-of-range indices. */
    void copySnapshot (int source, int destination);

    /** The engine, for tests and benchmarks only: it belongs to the audio
        thread, and editors read the Readouts instead. */
    CDSP::CDSPLarynthProcessor& getEngine() noexcept { return *engine; }
    PluginParameter* getSnapshotParameter (int snapshot, int offset) const noexcept;
    PluginParameter* getSnapshotIndexParameter() const noexcept { return snapshotIndexParameter; }
    PluginParameter* getLowLatencyParameter() const noexcept { return lowLatencyParameter; }

    /** Everything the editor reads, written by the audio thread after every
        block: the two sections' LFO phases (0..1). */
    using Readouts = LarynthReadouts;
    static_assert (Readouts::numSections == numSections);

    const Readouts& getReadouts() const noexcept { return readouts; }

    static juce::String getDefaultBank();

private:
    void afterStateLoad() override;
    void publishLfoPhases() noexcept;
    void runEngine (juce::AudioBuffer<float>& buffer, bool bypass) noexcept;

    // The text the state reads from; it must outlive the state.
    const juce::String defaultBankText;

    std::unique_ptr<CDSP::CDSPLarynthProcessor> engine;
    PluginParameter* snapshotIndexParameter = nullptr;
    PluginParameter* lowLatencyParameter = nullptr;
    PluginParameter* snapshotParameters[numSnapshots][parametersPerSnapshot] {};
    Readouts readouts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LarynthProcessor)
};
