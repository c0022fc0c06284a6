/*
 * Turns notes and parameter settings into audio with a fixed pool of voices, working at two rates.
 * Note handling assigns keys to voices and starts or releases their envelopes. Every few samples a
 * control tick advances the shared LFOs, gate and setting ramps, then combines them with each
 * sounding voice's own envelope, glide and velocity into pitch, level, pan and filter values. The
 * sample loop smooths level and pan, sums oscillators and noise, filters the sum, applies the
 * amplitude envelope and adds the result to the output. Ramp lengths are counted in ticks or
 * samples, so a change of sample rate or control divider has to recompute them all.
 */
#include "InternalSynthEngine.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

namespace
{
// In stereo the other gain factors in render cancel out, so two voices at full scale add up to
// full scale.
constexpr float voiceGain = 0.5f;

// Equal-power pan law with 0 as left and 1 as right: the squares of the two gains add up to 1. The
// clamp keeps the square root away from negative arguments.
float panLeft (float pan) noexcept { return std::sqrt (juce::jlimit (0.0f, 1.0f, 1.0f - pan)); }
float panRight (float pan) noexcept { return std::sqrt (juce::jlimit (0.0f, 1.0f, pan)); }
} // namespace

// Oscillator k of every voice is built on the same bank entry, which is why setWaveform changes
// the bank alone and visits no voice.
InternalSynthEngine::Voice::Voice (WavetableBank& bank, int channels, int maxCh, juce::uint32 seed)
    : noise (channels, maxCh, seed), filter (channels, maxCh)
{
    for (int k = 0; k < numOscillators; ++k)
        vcos.push_back (std::make_unique<VcoOscillator> (bank.waveform (0, k), channels, maxCh));
}

// Members are initialised in the order of their declaration, and bank is built from numChannels,
// so numChannels has to be declared before it.
InternalSynthEngine::InternalSynthEngine (int channels, int maxCh)
    : numChannels (juce::jlimit (0, maxCh, channels)),
      maxChannels (maxCh),
      bank (numChannels, maxCh, 1, numOscillators, 44100.0f)
{
    // Each voice gets its own noise seed (17, 7936, 15855 and so on), so that voices do not all
    // start from the same one.
    for (int i = 0; i < numVoices; ++i)
        voices.push_back (std::make_unique<Voice> (bank, numChannels, maxCh, (juce::uint32) (i * 7919 + 17)));
    // At least one element is kept even when maxCh is 0. Both buffers are sized for the maximum,
    // so render and setNumChannels never need to allocate them again.
    frame.assign ((size_t) juce::jmax (1, maxCh), 0.0f);
    mixed.assign ((size_t) juce::jmax (1, maxCh), 0.0f);

    // Only targets are set here; the reset at the end makes the ramps jump to them, so the first
    // note does not hear the settings slide in from their initial values.
    for (auto& o : oscillators)
    {
        o.pan.setTarget (0.5f);
        o.pulseWidth.setTarget (0.5f);
        o.fmRatio.setTarget (2.0f);
    }
    noise.pan.setTarget (0.5f);
    filter.cutoff.setTarget (64.0f);
    pitchBend.setTarget (0.0f);

    setNumChannels (numChannels);
    updateRates();
    reset();
}

void InternalSynthEngine::setSampleRate (float fs)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative rates.
    if (! (fs > 0.0f) || kr::approximatelyEqual (fs, sampleRate))
        return;
    sampleRate = fs;
    bank.setSampleRate (fs);
    updateRates();
}

