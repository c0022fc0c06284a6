/*
 * Turns MIDI and parameter values into mono or stereo audio. The constructor builds the DSP
 * objects, then the parameters, then the program store that works on them. In a block the song
 * position is refreshed first, because the LFO, gate and delay settings are computed from it; then
 * the parameters are pushed, on-screen and host MIDI are merged, and the arpeggiator may replace
 * the result. The engine renders between events into the host's buffer, which chorus, reverb,
 * delay, master gain and limiter then process in place. The appliers read the shared slots table
 * through value, stepOf and isOn, and leave what the editor shows in the readouts. prepareToPlay
 * has to set rate and channel count before the first block.
 */
#include "BassoriaProcessor.h"

#include "BassoriaBinaryData.h"
#include "editor/BassoriaEditor.h"

#include <core/ApproximatelyEqual.h>
#include <core/HostPlatform.h>
#include <dsp/FastMath.h>

#include <cmath>
#include <string>

using namespace BassoriaSlots;

namespace
{
// Approximate comparison, so float noise in a parameter value does not count as a change and
// trigger a filter or delay-length update.
bool differs (float a, float b) noexcept
{
    return ! kr::approximatelyEqual (a, b);
}

// Copies the embedded bytes using their explicit size, which gives a terminated string. The static
// is built on first use and then kept, so the pointer getDefaultBank takes from it stays valid
// while the plugin runs.
const std::string& defaultBankText()
{
    static const std::string text (BassoriaData::DefaultBank_xml, (size_t) BassoriaData::DefaultBank_xmlSize);
    return text;
}
} // namespace

const char* BassoriaProcessor::getDefaultBank()
{
    return defaultBankText().c_str();
}

BassoriaProcessor::BassoriaProcessor()
    : PluginProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    makeVcoWaveformChoices (vcoWaveformChoices);
    makeNoiseTypeChoices (noiseTypeChoices);
    makeVcfTypeChoices (vcfTypeChoices);

    const int channels = juce::jmin (2, getMainBusNumOutputChannels());

    engine = std::make_unique<SynthEngine> (5, 1, numOscillators, 1, numLfos, 1, numGateSteps, 1, channels, 2);
    chorus = std::make_unique<ChorusEffect> (channels, 2);
    reverb = std::make_unique<ReverbEffect> (channels, 2);
    delay = std::make_unique<DelayEffect> (channels, 2);
    masterGain = std::make_unique<LinearRamp>();
    masterGain->resetToUnity();
    limiter = std::make_unique<PeakLimiter> (channels);
    // A provisional rate, since the host has not given one yet; it lets the limiter state a
    // latency for the report at the end of the constructor. configureDsp later replaces this rate
    // and the attack time.
    limiter->setSampleRate (44100.0f);
    limiter->setEnabled (true);
    limiter->setCeiling (1.0f);
    limiter->setAttackTime (0.02f);
    limiter->setReleaseTime (0.6f);
    limiter->setHoldTime (0.01f);
    limiter->prepare();
    limiter->reset();
    arpeggiator = std::make_unique<Arpeggiator> (numArpNotes, 0.0005);

    BassoriaParameterTable::createParameters (*this, slots);
    BassoriaParameterTable::attachValueLabels (slots);

    readouts.limiterMeter.setDefaultLevel (1.0f);
    readouts.limiterMeter.reset();

    StateSetup setup;
    setup.pluginCode = pluginCode;
    setup.manufacturerCode = manufacturerCode;
    setup.numPrograms = numPrograms;
    setup.defaultEditorWidth = 1150;
    setup.defaultEditorHeight = 430;
    setup.defaultColourTheme = 24;
    setup.defaultBank = getDefaultBank();
    setup.factoryZip = BassoriaData::BassoriaFactory_zip;
    setup.factoryZipSize = BassoriaData::BassoriaFactory_zipSize;
    // A bank chunk must be a bank: "ProgramData" and other roots load nothing here.
    setup.bankChunks = BankChunks::bankRootOnly;
    // Needs the finished slots table: it receives the raw slot array and its size, so
    // createParameters must already have run.
    createPluginState (setup, slots.data(), (int) slots.size()).installFactoryPresets (false);

    // Made once the parameters can be found by slot.
    randomizer = PatchRandomizer::createForProcessor (*this);

    readouts.hostTempoKnown = getHostCategory() != 0;
    reportLatency (currentLatency());

    // Reserves storage in advance, so that gathering on-screen events in processBlock does not
    // normally have to grow the buffer on the audio thread.
    onScreenMidi.ensureSize (8192);
    // Registered last, when the arpeggiator that audioProcessorChanged uses exists; the destructor
    // removes the listener before anything else.
    addListener (this);

    readouts.gateDisplayStep = 0;
    readouts.lfoDisplay[0] = 0.0f;
    readouts.lfoDisplay[1] = 0.0f;
    readouts.envelopeDisplay = 0.0f;
}

// The listener goes first, so that no late program-change callback can reach the arpeggiator after
// it has been destroyed.
BassoriaProcessor::~BassoriaProcessor()
{
    removeListener (this);
    arpeggiator.reset();
    limiter.reset();
    masterGain.reset();
    delay.reset();
    reverb.reset();
    chorus.reset();
    engine.reset();
    randomizer.reset();
}

juce::StringArray BassoriaProcessor::getAlternateDisplayNames() const
{
    return { getName(), "KR Bassoria", "Bassoria", "KR BR" };
}

