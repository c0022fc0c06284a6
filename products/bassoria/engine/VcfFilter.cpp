#include "VcfFilter.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

namespace
{
// Bit i set: stage i (S0.0, S0.1, S1.0, S1.1) takes part in the topology.
constexpr unsigned stagesUsedBy (int topology) noexcept
{
    switch (topology)
    {
        case 1: return 0x1u;
        case 2: return 0x3u;
        case 3: return 0x7u;
        case 4: return 0xFu;
        case 5: return 0x3u;
        case 6: return 0x7u;
        case 7: return 0xFu;
        case 8: return 0xFu;
        default: return 0x0u;
    }
}

// softClip without branches, so that the loop over the states vectorises: clamping to +-2 first
// gives the same values (the parabola reaches exactly +-1 there), and NaN passes as before.
inline float softClipSelect (float x) noexcept
{
    x = x < -2.0f ? -2.0f : x;
    x = x > 2.0f ? 2.0f : x;
    return x - x * std::abs (x) * 0.25f;
}

template <int Count>
inline void limitValues (float* values, float inGain, float outGain) noexcept
{
    for (int k = 0; k < Count; ++k)
        values[k] = softClipSelect (inGain * values[k]) * outGain;
}
} // namespace

VcfFilter::VcfFilter (int channels, int maximumChannels)
    : renderRoutine (&VcfFilter::render<bypass, false>)
    , limitedRoutine (&VcfFilter::render<bypass, true>)
    , numChannels ((uint8_t) std::min (channels, maximumChannels))
    , maxChannels ((uint8_t) maximumChannels)
    , output ((size_t) std::max (maximumChannels, 1), 0.0f)
{
    for (auto& stage : stages)
    {
        stage = std::make_unique<BiquadFilter> (numChannels, maxChannels);
        stage->setParameters (44100.0f, 0, 100.0f, 0.70710677f, 1.0f, 0.0f);
        stage->reset();
    }
    setType (0);
}

template <int T>
bool VcfFilter::coefficientsAreCurrent() const noexcept
{
    constexpr unsigned used = stagesUsedBy (T);
    if (! cachedInputsValid || cachedCutoffNote != cutoffNote || cachedResonance != resonance
        || cachedSupercharge != operatingPoint.supercharge)
        return false;
    for (int i = 0; i < numStages; ++i)
        if (((used >> i) & 1u) != 0 && stages[i]->getRampRemaining() != 0)
            return false;
    return true;
}

