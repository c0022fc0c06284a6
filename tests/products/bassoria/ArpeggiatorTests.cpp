#include <bassoria/engine/Arpeggiator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// 120 BPM at 48 kHz: one beat is 24000 samples; blocks of 512 samples.
constexpr double bpm = 120.0;
constexpr double fs = 48000.0;
constexpr int blockSize = 512;
constexpr double samplesPerBeat = 24000.0;

struct Event
{
    long sample;
    char kind; // '+' note on, '-' note off, 'A' all notes off, 'x' anything else
    int note;
    int velocity;
    int channel;

    bool operator== (const Event& o) const
    {
        return sample == o.sample && kind == o.kind && note == o.note && velocity == o.velocity && channel == o.channel;
    }
};

std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << "{" << e.sample << " " << e.kind << " " << e.note << " v" << e.velocity << " ch" << e.channel << "}";
}

Event toEvent (const juce::MidiMessage& m, long sample)
{
    if (m.isNoteOn())
        return { sample, '+', m.getNoteNumber(), m.getVelocity(), m.getChannel() };
    if (m.isNoteOff())
        return { sample, '-', m.getNoteNumber(), m.getVelocity(), m.getChannel() };
    if (m.isAllNotesOff())
        return { sample, 'A', 0, 0, m.getChannel() };
    return { sample, 'x', 0, 0, m.getChannel() };
}

// Feeds timed input into the arpeggiator block by block, as the processor does, and collects
// its output with absolute sample positions.
struct Harness
{
    Arpeggiator arp;
    double ppqAtStart = 0.0;
    long nextBlockStart = 0;
    std::vector<std::pair<long, juce::MidiMessage>> input;

    void noteOn (long sample, int note, int velocity = 100, int channel = 1)
    {
        input.emplace_back (sample, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));
    }
    void noteOff (long sample, int note, int channel = 1) { input.emplace_back (sample, juce::MidiMessage::noteOff (channel, note)); }

    std::vector<Event> run (long untilSample, bool keepAllNotesOff = true)
    {
        std::vector<Event> out;
        while (nextBlockStart < untilSample)
        {
            juce::MidiBuffer midi;
            for (const auto& [sample, message] : input)
                if (sample >= nextBlockStart && sample < nextBlockStart + blockSize)
                    midi.addEvent (message, (int) (sample - nextBlockStart));
            const double ppq = ppqAtStart + (double) nextBlockStart / samplesPerBeat;
            auto& result = arp.process (bpm, ppq, midi, blockSize, fs);
            for (const auto metadata : result)
            {
                auto e = toEvent (metadata.getMessage(), nextBlockStart + metadata.samplePosition);
                if (e.kind != 'A' || keepAllNotesOff)
                    out.push_back (e);
            }
            nextBlockStart += blockSize;
        }
        return out;
    }

    // A first block that takes the pending change (All Notes Off on 16 channels) out of the way.
    void start()
    {
        const auto first = run (blockSize);
        ASSERT_EQ (first.size(), 16u);
    }
};

long beats (double b) { return (long) std::llround (b * samplesPerBeat); }
} // namespace

TEST (Arpeggiator, KeySyncPlaysThePatternFromTheKeyPress)
{
    // Length 4, one note with offset 12 (lowest key, an octave up) from beat 0 to 1: holding C3
    // plays C4 during the first beat of every 4 beats counted from the press. The host position
    // starts at an odd beat; key sync does not care.
    Harness h;
    h.ppqAtStart = 7.3;
    h.arp.setNote (0, 12, 0, 0.0, 1.0);
    h.arp.setEnabled (true);
    h.start();
    h.noteOn (1000, 48, 100);
    h.noteOff (110000, 48);
    const auto out = h.run (130000);
    const std::vector<Event> expected = {
        { 1000, '+', 60, 100, 1 },
        { 1000 + beats (1), '-', 60, 100, 1 },
        { 1000 + beats (4), '+', 60, 100, 1 },
        { 110000, '-', 60, 100, 1 }, // released inside the second pattern note: ends at once
    };
    EXPECT_EQ (out, expected);
    EXPECT_LT (h.arp.getStartPosition(), 0.0); // no key held any more
}