juce::Array<PluginParameter*> BassoriaProcessor::getGateParameters (int gateIndex) const
{
    juce::Array<PluginParameter*> list;
    if (gateIndex != 0)
        return list;
    // Walks the slot numbers from gateEnable to gateDuty inclusive, so it relies on these slots
    // being consecutive and in editor order. A slot inserted between them would appear in this
    // list too.
    for (int s = gateEnable; s <= gateDuty; ++s)
        list.add (slots[(size_t) s]);
    for (int p = 0; p < numGateSteps; ++p)
        list.add (slots[(size_t) gateStep (gateStepShape, p)]);
    for (int p = 0; p < numGateSteps; ++p)
        list.add (slots[(size_t) gateStep (gateStepLevel, p)]);
    return list;
}

bool BassoriaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* BassoriaProcessor::createEditor()
{
    return new BassoriaEditor (*this);
}

// Of all the stages, only the limiter's delay is counted. Whatever changes the limiter's rate,
// attack time or enabled state should therefore be followed by a new report.
int BassoriaProcessor::currentLatency() const noexcept
{
    return limiter->getLatencySamples();
}

//==============================================================================
void BassoriaProcessor::configureDsp (float fs, int n)
{
    // Sets rates and channel counts but leaves most signal state alone; prepareToPlay does the
    // resets afterwards. With more than two channels the engine keeps its previous count, while
    // the effects are capped at two.
    engine->setSampleRate (fs);
    if (n <= 2)
        engine->setNumChannels (n);

    readouts.outputMeter.setSampleRate (fs);
    // The meter is resized and cleared only when its usable channel count really changes, so an
    // unchanged layout keeps its reading here.
    if (juce::jmin (n, readouts.outputMeter.getMaxChannels()) != readouts.outputMeter.getNumChannels())
    {
        readouts.outputMeter.setNumChannels (juce::jmin (n, readouts.outputMeter.getMaxChannels()));
        readouts.outputMeter.reset();
    }

    chorus->setSampleRate (fs);
    chorus->setNumChannels (juce::jmin (n, 2));
    // The floor of 1 keeps a rate of zero out of the reverb; the limiter below gets the same
    // floor.
    reverb->setSampleRate (juce::jmax (1.0f, fs));
    reverb->setNumChannels (juce::jmin (n, 2));
    delay->setSampleRate (fs);
    delay->setNumChannels (juce::jmin (n, 2));

    // A ramp of 15 ms in samples. The added 0.05 absorbs float error just below a whole number but
    // does not round to nearest: 48000 gives 720, and 44100 gives 661.55, cut to 661.
    masterGain->setRampLength ((int) (fs * 0.015f + 0.05f));

    limiter->setSampleRate (juce::jmax (1.0f, fs));
    limiter->setNumChannels (n);
    // Replaces the 0.02 set in the constructor, so the latency must be read again after this call,
    // as prepareToPlay does.
    limiter->setAttackTime (0.008f);

    readouts.limiterMeter.setSampleRate (fs);
    if (readouts.limiterMeter.getNumChannels() != 1)
    {
        readouts.limiterMeter.setNumChannels (1);
        readouts.limiterMeter.reset();
    }
}

// The order matters: configure for the new rate, push the parameters, then reset the signal state.
// The lock keeps a running block from seeing the objects half configured.
void BassoriaProcessor::prepareToPlay (double sampleRate, int)
{
    {
        const juce::ScopedLock sl (getCallbackLock());

        const int n = getMainBusNumOutputChannels();
        configureDsp ((float) sampleRate, n);
        applyParameters();
        // Comes after applyParameters, which may just have chosen new waveforms, and before the
        // reset, so the first block starts with this work done.
        engine->finishPendingTables();
        PositionInfoProcessor::reset();
        engine->reset();

        keyboardState.reset();
        controllerState.reset();

        readouts.outputMeter.reset();
        chorus->reset();
        reverb->reset();
        delay->reset();
        // applyParameters has just set the target from the master level; jumping to it avoids a
        // fade from the old gain at the start of playback.
        masterGain->jumpToTarget();
        limiter->reset();
        readouts.limiterMeter.reset();
        arpeggiator->reset();
        CpuLoadMeter::reset();
    }

    // Told outside the lock: the host may call back into the processor.
    reportLatency (currentLatency());
}

// Clears the sounding state but, unlike prepareToPlay, leaves rates, parameters, the song position
// and the on-screen keyboard and controller state as they are.
void BassoriaProcessor::reset()
{
    const juce::ScopedLock sl (getCallbackLock());

    engine->reset();
    readouts.outputMeter.reset();
    chorus->reset();
    reverb->reset();
    delay->reset();
    masterGain->jumpToTarget();
    limiter->reset();
    readouts.limiterMeter.reset();
    arpeggiator->reset();
    CpuLoadMeter::reset();
}

// Frees nothing: the DSP objects live until the destructor, so a later prepareToPlay can configure
// them again without creating them.
void BassoriaProcessor::releaseResources()
{
    reset();
}

//==============================================================================
void BassoriaProcessor::afterStateLoad()
{
    // The new values go in first and the reset follows, so notes started with the previous patch
    // do not carry on with the new one.
    applyParameters();
    engine->reset();
}

// A program change marks the arpeggiator as changed, which sends the next block through it even
// when it is switched off. That is how notes held across the change get released.
void BassoriaProcessor::audioProcessorChanged (juce::AudioProcessor* processor, const juce::AudioProcessorListener::ChangeDetails& details)
{
    if (processor == this && details.programChanged)
        arpeggiator->markChanged();
}

//==============================================================================
void BassoriaProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Position and tempo are kept up to date during bypass. The engine is not called, so its
    // voices do not advance; audio and MIDI both leave empty.
    readouts.hostTempoKnown = updatePositionInfo (getPlayHead(), getSampleRate(), buffer.getNumSamples(), value (BassoriaSlots::bpm));
    buffer.clear();
    midi.clear();
}

void BassoriaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const ScopedBlock denormalMode (*this);
    beginBlock();

    const int numSamples = buffer.getNumSamples();
    // A synthesizer has no input: whatever the host left in the buffer goes.
    // The write pointers are taken after clearing, which marks it as not clear.
    buffer.clear();
    auto* const* channels = buffer.getArrayOfWritePointers();

    // Must come before applyParameters, which uses the tempo and time found here. The qualified
    // name makes sure the slot is meant and not an inherited member called bpm.
    readouts.hostTempoKnown.exchange (updatePositionInfo (getPlayHead(), getSampleRate(), numSamples, value (BassoriaSlots::bpm)));
    readouts.songPositionBeats.exchange (getPpqPosition());

    applyParameters();

    onScreenMidi.clear();
    // On-screen events are collected first, with injection on. A JUCE keyboard state drops its
    // queued events at the end of any such call, so running the host pass first would lose them.
    // The host passes use false: they only let the on-screen state follow the incoming MIDI and
    // add nothing to it.
    keyboardState.processNextMidiBuffer (onScreenMidi, 0, numSamples, true);
    controllerState.processNextMidiBuffer (onScreenMidi, numSamples, true);
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, false);
    controllerState.processNextMidiBuffer (midi, numSamples, false);
    midi.addEvents (onScreenMidi, 0, numSamples, 0);

    // The arpeggiator turns held keys into pattern notes; a pending change makes
    // it start the block with All Notes Off on every channel.
    const juce::MidiBuffer* driving = &midi;
    // A pending change also takes this path when the arpeggiator is off, because switching it off
    // must still release the notes it started.
    if (arpeggiator->isEnabled() || arpeggiator->isChangePending())
        driving = &arpeggiator->process (getBpm(), getPpqPosition(), midi, numSamples, getSampleRate());

    // The engine renders only when the buffer holds every channel it expects.
    const bool channelsFit = buffer.getNumChannels() >= engine->getNumChannels();
    // Starts true and stays true only while all rendered pieces report silence; one sounding piece
    // makes the whole block count as sounding.
    bool engineSilent = true;
    // Example for a block of 256 with events at 10, 50 and 200: 10 samples are rendered and the
    // first event applied; the second is only 40 further on, so it is applied at once; then 190
    // samples, the third event, and the last 56. Events are handled even when the channels do not
    // fit, so notes and controllers stay current without sound.
    renderCutAtEvents (
        *driving, numSamples,
        [this, channels, channelsFit, &engineSilent] (int start, int count)
        {
            if (channelsFit)
            {
                engine->render (channels, count, start);
                engineSilent = engineSilent && engine->wasLastRenderSilent();
            }
        },
        [this] (const juce::MidiMessageMetadata& event)
        { handleMidiMessage (event.getMessage()); });

    // Leaves just the on-screen events as the plugin's MIDI output; host input and arpeggiator
    // notes are not passed on. It has to wait until rendering is over, because driving may point
    // at midi. The swapped-out events are cleared at the start of the next block.
    midi.swapWith (onScreenMidi);

    if (channelsFit)
    {
        const int numChannels = engine->getNumChannels();
        chorus->process (channels, channels, numSamples);
        reverb->process (channels, channels, numSamples);
        delay->process (channels, channels, numSamples);
        // Zeros from the engine through effects that are all off are zeros still: a resting
        // gain has nothing to scale.
        const bool bufferSilent = engineSilent && ! chorus->isEnabled() && ! reverb->isEnabled() && ! delay->isEnabled();
        // A running ramp is applied even to silence, so that it moves on to its target and does
        // not resume in the middle when the next note sounds.
        if (! bufferSilent || masterGain->isRunning())
            masterGain->applyGain (channels, numSamples, numChannels);
        // Sits after the master gain, so the ceiling holds for the final level. It runs on silent
        // blocks too, because its look-ahead may still hold earlier sound. The output meter below
        // therefore shows the limited signal.
        limiter->process (channels, channels, numSamples);
        pushLimiterGain (limiter->getMinGain());
        readouts.outputMeter.process (channels, numSamples);
    }

    endBlock (getSampleRate(), (juce::uint32) juce::jmax (0, numSamples));
}

void BassoriaProcessor::pushLimiterGain (float gain) noexcept
{
    readouts.limiterMeter.pushLevel (gain);
}

//==============================================================================
void BassoriaProcessor::handleMidiMessage (const juce::MidiMessage& message)
{
    // Step 0 accepts all channels; otherwise the step is the channel number, 1 to 16. The filter
    // acts after the arpeggiator, so it applies to generated notes as well.
    const int selected = stepOf (midiChannel);
    if (selected != 0 && message.getChannel() != selected)
        return;

    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    if (size < 1)
        return;
    const int status = data[0] & 0xf0;
    // From 0xf0 up the low four bits are no longer a channel, so system messages are dropped
    // before the status comparisons.
    if (data[0] >= 0xf0)
        return;

    // Missing data bytes read as 0, so a shortened message never reads past its end; the mask
    // keeps values within 0 to 127.
    const int d1 = size > 1 ? data[1] & 0x7f : 0;
    const int d2 = size > 2 ? data[2] & 0x7f : 0;

    // A note-on with velocity 0 is a note-off in MIDI, so it fails the first test and is caught by
    // the second with release velocity 0. Controller 123 ends the notes through the engine, while
    // 120 resets it outright. Pitch bend joins two 7-bit halves: 0 and 64 give 8192 and so 0.0,
    // the lowest value gives -1.0, and the highest, 16383, just under 1.0. Pressure is divided by
    // 128 and tops out at about 0.992, whereas the mod wheel reaches 1.0. The pedal counts as down
    // from 64.
    if (status == 0x90 && d2 > 0)
        engine->handleNote (d1, d2, true);
    else if (status == 0x80 || status == 0x90)
        engine->handleNote (d1, status == 0x90 ? 0 : d2, false);
    else if (status == 0xb0 && d1 == 123)
        engine->allNotesOff();
    else if (status == 0xb0 && d1 == 120)
        engine->reset();
    else if (status == 0xe0)
        engine->setPitchBend ((float) (d2 * 128 + d1 - 8192) * (1.0f / 8192.0f));
    else if (status == 0xd0)
        engine->setPressure ((float) d1 * (1.0f / 128.0f));
    else if (status == 0xb0 && d1 == 64)
        engine->setSustain (d2 >= 64);
    else if (status == 0xb0 && d1 == 1)
        engine->setModWheel ((float) d2 / 127.0f);
}