// A count outside 0..maxChannels is ignored and the old one stays. A real change also silences the
// voices, since their filter and oscillator state belongs to the old layout.
void InternalSynthEngine::setNumChannels (int n)
{
    if (n < 0 || n > maxChannels)
        return;
    const bool changed = n != numChannels;
    numChannels = n;
    // Scales by 1 / sqrt(n) so that the summed power stays the same for any channel count: 4
    // channels give 0.5 each.
    channelGain = n <= 1 ? 1.0f : (n == 2 ? 0.70710677f : 1.0f / std::sqrt ((float) n));
    bank.setNumChannels (n);
    for (auto& v : voices)
    {
        for (auto& o : v->vcos)
            o->setNumChannels (n);
        v->noise.setNumChannels (n);
        v->filter.setNumChannels (n);
        if (changed)
            clearVoice (*v);
    }
}

void InternalSynthEngine::setControlDivider (int divider)
{
    divider = juce::jmax (1, divider);
    if (divider == controlDivider)
        return;
    // The running counter is left alone, so the new spacing begins after the next control tick.
    controlDivider = divider;
    updateRates();
}

// Whatever controlTick advances is timed with the control rate; whatever render advances per
// sample is timed with the sample rate. Mixing them up would stretch or shorten times by the
// control divider.
void InternalSynthEngine::updateRates()
{
    const float controlRate = getControlRate();
    // Controllers ramp over 10 ms and settings over 25 ms, rounded to whole ticks: a control rate
    // of 1000 Hz gives 10 and 25 ticks. The minimum of 1 covers very low control rates.
    const int controllerRamp = juce::jmax (1, (int) (controlRate * 0.01f + 0.5f));
    const int settingRamp = juce::jmax (1, (int) (controlRate * 0.025f + 0.5f));

    for (auto* r : { &pitchBend, &modWheel, &pressure })
        r->setRampLength (controllerRamp);

    for (auto& o : oscillators)
        for (auto* r : { &o.level, &o.pan, &o.pulseWidth, &o.unisonLevel, &o.fmRatio, &o.fmIndex })
            r->setRampLength (settingRamp);
    for (auto* r : { &noise.level, &noise.pan, &noise.resonance, &filter.cutoff, &filter.resonance, &filter.drive })
        r->setRampLength (settingRamp);

    for (auto& l : lfos)
        l.setSampleRate (controlRate);
    gate.setRate (controlRate);

    for (auto& v : voices)
    {
        for (auto& o : v->vcos)
        {
            o->setSampleRate (sampleRate);
            o->update();
        }
        v->noise.setSampleRate (sampleRate);
        v->filter.setSampleRate (sampleRate);
        v->amp.setRate (sampleRate);
        v->mod.setRate (controlRate);
        // Unlike the other ramps this one may have length 0, which startVoice takes to mean that
        // glide is off.
        v->glide.setRampLength ((int) (glideTime * controlRate + 0.5f));
        // Level and pan receive a new target only once per control tick; this 1 ms ramp, 48
        // samples at 48 kHz, smooths the steps between ticks.
        const int levelRamp = juce::jmax (1, (int) (sampleRate * 0.001f + 0.5f));
        for (int k = 0; k < numOscillators; ++k)
        {
            v->level[k].setRampLength (levelRamp);
            v->pan[k].setRampLength (levelRamp);
        }
    }
}

void InternalSynthEngine::enableInterpolation()
{
    bank.enableInterpolation();
}

// Modes are 0 for polyphonic, 1 for one voice that ties overlapping notes, and 2 for one voice
// that glides and restarts on each new key. Switching resets everything, because held keys are
// tracked differently in mode 0.
void InternalSynthEngine::setPlayMode (int mode)
{
    if (mode == playMode)
        return;
    playMode = juce::jlimit (0, 2, mode);
    reset();
}

void InternalSynthEngine::setGlideTime (float seconds)
{
    if (kr::approximatelyEqual (seconds, glideTime))
        return;
    glideTime = seconds;
    for (auto& v : voices)
        v->glide.setRampLength ((int) (seconds * getControlRate() + 0.5f));
}

// An id of 0 means the oscillator is off: controlTick then aims its level at 0 and render skips
// it.
void InternalSynthEngine::setWaveform (int k, int waveformId)
{
    if (k < 0 || k >= numOscillators || oscillators[k].waveform == waveformId)
        return;
    oscillators[k].waveform = waveformId;
    bank.setWaveform (0, k, waveformId);
}

