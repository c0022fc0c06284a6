/*
 * Calls a plug-in processor as a host would and compares what it reports, stores and plays with
 * known values. The fixture cases each get one processor, put back to its parameter defaults, and
 * prepare() has to come before notes or blocks. A parameter write reaches the engine's settings
 * when a block runs or the processor is prepared, so a converted value is read only after one of
 * these. MIDI goes in through a block's buffer or straight to the message handler. Ramped values
 * are compared by their target, since the current value may still be on its way.
 */
#include <bassoria/BassoriaProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace BassoriaSlots;

namespace
{
class ProcessorFixture : public ::testing::Test
{
protected:
    // Conversions are checked from the table's defaults, not the default program.
    void SetUp() override
    {
        for (auto* parameter : processor.getParameterSlots())
            parameter->resetToDefault();
    }

    // The channel layout, rate and block size are set before prepareToPlay, so that preparation
    // sees the final configuration: no inputs and two outputs. Tests that need another layout make
    // both calls themselves.
    void prepare (double rate = 48000.0, int block = 512)
    {
        processor.setPlayConfigDetails (0, 2, rate, block);
        processor.prepareToPlay (rate, block);
    }

    // The identifier must exist, because a reference is formed from the result. EXPECT is used
    // since ASSERT works only in functions that return void; the identifier is streamed so that
    // the failure names it.
    PluginParameter& p (const char* id)
    {
        auto* parameter = processor.findParameter (id);
        EXPECT_NE (parameter, nullptr) << id;
        return *parameter;
    }

    // Takes the value in the parameter's own unit, such as 250 for a decay that the engine then
    // holds as 0.25 s. Tests that mean a position in the step table go through p() and
    // setStepIndex instead.
    void set (const char* id, float realValue) { p (id).setRealValue (realValue); }

    // Takes the MIDI by value because processBlock may rewrite the buffer it is given; the
    // caller's events stay as they were. Without a MIDI argument the block still applies parameter
    // changes, which is what many tests run it for.
    juce::AudioBuffer<float> block (int numSamples, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        processor.processBlock (buffer, midi);
        return buffer;
    }

    // The counterpart of block() that drops the audio and returns the MIDI buffer as processBlock
    // left it, which is what a host would receive as MIDI output.
    juce::MidiBuffer output (int numSamples, juce::MidiBuffer midi)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        processor.processBlock (buffer, midi);
        return midi;
    }

    // Hands the message over at once, with no block and no sample position, so its effect on the
    // voices can be checked on the next line.
    void midi (const juce::MidiMessage& m) { processor.handleMidiMessage (m); }

    SynthEngine& engine() { return processor.getEngine(); }
    LayerSettings& layer() { return *processor.getEngine().getLayerSettings (0); }

    const EnvelopeGenerator& amp (int voice = 0) { return engine().getVoice (voice)->layers[0]->getAmpEnvelope(); }
    // Tells whether the amplifier envelope is still gated, not whether the voice can be heard. A
    // released voice may go on sounding, so tests of note-off ask held(), while tests of a hard
    // reset ask sounding().
    bool held (int voice = 0) { return amp (voice).isHeld(); }

    int sounding()
    {
        int n = 0;
        for (int v = 0; v < engine().getNumVoices(); ++v)
            n += engine().getVoice (v)->isSounding() ? 1 : 0;
        return n;
    }

    BassoriaProcessor processor;
};

// Looks for NaN as well as infinity. A buffer with no samples passes, which the zero-length block
// in the rate test relies on.
bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}
} // namespace

TEST_F (ProcessorFixture, NamesBusesAndMidi)
{
    EXPECT_EQ (processor.getName(), "KR_Bassoria_v1");
    const auto names = processor.getAlternateDisplayNames();
    ASSERT_EQ (names.size(), 4);
    EXPECT_EQ (names[0], "KR_Bassoria_v1");
    EXPECT_EQ (names[1], "KR Bassoria");
    EXPECT_EQ (names[2], "Bassoria");
    EXPECT_EQ (names[3], "KR BR");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getParameters().size(), 557);
    EXPECT_NE (processor.getRandomizer(), nullptr);

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout));
    // Replaces the set of the one output bus instead of adding a second, so each query is about a
    // single output bus and no input bus.
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout));
}

TEST_F (ProcessorFixture, LookupByIdentifierAndGateTable)
{
    EXPECT_EQ (processor.findParameter ("LimEnabl"), processor.getParameterForSlot (limiterEnable));
    EXPECT_EQ (processor.findParameter ("NoSuchThing"), nullptr);
    // With 557 parameters the slots run from 0 to 556, so this is the first index out of range and
    // must give null, not a wrapped or clamped slot.
    EXPECT_EQ (processor.getParameterForSlot (557), nullptr);

    const auto gate = processor.getGateParameters (0);
    // The order of this list is part of its contract, since it is read by position: 7 general
    // parameters at 0 to 6, 16 shapes at 7 to 22, and levels from 23 on, which leaves 16 places up
    // to 38.
    ASSERT_EQ (gate.size(), 39);
    EXPECT_EQ (gate[0]->getParameterID(), "Gat1Enable");
    EXPECT_EQ (gate[3]->getParameterID(), "Gat1Sped");
    EXPECT_EQ (gate[6]->getParameterID(), "Gat1Duty");
    EXPECT_EQ (gate[7]->getParameterID(), "Gat1pos0Shape");
    EXPECT_EQ (gate[22]->getParameterID(), "Gat1pos15Shape");
    EXPECT_EQ (gate[23]->getParameterID(), "Gat1pos0Level");
    // An index without a gate gives an empty list, so a caller can loop over the result without
    // checking the index first.
    EXPECT_TRUE (processor.getGateParameters (1).isEmpty());
}