//==============================================================================
void BassoriaProcessor::applyParameters()
{
    // All of this runs at the start of each block, so the steps below compare first where setting
    // an unchanged value again would be wasteful or would disturb the sound.
    applyRateSettings();
    applyLfoParameters();
    applyEnvelopeParameters();
    applyVoiceParameters();
    applyGateParameters();
    applyEffectParameters();
    applyArpeggiatorParameters();
}

void BassoriaProcessor::applyRateSettings()
{
    const float fs = (float) getSampleRate();
    // The rate is 0 until the host has prepared the plugin, and a state may be loaded before that.
    // The negated test also turns away a NaN.
    if (! (fs > 0.0f))
        return;

    // Picks the divider that brings the rate closest to 5000 per second: 44100 gives 9 and 96000
    // gives 19. The cast to eight bits wraps, and rates below 2500 round down to 0, so 0 is
    // replaced by 1 to keep it a valid divisor.
    int divider = (int) (juce::uint8) (int) (fs / 5000.0f + 0.5f);
    if (divider == 0)
        divider = 1;
    engine->setControlDivider (divider);

    // The factor falls as the host rate rises: 44100 gives 3, 96000 gives 2 and 192000 gives 1, or
    // 1, -2 and -3 in eco mode. The limits lie between the usual rate families, so 48000 and 88200
    // fall on different sides.
    const bool eco = isOn (ecoMode);
    int factor;
    if (fs <= 60000.0f)
        factor = eco ? 1 : 3;
    else if (fs <= 120000.0f)
        factor = eco ? -2 : 2;
    else
        factor = eco ? -3 : 1;
    engine->setRateFactor (factor);
    engine->enableInterpolation();
}

void BassoriaProcessor::applyLfoParameters()
{
    const float tempo = getBpm();
    const double seconds = getTimeInSeconds();

    for (int n = 0; n < numLfos; ++n)
    {
        const bool enabled = isOn (lfo (lfoEnable, n));
        // A switched-off LFO gets waveform 0. The engine's current type is compared first, so an
        // LFO that keeps its shape is not set again in each block.
        const int wave = enabled ? (int) (value (lfo (lfoWave, n)) + 0.5f) : 0;
        if (wave != engine->getLfo (n)->getType())
            engine->setLfoWaveform (n, wave);

        // Mode 1 restarts the LFO with the key, mode 2 locks it to the song position, and any
        // other mode lets it run freely.
        const int keyMode = stepOf (lfo (lfoKeyMode, n));

        if (enabled)
        {
            // The speed may be a rate or a duration, counted in seconds or in beats. A duration of
            // 0.5 becomes 2 per beat, and with tempo sync at 120 BPM that is 2 * 120 / 60 = 4 Hz.
            float frequency = value (lfo (lfoSpeed, n));
            if (isOn (lfo (lfoSpeedAsDuration, n)))
                frequency = 1.0f / frequency;
            if (isOn (lfo (lfoTempoSync, n)))
                frequency = frequency * tempo / 60.0f;

            // The delay applies only to key-synced LFOs. With tempo sync it is in beats: 2 beats
            // at 120 BPM make 1 second. A tempo of 0 gives no delay, which avoids a division by
            // zero.
            float startDelay = 0.0f;
            const float delaySetting = value (lfo (lfoDelay, n));
            if (keyMode == 1 && delaySetting > 0.0f)
            {
                startDelay = delaySetting;
                if (isOn (lfo (lfoTempoSync, n)))
                    startDelay = tempo > 0.0f ? delaySetting * 60.0f / tempo : 0.0f;
            }
            // A limited number of cycles needs a key press to count from, so outside key mode 1
            // the LFO always runs on.
            const bool continuous = keyMode == 1 ? isOn (lfo (lfoContinuous, n)) : true;

            engine->setLfoKeySync (n, keyMode == 1);
            engine->setLfoUnipolar (n, isOn (lfo (lfoUnipolar, n)));
            engine->setLfoFrequency (n, frequency);
            engine->setLfoPhaseOffset (n, value (lfo (lfoPhase, n)) / 100.0f);

            // The parameter counts from 1 and the engine from 0. An index past the engine's last
            // envelope is ignored, and the earlier assignment stays.
            const int envelopeIndex = stepOf (lfo (lfoEnvelopeIndex, n)) - 1;
            if (envelopeIndex < engine->getNumEnvelopes())
                engine->setLfoEnvelope (n, envelopeIndex);
            engine->setLfoDelay (n, startDelay);

            // Cycles 0 means free running (and restarts a finished LFO).
            engine->setLfoCycles (n, continuous ? 0.0f : value (lfo (lfoCycles, n)));

            // The phase is worked out anew from the song time in each block, so loops and jumps in
            // the host are followed: 4 Hz at 2.5 seconds is 10 cycles. The product is taken in
            // double to keep the fraction accurate late in a song.
            if (keyMode == 2)
                engine->setLfoPhase (n, (double) frequency * seconds);

            readouts.lfoDisplay[n].exchange (engine->getLfoDisplayValue (n));
        }
        else
        {
            readouts.lfoDisplay[n].exchange (0.0f);
        }

        // In song-locked mode the phase above assumes a constant frequency. Speed modulation would
        // pull the LFO away from it, and the next block would jump back, so these amounts are
        // forced to 0.
        for (int m = 0; m < numLfos; ++m)
            engine->setLfoLfoSpeed (n, m, keyMode == 2 ? 0.0f : value (lfoLfo (lfoLfoSpeed, n, m)) / 100.0f);
        engine->setWheelLfoSpeed (n, keyMode == 2 ? 0.0f : value (lfo (wheelLfoSpeed, n)) / 100.0f);
    }
}