void InternalSynthEngine::setNoiseType (int type)
{
    if (type == noise.type)
        return;
    noise.type = type;
    // Type 0 is not passed on; the generators keep their last type and are simply not rendered.
    // The filter setter does pass 0 on, because there it is the passthrough type and the filter
    // always runs.
    for (auto& v : voices)
        if (type > 0)
            v->noise.setType (type);
}

void InternalSynthEngine::setFilterType (int type)
{
    if (type == filter.type)
        return;
    filter.type = type;
    for (auto& v : voices)
        v->filter.setType (type);
}

void InternalSynthEngine::setSupercharge (bool on)
{
    if (on == filter.supercharge)
        return;
    filter.supercharge = on;
    for (auto& v : voices)
        v->filter.setSupercharge (on);
}

// Switching on does not start envelopes for notes already sounding; that happens at the next start
// in startVoice.
void InternalSynthEngine::setEnvelopeEnabled (bool on)
{
    if (on == envelopeEnabled)
        return;
    envelopeEnabled = on;
    if (! on)
        for (auto& v : voices)
            v->mod.stop();
}

void InternalSynthEngine::setModEnvelope (float delay, float attack, float decay, float sustainValue, float release,
                                          bool looping)
{
    for (auto& v : voices)
    {
        v->mod.setDelayTime (delay);
        v->mod.setAttackTime (attack);
        v->mod.setDecayTime (decay);
        v->mod.setReleaseTime (release);
        // Compared per voice because a new sustain value also needs updateSustainLevel, which is
        // skipped when nothing changed.
        if (! kr::approximatelyEqual (sustainValue, v->mod.getSustainValue()))
        {
            v->mod.setSustainValue (sustainValue);
            v->mod.updateSustainLevel();
        }
        v->mod.setLooping (looping);
    }
}

// Takes the highest output among the active voices, and 0 when none is above it.
float InternalSynthEngine::getModEnvelopeOutput() const noexcept
{
    float m = 0.0f;
    for (int i = 0; i < getNumActiveVoices(); ++i)
        m = std::max (m, voices[(size_t) i]->mod.getOutput());
    return m;
}

float InternalSynthEngine::getEnvelopeLevel() const noexcept
{
    return envelopeEnabled ? getModEnvelopeOutput() : 0.0f;
}

//==============================================================================
void InternalSynthEngine::startVoice (Voice& v, int note, int velocity, bool glide, bool retrigger)
{
    v.note = note;
    v.velocity = velocity;
    v.keyHeld = true;
    v.age = ++noteCounter;
    // One step of a linear congruential generator. The 15 bits taken from the upper half map 0 to
    // -1 and 32767 to +1; the offset then stays fixed until the voice's next start.
    randomState = randomState * 214013u + 2531011u;
    v.randomOffset = (float) ((randomState >> 16) & 0x7fff) / 32767.0f * 2.0f - 1.0f;

    // Has to run before the amplitude envelope is started below, since a silent voice has no pitch
    // to glide from and must jump to the new note.
    if (glide && v.glide.getRampLength() > 0 && ! v.amp.isIdle())
        v.glide.setTarget ((float) note);
    else
    {
        v.glide.setTarget ((float) note);
        v.glide.jumpToTarget();
    }

    // Without retrigger a held voice only changes its pitch and keeps its envelopes running. A
    // voice that is idle or already releasing is started anyway, or the new note would die away.
    if (retrigger || v.amp.isIdle() || ! v.amp.isHeld())
    {
        // Read before start, because both envelopes and the oscillator reset below need the state
        // the voice had before this note.
        const bool fromSilence = v.amp.isIdle();
        v.amp.start (velocity, fromSilence);
        if (envelopeEnabled)
            v.mod.start (velocity, fromSilence);
        for (int k = 0; k < numOscillators; ++k)
            if (oscillators[k].keySync || fromSilence)
                v.vcos[(size_t) k]->reset (true, false);
        // The LFOs and the gate are shared, so a key-synced restart is heard on the other sounding
        // voices too.
        for (int l = 0; l < numLfos; ++l)
            if (lfoSettings[l].keySync)
                lfos[l].restart();
        if (gateKeySync)
            gate.resetPhase();
    }
}

