#pragma once

#include "EnvelopeGenerator.h"
#include "LayerSettings.h"
#include "OversamplingDecimator.h"
#include "StepGate.h"
#include "SynthVoice.h"
#include "VoiceLayer.h"
#include "WavetableBank.h"

#include <dsp/LFO.h>
#include <dsp/LinearRamp.h>
#include <dsp/NoiseGenerator.h>
#include <dsp/filters/EllipticFilter.h>

#include <cstdint>
#include <memory>
#include <vector>

/** The bass synthesizer's sound generator: voices of band-limited oscillators, noise, filter and
    envelopes, shared LFOs and step gates, a modulation matrix, glide and a 32-entry note stack
    for the monophonic play modes.

    Voices run at the audio rate times a rate factor (oversampled with an elliptic decimator, or
    reduced for economy); modulation runs at a control rate near 5 kHz. All calls come from one
    thread at a time (the audio thread); nothing is allocated, locked or logged after
    construction, and every output sample is finite. Index arguments come first and out-of-range
    indices are ignored.
*/
class SynthEngine
{
public:
    static constexpr int noteStackSize = 32;

    SynthEngine (int numVoices, int numLayers, int numVcos, int numNoiseSources, int numLfos, int numGates, int gateSteps,
                 int numEnvelopes, int numChannels, int maxChannels);
    ~SynthEngine();

    //==============================================================================================
    // Notes and controllers

    void handleNote (int note, int velocity, bool isNoteOn) noexcept;
    /** Every voice still held (by its key or by the sustain pedal) is released and the sustain
        flag cleared; the held flags of the note stack are cleared too, so no later release falls
        back to a note that is no longer down. */
    void allNotesOff() noexcept;
    /** On only stores the flag; going off releases every voice whose key is up. */
    void setSustain (bool on) noexcept;
    /** 0 "Glide off" (all voices), 1 "Glide legato", 2 "Glide on" (one voice); a change resets. */
    void setPlayMode (int mode) noexcept;
    void setGlideTime (float seconds) noexcept;
    /** Silences everything at once. Pending wave-table builds continue in the time-sliced build of
        the following render calls (see finishPendingTables). */
    void reset() noexcept;
    /** Completes every pending wave-table build now: for preparation off the audio thread. */
    void finishPendingTables() noexcept;

    /** -1..+1, 0..1, 0..1: targets of 10 ms ramps. */
    void setPitchBend (float value) noexcept;
    void setModWheel (float value) noexcept;
    void setPressure (float value) noexcept;

    //==============================================================================================
    // Rendering

    /** Overwrites outputs[c][startSample .. startSample + numSamples - 1] of every channel in use. */
    void render (float* const* outputs, int numSamples, int startSample) noexcept;
    /** True when the last render call wrote only zeros because nothing sounded or rang (or
        had no samples to write). */
    bool wasLastRenderSilent() const noexcept { return lastRenderSilent; }

    void setSampleRate (float sampleRate) noexcept;
    /** N >= 2: N sub-samples per output sample; N <= -2: one sample every |N| outputs; else 1. */
    void setRateFactor (int factor) noexcept;
    void setControlDivider (int divider) noexcept;
    void setNumChannels (int n) noexcept;
    void enableInterpolation() noexcept;

    /** The highest output of modulation envelope i over the active voices; 0 when disabled. */
    float getEnvelopeLevel (int envelope) const noexcept;

    //==============================================================================================
    // Modulation matrix. Note amounts in semitones per unit of the source, others as fractions.

