/*
 * Turns note events and controller values into audio by running voices made of layers, with the
 * modulation worked out at a slower control rate than the sound. render cuts a call into runs that
 * reach up to the next control tick: controlTick advances the shared sources and the sounding
 * voices, then renderRun lets the layers add into mixBlock and brings the result to the output
 * rate. The matrix setters only store amounts; render begins a new matrix epoch, which makes the
 * voices take them up. Nothing here locks, so notes, setters and render calls must not overlap.
 */
#include "SynthEngine.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace
{
constexpr float twoPi = 6.28318531f;

// The oversampling decimator: an elliptic low-pass whose passband ends at 20 kHz (or 0.45 of
// the output rate when that is lower) and whose order puts the 80 dB stopband below the output
// rate minus that edge, so nothing that folds back lands in the passband unattenuated.
constexpr int oversamplingDecimatorOrder = 10;

// Counts are stored in eight bits, where 256 would otherwise wrap to 0.
uint8_t clampCount (int n, int low) noexcept
{
    return (uint8_t) std::clamp (n, low, 255);
}

// Values this small (-600 dB) only come from decaying filter tails; they leave the engine as 0 so
// that no subnormal number reaches the effects and the host.
inline float flushTiny (float x) noexcept
{
    return std::abs (x) < 1.0e-30f ? 0.0f : x;
}

// setTarget alone would start a glide; the jump makes the value hold at once.
void setRampValue (LinearRamp& ramp, float value) noexcept
{
    ramp.setTarget (value);
    ramp.jumpToTarget();
}
} // namespace

SynthEngine::SynthEngine (int voiceCount, int layerCount, int vcoCount, int noiseCount, int lfoCount, int gateCount,
                          int stepsPerGate, int envelopeCount, int channels, int maximumChannels)
    : numVoices (clampCount (voiceCount, 0))
    , numLayers (clampCount (layerCount, 0))
    , numVcos (clampCount (vcoCount, 0))
    , numNoise (clampCount (noiseCount, 0))
    , numLfos (clampCount (lfoCount, 0))
    , numGates (clampCount (gateCount, 0))
    , gateSteps (clampCount (stepsPerGate, 1))
    , numEnvelopes (clampCount (envelopeCount, 0))
    , numChannels (clampCount (std::min (channels, maximumChannels), 0))
    , maxChannels (clampCount (maximumChannels, 1))
    , activeVoices (numVoices)
    , playMode (numVoices == 1 ? 2 : 0)
    , bank (numChannels, maxChannels, std::max<int> (1, numLayers), std::max<int> (1, numVcos), 44100.0f)
    , decimator (numChannels, maxChannels)
    , decimatorRun (maxChannels, decimator.getCapacity())
    , mix (maxChannels, 0.0f)
    , mixBlock ((size_t) maxChannels * blockCapacity, 0.0f)
{
    // Layer l of each voice is given the same settings object, so the settings have to exist
    // before the voices are built.
    for (int l = 0; l < numLayers; ++l)
        layerSettings.push_back (std::make_unique<LayerSettings> (numVcos, numNoise));

    for (int v = 0; v < numVoices; ++v)
    {
        auto voice = std::make_unique<SynthVoice>();
        for (int l = 0; l < numLayers; ++l)
            voice->layers.push_back (std::make_unique<VoiceLayer> (l, bank, *layerSettings[(size_t) l], numChannels, maxChannels, voice->key));
        for (int e = 0; e < numEnvelopes; ++e)
            voice->envelopes.push_back (std::make_unique<EnvelopeGenerator> (true));
        setRampValue (voice->glide, 64.0f);
        // One stretch per layer: the offsets of the oscillators, then those of the noise sources,
        // then one for the filter. handleNote fills them and evaluateMatrix reads them in this
        // order.
        voice->randomOffsets.assign ((size_t) (numLayers * offsetsPerLayer()), 0.0f);
        voice->matrixInputs.assign ((size_t) (numLayers * matrixInputsPerLayer()), 0.0f);
        voice->matrixEpochs.assign ((size_t) numLayers, 0);
        voices.push_back (std::move (voice));
    }

    // The amount tables are flat: 2 layers, 3 oscillators and 4 LFOs take 24 entries per
    // destination. They start at 0, which adds nothing to a sum and leaves a product at 1.
    const size_t perVco = (size_t) numLayers * numVcos;
    const size_t perNoise = (size_t) numLayers * numNoise;
    for (int d = 0; d < numVcoDestinations; ++d)
    {
        lfoVco[d].assign (perVco * numLfos, 0.0f);
        envVco[d].assign (perVco * numEnvelopes, 0.0f);
        gateVco[d].assign (perVco * numGates, 0.0f);
    }
    // Index 0 is the level of a noise source or the note of a filter, index 1 the pan or the Q.
    for (int d = 0; d < 2; ++d)
    {
        lfoNoise[d].assign (perNoise * numLfos, 0.0f);
        envNoise[d].assign (perNoise * numEnvelopes, 0.0f);
        gateNoise[d].assign (perNoise * numGates, 0.0f);
        lfoVcf[d].assign ((size_t) numLayers * numLfos, 0.0f);
        envVcf[d].assign ((size_t) numLayers * numEnvelopes, 0.0f);
        gateVcf[d].assign ((size_t) numLayers * numGates, 0.0f);
        wheelVcf[d].assign (numLayers, 0.0f);
        pressureVcf[d].assign (numLayers, 0.0f);
    }
    wheelVibrato.assign (perVco * numLfos, 0.0f);
    wheelVcoPwm.assign (perVco, 0.0f);
    wheelVcoFm.assign (perVco, 0.0f);
    bendVco.assign (perVco, 0.0f);
    bendNoise.assign (perNoise, 0.0f);
    randomVco.assign (perVco, 0.0f);
    randomNoise.assign (perNoise, 0.0f);
    randomVcf.assign (numLayers, 0.0f);
    lfoSpeed.assign ((size_t) numLfos * numLfos, 0.0f);
    wheelLfoSpeed.assign (numLfos, 0.0f);

    for (int l = 0; l < numLfos; ++l)
        lfos.push_back (std::make_unique<CDSP::LFO>());
    for (int g = 0; g < numGates; ++g)
        gates.push_back (std::make_unique<StepGate> (gateSteps));

    lfoKeySync.assign (numLfos, 0);
    // -1 means that no envelope scales the LFO.
    lfoEnvelope.assign (numLfos, -1);
    lfoSmoothingCutoff.assign (numLfos, 80.0f);
    lfoActive.assign (numLfos, 0);
    lfoOutput.assign (numLfos, 0.0f);
    lfoScale.assign (numLfos, 1.0f);
    gateKeySync.assign (numGates, 0);
    gateActive.assign (numGates, 0);
    gateOutput.assign (numGates, 0.0f);
    envelopeEnabled.assign (numEnvelopes, 0);
    envelopeOutput.assign (numEnvelopes, 0.0f);
    // Sources count as routed until findRoutedSources has looked at the amounts, so no change can
    // be missed before that.
    lfoRouted.assign ((size_t) numLayers * numLfos, 1);
    gateRouted.assign ((size_t) numLayers * numGates, 1);
    previousLfoOutput.assign (numLfos, 0.0f);
    previousGateOutput.assign (numGates, 0.0f);
    sharedInputsMoved.assign (numLayers, 1);
    matrixScratch.assign ((size_t) matrixInputsPerLayer(), 0.0f);

    setRampValue (pitchBend, 0.0f);
    setRampValue (modWheel, 0.0f);
    setRampValue (pressure, 0.0f);

    // The rates come first, because reset runs a control update that already advances the LFOs.
    // The last call completes the pending wave tables, so that the first render finds them built.
    updateRates();
    reset();
    bank.update (-1);
}

SynthEngine::~SynthEngine() = default;

//==================================================================================================
// Rates

