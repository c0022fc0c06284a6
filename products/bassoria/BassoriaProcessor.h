#pragma once

#include "BassoriaParameterTable.h"
#include "BassoriaSlots.h"
#include "GroupedChoiceLists.h"
#include "PatchRandomizer.h"

#include "engine/Arpeggiator.h"
#include "engine/SynthEngine.h"

#include "effects/ChorusEffect.h"
#include "effects/DelayEffect.h"
#include "effects/ReverbEffect.h"

#include <core/CpuLoadMeter.h>
#include <core/DenormController.h>
#include <core/MidiControllerState.h>
#include <core/PluginProcessor.h>
#include <core/PositionInfoProcessor.h>
#include <dsp/LevelMeterData.h>
#include <dsp/LinearRamp.h>
#include <dsp/PeakLimiter.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** The bass synthesizer's audio processor: 557 stepped parameters, the program
    store, the voice engine with chorus, reverb, delay, master gain and a
    look-ahead limiter, the on-screen MIDI state and the meters the editor
    reads.

    Parameters reach the DSP only through applyParameters, once at the start of
    every block, in prepareToPlay and after a state load; MIDI reaches the
    engine only through handleMidiMessage, at the sample where each event takes
    effect. Host-thread changes to the DSP objects (preparation, reset, state
    loads) run under the callback lock, so they never overlap a block. The
    block callback allocates nothing and takes no lock but the two on-screen
    MIDI locks, each once. */
class BassoriaProcessor : public PluginProcessor,
                          public juce::AudioProcessorListener,
                          public CDSP::DenormController,
                          public PositionInfoProcessor,
                          public CpuLoadMeter
{
public:
    static constexpr int pluginCode = 0x4B314253;       // "K1BS"
    static constexpr int manufacturerCode = 0x4B535452; // "KSTR"
    static constexpr int numPrograms = 1;

    BassoriaProcessor();
    ~BassoriaProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "KR_Bassoria_v1"; }
    juce::StringArray getAlternateDisplayNames() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor* processor, const juce::AudioProcessorListener::ChangeDetails& details) override;

    //==============================================================================
    /** Pushes every parameter to the engine, the effects and the output stage. */
    void applyParameters();

    /** One MIDI message to the engine (channel filter, notes, controllers). */
    void handleMidiMessage (const juce::MidiMessage& message);

    /** Sample rate and channel count to every DSP object. */
    void configureDsp (float sampleRate, int numChannels);

    /** Cuts a block at the events of a MIDI buffer: render (start, count) for
        each piece, apply (event) at the point where the event takes effect. The
        first cut may be a single sample; later cuts are at least 64 apart, so
        events closer than that are applied up to 63 samples early. An event at
        or after the block end is applied after the block and ends the walk. */
    template <typename RenderFunction, typename ApplyFunction>
    static void renderCutAtEvents (const juce::MidiBuffer& events, int numSamples, RenderFunction&& render,
                                   ApplyFunction&& apply)
    {
        if (numSamples <= 0)
            return;

        int position = 0, remaining = numSamples;
        bool first = true;
        auto it = events.findNextSamplePosition (0);

        while (remaining >= 1)
        {
            if (it == events.cend())
            {
                render (position, remaining);
                return;
            }

            const auto event = *it;
            ++it;
            const int distance = event.samplePosition - position;

            if (distance >= remaining)
            {
                render (position, remaining);
                apply (event);
                return;
            }

            if (distance >= (first ? 1 : 64))
            {
                render (position, distance);
                first = false;
                apply (event);
                position += distance;
                remaining -= distance;
            }
            else
            {
                apply (event);
            }
        }
    }

    //==============================================================================
    // Read by the editor (with the Readouts below and the base's parameter lookup).
    const BassoriaParameterTable::Slots& getParameterSlots() const noexcept { return slots; }

    /** The gate's parameters in editor order: Enable, SpdD, Sync, Speed,
        Length, KeyT, Duty, then the 16 shapes and the 16 levels; empty for a
        gate index other than 0. */
    juce::Array<PluginParameter*> getGateParameters (int gateIndex) const;

    /** The patch randomizer over "BPM" up to "ArpEnable"; message thread only. */
    PatchRandomizer* getRandomizer() noexcept { return randomizer.get(); }

    /** The DSP objects, for tests and benchmarks only: they belong to the audio
        thread, and editors read the Readouts instead. The arpeggiator's start
        position is an atomic and may be read from the editor. */
    SynthEngine& getEngine() noexcept { return *engine; }
    Arpeggiator& getArpeggiator() noexcept { return *arpeggiator; }
    ChorusEffect& getChorus() noexcept { return *chorus; }
    ReverbEffect& getReverb() noexcept { return *reverb; }
    DelayEffect& getDelay() noexcept { return *delay; }
    LinearRamp& getMasterGain() noexcept { return *masterGain; }
    PeakLimiter& getLimiter() noexcept { return *limiter; }

    const VcoWaveformChoices& getVcoWaveformChoices() const noexcept { return vcoWaveformChoices; }
    const NoiseTypeChoices& getNoiseTypeChoices() const noexcept { return noiseTypeChoices; }
    const VcfTypeChoices& getVcfTypeChoices() const noexcept { return vcfTypeChoices; }

    /** The embedded default bank, one program. */
    static const char* getDefaultBank();

    /** Written by the on-screen keyboard and wheels (message thread), merged
        into the MIDI of every block. */
    juce::MidiKeyboardState keyboardState;
    MidiControllerState controllerState;

    /** Everything the editor reads, written by the audio thread once per block:
        the output level and the limiter's gain reduction (meter records), the
        gate step playing and the gate's output, the two LFOs' and the
        envelope's outputs, the song position in beats and whether the host
        gave a tempo. */
    struct Readouts
    {
        LevelMeterData outputMeter { 2, 2, LevelMeterData::peakMode };
        LevelMeterData limiterMeter { 1, 1, LevelMeterData::minimumMode };

        std::atomic<juce::uint8> gateDisplayStep { 0 };
        std::atomic<float> gateDisplayValue { 0.0f };
        std::atomic<float> lfoDisplay[2] { { 0.0f }, { 0.0f } };
        std::atomic<float> envelopeDisplay { 0.0f };
        std::atomic<float> songPositionBeats { 0.0f };
        std::atomic<bool> hostTempoKnown { true };
    };

    Readouts& getReadouts() noexcept { return readouts; }