TEST (Arpeggiator, StartPositionIsTheBeatOfTheFirstKey)
{
    Harness h;
    h.arp.setNote (0, 0, 0, 0.0, 1.0);
    h.arp.setEnabled (true);
    h.start();
    h.noteOn (6000, 48);
    h.noteOn (9000, 52);
    h.run (12000);
    EXPECT_DOUBLE_EQ (h.arp.getStartPosition(), 0.25);
}

TEST (Arpeggiator, HostSyncFollowsTheHostBeats)
{
    // The same pattern plays on beats 0-1, 4-5, ... of the host position. A key pressed at beat
    // 0.5 starts the note at the start of its block (the note is already due) and ends it at 1.
    Harness h;
    h.arp.setNote (0, 12, 0, 0.0, 1.0);
    h.arp.setHostSync (true);
    h.arp.setEnabled (true);
    h.start();
    h.noteOn (beats (0.5), 48, 90);
    const auto out = h.run (beats (6.0));
    const long pressBlock = beats (0.5) / blockSize * blockSize;
    const std::vector<Event> expected = {
        { pressBlock, '+', 60, 90, 1 },
        { beats (1), '-', 60, 90, 1 },
        { beats (4), '+', 60, 90, 1 },
        { beats (5), '-', 60, 90, 1 },
    };
    EXPECT_EQ (out, expected);
}

TEST (Arpeggiator, TwoKeysAreChosenByTheirPositionInPitch)
{
    // Offsets 0, 1 and 2 on beats 0, 1 and 2 with C and E held: the first plays C, the second E,
    // the third nothing (there is no third key).
    Harness h;
    h.arp.setNote (0, 0, 0, 0.0, 1.0);
    h.arp.setNote (1, 1, 0, 1.0, 2.0);
    h.arp.setNote (2, 2, 0, 2.0, 3.0);
    h.arp.setHostSync (true);
    h.arp.setEnabled (true);
    h.ppqAtStart = -1.0 / 24000.0 * blockSize; // the first real block starts at beat 0
    h.start();
    h.noteOn (blockSize, 52, 70);
    h.noteOn (blockSize, 48, 110);
    const auto out = h.run (blockSize + beats (3.9));
    const std::vector<Event> expected = {
        { blockSize, '+', 48, 110, 1 },
        { blockSize + beats (1), '-', 48, 110, 1 },
        { blockSize + beats (1), '+', 52, 70, 1 },
        { blockSize + beats (2), '-', 52, 70, 1 },
    };
    EXPECT_EQ (out, expected);
}

TEST (Arpeggiator, NotesAndVelocitiesAreClamped)
{
    struct Case
    {
        int offset, patternVelocity, key, keyVelocity, expectedNote, expectedVelocity;
        const char* why;
    };
    const Case cases[] = {
        { -12, 0, 5, 100, 1, 100, "an octave below note 5 is limited to 1" },
        { 0, 30, 60, 110, 60, 127, "velocity 110 + 30 is limited to 127" },
        { 0, -120, 60, 100, 60, 1, "velocity 100 - 120 is limited to 1" },
        { 24, 0, 120, 64, 127, 64, "two octaves above 120 is limited to 127" },
    };
    for (const auto& c : cases)
    {
        Harness h;
        h.arp.setNote (0, c.offset, c.patternVelocity, 0.0, 1.0);
        h.arp.setEnabled (true);
        h.start();
        h.noteOn (1000, c.key, c.keyVelocity);
        const auto out = h.run (3000);
        ASSERT_EQ (out.size(), 1u) << c.why;
        EXPECT_EQ (out[0], (Event { 1000, '+', c.expectedNote, c.expectedVelocity, 1 })) << c.why;
    }
}