void SynthEngine::updateRates() noexcept
{
    // Factors of 2 and more oversample, -2 and less render the voices at a fraction of the rate,
    // and -1, 0 and 1 all mean the plain rate. At 44100 Hz, 4 gives 176400 Hz and -2 gives 22050
    // Hz.
    const int n = rateFactor;
    voiceRate = n >= 2 ? (float) n * sampleRate : (n <= -2 ? sampleRate / (float) -n : sampleRate);
    const int newDivider = std::max<int> (1, dividerSetting);
    controlRate = sampleRate / (float) newDivider;

    if (n >= 2)
    {
        const float outputRate = sampleRate;
        // At 48000 Hz the edge is 20000 Hz, since 0.45 of the rate would be 21600; at 44100 Hz it
        // is 19845 Hz. The filter runs at the voice rate, so the edge is passed as a fraction of
        // that: 19845 / 176400 = 0.1125 for factor 4.
        decimatorPassbandHz = std::min (20000.0f, 0.45f * outputRate);
        decimator.setParameters (1, 0.5f, 80.0f, decimatorPassbandHz / ((float) n * outputRate), oversamplingDecimatorOrder);
    }
    else if (n <= -2)
    {
        // Here the filter runs at the output rate and smooths held voice samples. For factor -2 at
        // 44100 Hz the edge is 11025 Hz, half the voice rate, passed as 0.25.
        decimatorPassbandHz = 0.5f * voiceRate;
        decimator.setParameters (1, 0.5f, 80.0f, 0.5f / (float) -n, 2);
    }
    else
    {
        decimatorPassbandHz = 0.5f * sampleRate;
        decimator.setParameters (0, 1.0f, 1.0f, 0.5f, 0);
    }
    // decimatorRun does the actual filtering from its own copy of the coefficients and would
    // otherwise go on with the old design.
    decimatorRun.copyDesign (decimator);

    for (auto& voice : voices)
    {
        for (auto& layer : voice->layers)
            if (! kr::approximatelyEqual (layer->getSampleRate(), voiceRate))
                layer->setSampleRate (voiceRate);

        // The control rate depends on the divider as well, so a change of divider in mid-note also
        // stops these envelopes.
        for (auto& env : voice->envelopes)
            if (! kr::approximatelyEqual (env->getRate(), controlRate))
            {
                env->setRate (controlRate);
                env->stop();
            }

        // The ramp length is counted in control ticks and has to be worked out again: 0.1 s is 100
        // ticks at a control rate of 1000 Hz. The voice keeps the rate because setGlideTime
        // computes from it.
        if (! kr::approximatelyEqual (voice->controlRate, controlRate))
        {
            voice->controlRate = controlRate;
            voice->glide.setRampLength ((int) std::lround (controlRate * voice->glideTime));
        }
    }

    if (! kr::approximatelyEqual (bank.getSampleRate(), voiceRate))
        bank.setSampleRate (voiceRate);

    // A counter left over from a longer divider could lie beyond the new one: 100 with a divider
    // of 32 would make countToNextTick return a negative count.
    if (newDivider != divider)
    {
        divider = newDivider;
        controlCounter = 0;
    }

    for (int l = 0; l < numLfos; ++l)
        lfos[(size_t) l]->setSampleRate (controlRate);

    for (auto& gate : gates)
        if (! kr::approximatelyEqual (gate->getRate(), controlRate))
        {
            // The increment follows the rate: keep the gate's frequency.
            const float hz = gate->getIncrement() * std::max (1.0f, gate->getRate());
            gate->setRate (controlRate);
            gate->setFrequency (hz);
        }

    // Controllers glide over 10 ms and layer settings over 25 ms, in control ticks. At 44100 Hz
    // with a divider of 32 the control rate is about 1378 Hz, which gives 14 and 34 ticks.
    const int controllerLength = (int) std::lround (0.010f * controlRate);
    pitchBend.setRampLength (controllerLength);
    modWheel.setRampLength (controllerLength);
    pressure.setRampLength (controllerLength);
    const int settingsLength = (int) std::lround (0.025f * controlRate);
    for (auto& s : layerSettings)
        if (s->getRampLength() != settingsLength)
            s->setRampLength (settingsLength);
}

void SynthEngine::setSampleRate (float newRate) noexcept
{
    // The negated comparison turns away a NaN along with zero and negative rates.
    if (! (newRate > 0.0f) || kr::approximatelyEqual (newRate, sampleRate))
        return;
    sampleRate = newRate;
    updateRates();
}

void SynthEngine::setRateFactor (int factor) noexcept
{
    // The limits fit the eight-bit member and its negation. They also bound decimationPhase, which
    // stays below the period.
    factor = std::clamp (factor, -127, 127);
    if (factor == rateFactor)
        return;
    rateFactor = (int8_t) factor;
    updateRates();
    // The filter states belong to the old design and the phase to the old period: after a change
    // from -8 to -2, a phase of 5 would lie outside the new period of 2.
    decimator.reset();
    decimatorRun.reset();
    decimationPhase = 0;
}

// 0 and 1 both end up as one control tick per sample, since updateRates raises the divider to at
// least 1.
void SynthEngine::setControlDivider (int newDivider) noexcept
{
    newDivider = std::clamp (newDivider, 0, 255);
    if (newDivider == dividerSetting)
        return;
    dividerSetting = (uint8_t) newDivider;
    updateRates();
}

void SynthEngine::setNumChannels (int n) noexcept
{
    if (n == numChannels || n > maxChannels || n < 1)
        return;
    numChannels = (uint8_t) n;
    bank.setNumChannels (n);
    for (auto& voice : voices)
        for (auto& layer : voice->layers)
            layer->setNumChannels (n);
    if (decimator.getNumChannels() != n)
    {
        decimator.setNumChannels (n);
        decimator.reset();
        decimatorRun.reset();
    }
}

void SynthEngine::enableInterpolation() noexcept
{
    bank.enableInterpolation();
}

//==================================================================================================
// Notes

int SynthEngine::chooseVoice (int note, bool isNoteOn) const noexcept
{
    // A voice that last had this note is taken again even while it is releasing, so that repeated
    // presses of a key do not pile up on several voices. A release looks for its voice in the same
    // way and gives -1 when none has the note.
    for (int v = 0; v < activeVoices; ++v)
        if (voices[(size_t) v]->key.note == note)
            return v;

    if (! isNoteOn)
        return -1;

    // The cheapest voice is the one that is quiet or close in pitch. For a new note 64, a voice on
    // 60 with weight 1 costs 4 and one on 40 with weight 0.1 costs 2.4, so the second is taken. A
    // voice whose layers are all idle costs 0, and on equal costs the lower index wins.
    int best = 0;
    float bestCost = 0.0f;
    for (int v = 0; v < activeVoices; ++v)
    {
        const auto& voice = *voices[(size_t) v];
        float weight = 0.0f;
        for (const auto& layer : voice.layers)
        {
            const auto& env = layer->getAmpEnvelope();
            if (env.isIdle())
                continue;
            // An attack counts in full: its output is still small at first, and a note that has
            // just begun would otherwise look like the best one to take.
            weight += env.getStage() == EnvelopeGenerator::stageAttack ? 1.0f : env.getOutput();
        }
        const float cost = std::abs ((float) voice.key.note - (float) note) * weight;
        if (v == 0 || cost < bestCost)
        {
            best = v;
            bestCost = cost;
        }
    }
    return best;
}

// Keeps the keys of single-voice play in a ring and returns the entry to play now. After a press
// that is the pressed key. After the release of a key in the ring it is the newest one still held,
// or the released entry, with held false, when no other is left. With 60 and then 64 pressed,
// releasing 64 returns 60.
SynthEngine::NoteStackEntry SynthEngine::pushToStack (int note, int velocity, bool isNoteOn) noexcept
{
    const auto n = (uint8_t) note;

    if (! isNoteOn)
    {
        for (int i = 0; i < noteStackSize; ++i)
        {
            auto& entry = noteStack[i];
            if (entry.note == n && entry.held)
            {
                entry.held = false;
                for (int k = 0; k < noteStackSize; ++k)
                {
                    // The search walks back from the newest entry. The mask wraps negative
                    // indices, which needs a power of two as ring size: with 16 entries, a top of
                    // 1 and k = 3, -2 & 15 is 14.
                    const auto& candidate = noteStack[(stackTop - k) & (noteStackSize - 1)];
                    if (candidate.held)
                        return candidate;
                }
                return entry;
            }
        }
    }
    else
    {
        for (int i = 0; i < noteStackSize; ++i)
        {
            auto& entry = noteStack[i];
            if (entry.note == n && entry.held)
            {
                // A key already held keeps its slot and becomes the newest. A second entry for it
                // would still be marked as held after the key is released once.
                entry.velocity = (uint8_t) velocity;
                stackTop = i;
                return entry;
            }
        }
    }

    stackTop = (stackTop + 1) & (noteStackSize - 1);
    auto& entry = noteStack[stackTop];
    if (isNoteOn)
    {
        entry.note = n;
        entry.velocity = (uint8_t) velocity;
        entry.held = true;
    }
    else if (! (entry.held && entry.note != n))
    {
        entry.held = false;
    }
    return entry;
}

