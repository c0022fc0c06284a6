#pragma once

#include <juce_core/juce_core.h>

#include <engine/EnvelopeGenerator.h>
#include <engine/NoiseOscillator.h>
#include <engine/StepGate.h>
#include <engine/VcfFilter.h>
#include <engine/VcoOscillator.h>
#include <engine/WavetableBank.h>

#include <dsp/LFO.h>
#include <dsp/LinearRamp.h>

#include <array>
#include <memory>
#include <vector>

/** Internal stand-in for the synthesizer's voice engine until the full engine
    is available: five voices of three band-limited oscillators, a noise
    source, the multimode filter and an amplifier envelope, with a modulation
    envelope per voice, two LFOs and the step gate at a control rate of about
    5 kHz, glide, sustain, pitch bend, modulation wheel and channel pressure.

    It renders at the audio rate (the rate factor is kept but not applied) and
    carries the modulation routes the processor sets, as plain records. All
    memory is allocated at construction; rendering never allocates or locks. */
class InternalSynthEngine
{
public:
    static constexpr int numVoices = 5;
    static constexpr int numOscillators = 3;
    static constexpr int numLfos = 2;
    static constexpr int numGateSteps = 16;

    struct OscillatorSettings
    {
        int waveform = 0; // 0 off, 1..31
        LinearRamp level, pan, pulseWidth, unisonLevel, fmRatio, fmIndex;
        bool lowPath = true;
        float pitchOffset = 0.0f;
        float detune = 0.3f;
        int unisonCount = 6;
        float punch = 0.0f, punchTime = 0.015f;
        bool keyboardFollow = true;
        bool spread = false, hardSync = false, keySync = false;
        float velocityToLevelDb = 0.0f, velocityToPulseWidth = 0.0f, velocityToFm = 0.0f, velocityToPunch = 0.0f;
    };

    struct NoiseSettings
    {
        int type = 0; // 0 off, 1..7
        LinearRamp level, pan, resonance;
        float pitchOffset = 0.0f;
        float burst = 0.0f;
        bool stereo = false;
        float punch = 0.0f, punchTime = 0.015f;
        float velocityToLevelDb = 0.0f;
    };

    struct AmpEnvelopeSettings
    {
        float attack = 0.002f, decay = 0.05f, sustain = 0.8f, release = 0.03f;
        float velocityToAttack = 0.0f, velocityToDecay = 0.0f, velocityToSustain = 0.0f, velocityToRelease = 0.0f;
        bool looping = false;
    };

    struct FilterSettings
    {
        int type = 0;
        LinearRamp cutoff, resonance, drive;
        float noteTracking = 1.0f;
        int nonLinearity = 0;
        float keyToResonance = 0.0f;
        bool supercharge = false;
        float randomCutoff = 0.0f, velocityToCutoff = 0.0f, velocityToResonance = 0.0f;
    };

    /** Modulation amounts of one source to the voice destinations. */
    struct Routes
    {
        float vcoNote[numOscillators] {}, vcoPwm[numOscillators] {}, vcoFm[numOscillators] {};
        float vcoLevel[numOscillators] {}, vcoPan[numOscillators] {};
        float noiseLevel = 0.0f, noisePan = 0.0f, vcfNote = 0.0f, vcfQ = 0.0f;
    };

    struct WheelRoutes
    {
        float vcoLfoNote[numOscillators][numLfos] {};
        float vcoPwm[numOscillators] {}, vcoFm[numOscillators] {};
        float vcfNote = 0.0f, vcfQ = 0.0f;
    };

    struct LfoSettings
    {
        bool keySync = false;
        int envelopeIndex = -1;
        float startDelay = 0.0f;
        float speedByLfo[numLfos] {};
        float speedByWheel = 0.0f;
    };

    InternalSynthEngine (int numChannels, int maxChannels);

    //==============================================================================
    void setSampleRate (float fs);
    float getSampleRate() const noexcept { return sampleRate; }
    void setNumChannels (int n);
    int getNumChannels() const noexcept { return numChannels; }
    int getMaxChannels() const noexcept { return maxChannels; }

    /** Stores the control divider and recomputes every control-rate setting. */
    void setControlDivider (int divider);
    int getControlDivider() const noexcept { return controlDivider; }
    float getControlRate() const noexcept { return sampleRate / (float) controlDivider; }
    void updateRates();

    void setRateFactor (int factor) noexcept { rateFactor = factor; }
    int getRateFactor() const noexcept { return rateFactor; }
    void enableInterpolation();
    /** Builds every requested waveform now (off the audio thread, in preparation). */
    void completePendingBuilds() { bank.update (-1); }

