#pragma once

/** A short pitch transient of one sound source: on a trigger its output rises within about a
    millisecond to 1 and then decays with the punch time as time constant. Never allocates.
*/
class PunchEnvelope
{
public:
    PunchEnvelope() noexcept;

    /** A changed rate recomputes both coefficients and restarts from level 1, output 0. */
    void setSampleRate (float rate) noexcept;
    void setTime (float seconds) noexcept;

    /** Level back to 1; a hard trigger also starts the output from 0. */
    void trigger (bool hard) noexcept
    {
        level = 1.0f;
        if (hard)
            output = 0.0f;
    }

    void clearOutput() noexcept { output = 0.0f; }

    void tick() noexcept
    {
        level *= decayCoefficient;
        output = (output - level) * smoothingCoefficient + level;
    }

    /** count ticks of each of up to four envelopes, side by side (each as tick() would). */
    static void tickTogether (PunchEnvelope* const* punches, int numPunches, int count) noexcept;

    float getOutput() const noexcept { return output; }
    /** Level and output zero: a tick changes nothing. */
    bool isAtRest() const noexcept { return level == 0.0f && output == 0.0f; }
    float getTime() const noexcept { return time; }

private:
    void updateCoefficients() noexcept;

    float sampleRate = 44100.0f;
    float decayCoefficient = 0.0f;
    float time = 0.001f;
    float level = 1.0f;
    float smoothingCoefficient = 0.0f;
    float output = 0.0f;
};