TEST (Arpeggiator, SettingChangeStopsEverythingOnAllChannels)
{
    Harness h;
    h.arp.setNote (0, 0, 0, 0.0, 2.0);
    h.arp.setEnabled (true);
    h.start();
    h.noteOn (600, 48);
    auto out = h.run (2048);
    ASSERT_EQ (out.size(), 1u);

    // "ArpDur" moved: the next block opens with control change 123 on channels 1..16, and the
    // held key is forgotten.
    h.arp.setLoopLength (8.0);
    EXPECT_TRUE (h.arp.isChangePending());
    out = h.run (2048 + blockSize);
    ASSERT_EQ (out.size(), 16u);
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_EQ (out[(size_t) ch - 1], (Event { 2048, 'A', 0, 0, ch }));
    EXPECT_FALSE (h.arp.isChangePending());
    EXPECT_LT (h.arp.getStartPosition(), 0.0);
    EXPECT_TRUE (h.run (beats (10)).empty());

    // The same length again changes nothing; while disabled, sync and length do not raise it.
    h.arp.setLoopLength (8.0);
    EXPECT_FALSE (h.arp.isChangePending());
    Arpeggiator off;
    off.setLoopLength (2.0);
    off.setHostSync (true);
    off.setChannel (5);
    EXPECT_FALSE (off.isChangePending());
}

TEST (Arpeggiator, DisabledPassesTheBlockUntouched)
{
    Arpeggiator arp;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::noteOn (7, 62, (juce::uint8) 90), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (4, 1, 64), 20);
    const juce::uint8 sysex[] = { 0xF0, 0x7E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xF7 };
    midi.addEvent (sysex, (int) sizeof (sysex), 30);
    const juce::MidiBuffer copy (midi);
    auto& out = arp.process (bpm, 0.0, midi, blockSize, fs);
    ASSERT_EQ (out.getNumEvents(), copy.getNumEvents());
    auto a = out.begin();
    for (const auto metadata : copy)
    {
        const auto m = (*a).getMessage();
        EXPECT_EQ ((*a).samplePosition, metadata.samplePosition);
        EXPECT_EQ (juce::MemoryBlock (m.getRawData(), (size_t) m.getRawDataSize()),
                   juce::MemoryBlock (metadata.data, (size_t) metadata.numBytes));
        ++a;
    }
}

TEST (Arpeggiator, JustDisabledFiltersTheChannelOnce)
{
    // Switched off while on channel 3: the next block sends All Notes Off everywhere and passes
    // only channel 3; the block after passes everything again.
    Arpeggiator arp;
    arp.setEnabled (true);
    arp.setChannel (3);
    juce::MidiBuffer empty;
    arp.process (bpm, 0.0, empty, blockSize, fs);
    arp.setEnabled (false);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 5);
    midi.addEvent (juce::MidiMessage::noteOn (4, 61, (juce::uint8) 100), 6);
    const juce::uint8 sysex[] = { 0xF0, 0x01, 0xF7 };
    midi.addEvent (sysex, 3, 7);
    auto& out = arp.process (bpm, 0.0, midi, blockSize, fs);
    std::vector<Event> events;
    for (const auto metadata : out)
        events.push_back (toEvent (metadata.getMessage(), metadata.samplePosition));
    ASSERT_EQ (events.size(), 17u);
    EXPECT_EQ (events.back(), (Event { 5, '+', 60, 100, 3 }));

    juce::MidiBuffer next;
    next.addEvent (juce::MidiMessage::noteOn (4, 61, (juce::uint8) 100), 6);
    EXPECT_EQ (arp.process (bpm, 0.0, next, blockSize, fs).getNumEvents(), 1);
}