TEST_F (ProcessorFixture, LatencyFollowsTheLimiterAfterTheMessageThreadRuns)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        prepare (rate);
        EXPECT_EQ (processor.getLatencySamples(), 64) << rate;
    }

    set ("LimEnabl", 0.0f);
    // The block meets the changed limiter switch but must leave the reported figure alone.
    // handlePendingLatencyReport() then does by hand what the message thread would do later, so
    // the test needs no message loop.
    block (64);
    EXPECT_EQ (processor.getLatencySamples(), 64) << "reported only on the message thread";
    processor.handlePendingLatencyReport();
    EXPECT_EQ (processor.getLatencySamples(), 0);

    set ("LimEnabl", 1.0f);
    block (64);
    processor.handlePendingLatencyReport();
    EXPECT_EQ (processor.getLatencySamples(), 64);
}

//==============================================================================
namespace
{
// A log of one split: what was rendered, and how much had been rendered when each event was
// applied. Together they show the order of the two callbacks without any audio.
struct Cut
{
    std::vector<std::pair<int, int>> renders; // start, count
    std::vector<std::pair<int, int>> applied; // event position, rendered samples before it
};

// Runs only the splitting, with callbacks that record instead of rendering. It needs no processor
// because renderCutAtEvents is called on the class. The note numbers merely keep the events
// distinct.
Cut cutBlock (std::initializer_list<int> positions, int numSamples)
{
    juce::MidiBuffer events;
    int note = 40;
    for (int pos : positions)
        events.addEvent (juce::MidiMessage::noteOn (1, note++, (juce::uint8) 100), pos);

    Cut cut;
    int rendered = 0;
    BassoriaProcessor::renderCutAtEvents (
        events, numSamples,
        [&] (int start, int count)
        {
            // Each render must begin where the last one ended, so the pieces cover the block
            // without a gap or an overlap.
            EXPECT_EQ (start, rendered);
            cut.renders.push_back ({ start, count });
            // Advanced after the piece is logged, so an event applied next records the audio that
            // comes before it.
            rendered += count;
        },
        [&] (const juce::MidiMessageMetadata& e)
        { cut.applied.push_back ({ e.samplePosition, rendered }); });
    return cut;
}

using Pairs = std::vector<std::pair<int, int>>;
} // namespace

TEST (ProcessorBlockSplitting, CutsAtEventsAsTheRulesGive)
{
    // No MIDI: one render of the whole block.
    EXPECT_EQ (cutBlock ({}, 512).renders, (Pairs { { 0, 512 } }));

    // An event at 0 is applied before anything is rendered.
    auto c = cutBlock ({ 0 }, 512);
    EXPECT_EQ (c.renders, (Pairs { { 0, 512 } }));
    EXPECT_EQ (c.applied, (Pairs { { 0, 0 } }));

    // 5 and 40: the second lies within 64 of the first cut and is applied at 5.
    c = cutBlock ({ 5, 40 }, 512);
    EXPECT_EQ (c.renders, (Pairs { { 0, 5 }, { 5, 507 } }));
    // The second number is 5 for both events: the one at 40 takes effect 35 samples early rather
    // than causing a render of 35 samples.
    EXPECT_EQ (c.applied, (Pairs { { 5, 5 }, { 40, 5 } }));

    // 5 and 100: each event at its own position.
    c = cutBlock ({ 5, 100 }, 512);
    // 100 is 95 samples past the cut at 5, which is at least 64, so a new cut is made.
    EXPECT_EQ (c.renders, (Pairs { { 0, 5 }, { 5, 95 }, { 100, 412 } }));
    EXPECT_EQ (c.applied, (Pairs { { 5, 5 }, { 100, 100 } }));

    // An event at or after the end: the block is rendered, the event applied
    // afterwards, and later events are dropped.
    c = cutBlock ({ 600, 700 }, 512);
    EXPECT_EQ (c.renders, (Pairs { { 0, 512 } }));
    EXPECT_EQ (c.applied, (Pairs { { 600, 512 } }));

    // Nothing for an empty block.
    c = cutBlock ({ 0 }, 0);
    EXPECT_TRUE (c.renders.empty());
    EXPECT_TRUE (c.applied.empty());

    // Dense events: after the first cut, renders are at least 64 samples.
    c = cutBlock ({ 1, 2, 3, 10, 70, 71, 200 }, 256);
    // The cut at 1 may be short because it is the first. 2, 3 and 10 lie within 64 of it and cause
    // no cut; 70 is 69 further on and does. 71 is too close to 70, and 200 is 130 past it. The
    // last piece is what remains, 256 - 200 = 56, so the minimum does not bind it.
    EXPECT_EQ (c.renders, (Pairs { { 0, 1 }, { 1, 69 }, { 70, 130 }, { 200, 56 } }));
}

//==============================================================================
TEST_F (ProcessorFixture, MidiChannelFilter)
{
    prepare();
    // No block runs before the next message, so the filter has to follow the parameter without
    // one.
    set ("MidiChannel", 3);
    midi (juce::MidiMessage::noteOn (4, 45, (juce::uint8) 100));
    EXPECT_EQ (sounding(), 0);
    midi (juce::MidiMessage::noteOn (3, 45, (juce::uint8) 100));
    EXPECT_EQ (sounding(), 1);
    midi (juce::MidiMessage::allNotesOff (4));
    EXPECT_TRUE (held()) << "All Notes Off on another channel does nothing";
    midi (juce::MidiMessage::allNotesOff (3));
    EXPECT_FALSE (held());

    set ("MidiChannel", 0);
    for (int channel = 1; channel <= 16; ++channel)
    {
        // Clears the voice of the previous channel; otherwise the count would grow with each pass
        // and would no longer show that this one channel was accepted.
        engine().reset();
        midi (juce::MidiMessage::noteOn (channel, 50, (juce::uint8) 90));
        EXPECT_EQ (sounding(), 1) << "omni, channel " << channel;
    }
}