void BassoriaProcessor::applyEnvelopeParameters()
{
    // When the envelope is off, its times keep their last values, and the editor's display is set
    // to 0 so that it does not freeze at an old level.
    engine->setEnvelopeEnabled (0, isOn (envEnable));
    if (! isOn (envEnable))
    {
        readouts.envelopeDisplay.exchange (0.0f);
        return;
    }

    // Times are in milliseconds and the engine takes seconds. The lowest step is treated
    // specially: no delay at all, and an attack of 50 microseconds, so the attack never becomes
    // zero.
    engine->setEnvDelay (0, stepOf (envDelay) == 0 ? 0.0f : value (envDelay) / 1000.0f);
    engine->setEnvAttack (0, stepOf (envAttack) == 0 ? 0.00005f : value (envAttack) / 1000.0f);
    engine->setEnvDecay (0, value (envDecay) / 1000.0f);
    engine->setEnvRelease (0, value (envRelease) / 1000.0f);
    engine->setEnvSustain (0, value (envSustain) / 100.0f);
    engine->setEnvLooping (0, isOn (envLooping));
    readouts.envelopeDisplay.exchange (engine->getEnvelopeLevel (0));
}

// Works on layer 0, partly by writing its fields directly and partly through engine setters.
// Values given with setTarget move there gradually, while plainly assigned ones change at once.
void BassoriaProcessor::applyVoiceParameters()
{
    auto& e = *engine;
    auto& layer = *e.getLayerSettings (0);
    // Exact here: an approximate logarithm would detune every note by up to 5 cents.
    const float tuningOffset = 12.0f * std::log2 (value (tuning) / 440.0f);
    // Transposition and tuning are both in semitones, so they can simply be added to each
    // oscillator's tune: a reference of 442 Hz adds about 0.079.
    const float transposition = value (transpose);

    e.setGlideTime (value (noteGlide) / 1000.0f);
    if (stepOf (playMode) != e.getPlayMode())
        e.setPlayMode (stepOf (playMode));

    // Finds out whether an audible oscillator after the first is hard-synced. Oscillator 0 must
    // then keep running even when it is not heard itself, as the sync needs its cycle.
    bool syncMaster = false;
    for (int k = 1; k < numOscillators; ++k)
        syncMaster = syncMaster || (isOn (vco (vcoSync, k)) && isOn (vco (vcoEnable, k)) && isOn (vco (vcoLevel, k)));

    for (int k = 0; k < numOscillators; ++k)
    {
        auto& o = layer.oscillators[(size_t) k];
        // isOn tests the step and not the real value, so the lowest level step counts as off, just
        // like the enable switch.
        const bool sounds = isOn (vco (vcoLevel, k)) && isOn (vco (vcoEnable, k));
        if (! sounds && ! (k == 0 && syncMaster))
        {
            // Waveform 0 stops the oscillator. Its other settings are skipped while it is off and
            // written afresh in the block that brings it back.
            if (o.waveform != 0)
                e.setVcoWaveform (0, k, 0);
            continue;
        }

        // The choices count from 0, but the engine keeps 0 for a stopped oscillator, hence the
        // shift by one.
        const int waveform = stepOf (vco (vcoWaveform, k)) + 1;
        if (waveform != o.waveform)
            e.setVcoWaveform (0, k, waveform);
        // A disabled oscillator can still get here as sync master, and it then runs at level 0.
        o.level.setTarget (isOn (vco (vcoEnable, k)) ? value (vco (vcoLevel, k)) / 100.0f : 0.0f);
        o.lowPath = isOn (vco (vcoLoudness, k)) ? 1 : 0;
        o.pitchOffset = transposition + value (vco (vcoTune, k)) + tuningOffset;
        // Maps -100, 0 and 100 to 0, 0.5 and 1. Pulse width and the noise pan use the same
        // mapping.
        o.pan.setTarget (value (vco (vcoPan, k)) / 100.0f * 0.5f + 0.5f);
        o.pulseWidth.setTarget (value (vco (vcoPulseWidth, k)) / 100.0f * 0.5f + 0.5f);
        o.unisonLevel.setTarget (value (vco (vcoUnison, k)) / 100.0f);
        o.detune = value (vco (vcoUnisonSpread, k)) / 100.0f;
        o.unisonCount = (juce::uint8) (int) (value (vco (vcoUnisonVoices, k)) + 0.5f);
        o.punchAmount = value (vco (vcoPunch, k));
        o.punchTime = value (vco (vcoPunchTime, k)) / 1000.0f;
        o.keyFollow = 1;
        o.spread = isOn (vco (vcoStereo, k)) ? 1 : 0;
        o.hardSync = isOn (vco (vcoSync, k)) ? 1 : 0;
        o.keySync = isOn (vco (vcoReset, k)) ? 1 : 0;
        o.velocityToLevelDb = value (vco (vcoVelocityToLevel, k));
        o.velocityToPulseWidth = value (vco (vcoVelocityToPwm, k)) / 100.0f;
        o.velocityToFm = value (vco (vcoVelocityToFm, k)) / 100.0f;
        o.velocityToPunch = value (vco (vcoVelocityToPunch, k)) / 100.0f;
        // The depth is divided by the ratio, so a higher ratio gets proportionally less: a depth
        // of 40 gives 2.0 at ratio 1 and 1.0 at ratio 2. The ratio's parameter range must
        // therefore exclude 0.
        const float ratio = value (vco (vcoFmFrequency, k));
        o.fmRatio.setTarget (ratio);
        o.fmDepth.setTarget (value (vco (vcoFmDepth, k)) * 0.05f / ratio);
    }

    // Noise source.
    auto& noise = layer.noiseSources[0];
    // Type 0 switches the noise off. Steps 0 to 6 become types 1 to 7, and a higher step leaves
    // the current type in place.
    if (! (isOn (noiseLevel) && isOn (noiseEnable)))
        noise.type = 0;
    else if (stepOf (noiseWaveform) < 7)
        noise.type = (juce::uint8) (stepOf (noiseWaveform) + 1);
    noise.level.setTarget (isOn (noiseEnable) ? value (noiseLevel) / 100.0f : 0.0f);
    noise.pan.setTarget (value (noisePan) / 100.0f * 0.5f + 0.5f);
    noise.filterNote = transposition + value (noiseTune) + tuningOffset;
    noise.resonance.setTarget (value (noiseQ) / 100.0f);
    noise.burst = value (noiseBurst) / 100.0f;
    noise.stereo = isOn (noiseStereo) ? 1 : 0;
    noise.punchAmount = value (noisePunch);
    noise.punchTime = value (noisePunchTime) / 1000.0f;
    noise.velocityToLevelDb = value (noiseVelocityToLevel);

    // Amplifier envelope.
    layer.ampAttack = stepOf (vcaAttack) == 0 ? 0.00001f : value (vcaAttack) / 1000.0f;
    layer.ampDecay = value (vcaDecay) / 1000.0f;
    layer.ampSustain = value (vcaSustain) / 100.0f;
    layer.ampRelease = value (vcaRelease) / 1000.0f;
    // No parameter drives these velocity amounts or the looping flag, so they are held at 0 here.
    layer.ampVelocityToAttack = layer.ampVelocityToDecay = 0.0f;
    layer.ampVelocityToSustain = layer.ampVelocityToRelease = 0.0f;
    layer.ampLooping = 0;

    // Filter.
    if (stepOf (vcfType) < vcfTypeChoices.getNumChoices())
    {
        // The engine's type comes from the choice's id and not from its position, so the list can
        // be reordered without changing the filter. The range check above keeps the lookup inside
        // the list.
        const auto type = (juce::uint8) vcfTypeChoices.getChoice (stepOf (vcfType)).valueId;
        if (type != layer.filterType)
            layer.filterType = type;
    }
    layer.cutoffNote.setTarget (value (vcfCutoff));
    layer.keyTracking = isOn (vcfTracking) ? 1.0f : 0.0f;
    layer.resonance.setTarget (value (vcfResonance) / 100.0f);
    layer.drive.setTarget (value (vcfDrive) / 100.0f);
    layer.saturationType = (juce::uint8) stepOf (vcfNonLinearity);
    layer.keyToResonance = 0.0f;
    if ((layer.supercharge != 0) != isOn (vcfSupercharge))
        layer.supercharge = isOn (vcfSupercharge) ? 1 : 0;
    // 100 percent stands for 12 semitones here, whereas the random pitch of oscillators and noise
    // further down reaches just half a semitone.
    e.setRandomVcfNote (0, value (randomVcfNote) / 100.0f * 12.0f);
    layer.velocityToCutoff = value (vcfVelocityToNote) / 100.0f;
    layer.velocityToResonance = value (vcfVelocityToQ) / 100.0f;

    // Modulation amounts; those of a switched-off source keep their values.
    for (int m = 0; m < numLfos; ++m)
    {
        if (! isOn (lfo (lfoEnable, m)))
            continue;
        for (int k = 0; k < numOscillators; ++k)
        {
            // Amounts ending in Note are passed on unscaled, as they are already in notes; the
            // others go from percent to a fraction. The gate and envelope amounts below follow the
            // same rule.
            e.setLfoVcoNote (0, k, m, value (vcoLfo (lfoVcoNote, k, m)));
            e.setLfoVcoPwm (0, k, m, value (vcoLfo (lfoVcoPwm, k, m)) / 100.0f);
            e.setLfoVcoFm (0, k, m, value (vcoLfo (lfoVcoFm, k, m)) / 100.0f);
            e.setLfoVcoLevel (0, k, m, value (vcoLfo (lfoVcoLevel, k, m)) / 100.0f);
            e.setLfoVcoPan (0, k, m, value (vcoLfo (lfoVcoPan, k, m)) / 100.0f);
        }
        e.setLfoNoiseLevel (0, 0, m, value (lfo (lfoNoiseLevel, m)) / 100.0f);
        e.setLfoNoisePan (0, 0, m, value (lfo (lfoNoisePan, m)) / 100.0f);
        e.setLfoVcfQ (0, m, value (lfo (lfoVcfQ, m)) / 100.0f);
        e.setLfoVcfNote (0, m, value (lfo (lfoVcfNote, m)));
    }

    // As with the LFOs, the amounts of a switched-off gate are left alone; applyGateParameters
    // stops the gate itself.
    if (isOn (gateEnable))
    {
        for (int k = 0; k < numOscillators; ++k)
        {
            e.setGateVcoLevel (0, k, 0, value (vco (gateVcoLevel, k)) / 100.0f);
            e.setGateVcoPan (0, k, 0, value (vco (gateVcoPan, k)) / 100.0f);
            e.setGateVcoPwm (0, k, 0, value (vco (gateVcoPwm, k)) / 100.0f);
            e.setGateVcoFm (0, k, 0, value (vco (gateVcoFm, k)) / 100.0f);
            e.setGateVcoNote (0, k, 0, value (vco (gateVcoNote, k)));
        }
        e.setGateNoiseLevel (0, 0, 0, value (gateNoiseLevel) / 100.0f);
        e.setGateNoisePan (0, 0, 0, value (gateNoisePan) / 100.0f);
        e.setGateVcfQ (0, 0, value (gateVcfQ) / 100.0f);
        e.setGateVcfNote (0, 0, value (gateVcfNote));
    }

    if (isOn (envEnable))
    {
        for (int k = 0; k < numOscillators; ++k)
        {
            e.setEnvVcoLevel (0, k, 0, value (vco (envVcoLevel, k)) / 100.0f);
            e.setEnvVcoPwm (0, k, 0, value (vco (envVcoPwm, k)) / 100.0f);
            e.setEnvVcoPan (0, k, 0, value (vco (envVcoPan, k)) / 100.0f);
            e.setEnvVcoFm (0, k, 0, value (vco (envVcoFm, k)) / 100.0f);
            e.setEnvVcoNote (0, k, 0, value (vco (envVcoNote, k)));
        }
        e.setEnvNoiseLevel (0, 0, 0, value (envNoiseLevel) / 100.0f);
        e.setEnvNoisePan (0, 0, 0, value (envNoisePan) / 100.0f);
        e.setEnvVcfQ (0, 0, value (envVcfQ) / 100.0f);
        e.setEnvVcfNote (0, 0, value (envVcfNote));
    }

    for (int k = 0; k < numOscillators; ++k)
    {
        // Written even for LFOs that are switched off, unlike the direct LFO amounts above. The
        // wheel reaches half the displayed value, so a setting of 1 gives 0.5.
        for (int m = 0; m < numLfos; ++m)
            e.setWheelVibrato (0, k, m, value (vcoLfo (wheelVcoLfoNote, k, m)) * 0.5f);
        e.setWheelVcoPwm (0, k, value (vco (wheelVcoPwm, k)) / 100.0f);
        e.setWheelVcoFm (0, k, value (vco (wheelVcoFm, k)) / 100.0f);
        e.setBendVcoNote (0, k, value (vco (bendVcoNote, k)));
        e.setRandomVcoNote (0, k, value (vco (randomVcoNote, k)) / 100.0f * 0.5f);
    }
    e.setWheelVcfQ (0, value (wheelVcfQ) / 100.0f);
    e.setWheelVcfNote (0, value (wheelVcfNote));
    e.setBendNoiseNote (0, 0, value (bendNoiseNote));
    e.setPressureVcfNote (0, value (pressureVcfNote));
    e.setPressureVcfQ (0, value (pressureVcfQ) / 100.0f);
    e.setRandomNoiseNote (0, 0, value (randomNoiseNote) / 100.0f * 0.5f);
}

