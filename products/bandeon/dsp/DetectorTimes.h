#pragma once

/** The level follower of one band: a one-pole attack/release stage followed by a
    short one-pole smoothing stage. The rate is the rate at which follow() is called
    (the engine calls it once per internal block), and every coefficient is
    exp(-1 / max(1, rate x time)), so a time of 0 still smooths by exp(-1) per call
    and never jumps. */
struct DetectorTimes
{
    DetectorTimes();

    /** Stores the three times (seconds) unless all are approximately unchanged.
        Returns true when the coefficients were recomputed. */
    bool setTimes (float newAttack, float newRelease, float newSmoothing);

    /** The call rate in Hz, at least 1. Returns true when it changed. */
    bool setSampleRate (float newRate);

    void reset() noexcept;

    /** One step of the follower; returns the smoothed level. */
    float follow (float x) noexcept
    {
        const float coefficient = x >= level ? attackCoefficient : releaseCoefficient;
        level = x + (level - x) * coefficient;
        smoothedLevel = level + (smoothedLevel - level) * smoothingCoefficient;
        return smoothedLevel;
    }

    float rate = 44100.0f;
    float attack = 0.01f;
    float release = 0.1f;
    float smoothing = 0.001f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float smoothingCoefficient = 0.0f;
    float level = 0.0f;
    float smoothedLevel = 0.0f;

private:
    void updateCoefficients() noexcept;
};