TEST_F (ProcessorFixture, NotesAndVelocityZero)
{
    prepare();
    midi (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100));
    EXPECT_TRUE (held());
    EXPECT_EQ (engine().getVoice (0)->key.note, 45);
    // In MIDI a note-on with velocity 0 stands for a note-off, so it has to release the voice and
    // not start it again.
    midi (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 0));
    EXPECT_FALSE (held());

    midi (juce::MidiMessage::noteOn (1, 47, (juce::uint8) 100));
    midi (juce::MidiMessage::noteOff (1, 47, (juce::uint8) 64));
    EXPECT_FALSE (held());

    midi (juce::MidiMessage::noteOn (1, 47, (juce::uint8) 100));
    midi (juce::MidiMessage::allSoundOff (1));
    // held() would also be false after an ordinary release. Zero sounding voices shows that the
    // release stage was skipped.
    EXPECT_EQ (sounding(), 0) << "All Sound Off resets at once";
}

TEST_F (ProcessorFixture, BendPressureWheelAndSustain)
{
    prepare();
    auto& e = engine();

    // One message, the ramp it should move and the target it should set. Bend is (value - 8192) /
    // 8192, so 16383 gives 8191 / 8192 and does not quite reach 1. Pressure is value / 128, so 127
    // gives 0.9921875, while the wheel reaches exactly 1 at 127.
    struct Case
    {
        juce::MidiMessage message;
        LinearRamp* ramp;
        float expected;
    } cases[] = {
        { juce::MidiMessage::pitchWheel (1, 8192), &e.getPitchBendRamp(), 0.0f },
        { juce::MidiMessage::pitchWheel (1, 0), &e.getPitchBendRamp(), -1.0f },
        { juce::MidiMessage::pitchWheel (1, 16383), &e.getPitchBendRamp(), 0.9998779296875f },
        { juce::MidiMessage::channelPressureChange (1, 127), &e.getPressureRamp(), 0.9921875f },
        { juce::MidiMessage::channelPressureChange (1, 0), &e.getPressureRamp(), 0.0f },
        { juce::MidiMessage::controllerEvent (1, 1, 127), &e.getModWheelRamp(), 1.0f },
        { juce::MidiMessage::controllerEvent (1, 1, 0), &e.getModWheelRamp(), 0.0f },
    };
    for (auto& c : cases)
    {
        midi (c.message);
        EXPECT_EQ (c.ramp->getTarget(), c.expected) << c.message.getDescription();
    }

    // A repeated bend value does not restart the ramp.
    midi (juce::MidiMessage::pitchWheel (1, 12000));
    // Ten steps take the ramp off its starting count. Without them a restarted ramp and an
    // untouched one would show the same remaining length.
    for (int i = 0; i < 10; ++i)
        e.getPitchBendRamp().advance();
    const int remaining = e.getPitchBendRamp().getRemaining();
    // The ramp must still be moving here; if it had finished, the comparison below could not tell
    // whether the repeated value was ignored.
    ASSERT_GT (remaining, 0);
    midi (juce::MidiMessage::pitchWheel (1, 12000));
    EXPECT_EQ (e.getPitchBendRamp().getRemaining(), remaining);

    // Sustain: 64 holds, 63 releases.
    midi (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100));
    midi (juce::MidiMessage::controllerEvent (1, 64, 64));
    EXPECT_TRUE (e.isSustainOn());
    midi (juce::MidiMessage::noteOff (1, 45));
    // The key is up but the pedal keeps the envelope gated. The release is put off, not lost: it
    // follows when the pedal value falls below 64.
    EXPECT_TRUE (held());
    midi (juce::MidiMessage::controllerEvent (1, 64, 63));
    EXPECT_FALSE (e.isSustainOn());
    EXPECT_FALSE (held());

    // Program change and other controllers do nothing.
    midi (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100));
    midi (juce::MidiMessage::programChange (1, 5));
    midi (juce::MidiMessage::controllerEvent (1, 7, 0));
    midi (juce::MidiMessage::controllerEvent (1, 121, 0));
    EXPECT_TRUE (held());
    // The last wheel message in the table set this target to 0, and controllers 7 and 121 must not
    // have moved it.
    EXPECT_EQ (e.getModWheelRamp().getTarget(), 0.0f);
}

TEST_F (ProcessorFixture, ProgramChangeReportedToTheHostReleasesEveryNote)
{
    prepare();
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (7, 45, (juce::uint8) 100), 0);
    block (256, in);
    ASSERT_TRUE (held());

    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    // The release is looked for after a further block, not straight after the call, since the
    // engine's notes are dealt with while a block runs.
    block (256);
    EXPECT_FALSE (held());

    // Switching the arpeggiator on releases what the keys held.
    in.clear();
    in.addEvent (juce::MidiMessage::noteOn (7, 45, (juce::uint8) 100), 0);
    block (256, in);
    ASSERT_TRUE (held());
    set ("ArpEnable", 1);
    block (256);
    EXPECT_FALSE (held());
    set ("ArpEnable", 0);
    // This block lets the engine take the arpeggiator's switch-off before the next note arrives,
    // so that the key plays a voice directly again.
    block (256);

    // Other changes leave notes alone.
    in.clear();
    in.addEvent (juce::MidiMessage::noteOn (7, 45, (juce::uint8) 100), 0);
    block (256, in);
    // Uses the same call as the program change above with a different flag, which shows that the
    // flag, and not the call itself, releases the notes.
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
    block (256);
    EXPECT_TRUE (held());
}

TEST_F (ProcessorFixture, MidiOutputHoldsOnlyOnScreenEvents)
{
    prepare();
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 3);
    EXPECT_TRUE (output (256, in).isEmpty());

    // The on-screen keyboard's state is the second source of notes. Unlike the host's own note,
    // which was not echoed, an event from here must appear in the output.
    processor.keyboardState.noteOn (1, 60, 0.5f);
    const auto out = output (256, {});
    // ASSERT, because the lines below read the first event and an empty buffer has none.
    ASSERT_EQ (out.getNumEvents(), 1);
    EXPECT_TRUE ((*out.begin()).getMessage().isNoteOn());
    EXPECT_EQ ((*out.begin()).getMessage().getNoteNumber(), 60);
}

