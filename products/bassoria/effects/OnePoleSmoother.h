#pragma once

// An exponential glide towards a target: each step moves the value by
// (1 - coefficient) of the remaining distance. A new smoother rests at 0.
class OnePoleSmoother
{
public:
    void setTarget (float newTarget) noexcept { target = newTarget; }
    void setCoefficient (float newCoefficient) noexcept { coefficient = newCoefficient; }

    // Ends the glide: the value becomes the target.
    void jumpToTarget() noexcept { value = target; }

    float advance() noexcept
    {
        value = (value - target) * coefficient + target;
        return value;
    }

    float getValue() const noexcept { return value; }
    float getTarget() const noexcept { return target; }
    float getCoefficient() const noexcept { return coefficient; }

private:
    float value = 0.0f;
    float target = 0.0f;
    float coefficient = 0.99f;
};
