#pragma once

#include <cstdint>

namespace CDSP
{
// The system's random source: a 32-bit linear congruential generator
// (seed * 214013 + 2531011) with 15-bit outputs. Deterministic for a given seed;
// one instance per thread.
class NoiseGenerator
{
public:
    explicit NoiseGenerator (std::uint32_t seed) noexcept
        : seed (seed)
    {
    }

    // Seeded from the wall clock in milliseconds.
    NoiseGenerator() noexcept;

    virtual ~NoiseGenerator() = default;

    // One generator step; a uniform value in [0, 1) with 15 bits.
    float nextUniform() noexcept
    {
        seed = seed * 214013u + 2531011u;
        return static_cast<float> ((seed >> 16) & 0x7FFFu) * (1.0f / 32768.0f);
    }

    // A uniform integer in [min, max] (one step).
    int nextInt (int min, int max) noexcept;

    // Mean 0, variance 1 (sum of five uniforms), within about +-3.87 (five steps).
    float nextGaussian() noexcept;

    // A value in [low, high], usually near centre; spread sets how far it strays.
    // All in 0..1 units. Used to pick new parameter values near current ones.
    float nextShapedRandom (float centre, float spread, float low, float high) noexcept;

    std::uint32_t getSeed() const noexcept { return seed; }
    void setSeed (std::uint32_t newSeed) noexcept { seed = newSeed; }

private:
    std::uint32_t seed;
};
} // namespace CDSP
