/*
 * Renders one layer of a voice: oscillators and noise sources are panned and summed, then a low
 * path, a filter, a saturation and the amplifier envelope shape the sum, which is added to the
 * caller's buffer. The update methods turn settings, key state and modulation inputs into pitches,
 * ramp targets and filter values; rendering moves the envelopes, and the next updates read their
 * outputs. renderAdding works in runs through renderRun for up to two channels, and sample by
 * sample through render and syncAfterSample above that. Both routes hold the same arithmetic, so a
 * change to one belongs in the other too. noteEvent may jump the ramps to the targets set at that
 * moment, so a new note's levels start at once only if they were updated before it.
 */
#include "VoiceLayer.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

namespace
{
// Scales the pan law in both renderers: at the centre each side gets 0.75 x 1.41421, about 1.061,
// and at either end one side gets 1.414 and the other 0.
constexpr float sqrt2 = 1.41421356f;
constexpr float quarterPi = 0.78539816f;
constexpr float halfPi = 1.57079633f;

// An arctangent made of a parabola up to 1 and a hyperbola above, for the second saturation.
float roughArctan (float h) noexcept
{
    // Expects h >= 0. The second factor is 1 - pi/4, which makes the slope at 0 exactly pi/4 + 1 -
    // pi/4 = 1, as for the true arctangent; at h = 1 the second term vanishes and pi/4 is left.
    if (h <= 1.0f)
        return quarterPi * h + 0.21460181f * h * (1.0f - h);
    // This is pi/2 minus the parabola taken at 1 / h, by the identity atan(h) = pi/2 - atan(1/h).
    // Both branches give pi/4 at 1, so the curve has no step there, and it tends to pi/2 for large
    // h.
    return halfPi - quarterPi / h - 0.21460181f * (1.0f - 1.0f / h) / h;
}

// An asymmetric curve. The positive side keeps a linear share of 0.75 and so goes on growing,
// while the negative side bends into a floor of -1. The slope is 1 on both sides of zero, so small
// signals pass nearly unchanged.
float saturateSoft (float h) noexcept
{
    if (h >= 0.0f)
        return 0.75f * h + 0.25f * roughArctan (h);
    // The parabola reaches (0.25 x -2 + 1) x -2 = -1 at h = -2, with slope 0, so it meets the
    // constant below without a corner.
    if (h > -2.0f)
        return (0.25f * h + 1.0f) * h;
    return -1.0f;
}
} // namespace

// Members are initialised in the order the class declares them, so settings and numChannels must
// be declared before the members sized from them. Per-channel buffers take the maximum channel
// count and run buffers take maxRunLength, so neither a change of channels nor a render has to
// resize them.
VoiceLayer::VoiceLayer (int index, WavetableBank& wavetables, LayerSettings& layerSettings, int channels, int maximum,
                        const VoiceKeyState& keyState)
    : layerIndex (index)
    , bank (wavetables)
    , settings (layerSettings)
    , numChannels ((uint8_t) std::min (channels, maximum))
    , maxChannels ((uint8_t) maximum)
    , voice (keyState)
    , mix ((size_t) maximum, 0.0f)
    , lowPathInput ((size_t) maximum, 0.0f)
    , oscillatorPans (settings.numOscillators)
    , oscillatorLevels (settings.numOscillators)
    , noisePans (settings.numNoiseSources)
    , noiseLevels (settings.numNoiseSources)
    , filter (numChannels, maximum)
    , oscillatorPunches (settings.numOscillators)
    , noisePunches (settings.numNoiseSources)
    , lowPathState ((size_t) maximum, 0.0)
    , runEnvelopeLevel ((size_t) maxRunLength)
    , runEnvelopeOutput ((size_t) maxRunLength)
    , runLeft ((size_t) maxRunLength)
    , runRight ((size_t) maxRunLength)
    , runLowLeft ((size_t) maxRunLength)
    , runLowRight ((size_t) maxRunLength)
    , runWrapped ((size_t) maxRunLength)
    , runMasterPhase ((size_t) maxRunLength)
    , runMasterIncrement ((size_t) maxRunLength)
    , runPan ((size_t) maxRunLength)
    , runLevel ((size_t) maxRunLength)
    , runOscLeft ((size_t) maxRunLength)
    , runOscRight ((size_t) maxRunLength)
{
    // The sources must exist before setSampleRate and reset below, since both walk these vectors.
    for (int k = 0; k < settings.numOscillators; ++k)
        oscillators.push_back (std::make_unique<VcoOscillator> (bank.waveform (layerIndex, k), numChannels, maxChannels));
    for (int n = 0; n < settings.numNoiseSources; ++n)
        noiseSources.push_back (std::make_unique<NoiseOscillator> (numChannels, maxChannels, (uint32_t) n));

    // Centres the pans as targets only; the ramps get there when reset calls snapSourceRamps.
    for (auto& r : oscillatorPans)
        r.setTarget (0.5f);
    for (auto& r : noisePans)
        r.setTarget (0.5f);

    setSampleRate (44100.0f);
    reset();
}

// Scales a time t by velocity v, with s as depth and direction. The ends of the range are e - a
// and e + a, whose product is t squared, so t is their geometric mean. With t = 1 and s = 1.5, e
// is 1.25 and a is 0.75: velocity 0 gives 0.5 and velocity 127 gives 2. A negative s swaps the two
// ends.
float VoiceLayer::velocityTime (float t, int v, float s) noexcept
{
    if (s == 0.0f)
        return t;
    const float d = std::abs (s);
    const float e = t * std::sqrt (d * d + 4.0f) * 0.5f;
    const float a = t * d * 0.5f;
    const float swing = 2.0f * a * (float) v / 127.0f;
    return s > 0.0f ? e - a + swing : e + a - swing;
}

