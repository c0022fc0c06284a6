/*
 * Records the held keys of each block with their beat positions, then works out which pattern
 * slots begin, end or run on during that block and writes the matching note events. process()
 * fills the held table and generate() reads it, along with the sounding table, which remembers the
 * single note each key is playing. Both tables live across blocks. Settings that change raise an
 * atomic flag; the next process() call answers it by clearing both tables before it handles any
 * event.
 */
#include "Arpeggiator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool nearlyEqual (double a, double b) noexcept
{
    const double diff = std::abs (a - b);
    return diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<double>::epsilon()
           || diff < std::numeric_limits<double>::min();
}

// The lowest result is 1, not 0: key 5 moved down an octave gives -7 and comes out as 1.
int clampNote (int n) noexcept
{
    return std::clamp (n, 1, 127);
}
} // namespace

Arpeggiator::Arpeggiator (int slotCount, double minimum)
    : pattern (slotCount, minimum)
    , minimumLength (minimum)
    , positionFlags ((size_t) std::max (1, slotCount), 0)
{
    output.ensureSize (8192);
    reset();
}

void Arpeggiator::setEnabled (bool on) noexcept
{
    if (on == enabled)
        return;
    enabled = on;
    // Raised when switching off too, so that process() makes one more pass to stop the sounding
    // notes before it starts handing the input through.
    changed.store (true);
}

void Arpeggiator::setHostSync (bool on) noexcept
{
    if (on == hostSync)
        return;
    hostSync = on;
    if (enabled)
        changed.store (true);
}

void Arpeggiator::setChannel (int newChannel) noexcept
{
    if (newChannel == channel)
        return;
    channel = newChannel;
    if (enabled)
        changed.store (true);
}

void Arpeggiator::setLoopLength (double beats) noexcept
{
    if (nearlyEqual (beats, length))
        return;
    length = beats;
    if (enabled)
        changed.store (true);
}

void Arpeggiator::setNote (int slot, int offset, int velocity, double begin, double end) noexcept
{
    pattern.setNote (slot, offset, velocity, begin, end);
}

// Also drops the pending change flag, so a caller that must silence notes has to send the
// note-offs itself, as process() does.
void Arpeggiator::reset() noexcept
{
    pattern.clearChanged();
    std::fill (positionFlags.begin(), positionFlags.end(), 0);
    for (auto& k : held)
        k = NoteSlot();
    for (auto& k : sounding)
        k = NoteSlot();
    startTime.store (-1.0);
    changed.store (false);
}

bool Arpeggiator::matches (const juce::MidiMessage& m) const noexcept
{
    if (channel == 0)
        return true;
    const int messageChannel = m.getChannel(); // 0 for system messages
    return messageChannel == channel;
}

double Arpeggiator::wrap (double t) const noexcept
{
    // trunc() rounds towards zero, so a negative time leaves a negative remainder and needs one
    // more length. With length 4, 9.5 gives 1.5 and -1 gives 3.
    double r = t - std::trunc (t / length) * length;
    if (r < 0.0)
        r += length;
    return r;
}

bool Arpeggiator::inSpan (double t, double a, double b) const noexcept
{
    // The negated comparison also catches a NaN length, which would make wrap() meaningless.
    if (nearlyEqual (length, 0.0) || ! (length > 0.0))
        return false;
    // Measuring both distances from a lets a span cross the loop end: with length 4, the span 3.5
    // to 4.5 contains 0.25, because 0.75 < 1. The begin belongs to the span and the end does not;
    // a span of exactly one length wraps to 0 and contains nothing.
    return wrap (t - a) < wrap (b - a);
}

// Leaves out slots too close to the loop end, though they stay stored and play again in a longer
// loop. With length 4 and a minimum of 0.0005, that means a begin above 3.998 or an end above
// 3.9995.
bool Arpeggiator::skipped (const ArpeggiatorPattern::Slot& slot) const noexcept
{
    return slot.begin > length - 4.0 * minimumLength || slot.end > length - minimumLength;
}

