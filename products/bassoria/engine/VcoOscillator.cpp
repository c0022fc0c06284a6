#include "VcoOscillator.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <type_traits>

VcoOscillator::VcoOscillator (OscillatorWaveform& waveformToUse, int channels, int maximumChannels)
    : waveform (waveformToUse)
    , numChannels ((uint8_t) std::min (channels, maximumChannels))
    , maxChannels ((uint8_t) maximumChannels)
    , outputs ((size_t) std::max ({ maximumChannels, waveformToUse.getMaxChannels(), 1 }), 0.0f)
    , runPositions ((size_t) runChunk * OscillatorWaveform::maxPhases + paddedPhases, 0.0f)
    , runValues ((size_t) runChunk * OscillatorWaveform::maxPhases + 4, 0.0f)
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

#if defined(__GNUC__) && ! defined(__clang__)
namespace
{
// Four floats operated on together: GCC's portable vector type, lowered to the target's SIMD
// registers (or to scalars where it has none).
typedef float FloatQuad __attribute__ ((vector_size (16)));
typedef int IntQuad __attribute__ ((vector_size (16)));

inline FloatQuad splat (float x) noexcept { return FloatQuad { x, x, x, x }; }

// VcoOscillator::wrapNear and wrap on four lanes: the same selections and operations per lane.
inline FloatQuad wrapNearQuad (FloatQuad y) noexcept
{
    // r < 0 ? cycle : -0 as bits: the sign bit always, the cycle's other bits where r < 0.
    const FloatQuad cycle = splat (VcoOscillator::cycle), zero = splat (0.0f);
    const IntQuad signBit = (IntQuad) splat (-0.0f), cycleWithoutSign = (IntQuad) cycle ^ signBit;
    FloatQuad r = y;
    r += (FloatQuad) (((r < zero) & cycleWithoutSign) ^ signBit);
    r -= (FloatQuad) ((r >= cycle) & (IntQuad) cycle);
    return r;
}

inline FloatQuad wrapQuad (FloatQuad y) noexcept
{
    const FloatQuad cycle = splat (VcoOscillator::cycle);
    const FloatQuad turns = __builtin_convertvector (__builtin_convertvector (y * (1.0f / VcoOscillator::cycle), IntQuad), FloatQuad);
    return wrapNearQuad (y - turns * cycle);
}

template <bool Near>
inline FloatQuad wrapLaneQuad (FloatQuad y) noexcept
{
    if constexpr (Near)
        return wrapNearQuad (y);
    else
        return wrapQuad (y);
}

// wrapNearQuad for sums that are never negative: its first step adds -0 to every lane there,
// which changes nothing.
inline FloatQuad wrapForwardQuad (FloatQuad y) noexcept
{
    const FloatQuad cycle = splat (VcoOscillator::cycle);
    return y - (FloatQuad) ((y >= cycle) & (IntQuad) cycle);
}

// Rows a, b, c, d of four lanes each become the columns: out[k] holds lane k of a, b, c and d.
inline void transpose (const FloatQuad* rows, FloatQuad* columns) noexcept
{
    const FloatQuad ab0 = __builtin_shuffle (rows[0], rows[1], IntQuad { 0, 4, 1, 5 });
    const FloatQuad ab1 = __builtin_shuffle (rows[0], rows[1], IntQuad { 2, 6, 3, 7 });
    const FloatQuad cd0 = __builtin_shuffle (rows[2], rows[3], IntQuad { 0, 4, 1, 5 });
    const FloatQuad cd1 = __builtin_shuffle (rows[2], rows[3], IntQuad { 2, 6, 3, 7 });
    columns[0] = __builtin_shuffle (ab0, cd0, IntQuad { 0, 1, 4, 5 });
    columns[1] = __builtin_shuffle (ab0, cd0, IntQuad { 2, 3, 6, 7 });
    columns[2] = __builtin_shuffle (ab1, cd1, IntQuad { 0, 1, 4, 5 });
    columns[3] = __builtin_shuffle (ab1, cd1, IntQuad { 2, 3, 6, 7 });
}
} // namespace

