#pragma once

#include "ArpeggiatorPattern.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

/** Turns the keys held on its MIDI channel into the notes of a pattern, with sample-exact
    positions. Pattern time runs in beats of the host position, either absolute (host sync) or
    counted from the first key pressed (key sync), and repeats every loop length.

    While enabled the channel's note events are consumed and replaced by generated ones; other
    events of the channel pass. Any setting change that matters makes the next block stop every
    note and send All Notes Off on all 16 channels. Runs on the audio thread; the change flag
    and the start position are atomics. Allocates only at construction (and for MIDI events
    longer than the buffer's reserve).
*/
class Arpeggiator
{
public:
    static constexpr int numKeys = 128;

    Arpeggiator (int slotCount = 64, double minimumLength = 0.0005);

    void setEnabled (bool on) noexcept;
    void setHostSync (bool on) noexcept;
    /** 0 = omni, 1..16. */
    void setChannel (int channel) noexcept;
    void setLoopLength (double beats) noexcept;
    void setNote (int slot, int offset, int velocity, double begin, double end) noexcept;
    /** Makes the next processed block stop everything (as a setting change does). */
    void markChanged() noexcept { changed.store (true); }

    /** One block: the MIDI that should drive the engine (the arpeggiator's own buffer). When
        disabled and unchanged the input passes untouched (the buffers exchange contents). */
    juce::MidiBuffer& process (double bpm, double ppqPosition, juce::MidiBuffer& midi, int numSamples, double sampleRate) noexcept;

    /** Forgets every key and note; the pattern stays. */
    void reset() noexcept;

    bool isEnabled() const noexcept { return enabled; }
    bool isHostSync() const noexcept { return hostSync; }
    bool isChangePending() const noexcept { return changed.load(); }
    int getChannel() const noexcept { return channel; }
    double getLoopLength() const noexcept { return length; }
    /** The beat at which the first key of the current run was captured; -1 while none is held. */
    double getStartPosition() const noexcept { return startTime.load(); }
    const ArpeggiatorPattern& getPattern() const noexcept { return pattern; }

private:
    struct NoteSlot
    {
        int note = 0;
        int velocity = 0;
        double begin = -1.0;
        double end = -1.0;

        bool isInUse() const noexcept { return begin >= 0.0; }
    };

    bool matches (const juce::MidiMessage& m) const noexcept;
    double wrap (double t) const noexcept;
    bool inSpan (double t, double a, double b) const noexcept;
    bool skipped (const ArpeggiatorPattern::Slot& slot) const noexcept;
    void generate (double x, double y, double samplesPerBeat, int numSamples) noexcept;
    void addNote (bool on, int note, int velocity, int position) noexcept;
    int positionOf (double beats, double samplesPerBeat, int numSamples) const noexcept;

    bool enabled = false;
    bool hostSync = false;
    int channel = 0;
    double length = 4.0;
    ArpeggiatorPattern pattern;
    double minimumLength;
    std::atomic<bool> changed { false };
    juce::MidiBuffer output;
    NoteSlot held[numKeys];
    NoteSlot sounding[numKeys];
    std::vector<uint8_t> positionFlags;
    std::atomic<double> startTime { -1.0 };
};
