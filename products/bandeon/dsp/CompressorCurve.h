#pragma once

/** One static gain curve of a band: a soft knee at the threshold, the slope 1/ratio
    above it and a second soft knee where the gain change reaches the range, beyond
    which the gain change stays constant. Both knees are parabolas that meet the
    straight segments with equal value and slope, so the curve is smooth everywhere.

    Upward mode is the same curve moved so that the range is reached at the user's
    threshold and the boost grows below it.

    Ratios of 1 or below (including 0 and negative values) give slope 1: the curve is
    the identity plus the offset. Expansion is not offered.

    A plain record: the editor reads the derived fields to draw the curve. */
struct CompressorCurve
{
    CompressorCurve();

    /** Recomputes the derived fields from the six parameters. */
    void update();

    /** Stores all six values and updates, unless every one is approximately equal
        to the stored one. Returns true when something changed. */
    bool setParameters (float newKnee, float newRatio, float newThreshold,
                        float newDepth, float newRange, float newOffset);

    /** The upward form: above a ratio of 1.001 the threshold moves down by the span
        the slope needs to reach the range (capped at +30 dB) and the range is added
        to the offset. Returns true when something changed. */
    bool setUpward (float newKnee, float newRatio, float newThreshold,
                    float newDepth, float newRange, float newOffset);

    /** Output level in dB for an input level in dB above the start of the knee. */
    float evaluate (float inputDb) const noexcept;

    /** Linear gain factor for a linear input amplitude, mixed with unity by depth. */
    float getGain (float level) const noexcept;

    float threshold = -20.0f;
    float knee = 10.0f;
    float ratio = 1.0f;
    float depth = 1.0f;
    float range = 100.0f;
    float offset = 0.0f;

    float effectiveKnee = 0.0f;
    float slope = 1.0f;
    float kneeCoefficient = 0.0f;
    float kneeStartLevel = 0.0f;
    float rangeEnd = 0.0f;
};
