#pragma once

/** The wave types of CDSP::WaveTable and CDSP::LFO, by name, and the names the
    products show for them. The numbers are what the table stores; these names
    only spell them. */
namespace LfoWave
{
enum : int
{
    off = 0,
    sine,
    cosine,
    sawUp,
    sawDown,
    square,
    triangle,
    pulse10,
    pulse20,
    pulse25,
    pulse30,
    pulse40,
    step4,
    step8,
    step16,
    randomSteps4,
    randomSteps8,
    randomSteps16,
    pump,
    decay,
    gate10of20,
    gate20of20,
    gate30of20,
    gate40of20,
    gate10of40,
    gate20of40,
    gate30of40,
    gate40of40,
    uniformNoise,
    gaussianNoise,
    numWaves
};

/** The display name of a wave ("Off", "Sine", ... "Noise Gauss"); null outside 0..29. */
const char* getName (int wave) noexcept;
} // namespace LfoWave
