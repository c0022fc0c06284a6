#include "VcoOscillator.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

VcoOscillator::VcoOscillator (OscillatorWaveform& waveformToUse, int channels, int maximumChannels)
    : waveform (waveformToUse)
    , numChannels ((uint8_t) std::min (channels, maximumChannels))
    , maxChannels ((uint8_t) maximumChannels)
    , outputs ((size_t) std::max ({ maximumChannels, waveformToUse.getMaxChannels(), 1 }), 0.0f)
    , runPositions ((size_t) runChunk * OscillatorWaveform::maxPhases + paddedPhases, 0.0f)
    , runValues ((size_t) runChunk * OscillatorWaveform::maxPhases, 0.0f)
{
    setPitch (64.0f);
    update();
    reset (true, true);
}

void VcoOscillator::updateFrequency()
{
    const float exponent = std::clamp ((pitch - 69.0f) / 12.0f, -30.0f, 30.0f);
    frequencyHz = 440.0f * fastExp2 (exponent);
    increment = std::min (frequencyHz * cycle / sampleRate, cycle * 0.5f);
}

void VcoOscillator::update()
{
    incrementPerHz = cycle / sampleRate;
    updateFrequency();

    const int rampLength = (int) (sampleRate * 0.001f + 0.5f);
    pulseWidthRamp.setRampLength (rampLength);
    unisonLevelRamp.setRampLength (rampLength);

    // Pairs of unison phases sit symmetrically around the main pitch, each pair further out.
    const float divisor = (float) std::max ((int) unisonCount, 1);
    for (int i = 0; i < maxUnison; ++i)
    {
        const float sign = (i & 1) == 0 ? 1.0f : -1.0f;
        detuneRatios[i] = 1.0f + (sign * (float) (2 * i + 1) + 1.0f) * 0.25f * 0.008f * detune * 6.0f / divisor;
    }

    selectTables();
}

void VcoOscillator::selectTables()
{
    float p = pitch;
    // Phase modulation widens the spectrum: pick tables for the highest frequency it reaches.
    if (fmDepth > 0.0f)
    {
        const float widened = std::min ((2.0f * fmDepth * fmRatio * frequencyHz + 18000.0f) / 18000.0f, 1073741824.0f);
        p += 12.0f * fastLog2 (widened);
    }

    float position;
    if (p <= 20.0f)
        position = 0.0f;
    else if (p < 111.0f)
        position = (p - 20.0f) * OscillatorWaveform::levelFactor;
    else
        position = 31.0f;

    lowLevel = std::clamp ((int) position, 0, OscillatorWaveform::numLevels - 1);
    levelFraction = position - (float) lowLevel;
    highLevel = std::min (lowLevel + 1, OscillatorWaveform::numLevels - 1);

    for (int s = 0; s < OscillatorWaveform::numSubTables; ++s)
    {
        lowSet[s] = waveform.subTablePairs (lowLevel, s);
        highSet[s] = waveform.subTablePairs (highLevel, s);
    }
}

void VcoOscillator::setPitch (float semitones)
{
    if (semitones == pitch || kr::approximatelyEqual (semitones, pitch))
        return;

    pitch = semitones;
    updateFrequency();
    selectTables();
}

void VcoOscillator::setFm (float ratio, float depthCycles)
{
    if ((ratio == fmRatio || kr::approximatelyEqual (ratio, fmRatio)) && (depthCycles == fmDepth || kr::approximatelyEqual (depthCycles, fmDepth)))
        return;

    fmRatio = ratio;
    fmDepth = depthCycles;
    selectTables();
}

void VcoOscillator::setDetune (float amount)
{
    if (amount == detune || kr::approximatelyEqual (amount, detune))
        return;

    detune = amount;
    update();
}

void VcoOscillator::setUnisonCount (int count)
{
    int n = count & 0xFE;
    if (n >= 14 || count < 0)
        n = maxUnison;

    if (n == unisonCount)
        return;

    unisonCount = (uint8_t) n;
    update();
}

void VcoOscillator::setNumChannels (int n)
{
    if (n == numChannels || n > maxChannels || n < 0)
        return;

    numChannels = (uint8_t) n;
    update();
    reset (true, true);
}

void VcoOscillator::setSampleRate (float fs)
{
    if (kr::approximatelyEqual (fs, sampleRate) || ! (fs > 0.0f))
        return;

    sampleRate = fs;
    update();
    reset (true, true);
}

