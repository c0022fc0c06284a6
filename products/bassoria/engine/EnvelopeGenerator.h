#pragma once

#include <cstdint>

/** The synthesizer's envelope: an optional delay stage, a linear attack, exponential decay and
    release, a sustain level on a decibel scale, optional looping of attack and decay, velocity
    tracking of its times and sustain, and an output that is the square of its level smoothed
    over 0.2 ms.

    Voices tick their modulation envelopes at the control rate and their amplifier envelopes at
    the audio rate. Setters with an unchanged value do nothing; a changed time takes effect at
    once in a running envelope. Never allocates.
*/
class EnvelopeGenerator
{
public:
    enum Stage : uint8_t
    {
        stageIdle = 0,
        stageDelay = 1,
        stageAttack = 2,
        stageDecay = 3,
        stageSustain = 4,
        stageRelease = 5,
        stageFade = 6
    };

    explicit EnvelopeGenerator (bool hasDelayStage);

    /** Begins a note. hard: from the start level; otherwise from the present level when that is
        higher, so a retrigger of a sounding note does not click. */
    void start (int velocity, bool hard) noexcept;

    /** Delay, attack, decay or sustain go to release; other stages are left alone. */
    void release() noexcept;

    /** Idle at once: level and output 0. */
    void stop() noexcept;

    /** One tick; the new value is in getOutput(). */
    void advance() noexcept;

    /** Up to count ticks, stopping after the one that leaves the envelope idle: the level and
        output after tick j into levels[j] and outputs[j]. Returns the number of ticks. A
        sustain whose tick no longer changes anything repeats for the rest of the run. */
    int advanceRun (float* levels, float* outputs, int count) noexcept;
    /** After advanceRun: the first tick from which the run's levels and outputs all repeat
        (the run's length when they do not). */
    int getRunSteadyFrom() const noexcept { return runSteadyFrom; }

    void setAttackTime (float seconds) noexcept;
    void setDecayTime (float seconds) noexcept;
    void setReleaseTime (float seconds) noexcept;
    void setSustainValue (float value) noexcept;
    void setAttackTracking (float amount) noexcept;
    void setDecayTracking (float amount) noexcept;
    void setSustainTracking (float amount) noexcept;
    void setReleaseTracking (float amount) noexcept;
    /** Stored only when the envelope has a delay stage. */
    void setDelayTime (float seconds) noexcept;
    void setLooping (bool shouldLoop) noexcept { looping = shouldLoop ? 1 : 0; }
    /** A changed rate recomputes every coefficient and stops the envelope. */
    void setRate (float ticksPerSecond) noexcept;

    /** Recomputes the held sustain level from the sustain value and its tracking. */
    void updateSustainLevel() noexcept;

    /** A time scaled by velocity: the time at velocities 0 and 127 multiply to t^2. */
    static float trackTime (float seconds, int velocity, float amount) noexcept;

    int getStage() const noexcept { return stage; }
    bool isIdle() const noexcept { return stage == stageIdle; }
    /** Delay, attack, decay or sustain: the note is still held. */
    bool isHeld() const noexcept { return stage >= stageDelay && stage <= stageSustain; }
    float getLevel() const noexcept { return level; }
    float getOutput() const noexcept { return output; }
    float getStartLevel() const noexcept { return startLevel; }
    float getFloor() const noexcept { return floorLevel; }
    float getSustainLevel() const noexcept { return sustainLevel; }
    float getAttackIncrement() const noexcept { return attackIncrement; }
    float getDecayFactor() const noexcept { return decayFactor; }
    float getReleaseFactor() const noexcept { return releaseFactor; }
    float getRate() const noexcept { return rate; }
    float getDelayTime() const noexcept { return delayTime; }
    float getAttackTime() const noexcept { return attackTime; }
    float getDecayTime() const noexcept { return decayTime; }
    float getReleaseTime() const noexcept { return releaseTime; }
    float getSustainValue() const noexcept { return sustainValue; }
    bool isLooping() const noexcept { return looping != 0; }
    int getVelocity() const noexcept { return velocity; }

private:
    void updateAttackIncrement() noexcept;
    void updateDecayFactor() noexcept;
    void updateReleaseFactor() noexcept;
    void updateCoefficients() noexcept;
    void smoothOutput() noexcept { output = (output - level * level) * outputSmoothing + level * level; }

    uint8_t hasDelayStage;
    float rate = 44100.0f;
    float delayCounter = 0.0f;
    float delayTime = 0.0f;
    float attackTime = 0.01f;
    float decayTime = 0.1f;
    float releaseTime = 0.1f;
    float sustainValue = 0.5f;
    uint8_t velocity = 100;
    float attackTracking = 0.0f;
    float decayTracking = 0.0f;
    float sustainTracking = 0.0f;
    float releaseTracking = 0.0f;
    uint8_t looping = 0;
    float startLevel = 0.02f;
    float floorLevel = 0.01f;
    float sustainFloor = 0.1f;
    float delayStep = 1.0f / 44100.0f;
    uint8_t stage = stageIdle;
    float level = 0.0f;
    float attackIncrement = 0.0f;
    float decayFactor = 0.0f;
    float releaseFactor = 0.0f;
    float sustainLevel = 0.0f;
    float output = 0.0f;
    float outputSmoothing = 0.0f;
    int runSteadyFrom = 0;
};