    void setLfoVcoNote (int layer, int vco, int lfo, float value) noexcept;
    void setLfoVcoPwm (int layer, int vco, int lfo, float value) noexcept;
    void setLfoVcoFm (int layer, int vco, int lfo, float value) noexcept;
    void setLfoVcoLevel (int layer, int vco, int lfo, float value) noexcept;
    void setLfoVcoPan (int layer, int vco, int lfo, float value) noexcept;
    void setEnvVcoNote (int layer, int vco, int envelope, float value) noexcept;
    void setEnvVcoPwm (int layer, int vco, int envelope, float value) noexcept;
    void setEnvVcoFm (int layer, int vco, int envelope, float value) noexcept;
    void setEnvVcoLevel (int layer, int vco, int envelope, float value) noexcept;
    void setEnvVcoPan (int layer, int vco, int envelope, float value) noexcept;
    void setGateVcoNote (int layer, int vco, int gate, float value) noexcept;
    void setGateVcoPwm (int layer, int vco, int gate, float value) noexcept;
    void setGateVcoFm (int layer, int vco, int gate, float value) noexcept;
    void setGateVcoLevel (int layer, int vco, int gate, float value) noexcept;
    void setGateVcoPan (int layer, int vco, int gate, float value) noexcept;
    void setLfoNoiseLevel (int layer, int noise, int lfo, float value) noexcept;
    void setLfoNoisePan (int layer, int noise, int lfo, float value) noexcept;
    void setEnvNoiseLevel (int layer, int noise, int envelope, float value) noexcept;
    void setEnvNoisePan (int layer, int noise, int envelope, float value) noexcept;
    void setGateNoiseLevel (int layer, int noise, int gate, float value) noexcept;
    void setGateNoisePan (int layer, int noise, int gate, float value) noexcept;
    void setLfoVcfNote (int layer, int lfo, float value) noexcept;
    void setLfoVcfQ (int layer, int lfo, float value) noexcept;
    void setEnvVcfNote (int layer, int envelope, float value) noexcept;
    void setEnvVcfQ (int layer, int envelope, float value) noexcept;
    void setGateVcfNote (int layer, int gate, float value) noexcept;
    void setGateVcfQ (int layer, int gate, float value) noexcept;
    void setWheelVibrato (int layer, int vco, int lfo, float value) noexcept;
    void setWheelVcoPwm (int layer, int vco, float value) noexcept;
    void setWheelVcoFm (int layer, int vco, float value) noexcept;
    void setWheelVcfNote (int layer, float value) noexcept;
    void setWheelVcfQ (int layer, float value) noexcept;
    void setBendVcoNote (int layer, int vco, float value) noexcept;
    void setBendNoiseNote (int layer, int noise, float value) noexcept;
    void setPressureVcfNote (int layer, float value) noexcept;
    void setPressureVcfQ (int layer, float value) noexcept;
    void setRandomVcoNote (int layer, int vco, float value) noexcept;
    void setRandomNoiseNote (int layer, int noise, float value) noexcept;
    void setRandomVcfNote (int layer, float value) noexcept;
    /** Octaves of speed per unit of the other LFO's output. */
    void setLfoLfoSpeed (int lfo, int sourceLfo, float value) noexcept;
    void setWheelLfoSpeed (int lfo, float value) noexcept;

    //==============================================================================================
    // LFOs (waveform 0 takes an LFO out of the engine)

    void setLfoWaveform (int lfo, int waveform) noexcept;
    void setLfoFrequency (int lfo, float hz) noexcept;
    void setLfoPhaseOffset (int lfo, float cycles) noexcept;
    void setLfoDelay (int lfo, float seconds) noexcept;
    void setLfoUnipolar (int lfo, bool on) noexcept;
    void setLfoCycles (int lfo, float cycles) noexcept;
    /** Runs the LFO from the fractional part of x cycles (host sync). */
    void setLfoPhase (int lfo, double cycles) noexcept;
    void setLfoKeySync (int lfo, bool on) noexcept;
    /** -1 = none; otherwise the envelope whose output scales the LFO. */
    void setLfoEnvelope (int lfo, int envelope) noexcept;

    //==============================================================================================
    // Modulation envelopes (envelope e of every voice)

    /** Switching an envelope off stops it in every voice. */
    void setEnvelopeEnabled (int envelope, bool on) noexcept;
    void setEnvDelay (int envelope, float seconds) noexcept;
    void setEnvAttack (int envelope, float seconds) noexcept;
    void setEnvDecay (int envelope, float seconds) noexcept;
    void setEnvSustain (int envelope, float value) noexcept;
    void setEnvRelease (int envelope, float seconds) noexcept;
    void setEnvLooping (int envelope, bool on) noexcept;

    //==============================================================================================
    // Step gates

    void setGateKeySync (int gate, bool on) noexcept;
    void setGateEnabled (int gate, bool on) noexcept;
    void setGateLength (int gate, int steps) noexcept;
    void setGateSlope (int gate, float slope) noexcept;
    void setGateDuty (int gate, float duty) noexcept;
    void setGateStepLevel (int gate, int step, float level) noexcept;
    void setGateStepShape (int gate, int step, int shape) noexcept;
    void setGateFrequency (int gate, float hz) noexcept;
    void setGatePhase (int gate, double x) noexcept;
    void resetGatePhase (int gate) noexcept;

    //==============================================================================================
    // Layer settings: the record every voice of a layer reads. Ramped fields are set through
    // their setTarget; the engine gives them their length. The oscillator waveform goes through
    // setVcoWaveform, which starts the wave-table build at once.

    LayerSettings* getLayerSettings (int layer) noexcept;
    void setVcoWaveform (int layer, int vco, int waveform) noexcept;

    //==============================================================================================
    // Readouts