int Arpeggiator::positionOf (double beats, double samplesPerBeat, int numSamples) const noexcept
{
    const double p = std::round (beats * samplesPerBeat);
    // Negative and NaN positions become sample 0. The upper limit is applied before the cast, so a
    // huge value cannot overflow the int.
    if (! (p > 0.0))
        return 0;
    return (int) std::min (p, (double) std::max (0, numSamples - 1));
}

void Arpeggiator::addNote (bool on, int note, int velocity, int position) noexcept
{
    // In omni mode the channel is 0, so generated notes go out on channel 1. A note-on keeps a
    // velocity of at least 1 because MIDI reads velocity 0 as a note-off.
    const int ch = std::max (1, channel);
    const auto message = on ? juce::MidiMessage::noteOn (ch, note, (juce::uint8) std::clamp (velocity, 1, 127))
                            : juce::MidiMessage::noteOff (ch, note, (juce::uint8) std::clamp (velocity, 0, 127));
    output.addEvent (message, position);
}

juce::MidiBuffer& Arpeggiator::process (double bpm, double ppqPosition, juce::MidiBuffer& midi, int numSamples, double sampleRate) noexcept
{
    if (! changed.load() && ! enabled)
    {
        output.swapWith (midi);
        return output;
    }

    output.clear();
    if (changed.load())
    {
        // The All Notes Off events are added first at sample 0, so they come ahead of anything
        // this block generates there.
        reset();
        for (int ch = 1; ch <= 16; ++ch)
            output.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
    }

    // Unusable timing takes the same path as being disabled: matching events are copied and the
    // key tables stay as they are. The divisions below rely on this check.
    if (! enabled || ! (sampleRate > 0.0) || ! (bpm > 0.0) || numSamples <= 0)
    {
        for (const auto metadata : midi)
        {
            const auto m = metadata.getMessage();
            if (matches (m))
                output.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        }
        return output;
    }

    // At 120 bpm and 48000 Hz this is 1/24000 beat, so a block of 480 samples spans 0.02 beats.
    const double beatsPerSample = bpm / (sampleRate * 60.0);
    const double x = ppqPosition;
    const double y = x + numSamples * beatsPerSample;

    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        if (! matches (m))
            continue;

        const int s = metadata.samplePosition;
        const double t = x + s * beatsPerSample;

        if (m.isNoteOn() && m.getNoteNumber() < numKeys)
        {
            auto& key = held[m.getNoteNumber()];
            // A key in use keeps its first press; a repeated note-on is swallowed without changing
            // it.
            if (! key.isInUse())
            {
                key = { m.getNoteNumber(), m.getVelocity(), t, -1.0 };
                if (startTime.load() < 0.0)
                    startTime.store (t);
            }
            continue;
        }

        if (m.isNoteOff() && m.getNoteNumber() < numKeys)
        {
            auto& key = held[m.getNoteNumber()];
            // The release is only noted here; generate() sends the note-off and frees the key. A
            // note-off for a key that is not held falls through and is passed on.
            if (key.isInUse() && key.end < 0.0)
            {
                key.end = t;
                continue;
            }
        }

        output.addEvent (metadata.data, metadata.numBytes, s);
    }

    generate (x, y, 1.0 / beatsPerSample, numSamples);
    return output;
}

