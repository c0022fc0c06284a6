#pragma once

#include <cstdint>
#include <vector>

/** A rhythmic modulation source of up to its capacity of steps, ticked at the control rate.
    Each step has a level (0..1) and a shape: flat, rising into the step's duty point, or falling
    after it. The output is the square of the shaped level, mapped to -1..+1 unless unipolar, and
    smoothed over 0.2 ms. Allocates only at construction; out-of-range steps are ignored.
*/
class StepGate
{
public:
    enum Shape : uint8_t
    {
        flat = 0,
        rising = 1,
        falling = 2
    };

    explicit StepGate (int capacity);

    void setEnabled (bool on) noexcept { enabled = on; }
    void setLength (int steps) noexcept { length = (uint8_t) (steps < 0 ? 0 : (steps > 255 ? 255 : steps)); }
    void setSlope (float levelPerStep) noexcept { slope = levelPerStep; }
    void setDuty (float fraction) noexcept { duty = fraction; }
    void setUnipolar (bool on) noexcept { unipolar = on; }
    void setStepLevel (int step, float level) noexcept;
    void setStepShape (int step, int shape) noexcept;
    /** Cycles per second at the current tick rate. */
    void setFrequency (float hz) noexcept;
    /** The fractional part of x, counted up from 0 (so -0.25 gives 0.75). */
    void setPhase (double x) noexcept;
    void resetPhase() noexcept { phase = 0.0f; }
    /** A changed rate recomputes the smoothing and clears the output and step. */
    void setRate (float ticksPerSecond) noexcept;
    /** Output, raw value and step back to 0; the phase stays. */
    void reset() noexcept;

    /** One control tick (the owner ticks only while enabled). */
    void tick() noexcept;

    bool isEnabled() const noexcept { return enabled; }
    float getOutput() const noexcept { return output; }
    float getRawValue() const noexcept { return rawValue; }
    int getStepIndex() const noexcept { return stepIndex; }
    float getPhase() const noexcept { return phase; }
    float getIncrement() const noexcept { return increment; }
    float getRate() const noexcept { return rate; }
    int getCapacity() const noexcept { return capacity; }
    int getLength() const noexcept { return length; }

private:
    float phase = 0.0f;
    float increment = 0.0f;
    uint8_t capacity;
    bool enabled = false;
    float rate = 44100.0f;
    bool unipolar = false;
    float duty = 0.5f;
    float slope = 1.0f;
    uint8_t length = 16;
    std::vector<uint8_t> shapes;
    std::vector<float> levels;
    float rawValue = 0.0f;
    float output = 0.0f;
    float smoothing = 0.0f;
    uint8_t stepIndex = 0;
};