void InternalSynthEngine::handleNote (int note, int velocity, bool isNoteOn)
{
    if (note < 0 || note > 127)
        return;

    if (playMode == 0)
    {
        if (isNoteOn)
        {
            // A retriggered key reuses its voice; otherwise a free voice, else the oldest.
            Voice* target = nullptr;
            for (auto& v : voices)
                if (v->note == note && ! v->amp.isIdle())
                    target = v.get();
            if (target == nullptr)
                for (auto& v : voices)
                    if (v->amp.isIdle())
                    {
                        target = v.get();
                        break;
                    }
            if (target == nullptr)
            {
                // Ages come from a counter that rises with every start, so the smallest age
                // belongs to the voice started longest ago, whether or not its key is still held.
                target = voices[0].get();
                for (auto& v : voices)
                    if (v->age < target->age)
                        target = v.get();
            }
            startVoice (*target, note, velocity, false, true);
        }
        else
        {
            for (auto& v : voices)
                if (v->note == note && v->keyHeld)
                {
                    // With the pedal down the voice only loses its key mark and keeps sounding;
                    // setSustain (false) later releases every voice without that mark.
                    v->keyHeld = false;
                    if (! sustain)
                        v->amp.release(), v->mod.release();
                }
        }
        return;
    }

    // One voice with a stack of held keys: the newest key sounds.
    auto& v = *voices[0];
    if (isNoteOn)
    {
        // Must be read before the stack changes, as the new note itself would make numHeld
        // positive.
        const bool legato = numHeld > 0 && v.amp.isHeld();
        // An earlier entry of the same key is removed first, so a key is never in the stack twice.
        // If the stack is full the new note still sounds but is not remembered.
        numHeld = (int) (std::remove (heldStack.begin(), heldStack.begin() + numHeld, note) - heldStack.begin());
        if (numHeld < (int) heldStack.size())
            heldStack[(size_t) numHeld++] = note;
        const bool glide = playMode == 2 || legato;
        startVoice (v, note, velocity, glide, playMode == 2 || ! legato);
    }
    else
    {
        const auto end = std::remove (heldStack.begin(), heldStack.begin() + numHeld, note);
        numHeld = (int) (end - heldStack.begin());
        // Releasing a key that is not sounding only removes it from the stack. With 60, 64 and 67
        // held in that order, releasing 64 changes nothing audible, and releasing 67 then returns
        // to 60.
        if (note != v.note)
            return;
        // Falls back to the newest key still held, with glide allowed and the old velocity, and
        // without restarting an envelope that is still held.
        if (numHeld > 0)
            startVoice (v, heldStack[(size_t) numHeld - 1], v.velocity, true, false);
        else
        {
            v.keyHeld = false;
            if (! sustain)
                v.amp.release(), v.mod.release();
        }
    }
}

// Voices fade through their release stage, unlike in reset, which cuts them off. Sustain is
// cleared as well.
void InternalSynthEngine::allNotesOff()
{
    sustain = false;
    numHeld = 0;
    for (auto& v : voices)
    {
        v->keyHeld = false;
        v->amp.release();
        v->mod.release();
    }
}

void InternalSynthEngine::setSustain (bool on)
{
    sustain = on;
    if (! on)
        for (auto& v : voices)
            if (! v->keyHeld)
                v->amp.release(), v->mod.release();
}