TEST (Arpeggiator, ChannelFilterConsumesOnlyItsChannel)
{
    Harness h;
    h.arp.setNote (0, 0, 0, 0.0, 1.0);
    h.arp.setChannel (3);
    h.arp.setEnabled (true);
    h.start();
    h.noteOn (600, 50, 100, 4); // another channel: dropped
    h.noteOn (700, 48, 100, 3);
    h.input.emplace_back (800, juce::MidiMessage::controllerEvent (3, 1, 99)); // passes on its channel
    h.input.emplace_back (900, juce::MidiMessage::controllerEvent (5, 1, 99)); // dropped
    const auto out = h.run (1024);
    const std::vector<Event> expected = { { 700, '+', 48, 100, 3 }, { 800, 'x', 0, 0, 3 } };
    EXPECT_EQ (out, expected);
}

TEST (Arpeggiator, ANoteEndingAtTheLoopLengthEndsOneBlockEarly)
{
    // The generation rule limits an end to L minus the block's span, so a note from beat 3 to 4
    // (L = 4) ends in the block that reaches beat 4 minus one block, not at beat 4 itself.
    Harness h;
    h.arp.setNote (0, 0, 0, 3.0, 3.9995);
    h.arp.setHostSync (true);
    h.arp.setEnabled (true);
    h.ppqAtStart = -1.0 / 24000.0 * blockSize;
    h.start();
    h.noteOn (blockSize, 48);
    const auto out = h.run (blockSize + beats (4.5));
    ASSERT_EQ (out.size(), 2u);
    EXPECT_EQ (out[0], (Event { blockSize + beats (3), '+', 48, 100, 1 }));
    EXPECT_EQ (out[1].kind, '-');
    EXPECT_LT (out[1].sample, blockSize + beats (4));
    EXPECT_GE (out[1].sample, blockSize + beats (4) - 2 * blockSize);
}

TEST (Arpeggiator, ChangedPatternNoteEndsItsSoundingNote)
{
    Harness h;
    h.arp.setNote (0, 0, 0, 0.0, 2.0);
    h.arp.setEnabled (true);
    h.start();
    h.noteOn (600, 48);
    auto out = h.run (5120);
    ASSERT_EQ (out.size(), 1u);
    h.arp.setNote (0, 0, 0, 0.0, 1.5); // moved end: the sounding note stops in the next block
    out = h.run (5120 + blockSize);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].kind, '-');
    EXPECT_EQ (out[0].note, 48);
}

TEST (ArpeggiatorPattern, SlotsNeedAMinimumLength)
{
    ArpeggiatorPattern p (64, 0.0005);
    p.setNote (3, 5, 10, 1.0, 1.0002);
    EXPECT_FALSE (p.isValid (3));
    EXPECT_FALSE (p.getSlot (3).isInUse());
    p.setNote (3, 5, 10, 1.0, 1.5);
    EXPECT_TRUE (p.isValid (3));
    EXPECT_FALSE (p.isChanged (3)); // a new note in an empty slot is not a change
    p.setNote (3, 5, 20, 1.0, 1.5);
    EXPECT_FALSE (p.isChanged (3)); // velocity alone is not a change either
    p.setNote (3, 7, 20, 1.0, 1.5);
    EXPECT_TRUE (p.isChanged (3));
    p.clearChanged();
    p.setNote (3, 0, 0, -1.0, -1.0);
    EXPECT_FALSE (p.isValid (3));
    EXPECT_TRUE (p.isChanged (3));
    p.setNote (64, 0, 0, 0.0, 1.0); // out of range: ignored
    p.setNote (-1, 0, 0, 0.0, 1.0);

    EXPECT_EQ (ArpeggiatorPattern::keyPosition (-12), 0);
    EXPECT_EQ (ArpeggiatorPattern::octaveSemitones (-12), -12);
    EXPECT_EQ (ArpeggiatorPattern::keyPosition (-1), 11);
    EXPECT_EQ (ArpeggiatorPattern::octaveSemitones (-1), -12);
    EXPECT_EQ (ArpeggiatorPattern::keyPosition (13), 1);
    EXPECT_EQ (ArpeggiatorPattern::octaveSemitones (13), 12);
}