void BassoriaProcessor::applyGateParameters()
{
    if (! isOn (gateEnable))
    {
        engine->setGateEnabled (0, false);
        // 255 lies outside the sixteen steps, so the editor can tell a stopped gate from one that
        // is on step 0.
        readouts.gateDisplayStep.exchange (255);
        readouts.gateDisplayValue.exchange (0.0f);
        return;
    }

    // Converted like the LFO speed: a duration of 0.25 beats is 4 per beat, which makes 8 per
    // second at 120 BPM.
    float speed = value (gateSpeed);
    if (isOn (gateSpeedAsDuration))
        speed = 1.0f / speed;
    if (isOn (gateTempoSync))
        speed = speed * getBpm() / 60.0f;

    engine->setGateEnabled (0, true);
    engine->setGateDuty (0, value (gateDuty) / 100.0f);
    engine->setGateSlope (0, 1.0f);
    engine->getGate (0)->setUnipolar (false);
    engine->setGateLength (0, (int) value (gateLength));
    engine->setGateKeySync (0, stepOf (gateKeyMode) == 1);
    engine->setGateFrequency (0, speed);

    // Mode 2 ties the gate to the song time, recomputed in each block so that it follows jumps of
    // the host's position.
    if (stepOf (gateKeyMode) == 2)
        engine->setGatePhase (0, (double) speed * getTimeInSeconds());

    // The smaller of the two counts is the limit, so no step beyond the gate's own capacity is
    // written.
    for (int i = 0; i < juce::jmin (numGateSteps, engine->getGate (0)->getCapacity()); ++i)
    {
        engine->setGateStepShape (0, i, stepOf (gateStep (gateStepShape, i)));
        engine->setGateStepLevel (0, i, value (gateStep (gateStepLevel, i)) / 100.0f);
    }

    readouts.gateDisplayStep.exchange ((juce::uint8) engine->getGateStep (0));
    readouts.gateDisplayValue.exchange (engine->getGateOutput (0));
}