template <int T, bool limit>
void VcfFilter::render (const float* input) noexcept
{
    constexpr unsigned used = stagesUsedBy (T);

    if constexpr (used != 0)
    {
        // With the same inputs the same coefficients would come out, and a stage whose ramp has
        // ended takes an unchanged set without any change: such updates are skipped.
        if ((sampleCounter & (coefficientInterval - 1)) == 0 && ! coefficientsAreCurrent<T>())
        {
            coefficientEngine.computeOperatingPoint (cutoffNote, resonance, operatingPoint);
            double numerator[3], denominator[3];
            for (int i = 0; i < numStages; ++i)
                if ((used >> i) & 1u)
                {
                    coefficientEngine.computeStageCoefficients (i >> 1, i & 1, operatingPoint, numerator, denominator);
                    stages[i]->setCoefficients (denominator, numerator);
                }
            cachedInputsValid = true;
            cachedCutoffNote = cutoffNote;
            cachedResonance = resonance;
            cachedSupercharge = operatingPoint.supercharge;
        }
    }

    // The stages' arithmetic in place (one section each, as BiquadFilter::processSample runs
    // it), with the coefficients and the state held in locals for the sample.
    struct Stage
    {
        float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
        float* state = nullptr;
    };
    Stage view[numStages];
    for (int i = 0; i < numStages; ++i)
        if ((used >> i) & 1u)
        {
            const auto& k = stages[i]->getCurrent();
            view[i] = { k.c0, k.c1, k.c2, k.c3, k.c4, stages[i]->getState() != nullptr ? stages[i]->getState()->getPair (0, 0) : nullptr };
        }

    const float inGain = limitInGain, outGain = limitOutGain;
    const int channels = numChannels;
    float* out = output.data();

    const auto channel = [&view, input, out, inGain, outGain] (int c) noexcept
    {
        const auto run = [&view, c, inGain, outGain] (int i, float x) noexcept
        {
            const Stage& k = view[i];
            float* st = k.state + 2 * c;
            const float y = k.c0 * x + st[0];
            const float s0 = st[0];
            float next0 = k.c3 * s0 + k.c1 * x + st[1];
            float next1 = k.c4 * s0 + k.c2 * x + k.c3 * st[1];
            if constexpr (limit)
            {
                // The state bound of limitState, applied as the state is stored.
                next0 = softClipSelect (inGain * next0) * outGain;
                next1 = softClipSelect (inGain * next1) * outGain;
            }
            st[0] = next0;
            st[1] = next1;
            return y;
        };

        const float x = input[c];
        float y;
        if constexpr (T == single)
            y = run (0, x);
        else if constexpr (T == series2)
            y = run (1, run (0, x));
        else if constexpr (T == series3)
            y = run (2, run (1, run (0, x)));
        else if constexpr (T == series4)
            y = run (3, run (2, run (1, run (0, x))));
        else if constexpr (T == parallel2)
        {
            const float a = run (0, x);
            y = a + run (1, x);
        }
        else if constexpr (T == parallel3)
        {
            const float a = run (0, x);
            const float b = run (1, x);
            y = a + b + run (2, x);
        }
        else if constexpr (T == parallel4)
        {
            const float a = run (0, x);
            const float b = run (1, x);
            const float d = run (2, x);
            y = a + b + d + run (3, x);
        }
        else if constexpr (T == twoChains)
        {
            const float a = run (1, run (0, x));
            y = a + run (3, run (2, x));
        }
        else
        {
            (void) run;
            y = x;
        }
        out[c] = y;
    };

    // Stereo, the usual case, unrolled; the loop would be vectorised over channels to no gain.
    if (channels == 2)
    {
        channel (0);
        channel (1);
    }
    else
    {
        for (int c = 0; c < channels; ++c)
            channel (c);
    }

    if constexpr (used != 0)
    {
        for (int i = 0; i < numStages; ++i)
            if (((used >> i) & 1u) != 0 && stages[i]->getRampRemaining() != 0)
                stages[i]->advanceCoefficientRamp();

        sampleCounter = (sampleCounter + 1) & (coefficientInterval - 1);
    }
}

template <bool limit>
VcfFilter::RenderRoutine VcfFilter::routineFor (int t) noexcept
{
    switch (t)
    {
        case single: return &VcfFilter::render<single, limit>;
        case series2: return &VcfFilter::render<series2, limit>;
        case series3: return &VcfFilter::render<series3, limit>;
        case series4: return &VcfFilter::render<series4, limit>;
        case parallel2: return &VcfFilter::render<parallel2, limit>;
        case parallel3: return &VcfFilter::render<parallel3, limit>;
        case parallel4: return &VcfFilter::render<parallel4, limit>;
        case twoChains: return &VcfFilter::render<twoChains, limit>;
        default: return &VcfFilter::render<bypass, limit>;
    }
}

int VcfFilter::topologyOf (int typeIndex) noexcept
{
    const auto& r = CDSP::VCFFiltercoef::typeRecord (typeIndex);
    auto present = [&r] (int g, int s)
    { return r.group[g].stage[s].numerator >= 0 && r.group[g].stage[s].denominator >= 0; };
    auto absent = [&r] (int g, int s)
    { return r.group[g].stage[s].numerator < 0 && r.group[g].stage[s].denominator < 0; };

    const bool G = r.groupsInSeries != 0;
    const bool A = r.group[0].stagesInSeries != 0;
    const bool B = r.group[1].stagesInSeries != 0;
    const bool p00 = present (0, 0), p01 = present (0, 1), p10 = present (1, 0), p11 = present (1, 1);
    const bool a00 = absent (0, 0), a01 = absent (0, 1), a10 = absent (1, 0), a11 = absent (1, 1);

    if (G && A && B && a00 && a01 && a10 && a11)
        return bypass;
    if (G && A && B && p00 && a01 && a10 && a11)
        return single;
    if (G && A && B && p00 && p01 && a10 && a11)
        return series2;
    if (G && A && B && p00 && p01 && p10 && a11)
        return series3;
    if (G && A && B && p00 && p01 && p10 && p11)
        return series4;
    if (G && ! A && B && p00 && p01 && a10 && a11)
        return parallel2;
    if (! G && A && B && p00 && p01 && p10 && p11)
        return twoChains;
    if (! G && ! A && ! B && p00 && p01 && p10 && p11)
        return parallel4;
    if (! G && ! A && B && p00 && p01 && p10 && a11)
        return parallel3;
    return bypass;
}