template <int Flags>
void VcoOscillator::advanceLaneMajor (float* ph, float& fm, float* positions, int stride, int perSample, int length,
                                      bool withUnison, float* mainPhases) const noexcept
{
    // The phase recurrences of advanceLanes, lane by lane over the run: lane 0 the main phase
    // (its step is 1 x increment, which is the increment), lanes 1..12 the unison phases, which
    // hold outside the unison count. Four samples of four lanes are advanced, then turned so
    // that each lane's positions lie in a row of their own: positions[lane x stride + sample].
    // Quads past the phases in use hold only lanes that hold their phase: they are left alone.
    constexpr bool NearUnison = (Flags & laneNearUnison) != 0, NearModulation = (Flags & laneNearModulation) != 0,
                   Modulated = (Flags & laneModulated) != 0, Forward = (Flags & laneForward) != 0,
                   AllActive = (Flags & laneAllActive) != 0;
    const int n = unisonCount;
    const int quads = (perSample + 3) / 4;
    FloatQuad steps[paddedPhases / 4], lanes[paddedPhases / 4];
    IntQuad active[paddedPhases / 4];
    for (int q = 0; q < quads; ++q)
    {
        __builtin_memcpy (&lanes[q], ph + 4 * q, sizeof (lanes[q]));
        for (int k = 0; k < 4; ++k)
        {
            const int i = 4 * q + k;
            steps[q][k] = i == 0 ? increment : (i <= maxUnison ? detuneRatios[i - 1] * increment : 0.0f);
            active[q][k] = (i == 0 || (withUnison && i <= n)) ? -1 : 0;
        }
    }
    // The modulator's settings in locals: its phase sums and deviations as advanceLanes makes them.
    const float fmStep = fmRatio * increment, depth = fmDepth;
    float fmLocal = fm;

    const auto group = [&] (int g, int valid) noexcept
    {
        FloatQuad deviations = splat (0.0f);
        if constexpr (Modulated)
        {
            FloatQuad modulator = splat (0.0f);
            for (int s = 0; s < valid; ++s)
            {
                fmLocal = wrap (fmLocal + fmStep);
                modulator[s] = fmLocal;
            }
            const FloatQuad t = modulator / cycle - 0.5f;
            const IntQuad magnitudeBits = (IntQuad) splat (-0.0f) ^ -1;
            const FloatQuad magnitude = (FloatQuad) ((IntQuad) t & magnitudeBits);
            deviations = (magnitude - 0.5f) * 16.0f * t * depth * cycle;
            for (int s = valid; s < 4; ++s)
                deviations[s] = 0.0f;
        }

        for (int q = 0; q < quads; ++q)
        {
            FloatQuad lane = lanes[q], kept = lane, rows[4];
            float mainPhase[4];
            const FloatQuad step = steps[q];
            const IntQuad on = active[q];
            for (int s = 0; s < 4; ++s)
            {
                FloatQuad next;
                if constexpr (Forward && NearUnison)
                    next = wrapForwardQuad (lane + step);
                else
                    next = wrapLaneQuad<NearUnison> (lane + step);
                // Every lane advancing, the padding lanes too: they step by 0 from 0.
                if constexpr (AllActive)
                    lane = next;
                else
                    lane = (FloatQuad) (((IntQuad) next & on) | ((IntQuad) lane & ~on));
                if (s < valid)
                    kept = lane;
                mainPhase[s] = lane[0];
                if constexpr (Modulated)
                    rows[s] = wrapLaneQuad<NearModulation> (lane + deviations[s]);
                else
                    rows[s] = lane;
            }
            lanes[q] = kept;
            if (q == 0 && mainPhases != nullptr)
                for (int s = 0; s < valid; ++s)
                    mainPhases[g + s] = mainPhase[s];

            FloatQuad columns[4];
            transpose (rows, columns);
            const int last = std::min (4, perSample - 4 * q);
            // The rows lie end to end: the last samples of a row go one by one.
            for (int k = 0; k < last; ++k)
            {
                float* row = positions + (4 * q + k) * stride + g;
                if (valid == 4)
                    __builtin_memcpy (row, &columns[k], sizeof (columns[k]));
                else
                    for (int s = 0; s < valid; ++s)
                        row[s] = columns[k][s];
            }
        }
    };

    int g = 0;
    for (; g + 4 <= length; g += 4)
        group (g, 4);
    if (g < length)
        group (g, length - g);

    for (int q = 0; q < quads; ++q)
        __builtin_memcpy (ph + 4 * q, &lanes[q], sizeof (lanes[q]));
    fm = fmLocal;
}

template <int... Flags>
constexpr std::array<VcoOscillator::LaneAdvance, sizeof...(Flags)> VcoOscillator::makeLaneAdvances (std::integer_sequence<int, Flags...>) noexcept
{
    return { &VcoOscillator::advanceLaneMajor<Flags>... };
}