// Works in a fixed order: key state, then envelopes, then glide target and random offsets. Notes
// outside 0 to 127 are dropped and the velocity is clamped. Only isNoteOn decides between press
// and release, so a press with velocity 0 is still a press here.
void SynthEngine::handleNote (int note, int velocity, bool isNoteOn) noexcept
{
    if (note < 0 || note > 127)
        return;
    velocity = std::clamp (velocity, 0, 127);
    startMatrixEpoch();

    if (isNoteOn)
    {
        // Key sync follows every press, including tied ones and those that arrive while no voice
        // is active.
        for (int l = 0; l < numLfos; ++l)
            if (lfoKeySync[(size_t) l] != 0)
                lfos[(size_t) l]->restart();
        for (int g = 0; g < numGates; ++g)
            if (gateKeySync[(size_t) g] != 0)
                gates[(size_t) g]->resetPhase();
    }

    if (activeVoices == 0)
        return;

    // A single voice takes all events, also the release of a key it is not playing, because the
    // note stack has to hear of it.
    const int index = activeVoices == 1 ? 0 : chooseVoice (note, isNoteOn);
    if (index < 0)
        return;

    auto& voice = *voices[(size_t) index];
    const bool mono = playMode == 1 || playMode == 2 || numVoices == 1;
    const bool oldGate = voice.key.gate;
    bool newGate;

    if (mono)
    {
        const auto entry = pushToStack (note, velocity, isNoteOn);
        // The gate stays open while the stack has a held key. With 60 and 64 held and 64 sounding,
        // releasing 60 returns 64: gate and note stay as they are. Releasing 64 too returns an
        // entry that is not held and carries the voice's own note, so the gate closes.
        newGate = entry.held || (oldGate && entry.note != voice.key.note);
        if (entry.held)
        {
            voice.key.note = entry.note;
            voice.key.velocity = entry.velocity;
        }
    }
    else
    {
        newGate = isNoteOn || (oldGate && note != voice.key.note);
        if (isNoteOn)
        {
            voice.key.note = (uint8_t) note;
            voice.key.velocity = (uint8_t) velocity;
        }
    }

    voice.key.gate = newGate;
    const bool gateChanged = newGate != oldGate;
    // Modes 0 and 2 restart the envelopes at each press. Mode 1 does so only when the gate opens,
    // which ties overlapping notes. Falling back to an older key after a release never restarts
    // them, since that is not a press.
    const bool retrigger = isNoteOn && newGate && (playMode == 0 || playMode == 2);

    // With the pedal down, a key release closes key.gate but leaves the envelopes running.
    // setSustain later recognises such voices by their closed gate.
    if ((gateChanged || retrigger) && ! (! isNoteOn && sustain))
    {
        // voiceUpdate passes over silent voices, so the layers of this one may hold old modulation
        // values. The epoch begun above forces a fresh evaluation before the envelopes start. The
        // call also moves the glide and the envelopes on by one step.
        updateVoiceControl (voice);

        bool hard = true;
        for (auto& layer : voice.layers)
        {
            const auto& env = layer->getAmpEnvelope();
            // The start is hard only if each layer's amplitude envelope lies below its start
            // level. The level has to be read before noteEvent, which may change the envelope.
            hard = hard && env.getStartLevel() > env.getLevel();
            layer->noteEvent();
        }

        for (int e = 0; e < numEnvelopes; ++e)
        {
            if (envelopeEnabled[(size_t) e] == 0)
                continue;
            auto& env = *voice.envelopes[(size_t) e];
            if (newGate)
                env.start (voice.key.velocity, hard);
            else
                env.release();
        }
    }

    // A closing gate leaves pitch and random offsets alone, so the release rings out on the note
    // it was played with.
    if (! newGate)
        return;

    const float target = (float) voice.key.note;
    // Mode 0 jumps to each new note, and mode 1 jumps on a fresh note but glides between tied
    // ones. Mode 2 always glides. A target that has not changed leaves a running glide
    // undisturbed.
    if (playMode == 0 || (playMode == 1 && gateChanged))
    {
        setRampValue (voice.glide, target);
    }
    else if (! kr::approximatelyEqual (voice.glide.getTarget(), target))
    {
        // A length of 0 makes the ramp jump.
        voice.glide.setTarget (target);
    }

    for (int l = 0; l < numLayers; ++l)
    {
        // One draw is made per destination, even where the amount is 0, so the number of values
        // taken from the generator does not depend on the amounts. The offsets then stay fixed
        // until the voice's next note.
        float* offsets = voice.randomOffsets.data() + l * offsetsPerLayer();
        for (int k = 0; k < numVcos; ++k)
            offsets[k] = random.nextGaussian() * randomVco[(size_t) (l * numVcos + k)];
        for (int n = 0; n < numNoise; ++n)
            offsets[numVcos + n] = random.nextGaussian() * randomNoise[(size_t) (l * numNoise + n)];
        offsets[numVcos + numNoise] = random.nextGaussian() * randomVcf[(size_t) l];
    }
}

// Both callers come here with key.gate already false. Layers whose envelope is no longer held are
// left out, so a release under way is not sent a second event.
void SynthEngine::releaseVoice (SynthVoice& voice) noexcept
{
    for (auto& layer : voice.layers)
        if (layer->getAmpEnvelope().isHeld())
            layer->noteEvent();

    for (int e = 0; e < numEnvelopes; ++e)
        if (envelopeEnabled[(size_t) e] != 0)
            voice.envelopes[(size_t) e]->release();
}

void SynthEngine::setSustain (bool on) noexcept
{
    if (on == sustain)
        return;
    sustain = on;
    if (on)
        return;

    // Keys that are still down keep their voices; only those let go while the pedal was down are
    // released now.
    for (int v = 0; v < activeVoices; ++v)
    {
        auto& voice = *voices[(size_t) v];
        if (! voice.key.gate)
            releaseVoice (voice);
    }
}

// Goes through the whole voice list, not just the active ones, and lets the envelopes run out
// through their release instead of cutting them as reset does.
void SynthEngine::allNotesOff() noexcept
{
    sustain = false;
    // Voices held only by the sustain pedal (key up, envelopes still held) are released too:
    // with the flag cleared nothing else would ever release them.
    for (auto& voice : voices)
    {
        voice->key.gate = false;
        releaseVoice (*voice);
    }

    // A later release must not fall back to a note that was held before the all-notes-off.
    for (auto& entry : noteStack)
        entry.held = false;
}

// Mode 0 plays all voices, 1 and 2 a single one; other values leave the number of active voices as
// it was. A change resets the engine, so no voice beyond the new limit is left sounding without
// updates.
void SynthEngine::setPlayMode (int mode) noexcept
{
    mode = std::clamp (mode, 0, 255);
    if (mode == playMode)
        return;
    playMode = (uint8_t) mode;
    if (mode == 0)
        activeVoices = numVoices;
    else if (mode == 1 || mode == 2)
        activeVoices = (uint8_t) std::min<int> (1, numVoices);
    reset();
}

// The length is in control ticks: 0.1 s at 1000 ticks per second is 100 steps. A time of 0 gives a
// length of 0, with which a new target takes effect at once.
void SynthEngine::setGlideTime (float seconds) noexcept
{
    for (auto& voice : voices)
    {
        if (kr::approximatelyEqual (voice->glideTime, seconds))
            continue;
        voice->glideTime = seconds;
        voice->glide.setRampLength ((int) std::lround (std::max (0.0f, seconds) * voice->controlRate));
    }
}

// Silences the voices, returns the sources to their start and clears the filter states. Modulation
// amounts, sound settings and the targets of the controllers are kept; the controllers just skip
// the rest of their glides.
void SynthEngine::reset() noexcept
{
    sustain = false;

    for (auto& voice : voices)
    {
        for (auto& layer : voice->layers)
            layer->reset();
        for (auto& env : voice->envelopes)
            env->stop();
        setRampValue (voice->glide, 64.0f);
        voice->key = VoiceKeyState();
    }

    for (auto& lfo : lfos)
        lfo->reset();

    for (auto& gate : gates)
        gate->reset();

    for (auto& entry : noteStack)
        entry = NoteStackEntry();
    stackTop = 0;

    pitchBend.jumpToTarget();
    modWheel.jumpToTarget();
    pressure.jumpToTarget();
    controlCounter = 0;
    // Replaces the stored LFO and gate outputs, which still describe the time before the reset. It
    // runs after the controllers have jumped, so the LFO speeds see the final wheel value.
    globalUpdate();

    // Pending wave-table builds are not completed here: the time-sliced build of the next
    // render calls finishes them, so a reset from the audio thread stays within a block's work.

    for (auto& s : layerSettings)
        s->jumpRampsToTargets();

    decimator.reset();
    decimatorRun.reset();
    decimationPhase = 0;
}

// Does all outstanding table work in one call, where render spreads it over blocks.
void SynthEngine::finishPendingTables() noexcept
{
    bank.update (-1);
}

void SynthEngine::setPitchBend (float value) noexcept
{
    pitchBend.setTarget (value);
}

void SynthEngine::setModWheel (float value) noexcept
{
    modWheel.setTarget (value);
}

void SynthEngine::setPressure (float value) noexcept
{
    pressure.setTarget (value);
}

//==================================================================================================
// Control rate