TEST_F (ProcessorFixture, BypassedBlockIsSilentWithoutMidi)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 128);
    // A new buffer's samples are not initialised, so both channels are first brought to zero.
    // Channel 0 then gets 0.5, and silence afterwards proves that the bypassed call cleared the
    // audio.
    buffer.applyGain (0.0f);
    for (int i = 0; i < 128; ++i)
        buffer.setSample (0, i, 0.5f);
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 0);
    processor.processBlockBypassed (buffer, m);
    EXPECT_TRUE (m.isEmpty());
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);
    // The note was discarded and not merely muted, so no voice is left waiting to sound when the
    // bypass ends.
    EXPECT_EQ (sounding(), 0);
    EXPECT_FALSE (processor.getReadouts().hostTempoKnown.load()) << "no play head";
}

//==============================================================================
TEST_F (ProcessorFixture, RateSettings)
{
    // The expected dividers equal rate / 5000 rounded to the nearest whole number: 48000 gives 9.6
    // and so 10, 96000 gives 19.2 and so 19. Eco mode leaves the divider alone and changes only
    // the factor, as the two rows at 96000 show with -2 and 2.
    struct Case
    {
        double rate;
        bool eco;
        int divider, factor;
    } cases[] = {
        { 44100.0, false, 9, 3 },
        { 48000.0, false, 10, 3 },
        { 96000.0, true, 19, -2 },
        { 96000.0, false, 19, 2 },
        { 192000.0, false, 38, 1 },
        { 192000.0, true, 38, -3 },
        { 44100.0, true, 9, 1 },
    };
    for (auto c : cases)
    {
        // Set before prepare() because no block follows; preparing alone has to work out the
        // factor from both the rate and this switch.
        set ("EcoMode", c.eco ? 1.0f : 0.0f);
        prepare (c.rate);
        EXPECT_EQ (engine().getControlDivider(), c.divider) << c.rate;
        EXPECT_EQ (engine().getRateFactor(), c.factor) << c.rate << " eco " << c.eco;
    }
}

TEST_F (ProcessorFixture, VoiceConversions)
{
    prepare();
    auto& L = layer();
    // A reference into the live layer, so it shows the new settings after each block without being
    // fetched again.
    auto& o = L.oscillators[0];

    // Defaults: oscillator 1 runs saw, 2 and 3 are off.
    EXPECT_EQ (o.waveform, 1);
    EXPECT_EQ (L.oscillators[1].waveform, 0);
    EXPECT_FLOAT_EQ (o.level.getTarget(), 0.5f);

    set ("V1VCO1Wavef", 27);
    set ("V1VCO1Pan", -100);
    set ("V1VCO1Pulsw", 100);
    set ("V1VCO1FMFreq", 4);
    set ("V1VCO1FMDepth", 80);
    set ("V1VCO1UniNp", 10);
    set ("V1VCO1UnisS", 40);
    set ("V1VCO1PuncT", 20);
    set ("V1VCO1Punch", -7.5f);
    set ("V1VCO1Vel2Pwm", -50);
    set ("V1VCO1Vel2Lev", 12);
    set ("V1VCO1Loudn", 0);
    set ("V1VCO1Reset", 1);
    // One block carries the whole group of writes into the layer; until it has run, the fields
    // below still hold the defaults.
    block (32);
    EXPECT_EQ (o.waveform, 27);
    EXPECT_FLOAT_EQ (o.pan.getTarget(), 0.0f);
    EXPECT_FLOAT_EQ (o.pulseWidth.getTarget(), 1.0f);
    EXPECT_FLOAT_EQ (o.fmRatio.getTarget(), 4.0f);
    // The depth is divided by the frequency ratio: 80 * 0.05 / 4 = 1. A change of V1VCO1FMFreq
    // alone therefore moves this target too.
    EXPECT_FLOAT_EQ (o.fmDepth.getTarget(), 80.0f * 0.05f / 4.0f);
    EXPECT_EQ (o.unisonCount, 10);
    EXPECT_FLOAT_EQ (o.detune, 0.4f);
    EXPECT_FLOAT_EQ (o.punchTime, 0.02f);
    EXPECT_FLOAT_EQ (o.punchAmount, -7.5f);
    EXPECT_FLOAT_EQ (o.velocityToPulseWidth, -0.5f);
    EXPECT_FLOAT_EQ (o.velocityToLevelDb, 12.0f);
    EXPECT_EQ (o.lowPath, 0);
    EXPECT_EQ (o.keySync, 1);
    EXPECT_EQ (o.keyFollow, 1);

    // Level 0 turns the oscillator off, not merely silent.
    set ("V1VCO1Level", 0);
    block (32);
    EXPECT_EQ (o.waveform, 0);

    // Oscillator 2 synced while 1 is disabled: 1 runs at level 0 as the master.
    set ("V1VCO1Level", 50);
    set ("V1VCO1Enabl", 0);
    set ("V1VCO2Enabl", 1);
    set ("V1VCO2Sync", 1);
    block (32);
    // The synced oscillator needs a running master, so the disabled one keeps a waveform, while
    // the level target of 0 keeps it out of the mix.
    EXPECT_NE (o.waveform, 0);
    EXPECT_EQ (o.level.getTarget(), 0.0f);
    EXPECT_EQ (L.oscillators[1].waveform, 1);
    EXPECT_EQ (L.oscillators[1].hardSync, 1);

    // Tuning and transposition move every oscillator and the noise source.
    set ("Tuning", 466);
    set ("Transpose", -12);
    set ("V1VCO2TuneO", 7);
    set ("V1VCN1Enabl", 1);
    set ("V1VCN1TuneO", 3);
    block (32);
    // The tuning as an offset in semitones, just under one for 466 Hz. With -12 and +7 oscillator
    // 2 lands near -4.006, and with -12 and +3 the noise source lands near -8.006.
    const float u = 12.0f * std::log2 (466.0f / 440.0f);
    EXPECT_NEAR (u, 0.9938f, 1.0e-3f);
    EXPECT_NEAR (L.oscillators[1].pitchOffset, -12.0f + 7.0f + u, 1.0e-4f);
    EXPECT_NEAR (L.noiseSources[0].filterNote, -12.0f + 3.0f + u, 1.0e-4f);
    set ("Tuning", 440);
    set ("Transpose", 0);
    set ("V1VCO2TuneO", 0);
    block (32);
    // Compared exactly: log2 (440 / 440) is 0, so the reference tuning must leave no rounding
    // residue in the pitch.
    EXPECT_EQ (L.oscillators[1].pitchOffset, 0.0f) << "440 Hz adds nothing";

    // Noise: step s is type s + 1; steps 7 to 9 leave the type.
    set ("V1VCN1Wavef", 6);
    block (32);
    EXPECT_EQ (L.noiseSources[0].type, 7);
    set ("V1VCN1Wavef", 8);
    block (32);
    EXPECT_EQ (L.noiseSources[0].type, 7);
    set ("V1VCN1Level", 0);
    block (32);
    // As with the oscillators, level 0 switches the source off through its type instead of only
    // lowering its gain.
    EXPECT_EQ (L.noiseSources[0].type, 0);
}