void VoiceLayer::updateLowPathCoefficient() noexcept
{
    // The minimum keeps the angle below pi at very low sample rates.
    const double w = std::min (2.0 * 3.14159265358979 * 10.0 / (double) sampleRate, 2.9845131);
    // Solves the one-pole for its -3 dB point at w. At 44100 Hz w is about 0.001425 and the
    // coefficient about 0.99858. Here c exceeds 1 by only about a millionth, which single
    // precision would hardly resolve, hence the doubles.
    const double c = 2.0 - std::cos (w);
    lowPathCoefficient = c - std::sqrt (c * c - 1.0);
}

// Returns whether the rate changed. A change cuts a sounding note, because the filter is cleared
// and the amplifier envelope stopped; a nearly equal rate leaves everything running.
bool VoiceLayer::setSampleRate (float rate)
{
    if (kr::approximatelyEqual (rate, sampleRate))
        return false;

    sampleRate = rate;
    // One millisecond rounded to whole samples: 44100 Hz gives 44 and 48000 Hz gives 48. Level and
    // pan changes glide over this length.
    const int rampLength = (int) (rate * 0.001f + 0.5f);
    for (auto* ramps : { &oscillatorPans, &oscillatorLevels, &noisePans, &noiseLevels })
        for (auto& r : *ramps)
            r.setRampLength (rampLength);

    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        oscillators[k]->setSampleRate (rate);
        oscillatorPunches[k].setSampleRate (rate);
    }
    for (size_t n = 0; n < noiseSources.size(); ++n)
    {
        noiseSources[n]->setSampleRate (rate);
        noisePunches[n].setSampleRate (rate);
    }

    // The lower bound of 1 keeps a zero or negative rate out of the filter. Its coefficients
    // depend on the rate, so they are computed again before the state is cleared.
    filter.setSampleRate (std::max (1.0f, rate));
    filter.updateCoefficients();
    filter.reset();

    ampEnvelope.setRate (rate);
    ampEnvelope.stop();

    updateLowPathCoefficient();
    return true;
}

// Silently ignores a count that is negative, above the maximum given at construction, or already
// in force.
void VoiceLayer::setNumChannels (int n)
{
    if (n == numChannels || n > maxChannels || n < 0)
        return;

    numChannels = (uint8_t) n;
    filter.setNumChannels (n);
    for (auto& o : oscillators)
        o->setNumChannels (n);
    for (auto& noise : noiseSources)
        noise->setNumChannels (n);
    updateLowPathCoefficient();
    // Clears the whole buffer, beyond the active channels too, so a channel enabled later does not
    // start from an old tail.
    std::fill (lowPathState.begin(), lowPathState.end(), 0.0);
}

// Tests the level setting itself, not this layer's ramp, and its current value rather than its
// target, so a source gliding down to zero is heard until it gets there. Both renderers and
// rendersMono rely on this one test. The index is not range-checked.
bool VoiceLayer::noiseSounds (int vcn) const noexcept
{
    const auto& s = settings.noiseSources[(size_t) vcn];
    return s.type != 0 && s.level.getCurrent() > 0.0f;
}

// Ends each glide at once, so the next sample uses the target level and pan.
void VoiceLayer::snapSourceRamps() noexcept
{
    for (auto* ramps : { &oscillatorPans, &oscillatorLevels, &noisePans, &noiseLevels })
        for (auto& r : *ramps)
            r.jumpToTarget();
}

// Acts on the key state in voice: a closed gate releases the envelope, an open one starts the
// note. An open gate with no source to play stops the layer instead, so renderAdding has no silent
// note to work through.
void VoiceLayer::noteEvent() noexcept
{
    if (! voice.gate)
    {
        ampEnvelope.release();
        return;
    }

    bool anySource = false;
    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        // An oscillator counts as a source by its waveform alone, even at level 0. A noise source
        // also needs a level that is above zero or heading there.
        if (settings.oscillators[k].waveform != 0)
        {
            oscillatorPunches[k].trigger (false);
            anySource = true;
        }
    }
    for (size_t n = 0; n < noiseSources.size(); ++n)
    {
        const auto& s = settings.noiseSources[n];
        if (s.type != 0 && (s.level.getCurrent() > 0.0f || s.level.getTarget() > 0.0f))
        {
            noisePunches[n].trigger (false);
            anySource = true;
        }
    }

    if (! anySource)
    {
        // With nothing to play, the oscillators, ramps, punches, noise and filter are all brought
        // to rest, so that no leftovers sound when a source is switched on later.
        ampEnvelope.stop();
        for (size_t k = 0; k < oscillators.size(); ++k)
        {
            oscillators[k]->reset (settings.oscillators[k].keySync != 0, true);
            oscillatorPunches[k].clearOutput();
        }
        snapSourceRamps();
        for (size_t n = 0; n < noiseSources.size(); ++n)
        {
            noiseSources[n]->clear();
            noisePunches[n].clearOutput();
        }
        filter.reset();
        return;
    }

    // Decided before start is called below, because start changes the envelope the comparison
    // looks at. A start level above the present one means the note does not simply carry on from
    // where the envelope stands.
    const bool hard = ampEnvelope.getStartLevel() > ampEnvelope.getLevel();

    if (hard)
    {
        // A hard start drops what remains of the previous note: glides end, punch outputs and
        // noise are cleared and the filter begins from an empty state. Otherwise these carry on,
        // which keeps a retriggered note continuous.
        snapSourceRamps();
        for (auto& p : oscillatorPunches)
            p.clearOutput();
        for (auto& p : noisePunches)
            p.clearOutput();
        for (auto& noise : noiseSources)
            noise->clear();
        filter.updateCoefficients();
        filter.reset();
    }

    // Key sync is passed for each oscillator on its own, and hard is passed along with it, so the
    // reset also runs for a note that carries on.
    for (size_t k = 0; k < oscillators.size(); ++k)
        oscillators[k]->reset (settings.oscillators[k].keySync != 0, hard);

    ampEnvelope.start (voice.velocity, hard);
}