void InternalSynthEngine::clearVoice (Voice& v)
{
    v.amp.stop();
    v.mod.stop();
    // Keys are 0..127, so -1 matches no later note-on or note-off.
    v.note = -1;
    v.keyHeld = false;
    v.filter.reset();
    v.noise.clear();
    for (auto& o : v.vcos)
        o->reset (true, true);
    v.glide.jumpToTarget();
    for (int k = 0; k < numOscillators; ++k)
    {
        v.level[k].jumpToTarget();
        v.pan[k].jumpToTarget();
    }
}

void InternalSynthEngine::reset()
{
    numHeld = 0;
    sustain = false;
    for (auto& v : voices)
        clearVoice (*v);
    for (auto& l : lfos)
        l.reset();
    gate.reset();
    for (auto* r : { &pitchBend, &modWheel, &pressure })
        r->jumpToTarget();
    for (auto& o : oscillators)
        for (auto* r : { &o.level, &o.pan, &o.pulseWidth, &o.unisonLevel, &o.fmRatio, &o.fmIndex })
            r->jumpToTarget();
    for (auto* r : { &noise.level, &noise.pan, &noise.resonance, &filter.cutoff, &filter.resonance, &filter.drive })
        r->jumpToTarget();
    // Makes the very next sample run a control tick, so no audio is produced from stale voice
    // values.
    controlCounter = 0;
}

int InternalSynthEngine::getNumSoundingVoices() const noexcept
{
    int n = 0;
    for (auto& v : voices)
        n += v->amp.isIdle() ? 0 : 1;
    return n;
}

