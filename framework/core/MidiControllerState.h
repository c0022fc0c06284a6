#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>

/** The last pitch-bend, modulation-wheel, sustain-pedal and channel-pressure
    value of every MIDI channel, and the queue that carries the controller
    messages of the on-screen wheels from the message thread into the next
    audio block.

    The queue is only touched under `lock`: a caller that queues holds it around
    applyMessage (or uses queueMessage), and processNextMidiBuffer takes it once
    per block. The per-channel values are atomic, so the wheels can be drawn
    while the audio thread follows the host's MIDI. Messages that no block takes
    are dropped after 500 ms.
*/
class MidiControllerState
{
public:
    /** Milliseconds of a monotonic counter; juce::Time::getMillisecondCounter
        unless a test supplies its own. */
    using Clock = std::function<juce::uint32()>;

    explicit MidiControllerState (Clock clock = {});

    /** Under the lock: empties the queue; every channel gets pitch bend 8192,
        modulation 0, sustain 0 and pressure 0. */
    void reset();

    /** Stores the value of a pitch-bend, modulation (controller 1), sustain
        (controller 64) or channel-pressure message. False, and nothing queued,
        for any other message or an unchanged value. With queueForAudio the
        message is queued for the next block; the caller then holds `lock`. */
    bool applyMessage (const juce::MidiMessage& message, bool queueForAudio);

    /** applyMessage with queueing, taking the lock itself. */
    bool queueMessage (const juce::MidiMessage& message);

    /** Audio thread, once per block, under the lock: every event of the buffer
        updates the stored values; with inject the queued messages are added to
        the buffer, spread over the block in proportion to their queueing times.
        The queue is emptied, except for a block of no samples, which could not
        hold the messages. */
    void processNextMidiBuffer (juce::MidiBuffer& buffer, int numSamples, bool inject);

    // Channels 1..16; other channels read as the values at rest.
    int getPitchBend (int channel) const noexcept;
    int getModulation (int channel) const noexcept;
    int getSustain (int channel) const noexcept;
    int getPressure (int channel) const noexcept;

    /** Number of queued messages (message thread, for displays and tests). */
    int getNumQueuedMessages() const;

    juce::CriticalSection lock;

    static constexpr int maxQueueAgeMs = 500;

private:
    bool storeValue (const juce::uint8* data, int size) noexcept;
    static bool isChannelIndex (int channel) noexcept { return channel >= 1 && channel <= 16; }

    const Clock clock;

    // Queue positions are milliseconds since queueBase, the counter value when
    // the first message entered an empty queue; differences of the 32-bit
    // counter stay right across its wrap.
    juce::MidiBuffer queue;
    juce::uint32 queueBase = 0;

    std::atomic<juce::uint16> pitchBend[16];
    std::atomic<juce::uint8> modulation[16];
    std::atomic<juce::uint8> sustain[16];
    std::atomic<juce::uint8> pressure[16];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControllerState)
};