void BassoriaProcessor::applyEffectParameters()
{
    const float fs = (float) getSampleRate();
    // A smoothing time of 20 ms, rounded to the nearest sample: 882 at 44100. The three effects
    // share it.
    const int rampLength = (int) (fs * 0.02f + 0.5f);

    if (isOn (chorusEnable))
    {
        chorus->setLevel (value (chorusLevel) / 100.0f);
        chorus->setDelay (0.0051f);
        chorus->setDepth (0.005f);
        chorus->setRate (value (chorusLfoFrequency));
        // The corner frequencies are passed on only after a change. The remembered values start at
        // -1, so the first real setting gets through.
        if (differs (value (chorusLowPass), lastChorusLowPass) || differs (value (chorusHighPass), lastChorusHighPass))
        {
            lastChorusLowPass = value (chorusLowPass);
            lastChorusHighPass = value (chorusHighPass);
            chorus->setLowPassFrequency (lastChorusLowPass);
            chorus->setHighPassFrequency (lastChorusHighPass);
        }
        chorus->selectMode0();
        chorus->setRampLength (rampLength);
    }
    // Set after the settings above, so an effect that is switched on starts with current values;
    // while it is off they are left untouched. Reverb and delay work the same way.
    chorus->setEnabled (isOn (chorusEnable));

    if (isOn (reverbEnable))
    {
        // The wet level rises quickly while the dry level holds on for longer: at 50 percent l2 is
        // 0.25, giving 0.4375 wet and 0.9375 dry. The ends are exact, with fully dry at 0 and
        // fully wet at 100 percent.
        const float level = value (reverbLevel) / 100.0f;
        const float l2 = level * level;
        reverb->setWetLevel (1.0f - (1.0f - l2) * (1.0f - l2));
        reverb->setDryLevel (1.0f - l2 * l2);
        reverb->setDecayAmount (value (reverbDecay) / 100.0f, 0.5f, 0.55f);
        // The tiny floor keeps both corner frequencies above 0.
        reverb->setHighPass (juce::jmax (value (reverbHighPass), 1.0e-8f), 0.70710677f);
        reverb->setLowPass (juce::jmax (value (reverbLowPass), 1.0e-8f), 0.70710677f);
        reverb->setRampLength (rampLength);
    }
    reverb->setEnabled (isOn (reverbEnable));

    if (isOn (delayEnable))
    {
        const float beats = getBpm();
        // The length counts sixteenths of a beat: 4 at 120 BPM is 0.125 seconds, or 6000 samples
        // at 48000. The inner floor prevents division by zero without a tempo, and the outer limit
        // keeps the result inside the delay line.
        const float samples = (float) juce::jmin ((int) delay->getLineLength() - 1,
                                                  (int) (value (delayLength) * 60.0f / juce::jmax (1.0f, beats * 16.0f) * fs + 0.5f));
        // The tempo is part of the length, so a tempo change gets here too. A running delay is
        // reset, so that echoes recorded at the old spacing are not read back at the new one.
        if (differs (samples, lastDelayLength))
        {
            lastDelayLength = samples;
            delay->setLength (samples);
            if (delay->isEnabled())
                delay->reset();
        }
        // Squaring gives finer control at low settings: 70 percent becomes 0.49. The same figure
        // sets loudness and feedback, so louder echoes also last longer.
        const float level = (value (delayLevel) / 100.0f) * (value (delayLevel) / 100.0f);
        delay->setLevel (level);
        delay->setFeedback (level);
        delay->selectMode1();
        if (differs (value (delayHighPass), lastDelayHighPass))
        {
            lastDelayHighPass = value (delayHighPass);
            delay->setHighPassFrequency (lastDelayHighPass);
        }
        if (differs (value (delayLowPass), lastDelayLowPass))
        {
            lastDelayLowPass = value (delayLowPass);
            delay->setLowPassFrequency (lastDelayLowPass);
        }
        delay->setRampLength (rampLength);
    }
    delay->setEnabled (isOn (delayEnable));

    // Converts decibels to a factor, so -6 dB gives about 0.5. It is only a target; the ramp in
    // processBlock leads there without a click.
    masterGain->setTarget (fastPow (10.0f, value (masterLevel) * 0.05f));

    // Acts only on a real switch, because the reset drops the limiter's state. The new latency is
    // requested and not reported directly: this can run inside a block or under the callback lock,
    // and prepareToPlay takes care to report outside that lock.
    if (isOn (limiterEnable) != limiter->isEnabled())
    {
        limiter->setEnabled (isOn (limiterEnable));
        limiter->reset();
        requestLatencyReport (currentLatency());
    }
}

void BassoriaProcessor::applyArpeggiatorParameters()
{
    // Rounding half away from zero.
    const auto rounded = [] (float x)
    { return (int) std::lround (x); };

    // The pattern is refreshed only while the arpeggiator is on; the enabled flag below is passed
    // on in either case, so switching off always reaches it.
    if (isOn (arpEnable))
    {
        arpeggiator->setHostSync (stepOf (arpMode) == 1);
        arpeggiator->setLoopLength ((double) value (arpDuration));
        for (int i = 0; i < numArpNotes; ++i)
            arpeggiator->setNote (i, rounded (value (arpNote (arpNoteOffset, i))),
                                  rounded (value (arpNote (arpNoteVelocity, i))),
                                  (double) value (arpNote (arpNoteBegin, i)), (double) value (arpNote (arpNoteEnd, i)));
        // Uses the same setting that handleMidiMessage filters by, so that the two agree on the
        // channel.
        arpeggiator->setChannel (stepOf (midiChannel));
    }
    arpeggiator->setEnabled (isOn (arpEnable));
}
