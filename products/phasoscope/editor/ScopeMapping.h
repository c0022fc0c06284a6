#pragma once

/** Where a sample pair lands in the scope picture: x = ((r - l) q s + 0.5) w,
    y = (0.5 - (l + r) q s) h, with q = 1, or in Log mode q = fastPow (e, -1/4)
    for the mean square e = (l^2 + r^2) / 2, and the centre (w / 2, h / 2)
    when e is at most silenceEnergy (or not a number). Pure, any thread. */
struct ScopeMapping
{
    static constexpr float silenceEnergy = 1e-8f;

    float s, w, h; // s: the zoom scale (Zoom / 100 / 4); w, h: the picture's size
    bool logMode;

    /** One pair; false for a silent pair in Log mode. */
    bool position (float l, float r, float& x, float& y) const noexcept;

    /** count pairs, four at a time with fastPow's arithmetic in the lanes
        operation for operation, so that every position equals position's; a
        pair that is silent, not finite or too loud for the lanes' range of the
        logarithm (e of 2^30 or more) goes through position. */
    void positions (const float* lefts, const float* rights, int count, float* xs, float* ys) const noexcept;
};