void VcfFilter::setType (int typeIndex)
{
    const int index = std::clamp (typeIndex, 0, CDSP::VCFFiltercoef::numTypes - 1);
    if (index == operatingPoint.typeIndex)
        return;

    operatingPoint.typeIndex = (uint8_t) index;
    topology = topologyOf (index);
    renderRoutine = routineFor<false> (topology);
    limitedRoutine = routineFor<true> (topology);
    updateCoefficients();
    reset();
}

void VcfFilter::setSupercharge (bool on) noexcept
{
    const uint8_t flag = on ? 1 : 0;
    if (flag != operatingPoint.supercharge)
        operatingPoint.supercharge = flag;
}

void VcfFilter::updateCoefficients()
{
    cachedInputsValid = false;
    coefficientEngine.computeOperatingPoint (cutoffNote, resonance, operatingPoint);
    double numerator[3], denominator[3];
    for (int i = 0; i < numStages; ++i)
    {
        if (stages[i]->getRampLength() != coefficientInterval)
            stages[i]->setRampLength (coefficientInterval);
        coefficientEngine.computeStageCoefficients (i >> 1, i & 1, operatingPoint, numerator, denominator);
        stages[i]->setCoefficients (denominator, numerator);
    }
}

void VcfFilter::reset()
{
    cachedInputsValid = false;
    std::fill (output.begin(), output.end(), 0.0f);
    for (auto& stage : stages)
        stage->reset();
    sampleCounter = 0;
}

void VcfFilter::setSampleRate (float fs)
{
    if (kr::approximatelyEqual (fs, sampleRate))
        return;

    sampleRate = std::max (1.0f, fs);
    coefficientEngine.setSampleRate (sampleRate);
    updateCoefficients();
    reset();
}

void VcfFilter::setNumChannels (int n)
{
    n = std::clamp (n, 0, (int) maxChannels);
    if (n == numChannels)
        return;

    numChannels = (uint8_t) n;
    for (auto& stage : stages)
        stage->setNumChannels (n);
    reset();
}

void VcfFilter::processWithMix (const float* input, float mix) noexcept
{
    if (! enabled)
    {
        std::copy (input, input + numChannels, output.begin());
        return;
    }

    (this->*renderRoutine) (input);
    if (mix < 1.0f)
        for (int c = 0; c < numChannels; ++c)
            output[(size_t) c] = (1.0f - mix) * input[c] + mix * output[(size_t) c];
}

void VcfFilter::processLimited (const float* input, float inGain, float outGain) noexcept
{
    limitInGain = inGain;
    limitOutGain = outGain;
    (this->*limitedRoutine) (input);
}

void VcfFilter::limitState (float inGain, float outGain) noexcept
{
    if (! enabled)
        return;

    // Stages outside the topology are never processed, so their state stays zero (every type
    // change clears it) and limiting it would leave it zero: only the stages in use are visited.
    const unsigned used = stagesUsedBy (topology);
    for (int i = 0; i < numStages; ++i)
    {
        if (((used >> i) & 1u) == 0)
            continue;

        auto* state = stages[i]->getState();
        if (state == nullptr)
            continue;

        // The pairs of the active channels of a section lie side by side.
        const int count = 2 * stages[i]->getNumChannels();
        const int sections = stages[i]->getNumSections();
        for (int section = 0; section < sections; ++section)
        {
            float* values = state->getPair (section, 0);
            for (int k = 0; k < count; ++k)
                values[k] = softClipSelect (inGain * values[k]) * outGain;
        }
    }
}
