#pragma once

#include <cstdint>
#include <vector>

/** A plain synthesizer voice to measure Bassoria's voice against: three band-limited wave-table
    oscillators that crossfade two table levels by pitch, two biquad low-pass sections in series
    (24 dB per octave), an amplifier envelope and a filter envelope, rendered at the output rate
    with no oversampling. It is what a simple open polyphonic synthesizer spends on one note, in
    plain portable code: the yardstick of the voice-cost benchmarks, not part of any product.
    Allocates only at construction.
*/
class PlainReferenceVoice
{
public:
    static constexpr int tableSize = 2048;
    static constexpr int numLevels = 11; // one table per octave

    explicit PlainReferenceVoice (float sampleRate);

    /** Starts a note: the three oscillators a cent apart around the note's pitch. */
    void noteOn (int note, float velocity) noexcept;
    void noteOff() noexcept;

    /** Adds count samples of the voice to out. */
    void renderAdding (float* out, int count) noexcept;

    bool isActive() const noexcept { return ampStage != idle; }

private:
    enum Stage
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    struct Oscillator
    {
        float phase = 0.0f, increment = 0.0f, fraction = 0.0f;
        const float* low = nullptr;
        const float* high = nullptr;
    };

    struct Envelope
    {
        Stage stage = idle;
        float level = 0.0f, attackStep = 0.0f, decayFactor = 0.0f, sustainLevel = 0.0f, releaseFactor = 0.0f;
        float advance() noexcept;
    };

    struct Biquad
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f, s1 = 0.0f, s2 = 0.0f;
        float process (float x) noexcept
        {
            const float y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    void setOscillatorPitch (Oscillator& o, float hz) noexcept;
    void designLowPass (float cutoffHz, float q) noexcept;

    float sampleRate;
    std::vector<float> tables; // numLevels saw tables, each band-limited for its octave
    Oscillator oscillators[3];
    Envelope amp, filterEnvelope;
    Stage ampStage = idle;
    Biquad sections[2];
    float baseCutoffHz = 400.0f, envelopeAmountHz = 2000.0f;
    int controlCounter = 0;
};
