/*
 * Renders one subtractive voice: three slightly detuned wavetable saws, summed, filtered by two
 * low-pass sections in series and scaled by an envelope. The constructor builds the tables once;
 * noteOn points the oscillators into them and restarts both envelopes, and renderAdding then
 * advances everything sample by sample. noteOff only moves the envelopes to release, so rendering
 * must go on until the amplitude envelope falls idle.
 */
#include "PlainReferenceVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265f;
constexpr int controlInterval = 16; // filter coefficients follow the envelope every 16 samples
} // namespace

PlainReferenceVoice::PlainReferenceVoice (float rate)
    : sampleRate (rate), tables ((size_t) numLevels * tableSize, 0.0f)
{
    // Level L holds a saw band-limited for fundamentals up to 20 Hz x 2^(L + 1).
    for (int level = 0; level < numLevels; ++level)
    {
        // At 48 kHz level 0 has top = 40 Hz and room for 24000 / 40 = 600 harmonics, level 1 half
        // as many. The loop also stops below half the table size, the most a table of that length
        // can represent.
        const float top = 20.0f * std::pow (2.0f, (float) (level + 1));
        const int harmonics = std::max (1, (int) (0.5f * sampleRate / top));
        float* t = tables.data() + (size_t) level * tableSize;
        for (int k = 1; k <= std::min (harmonics, tableSize / 2 - 1); ++k)
            for (int n = 0; n < tableSize; ++n)
                t[n] += -2.0f / (pi * (float) k) * std::sin (2.0f * pi * (float) k * (float) n / (float) tableSize);
    }
}

void PlainReferenceVoice::setOscillatorPitch (Oscillator& o, float hz) noexcept
{
    o.increment = hz * (float) tableSize / sampleRate;
    // Below the top level, a pitch between 20 x 2^L and 20 x 2^(L + 1) blends levels L and L + 1,
    // both band-limited for it: 30 Hz gives position 0.585, so 0.585 of level 1 and the rest of
    // level 0. At the upper clamp low and high are the same level and fraction is 0.
    const float position = std::clamp (std::log2 (hz / 20.0f), 0.0f, (float) (numLevels - 1));
    const int low = std::min ((int) position, numLevels - 1);
    const int high = std::min (low + 1, numLevels - 1);
    o.fraction = position - (float) low;
    // These are raw pointers into tables, so the vector must not be resized while an oscillator
    // uses them.
    o.low = tables.data() + (size_t) low * tableSize;
    o.high = tables.data() + (size_t) high * tableSize;
}

void PlainReferenceVoice::designLowPass (float cutoffHz, float q) noexcept
{
    // The cap keeps w at or below 0.9 pi, short of the Nyquist frequency where the design breaks
    // down.
    const float w = 2.0f * pi * std::min (cutoffHz, 0.45f * sampleRate) / sampleRate;
    const float alpha = std::sin (w) / (2.0f * q);
    const float c = std::cos (w);
    const float norm = 1.0f / (1.0f + alpha);
    // Both sections get the same coefficients, which makes a fourth-order low pass with gain 1 at
    // DC. Their state s1 and s2 is left alone, so the filter can be retuned in mid-note.
    for (auto& s : sections)
    {
        s.b0 = 0.5f * (1.0f - c) * norm;
        s.b1 = (1.0f - c) * norm;
        s.b2 = s.b0;
        s.a1 = -2.0f * c * norm;
        s.a2 = (1.0f - alpha) * norm;
    }
}

void PlainReferenceVoice::noteOn (int note, float velocity) noexcept
{
    const float hz = 440.0f * std::pow (2.0f, ((float) note - 69.0f) / 12.0f);
    // The outer two are about one cent above and below the note.
    const float detune[3] = { 1.0f, 1.00058f, 0.99942f };
    for (int k = 0; k < 3; ++k)
    {
        oscillators[k].phase = (float) k * 0.3f * (float) tableSize;
        setOscillatorPitch (oscillators[k], hz * detune[k]);
    }

    const auto start = [this] (Envelope& e, float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds)
    {
        e.stage = attack;
        e.level = 0.0f;
        // The attack is linear: 0.005 s at 48 kHz is 240 steps of 1/240. Decay and release are
        // exponential, their seconds being the time to fall to 1/e of the distance. The max calls
        // prevent division by zero for very short times.
        e.attackStep = 1.0f / std::max (1.0f, attackSeconds * sampleRate);
        e.decayFactor = std::exp (-1.0f / std::max (1.0f, decaySeconds * sampleRate));
        e.sustainLevel = sustainLevel;
        e.releaseFactor = std::exp (-1.0f / std::max (1.0f, releaseSeconds * sampleRate));
    };
    start (amp, 0.005f, 0.3f, 0.7f * velocity, 0.2f);
    start (filterEnvelope, 0.01f, 0.4f, 0.2f, 0.3f);
    ampStage = attack;
    // Zero makes the first rendered sample design the filter before using it.
    controlCounter = 0;
    for (auto& s : sections)
        s.s1 = s.s2 = 0.0f;
}

void PlainReferenceVoice::noteOff() noexcept
{
    // An idle envelope stays idle; otherwise release starts from the current level, even in
    // mid-attack.
    if (amp.stage != idle)
        amp.stage = release;
    if (filterEnvelope.stage != idle)
        filterEnvelope.stage = release;
}

float PlainReferenceVoice::Envelope::advance() noexcept
{
    switch (stage)
    {
        case attack:
            level += attackStep;
            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = decay;
            }
            break;
        case decay:
            level = sustainLevel + (level - sustainLevel) * decayFactor;
            // An exponential only approaches its target, so a threshold ends the stage. Release
            // does the same: from 0.7 with a 0.2 s constant it takes about 2.2 s to reach idle.
            if (level - sustainLevel < 1.0e-4f)
                stage = sustain;
            break;
        case sustain: level = sustainLevel; break;
        case release:
            level *= releaseFactor;
            if (level < 1.0e-5f)
            {
                level = 0.0f;
                stage = idle;
            }
            break;
        case idle: break;
    }
    return level;
}

void PlainReferenceVoice::renderAdding (float* out, int count) noexcept
{
    constexpr int mask = tableSize - 1;
    // Once the amplitude envelope is idle the rest of out is left as it was.
    for (int i = 0; i < count && amp.stage != idle; ++i)
    {
        if (controlCounter == 0)
            designLowPass (baseCutoffHz + envelopeAmountHz * filterEnvelope.level, 0.9f);
        controlCounter = (controlCounter + 1) % controlInterval;

        float sum = 0.0f;
        for (auto& o : oscillators)
        {
            const int whole = (int) o.phase;
            const float frac = o.phase - (float) whole;
            // The mask wraps the last table entry to the first, which requires tableSize to be a
            // power of two.
            const int next = (whole + 1) & mask;
            const float lowValue = o.low[whole] + (o.low[next] - o.low[whole]) * frac;
            const float highValue = o.high[whole] + (o.high[next] - o.high[whole]) * frac;
            sum += lowValue + (highValue - lowValue) * o.fraction;
            o.phase += o.increment;
            // One subtraction suffices only while increment is below tableSize, that is, while the
            // pitch is below the sample rate.
            if (o.phase >= (float) tableSize)
                o.phase -= (float) tableSize;
        }

        // Advanced on every sample although the filter reads it every 16th, so its times hold in
        // seconds.
        filterEnvelope.advance();
        const float gain = amp.advance();
        out[i] += gain * sections[1].process (sections[0].process (sum * (1.0f / 3.0f)));
    }
    // noteOff does not touch this copy, so ampStage shows the release only after the next render.
    ampStage = amp.stage;
}