float VoiceLayer::velocityGain (float dbAmount) const noexcept
{
    // Skips the approximated power, so that an unused amount gives a gain of exactly 1.
    if (dbAmount == 0.0f)
        return 1.0f;
    // 10^(dB / 20) through the fast power of two.
    const float decibels = (float) ((int) voice.velocity - 100) * dbAmount / 127.0f;
    return fastExp2 (decibels * (3.321928f / 20.0f));
}

// Combines the settings with the modulation inputs, the amplifier envelope and the velocity. An
// index out of range is ignored.
void VoiceLayer::updateOscillator (int vco, float pitchInput, float pulseWidthInput, float unisonInput, float fmFactor) noexcept
{
    if (vco < 0 || vco >= (int) oscillators.size())
        return;

    const auto& s = settings.oscillators[(size_t) vco];
    // Comes before the silent check below, so the bank is also told when the waveform changes to
    // 0.
    if (s.waveform != bank.waveform (layerIndex, vco).getWaveformId())
        bank.setWaveform (layerIndex, vco, s.waveform);

    if (s.waveform == 0)
        return;

    auto& osc = *oscillators[(size_t) vco];
    const float e = ampEnvelope.getOutput();
    const float g = std::clamp ((float) voice.velocity / 127.0f, 0.0f, 1.0f);
    const auto& punch = oscillatorPunches[(size_t) vco];

    // The envelope enters as e - 1, so the pitch is in tune at full envelope and bends as the
    // envelope falls: an amount of 12 adds 0 at e = 1 and -9 at e = 0.25. velocityToPunch blends
    // between a fixed punch (0) and one proportional to velocity (1).
    osc.setPitch (punch.getOutput() * s.punchAmount * (s.velocityToPunch * g + 1.0f - s.velocityToPunch)
                  + (e - 1.0f) * s.envelopeToPitch + pitchInput + s.pitchOffset);
    // Only the velocity share is limited to 0..1 here; the sum goes to the oscillator as it is.
    osc.setPulseWidth (e * s.envelopeToPulseWidth + pulseWidthInput + s.pulseWidth.getCurrent()
                       + std::clamp (g * s.velocityToPulseWidth, 0.0f, 1.0f));
    osc.setUnisonLevel (unisonInput + s.unisonLevel.getCurrent() + e * s.envelopeToUnisonLevel);
    osc.setDetune (s.detune);
    osc.setSpread (s.spread != 0);
    osc.setUnisonCount (s.unisonCount);
    oscillatorPunches[(size_t) vco].setTime (s.punchTime);
    // Velocity acts squared on the FM depth. With g = 0.5, velocityToFm = 1 leaves a quarter of
    // the depth, 0.5 leaves 0.125 + 0.5 = 0.625 of it, and 0 leaves all.
    osc.setFm (s.fmRatio.getCurrent(), (g * g * s.velocityToFm + 1.0f - s.velocityToFm) * s.fmDepth.getCurrent() * fmFactor);
}

// Sets ramp targets only; the level and pan move towards them while rendering, which avoids
// clicks.
void VoiceLayer::updateOscillatorLevel (int vco, float levelFactor, float panInput) noexcept
{
    if (vco < 0 || vco >= (int) oscillators.size())
        return;

    const auto& s = settings.oscillators[(size_t) vco];
    if (s.waveform == 0)
        return;

    const float level = s.level.getCurrent() * velocityGain (s.velocityToLevelDb) * levelFactor;
    // Velocity 64 and note 64 leave the pan alone. Note 96 with keyToPan = 0.25 adds 32 / 32 x
    // 0.25, which moves a centred pan from 0.5 to 0.75. The sum can pass either end, so it is
    // clamped before it becomes a target.
    const float pan = s.pan.getCurrent() + panInput + (float) ((int) voice.velocity - 64) / 64.0f * s.velocityToPan
                      + (float) ((int) voice.note - 64) / 32.0f * s.keyToPan;
    oscillatorLevels[(size_t) vco].setTarget (level);
    oscillatorPans[(size_t) vco].setTarget (std::clamp (pan, 0.0f, 1.0f));
}

void VoiceLayer::updateNoiseLevel (int vcn, float levelFactor, float panInput) noexcept
{
    if (vcn < 0 || vcn >= (int) noiseSources.size())
        return;

    const auto& s = settings.noiseSources[(size_t) vcn];
    // At level zero the ramp keeps its old target. That is not heard, because the renderers ask
    // noiseSounds, which reads the setting. Written as a negation, the test also stops a NaN
    // level.
    if (! (s.level.getCurrent() > 0.0f))
        return;

    noiseLevels[(size_t) vcn].setTarget (s.level.getCurrent() * velocityGain (s.velocityToLevelDb) * levelFactor);
    noisePans[(size_t) vcn].setTarget (std::clamp (s.pan.getCurrent() + panInput, 0.0f, 1.0f));
}

void VoiceLayer::updateNoise (int vcn, float noteInput, float resonanceInput) noexcept
{
    if (vcn < 0 || vcn >= (int) noiseSources.size())
        return;

    const auto& s = settings.noiseSources[(size_t) vcn];
    if (! (s.level.getCurrent() > 0.0f))
        return;

    auto& noise = *noiseSources[(size_t) vcn];
    auto& punch = noisePunches[(size_t) vcn];
    // The type is set only when it differs, so an unchanged source is not set up again at each
    // update.
    if (s.type != noise.getType())
        noise.setType (s.type);
    noise.setBurst (s.burst);
    // The punch moves the noise filter's note here without the velocity scaling that
    // updateOscillator applies to its punch.
    noise.setNoteAndQ (punch.getOutput() * s.punchAmount + noteInput + s.filterNote, resonanceInput + s.resonance.getCurrent());
    noise.setStereo (s.stereo != 0);
    punch.setTime (s.punchTime);
}