TEST_F (ProcessorFixture, EnvelopeFilterAndPlayMode)
{
    prepare();
    auto& e = engine();
    auto& L = layer();

    p ("V1VCAAttck").setStepIndex (0);
    set ("V1VCADecay", 250);
    set ("V1VCASustn", 40);
    set ("V1VCARelse", 1000);
    block (16);
    // The lowest step does not become a time of zero. The amplifier's attack stops at 0.00001 s
    // and the one of Env1 below at 0.00005 s, so the two floors differ and must not be merged.
    EXPECT_FLOAT_EQ (L.ampAttack, 0.00001f);
    EXPECT_FLOAT_EQ (L.ampDecay, 0.25f);
    EXPECT_FLOAT_EQ (L.ampSustain, 0.4f);
    EXPECT_FLOAT_EQ (L.ampRelease, 1.0f);

    set ("Env1Enable", 1);
    p ("Env1Attack").setStepIndex (0);
    set ("Env1Decay", 300);
    block (16);
    EXPECT_TRUE (e.isEnvelopeEnabled (0));
    // Read from voice 0's own envelope object, whereas the amplifier times above are read from the
    // layer settings.
    EXPECT_FLOAT_EQ (e.getVoice (0)->envelopes[0]->getAttackTime(), 0.00005f);
    EXPECT_FLOAT_EQ (e.getVoice (0)->envelopes[0]->getDecayTime(), 0.3f);

    // Filter: steps below 21 select the entry's type; others change nothing.
    set ("V1VCFConfg", 3);
    set ("V1VCFNote", 90);
    set ("V1VCFQ", 40);
    set ("V1VCFNTrck", 0);
    set ("V1VCFDrive", 30);
    set ("V1VCFNLType", 2);
    set ("V1VCFVeloN", -40);
    block (16);
    EXPECT_EQ (L.filterType, 3);
    EXPECT_FLOAT_EQ (L.cutoffNote.getTarget(), 90.0f);
    EXPECT_FLOAT_EQ (L.resonance.getTarget(), 0.4f);
    EXPECT_FLOAT_EQ (L.drive.getTarget(), 0.3f);
    EXPECT_EQ (L.saturationType, 2);
    EXPECT_EQ (L.keyTracking, 0.0f);
    EXPECT_FLOAT_EQ (L.velocityToCutoff, -0.4f);
    set ("V1VCFConfg", 40);
    block (16);
    EXPECT_EQ (L.filterType, 3);

    // Play mode: "Glide off" plays five voices; "Glide on" one, after a reset.
    set ("PlayMode", 0);
    block (16);
    EXPECT_EQ (e.getActiveVoiceCount(), 5);
    // Five different notes, 40 to 44, fill the five voices exactly, so no voice has to be taken
    // from another note.
    for (int note = 40; note < 45; ++note)
        midi (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    EXPECT_EQ (sounding(), 5);
    set ("PlayMode", 2);
    block (16);
    EXPECT_EQ (e.getActiveVoiceCount(), 1);
    // The notes were never released, so a count of 0 can only come from the reset that goes with
    // the change of mode.
    EXPECT_EQ (sounding(), 0);

    set ("NoteGlide", 100);
    block (16);
    EXPECT_FLOAT_EQ (e.getVoice (0)->glideTime, 0.1f);

    // A switched-off LFO leaves the engine.
    set ("LFO1Enbl", 0);
    block (16);
    EXPECT_EQ (e.getLfo (0)->getType(), 0);
    EXPECT_EQ (processor.getReadouts().lfoDisplay[0].load(), 0.0f);
}

TEST_F (ProcessorFixture, LfoAndGateConversions)
{
    prepare();
    auto& e = engine();

    set ("LFO2Enbl", 1);
    set ("LFO2Wave", 5);
    set ("LFO2Sped", 4);
    set ("LFO2Sync", 0);
    set ("LFO2SpdD", 1);
    set ("LFO2LFO1Speed", 250);
    block (16);
    EXPECT_EQ (e.getLfo (1)->getType(), 5);
    // With LFO2SpdD at 1 the speed comes from LFO2LFO1Speed, 250 / 1000 = 0.25 Hz, and the 4 in
    // LFO2Sped is ignored.
    EXPECT_FLOAT_EQ (e.getLfo (1)->getFrequency(), 0.25f);

    set ("LFO2SpdD", 0);
    set ("LFO2Sync", 1); // per beat: 120 BPM doubles it
    block (16);
    // LFO2Sped counts again, now in cycles per beat. At 120 BPM there are 2 beats a second, so 4 *
    // 2 = 8 Hz.
    EXPECT_NEAR (e.getLfo (1)->getFrequency(), 8.0f, 1.0e-4f);

    set ("LFO2Phse", -50);
    set ("LFO2Cont", 0);
    set ("LFO2KeyT", 1);
    set ("LFO2Cycl", 3);
    block (16);
    // A negative phase must not give a negative table position: -50 % is half a cycle back, which
    // is the same point as half a table forward.
    EXPECT_FLOAT_EQ (e.getLfo (1)->getPhaseOffset(), 0.5f * (float) e.getLfo (1)->getTableSize());
    // With LFO2Cont off the LFO stops after the set number of cycles, so the end lies at 3 table
    // lengths. Switching it on replaces the end with -1, which stands for no end, although
    // LFO2Cycl is still 3.
    EXPECT_FLOAT_EQ (e.getLfo (1)->getEndPhase(), 3.0f * (float) e.getLfo (1)->getTableSize());
    set ("LFO2Cont", 1);
    block (16);
    EXPECT_EQ (e.getLfo (1)->getEndPhase(), -1.0f);

    // 255 marks that no step is to be shown. It cannot be mistaken for a real step, as the gate
    // has 16 positions, 0 to 15.
    EXPECT_EQ (processor.getReadouts().gateDisplayStep.load(), 255) << "gate off";
    set ("Gat1Enable", 1);
    set ("Gat1Length", 12);
    set ("Gat1Duty", 25);
    block (16);
    EXPECT_TRUE (e.getGate (0)->isEnabled());
    EXPECT_EQ (e.getGate (0)->getLength(), 12);
    EXPECT_NE (processor.getReadouts().gateDisplayStep.load(), 255);
}

TEST_F (ProcessorFixture, EffectAndOutputConversions)
{
    prepare (48000.0);

    EXPECT_EQ (processor.getMasterGain().getTarget(), 1.0f) << "0 dB is exactly unity";
    set ("MasterLevel", -30);
    block (16);
    // -30 dB is 10^(-30 / 20), about 0.0316. Unity above is compared exactly, so 0 dB must not
    // pick up a rounding error from this conversion.
    EXPECT_NEAR (processor.getMasterGain().getTarget(), 0.0316f, 0.0005f);

    set ("DelEnabl", 1);
    set ("DelLengt", 16);
    set ("DelLevel", 50);
    block (16);
    EXPECT_TRUE (processor.getDelay().isEnabled());
    // One beat at 120 BPM lasts 0.5 s, which is 24000 samples at 48 kHz. No play head is set, so
    // the tempo is not the host's.
    EXPECT_FLOAT_EQ (processor.getDelay().getLength(), 24000.0f) << "a quarter note at 120 BPM";
    // Half on the control gives a quarter in the engine, so the level is not passed on as a plain
    // percentage.
    EXPECT_FLOAT_EQ (processor.getDelay().getLevelTarget(), 0.25f);
    EXPECT_FLOAT_EQ (processor.getDelay().getFeedbackTarget(), 0.25f);

    set ("RevEnabl", 1);
    set ("RevLevel", 50);
    block (16);
    EXPECT_TRUE (processor.getReverb().isEnabled());
    EXPECT_FLOAT_EQ (processor.getReverb().getWetLevelTarget(), 0.4375f);
    // Dry and wet do not add up to 1 here (0.9375 + 0.4375 = 1.375), so the level is not a linear
    // crossfade and each side needs its own check.
    EXPECT_FLOAT_EQ (processor.getReverb().getDryLevelTarget(), 0.9375f);

    set ("ChoEnabl", 1);
    set ("ChoLevel", 0);
    block (16);
    EXPECT_TRUE (processor.getChorus().isEnabled());
    // Unlike an oscillator, the chorus stays enabled at level 0; only its level target drops.
    EXPECT_EQ (processor.getChorus().getLevelTarget(), 0.0f);
    EXPECT_FLOAT_EQ (processor.getChorus().getDelayTarget(), 0.0051f);
}

TEST_F (ProcessorFixture, OneSawAtFullLevelReachesTheOutputAtTheLevelOfItsGainStages)
{
    // Oscillator 1 alone, as a saw at 100 %, loudness off, filter passthrough, master 0 dB and
    // no limiter, on the stereo bus. Per channel: saw rms 1/sqrt 3, channel gain 1/sqrt 2 times
    // the centre pan law 0.75 sqrt 2, amplifier stage 0.8 at drive 0, times the envelope output
    // in its sustain, which is the square of 0.1^(1 - sustain): 0.3464 (-9.2 dBFS) at 100 %.
    struct Case
    {
        float sustain;
        double envelope;
    };
    // The second case follows the squared law: sustain 0.8 gives 0.1^0.4, about 0.398, so the
    // expected rms falls from 0.3464 to about 0.138.
    for (const auto& c : { Case { 100.0f, 1.0 }, Case { 80.0f, std::pow (0.1, 2.0 * 0.2) } })
    {
        for (auto* parameter : processor.getParameterSlots())
            parameter->resetToDefault();
        set ("V1VCO1Level", 100);
        set ("V1VCO1Loudn", 0);
        set ("V1VCASustn", c.sustain);
        set ("MasterLevel", 0);
        set ("LimEnabl", 0);
        prepare (48000.0);
        // The first case leaves its note held. Resetting drops that voice, which would otherwise
        // add to the level measured in the second case.
        processor.reset();

        juce::MidiBuffer on;
        on.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 0);
        block (512, on);
        // With the first block this makes 21 * 512 = 10752 samples, about 0.22 s, for the attack,
        // the decay and the parameter ramps to settle before anything is measured.
        for (int b = 0; b < 20; ++b)
            block (512);
        double sum[2] = {};
        // 20 blocks of 480 are 9600 samples, 0.2 s at 48 kHz. Note 45 is 110 Hz at standard
        // tuning, so the window holds 22 whole periods and no partial one shifts the rms.
        const int blocks = 20;
        for (int b = 0; b < blocks; ++b)
        {
            const auto out = block (480);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    sum[ch] += (double) out.getSample (ch, i) * out.getSample (ch, i);
        }
        // The 1 / sqrt 2 of the channel gain and the sqrt 2 of the pan law cancel, which leaves
        // 0.8 * 0.75 / sqrt 3. The check allows 1.5 % either way.
        const double expected = 0.8 * 0.75 / std::sqrt (3.0) * c.envelope;
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (std::sqrt (sum[ch] / (blocks * 480)), expected, 0.015 * expected) << c.sustain << " ch " << ch;
    }
}

