#pragma once

#include <cstdint>

/** The sizes and rates a pitch-shift section derives from its sample rate, pitch
    ratio and low-latency switch: oversampling factor, grain and correlation sizes,
    hop, anti-imaging filter design and the correlation band.

    Pure arithmetic, so the same figures serve the engine and its tests.
*/
struct GrainConfiguration
{
    static constexpr std::uint32_t maxGrainSize = 4096;
    static constexpr std::uint32_t maxCorrelationSize = 8192;

    std::uint32_t oversampling = 3;       // K: input samples held K times in the ring
    std::uint32_t grainSize = 2048;       // N
    std::uint32_t correlationSize = 4096; // M
    std::uint32_t hop = 551;
    float antiImagingCutoff = 0.0f; // fraction of the oversampled rate K x fs
    int antiImagingOrder = 6;

    /** Everything above for a rate (Hz), a playback ratio and the low-latency switch.
        75 kHz and 150 kHz themselves fall into the lower band. */
    static GrainConfiguration compute (float sampleRate, float pitchRatio, bool lowLatency) noexcept;

    /** One period of an 80 Hz tone at the pitch ratio, rounded, at most half a grain. */
    static std::uint32_t computeHop (float sampleRate, float pitchRatio, std::uint32_t grainSize) noexcept;

    /** The wet high-pass follows the ratio: 100 Hz at ratio 1. */
    static float highPassFrequency (float pitchRatio) noexcept { return pitchRatio * 100.0f; }

    /** Packed-spectrum indices [low, high) of the 80 Hz .. 12 kHz band (scaled by the
        effective ratio d) that the grain alignment correlates over. Both are even
        and lie in 2..M. */
    struct Band
    {
        std::uint32_t low = 2;
        std::uint32_t high = 2;
    };

    static Band correlationBand (std::uint32_t correlationSize, float ratio, float sampleRate) noexcept;
};