void VoiceLayer::updateFilter (float cutoffInput, float resonanceInput) noexcept
{
    filter.setType (settings.filterType);
    filter.setSupercharge (settings.supercharge != 0);

    const float note = (float) voice.note;
    const float velocityOffset = (float) ((int) voice.velocity - 100);
    // Key tracking turns around note 64: note 76 with tracking 0.5 gives 70 before the other
    // terms. With those at zero, the clamp below raises it to 76, the played note. The inner
    // minimum keeps the lower limit from passing the upper one, which std::clamp requires.
    const float cutoff = (note - 64.0f) * settings.keyTracking + 64.0f + cutoffInput + settings.cutoffNote.getCurrent()
                         + velocityOffset * settings.velocityToCutoff;
    // Never below the played note, never above the top of the note range.
    lastCutoffNote = std::clamp (cutoff, std::min (note, 127.0f), 127.0f);
    // Key and velocity offsets are divided by 64, so a key amount of 1 adds 0.25 at note 80.
    // Unlike the cutoff, the resonance is not limited here.
    lastResonance = (note - 64.0f) * settings.keyToResonance / 64.0f + resonanceInput + settings.resonance.getCurrent()
                    + velocityOffset * settings.velocityToResonance / 64.0f;

    filter.setCutoffNote (lastCutoffNote);
    filter.setResonance (lastResonance);
}

// Writes the layer's own signals that feed the updates, in a fixed order: the envelope, one value
// for each oscillator, then one for each noise source. The array must have room for 1 +
// oscillators + noise sources. Signals with an amount of zero come out as 0 whatever their
// envelopes do.
void VoiceLayer::getControlInputs (float* values) const noexcept
{
    // The amplifier envelope reaches the updates only through the oscillators' envelope amounts.
    bool envelopeRead = false;
    for (const auto& o : settings.oscillators)
        envelopeRead = envelopeRead || o.envelopeToPitch != 0.0f || o.envelopeToPulseWidth != 0.0f || o.envelopeToUnisonLevel != 0.0f;
    *values++ = envelopeRead ? ampEnvelope.getOutput() : 0.0f;
    for (size_t k = 0; k < oscillators.size(); ++k)
        *values++ = oscillatorPunches[k].getOutput() * settings.oscillators[k].punchAmount;
    for (size_t n = 0; n < noiseSources.size(); ++n)
        *values++ = noisePunches[n].getOutput() * settings.noiseSources[n].punchAmount;
}

// Neither noteEvent nor the renderers call this, so changed envelope settings take effect only
// once the caller has done so.
void VoiceLayer::updateAmpEnvelope() noexcept
{
    ampEnvelope.setAttackTime (settings.ampAttack);
    ampEnvelope.setDecayTime (settings.ampDecay);
    ampEnvelope.setSustainValue (settings.ampSustain);
    ampEnvelope.setReleaseTime (settings.ampRelease);
    ampEnvelope.setAttackTracking (settings.ampVelocityToAttack);
    ampEnvelope.setDecayTracking (settings.ampVelocityToDecay);
    ampEnvelope.setSustainTracking (settings.ampVelocityToSustain);
    ampEnvelope.setReleaseTracking (settings.ampVelocityToRelease);
    ampEnvelope.setLooping (settings.ampLooping != 0);
}

// Brings the layer to silence with no memory of earlier notes. Unlike noteEvent, it also clears
// the low path's state, which otherwise lives on from one note to the next.
void VoiceLayer::reset() noexcept
{
    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        oscillators[k]->reset (true, true);
        oscillators[k]->setFmPhase (0.0f);
        oscillatorPunches[k].trigger (true);
    }
    for (size_t n = 0; n < noiseSources.size(); ++n)
    {
        noiseSources[n]->clear();
        noisePunches[n].trigger (true);
    }
    snapSourceRamps();
    filter.reset();
    ampEnvelope.stop();
    std::fill (lowPathState.begin(), lowPathState.end(), 0.0);
    std::fill (mix.begin(), mix.end(), 0.0f);
    std::fill (lowPathInput.begin(), lowPathInput.end(), 0.0f);
}