void Arpeggiator::generate (double x, double y, double c, int n) noexcept
{
    const double p = startTime.load();
    if (! hostSync && p < 0.0)
        return;
    // Moves slot times to host beats: in key sync with a first press at beat 10.25, a slot
    // beginning at 1 starts at 11.25.
    const double shift = hostSync ? 0.0 : p;
    const int slotCount = pattern.getSlotCount();

    // Released keys end their notes where they were released.
    for (int k = 0; k < numKeys; ++k)
    {
        auto& key = held[k];
        if (key.isInUse() && key.end < 0.0)
            continue;
        auto& note = sounding[k];
        if (note.isInUse())
        {
            // A release 0.01 beat into the block, at 24000 samples per beat, lands on sample 240.
            // A key pressed and released within one block is freed here before it can sound.
            addNote (false, note.note, note.velocity, key.end >= 0.0 ? positionOf (key.end - x, c, n) : 0);
            note = NoteSlot();
        }
        key = NoteSlot();
    }

    // A key position counts as active when one of its slots covers the start or the end of this
    // block.
    std::fill (positionFlags.begin(), positionFlags.end(), 0);
    for (int i = 0; i < slotCount; ++i)
    {
        if (! pattern.isValid (i))
            continue;
        const auto& slot = pattern.getSlot (i);
        if (skipped (slot))
            continue;
        const double begin = slot.begin + shift, end = slot.end + shift;
        if (inSpan (x, begin, end) || inSpan (y, begin, end))
            positionFlags[(size_t) ArpeggiatorPattern::keyPosition (slot.offset)] = 1;
    }

    int r = -1;
    for (int k = 0; k < numKeys; ++k)
    {
        auto& note = sounding[k];
        const auto& key = held[k];
        if (! key.isInUse())
        {
            if (note.isInUse())
            {
                addNote (false, note.note, note.velocity, n - 1);
                note = NoteSlot();
            }
            continue;
        }

        ++r; // position of this key among the held keys, lowest first
        // Ends a leftover note when no slot of this position is active, for instance after its
        // slot was emptied.
        if (r >= slotCount || positionFlags[(size_t) std::min (r, slotCount - 1)] == 0)
        {
            if (note.isInUse())
            {
                addNote (false, note.note, note.velocity, n - 1);
                note = NoteSlot();
            }
            continue;
        }

        for (int i = 0; i < slotCount; ++i)
        {
            if (! pattern.isValid (i))
                continue;
            const auto& slot = pattern.getSlot (i);
            // An offset of 14 means position 2, the third-lowest held key, 12 semitones up; -1
            // means position 11, 12 semitones down. Positions beyond the number of held keys stay
            // silent.
            if (skipped (slot) || ArpeggiatorPattern::keyPosition (slot.offset) != r)
                continue;

            const int target = clampNote (key.note + ArpeggiatorPattern::octaveSemitones (slot.offset));
            const int velocity = std::clamp (slot.velocity + key.velocity, 1, 127);
            const double g = std::max (0.0, slot.begin) + shift;
            // Follows the generation rule as it stands: an end at the loop length is taken one
            // block early.
            const double f = std::min (slot.end, length - (y - x)) + shift;

            // Ends are tested before begins, so a slot does not end and restart in the same block.
            // A changed slot is ended too, and a later block can pick it up with its new timing.
            if (inSpan (f, x, y) || pattern.isChanged (i))
            {
                // The pitch check leaves alone a note of another pitch that a different slot
                // started on this key.
                if (note.isInUse() && note.note == target)
                {
                    addNote (false, note.note, note.velocity, positionOf (wrap (f - x), c, n));
                    note = NoteSlot();
                }
            }
            else if (inSpan (g, x, y))
            {
                const int position = positionOf (wrap (g - x), c, n);
                // The old note ends one sample after the new one begins, so they overlap. On the
                // last sample both share a position and the note-off is written first.
                if (note.isInUse())
                    addNote (false, note.note, note.velocity, std::min (position + 1, n - 1));
                addNote (true, target, velocity, position);
                note = { target, velocity, g, f };
            }
            else if (! note.isInUse() && inSpan (x, g, f) && inSpan (y, g, f))
            {
                // The slot is already running but the key is silent, as when a key is pressed
                // mid-slot or the held keys change order, so the note joins at the first sample.
                addNote (true, target, velocity, 0);
                note = { target, velocity, g, f };
            }
        }
    }

    pattern.clearChanged();
    // Once no key is held, the next press sets a new origin for key sync.
    if (! hostSync && r < 0)
        startTime.store (-1.0);
}
