#pragma once

#include "WaveTable.h"

#include <cstdint>

namespace CDSP
{
// A low-frequency oscillator reading a WaveTable: rate in Hz, start delay,
// phase offset, optional one-shot end and a unipolar option, followed by a
// three-stage one-pole smoother whose combined -3 dB point is the smoothing
// frequency (80 Hz), which takes the steps out of square and random shapes.
// Advanced once per control sample; never allocates; its state never holds
// denormals.
class LFO : public WaveTable
{
public:
    LFO();

    void updateCoefficients() noexcept;

    // Returns true (and does nothing) when the rate is approximately unchanged,
    // false after a change.
    bool setSampleRate (float newSampleRate) noexcept;

    // The increment is capped at half a table per call.
    void setFrequency (float hz) noexcept;
    void setSmoothingFrequency (float hz) noexcept;

    // Seconds before the LFO starts after a restart; used from the next restart.
    void setDelayTime (float seconds) noexcept { delayTime = seconds; }

    // In cycles, -1..1; negative offsets count back from the end of the cycle.
    void setPhaseOffset (float cycles) noexcept;

    // cycles > 0: stop after that many cycles; otherwise run free (and a
    // finished LFO runs again).
    void setOneShot (float cycles) noexcept;

    void setUnipolar (bool on) noexcept { unipolar = on; }

    // Phase and delay timer back to the start; the smoother keeps its values.
    void restart() noexcept;

    // As restart, and the smoother output back to 0.
    void reset() noexcept;

    // Jumps to a position given in cycles (the fraction is used) and runs:
    // how a tempo-synchronised owner re-derives the phase from the host time.
    void setPosition (double cycles) noexcept;

    // One control-rate step; rate multiplies the frequency (1 = plain running).
    // Returns the new output.
    float advance (float rate = 1.0f) noexcept;

    // numSteps calls of advance (1): the same arithmetic in the same order, with the
    // state kept in locals over the run. Returns the new output.
    float advanceBy (int numSteps) noexcept;

    float getOutput() const noexcept { return stage3; }
    float getPhase() const noexcept { return static_cast<float> (phase); }                       // table entries
    float getNormalisedPhase() const noexcept { return static_cast<float> (phase / tableSize); } // 0..1
    int getState() const noexcept { return state; }                                              // 0 finished, 1 delay, 2 running
    float getIncrement() const noexcept { return increment; }
    float getSmoothingCoefficient() const noexcept { return smoothingCoeff; }
    float getElapsed() const noexcept { return static_cast<float> (elapsed); }
    float getEndPhase() const noexcept { return endPhase; }
    float getPhaseOffset() const noexcept { return phaseOffset; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getFrequency() const noexcept { return frequency; }
    bool isUnipolar() const noexcept { return unipolar; }

    // The three smoother stages, for checks of their state.
    float getStage (int index) const noexcept { return index == 0 ? stage1 : (index == 1 ? stage2 : stage3); }

    enum State : std::uint8_t
    {
        finished = 0,
        delaying = 1,
        running = 2
    };

private:
    float readTable (double position) const noexcept;

    float sampleRate = 44100.0f;
    float delayTime = 0.0f;
    float frequency = 1.0f;
    float smoothingFrequency = 80.0f;
    float phaseOffset = 0.0f;
    bool unipolar = false;
    float increment = 0.0f;
    float smoothingCoeff = 0.0f;
    float cascadeFactor = 0.50982f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float endPhase = -1.0f;
    // Phase and delay timer accumulate tiny steps at high rates (2e-4 entries per
    // call for a 0.5 Hz LFO at 384 kHz); in double they keep their frequency and
    // delay times exact to well under a sample.
    double elapsed = 0.0;
    std::uint8_t state = running;
    double phase = 0.0;
    float stage1 = 0.0f, stage2 = 0.0f, stage3 = 0.0f;
};
} // namespace CDSP
