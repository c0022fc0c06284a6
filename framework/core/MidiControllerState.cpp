/*
 * Tracks controller values per channel and carries wheel messages to the audio thread. Messages
 * from both sides pass through storeValue, which decodes them into atomics that the getters read
 * without the lock. applyMessage queues only what changed a value, stamped in milliseconds, and
 * processNextMidiBuffer rescales those stamps to sample positions in the block.
 */
#include "MidiControllerState.h"

#include <cmath>
#include <limits>

namespace
{
// Limits a data byte to 7 bits, which keeps a combined pitch bend within 0 to 16383.
juce::uint8 dataByte (juce::uint8 value) noexcept
{
    return value >= 128 ? juce::uint8 (127) : value;
}

// The exchange stores and yields the old value in one atomic step, so no other write can slip in
// between the store and the comparison.
template <typename T>
bool storeIfChanged (std::atomic<T>& stored, T value) noexcept
{
    return stored.exchange (value, std::memory_order_relaxed) != value;
}
} // namespace

MidiControllerState::MidiControllerState (Clock clockToUse)
    : clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounter(); }))
{
    // Reserved up front so that adding events under the lock need not allocate until this room is
    // used up.
    queue.ensureSize (24584);
    // Gives the per-channel atomics their first values, as they have no initialisers in the class.
    reset();
}

void MidiControllerState::reset()
{
    const juce::ScopedLock scopedLock (lock);
    queue.clear();

    for (int i = 0; i < 16; ++i)
    {
        pitchBend[i].store (8192);
        modulation[i].store (0);
        sustain[i].store (0);
        pressure[i].store (0);
    }
}

bool MidiControllerState::applyMessage (const juce::MidiMessage& message, bool queueForAudio)
{
    if (! storeValue (message.getRawData(), message.getRawDataSize()))
        return false;

    if (queueForAudio)
    {
        const juce::uint32 now = clock();

        if (queue.isEmpty())
            queueBase = now;

        // Unsigned subtraction survives the counter's wrap: base 0xFFFFFFF0 and now 0x10 give 32.
        // At position 620 the clear below removes positions 0 to 119.
        const auto position = (juce::uint32) (now - queueBase);

        // Messages older than 500 ms that no block took are dropped.
        if (position > (juce::uint32) maxQueueAgeMs)
            queue.clear (0, (int) juce::jmin (position - (juce::uint32) maxQueueAgeMs, (juce::uint32) std::numeric_limits<int>::max()));

        queue.addEvent (message, (int) juce::jmin (position, (juce::uint32) std::numeric_limits<int>::max()));
    }

    return true;
}

bool MidiControllerState::storeValue (const juce::uint8* data, int size) noexcept
{
    // Needs a channel status byte and at least one data byte; system messages from 0xF0 up carry
    // no channel.
    if (size < 2 || data[0] >= 0xF0 || data[0] < 0x80)
        return false;

    const int status = data[0] & 0xF0;
    const int channelIndex = data[0] & 0x0F;
    bool changed = false;

    if (status == 0xE0 && size >= 3)
    {
        // The second data byte holds the upper 7 bits: 64 and 0 give 64 * 128 + 0 = 8192, the
        // centre.
        const auto value = (juce::uint16) (dataByte (data[2]) * 128 + dataByte (data[1]));
        changed = storeIfChanged (pitchBend[channelIndex], value);
    }
    else if (status == 0xB0 && size >= 3 && data[1] == 1)
    {
        changed = storeIfChanged (modulation[channelIndex], dataByte (data[2]));
    }
    else if (status == 0xB0 && size >= 3 && data[1] == 64)
    {
        // Reduced to down or up, so a pedal moving from 70 to 90 counts as unchanged.
        changed = storeIfChanged (sustain[channelIndex], juce::uint8 (data[2] >= 64 ? 1 : 0));
    }
    else if (status == 0xD0)
    {
        changed = storeIfChanged (pressure[channelIndex], dataByte (data[1]));
    }

    return changed;
}

bool MidiControllerState::queueMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock scopedLock (lock);
    return applyMessage (message, true);
}

void MidiControllerState::processNextMidiBuffer (juce::MidiBuffer& buffer, int numSamples, bool inject)
{
    const juce::ScopedLock scopedLock (lock);

    // Runs before the early return, so host values are kept even for a block of no samples. Queued
    // messages need no such pass, having been stored when they were applied.
    for (const auto metadata : buffer)
        storeValue (metadata.data, metadata.numBytes);

    if (numSamples <= 0)
        return;

    if (inject && ! queue.isEmpty())
    {
        const int first = queue.getFirstEventTime();
        const int last = queue.getLastEventTime();
        // The + 1 avoids a division by zero for a single time and leaves room after the last
        // event. With 480 samples and times 100, 103 and 109 the factor is 48, giving positions 0,
        // 144 and 432.
        const double samplesPerMs = (double) numSamples / (double) (last - first + 1);

        for (const auto metadata : queue)
        {
            const auto position = (int) std::lround (samplesPerMs * (double) (metadata.samplePosition - first));
            // Rounding can reach the block's end: 10 samples over 100 ms put the last event at
            // 9.9, rounded to 10 and limited to 9.
            buffer.addEvent (metadata.data, metadata.numBytes, juce::jlimit (0, numSamples - 1, position));
        }
    }

    // Also reached without inject, so messages do not pile up for a later block.
    queue.clear();
}

int MidiControllerState::getPitchBend (int channel) const noexcept
{
    return isChannelIndex (channel) ? (int) pitchBend[channel - 1].load (std::memory_order_relaxed) : 8192;
}

int MidiControllerState::getModulation (int channel) const noexcept
{
    return isChannelIndex (channel) ? (int) modulation[channel - 1].load (std::memory_order_relaxed) : 0;
}

int MidiControllerState::getSustain (int channel) const noexcept
{
    return isChannelIndex (channel) ? (int) sustain[channel - 1].load (std::memory_order_relaxed) : 0;
}

int MidiControllerState::getPressure (int channel) const noexcept
{
    return isChannelIndex (channel) ? (int) pressure[channel - 1].load (std::memory_order_relaxed) : 0;
}

int MidiControllerState::getNumQueuedMessages() const
{
    const juce::ScopedLock scopedLock (lock);
    return queue.getNumEvents();
}
