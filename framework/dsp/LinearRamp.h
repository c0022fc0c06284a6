#pragma once

#include <cstdint>

// A value that glides linearly to a new target over a set number of samples.
// After setTarget with length L the value equals the target exactly at the L-th
// advance; length 0 jumps at once. Owners advance it inline once per sample.
class LinearRamp
{
public:
    LinearRamp() noexcept = default;

    // Nothing happens when v is approximately equal to the current target.
    void setTarget (float v) noexcept;

    // A glide in progress restarts from where it stands with the new length;
    // a length of 0 or 1 ends it at once.
    void setRampLength (int numSamples) noexcept;

    // Ends any glide: the value becomes the target.
    void jumpToTarget() noexcept;

    // Length 0, value and target 1, no glide.
    void resetToUnity() noexcept;

    // One sample step; returns the value for this sample.
    float advance() noexcept
    {
        if (remaining >= 2)
        {
            --remaining;
            current = target + (start - target) * static_cast<float> (remaining) * step;
        }
        else if (remaining == 1)
        {
            current = start = target;
            remaining = 0;
        }

        return current;
    }

    // Multiplies numSamples of every non-null channel by the ramped value,
    // advancing the ramp once per sample while it runs.
    void applyGain (float* const* channels, int numSamples, int numChannels) noexcept;

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    int getRampLength() const noexcept { return static_cast<int> (length); }
    int getRemaining() const noexcept { return static_cast<int> (remaining); }
    bool isRunning() const noexcept { return remaining > 0; }

private:
    std::uint32_t length = 0;
    std::uint32_t remaining = 0;
    float step = 1.0f;
    float target = 0.0f;
    float start = 0.0f;
    float current = 0.0f;
};