    void setPlayMode (int mode);
    int getPlayMode() const noexcept { return playMode; }
    int getNumActiveVoices() const noexcept { return playMode == 0 ? numVoices : 1; }

    void setGlideTime (float seconds);
    float getGlideTime() const noexcept { return glideTime; }
    int getGlideRampLength() const noexcept { return voices[0]->glide.getRampLength(); }

    /** Requests a waveform for oscillator k (0 off, 1..31); unchanged ids do nothing. */
    void setWaveform (int k, int waveformId);
    void setNoiseType (int type);
    void setFilterType (int type);
    void setSupercharge (bool on);

    void setEnvelopeEnabled (bool on);
    bool isEnvelopeEnabled() const noexcept { return envelopeEnabled; }
    void setModEnvelope (float delay, float attack, float decay, float sustain, float release, bool looping);
    float getModEnvelopeOutput() const noexcept;
    float getEnvelopeLevel() const noexcept;

    //==============================================================================
    // MIDI.
    void handleNote (int note, int velocity, bool isNoteOn);
    void allNotesOff();
    void setSustain (bool on);
    void setSustainFlag() noexcept { sustain = true; }
    bool isSustainOn() const noexcept { return sustain; }
    /** Voices, LFOs, gate and ramps back to rest at once. */
    void reset();

    /** Adds numSamples of the engine's output into the channels from startSample. */
    void render (float* const* channels, int numSamples, int startSample) noexcept;

    /** Number of voices that sound (for tests and displays). */
    int getNumSoundingVoices() const noexcept;
    /** The pitch of the most recent sounding voice as a note number, or -1. */
    float getVoicePitch (int voice) const noexcept { return voices[(size_t) voice]->glide.getCurrent(); }
    int getVoiceNote (int voice) const noexcept { return voices[(size_t) voice]->note; }
    bool isVoiceActive (int voice) const noexcept { return ! voices[(size_t) voice]->amp.isIdle(); }
    const EnvelopeGenerator& getAmpEnvelope (int voice) const noexcept { return voices[(size_t) voice]->amp; }
    const EnvelopeGenerator& getModEnvelope (int voice) const noexcept { return voices[(size_t) voice]->mod; }

    //==============================================================================
    // Settings written by the processor once per block.
    OscillatorSettings oscillators[numOscillators];
    NoiseSettings noise;
    AmpEnvelopeSettings ampEnvelope;
    FilterSettings filter;
    Routes lfoRoutes[numLfos], gateRoutes, envelopeRoutes;
    WheelRoutes wheelRoutes;
    float bendRange[numOscillators] { 2.0f, 2.0f, 2.0f };
    float noiseBendRange = 2.0f;
    float pressureToCutoff = 0.0f, pressureToResonance = 0.0f;
    float randomNote[numOscillators] {};
    float noiseRandomNote = 0.0f;

    LinearRamp pitchBend, modWheel, pressure;

    CDSP::LFO lfos[numLfos];
    LfoSettings lfoSettings[numLfos];
    StepGate gate { numGateSteps };
    bool gateKeySync = false;
    float gatePhaseIncrement = 0.0f;

private:
    struct Voice
    {
        Voice (WavetableBank& bank, int numChannels, int maxChannels, juce::uint32 seed);

        std::vector<std::unique_ptr<VcoOscillator>> vcos;
        NoiseOscillator noise;
        VcfFilter filter;
        EnvelopeGenerator amp { false };
        EnvelopeGenerator mod { true };
        LinearRamp glide;
        LinearRamp level[numOscillators], pan[numOscillators];
        float randomOffset = 0.0f;
        int note = -1;
        int velocity = 0;
        bool keyHeld = false;
        juce::uint32 age = 0;
    };

    void startVoice (Voice& v, int note, int velocity, bool glide, bool retrigger);
    void controlTick() noexcept;
    void clearVoice (Voice& v);

    int numChannels;
    const int maxChannels;
    float sampleRate = 44100.0f;
    int controlDivider = 9;
    int controlCounter = 0;
    int rateFactor = 1;
    int playMode = 1;
    float glideTime = 0.05f;
    bool sustain = false;
    bool envelopeEnabled = false;
    juce::uint32 noteCounter = 0;
    juce::uint32 randomState = 12345;

    WavetableBank bank;
    std::vector<std::unique_ptr<Voice>> voices;
    std::array<int, 128> heldStack {};
    int numHeld = 0;
    std::vector<float> frame, mixed;
    float channelGain = 0.70710677f;
};
