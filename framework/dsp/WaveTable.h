#pragma once

#include <cstdint>
#include <memory>

namespace CDSP
{
// One cycle of a control waveform in a small power-of-two table, drawn in one of
// 30 shapes (0 silence, 1 sine, 2 cosine, 3/4 saws, 5 square, 6 triangle, 7-11
// pulses, 12-14 stairs, 15-17 random steps, 18 ramp between holds, 19 decay,
// 20-27 hold-fall-hold gates, 28 white and 29 gaussian noise; 30 silence).
// The random shapes always start from seed 8, so every instance draws the same
// tables. Entries lie in [-gain, gain]. Allocates only at construction.
class WaveTable
{
public:
    static constexpr int defaultTableSize = 128;

    // Type 1 (sine), 128 entries, gain 1.
    WaveTable();
    virtual ~WaveTable() = default;

    // Fills the table for the current type, then applies the gain. Types above
    // 30 keep the table as it is.
    virtual void generateTable();

    // Nothing when unchanged; otherwise regenerates.
    void setType (int newType);

    // Nothing when approximately unchanged; otherwise regenerates.
    void setGain (float newGain);

    // The shapes that are read with linear interpolation (1-4, 6, 18-29); the
    // others (steps, squares, pulses) read the nearest entry.
    static bool isInterpolatedType (int t) noexcept
    {
        return t >= 0 && t <= 29 && ((0x3FFC005Eu >> t) & 1u) != 0;
    }

    int getType() const noexcept { return type; }
    int getTableSize() const noexcept { return static_cast<int> (tableSize); }
    float getGain() const noexcept { return gain; }
    bool isInterpolated() const noexcept { return interpolate; }
    const float* getTable() const noexcept { return table.get(); }

protected:
    std::uint8_t type = 1;
    std::uint32_t tableSize = defaultTableSize;
    float gain = 1.0f;
    bool interpolate = true;
    std::unique_ptr<float[]> table;
};
} // namespace CDSP