    float getLfoDisplayValue (int lfo) const noexcept;
    int getGateStep (int gate) const noexcept;
    float getGateOutput (int gate) const noexcept;

    CDSP::LFO* getLfo (int lfo) noexcept;
    StepGate* getGate (int gate) noexcept;
    SynthVoice* getVoice (int voice) noexcept;
    WavetableBank& getWavetableBank() noexcept { return bank; }
    LinearRamp& getPitchBendRamp() noexcept { return pitchBend; }
    LinearRamp& getModWheelRamp() noexcept { return modWheel; }
    LinearRamp& getPressureRamp() noexcept { return pressure; }

    struct NoteStackEntry
    {
        uint8_t note = 255;
        uint8_t velocity = 255;
        bool held = false;
    };

    const NoteStackEntry& getNoteStackEntry (int index) const noexcept { return noteStack[(size_t) (index & (noteStackSize - 1))]; }
    int getNoteStackTop() const noexcept { return stackTop; }

    int getNumVoices() const noexcept { return numVoices; }
    int getActiveVoiceCount() const noexcept { return activeVoices; }
    int getNumLayers() const noexcept { return numLayers; }
    int getNumVcos() const noexcept { return numVcos; }
    int getNumNoiseSources() const noexcept { return numNoise; }
    int getNumLfos() const noexcept { return numLfos; }
    int getNumGates() const noexcept { return numGates; }
    int getNumEnvelopes() const noexcept { return numEnvelopes; }
    int getNumChannels() const noexcept { return numChannels; }
    int getPlayMode() const noexcept { return playMode; }
    bool isSustainOn() const noexcept { return sustain; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getRateFactor() const noexcept { return rateFactor; }
    int getControlDivider() const noexcept { return dividerSetting; }
    float getVoiceRate() const noexcept { return voiceRate; }
    float getControlRate() const noexcept { return controlRate; }
    int getControlCounter() const noexcept { return controlCounter; }
    bool isEnvelopeEnabled (int envelope) const noexcept;
    const EllipticFilter& getDecimator() const noexcept { return decimator; }
    /** The passband edge of the oversampling decimator in Hz of the output rate. */
    float getDecimatorPassbandHz() const noexcept { return decimatorPassbandHz; }

private:
    void updateRates() noexcept;
    void controlTick() noexcept;
    void globalUpdate() noexcept;
    void voiceUpdate() noexcept;
    void updateVoiceControl (SynthVoice& voice) noexcept;
    void evaluateMatrix (SynthVoice& voice, int layer) noexcept;
    /** Marks the LFOs and gates that some matrix amount of a layer reads. */
    void findRoutedSources() noexcept;
    /** After globalUpdate: per layer, whether a shared input it reads moved since the last
        comparison (a ramp of the settings stepped, a controller, a routed LFO or gate). */
    void compareSharedInputs() noexcept;
    /** True when the voice's layer must be evaluated: a new epoch, or some input it reads moved
        since its last evaluation (whose inputs are then replaced by these). */
    bool matrixInputsMoved (SynthVoice& voice, int layer) noexcept;
    void startMatrixEpoch() noexcept { matrixEpoch = matrixEpoch == UINT32_MAX ? 1 : matrixEpoch + 1; }
    int matrixInputsPerLayer() const noexcept { return 2 + numEnvelopes + numVcos + numNoise; }
    enum class MixKind
    {
        silent, // nothing sounded: channel 0 of mixBlock holds zeros
        mono,   // every channel equals channel 0, the only one filled
        channels
    };
    /** Renders count samples of every active voice into mixBlock (count <= blockCapacity). */
    MixKind renderVoices (int count) noexcept;
    bool decimatorChannelsEqual() const noexcept;
    template <int Path>
    void renderRun (float* const* outputs, int first, int count) noexcept;
    void releaseVoice (SynthVoice& voice) noexcept;
    NoteStackEntry pushToStack (int note, int velocity, bool isNoteOn) noexcept;
    int chooseVoice (int note, bool isNoteOn) const noexcept;

    template <int Path>
    void renderPath (float* const* outputs, int numSamples, int startSample) noexcept;
    /** Renders the block as zeros when nothing sounds and no filter state rings; false (and
        nothing done) otherwise. */
    bool renderSilence (float* const* outputs, int numSamples, int startSample) noexcept;
    /** After a control tick: counts the counter on by up to limit samples, stopping where the
        next tick falls; returns the samples counted. */
    int countToNextTick (int limit) noexcept;

    bool validLayer (int l) const noexcept { return l >= 0 && l < numLayers; }
    bool validVco (int k) const noexcept { return k >= 0 && k < numVcos; }
    bool validNoise (int n) const noexcept { return n >= 0 && n < numNoise; }
    bool validLfo (int l) const noexcept { return l >= 0 && l < numLfos; }
    bool validGate (int g) const noexcept { return g >= 0 && g < numGates; }
    bool validEnvelope (int e) const noexcept { return e >= 0 && e < numEnvelopes; }
    size_t vcoSlot (int layer, int vco, int source, int sources) const noexcept { return (size_t) ((layer * numVcos + vco) * sources + source); }
    size_t noiseSlot (int layer, int noise, int source, int sources) const noexcept { return (size_t) ((layer * numNoise + noise) * sources + source); }
    size_t vcfSlot (int layer, int source, int sources) const noexcept { return (size_t) (layer * sources + source); }
    int offsetsPerLayer() const noexcept { return numVcos + numNoise + 1; }

    const uint8_t numVoices, numLayers, numVcos, numNoise, numLfos, numGates, gateSteps, numEnvelopes;
    uint8_t numChannels;
    const uint8_t maxChannels;
    uint8_t activeVoices;

    float sampleRate = 44100.0f;
    int8_t rateFactor = 1;
    uint8_t dividerSetting = 4;
    int divider = 4;
    int controlCounter = 0;
    float voiceRate = 44100.0f;
    float controlRate = 11025.0f;

    uint8_t playMode;
    bool sustain = false;

    WavetableBank bank;
    std::vector<std::unique_ptr<LayerSettings>> layerSettings;
    std::vector<std::unique_ptr<SynthVoice>> voices;
    std::vector<std::unique_ptr<CDSP::LFO>> lfos;
    std::vector<std::unique_ptr<StepGate>> gates;
    EllipticFilter decimator; // the design; decimatorRun filters with it
    OversamplingDecimator decimatorRun;
    int8_t decimationPhase = 0;
    static constexpr int decimatorSettleSamples = 8192;
    int silentSamples = 0;
    bool lastRenderSilent = true;
    float decimatorPassbandHz = 0.0f;
    // Some layer-settings ramp glides: the control ticks of this render call step them.
    bool settingsGliding = true;
    std::vector<float> mix;
    // The voices' mix of one run between control ticks, channel after channel.
    static constexpr int blockCapacity = VoiceLayer::maxRunLength;
    std::vector<float> mixBlock;

    NoteStackEntry noteStack[noteStackSize];
    int stackTop = 0;
    CDSP::NoiseGenerator random { 8 };

    LinearRamp pitchBend, modWheel, pressure;

    // Matrix amounts by destination.
    enum VcoDestination
    {
        vcoNote,
        vcoPwm,
        vcoFm,
        vcoLevel,
        vcoPan,
        numVcoDestinations
    };
    std::vector<float> lfoVco[numVcoDestinations], envVco[numVcoDestinations], gateVco[numVcoDestinations];
    std::vector<float> lfoNoise[2], envNoise[2], gateNoise[2]; // level, pan
    std::vector<float> lfoVcf[2], envVcf[2], gateVcf[2];       // note, Q
    std::vector<float> wheelVibrato, wheelVcoPwm, wheelVcoFm, wheelVcf[2], bendVco, bendNoise, pressureVcf[2];
    std::vector<float> randomVco, randomNoise, randomVcf, lfoSpeed, wheelLfoSpeed;

    std::vector<uint8_t> lfoKeySync, gateKeySync, envelopeEnabled;
    std::vector<int> lfoEnvelope;
    std::vector<float> lfoSmoothingCutoff;

    // Per control tick: the shared sources.
    std::vector<uint8_t> lfoActive;
    std::vector<float> lfoOutput, gateOutput;
    std::vector<uint8_t> gateActive;
    // Per voice evaluation: envelope outputs and LFO envelope scales.
    std::vector<float> envelopeOutput, lfoScale;

    // A control tick leaves a voice layer's matrix evaluation out while every input it reads is
    // bit for bit that of its last evaluation: the evaluation would hand the layer the values it
    // already has, and each of its updates ignores an unchanged value. Settings and matrix
    // amounts change only between render calls; each render call and each note starts a new
    // epoch.
    uint32_t matrixEpoch = 1;
    bool routedSourcesStale = true;
    bool settingsStepped = true; // at this tick
    std::vector<uint8_t> lfoRouted, gateRouted; // [layer x sources + source]: some amount is not 0 (an LFO: 2 for the wheel's vibrato)
    std::vector<float> previousLfoOutput, previousGateOutput;
    float previousControllers[3] = {};
    std::vector<uint8_t> sharedInputsMoved; // per layer, at this tick
    std::vector<float> matrixScratch;
};
