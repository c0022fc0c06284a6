/*
 * Gives the ramps their starting values and then works them as one group: set the length, step,
 * jump, ask whether one still moves. The plain fields keep the defaults from their declarations.
 * Four methods walk the same ramps by hand, so a ramp added to the class needs a line in each of
 * them and a start value in a constructor.
 */
#include "LayerSettings.h"

#include <cstddef>

namespace
{
// The length goes to zero before the target is set, so no glide is set up towards it, and the jump
// leaves the ramp settled at value.
void initialise (LinearRamp& ramp, float value) noexcept
{
    ramp.setRampLength (0);
    ramp.setTarget (value);
    ramp.jumpToTarget();
}
} // namespace

LayerSettings::Oscillator::Oscillator()
{
    initialise (unisonLevel, 0.0f);
    initialise (level, 1.0f);
    initialise (pulseWidth, 0.0f);
    initialise (pan, 0.5f);
    initialise (fmRatio, 1.0f);
    initialise (fmDepth, 0.0f);
}

LayerSettings::Noise::Noise()
{
    initialise (level, 1.0f);
    initialise (pan, 0.5f);
    initialise (resonance, 0.0f);
}

// Both counts must lie in 0..255. The vectors are sized from the full int, while the stored counts
// keep only its low 8 bits.
LayerSettings::LayerSettings (int numVcos, int numNoise)
    : numOscillators ((uint8_t) numVcos)
    , numNoiseSources ((uint8_t) numNoise)
    , oscillators ((size_t) numVcos)
    , noiseSources ((size_t) numNoise)
{
    initialise (cutoffNote, 64.0f);
    initialise (resonance, 0.0f);
    initialise (drive, 0.0f);
}

void LayerSettings::setRampLength (int steps) noexcept
{
    for (auto& o : oscillators)
    {
        o.unisonLevel.setRampLength (steps);
        o.level.setRampLength (steps);
        o.pulseWidth.setRampLength (steps);
        o.pan.setRampLength (steps);
        o.fmRatio.setRampLength (steps);
        o.fmDepth.setRampLength (steps);
    }
    for (auto& n : noiseSources)
    {
        n.level.setRampLength (steps);
        n.pan.setRampLength (steps);
        n.resonance.setRampLength (steps);
    }
    // getRampLength reads the common length back from this ramp alone, so it has to get the same
    // steps as the others.
    cutoffNote.setRampLength (steps);
    resonance.setRampLength (steps);
    drive.setRampLength (steps);
}

bool LayerSettings::anyRampRunning() const noexcept
{
    bool running = cutoffNote.isRunning() || resonance.isRunning() || drive.isRunning();
    for (const auto& o : oscillators)
        running = running || o.unisonLevel.isRunning() || o.level.isRunning() || o.pulseWidth.isRunning()
                  || o.pan.isRunning() || o.fmRatio.isRunning() || o.fmDepth.isRunning();
    for (const auto& n : noiseSources)
        running = running || n.level.isRunning() || n.pan.isRunning() || n.resonance.isRunning();
    return running;
}

bool LayerSettings::advanceRamps() noexcept
{
    for (auto& o : oscillators)
    {
        o.unisonLevel.advance();
        o.level.advance();
        o.pulseWidth.advance();
        o.pan.advance();
        o.fmRatio.advance();
        o.fmDepth.advance();
    }
    for (auto& n : noiseSources)
    {
        n.level.advance();
        n.pan.advance();
        n.resonance.advance();
    }
    cutoffNote.advance();
    resonance.advance();
    drive.advance();
    return anyRampRunning();
}

void LayerSettings::jumpRampsToTargets() noexcept
{
    for (auto& o : oscillators)
    {
        o.unisonLevel.jumpToTarget();
        o.level.jumpToTarget();
        o.pulseWidth.jumpToTarget();
        o.pan.jumpToTarget();
        o.fmRatio.jumpToTarget();
        o.fmDepth.jumpToTarget();
    }
    for (auto& n : noiseSources)
    {
        n.level.jumpToTarget();
        n.pan.jumpToTarget();
        n.resonance.jumpToTarget();
    }
    cutoffNote.jumpToTarget();
    resonance.jumpToTarget();
    drive.jumpToTarget();
}