//==============================================================================
TEST_F (ProcessorFixture, AnyBlockSizeAndRateGivesFiniteOutput)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        // 256 is announced, yet blocks of 511 and 1024 follow, so the processor has to cope with
        // more samples than it was prepared for, and with none at all.
        prepare (rate, 256);
        juce::MidiBuffer in;
        in.addEvent (juce::MidiMessage::noteOn (1, 33, (juce::uint8) 127), 0);
        float peak = 0.0f;
        bool first = true;
        for (int n : { 1, 7, 0, 511, 1024, 3 })
        {
            // The note goes only into the first block, which is one sample long; the blocks after
            // it must carry the voice on.
            auto b = block (n, first ? in : juce::MidiBuffer());
            first = false;
            ASSERT_TRUE (allFinite (b)) << rate << " Hz, block " << n;
            if (n > 0)
                peak = juce::jmax (peak, b.getMagnitude (0, n));
        }
        EXPECT_GT (peak, 0.0f) << rate;
        // Holds at the highest velocity with the output settings at their defaults, so the output
        // must stay within full scale at each of these rates.
        EXPECT_LE (peak, 1.0f) << rate;
    }
}

TEST_F (ProcessorFixture, StateRoundTripAndBadChunks)
{
    prepare();
    set ("V1VCFNote", 101);
    set ("BPM", 133);
    set ("Arp5Vel", -20);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // A second processor, which has not been put back to the table's defaults, so matching steps
    // must come from the loaded state. Steps are whole numbers, which allows an exact comparison
    // over all the slots.
    BassoriaProcessor other;
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    for (int s = 0; s < numSlots; ++s)
        EXPECT_EQ (other.getParameterForSlot (s)->getStepIndex(), processor.getParameterForSlot (s)->getStepIndex())
            << processor.getParameterForSlot (s)->getParameterID();

    // A current-program chunk given as a bank loads nothing.
    juce::MemoryBlock programChunk;
    processor.getCurrentProgramStateInformation (programChunk);
    // Moves the parameter away from the 101 stored in the chunk, so that a load, wanted or not,
    // would show. The same bytes are refused by the bank call and accepted by the program call.
    set ("V1VCFNote", 20);
    processor.setStateInformation (programChunk.getData(), (int) programChunk.getSize());
    EXPECT_EQ (p ("V1VCFNote").getRealValue(), 20.0f);
    processor.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize());
    EXPECT_EQ (p ("V1VCFNote").getRealValue(), 101.0f);

    // A fixed seed makes each run try the same junk, so a failure can be repeated. Sizes go from 1
    // to 2999 bytes, as the upper bound is excluded.
    juce::Random random (7);
    for (int attempt = 0; attempt < 30; ++attempt)
    {
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 3000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        processor.setStateInformation (junk.getData(), (int) junk.getSize());
    }
    // Still the values from before the loop, so a rejected chunk changes nothing, not even in part
    // for these two parameters.
    EXPECT_EQ (p ("V1VCFNote").getRealValue(), 101.0f);
    EXPECT_EQ (p ("BPM").getRealValue(), 133.0f);
}