void SynthEngine::globalUpdate() noexcept
{
    pitchBend.advance();
    const float wheel = modWheel.advance();
    pressure.advance();

    for (int i = 0; i < numLfos; ++i)
    {
        auto& lfo = *lfos[(size_t) i];
        if (lfo.getType() == 0)
        {
            lfoActive[(size_t) i] = 0;
            lfoOutput[(size_t) i] = 0.0f;
            continue;
        }

        // Speed modulation in octaves; LFO i sees the outputs its predecessors made this tick.
        float s = wheelLfoSpeed[(size_t) i] * wheel;
        // An LFO may modulate itself or an earlier one: j = i and higher indices still give their
        // output from the tick before.
        for (int j = 0; j < numLfos; ++j)
            if (lfos[(size_t) j]->getType() != 0)
                s += lfoSpeed[(size_t) (i * numLfos + j)] * lfos[(size_t) j]->getOutput();

        // One octave up doubles the speed and one down halves it. With no modulation the factor is
        // exactly 1 and the exponential is skipped.
        lfoOutput[(size_t) i] = lfo.advance (s == 0.0f ? 1.0f : fastExp2 (s));
        lfoActive[(size_t) i] = 1;
    }

    for (int g = 0; g < numGates; ++g)
    {
        auto& gate = *gates[(size_t) g];
        // A disabled gate is frozen, not cleared: its output keeps the last value, and gateActive
        // tells evaluateMatrix to leave it out.
        gateActive[(size_t) g] = gate.isEnabled() ? 1 : 0;
        if (gate.isEnabled())
            gate.tick();
        gateOutput[(size_t) g] = gate.getOutput();
    }

    // A resting ramp's step changes nothing: the settings are stepped while some ramp glides
    // (a new target can only come between render calls, which look again).
    settingsStepped = settingsGliding;
    // settingsStepped was copied above, before this step, so the tick on which a ramp arrives at
    // its target still counts as a change.
    if (settingsGliding)
    {
        bool gliding = false;
        // advanceRamps stands first in the expression because || would skip it for the remaining
        // layers once one of them glides.
        for (auto& s : layerSettings)
            gliding = s->advanceRamps() || gliding;
        settingsGliding = gliding;
    }
}

