/*
 * Maps a wave number to its display name, with null for a number outside the table.
 */
#include "LfoWave.h"

namespace LfoWave
{
const char* getName (int wave) noexcept
{
    // The order must follow the enum: entry 7 is pulse10. The strings are static, so callers never
    // free them.
    static const char* const names[numWaves] = {
        "Off", "Sine", "Cosine", "Saw up", "Saw down", "Square", "Triangle",
        "Pulse 10", "Pulse 20", "Pulse 25", "Pulse 30", "Pulse 40",
        "Step 4", "Step 8", "Step 16", "Rand 4", "Rand 8", "Rand 16",
        "Pump", "Decay", "Gate 10/20", "Gate 20/20", "Gate 30/20", "Gate 40/20",
        "Gate 10/40", "Gate 20/40", "Gate 30/40", "Gate 40/40",
        "Noise uni", "Noise Gauss"
    };
    return wave >= 0 && wave < numWaves ? names[wave] : nullptr;
}
} // namespace LfoWave
