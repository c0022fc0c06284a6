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
    float start, width;
};

// Types 20 to 27.
constexpr HoldFallHold gateShapes[] = { { 0.1f, 0.2f }, { 0.2f, 0.2f }, { 0.3f, 0.2f }, { 0.4f, 0.2f },
                                        { 0.1f, 0.4f }, { 0.2f, 0.4f }, { 0.3f, 0.4f }, { 0.4f, 0.4f } };

// Types 7 to 11.
constexpr float pulseWidths[] = { 0.1f, 0.2f, 0.25f, 0.3f, 0.4f };

template <typename Shape>
void fillTable (float* table, std::uint32_t size, Shape shape)
{
    for (std::uint32_t i = 0; i < size; ++i)
    {
        const float t = static_cast<float> (i) / static_cast<float> (size);
        table[i] = shape (t - std::floor (t));
    }
}

void fillRandomSteps (float* table, std::uint32_t size, std::uint32_t steps)
{
    NoiseGenerator random (8);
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
        case 1: fillTable (data, size, [] (float t) { return parabolicSine (twoPi * t); }); break;
        case 2: fillTable (data, size, [] (float t) { return parabolicCosine (twoPi * t); }); break;
        case 3: fillTable (data, size, [] (float t) { return 2.0f * (t - 0.5f); }); break;
        case 4: fillTable (data, size, [] (float t) { return 2.0f * (0.5f - t); }); break;
        case 5: fillTable (data, size, [] (float t) { return t < 0.5f ? 1.0f : -1.0f; }); break;
        case 6: fillTable (data, size, [] (float t) { return t < 0.5f ? 4.0f * t - 1.0f : 1.0f - 4.0f * (t - 0.5f); }); break;

        case 7: case 8: case 9: case 10: case 11:
        {
            const float w = pulseWidths[type - 7];
            fillTable (data, size, [w] (float t) { return t <= w ? 1.0f : -1.0f; });
            break;
        }

        case 12: fillTable (data, size, [] (float t) { return 2.0f * std::floor (4.0f * t) / 3.0f - 1.0f; }); break;
        case 13: fillTable (data, size, [] (float t) { return 2.0f * std::floor (8.0f * t) / 7.0f - 1.0f; }); break;
        case 14: fillTable (data, size, [] (float t) { return 2.0f * std::floor (16.0f * t) / 15.0f - 1.0f; }); break;

        case 15: fillRandomSteps (data, size, 4); break;
        case 16: fillRandomSteps (data, size, 8); break;
        case 17: fillRandomSteps (data, size, 16); break;

        case 18:
            fillTable (data, size, [] (float t) { return t < 0.25f ? -1.0f : (t < 0.75f ? 4.0f * (t - 0.25f) - 1.0f : 1.0f); });
            break;

        case 19: fillTable (data, size, [] (float t) { return 2.0f * std::exp (-4.0f * t) - 1.0f; }); break;

        case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
        {
            const auto shape = gateShapes[type - 20];
            const float width = std::max (1e-8f, shape.width);
            fillTable (data, size, [shape, width] (float t) {
                if (t < shape.start)
                    return 1.0f;
                if (t < shape.start + shape.width)
                    return 1.0f - 2.0f * (t - shape.start) / width;
                return -1.0f;
            });
            break;
        }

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
            for (std::uint32_t i = 0; i < size; ++i)
                data[i] = std::clamp (random.nextGaussian() * 0.5f, -1.0f, 1.0f);
            break;
        }

        default: // 0 and 30: silence
            std::fill (data, data + size, 0.0f);
            break;
    }

    if (! kr::approximatelyEqual (gain, 1.0f))
        for (std::uint32_t i = 0; i < size; ++i)
            data[i] *= gain;
}
} // namespace CDSP
