/*
 * Draws one cycle of a control shape into a fixed-size table and scales it by a gain. The setters
 * store a changed value and call generateTable, which either fills in random values or evaluates
 * shapeValue at the phase of each entry, then multiplies by the gain. Each redraw starts from the
 * unscaled shape, so successive gain changes do not accumulate. The table is rewritten in place: a
 * pointer from getTable stays valid, but its contents change.
 */
#include "WaveTable.h"

#include "FastMath.h"
#include "NoiseGenerator.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace CDSP
{
namespace
{
constexpr float twoPi = 6.2831855f;

struct HoldFallHold
{
    // Fractions of the cycle: the value is 1 before start, then falls to -1 over width. The first
    // entry crosses 0 at phase 0.2 and reaches -1 at 0.3.
    float start, width;
};

// Types 20 to 27.
constexpr HoldFallHold gateShapes[] = {
    { 0.1f, 0.2f },
    { 0.2f, 0.2f },
    { 0.3f, 0.2f },
    { 0.4f, 0.2f },
    { 0.1f, 0.4f },
    { 0.2f, 0.4f },
    { 0.3f, 0.4f },
    { 0.4f, 0.4f }
};

// Types 7 to 11.
constexpr float pulseWidths[] = { 0.1f, 0.2f, 0.25f, 0.3f, 0.4f };

// The value of a deterministic shape at phase t in [0, 1).
float shapeValue (int type, float t) noexcept
{
    switch (type)
    {
        case 1: return parabolicSine (twoPi * t);
        case 2: return parabolicCosine (twoPi * t);
        case 3: return 2.0f * (t - 0.5f);
        case 4: return 2.0f * (0.5f - t);
        case 5: return t < 0.5f ? 1.0f : -1.0f;
        case 6: return t < 0.5f ? 4.0f * t - 1.0f : 1.0f - 4.0f * (t - 0.5f);
        // Dividing by the number of stairs less one puts the last stair at 1: type 12 gives -1,
        // -1/3, 1/3, 1.
        case 12: return 2.0f * std::floor (4.0f * t) / 3.0f - 1.0f;
        case 13: return 2.0f * std::floor (8.0f * t) / 7.0f - 1.0f;
        case 14: return 2.0f * std::floor (16.0f * t) / 15.0f - 1.0f;
        case 18: return t < 0.25f ? -1.0f : (t < 0.75f ? 4.0f * (t - 0.25f) - 1.0f : 1.0f);
        case 19: return 2.0f * std::exp (-4.0f * t) - 1.0f;
        default: break;
    }

    // The edge itself counts as high: with 128 entries, type 9 is 1 for entries 0 to 32.
    if (type >= 7 && type <= 11)
        return t <= pulseWidths[type - 7] ? 1.0f : -1.0f;

    if (type >= 20 && type <= 27)
    {
        const auto gate = gateShapes[type - 20];

        if (t < gate.start)
            return 1.0f;

        if (t < gate.start + gate.width)
            return 1.0f - 2.0f * (t - gate.start) / std::max (1e-8f, gate.width);

        return -1.0f;
    }

    return 0.0f; // 0 and 30: silence
}

void fillRandomSteps (float* table, std::uint32_t size, std::uint32_t steps)
{
    NoiseGenerator random (8);
    // 128 entries in 4 steps give runs of 32. The minimum of 1 keeps the loop below advancing when
    // size is smaller than steps.
    const std::uint32_t run = std::max<std::uint32_t> (1, size / steps);

    for (std::uint32_t i = 0; i < size; i += run)
    {
        const float value = 2.0f * random.nextUniform() - 1.0f;
        std::fill (table + i, table + std::min (size, i + run), value);
    }
}
} // namespace

WaveTable::WaveTable()
    : table (new float[defaultTableSize]())
{
    interpolate = isInterpolatedType (type);
    // Deliberately the base version: a derived class is not constructed yet.
    WaveTable::generateTable();
}

void WaveTable::setType (int newType)
{
    // Clamped before narrowing, so 300 becomes 255 and does not wrap to 44.
    const auto t = static_cast<std::uint8_t> (std::clamp (newType, 0, 255));

    if (t == type)
        return;

    type = t;
    interpolate = isInterpolatedType (t);
    generateTable();
}

void WaveTable::setGain (float newGain)
{
    if (kr::approximatelyEqual (newGain, gain))
        return;

    gain = newGain;
    generateTable();
}

void WaveTable::generateTable()
{
    float* const data = table.get();
    const auto size = tableSize;

    // Unknown types keep the table as it is; scaling it again would compound
    // the gain with every regeneration.
    if (type > 30)
        return;

    switch (type)
    {
        case 15: fillRandomSteps (data, size, 4); break;
        case 16: fillRandomSteps (data, size, 8); break;
        case 17: fillRandomSteps (data, size, 16); break;

        case 28:
        {
            NoiseGenerator random (8);
            for (std::uint32_t i = 0; i < size; ++i)
                data[i] = 2.0f * random.nextUniform() - 1.0f;
            break;
        }

        case 29:
        {
            NoiseGenerator random (8);
            // The clamp holds the tails of the halved gaussian within -1 to 1 before the gain is
            // applied.
            for (std::uint32_t i = 0; i < size; ++i)
                data[i] = std::clamp (random.nextGaussian() * 0.5f, -1.0f, 1.0f);
            break;
        }

        default:
            for (std::uint32_t i = 0; i < size; ++i)
            {
                const float t = static_cast<float> (i) / static_cast<float> (size);
                data[i] = shapeValue (type, t - std::floor (t));
            }
            break;
    }

    if (! kr::approximatelyEqual (gain, 1.0f))
        for (std::uint32_t i = 0; i < size; ++i)
            data[i] *= gain;
}
} // namespace CDSP