private:
    void afterStateLoad() override;
    void applyRateSettings();
    void applyLfoParameters();
    void applyEnvelopeParameters();
    void applyVoiceParameters();
    void applyGateParameters();
    void applyEffectParameters();
    void applyArpeggiatorParameters();
    void pushLimiterGain (float gain) noexcept;
    int currentLatency() const noexcept;

    float value (int slot) const noexcept { return slots[(size_t) slot]->getRealValue(); }
    int stepOf (int slot) const noexcept { return slots[(size_t) slot]->getStepIndex(); }
    bool isOn (int slot) const noexcept { return slots[(size_t) slot]->getStepIndex() != 0; }
    // A float member named like a slot must never be taken for the slot.
    float value (double) const = delete;
    int stepOf (double) const = delete;
    bool isOn (double) const = delete;

    BassoriaParameterTable::Slots slots {};
    std::unique_ptr<PatchRandomizer> randomizer;
    Readouts readouts;

    VcoWaveformChoices vcoWaveformChoices;
    NoiseTypeChoices noiseTypeChoices;
    VcfTypeChoices vcfTypeChoices;

    std::unique_ptr<SynthEngine> engine;
    std::unique_ptr<ChorusEffect> chorus;
    std::unique_ptr<ReverbEffect> reverb;
    std::unique_ptr<DelayEffect> delay;
    std::unique_ptr<LinearRamp> masterGain;
    std::unique_ptr<PeakLimiter> limiter;
    std::unique_ptr<Arpeggiator> arpeggiator;

    juce::MidiBuffer onScreenMidi;

    // Settings last written to the effects, so unchanged values cost nothing.
    float lastChorusLowPass = -1.0f, lastChorusHighPass = -1.0f;
    float lastDelayHighPass = -1.0f, lastDelayLowPass = -1.0f;
    float lastDelayLength = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BassoriaProcessor)
};