namespace
{
// Compares bits instead of values: a NaN equals itself and does not force an evaluation at every
// tick, while 0 and -0 count as different. Equal bits going into the matrix give equal results.
bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

// Notes for each layer which LFOs and gates can reach it, so that a moving source with no amount
// set causes no evaluation. In the LFO flags, bit 1 stands for the direct amounts and bit 2 for
// the wheel's vibrato. LFO-to-LFO amounts need no flag: they show up in the output of the LFO they
// modulate.
void SynthEngine::findRoutedSources() noexcept
{
    routedSourcesStale = false;
    const auto any = [] (const std::vector<float>& amounts, size_t i) { return amounts[i] != 0.0f; };
    for (int layer = 0; layer < numLayers; ++layer)
    {
        for (int l = 0; l < numLfos; ++l)
        {
            bool routed = any (lfoVcf[0], vcfSlot (layer, l, numLfos)) || any (lfoVcf[1], vcfSlot (layer, l, numLfos));
            bool vibrato = false;
            for (int k = 0; k < numVcos; ++k)
            {
                const size_t i = vcoSlot (layer, k, l, numLfos);
                for (int d = 0; d < numVcoDestinations; ++d)
                    routed = routed || any (lfoVco[d], i);
                vibrato = vibrato || any (wheelVibrato, i);
            }
            for (int n = 0; n < numNoise; ++n)
                routed = routed || any (lfoNoise[0], noiseSlot (layer, n, l, numLfos)) || any (lfoNoise[1], noiseSlot (layer, n, l, numLfos));
            lfoRouted[(size_t) (layer * numLfos + l)] = (uint8_t) ((routed ? 1 : 0) | (vibrato ? 2 : 0));
        }
        for (int g = 0; g < numGates; ++g)
        {
            bool routed = any (gateVcf[0], vcfSlot (layer, g, numGates)) || any (gateVcf[1], vcfSlot (layer, g, numGates));
            for (int k = 0; k < numVcos; ++k)
                for (int d = 0; d < numVcoDestinations; ++d)
                    routed = routed || any (gateVco[d], vcoSlot (layer, k, g, numGates));
            for (int n = 0; n < numNoise; ++n)
                routed = routed || any (gateNoise[0], noiseSlot (layer, n, g, numGates)) || any (gateNoise[1], noiseSlot (layer, n, g, numGates));
            gateRouted[(size_t) (layer * numGates + g)] = routed ? 1 : 0;
        }
    }
}

// Marks the layers whose shared inputs changed since the last comparison. It may run only once per
// tick: it overwrites the previous values, so a second call would find nothing moved and clear the
// marks.
void SynthEngine::compareSharedInputs() noexcept
{
    if (routedSourcesStale)
        findRoutedSources();

    const float controllers[3] = { modWheel.getCurrent(), pitchBend.getCurrent(), pressure.getCurrent() };
    bool controllersMoved = settingsStepped;
    for (int i = 0; i < 3; ++i)
    {
        controllersMoved = controllersMoved || ! sameBits (controllers[i], previousControllers[i]);
        previousControllers[i] = controllers[i];
    }
    std::fill (sharedInputsMoved.begin(), sharedInputsMoved.end(), (uint8_t) (controllersMoved ? 1 : 0));

    // The wheel's vibrato reads the LFOs only while the wheel is off zero.
    const uint8_t lfoReads = controllers[0] != 0.0f ? 3 : 1;
    for (int l = 0; l < numLfos; ++l)
    {
        if (sameBits (lfoOutput[(size_t) l], previousLfoOutput[(size_t) l]))
            continue;
        previousLfoOutput[(size_t) l] = lfoOutput[(size_t) l];
        // A layer reached only by vibrato has flag 2. With the wheel at zero the mask is 1, and 2
        // & 1 = 0 leaves the layer unmarked. Once the wheel leaves zero, the controller comparison
        // above marks the layers anyway.
        for (int layer = 0; layer < numLayers; ++layer)
            if ((lfoRouted[(size_t) (layer * numLfos + l)] & lfoReads) != 0)
                sharedInputsMoved[(size_t) layer] = 1;
    }
    for (int g = 0; g < numGates; ++g)
    {
        if (sameBits (gateOutput[(size_t) g], previousGateOutput[(size_t) g]))
            continue;
        previousGateOutput[(size_t) g] = gateOutput[(size_t) g];
        for (int layer = 0; layer < numLayers; ++layer)
            sharedInputsMoved[(size_t) layer] |= gateRouted[(size_t) (layer * numGates + g)];
    }
}

// Tells whether a layer's matrix has to be evaluated, by gathering the inputs that belong to this
// voice and comparing them with those of its last evaluation. A different epoch or a moved shared
// input also forces it. The stored inputs are updated only when the answer is true, and the caller
// must then evaluate, or the change is lost.
bool SynthEngine::matrixInputsMoved (SynthVoice& voice, int layer) noexcept
{
    float* now = matrixScratch.data();
    now[0] = voice.glide.getCurrent();
    for (int e = 0; e < numEnvelopes; ++e)
        now[1 + e] = voice.envelopes[(size_t) e]->getOutput();
    const auto& target = *voice.layers[(size_t) layer];
    // The order is glide, envelopes, then the layer's own inputs. matrixScratch is shared by all
    // voices, so its contents hold only within this call.
    target.getControlInputs (now + 1 + numEnvelopes);
    const size_t count = (size_t) (1 + numEnvelopes + target.getNumControlInputs());

    float* last = voice.matrixInputs.data() + (size_t) (layer * matrixInputsPerLayer());
    const bool moved = voice.matrixEpochs[(size_t) layer] != matrixEpoch || sharedInputsMoved[(size_t) layer] != 0
                       || std::memcmp (now, last, count * sizeof (float)) != 0;
    if (moved)
    {
        std::memcpy (last, now, count * sizeof (float));
        voice.matrixEpochs[(size_t) layer] = matrixEpoch;
    }
    return moved;
}

// Glide and envelopes advance first, since the comparison and the matrix read their new values.
// While a layer's inputs stand still, it keeps the results of its last evaluation.
void SynthEngine::updateVoiceControl (SynthVoice& voice) noexcept
{
    voice.glide.advance();
    for (auto& env : voice.envelopes)
        env->advance();
    for (int l = 0; l < numLayers; ++l)
        if (matrixInputsMoved (voice, l))
            evaluateMatrix (voice, l);
}

void SynthEngine::voiceUpdate() noexcept
{
    // The shared inputs are compared at every tick at which some voice sounds. A voice starts
    // to sound only at a note event, between render calls, so within an epoch a voice evaluated
    // before has sounded at every tick since.
    bool compared = false;
    for (int v = 0; v < activeVoices; ++v)
    {
        auto& voice = *voices[(size_t) v];
        if (voice.isSounding())
        {
            if (! compared)
                compareSharedInputs();
            compared = true;
            updateVoiceControl (voice);
        }
    }
}

// Called once per run, at its first sample. The counter is 0 exactly where an update is due: with
// a divider of 4, at samples 0, 4, 8 and so on. The shared sources go first because the voices'
// matrices read their outputs.
void SynthEngine::controlTick() noexcept
{
    const int old = controlCounter;
    controlCounter = old + 1 < divider ? old + 1 : 0;
    if (old == 0)
    {
        globalUpdate();
        voiceUpdate();
    }
}

// Works out pitch, pulse width, pan, level, FM and filter values of one layer from its modulation
// sources and hands them to the layer. Note, pan, pulse width and Q are sums that start from a
// base; level and FM are products that start at 1. A value read here has to be covered by
// matrixInputsMoved, the shared comparison or the epoch, or its changes would be missed.
void SynthEngine::evaluateMatrix (SynthVoice& voice, int layer) noexcept
{
    auto& target = *voice.layers[(size_t) layer];
    const auto& settings = *layerSettings[(size_t) layer];
    const float* offsets = voice.randomOffsets.data() + layer * offsetsPerLayer();
    const float wheel = modWheel.getCurrent();
    const float bend = pitchBend.getCurrent();
    const float channelPressure = pressure.getCurrent();

    for (int e = 0; e < numEnvelopes; ++e)
        envelopeOutput[(size_t) e] = voice.envelopes[(size_t) e]->getOutput();

    for (int l = 0; l < numLfos; ++l)
    {
        const int x = lfoEnvelope[(size_t) l];
        // An LFO tied to an enabled envelope is scaled by this voice's envelope, so the same LFO
        // can have a different depth in each voice. Without one the scale is 1.
        lfoScale[(size_t) l] = (x >= 0 && x < numEnvelopes && envelopeEnabled[(size_t) x] != 0) ? envelopeOutput[(size_t) x] : 1.0f;
    }

    for (int k = 0; k < numVcos; ++k)
    {
        const auto& osc = settings.oscillators[(size_t) k];
        // An oscillator that is off gets neutral values and skips the sums.
        if (osc.waveform == 0)
        {
            target.updateOscillator (k, 0.0f, 0.0f, 0.0f, 1.0f);
            continue;
        }

        // Without key follow the oscillator stays at note 60, whatever key is played; modulation
        // still moves it from there.
        float note = (osc.keyFollow != 0 ? voice.glide.getCurrent() : 60.0f) + offsets[k];
        float pwm = 0.0f, pan = 0.0f, level = 1.0f, fm = 1.0f;

        for (int e = 0; e < numEnvelopes; ++e)
        {
            if (envelopeEnabled[(size_t) e] == 0)
                continue;
            const float E = envelopeOutput[(size_t) e];
            const size_t i = vcoSlot (layer, k, e, numEnvelopes);
            note += E * envVco[vcoNote][i];
            pwm += E * envVco[vcoPwm][i];
            pan += E * envVco[vcoPan][i];
            // An envelope amount blends between no effect and full control: amount 1 gives E
            // itself, amount 0 gives 1, and amount 0.5 with E = 0 gives 0.5.
            level *= 1.0f - envVco[vcoLevel][i] + envVco[vcoLevel][i] * E;
            fm *= 1.0f - envVco[vcoFm][i] + envVco[vcoFm][i] * E;
        }
        for (int g = 0; g < numGates; ++g)
        {
            if (gateActive[(size_t) g] == 0)
                continue;
            const float G = gateOutput[(size_t) g];
            const size_t i = vcoSlot (layer, k, g, numGates);
            note += G * gateVco[vcoNote][i];
            pwm += G * gateVco[vcoPwm][i];
            pan += G * gateVco[vcoPan][i];
            // Gates and LFOs swing around 1 instead: with amount 0.5, an output of 1 gives 1.5 and
            // -1 gives 0.5.
            level *= 1.0f + G * gateVco[vcoLevel][i];
            fm *= 1.0f + G * gateVco[vcoFm][i];
        }
        for (int l = 0; l < numLfos; ++l)
        {
            if (lfoActive[(size_t) l] == 0)
                continue;
            const float S = lfoScale[(size_t) l] * lfoOutput[(size_t) l];
            const size_t i = vcoSlot (layer, k, l, numLfos);
            note += S * lfoVco[vcoNote][i];
            pwm += S * lfoVco[vcoPwm][i];
            pan += S * lfoVco[vcoPan][i];
            level *= 1.0f + S * lfoVco[vcoLevel][i];
            fm *= 1.0f + S * lfoVco[vcoFm][i];
        }

        const size_t slot = (size_t) (layer * numVcos + k);
        note += bend * bendVco[slot];
        // With the wheel at zero these terms add nothing, and compareSharedInputs relies on their
        // being left out.
        if (wheel != 0.0f)
        {
            for (int l = 0; l < numLfos; ++l)
            {
                if (lfoActive[(size_t) l] == 0)
                    continue;
                const float m = lfoScale[(size_t) l];
                // The envelope scale enters squared, so vibrato comes in later than the direct LFO
                // amounts: at an envelope of 0.5 it has a quarter of its depth.
                note += m * m * lfoOutput[(size_t) l] * wheel * wheelVibrato[vcoSlot (layer, k, l, numLfos)];
            }
            pwm += wheel * wheelVcoPwm[slot];
        }
        // This stays outside the test for a zero wheel because it acts there too: wheel 0 gives 1
        // - amount, 0.5 leaves FM unchanged and 1 gives 1 + amount.
        if (wheelVcoFm[slot] != 0.0f)
            fm *= 1.0f + (2.0f * wheel - 1.0f) * wheelVcoFm[slot];

        target.updateOscillatorLevel (k, level, pan);
        target.updateOscillator (k, note, pwm, 0.0f, fm);
    }

    for (int n = 0; n < numNoise; ++n)
    {
        const auto& noise = settings.noiseSources[(size_t) n];
        // A source that is off or at level zero keeps its last values. When its level begins to
        // rise, settingsStepped forces an evaluation and the values are brought up to date.
        if (noise.type == 0 || ! (noise.level.getCurrent() > 0.0f))
            continue;

        float level = 1.0f, pan = 0.0f;
        for (int l = 0; l < numLfos; ++l)
        {
            if (lfoActive[(size_t) l] == 0)
                continue;
            const float S = lfoScale[(size_t) l] * lfoOutput[(size_t) l];
            const size_t i = noiseSlot (layer, n, l, numLfos);
            level *= 1.0f + S * lfoNoise[0][i];
            pan += S * lfoNoise[1][i];
        }
        for (int e = 0; e < numEnvelopes; ++e)
        {
            if (envelopeEnabled[(size_t) e] == 0)
                continue;
            const float E = envelopeOutput[(size_t) e];
            const size_t i = noiseSlot (layer, n, e, numEnvelopes);
            level *= envNoise[0][i] * E + 1.0f - envNoise[0][i];
            pan += E * envNoise[1][i];
        }
        for (int g = 0; g < numGates; ++g)
        {
            if (gateActive[(size_t) g] == 0)
                continue;
            const float G = gateOutput[(size_t) g];
            const size_t i = noiseSlot (layer, n, g, numGates);
            level *= 1.0f + G * gateNoise[0][i];
            pan += G * gateNoise[1][i];
        }

        // Noise always follows the key; it has no switch for that as the oscillators have.
        const float note = bend * bendNoise[(size_t) (layer * numNoise + n)] + voice.glide.getCurrent() + offsets[numVcos + n];
        target.updateNoiseLevel (n, level, pan);
        target.updateNoise (n, note, 0.0f);
    }

    target.updateAmpEnvelope();

    float cutoff = 0.0f, q = 0.0f;
    if (settings.filterType != 0)
    {
        // The sum starts from the random offset drawn at the note, without the note itself, so the
        // result is a shift and not an absolute pitch.
        float sumNote = offsets[numVcos + numNoise], sumQ = 0.0f;
        for (int e = 0; e < numEnvelopes; ++e)
        {
            if (envelopeEnabled[(size_t) e] == 0)
                continue;
            const float E = envelopeOutput[(size_t) e];
            const size_t i = vcfSlot (layer, e, numEnvelopes);
            sumNote += E * envVcf[0][i];
            sumQ += E * envVcf[1][i];
        }
        for (int g = 0; g < numGates; ++g)
        {
            if (gateActive[(size_t) g] == 0)
                continue;
            const float G = gateOutput[(size_t) g];
            const size_t i = vcfSlot (layer, g, numGates);
            sumNote += G * gateVcf[0][i];
            sumQ += G * gateVcf[1][i];
        }
        for (int l = 0; l < numLfos; ++l)
        {
            if (lfoActive[(size_t) l] == 0)
                continue;
            const float S = lfoScale[(size_t) l] * lfoOutput[(size_t) l];
            const size_t i = vcfSlot (layer, l, numLfos);
            sumNote += S * lfoVcf[0][i];
            sumQ += S * lfoVcf[1][i];
        }
        // Channel pressure acts on the filter alone; no other part of the matrix reads it. With
        // the filter off, both values stay 0.
        cutoff = wheel * wheelVcf[0][(size_t) layer] + sumNote + channelPressure * pressureVcf[0][(size_t) layer];
        q = wheel * wheelVcf[1][(size_t) layer] + sumQ + channelPressure * pressureVcf[1][(size_t) layer];
    }
    target.updateFilter (cutoff, q);
}

//==================================================================================================
// Audio

SynthEngine::MixKind SynthEngine::renderVoices (int count) noexcept
{
    // Renders count voice samples into mixBlock and says how to read them. silent and mono mean
    // that channel 0 holds the signal for all channels; channels means that each has its own. At
    // most blockCapacity samples fit.
    const int channels = numChannels;
    bool anySounding = false, allMono = true;
    for (int v = 0; v < activeVoices; ++v)
        for (auto& layer : voices[(size_t) v]->layers)
            if (! layer->getAmpEnvelope().isIdle())
            {
                anySounding = true;
                allMono = allMono && layer->rendersMono();
            }

    // Two equal channels are computed once: the layers add their one channel to channel 0.
    const bool mono = channels == 1 || (channels == 2 && allMono);
    // In the mono case the other channels are not cleared and keep samples of an earlier run, so a
    // caller must read them only when the result is MixKind::channels.
    std::fill_n (mixBlock.data(), count, 0.0f);
    if (! mono)
        for (int c = 1; c < channels; ++c)
            std::fill_n (mixBlock.data() + (size_t) c * blockCapacity, count, 0.0f);
    // With more than two channels silence is reported as channels, which is also right because all
    // of them were zeroed above.
    if (! anySounding)
        return mono ? MixKind::silent : MixKind::channels;

    // Voice by voice over the whole run: each sample still sums the layers in voice order, so
    // the mix is the same as sample by sample.
    for (int v = 0; v < activeVoices; ++v)
    {
        auto& voice = *voices[(size_t) v];
        for (int l = 0; l < numLayers; ++l)
            voice.layers[(size_t) l]->renderAdding (mixBlock.data(), blockCapacity, count, mono);
    }
    return mono ? MixKind::mono : MixKind::channels;
}

bool SynthEngine::decimatorChannelsEqual() const noexcept
{
    for (int c = 1; c < numChannels; ++c)
        if (! decimatorRun.channelsEqual (0, c))
            return false;
    return true;
}

// Renders one run with steady control values. Path 0 copies the mix at the plain rate, path 1
// filters an oversampled mix down, and path 2 holds reduced-rate samples and smooths them at the
// output rate. The path has to agree with rateFactor, as renderPath's caller ensures.
template <int Path>
void SynthEngine::renderRun (float* const* outputs, int first, int count) noexcept
{
    const int channels = numChannels;
    const float* const base = mixBlock.data();
    const auto block = [base] (int c) { return base + (size_t) c * blockCapacity; };

    if constexpr (Path == 0)
    {
        for (int done = 0; done < count;)
        {
            const int n = std::min (count - done, blockCapacity);
            const bool mono = renderVoices (n) != MixKind::channels;
            for (int c = 0; c < channels; ++c)
            {
                const float* in = block (mono ? 0 : c);
                for (int j = 0; j < n; ++j)
                    outputs[c][first + done + j] = flushTiny (in[j]);
                mix[(size_t) c] = in[n - 1];
            }
            done += n;
        }
    }
    else if constexpr (Path == 1)
    {
        const int factor = rateFactor;
        // n outputs need n * factor voice samples, which have to fit in mixBlock: a capacity of 64
        // and factor 4 give 16 outputs per chunk. The factor must therefore not exceed
        // blockCapacity.
        const int perChunk = std::max (1, blockCapacity / factor);
        for (int done = 0; done < count;)
        {
            const int n = std::min (count - done, perChunk);
            const MixKind kind = renderVoices (n * factor);
            float* out0 = outputs[0] + first + done;

            if (kind == MixKind::silent && decimatorRun.isClear())
            {
                // Zero in, zero state: the filter would give zeros and keep its state.
                for (int c = 0; c < channels; ++c)
                {
                    std::fill_n (outputs[c] + first + done, n, 0.0f);
                    mix[(size_t) c] = 0.0f;
                }
            }
            else if (kind != MixKind::channels && decimatorChannelsEqual())
            {
                // Equal inputs and equal states: one channel filtered, the others copy it.
                decimatorRun.decimate (block (0), out0, n, factor, 0);
                for (int j = 0; j < n; ++j)
                    out0[j] = flushTiny (out0[j]);
                for (int c = 1; c < channels; ++c)
                {
                    std::copy (out0, out0 + n, outputs[c] + first + done);
                    // The copied state keeps the other channels in step, so a later chunk with
                    // separate channels continues from the right delays.
                    decimatorRun.copyChannelState (0, c);
                }
                for (int c = 0; c < channels; ++c)
                    mix[(size_t) c] = out0[n - 1];
            }
            else if (channels == 2)
            {
                float* out1 = outputs[1] + first + done;
                // Both sides read block 0 when the mix is mono but the filter states still differ,
                // as after a panned note whose tail is ringing.
                decimatorRun.decimateStereo (block (0), block (kind != MixKind::channels ? 0 : 1), out0, out1, n, factor);
                for (int j = 0; j < n; ++j)
                {
                    out0[j] = flushTiny (out0[j]);
                    out1[j] = flushTiny (out1[j]);
                }
                mix[0] = out0[n - 1];
                mix[1] = out1[n - 1];
            }
            else
            {
                // Channel by channel: the channels' filter states are independent.
                for (int c = 0; c < channels; ++c)
                {
                    float* out = outputs[c] + first + done;
                    decimatorRun.decimate (block (kind != MixKind::channels ? 0 : c), out, n, factor, c);
                    mix[(size_t) c] = out[n - 1];
                    for (int j = 0; j < n; ++j)
                        out[j] = flushTiny (out[j]);
                }
            }
            done += n;
        }
    }
    else
    {
        const int period = -rateFactor;
        for (int done = 0; done < count;)
        {
            // The samples of this chunk that start a decimation period are rendered together.
            const int n = std::min (count - done, blockCapacity);
            int rendered = 0;
            // Counts ahead on a copy of the phase. With a period of 4, a phase of 3 and 6 samples,
            // the phases are 3, 0, 1, 2, 3, 0, so two voice samples are needed.
            for (int j = 0, phase = decimationPhase; j < n; ++j)
            {
                if (phase == 0)
                    ++rendered;
                if (++phase >= period)
                    phase = 0;
            }
            // If no period starts in this chunk, mixBlock is not read and the held values go on;
            // calling the kind mono then leaves the decision to the tests below.
            const MixKind kind = rendered > 0 ? renderVoices (rendered) : MixKind::mono;

            // Equal held values, equal new ones and equal states: one channel filtered.
            bool mono = kind != MixKind::channels && decimatorChannelsEqual();
            // The held values may still differ from an earlier stereo sample even when the new
            // ones are equal, and they feed the filter until the next period begins.
            for (int c = 1; c < channels && mono; ++c)
                mono = mix[(size_t) c] == mix[0];
            const int computed = mono ? 1 : channels;

            int next = 0;
            for (int j = 0; j < n; ++j)
            {
                if (decimationPhase == 0)
                {
                    for (int c = 0; c < computed; ++c)
                        mix[(size_t) c] = block (kind != MixKind::channels ? 0 : c)[next];
                    ++next;
                }
                // The filter runs for each output sample, also where the held value repeats; that
                // is what rounds off the steps.
                for (int c = 0; c < computed; ++c)
                    outputs[c][first + done + j] = flushTiny (decimatorRun.processSample (mix[(size_t) c], c));
                if (++decimationPhase >= period)
                    decimationPhase = 0;
            }
            if (mono)
                for (int c = 1; c < channels; ++c)
                {
                    std::copy (outputs[0] + first + done, outputs[0] + first + done + n, outputs[c] + first + done);
                    decimatorRun.copyChannelState (0, c);
                    mix[(size_t) c] = mix[0];
                }
            done += n;
        }
    }
}

// Takes the short way when neither voices nor filter can produce sound, and returns false, with
// nothing changed, when they can. Testing the voices once is enough, since only a note event can
// start one and those come between render calls.
bool SynthEngine::renderSilence (float* const* outputs, int numSamples, int startSample) noexcept
{
    for (int v = 0; v < activeVoices; ++v)
        if (voices[(size_t) v]->isSounding())
            return false;
    // Oversampled, the decimator must hold no state; reduced, neither may the held mix.
    if (rateFactor >= 2 && ! decimatorRun.isClear())
        return false;
    if (rateFactor <= -2)
    {
        if (! decimatorRun.isClear())
            return false;
        for (int c = 0; c < numChannels; ++c)
            if (mix[(size_t) c] != 0.0f)
                return false;
    }

    // Nothing sounds and nothing rings: zeros out, and only the control rate moves on.
    const int end = startSample + numSamples;
    for (int i = startSample; i < end;)
    {
        // The same stepping as in renderPath, so LFOs and gates are where they would be after full
        // rendering and the next note meets them there.
        controlTick();
        i += 1 + countToNextTick (end - i - 1);
    }
    for (int c = 0; c < numChannels; ++c)
    {
        std::fill_n (outputs[c] + startSample, numSamples, 0.0f);
        mix[(size_t) c] = 0.0f;
    }
    // Moves the phase on as the sample loop would have: period 4, phase 3 and 6 samples give 9 % 4
    // = 1.
    if (rateFactor <= -2)
        decimationPhase = (int8_t) ((decimationPhase + numSamples) % -rateFactor);
    return true;
}

// Follows a controlTick call and skips the samples that need no update, at most limit of them.
// With a divider of 32 the counter is 1 after a tick, so a limit of 100 gives 31 and a run of 32.
// A limit of 9 gives 9 and leaves the counter at 10, from where the next call goes on.
int SynthEngine::countToNextTick (int limit) noexcept
{
    // The samples after a tick up to the next one only count the control counter on.
    if (controlCounter == 0)
        return 0;
    const int toTick = divider - controlCounter;
    const int counted = std::min (limit, toTick);
    controlCounter = counted == toTick ? 0 : controlCounter + counted;
    return counted;
}

// Alternates between controlTick and one run. Runs never cross a control tick, so the division of
// the sound into ticks does not depend on the host's block sizes.
template <int Path>
void SynthEngine::renderPath (float* const* outputs, int numSamples, int startSample) noexcept
{
    const int end = startSample + numSamples;

    for (int i = startSample; i < end;)
    {
        controlTick();

        // The samples up to the next control tick only count; they are rendered as one run.
        const int run = 1 + countToNextTick (end - i - 1);

        renderRun<Path> (outputs, i, run);
        i += run;
    }
}

// Renders numSamples into outputs from startSample on, overwriting what is there. The preparations
// come before the early return, so table building goes on even in a call without samples or
// outputs.
void SynthEngine::render (float* const* outputs, int numSamples, int startSample) noexcept
{
    // Settings and matrix amounts may have changed since the last call.
    startMatrixEpoch();
    routedSourcesStale = true;

    settingsGliding = false;
    for (auto& s : layerSettings)
        settingsGliding = settingsGliding || s->anyRampRunning();

    // The lower limit of 0 matters: -1 is the value with which finishPendingTables asks for the
    // whole build at once.
    bank.update (std::max (0, numSamples));

    lastRenderSilent = true;
    if (numSamples <= 0 || outputs == nullptr)
        return;

    lastRenderSilent = renderSilence (outputs, numSamples, startSample);
    if (! lastRenderSilent)
    {
        if (rateFactor >= 2)
            renderPath<1> (outputs, numSamples, startSample);
        else if (rateFactor <= -2)
            renderPath<2> (outputs, numSamples, startSample);
        else
            renderPath<0> (outputs, numSamples, startSample);
    }

    // Once every voice has been silent for a while the decimator's ringing has died away far
    // below audibility; clearing it then keeps its decaying state from turning subnormal.
    bool anySounding = false;
    for (int v = 0; v < activeVoices && ! anySounding; ++v)
        anySounding = voices[(size_t) v]->isSounding();
    if (anySounding)
    {
        silentSamples = 0;
    }
    else if (silentSamples < decimatorSettleSamples)
    {
        // The reset also makes isClear true again. Until then an oversampled or reduced engine
        // keeps filtering its tail; afterwards renderSilence can take over.
        silentSamples += numSamples;
        if (silentSamples >= decimatorSettleSamples)
        {
            decimator.reset();
            decimatorRun.reset();
        }
    }
}

// Returns the highest output among the active voices, as a single readout for many envelopes. It
// is never below 0, and 0 for a disabled or unknown envelope.
float SynthEngine::getEnvelopeLevel (int envelope) const noexcept
{
    if (! validEnvelope (envelope) || envelopeEnabled[(size_t) envelope] == 0)
        return 0.0f;
    float highest = 0.0f;
    for (int v = 0; v < activeVoices; ++v)
        highest = std::max (highest, voices[(size_t) v]->envelopes[(size_t) envelope]->getOutput());
    return highest;
}

bool SynthEngine::isEnvelopeEnabled (int envelope) const noexcept
{
    return validEnvelope (envelope) && envelopeEnabled[(size_t) envelope] != 0;
}

//==================================================================================================
// Matrix setters

#define KR_VCO_SETTER(name, array, count, valid)                                  \
    void SynthEngine::name (int layer, int vco, int source, float value) noexcept \
    {                                                                             \
        if (validLayer (layer) && validVco (vco) && valid (source))               \
            array[vcoSlot (layer, vco, source, count)] = value;                   \
    }

// These setters ignore indices out of range. They do not mark a layer as changed; a new amount is
// taken up because render starts a new epoch and has the routing flags worked out again.
KR_VCO_SETTER (setLfoVcoNote, lfoVco[vcoNote], numLfos, validLfo)
KR_VCO_SETTER (setLfoVcoPwm, lfoVco[vcoPwm], numLfos, validLfo)
KR_VCO_SETTER (setLfoVcoFm, lfoVco[vcoFm], numLfos, validLfo)
KR_VCO_SETTER (setLfoVcoLevel, lfoVco[vcoLevel], numLfos, validLfo)
KR_VCO_SETTER (setLfoVcoPan, lfoVco[vcoPan], numLfos, validLfo)
KR_VCO_SETTER (setEnvVcoNote, envVco[vcoNote], numEnvelopes, validEnvelope)
KR_VCO_SETTER (setEnvVcoPwm, envVco[vcoPwm], numEnvelopes, validEnvelope)
KR_VCO_SETTER (setEnvVcoFm, envVco[vcoFm], numEnvelopes, validEnvelope)
KR_VCO_SETTER (setEnvVcoLevel, envVco[vcoLevel], numEnvelopes, validEnvelope)
KR_VCO_SETTER (setEnvVcoPan, envVco[vcoPan], numEnvelopes, validEnvelope)
KR_VCO_SETTER (setGateVcoNote, gateVco[vcoNote], numGates, validGate)
KR_VCO_SETTER (setGateVcoPwm, gateVco[vcoPwm], numGates, validGate)
KR_VCO_SETTER (setGateVcoFm, gateVco[vcoFm], numGates, validGate)
KR_VCO_SETTER (setGateVcoLevel, gateVco[vcoLevel], numGates, validGate)
KR_VCO_SETTER (setGateVcoPan, gateVco[vcoPan], numGates, validGate)
KR_VCO_SETTER (setWheelVibrato, wheelVibrato, numLfos, validLfo)
#undef KR_VCO_SETTER

#define KR_NOISE_SETTER(name, array, count, valid)                                  \
    void SynthEngine::name (int layer, int noise, int source, float value) noexcept \
    {                                                                               \
        if (validLayer (layer) && validNoise (noise) && valid (source))             \
            array[noiseSlot (layer, noise, source, count)] = value;                 \
    }

KR_NOISE_SETTER (setLfoNoiseLevel, lfoNoise[0], numLfos, validLfo)
KR_NOISE_SETTER (setLfoNoisePan, lfoNoise[1], numLfos, validLfo)
KR_NOISE_SETTER (setEnvNoiseLevel, envNoise[0], numEnvelopes, validEnvelope)
KR_NOISE_SETTER (setEnvNoisePan, envNoise[1], numEnvelopes, validEnvelope)
KR_NOISE_SETTER (setGateNoiseLevel, gateNoise[0], numGates, validGate)
KR_NOISE_SETTER (setGateNoisePan, gateNoise[1], numGates, validGate)
#undef KR_NOISE_SETTER

#define KR_VCF_SETTER(name, array, count, valid)                         \
    void SynthEngine::name (int layer, int source, float value) noexcept \
    {                                                                    \
        if (validLayer (layer) && valid (source))                        \
            array[vcfSlot (layer, source, count)] = value;               \
    }

KR_VCF_SETTER (setLfoVcfNote, lfoVcf[0], numLfos, validLfo)
KR_VCF_SETTER (setLfoVcfQ, lfoVcf[1], numLfos, validLfo)
KR_VCF_SETTER (setEnvVcfNote, envVcf[0], numEnvelopes, validEnvelope)
KR_VCF_SETTER (setEnvVcfQ, envVcf[1], numEnvelopes, validEnvelope)
KR_VCF_SETTER (setGateVcfNote, gateVcf[0], numGates, validGate)
KR_VCF_SETTER (setGateVcfQ, gateVcf[1], numGates, validGate)
#undef KR_VCF_SETTER

#define KR_PER_VCO_SETTER(name, array)                                \
    void SynthEngine::name (int layer, int vco, float value) noexcept \
    {                                                                 \
        if (validLayer (layer) && validVco (vco))                     \
            array[(size_t) (layer * numVcos + vco)] = value;          \
    }

KR_PER_VCO_SETTER (setWheelVcoPwm, wheelVcoPwm)
KR_PER_VCO_SETTER (setWheelVcoFm, wheelVcoFm)
KR_PER_VCO_SETTER (setBendVcoNote, bendVco)
KR_PER_VCO_SETTER (setRandomVcoNote, randomVco)
#undef KR_PER_VCO_SETTER

#define KR_PER_NOISE_SETTER(name, array)                                \
    void SynthEngine::name (int layer, int noise, float value) noexcept \
    {                                                                   \
        if (validLayer (layer) && validNoise (noise))                   \
            array[(size_t) (layer * numNoise + noise)] = value;         \
    }

KR_PER_NOISE_SETTER (setBendNoiseNote, bendNoise)
KR_PER_NOISE_SETTER (setRandomNoiseNote, randomNoise)
#undef KR_PER_NOISE_SETTER

#define KR_PER_LAYER_SETTER(name, array)                     \
    void SynthEngine::name (int layer, float value) noexcept \
    {                                                        \
        if (validLayer (layer))                              \
            array[(size_t) layer] = value;                   \
    }

KR_PER_LAYER_SETTER (setWheelVcfNote, wheelVcf[0])
KR_PER_LAYER_SETTER (setWheelVcfQ, wheelVcf[1])
KR_PER_LAYER_SETTER (setPressureVcfNote, pressureVcf[0])
KR_PER_LAYER_SETTER (setPressureVcfQ, pressureVcf[1])
KR_PER_LAYER_SETTER (setRandomVcfNote, randomVcf)
#undef KR_PER_LAYER_SETTER

void SynthEngine::setLfoLfoSpeed (int lfo, int sourceLfo, float value) noexcept
{
    // The first index is the LFO being modulated, the second the source. The amount is in octaves:
    // 1 with a source output of 1 doubles the speed.
    if (validLfo (lfo) && validLfo (sourceLfo))
        lfoSpeed[(size_t) (lfo * numLfos + sourceLfo)] = value;
}

void SynthEngine::setWheelLfoSpeed (int lfo, float value) noexcept
{
    if (validLfo (lfo))
        wheelLfoSpeed[(size_t) lfo] = value;
}

//==================================================================================================
// LFO setters

void SynthEngine::setLfoWaveform (int lfo, int waveform) noexcept
{
    // Type 0 switches the LFO off: globalUpdate then gives it output 0 and the matrix leaves it
    // out.
    if (validLfo (lfo))
        lfos[(size_t) lfo]->setType (std::clamp (waveform, 0, 29));
}

void SynthEngine::setLfoFrequency (int lfo, float hz) noexcept
{
    if (! validLfo (lfo))
        return;
    auto& l = *lfos[(size_t) lfo];
    l.setFrequency (hz);
    // The smoother follows fast LFOs instead of rounding them off at its own 80 Hz.
    const float cutoff = std::max (250.0f, 2.0f * hz);
    // The cutoff is 250 Hz up to a speed of 125 Hz and twice the speed above: 200 Hz gives 400.
    // The smoother is set again only when this changes.
    if (! kr::approximatelyEqual (cutoff, lfoSmoothingCutoff[(size_t) lfo]))
    {
        lfoSmoothingCutoff[(size_t) lfo] = cutoff;
        l.setSmoothingFrequency (cutoff);
    }
}

void SynthEngine::setLfoPhaseOffset (int lfo, float cycles) noexcept
{
    if (validLfo (lfo))
        lfos[(size_t) lfo]->setPhaseOffset (cycles);
}

void SynthEngine::setLfoDelay (int lfo, float seconds) noexcept
{
    if (validLfo (lfo))
        lfos[(size_t) lfo]->setDelayTime (seconds);
}

void SynthEngine::setLfoUnipolar (int lfo, bool on) noexcept
{
    if (validLfo (lfo))
        lfos[(size_t) lfo]->setUnipolar (on);
}

void SynthEngine::setLfoCycles (int lfo, float cycles) noexcept
{
    if (validLfo (lfo))
        lfos[(size_t) lfo]->setOneShot (cycles);
}

void SynthEngine::setLfoPhase (int lfo, double cycles) noexcept
{
    if (validLfo (lfo))
        lfos[(size_t) lfo]->setPosition (cycles);
}

void SynthEngine::setLfoKeySync (int lfo, bool on) noexcept
{
    if (validLfo (lfo))
        lfoKeySync[(size_t) lfo] = on ? 1 : 0;
}

void SynthEngine::setLfoEnvelope (int lfo, int envelope) noexcept
{
    // Negative values all become -1, no envelope; an index past the last envelope is ignored and
    // the old choice stays.
    if (validLfo (lfo) && envelope < numEnvelopes)
        lfoEnvelope[(size_t) lfo] = std::max (-1, envelope);
}

//==================================================================================================
// Envelope setters

void SynthEngine::setEnvelopeEnabled (int envelope, bool on) noexcept
{
    if (! validEnvelope (envelope))
        return;
    // Switching off also stops the envelope in all voices, since the matrix no longer reads it and
    // an old course should not continue when it is switched on again.
    envelopeEnabled[(size_t) envelope] = on ? 1 : 0;
    if (! on)
        for (auto& voice : voices)
            voice->envelopes[(size_t) envelope]->stop();
}

// Writes to the envelope of each voice, active or not, so that it does not matter which voice a
// later note gets.
#define KR_ENV_SETTER(name, call, type)                        \
    void SynthEngine::name (int envelope, type value) noexcept \
    {                                                          \
        if (! validEnvelope (envelope))                        \
            return;                                            \
        for (auto& voice : voices)                             \
            voice->envelopes[(size_t) envelope]->call (value); \
    }

KR_ENV_SETTER (setEnvDelay, setDelayTime, float)
KR_ENV_SETTER (setEnvAttack, setAttackTime, float)
KR_ENV_SETTER (setEnvDecay, setDecayTime, float)
KR_ENV_SETTER (setEnvSustain, setSustainValue, float)
KR_ENV_SETTER (setEnvRelease, setReleaseTime, float)
KR_ENV_SETTER (setEnvLooping, setLooping, bool)
#undef KR_ENV_SETTER

//==================================================================================================
// Gate setters

void SynthEngine::setGateKeySync (int gate, bool on) noexcept
{
    if (validGate (gate))
        gateKeySync[(size_t) gate] = on ? 1 : 0;
}

void SynthEngine::setGateEnabled (int gate, bool on) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setEnabled (on);
}