// Computes one sample for each active channel into mix, without adding it to an output. The
// envelope moves first, since the low path's gain and the final stage read its new values.
void VoiceLayer::render() noexcept
{
    const int channels = numChannels;
    std::fill (mix.begin(), mix.begin() + channels, 0.0f);
    std::fill (lowPathInput.begin(), lowPathInput.begin() + channels, 0.0f);
    ampEnvelope.advance();

    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        const auto& s = settings.oscillators[k];
        // A silent oscillator is skipped whole: its punch, its ramps and its phase stand still.
        if (s.waveform == 0)
            continue;

        oscillatorPunches[k].tick();
        const float pan = oscillatorPans[k].advance();
        const float level = oscillatorLevels[k].advance();
        auto& osc = *oscillators[k];
        osc.tick();

        // Tested after the tick, so an oscillator at level zero keeps its phase and its punch
        // moving and comes back in step.
        if (! (level > 0.0f))
            continue;

        const float* out = osc.getOutputs();
        const bool toLowPath = s.lowPath != 0;
        if (channels == 2)
        {
            const float h = std::clamp (pan, 0.0f, 1.0f);
            const float left = level * out[0] * (1.0f - h * h) * sqrt2;
            const float right = level * out[1] * (1.0f - (1.0f - h) * (1.0f - h)) * sqrt2;
            mix[0] += left;
            mix[1] += right;
            if (toLowPath)
            {
                lowPathInput[0] += left;
                lowPathInput[1] += right;
            }
        }
        else
        {
            for (int c = 0; c < channels; ++c)
            {
                const float f = level * out[c];
                mix[(size_t) c] += f;
                if (toLowPath)
                    lowPathInput[(size_t) c] += f;
            }
        }
    }

    for (size_t n = 0; n < noiseSources.size(); ++n)
    {
        noisePunches[n].tick();
        const float pan = noisePans[n].advance();
        const float level = noiseLevels[n].advance();
        // Tested after the punch and ramps have moved, so these keep time while the noise itself
        // is silent.
        if (! noiseSounds ((int) n))
            continue;

        auto& noise = *noiseSources[n];
        noise.render();
        const float* out = noise.getOutput();
        if (channels == 2)
        {
            const float h = std::clamp (pan, 0.0f, 1.0f);
            mix[0] += level * out[0] * (1.0f - h * h) * sqrt2;
            mix[1] += level * out[1] * (1.0f - (1.0f - h) * (1.0f - h)) * sqrt2;
        }
        else
        {
            for (int c = 0; c < channels; ++c)
                mix[(size_t) c] += level * out[c];
        }
    }

    // The low path: a 10 Hz one-pole whose gain rises steeply as the envelope falls, so the
    // body of the marked oscillators stays audible in the tail.
    updateLowPathGain (ampEnvelope.getLevel());
    // The low path is added ahead of the filter, so it passes through the filter, the saturation
    // and the envelope like the rest. Noise does not feed it.
    for (int c = 0; c < channels; ++c)
    {
        const double input = lowPathInput[(size_t) c];
        auto& state = lowPathState[(size_t) c];
        state = (state - input) * lowPathCoefficient + input;
        // An exact zero lets renderRun skip this stage. At 44100 Hz a state of 1 with no input
        // needs about 32000 samples, some 0.73 seconds, to fall this far.
        if (std::abs (state) < 1.0e-20)
            state = 0.0;
        mix[(size_t) c] += lowPathGain * (float) state;
    }

    const float* filtered = mix.data();
    if (filter.isEnabled())
    {
        // Filters, then bounds the filter's state (a no-op while the filter is disabled).
        filter.processLimited (mix.data(), 0.0001f, 10000.0f);
        filtered = filter.getOutput();
    }

    // The envelope is applied after the saturation, so the amount of distortion does not fall with
    // the note's level.
    const float e = ampEnvelope.getOutput();
    const float drive = settings.drive.getCurrent();
    if (drive >= 0.0f && settings.saturationType <= 1)
    {
        const float makeUp = (0.1f * drive + 0.4f) * e;
        const bool soft = settings.saturationType == 1;
        for (int c = 0; c < channels; ++c)
        {
            const float h = 2.0f * filtered[c];
            const float l = soft ? saturateSoft (h) : softClip (h);
            // drive blends from the doubled input to its shaped form, and makeUp evens out the
            // loudness. For an input of 0.5 h is 1 and softClip gives 0.75: drive 0 yields 1 x 0.4
            // = 0.4 and drive 1 yields 0.75 x 0.5 = 0.375, both times e.
            mix[(size_t) c] = ((l - h) * drive + h) * makeUp;
        }
    }
    else
    {
        for (int c = 0; c < channels; ++c)
            mix[(size_t) c] = filtered[c] * e;
    }
}

void VoiceLayer::syncAfterSample() noexcept
{
    // Hard sync: oscillator 0 wrapped during this sample; the others restart from the next.
    const int numOscillators = (int) oscillators.size();
    // A silent oscillator 0 does not run, so its phase could rest below its increment and look
    // like a wrap at every sample; hence the waveform test.
    if (numOscillators < 2 || settings.oscillators[0].waveform == 0)
        return;
    const auto& master = *oscillators[0];
    const float phase = master.getMainPhase();
    const float increment = master.getIncrement();
    // Just after a wrap the phase is smaller than one step. With a cycle of 1 and an increment of
    // 0.01, a phase of 0.995 moves on to 0.005. phase / increment is then the part of a sample
    // that has passed since the wrap.
    if (! (phase < increment && increment > 0.0f))
        return;
    for (int k = 1; k < numOscillators; ++k)
        if (settings.oscillators[(size_t) k].hardSync != 0)
            oscillators[(size_t) k]->syncTo (phase, increment);
}

// Tells whether both channels would come out identical, so that one can be computed for two. Equal
// sources are not enough: the low path and filter must also hold equal states, or a difference
// from earlier samples would be lost.
bool VoiceLayer::rendersMono() const noexcept
{
    if (numChannels <= 1)
        return true;
    if (numChannels != 2)
        return false;

    // Both ends of the ramp must be exactly 0.5, since only there are the two pan factors equal
    // and stay so over the whole block.
    const auto centred = [] (const LinearRamp& pan) { return pan.getCurrent() == 0.5f && pan.getTarget() == 0.5f; };
    for (size_t k = 0; k < oscillators.size(); ++k)
        if (settings.oscillators[k].waveform != 0
            && ! (oscillators[k]->isMonoOutput() && centred (oscillatorPans[k])))
            return false;
    for (size_t n = 0; n < noiseSources.size(); ++n)
        if (noiseSounds ((int) n) && (noiseSources[n]->isStereo() || ! centred (noisePans[n])))
            return false;
    return lowPathState[0] == lowPathState[1] && filter.channelStatesEqual (0, 1);
}