//==============================================================================
void InternalSynthEngine::controlTick() noexcept
{
    const float bend = pitchBend.advance();
    const float wheel = modWheel.advance();
    const float press = pressure.advance();

    float lfoOut[numLfos];
    for (int l = 0; l < numLfos; ++l)
    {
        if (lfos[l].getType() == 0)
        {
            lfoOut[l] = 0.0f;
            continue;
        }
        float rate = 1.0f + lfoSettings[l].speedByWheel * wheel;
        // LFO speeds are modulated in index order: LFO 0 reads the outputs left by the previous
        // tick, while LFO 1 already sees the new output of LFO 0.
        for (int m = 0; m < numLfos; ++m)
            rate += lfoSettings[l].speedByLfo[m] * lfos[m].getOutput();
        // The factor is limited to 0..8; at 1 the LFO runs at its set speed.
        lfoOut[l] = lfos[l].advance (juce::jlimit (0.0f, 8.0f, rate));
    }

    float gateOut = 0.0f;
    if (gate.isEnabled())
    {
        gate.tick();
        gateOut = gate.getOutput();
    }

    // Shared ramps advance once per tick, outside the voice loop. Inside it they would move faster
    // the more voices sound.
    for (auto& o : oscillators)
        for (auto* r : { &o.level, &o.pan, &o.pulseWidth, &o.unisonLevel, &o.fmRatio, &o.fmIndex })
            r->advance();
    for (auto* r : { &noise.level, &noise.pan, &noise.resonance, &filter.cutoff, &filter.resonance, &filter.drive })
        r->advance();

    for (int vi = 0; vi < getNumActiveVoices(); ++vi)
    {
        auto& v = *voices[(size_t) vi];
        if (v.amp.isIdle())
            continue;

        float env = 0.0f;
        if (envelopeEnabled)
        {
            v.mod.advance();
            env = v.mod.getOutput();
        }
        const float pitch = v.glide.advance();
        const float velocity = (float) v.velocity / 127.0f;

        for (int k = 0; k < numOscillators; ++k)
        {
            const auto& o = oscillators[k];
            auto& vco = *v.vcos[(size_t) k];
            // Everything adds up in semitones. A randomNote of 1 spreads a voice by up to 12
            // semitones either way.
            float note = pitch + o.pitchOffset + bend * bendRange[k] + randomNote[k] * v.randomOffset * 12.0f;
            float pwm = o.pulseWidth.getCurrent() + velocity * o.velocityToPulseWidth * 0.5f;
            float level = o.level.getCurrent();
            float panValue = o.pan.getCurrent();
            for (int l = 0; l < numLfos; ++l)
            {
                note += lfoOut[l] * (lfoRoutes[l].vcoNote[k] + wheel * wheelRoutes.vcoLfoNote[k][l]);
                pwm += lfoOut[l] * lfoRoutes[l].vcoPwm[k] * 0.5f;
                level *= 1.0f + lfoOut[l] * lfoRoutes[l].vcoLevel[k];
                panValue += lfoOut[l] * lfoRoutes[l].vcoPan[k] * 0.5f;
            }
            note += env * envelopeRoutes.vcoNote[k] + gateOut * gateRoutes.vcoNote[k];
            pwm += env * envelopeRoutes.vcoPwm[k] * 0.5f + gateOut * gateRoutes.vcoPwm[k] * 0.5f
                   + wheel * wheelRoutes.vcoPwm[k] * 0.5f;
            // Each factor is floored at 0 before multiplying, since two negative factors would
            // give a positive level. An envelope amount of -1 mutes the oscillator at full
            // envelope.
            level *= juce::jmax (0.0f, 1.0f + env * envelopeRoutes.vcoLevel[k]) * juce::jmax (0.0f, 1.0f + gateOut * gateRoutes.vcoLevel[k]);
            // Velocity only attenuates: 127 leaves the level alone, while 20 dB at half velocity
            // takes off 10 dB, a factor of about 0.316.
            if (o.velocityToLevelDb > 0.0f)
                level *= std::pow (10.0f, -o.velocityToLevelDb * (1.0f - velocity) * 0.05f);
            panValue += env * envelopeRoutes.vcoPan[k] * 0.5f + gateOut * gateRoutes.vcoPan[k] * 0.5f;

            vco.setPitch (juce::jlimit (-24.0f, 160.0f, note));
            vco.setPulseWidth (juce::jlimit (0.0f, 1.0f, pwm));
            vco.setUnisonLevel (o.unisonLevel.getCurrent());
            vco.setDetune (o.detune);
            vco.setUnisonCount (o.unisonCount);
            vco.setSpread (o.spread);
            const float fmIndex = juce::jmax (0.0f, o.fmIndex.getCurrent() * (1.0f + velocity * o.velocityToFm)
                                                        + wheel * wheelRoutes.vcoFm[k] + env * envelopeRoutes.vcoFm[k]);
            vco.setFm (juce::jmax (0.5f, o.fmRatio.getCurrent()), fmIndex);
            v.level[k].setTarget (o.waveform > 0 ? juce::jmax (0.0f, level) : 0.0f);
            v.pan[k].setTarget (juce::jlimit (0.0f, 1.0f, panValue));
        }

        // Key 60 is the pivot of tracking: with full tracking, key 72 raises the cutoff by 12
        // notes and key 48 lowers it by 12. Full velocity at amount 1 adds 48.
        float cutoff = filter.cutoff.getCurrent() + (pitch - 60.0f) * filter.noteTracking
                       + velocity * filter.velocityToCutoff * 48.0f + env * envelopeRoutes.vcfNote
                       + gateOut * gateRoutes.vcfNote + wheel * wheelRoutes.vcfNote + press * pressureToCutoff
                       + filter.randomCutoff * v.randomOffset;
        float resonance = filter.resonance.getCurrent() + velocity * filter.velocityToResonance
                          + env * envelopeRoutes.vcfQ + gateOut * gateRoutes.vcfQ + wheel * wheelRoutes.vcfQ
                          + press * pressureToResonance;
        for (int l = 0; l < numLfos; ++l)
        {
            cutoff += lfoOut[l] * lfoRoutes[l].vcfNote;
            resonance += lfoOut[l] * lfoRoutes[l].vcfQ;
        }
        v.filter.setCutoffNote (juce::jlimit (0.0f, 140.0f, cutoff));
        v.filter.setResonance (juce::jlimit (0.0f, 1.0f, resonance));

        if (noise.type > 0)
            v.noise.setNoteAndQ (juce::jlimit (0.0f, 140.0f, pitch + noise.pitchOffset + bend * noiseBendRange),
                                 noise.resonance.getCurrent());
    }
}

