/*
 * Pins the link between wave numbers and display names, spot-checking names across the range.
 */
#include <dsp/LfoWave.h>

#include <gtest/gtest.h>

// The names the products show, by the wave numbers the tables store.
TEST (LfoWave, NamesByNumber)
{
    struct Case
    {
        int wave;
        const char* name;
    };
    const Case cases[] = {
        { LfoWave::off, "Off" },           { LfoWave::sine, "Sine" },          { LfoWave::triangle, "Triangle" },
        { LfoWave::pulse25, "Pulse 25" },  { LfoWave::step16, "Step 16" },     { LfoWave::randomSteps4, "Rand 4" },
        { LfoWave::pump, "Pump" },         { LfoWave::gate40of40, "Gate 40/40" }, { LfoWave::gaussianNoise, "Noise Gauss" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ (LfoWave::getName (c.wave), c.name) << c.wave;

    // Literal numbers catch a reordering of the constants, which the name table above would not
    // notice if the names moved along with them.
    EXPECT_EQ (LfoWave::triangle, 6);
    EXPECT_EQ (LfoWave::gaussianNoise, 29);
    EXPECT_EQ (LfoWave::numWaves, 30);
    // Both neighbours of the valid range 0 to 29 must give a null pointer.
    EXPECT_EQ (LfoWave::getName (-1), nullptr);
    EXPECT_EQ (LfoWave::getName (30), nullptr);
}