void VcoOscillator::reset (bool resetPhases, bool resetRamps)
{
    if (resetRamps)
    {
        pulseWidthRamp.jumpToTarget();
        unisonLevelRamp.jumpToTarget();
        std::fill (outputs.begin(), outputs.end(), 0.0f);
    }

    if (resetPhases)
    {
        phases[0] = 0.0f;
        const int n = unisonCount;
        const float spacing = cycle / (float) std::max (n, 1);
        for (int i = 1; i <= maxUnison; ++i)
            phases[i] = i <= n ? wrap ((float) i * spacing) : 0.0f;
        fmPhase = 0.0f;
    }
}

bool VcoOscillator::syncTo (float masterPhase, float masterIncrement) noexcept
{
    if (! (masterPhase < masterIncrement && masterIncrement > 0.0f))
        return false;

    const float g = masterPhase * increment / masterIncrement;
    phases[0] = wrap (g);

    const int n = unisonCount;
    for (int m = 0; m < n; ++m)
        phases[m + 1] = wrap (g * detuneRatios[m] + (float) m * cycle / (float) n);

    fmPhase = wrap (g * fmRatio);
    return true;
}

void VcoOscillator::tick() noexcept
{
    const float pulseWidth = pulseWidthRamp.advance();
    const float unisonLevel = unisonLevelRamp.advance();
    const int n = unisonCount;

    phases[0] = wrap (phases[0] + increment);

    // Every unison lane is advanced (a fixed count the compiler vectorises); only lanes 1..n
    // keep the result, the others hold their phase as before.
    if (unisonLevel > 0.0f || unisonLevelRamp.getTarget() > 0.0f)
    {
        alignas (16) float next[maxUnison];
        for (int i = 0; i < maxUnison; ++i)
            next[i] = wrap (phases[i + 1] + detuneRatios[i] * increment);
        for (int i = 0; i < maxUnison; ++i)
            phases[i + 1] = i < n ? next[i] : phases[i + 1];
    }

    const float* renderPhases = phases;
    if (fmDepth > 0.0f)
    {
        fmPhase = wrap (fmPhase + fmRatio * increment);
        const float s = fmPhase / cycle - 0.5f;
        const float deviation = (std::abs (s) - 0.5f) * 16.0f * s * fmDepth * cycle;
        for (int i = 0; i < paddedPhases; ++i)
            modulatedPhases[i] = wrap (phases[i] + deviation);
        renderPhases = modulatedPhases;
    }

    waveform.render (lowSet, highSet, renderPhases, levelFraction, pulseWidth, unisonLevel,
                     outputs.data(), n, spread != 0);
}

template <bool NearUnison, bool NearModulation>
void VcoOscillator::advanceLanes (float* ph, float& fm, float* p, int perSample, bool withUnison, bool modulated) const noexcept
{
    // Fixed lane counts the compiler vectorises; only the lanes in use are kept. The positions
    // of all lanes are written (p has room for them); the next sample's overwrite the surplus.
    const auto wrapLane = [] (float y, auto near) noexcept { return decltype (near)::value ? wrapNear (y) : wrap (y); };
    ph[0] = wrapLane (ph[0] + increment, std::bool_constant<NearUnison>());
    if (withUnison)
    {
        alignas (16) float next[maxUnison];
        for (int i = 0; i < maxUnison; ++i)
            next[i] = wrapLane (ph[i + 1] + detuneRatios[i] * increment, std::bool_constant<NearUnison>());
        for (int i = 0; i < maxUnison; ++i)
            ph[i + 1] = i < (int) unisonCount ? next[i] : ph[i + 1];
    }

    if (modulated)
    {
        fm = wrap (fm + fmRatio * increment);
        const float s = fm / cycle - 0.5f;
        const float deviation = (std::abs (s) - 0.5f) * 16.0f * s * fmDepth * cycle;
        for (int i = 0; i < paddedPhases; ++i)
            p[i] = wrapLane (ph[i] + deviation, std::bool_constant<NearModulation>());
    }
    else
    {
        for (int i = 0; i < paddedPhases; ++i)
            p[i] = ph[i];
    }
    (void) perSample;
}