void SynthEngine::setGateLength (int gate, int steps) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setLength (steps);
}

void SynthEngine::setGateSlope (int gate, float slope) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setSlope (slope);
}

void SynthEngine::setGateDuty (int gate, float duty) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setDuty (duty);
}

void SynthEngine::setGateStepLevel (int gate, int step, float level) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setStepLevel (step, level);
}

void SynthEngine::setGateStepShape (int gate, int step, int shape) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setStepShape (step, shape);
}

void SynthEngine::setGateFrequency (int gate, float hz) noexcept
{
    // The gate stores this as a phase step per control tick; updateRates converts it when the
    // control rate changes.
    if (validGate (gate))
        gates[(size_t) gate]->setFrequency (hz);
}

void SynthEngine::setGatePhase (int gate, double x) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->setPhase (x);
}

void SynthEngine::resetGatePhase (int gate) noexcept
{
    if (validGate (gate))
        gates[(size_t) gate]->resetPhase();
}

//==================================================================================================
// Layer settings and readouts

LayerSettings* SynthEngine::getLayerSettings (int layer) noexcept
{
    return validLayer (layer) ? layerSettings[(size_t) layer].get() : nullptr;
}

void SynthEngine::setVcoWaveform (int layer, int vco, int waveform) noexcept
{
    if (! validLayer (layer) || ! validVco (vco))
        return;
    // Clamping comes before the cast, which would turn 256 into 0. The id goes to two places that
    // have to agree: evaluateMatrix reads it from the settings, and the bank builds the tables for
    // it. Until render has built them, the oscillator is silent.
    const auto id = (uint8_t) std::clamp (waveform, 0, 255);
    layerSettings[(size_t) layer]->oscillators[(size_t) vco].waveform = id;
    bank.setWaveform (layer, vco, id);
}