TEST (ProcessorDefaultBank, LoadsTheOneProgram)
{
    // Built here instead of using the fixture, whose SetUp would overwrite the loaded program with
    // the parameter defaults.
    BassoriaProcessor processor;
    const auto p = [&processor] (const char* id) -> PluginParameter&
    { return *processor.findParameter (id); };
    EXPECT_EQ (processor.getProgramName (0), "The journey");
    // An index past the only program gives an empty name.
    EXPECT_EQ (processor.getProgramName (1), "");
    // Parameters the default bank does not store keep their defaults.
    EXPECT_EQ (p ("ArpEnable").getStepIndex(), 0);
    EXPECT_EQ (p ("V1VCO1Reset").getStepIndex(), 0);
    EXPECT_EQ (p ("Arp1Beg").getRealValue(), -1.0f);
    // The program sets its own filter.
    EXPECT_EQ (p ("V1VCFConfg").getStepIndex(), 3);
}

TEST_F (ProcessorFixture, ArpeggiatorConversions)
{
    prepare();
    auto& arp = processor.getArpeggiator();
    EXPECT_FALSE (arp.isEnabled());

    set ("ArpEnable", 1);
    set ("ArpMode", 2); // "Synchronous"
    set ("ArpDur", 8);
    set ("MidiChannel", 5);
    set ("Arp3Beg", 1.0f);
    set ("Arp3End", 1.5f);
    set ("Arp3Off", -7);
    set ("Arp3Vel", 20);
    block (64);
    EXPECT_TRUE (arp.isEnabled());
    EXPECT_TRUE (arp.isHostSync());
    EXPECT_EQ (arp.getLoopLength(), 8.0);
    // The arpeggiator takes its channel from the general MidiChannel parameter and has no setting
    // of its own here.
    EXPECT_EQ (arp.getChannel(), 5);
    // Identifiers count from 1 and slots from 0, so the Arp3 parameters are found in slot 2.
    const auto& slot = arp.getPattern().getSlot (2);
    EXPECT_EQ (slot.offset, -7);
    EXPECT_EQ (slot.velocity, 20);
    EXPECT_DOUBLE_EQ (slot.begin, 1.0);
    EXPECT_DOUBLE_EQ (slot.end, 1.5);

    set ("ArpMode", 1);
    block (64);
    EXPECT_FALSE (arp.isHostSync());
}