// Adds to the output instead of overwriting it, so the caller clears the buffers. They must hold
// numChannels channels and reach up to startSample + numSamples.
void InternalSynthEngine::render (float* const* channels, int numSamples, int startSample) noexcept
{
    if (numSamples <= 0 || numChannels <= 0)
        return;

    bank.update (numSamples);

    for (int vi = 0; vi < numVoices; ++vi)
    {
        auto& v = *voices[(size_t) vi];
        // Amplitude envelope settings are taken over once per call, so a change is heard from the
        // next block on.
        v.amp.setAttackTime (ampEnvelope.attack);
        v.amp.setDecayTime (ampEnvelope.decay);
        v.amp.setSustainValue (ampEnvelope.sustain);
        v.amp.setReleaseTime (ampEnvelope.release);
        v.amp.setLooping (ampEnvelope.looping);
    }

    const int activeVoices = getNumActiveVoices();
    for (int i = startSample; i < startSample + numSamples; ++i)
    {
        // The counter survives between calls, which keeps ticks evenly spaced whatever the block
        // size. With a divider of 16 and blocks of 10 samples, ticks fall on sample 0 of the first
        // block and sample 6 of the second.
        if (controlCounter <= 0)
        {
            controlTick();
            controlCounter = controlDivider;
        }
        --controlCounter;

        std::fill (mixed.begin(), mixed.begin() + numChannels, 0.0f);

        for (int vi = 0; vi < activeVoices; ++vi)
        {
            auto& v = *voices[(size_t) vi];
            if (v.amp.isIdle())
                continue;

            std::fill (frame.begin(), frame.begin() + numChannels, 0.0f);
            for (int k = 0; k < numOscillators; ++k)
            {
                auto& vco = *v.vcos[(size_t) k];
                // Advanced before the waveform test so that the ramps keep moving while the
                // oscillator is off; its level sinks to 0 and it fades in when switched on again.
                const float level = v.level[k].advance();
                const float pan = v.pan[k].advance();
                if (oscillators[k].waveform == 0)
                    continue;
                vco.tick();
                const float* out = vco.getOutputs();
                if (numChannels == 2)
                {
                    // The factor sqrt(2) makes the centre position neutral: sqrt(0.5) * 1.4142 = 1
                    // on both sides, and 1.4142 on one side at the extremes.
                    frame[0] += out[0] * level * panLeft (pan) * 1.41421356f;
                    frame[1] += out[1] * level * panRight (pan) * 1.41421356f;
                }
                else
                    for (int c = 0; c < numChannels; ++c)
                        frame[(size_t) c] += out[c] * level;
            }
            if (noise.type > 0)
            {
                v.noise.render();
                const float level = noise.level.getCurrent();
                for (int c = 0; c < numChannels; ++c)
                    frame[(size_t) c] += v.noise.getOutput()[c] * level;
            }

            // The envelope is applied after the filter, so the filter's ringing fades with the
            // note and its drive does not depend on the envelope.
            v.filter.process (frame.data());
            v.amp.advance();
            // For stereo the product is 0.5 * 0.7071 * 1.4142 = 0.5; for one channel it is about
            // 0.707.
            const float gain = v.amp.getOutput() * voiceGain * channelGain * 1.41421356f;
            const float* filtered = v.filter.getOutput();
            for (int c = 0; c < numChannels; ++c)
                mixed[(size_t) c] += filtered[c] * gain;
        }

        for (int c = 0; c < numChannels; ++c)
            channels[c][i] += mixed[(size_t) c];
    }
}