const std::array<VcoOscillator::LaneAdvance, VcoOscillator::numLaneFlags> VcoOscillator::laneAdvances =
    VcoOscillator::makeLaneAdvances (std::make_integer_sequence<int, VcoOscillator::numLaneFlags>());

void VcoOscillator::mixLaneMajor (const float* values, int stride, int length, int perSample, float gain, float unisonLevel,
                                  bool withUnison, bool spreadStereo, float* outMono, float* outRight) const noexcept
{
    // The mix of renderRun's sample-major loop, four samples at a time: phase i of sample j is
    // values[i x stride + j], and each sample's sums run over its phases in the same order. The
    // last quad of a row reaches into the next row (or the rest of the buffer); those lanes are
    // not kept.
    const int n = perSample - 1;
    const auto load = [values, stride] (int i, int j) noexcept
    {
        FloatQuad v;
        __builtin_memcpy (&v, values + i * stride + j, sizeof (v));
        return v;
    };
    for (int j = 0; j < length; j += 4)
    {
        FloatQuad l, r;
        const FloatQuad main = load (0, j) * gain;
        if (! withUnison)
        {
            l = r = main;
        }
        else if (spreadStereo)
        {
            l = r = main;
            int i = 0;
            for (; i + 1 < n; i += 2)
            {
                l += load (i + 1, j) * unisonLevel;
                r += load (i + 2, j) * unisonLevel;
            }
            if (i < n)
                l += load (i + 1, j) * unisonLevel;
        }
        else
        {
            FloatQuad sum = splat (0.0f);
            for (int i = 0; i < n; ++i)
                sum += load (i + 1, j);
            l = r = main + sum * unisonLevel * gain;
        }
        const int valid = std::min (4, length - j);
        // Without a right channel a spread pair leaves its right value, as the loop above does.
        for (int k = 0; k < valid; ++k)
        {
            if (outRight != nullptr)
            {
                outMono[j + k] = l[k];
                outRight[j + k] = spreadStereo ? r[k] : l[k];
            }
            else
                outMono[j + k] = spreadStereo ? r[k] : l[k];
        }
    }
}
#endif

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

#if defined(__GNUC__) && ! defined(__clang__)
    if (syncWrapped == nullptr && (withUnison || modulated))
    {
        float widest = 1.0f;
        for (int i = 0; i < maxUnison; ++i)
            widest = std::max (widest, detuneRatios[i]);
        const bool nearUnison = widest * increment < cycle;
        const bool nearModulation = nearUnison && fmDepth < 0.99f;
        float lowestStep = increment;
        for (int i = 0; i < maxUnison; ++i)
            lowestStep = std::min (lowestStep, detuneRatios[i] * increment);
        const int flags = (nearUnison ? laneNearUnison : 0) | (nearModulation ? laneNearModulation : 0)
                          | (modulated ? laneModulated : 0) | (lowestStep >= 0.0f ? laneForward : 0)
                          | (withUnison && n == maxUnison ? laneAllActive : 0);
        const auto advance = laneAdvances[flags];
        for (int done = 0; done < count;)
        {
            const int length = std::min (count - done, chunk);
            const int stride = length;
            alignas (16) float ph[paddedPhases];
            std::copy (phases, phases + paddedPhases, ph);
            float fm = fmPhase;
            (this->*advance) (ph, fm, positions, stride, perSample, length, withUnison,
                              mainPhases != nullptr ? mainPhases + done : nullptr);
            std::copy (ph, ph + paddedPhases, phases);
            fmPhase = fm;

            waveform.renderPositions (lowSet, highSet, positions, perSample * stride, levelFraction, pulseWidth, values);
            mixLaneMajor (values, stride, length, perSample, gain, unisonLevel, withUnison, spreadStereo,
                          mono + done, right != nullptr ? right + done : nullptr);
            done += length;
        }
    }
    else
#endif
    for (int done = 0; done < count;)
    {
        const int length = std::min (count - done, chunk);
        if (! withUnison && ! modulated && syncWrapped == nullptr)
        {
            // The plain oscillator: one phase, its sum in a local. A phase below one cycle plus an
            // increment of at most half a cycle stays below two cycles, where wrap only takes off
            // one cycle at or above it (y - 1 x cycle, exact there): that step alone.
            float phase = phases[0];
            for (int j = 0; j < length; ++j)
            {
                phase += increment;
                phase -= phase >= cycle ? cycle : 0.0f;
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
