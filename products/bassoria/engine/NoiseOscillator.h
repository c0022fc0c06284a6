#pragma once

#include <dsp/NoiseGenerator.h>
#include <dsp/filters/BiquadCascade.h>

#include <vector>

/** The noise source of a voice layer: white noise from its own deterministic generator,
    optionally broken into random bursts, shaped by two biquads whose design depends on the noise
    type, in mono or with independent noise per channel. Filters are redesigned only when type,
    note or resonance change; the per-sample work is a few generator steps and the cascade.
    Allocates only at construction.
*/
class NoiseOscillator
{
public:
    static constexpr int numTypes = 8;

    NoiseOscillator (int numChannels, int maxChannels, uint32_t seed);

    /** Clears the filter state and the output and ends any burst. */
    void clear() noexcept;

    /** 1 "White", 2 "BP6/6dB", 3 "BP12/3dB", 4 "BP12/6dB", 5 "BP12/12dB", 6 "LP12dB", 7 "HP12dB"
        (0 and 8 are white too; above 8 the filters are left as they are). */
    void setType (int typeId);
    void setStereo (bool stereo);
    /** -1..1: the amount of random bursts; negative values also lower the level between bursts. */
    void setBurst (float amount);
    /** q 0..1 maps to a resonance factor 1..16. */
    void setNoteAndQ (float note, float q);
    void setSampleRate (float rate);
    void setNumChannels (int n);

    /** One sample; the result is in getOutput(). */
    void render() noexcept;

    const float* getOutput() const noexcept { return output.data(); }
    float getCurrentGain() const noexcept { return currentGain; }
    float getBurstProbability() const noexcept { return burstProbability; }
    float getResonanceFactor() const noexcept { return resonanceFactor; }
    const BiquadCascade& getFilters() const noexcept { return filters; }
    int getType() const noexcept { return type; }
    /** True when the channels get noise of their own (else every channel copies channel 0). */
    bool isStereo() const noexcept { return stereo != 0 && numChannels > 1; }

private:
    void updateBurstProbability() noexcept;
    void designFilters();
    float baseGain() const noexcept { return burst < 0.0f ? burst + 1.0f : 1.0f; }

    uint8_t numChannels;
    uint8_t maxChannels;
    float sampleRate = 44100.0f;
    uint8_t type = 0;
    float filterNote = 40.0f;
    float resonanceFactor = 0.25f;
    float burst = 0.0f;
    float currentGain = 1.0f;
    int32_t burstCounter = 0;
    float burstProbability = 0.0f;
    uint8_t stereo = 1;
    BiquadCascade filters;
    std::vector<float> output;
    CDSP::NoiseGenerator random;
};
