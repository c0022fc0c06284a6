#pragma once

#include "BiquadState.h"

#include <cstdint>
#include <memory>

/** A second-order IIR section of one of 39 designs (types 0..38), run as up to
    maxSections identical sections in series, per channel, in a state-space form.

    Coefficient changes glide linearly over rampLength samples in the direct form
    (so every intermediate set is a valid biquad) and land exactly on the target.
    All memory is allocated at construction; processing never allocates, and a
    setParameters call with unchanged values costs a few comparisons only.

    Types (frequency f, quality Q, gain in dB where the type takes one):
    0 pass (ignores every gain), 1 gain only, 2 low-pass, 3 high-pass, 4 low shelf,
    5 high shelf, 6 peak, 7 peak with constant-skirt width, 8 peak with a matched
    Nyquist gain, 9 one-pole low-pass exact at -3 dB, 10/11 first-order low-pass
    and its square, 12/13 first-order high-pass and its square, 14/15 the two
    K-weighting stages (fixed), 16 band-pass 0 dB at f, 17 notch, 18/19/20 low-,
    high- and band-pass compensated for the section count, 21/22 low and high
    shelf as 1 + (G - 1) LP/HP, 23/24 as 18/20 with gain, 25 band-pass, 26/27
    compensated band-pass without/with gain, 28..36 matched designs (first-order
    low-pass, low-pass, compensated low-pass, first-order high-pass, high-pass,
    compensated high-pass, band-pass, compensated band-pass, notch), 37/38 matched
    low and high shelf. Types above 38 behave as type 1.
*/
class BiquadFilter
{
public:
    struct CoefficientSet
    {
        float c0 = 1.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
        double a0 = 1.0, a1 = 0.0, a2 = 0.0, b0 = 1.0, b1 = 0.0, b2 = 0.0;

        /** Recomputes c0..c4 from the normalised direct form. */
        void computeStateSpaceCoefficients() noexcept
        {
            c0 = static_cast<float> (b0);
            c1 = static_cast<float> (b1 - a1 * b0);
            c2 = static_cast<float> (a1 * a1 * b0 / 2.0 - a1 * b1 / 2.0 + b2 - b0 * a2);
            c3 = static_cast<float> (-a1 / 2.0);
            c4 = static_cast<float> (a1 * a1 / 4.0 - a2);
        }
        bool isIdentity() const noexcept;
    };

    /** The inputs of a design, as the filter stores them. */
    struct DesignParameters
    {
        float sampleRate = 44100.0f;
        int type = 0;
        float frequency = 100.0f;
        float q = 0.70710677f;
        float gain = 1.0f;
        float gainDb = 0.0f;
        int responseMode = 0; // 0 plain, 1 loudness-normalised, 2 all-pass on the designed poles
        int numSections = 1;
    };

    BiquadFilter (int numChannels, int maxChannels, int maxSections = 1);

    /** Redesigns when anything differs from the stored values (order = active
        sections, limited to maxSections). A changed type or section count also
        clears the state. */
    void setParameters (float sampleRate, int type, float frequency, float q, float gain, float gainDb,
                        int responseMode = 0, int order = 1);

    /** Designs the stored parameters and hands the result to setCoefficients. */
    void updateCoefficients();

    /** Takes a direct-form set (normalised by a0 here); ramps when a ramp length is set. */
    void setCoefficients (const double* a, const double* b);

    /** One ramp step; call once per sample before processing it. False when no ramp runs.
        Each direct-form coefficient is the target plus the ramp's start-to-target difference
        (taken once when the ramp starts) times the remaining fraction; the last step lands on
        the target exactly. */
    bool advanceCoefficientRamp() noexcept
    {
        if (rampRemaining == 0)
            return false;

        if (--rampRemaining == 0)
        {
            current = target;
            return true;
        }

        const double t = static_cast<double> (rampRemaining) * rampStep;
        current.a1 = target.a1 + rampDifference.a1 * t;
        current.a2 = target.a2 + rampDifference.a2 * t;
        current.b0 = target.b0 + rampDifference.b0 * t;
        current.b1 = target.b1 + rampDifference.b1 * t;
        current.b2 = target.b2 + rampDifference.b2 * t;
        current.computeStateSpaceCoefficients();
        return true;
    }

    /** One sample of one channel through the active sections. The channel must be
        below the active channel count; it is not checked. */
    float processSample (float x, int channel) noexcept
    {
        const auto& c = current;
        for (int s = 0; s < processedSections; ++s)
        {
            float* st = state->getPair (s, channel);
            const float y = c.c0 * x + st[0];
            const float s0 = st[0];
            st[0] = c.c3 * s0 + c.c1 * x + st[1];
            st[1] = c.c4 * s0 + c.c2 * x + c.c3 * st[1];
            x = y;
        }
        return x;
    }

    /** Channel 0 from in to out (out may equal in). */
    void processMonoSample (const float* in, float* out) noexcept { *out = processSample (*in, 0); }

    /** In place: every active channel, every sample, the ramp advanced per sample. */
    void processBlock (float* const* channels, int numSamples) noexcept;

    /** From inputs to outputs (they may be the same buffers). */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples) noexcept;

    void setNumChannels (int n) noexcept;
    void setRampLength (uint32_t samples) noexcept { rampLength = samples; }
    void reset() noexcept;

    /** |H|^2 of the target set at a frequency given as a fraction of the sample rate,
        raised to the active section count. */
    float getPowerResponse (float frequencyFraction) const noexcept;

    /** |B(e^jw)|^2 / |A(e^jw)|^2 at w = 2 pi f, accurate at low frequencies, never
        dividing by zero. */
    static float getBiquadPowerResponse (double a0, double a1, double a2, double b0, double b1, double b2,
                                         float frequencyFraction) noexcept;

    /** The design of the type table above: fills a and b (not yet normalised by
        a0) from the parameters. */
    static void design (const DesignParameters& p, double* a, double* b);

    int getType() const noexcept { return params.type; }
    int getNumChannels() const noexcept { return numChannels; }
    int getMaxChannels() const noexcept { return maxChannels; }
    int getNumSections() const noexcept { return numSections; }
    int getMaxSections() const noexcept { return maxSections; }
    uint32_t getRampLength() const noexcept { return rampLength; }
    uint32_t getRampRemaining() const noexcept { return rampRemaining; }
    const DesignParameters& getParameters() const noexcept { return params; }
    const CoefficientSet& getCurrent() const noexcept { return current; }
    const CoefficientSet& getTarget() const noexcept { return target; }

    /** The running state (null without channels), for owners that bound it in place. */
    BiquadState* getState() noexcept { return state.get(); }
    const BiquadState* getState() const noexcept { return state.get(); }

private:
    void processFixed (const float* in, float* out, int channel, int numSamples) noexcept;

    uint8_t maxChannels = 0;
    uint8_t maxSections = 0;
    uint8_t numChannels = 0;
    uint8_t numSections = 0;
    uint8_t processedSections = 0; // numSections, or 0 for a filter without state
    uint32_t rampLength = 0;
    std::unique_ptr<BiquadState> state;
    CoefficientSet current, target;
    // The ramp's start minus its target, per direct-form coefficient (a0 stays 1).
    struct
    {
        double a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
    } rampDifference;
    uint32_t rampRemaining = 0;
    float rampStep = 1.0f;
    DesignParameters params;
    bool designed = false;
};