// Adds up to count samples to out, where channel c begins at c x stride, and returns how many were
// rendered. Fewer than count means that the amplifier envelope has ended. With monoMix only the
// first channel is written, and the caller vouches that the layer is mono.
int VoiceLayer::renderAdding (float* out, int stride, int count, bool monoMix) noexcept
{
    if (numChannels <= 2)
    {
        // With monoMix the engine has just found the layer mono.
        const bool mono = monoMix || rendersMono();
        int done = 0;
        while (done < count)
        {
            const int n = std::min (count - done, maxRunLength);
            const int rendered = mono ? renderRun<true> (out + done, stride, n, monoMix)
                                      : renderRun<false> (out + done, stride, n, false);
            done += rendered;
            // A short run means the envelope ended inside it, so there is nothing left to render.
            if (rendered < n)
                break;
        }
        return done;
    }

    const int channels = numChannels;
    for (int j = 0; j < count; ++j)
    {
        // Checked before each sample, so j is the number of samples already added.
        if (ampEnvelope.isIdle())
            return j;

        render();
        for (int c = 0; c < channels; ++c)
            out[c * stride + j] += mix[(size_t) c];
        syncAfterSample();
    }
    return count;
}

// render for a run of samples, stage by stage: the envelope over the run, each oscillator over
// the run, the noise, then low path, filter and saturation. Every sample sees the operations of
// render; only the interleaving of independent sources changes, and the sums stay in locals.
// Mono: one channel (a layer of one channel, or two equal ones, of which channel 0 is computed
// and its state copied to channel 1 after the run).
void VoiceLayer::advanceRamps (LinearRamp& panRamp, LinearRamp& levelRamp, float* pans, float* levels, int count) noexcept
{
    // Working on local copies means that the float writes to pans and levels cannot touch the
    // ramps, so their state need not be reloaded for each sample. The moved copies are stored back
    // at the end.
    auto pan = panRamp;
    auto level = levelRamp;
    for (int j = 0; j < count; ++j)
    {
        pans[j] = pan.advance();
        levels[j] = level.advance();
    }
    panRamp = pan;
    levelRamp = level;
}

