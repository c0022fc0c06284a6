/*
 * Builds one shared block of band-limited base tables at construction and keeps an
 * OscillatorWaveform for each layer and slot that points into it. A waveform change is only
 * requested in setWaveform; later update calls pay for the rebuild from a step budget that grows
 * with the block length. The pending flags, summarised by anyPending, carry unfinished work from
 * one call to the next. The base block is not resized after construction, which keeps the pointers
 * into it valid.
 */
#include "WavetableBank.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Sample n of harmonic k sits at phase k (n + 0.5) / 4096 = k (2n + 1) / 8192 cycles, so one sine
// table of 8192 entries gives every sine and cosine of the base synthesis exactly, without a
// library call per sample.
constexpr int sineTableSize = 2 * OscillatorWaveform::tableSize;
// Wrapping with a bitwise and works only while the table size is a power of two: index 8194
// becomes 2.
constexpr int sineTableMask = sineTableSize - 1;

const std::array<float, sineTableSize>& halfSampleSineTable()
{
    static const auto table = []
    {
        std::array<float, sineTableSize> t{};
        for (int i = 0; i < sineTableSize; ++i)
            t[(size_t) i] = (float) std::sin (2.0 * pi * i / sineTableSize);
        return t;
    }();
    return table;
}

// Adds weight x sin (or cos, with quarterTurn = 2048) of harmonic k to a 4096-sample table.
void addHarmonic (float* table, int k, float weight, int quarterTurn, const float* sine) noexcept
{
    // For harmonic 3 the index starts at 3 and moves by 6, so sample 1 reads entry 9 = 3 x (2 +
    // 1).
    const int step = (2 * k) & sineTableMask;
    int index = (k + quarterTurn) & sineTableMask;
    for (int n = 0; n < OscillatorWaveform::tableSize; ++n)
    {
        table[n] += weight * sine[index];
        index = (index + step) & sineTableMask;
    }
}
} // namespace

WavetableBank::WavetableBank (int numChannels, int maxChannels, int layers, int slots, float rate)
    : numLayers (std::max (0, layers))
    , slotsPerLayer (std::max (0, slots))
    , sampleRate (rate)
    , baseBlock ((size_t) numLevels * numBaseTables * tableSize, 0.0f)
    , requestedIds ((size_t) (numLayers * slotsPerLayer), 0)
    , pending ((size_t) (numLayers * slotsPerLayer), 0)
    , buildDivisor (rate * 0.1f / 512.0f)
{
    synthesiseBaseTables (rate);

    waveforms.reserve ((size_t) (numLayers * slotsPerLayer));
    for (int i = 0; i < numLayers * slotsPerLayer; ++i)
        waveforms.push_back (std::make_unique<OscillatorWaveform> (baseBlock.data(), numChannels, maxChannels));
}

int WavetableBank::highestHarmonic (int level, double constructionRate) noexcept
{
    // Levels run from note 20 to note 111. At 44100 Hz, level 0 (25.96 Hz) holds 693 harmonics and
    // level 31 (4978 Hz) holds 3.
    const double note = 20.0 + 91.0 * level / 31.0;
    const double fundamental = 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
    // 0.24462366 octaves is the spacing of two levels (91 / 31 / 12), so harmonics stay below half
    // the rate until the pitch reaches the next level.
    const double top = std::min (constructionRate * 0.5 / std::pow (2.0, 0.24462366), 18000.0);
    return (int) (top / fundamental);
}

void WavetableBank::synthesiseBaseTables (double constructionRate)
{
    const float* sine = halfSampleSineTable().data();
    constexpr int quarterTurn = sineTableSize / 4;

    // From the top level down: each level adds only the harmonics the level above lacks, then
    // hands its finished tables to the level below as a starting point.
    int built = 0;
    for (int level = numLevels - 1; level >= 0; --level)
    {
        const int highest = highestHarmonic (level, constructionRate);
        float* saw = baseBlock.data() + (size_t) (numBaseTables * level) * tableSize;
        float* parabola = saw + tableSize;
        float* halfSine = parabola + tableSize;

        for (int k = built + 1; k <= highest; ++k)
        {
            const double kd = (double) k;
            // Over one cycle p the full sums are 2p - 1 for the saw and p x p - p + 1/6 for the
            // parabola, whose slope is that saw.
            addHarmonic (saw, k, (float) (-2.0 / (pi * kd)), 0, sine);
            addHarmonic (parabola, k, (float) (1.0 / ((pi * kd) * (pi * kd))), quarterTurn, sine);

            // A half-wave rectified sine at quarter scale, without its constant part: the
            // fundamental and even harmonics only.
            if (k == 1)
                addHarmonic (halfSine, k, 0.125f, 0, sine);
            else if ((k & 1) == 0)
                addHarmonic (halfSine, k, (float) (0.5 / ((1.0 - kd * kd) * pi)), quarterTurn, sine);
        }
        built = std::max (built, highest);

        if (level > 0 && highest > 0)
            std::memcpy (saw - numBaseTables * tableSize, saw, sizeof (float) * numBaseTables * tableSize);
    }
}

void WavetableBank::setWaveform (int layer, int slot, int waveformId)
{
    if (layer < 0 || layer >= numLayers || slot < 0 || slot >= slotsPerLayer)
        return;

    if (waveformId < 1 || waveformId > OscillatorWaveform::numWaveforms)
        waveformId = 0;

    const size_t i = (size_t) (layer * slotsPerLayer + slot);
    // Repeating the current id must not mark the slot again. Ids start at 0, so asking a new slot
    // for 0 schedules nothing.
    if (requestedIds[i] == waveformId)
        return;

    requestedIds[i] = (uint8_t) waveformId;
    pending[i] = 1;
    anyPending = 1;
    waveforms[i]->setWaveform (waveformId);
}

void WavetableBank::update (int sampleCount)
{
    if (anyPending == 0)
        return;

    const int numSlots = numLayers * slotsPerLayer;
    // At 48000 Hz the divisor is 9.375, so a 512-sample block buys 54 steps and 0.1 s buys 512.
    int budget = sampleCount < 0 ? numSlots * 128
                                 : std::max (1, (int) ((float) sampleCount / buildDivisor));

    // Slots draw on one budget in index order, so low layers and slots finish first.
    for (int i = 0; i < numSlots; ++i)
        if (pending[(size_t) i] != 0)
            budget -= waveforms[(size_t) i]->buildSteps (budget);

    anyPending = 0;
    for (int i = 0; i < numSlots; ++i)
    {
        if (pending[(size_t) i] == 0)
            continue;

        if (waveforms[(size_t) i]->firstPendingSubTable() >= 0)
            anyPending = 1;
        else
            pending[(size_t) i] = 0;
    }
}

void WavetableBank::setSampleRate (float rate)
{
    // The negated test also rejects NaN. The base tables keep the harmonics chosen for the
    // construction rate; only the build pace follows the new one.
    if (kr::approximatelyEqual (rate, sampleRate) || ! (rate > 0.0f))
        return;

    sampleRate = rate;
    buildDivisor = rate * 0.1f / 512.0f;
}

void WavetableBank::setNumChannels (int n)
{
    for (auto& w : waveforms)
        w->setNumChannels (n, true);
}

void WavetableBank::enableInterpolation()
{
    if (interpolationEnabled == 1)
        return;

    interpolationEnabled = 1;
    for (auto& w : waveforms)
        w->enableInterpolation();
}
