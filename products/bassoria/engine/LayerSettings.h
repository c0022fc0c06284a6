#pragma once

#include <dsp/LinearRamp.h>

#include <cstdint>
#include <vector>

/** The sound settings shared by every voice of one layer: per oscillator, per noise source, the
    filter, the drive and the amplifier envelope. The engine's setters write it; each voice layer
    reads it at the control rate. Values marked as ramps glide to new targets over the ramp
    length the engine gives them (25 ms of the control rate) and are advanced by the engine once
    per control tick. Allocates only at construction.
*/
class LayerSettings
{
public:
    struct Oscillator
    {
        uint8_t waveform = 0; // 0 = off, 1..31
        uint8_t lowPath = 0;  // also feeds the 10 Hz low path of the layer
        uint8_t keySync = 0;  // phases restart at every note start
        LinearRamp unisonLevel;
        float detune = 0.0f;
        uint8_t spread = 1;
        uint8_t unisonCount = 0;
        float punchTime = 0.0f;   // seconds
        float punchAmount = 0.0f; // semitones
        float pitchOffset = 0.0f; // semitones
        LinearRamp level;
        LinearRamp pulseWidth;
        LinearRamp pan;        // 0 left, 0.5 centre, 1 right
        uint8_t keyFollow = 1; // pitch base is the glide note, else note 60
        float velocityToLevelDb = 0.0f;
        float velocityToPulseWidth = 0.0f;
        float velocityToPan = 0.0f;
        float velocityToPunch = 0.0f;
        float keyToPan = 0.0f;
        uint8_t hardSync = 0; // phases follow oscillator 0 of the layer
        LinearRamp fmRatio;
        LinearRamp fmDepth;
        float velocityToFm = 0.0f;
        float envelopeToPitch = 0.0f;
        float envelopeToPulseWidth = 0.0f;
        float envelopeToUnisonLevel = 0.0f;

        Oscillator();
    };

    struct Noise
    {
        uint8_t type = 0; // 0 = off
        LinearRamp level;
        LinearRamp pan;
        float filterNote = 0.0f;
        LinearRamp resonance; // 0..1
        float burst = 0.0f;   // -1..1
        uint8_t stereo = 1;
        float punchTime = 0.0f;
        float punchAmount = 0.0f;
        float velocityToLevelDb = 0.0f;

        Noise();
    };

    LayerSettings (int numOscillators, int numNoiseSources);

    uint8_t numOscillators;
    uint8_t numNoiseSources;
    std::vector<Oscillator> oscillators;
    std::vector<Noise> noiseSources;

    uint8_t filterType = 0;
    LinearRamp cutoffNote;
    LinearRamp resonance;
    float keyTracking = 0.0f;
    float keyToResonance = 0.0f;
    float velocityToCutoff = 0.0f;
    float velocityToResonance = 0.0f;
    uint8_t supercharge = 0;

    LinearRamp drive;
    uint8_t saturationType = 0;

    float ampAttack = 0.05f;
    float ampDecay = 0.01f;
    float ampSustain = 0.5f;
    float ampRelease = 0.1f;
    float ampVelocityToAttack = 0.0f;
    float ampVelocityToDecay = 0.0f;
    float ampVelocityToSustain = 0.0f;
    float ampVelocityToRelease = 0.0f;
    uint8_t ampLooping = 0;

    /** Sets the length of every ramp (a running glide continues from where it stands). */
    void setRampLength (int steps) noexcept;
    /** One control step of every ramp: six per oscillator, three per noise source, then the
        cutoff, resonance and drive. */
    /** Steps every ramp once; returns whether any of them still glides afterwards. */
    bool advanceRamps() noexcept;
    /** True when some ramp glides: advanceRamps would change something. */
    bool anyRampRunning() const noexcept;
    void jumpRampsToTargets() noexcept;
    int getRampLength() const noexcept { return cutoffNote.getRampLength(); }
};