template <bool Mono>
int VoiceLayer::renderRun (float* out, int stride, int count, bool monoMix) noexcept
{
    // The envelope decides the run's length, which is shorter than count if the note ends.
    // Everything below advances by length, so all sources stop at the same sample.
    const int length = ampEnvelope.advanceRun (runEnvelopeLevel.data(), runEnvelopeOutput.data(), count);
    if (length == 0)
        return 0;

    const bool twoChannels = numChannels == 2;
    // The pan law of two channels on a source's value f; one channel takes it as it is.
    const auto panLeft = [twoChannels] (float f, float pan) noexcept
    {
        // The centre gives 1 - 0.25 = 0.75 here and the same in panRight, exactly, which is what
        // lets a centred layer be computed as mono.
        const float h = std::clamp (pan, 0.0f, 1.0f);
        return twoChannels ? f * (1.0f - h * h) * sqrt2 : f;
    };
    const auto panRight = [] (float f, float pan) noexcept
    {
        const float h = std::clamp (pan, 0.0f, 1.0f);
        return f * (1.0f - (1.0f - h) * (1.0f - h)) * sqrt2;
    };

    float* left = runLeft.data();
    float* right = runRight.data();
    float* lowLeft = runLowLeft.data();
    float* lowRight = runLowRight.data();
    std::fill_n (left, length, 0.0f);
    std::fill_n (lowLeft, length, 0.0f);
    if constexpr (! Mono)
    {
        std::fill_n (right, length, 0.0f);
        std::fill_n (lowRight, length, 0.0f);
    }
    bool anyLowPath = false;

    const int numOscillators = (int) oscillators.size();
    const int numNoise = (int) noiseSources.size();
    // The punches of the sounding oscillators and of every noise source tick, four at a time
    // where they can (one envelope's ticks do not depend on another's). Those at rest stay so.
    {
        // Four slots are enough, because add flushes as soon as the fourth is filled; the final
        // flush takes the remaining one to three.
        PunchEnvelope* ticking[4];
        int numTicking = 0;
        const auto flush = [&] () noexcept
        {
            PunchEnvelope::tickTogether (ticking, numTicking, length);
            numTicking = 0;
        };
        const auto add = [&] (PunchEnvelope& p) noexcept
        {
            if (p.isAtRest())
                return;
            ticking[numTicking++] = &p;
            if (numTicking == 4)
                flush();
        };
        for (int k = 0; k < numOscillators; ++k)
            if (settings.oscillators[(size_t) k].waveform != 0)
                add (oscillatorPunches[(size_t) k]);
        for (int n = 0; n < numNoise; ++n)
            add (noisePunches[(size_t) n]);
        if (numTicking > 0)
            flush();
    }
    // Oscillator 0 records where it wraps only when another one follows it.
    bool syncing = false;
    // Finds out whether any later oscillator follows oscillator 0. If none does, or if oscillator
    // 0 is silent, no wraps are recorded and the run arrays for them must not be read.
    for (int k = 1; k < numOscillators; ++k)
        syncing = syncing || settings.oscillators[(size_t) k].hardSync != 0;
    syncing = syncing && settings.oscillators[0].waveform != 0;
    // The order matters: oscillator 0 comes first and fills the wrap arrays that the followers
    // read. Those arrays must stay untouched until the loop ends, whereas the pan, level and
    // oscillator buffers are reused by each source.
    for (int k = 0; k < numOscillators; ++k)
    {
        const auto& s = settings.oscillators[(size_t) k];
        const bool follows = syncing && k > 0 && s.hardSync != 0;
        if (s.waveform == 0)
        {
            // A silent oscillator does not run, but its phases still follow the master.
            if (follows)
                for (int j = 0; j < length; ++j)
                    if (runWrapped[(size_t) j] != 0)
                        oscillators[(size_t) k]->syncTo (runMasterPhase[(size_t) j], runMasterIncrement[(size_t) j]);
            continue;
        }
        const bool toLowPath = s.lowPath != 0;
        anyLowPath = anyLowPath || toLowPath;

        // Resting ramps hold one value over the run; gliding ones go sample by sample.
        auto& panRamp = oscillatorPans[(size_t) k];
        auto& levelRamp = oscillatorLevels[(size_t) k];
        const bool gliding = panRamp.isRunning() || levelRamp.isRunning();
        float* pans = runPan.data();
        float* levels = runLevel.data();
        // Both ramps advance when either is running, so pans and levels are filled together.
        if (gliding)
            advanceRamps (panRamp, levelRamp, pans, levels, length);

        // Oscillator 0 records where it wrapped; those marked for hard sync follow it.
        const bool master = k == 0 && syncing;
        float* oscLeft = runOscLeft.data();
        float* oscRight = Mono ? nullptr : runOscRight.data();
        auto& osc = *oscillators[(size_t) k];
        if (master)
            osc.renderRun (length, oscLeft, oscRight, runMasterPhase.data(), nullptr, nullptr, nullptr);
        else if (follows)
            osc.renderRun (length, oscLeft, oscRight, nullptr, runWrapped.data(), runMasterPhase.data(), runMasterIncrement.data());
        else
            osc.renderRun (length, oscLeft, oscRight, nullptr, nullptr, nullptr, nullptr);

        if (master)
        {
            // One increment serves the whole run, as in syncAfterSample for one sample; only the
            // phase differs from sample to sample.
            const float increment = osc.getIncrement();
            for (int j = 0; j < length; ++j)
            {
                const float phase = runMasterPhase[(size_t) j];
                runWrapped[(size_t) j] = (phase < increment && increment > 0.0f) ? 1 : 0;
                runMasterIncrement[(size_t) j] = increment;
            }
        }

        const auto add = [&] (int j, float level, float pan) noexcept
        {
            const float l = panLeft (level * oscLeft[j], pan);
            left[j] += l;
            if (toLowPath)
                lowLeft[j] += l;
            if constexpr (! Mono)
            {
                const float r = panRight (level * oscRight[j], pan);
                right[j] += r;
                if (toLowPath)
                    lowRight[j] += r;
            }
        };
        if (gliding)
        {
            for (int j = 0; j < length; ++j)
                if (levels[j] > 0.0f)
                    add (j, levels[j], pans[j]);
        }
        else if (levelRamp.getCurrent() > 0.0f)
        {
            // A resting level and pan: the pan law's factors once, then loops the compiler can
            // run four samples at a time, each sample through add's operations.
            const float level = levelRamp.getCurrent();
            const float h = std::clamp (panRamp.getCurrent(), 0.0f, 1.0f);
            const float leftFactor = 1.0f - h * h, rightFactor = 1.0f - (1.0f - h) * (1.0f - h);
            const auto addChannel = [length, level, twoChannels] (const float* source, float* to, float* low, float factor) noexcept
            {
                // One channel: level x f as it is; two: (level x f x factor) x sqrt 2.
                const float scale = twoChannels ? factor : 1.0f;
                int j = 0;
#if defined(__GNUC__) && ! defined(__clang__)
                // The vector loop takes whole groups of four and multiplies in the order of the
                // scalar loop, so both round alike. memcpy is used because the buffers need not be
                // aligned to 16 bytes, as a direct access through the vector type would assume.
                typedef float FloatQuad __attribute__ ((vector_size (16)));
                for (; j + 4 <= length; j += 4)
                {
                    FloatQuad f, t;
                    __builtin_memcpy (&f, source + j, sizeof (f));
                    __builtin_memcpy (&t, to + j, sizeof (t));
                    const FloatQuad l = twoChannels ? level * f * scale * sqrt2 : level * f;
                    t += l;
                    __builtin_memcpy (to + j, &t, sizeof (t));
                    if (low != nullptr)
                    {
                        FloatQuad b;
                        __builtin_memcpy (&b, low + j, sizeof (b));
                        b += l;
                        __builtin_memcpy (low + j, &b, sizeof (b));
                    }
                }
#endif
                // Finishes what the vector loop leaves: for a length of 10 that is samples 8 and
                // 9. Where the vector part is not compiled, j is still 0 and this loop does the
                // whole run.
                for (; j < length; ++j)
                {
                    const float l = twoChannels ? level * source[j] * scale * sqrt2 : level * source[j];
                    to[j] += l;
                    if (low != nullptr)
                        low[j] += l;
                }
            };
            addChannel (oscLeft, left, toLowPath ? lowLeft : nullptr, leftFactor);
            if constexpr (! Mono)
                addChannel (oscRight, right, toLowPath ? lowRight : nullptr, rightFactor);
        }
    }

    for (int n = 0; n < numNoise; ++n)
    {
        auto& panRamp = noisePans[(size_t) n];
        auto& levelRamp = noiseLevels[(size_t) n];
        float* pans = runPan.data();
        float* levels = runLevel.data();
        const bool gliding = panRamp.isRunning() || levelRamp.isRunning();
        // Comes before the noiseSounds test, so the ramps of a silent noise source keep moving, as
        // they do in render.
        if (gliding)
            advanceRamps (panRamp, levelRamp, pans, levels, length);
        if (! noiseSounds (n))
            continue;
        if (! gliding)
        {
            std::fill_n (pans, length, panRamp.getCurrent());
            std::fill_n (levels, length, levelRamp.getCurrent());
        }

        auto& noise = *noiseSources[(size_t) n];
        // The pointer is taken once and read after each render call, so it relies on the noise
        // source writing its output to the same place each time.
        const float* outputs = noise.getOutput();
        for (int j = 0; j < length; ++j)
        {
            noise.render();
            left[j] += panLeft (levels[j] * outputs[0], pans[j]);
            if constexpr (! Mono)
                right[j] += panRight (levels[j] * outputs[1], pans[j]);
        }
    }

    // The low path: a 10 Hz one-pole whose gain rises steeply as the envelope falls, so the
    // body of the marked oscillators stays audible in the tail. While its input and state are
    // zero it adds exactly zero and is skipped.
    const double coefficient = lowPathCoefficient;
    // The second state is read only with two channels, since the vector may hold a single element.
    double state0 = lowPathState[0], state1 = twoChannels ? lowPathState[1] : 0.0;
    // Marked oscillators are not the only reason to run this: a state left by earlier input must
    // still decay, with the zero-filled low buffers as its input.
    if (anyLowPath || state0 != 0.0 || state1 != 0.0)
    {
        // Where the envelope's level holds for the rest of the run, so does the gain.
        const int steadyFrom = std::min (ampEnvelope.getRunSteadyFrom(), length);
        for (int j = 0; j < length; ++j)
        {
            // The comparison includes steadyFrom itself. With steadyFrom = 3 and a length of 16,
            // the gain is computed for samples 0 to 3 and the other twelve reuse the last value.
            if (j <= steadyFrom)
                updateLowPathGain (runEnvelopeLevel[(size_t) j]);
            const float gain = lowPathGain;
            {
                const double input = lowLeft[j];
                state0 = (state0 - input) * coefficient + input;
                if (std::abs (state0) < 1.0e-20)
                    state0 = 0.0;
                left[j] += gain * (float) state0;
            }
            if constexpr (! Mono)
            {
                const double input = lowRight[j];
                state1 = (state1 - input) * coefficient + input;
                if (std::abs (state1) < 1.0e-20)
                    state1 = 0.0;
                right[j] += gain * (float) state1;
            }
        }
    }
    // Gives the uncomputed channel the same state, so that rendersMono still finds the two equal
    // and a later stereo run starts from the right values.
    if constexpr (Mono)
        state1 = state0;
    lowPathState[0] = state0;
    if (twoChannels)
        lowPathState[1] = state1;

    if (filter.isEnabled())
    {
        // Unlike in render, the filter works in place here, so left and right hold its result and
        // stay unchanged when it is disabled.
        float* data[2] = { left, right };
        filter.processLimitedRun (data, Mono ? 1 : 2, length, 0.0001f, 10000.0f);
        // Keeps channel 1 of the filter in step for the same reason as the low path's state above.
        if (Mono && twoChannels)
            filter.copyChannelState (0, 1);
    }

    const float drive = settings.drive.getCurrent();
    const bool saturating = drive >= 0.0f && settings.saturationType <= 1;
    const bool soft = settings.saturationType == 1;
    const float* envelope = runEnvelopeOutput.data();
    // Applies saturation and envelope to one channel in place. first counts the samples done by
    // the vector loop, and the scalar loop goes on from there.
    const auto finish = [&] (float* x) noexcept
    {
        int first = 0;
#if defined(__GNUC__) && ! defined(__clang__)
        if (saturating && ! soft)
        {
            // softClip on four lanes: limited to [-2, 2] first, where x - x |x| / 4 gives the
            // ends' -1 and 1 exactly, so each lane gets softClip's value.
            typedef float FloatQuad __attribute__ ((vector_size (16)));
            typedef int IntQuad __attribute__ ((vector_size (16)));
            const FloatQuad low = { -2.0f, -2.0f, -2.0f, -2.0f }, high = { 2.0f, 2.0f, 2.0f, 2.0f };
            const IntQuad magnitudeBits = { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff };
            const float makeUpFactor = 0.1f * drive + 0.4f;
            for (; first + 4 <= length; first += 4)
            {
                FloatQuad v, e;
                __builtin_memcpy (&v, x + first, sizeof (v));
                __builtin_memcpy (&e, envelope + first, sizeof (e));
                const FloatQuad makeUp = makeUpFactor * e;
                const FloatQuad h = 2.0f * v;
                // Only the shaped part uses the limited c; the blend below keeps the full h. An
                // input of 1.5 gives h = 3, c = 2 and l = 2 - 2 x 2 x 0.25 = 1, so drive 0.5
                // yields (1 - 3) x 0.5 + 3 = 2 before makeUp.
                FloatQuad c = h < low ? low : h;
                c = c > high ? high : c;
                // Clearing the sign bit of each lane gives its absolute value without a branch.
                const FloatQuad magnitude = (FloatQuad) ((IntQuad) c & magnitudeBits);
                const FloatQuad l = c - c * magnitude * 0.25f;
                v = ((l - h) * drive + h) * makeUp;
                __builtin_memcpy (x + first, &v, sizeof (v));
            }
        }
#endif
        if (saturating)
        {
            for (int j = first; j < length; ++j)
            {
                const float makeUp = (0.1f * drive + 0.4f) * envelope[j];
                const float h = 2.0f * x[j];
                const float l = soft ? saturateSoft (h) : softClip (h);
                x[j] = ((l - h) * drive + h) * makeUp;
            }
        }
        else
        {
            // Starts at 0 because the vector loop runs only when saturating, so no sample has been
            // handled yet.
            for (int j = 0; j < length; ++j)
                x[j] *= envelope[j];
        }
    };
    finish (left);
    if constexpr (! Mono)
        finish (right);

    float* outLeft = out;
    for (int j = 0; j < length; ++j)
        outLeft[j] += left[j];
    // With monoMix the second channel of out is left untouched. Otherwise a mono run adds the left
    // result to both channels.
    if (twoChannels && ! monoMix)
    {
        float* outRight = out + stride;
        const float* r = Mono ? left : right;
        for (int j = 0; j < length; ++j)
            outRight[j] += r[j];
    }

    // Leaves the last sample in mix and lowPathInput, as render would after the same samples. The
    // early return for a length of 0 makes the index valid.
    mix[0] = left[length - 1];
    lowPathInput[0] = lowLeft[length - 1];
    if (twoChannels)
    {
        mix[1] = Mono ? left[length - 1] : right[length - 1];
        lowPathInput[1] = Mono ? lowLeft[length - 1] : lowRight[length - 1];
    }
    return length;
}
