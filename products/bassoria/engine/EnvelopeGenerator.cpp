/*
 * Moves a level through the envelope's stages one tick at a time and smooths its square into the
 * output. The update methods turn times, sustain and velocity into per-tick coefficients, which
 * leaves advance() with little more than an addition or a multiplication. Most setters just store
 * their value while the envelope is idle, since start() recomputes whatever depends on it. A
 * finished note passes through the fade stage, where the output sinks towards zero before the
 * envelope goes idle.
 */
#include "EnvelopeGenerator.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

EnvelopeGenerator::EnvelopeGenerator (bool hasDelay)
    : hasDelayStage (hasDelay ? 1 : 0)
{
    updateCoefficients();
    stop();
}

// Velocity moves the time linearly between two ends whose product is t squared. With t = 0.1 and k
// = 1.5 the root is 2.5, giving 0.05 at velocity 0 and 0.2 at 127; a negative k swaps the ends.
float EnvelopeGenerator::trackTime (float t, int v, float k) noexcept
{
    if (k == 0.0f)
        return t;

    const float d = std::abs (k);
    const float e = t * std::sqrt (d * d + 4.0f) * 0.5f;
    const float a = d * t * 0.5f;
    const float swing = d * t * (float) v / 127.0f;
    return k > 0.0f ? e - a + swing : e + a - swing;
}

// Spreads the distance from the present level to 1 over the whole attack time, so a change in
// mid-attack starts a full new time from there. From level 0.02, 0.01 s at 44100 Hz gives 0.98 /
// 441 per tick. A zero time becomes one tick instead of a division by zero.
void EnvelopeGenerator::updateAttackIncrement() noexcept
{
    const float tA = trackTime (attackTime, velocity, attackTracking);
    attackIncrement = (1.0f - level) / std::max (1.0f, tA * rate);
}

void EnvelopeGenerator::updateDecayFactor() noexcept
{
    const float tD = trackTime (decayTime, velocity, decayTracking);
    // The factor 2 makes the time constant apply to the squared output: after tD the level has
    // fallen to about 0.61 and its square to about 0.37.
    decayFactor = std::exp (-1.0f / std::max (1.0f, 2.0f * tD * rate));
}

void EnvelopeGenerator::updateReleaseFactor() noexcept
{
    const float tR = trackTime (releaseTime, velocity, releaseTracking);
    releaseFactor = std::exp (-1.0f / std::max (1.0f, 2.0f * tR * rate));
}

void EnvelopeGenerator::updateSustainLevel() noexcept
{
    // Velocity 64 is neutral. With tracking 0.25, velocity 96 adds 0.125.
    float a = sustainValue + (float) (velocity - 64) * sustainTracking / 64.0f;

    if (a <= 0.0f)
    {
        sustainLevel = 0.0f;
        return;
    }

    // Tracking can push the value above 1. A value of 0.5 gives a level of about 0.316, whose
    // square is 0.1, or 20 dB down.
    a = std::min (a, 1.0f);
    // sustainFloor^(1 - a): a sustain just above 0 sits 40 dB below full output.
    sustainLevel = fastExp2 (3.321928f * std::log10 (sustainFloor) * (1.0f - a));
}

void EnvelopeGenerator::updateCoefficients() noexcept
{
    updateAttackIncrement();
    updateDecayFactor();
    updateReleaseFactor();
    updateSustainLevel();
    // At rates below 5000 ticks per second the 0.2 ms would be less than one tick, so the
    // smoothing is held at one tick.
    outputSmoothing = std::exp (-1.0f / std::max (1.0f, 0.0002f * rate));
    delayStep = 1.0f / std::max (1.0f, rate);
}

void EnvelopeGenerator::start (int v, bool hard) noexcept
{
    delayCounter = 0.0f;
    stage = hasDelayStage != 0 ? stageDelay : stageAttack;
    const float startOutput = startLevel * startLevel;
    level = hard ? startLevel : std::max (level, startLevel);
    output = hard ? startOutput : std::max (startOutput, output);
    velocity = (uint8_t) std::clamp (v, 0, 255);
    // Must follow the new level and velocity, because the increment depends on both.
    updateAttackIncrement();
    updateDecayFactor();
    updateSustainLevel();
    updateReleaseFactor();
}

void EnvelopeGenerator::release() noexcept
{
    if (isHeld())
        stage = stageRelease;
}

void EnvelopeGenerator::stop() noexcept
{
    stage = stageIdle;
    delayCounter = 0.0f;
    level = 0.0f;
    output = 0.0f;
}