void VcoOscillator::renderRun (int count, float* mono, float* right, float* mainPhases, const uint8_t* syncWrapped,
                               const float* syncPhases, const float* syncIncrements) noexcept
{
    const int channels = numChannels;
    // A gliding ramp changes the kernel's constants or the phase count from sample to sample, and
    // more than two channels spread the unison their own way: those go sample by sample.
    if (pulseWidthRamp.isRunning() || unisonLevelRamp.isRunning() || channels > 2)
    {
        const float* out = outputs.data();
        for (int j = 0; j < count; ++j)
        {
            tick();
            mono[j] = out[0];
            if (right != nullptr)
                right[j] = out[channels > 1 ? 1 : 0];
            if (mainPhases != nullptr)
                mainPhases[j] = phases[0];
            if (syncWrapped != nullptr && syncWrapped[j] != 0)
                syncTo (syncPhases[j], syncIncrements[j]);
        }
        return;
    }

    // The ramps rest: the same pulse width and unison level for every sample of the run.
    const float pulseWidth = pulseWidthRamp.getCurrent();
    const float unisonLevel = unisonLevelRamp.getCurrent();
    const bool withUnison = unisonLevel > 0.0f;
    const int n = unisonCount;
    const int perSample = withUnison ? n + 1 : 1;
    const bool modulated = fmDepth > 0.0f;
    const float gain = waveform.getChannelGain();
    const bool spreadStereo = withUnison && spread != 0 && channels == 2;
    const int chunk = runChunk;
    float* positions = runPositions.data();
    float* values = runValues.data();

    for (int done = 0; done < count;)
    {
        const int length = std::min (count - done, chunk);
        if (! withUnison && ! modulated && syncWrapped == nullptr)
        {
            // The plain oscillator: one phase, its sum in a local.
            float phase = phases[0];
            for (int j = 0; j < length; ++j)
            {
                phase = wrap (phase + increment);
                positions[j] = phase;
            }
            phases[0] = phase;
            if (mainPhases != nullptr)
                std::copy (positions, positions + length, mainPhases + done);
        }
        else
        {
            // The phases in locals over the chunk (a sync reset goes through the members).
            alignas (16) float ph[paddedPhases];
            std::copy (phases, phases + paddedPhases, ph);
            float fm = fmPhase;
            // Every lane's sum stays below two cycles: the short wrap gives the same values.
            float widest = 1.0f;
            for (int i = 0; i < maxUnison; ++i)
                widest = std::max (widest, detuneRatios[i]);
            const bool nearUnison = widest * increment < cycle;
            const bool nearModulation = nearUnison && fmDepth < 0.99f;
            const auto advance = nearUnison ? (nearModulation ? &VcoOscillator::advanceLanes<true, true> : &VcoOscillator::advanceLanes<true, false>)
                                            : &VcoOscillator::advanceLanes<false, false>;
            for (int j = 0; j < length; ++j)
            {
                (this->*advance) (ph, fm, positions + j * perSample, perSample, withUnison, modulated);
                if (mainPhases != nullptr)
                    mainPhases[done + j] = ph[0];
                if (syncWrapped != nullptr && syncWrapped[done + j] != 0)
                {
                    std::copy (ph, ph + paddedPhases, phases);
                    fmPhase = fm;
                    syncTo (syncPhases[done + j], syncIncrements[done + j]);
                    std::copy (phases, phases + paddedPhases, ph);
                    fm = fmPhase;
                }
            }
            std::copy (ph, ph + paddedPhases, phases);
            fmPhase = fm;
        }

        waveform.renderPositions (lowSet, highSet, positions, length * perSample, levelFraction, pulseWidth, values);

        // The mix of OscillatorWaveform::render, sample by sample.
        float* outMono = mono + done;
        if (! withUnison)
        {
            for (int j = 0; j < length; ++j)
                outMono[j] = values[j] * gain;
            if (right != nullptr)
                std::copy (outMono, outMono + length, right + done);
        }
        else if (spreadStereo)
        {
            float* outRight = right != nullptr ? right + done : outMono;
            for (int j = 0; j < length; ++j)
            {
                const float* v = values + j * perSample;
                float l = v[0] * gain, r = l;
                OscillatorWaveform::addSpreadUnison (v, n, unisonLevel, l, r);
                outMono[j] = l;
                outRight[j] = r;
            }
        }
        else
        {
            for (int j = 0; j < length; ++j)
            {
                const float* v = values + j * perSample;
                float sum = 0.0f;
                for (int i = 0; i < n; ++i)
                    sum += v[i + 1];
                outMono[j] = v[0] * gain + sum * unisonLevel * gain;
            }
            if (right != nullptr)
                std::copy (outMono, outMono + length, right + done);
        }
        done += length;
    }

    // What tick leaves in the outputs: the last sample.
    if (count > 0)
    {
        outputs[0] = mono[count - 1];
        if (channels > 1)
            outputs[1] = right != nullptr ? right[count - 1] : mono[count - 1];
    }
}