TEST_F (ProcessorFixture, FloatingPointModeIsTheCallersAfterEveryBlock)
{
    prepare();
    const auto original = CDSP::DenormController::getControlRegister();
    // Both flags are cleared on purpose: if a block switched them on and did not put them back,
    // the register would differ afterwards. Starting with them set could hide that.
    const auto cleared = original & ~(CDSP::DenormController::flushToZeroMask | CDSP::DenormController::denormalsAreZeroMask);
    CDSP::DenormController::setControlRegister (cleared);
    block (128);
    EXPECT_EQ (CDSP::DenormController::getControlRegister(), cleared);
    // The register belongs to the thread, so without this the tests that run later on it would
    // inherit the changed mode.
    CDSP::DenormController::setControlRegister (original);
}

TEST_F (ProcessorFixture, ProgramCallsAndChangeMessages)
{
    // Counts notifications. Change messages are delivered asynchronously, so each step calls
    // dispatchPendingMessages() before it looks at the count, and no message loop is needed.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    processor.addChangeListener (&counter);

    processor.setCurrentProgram (0); // the current one: nothing
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 0);

    processor.setCurrentProgram (3); // out of range: kept, but listeners are told
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    processor.changeProgramName (0, "Renamed");
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 2);
    EXPECT_EQ (processor.getProgramName (0), "Renamed");
    // The counter is a local and is destroyed before the fixture's processor, so it must be taken
    // off the list while it still exists.
    processor.removeChangeListener (&counter);
}

namespace
{
// A playing transport whose position the test moves by hand through the two fields. Every time
// value is derived from seconds, so they agree with each other; the sample position assumes 48
// kHz, the rate that prepare() uses by default.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setTimeInSeconds (seconds);
        info.setTimeInSamples ((juce::int64) (seconds * 48000.0));
        info.setPpqPosition (seconds * bpm / 60.0);
        return info;
    }
    double bpm = 90.0;
    double seconds = 0.0;
};
} // namespace

TEST_F (ProcessorFixture, HostPositionDrivesTempoAndLockedLfo)
{
    FakePlayHead head;
    processor.setPlayHead (&head);
    prepare();

    set ("LFO1Sped", 3.0f);
    set ("LFO1Sync", 0);
    set ("LFO1KeyT", 2);
    // The times jump instead of following on, so the phase has to come from the position itself.
    // At 3 Hz, 1.37 s is 4.11 cycles and the phase 0.11; 10.6 s is 31.8 cycles and the phase 0.8.
    for (double t : { 0.0, 1.37, 2.05, 10.6 })
    {
        head.seconds = t;
        block (256);
        EXPECT_TRUE (processor.getReadouts().hostTempoKnown.load());
        // 90 BPM is 1.5 beats a second.
        EXPECT_NEAR (processor.getReadouts().songPositionBeats.load(), t * 1.5, 1.0e-3);
        // A block of 256 samples moves a 3 Hz phase by 3 * 256 / 48000 = 0.016, more than the
        // tolerance below. The position is therefore applied again, with the play head still at t,
        // before the phase is read.
        processor.applyParameters();
        const double expected = 3.0 * t - std::floor (3.0 * t);
        EXPECT_NEAR (processor.getEngine().getLfo (0)->getNormalisedPhase(), expected, 1.0e-3) << t;
    }

    // The delay follows the host's tempo, not the BPM parameter.
    set ("DelEnabl", 1);
    set ("DelLengt", 16);
    block (256);
    EXPECT_FLOAT_EQ (processor.getDelay().getLength(), 32000.0f) << "a quarter note at 90 BPM";
    // The play head is a local of this test, so the processor must let go of it before it is
    // destroyed.
    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, MonoOutput)
{
    // prepare() would ask for two outputs, so the mono layout is set here, and the buffer below
    // has one channel to match.
    processor.setPlayConfigDetails (0, 1, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (1, 256);
    float peak = 0.0f;
    for (int b = 0; b < 20; ++b)
    {
        juce::MidiBuffer m;
        if (b == 0)
            m.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
        processor.processBlock (buffer, m);
        ASSERT_TRUE (allFinite (buffer));
        peak = juce::jmax (peak, buffer.getMagnitude (0, 256));
    }
    EXPECT_GT (peak, 0.0f);
    EXPECT_LE (peak, 1.0f);
}

TEST_F (ProcessorFixture, HostThreadChangesNeverOverlapABlock)
{
    prepare (48000.0, 256);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // The audio thread runs blocks under the callback lock, as the wrappers do.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    // From here until join() no ASSERT may be used: an early return would destroy a thread that is
    // still joinable, which ends the program.
    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, 256);
        int n = 0;
        while (running.load())
        {
            juce::MidiBuffer m;
            if ((n++ % 8) == 0)
                m.addEvent (juce::MidiMessage::noteOn (1, 30 + n % 24, (juce::uint8) 100), 0);
            // Held for one block only. Between passes the other thread's calls can take their
            // turn, and that handover is what the test is about.
            const juce::ScopedLock sl (processor.getCallbackLock());
            processor.processBlock (buffer, m);
            if (! allFinite (buffer))
                finite = false;
            ++blocks;
        } });

    for (int i = 0; i < 15; ++i)
    {
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        processor.reset();
        // The rate changes on each pass, so preparation has real work to do between blocks and
        // does not just repeat the same set-up.
        processor.prepareToPlay (i % 2 == 0 ? 44100.0 : 48000.0, 256);
        set ("PlayMode", (float) (i % 3));
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    // On a loaded machine the audio thread may not have had its first turn yet.
    for (int wait = 0; wait < 5000 && blocks.load() == 0; ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    running = false;
    // Has to come before the results are read and before the locals that the thread uses by
    // reference go out of scope.
    audio.join();
    // Without at least one finished block, the check for finite output would pass without having
    // looked at anything.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (finite.load());
}