float SynthEngine::getLfoDisplayValue (int lfo) const noexcept
{
    if (! validLfo (lfo) || lfos[(size_t) lfo]->getType() == 0)
        return 0.0f;
    // Shows the LFO as the matrix would apply it, but with the highest envelope among the voices,
    // because the real scale differs from voice to voice.
    const float s = lfos[(size_t) lfo]->getOutput();
    const int x = lfoEnvelope[(size_t) lfo];
    return x >= 0 && isEnvelopeEnabled (x) ? s * getEnvelopeLevel (x) : s;
}

int SynthEngine::getGateStep (int gate) const noexcept
{
    return validGate (gate) ? gates[(size_t) gate]->getStepIndex() : 0;
}

float SynthEngine::getGateOutput (int gate) const noexcept
{
    // A disabled gate still holds its last output, so 0 is returned for it explicitly.
    return validGate (gate) && gates[(size_t) gate]->isEnabled() ? gates[(size_t) gate]->getOutput() : 0.0f;
}

CDSP::LFO* SynthEngine::getLfo (int lfo) noexcept
{
    return validLfo (lfo) ? lfos[(size_t) lfo].get() : nullptr;
}

StepGate* SynthEngine::getGate (int gate) noexcept
{
    return validGate (gate) ? gates[(size_t) gate].get() : nullptr;
}

SynthVoice* SynthEngine::getVoice (int voice) noexcept
{
    // Voices beyond the active count can be reached too. The engine keeps ownership, and an index
    // out of range gives a null pointer.
    return voice >= 0 && voice < numVoices ? voices[(size_t) voice].get() : nullptr;
}