void EnvelopeGenerator::advance() noexcept
{
    switch (stage)
    {
        case stageIdle:
            return;

        case stageFade:
            // The level is already 0 here; the output keeps falling until it reaches the squared
            // floor, 0.0001, and is then cut to 0.
            if (output <= floorLevel * floorLevel)
                stop();
            else
                smoothOutput();
            return;

        case stageDelay:
            // The counter runs in seconds. When the delay is over, the attack starts within the
            // same tick, so a zero delay costs no time.
            if (delayCounter < delayTime)
            {
                delayCounter += delayStep;
                level = startLevel;
                break;
            }
            stage = stageAttack;
            [[fallthrough]];

        case stageAttack:
            level += attackIncrement;
            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = stageDecay;
            }
            break;

        case stageDecay:
            level *= decayFactor;
            if (level <= floorLevel)
            {
                if (looping != 0)
                {
                    // The attack resumes with its existing increment, so a loop turning at a high
                    // sustain level rises for a shorter time than one turning at the start level.
                    level = std::max (level, startLevel);
                    stage = stageAttack;
                }
                else
                {
                    level = 0.0f;
                    stage = stageFade;
                }
            }
            else if (level <= sustainLevel)
            {
                if (looping != 0)
                {
                    level = std::max (level, startLevel);
                    stage = stageAttack;
                }
                else if (sustainLevel > 0.0f)
                {
                    // Snaps to the exact sustain level, since the last decay step may have gone
                    // below it.
                    level = sustainLevel;
                    stage = stageSustain;
                }
                else
                {
                    level = 0.0f;
                    stage = stageFade;
                }
            }
            break;

        case stageSustain:
            // Tests the level of the previous tick: when the sustain drops to 0, one tick takes
            // over the 0 and the next enters the fade.
            if (level <= floorLevel)
            {
                level = 0.0f;
                stage = stageFade;
            }
            else
            {
                level = sustainLevel;
            }
            break;

        case stageRelease:
            level *= releaseFactor;
            if (level <= floorLevel)
            {
                level = 0.0f;
                stage = stageFade;
            }
            break;

        default:
            return;
    }

    smoothOutput();
}

int EnvelopeGenerator::advanceRun (float* levels, float* outputs, int count) noexcept
{
    int n = 0;
    while (n < count && stage != stageIdle)
    {
        const float oldLevel = level, oldOutput = output;
        const bool wasSustaining = stage == stageSustain;
        advance();
        levels[n] = level;
        outputs[n] = output;
        ++n;
        // A sustain tick depends only on the level, the output and the sustain level: once it
        // changes neither, every further tick of this run gives the same.
        if (wasSustaining && stage == stageSustain && level == oldLevel && output == oldOutput)
        {
            // The remaining ticks are filled in without calling advance(). If tick 10 of 64 is the
            // first to change nothing, entries 11 to 63 are copies and the steady index is 10.
            std::fill (levels + n, levels + count, level);
            std::fill (outputs + n, outputs + count, output);
            runSteadyFrom = n - 1;
            return count;
        }
    }
    // Entries from n on are left unwritten when the envelope goes idle early, so the caller has to
    // respect the returned count.
    runSteadyFrom = n;
    return n;
}

void EnvelopeGenerator::setAttackTime (float seconds) noexcept
{
    if (seconds == attackTime || kr::approximatelyEqual (seconds, attackTime))
        return;
    attackTime = seconds;
    if (stage != stageIdle)
        updateAttackIncrement();
}

void EnvelopeGenerator::setAttackTracking (float amount) noexcept
{
    if (amount == attackTracking || kr::approximatelyEqual (amount, attackTracking))
        return;
    attackTracking = amount;
    if (stage != stageIdle)
        updateAttackIncrement();
}

void EnvelopeGenerator::setDecayTime (float seconds) noexcept
{
    if (seconds == decayTime || kr::approximatelyEqual (seconds, decayTime))
        return;
    decayTime = seconds;
    if (stage != stageIdle)
        updateDecayFactor();
}

void EnvelopeGenerator::setDecayTracking (float amount) noexcept
{
    if (amount == decayTracking || kr::approximatelyEqual (amount, decayTracking))
        return;
    decayTracking = amount;
    if (stage != stageIdle)
        updateDecayFactor();
}

void EnvelopeGenerator::setReleaseTime (float seconds) noexcept
{
    if (seconds == releaseTime || kr::approximatelyEqual (seconds, releaseTime))
        return;
    releaseTime = seconds;
    if (stage != stageIdle)
        updateReleaseFactor();
}

void EnvelopeGenerator::setReleaseTracking (float amount) noexcept
{
    if (amount == releaseTracking || kr::approximatelyEqual (amount, releaseTracking))
        return;
    releaseTracking = amount;
    if (stage != stageIdle)
        updateReleaseFactor();
}

void EnvelopeGenerator::setSustainValue (float value) noexcept
{
    if (value == sustainValue || kr::approximatelyEqual (value, sustainValue))
        return;
    sustainValue = value;
    // A sustaining envelope takes the new level on its next tick, and the output smoothing softens
    // the jump.
    if (stage != stageIdle)
        updateSustainLevel();
}

void EnvelopeGenerator::setSustainTracking (float amount) noexcept
{
    if (amount == sustainTracking || kr::approximatelyEqual (amount, sustainTracking))
        return;
    sustainTracking = amount;
    if (stage != stageIdle)
        updateSustainLevel();
}

void EnvelopeGenerator::setDelayTime (float seconds) noexcept
{
    // The delay stage reads this on each tick, so a shorter time can end a delay already running.
    delayTime = hasDelayStage != 0 ? seconds : 0.0f;
}

void EnvelopeGenerator::setRate (float ticksPerSecond) noexcept
{
    if (ticksPerSecond == rate || kr::approximatelyEqual (ticksPerSecond, rate))
        return;
    rate = ticksPerSecond;
    updateCoefficients();
    // The attack increment just computed still used the old level; start() replaces it before the
    // next note.
    stop();
}
