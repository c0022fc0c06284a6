#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The sample ring a ScrollGraph reads: per-channel float arrays of a power-of-two
    size, a write index owned by the producer and a read index owned by the graph.

    The read index is the last sample the graph has taken; the next unread sample
    follows it, so an empty ring has read index = write index - 1 (mod size) and
    ((write - read - 1) AND (size - 1)) samples are waiting. The graph draws its
    history from the samples up to the read index; the producer writes only at the
    write index and never into the waiting samples, so a ring holds the shown
    history plus what arrives between two timer ticks.

    push() is real-time safe (no allocation, no lock): an audio thread may feed
    the ring while the message thread draws it. All memory is allocated here.
*/
class SampleRingSource
{
public:
    /** size is rounded up to a power of two (at least 2). */
    SampleRingSource (int numChannels, int size);

    /** Appends samples of every channel (channels[c][i]); drops what does not fit
        into the free part of the ring. Returns the number of samples taken. */
    int push (const float* const* channels, int numSamples) noexcept;

    /** One channel of the ring, for the reader and for tests. */
    const float* getChannel (int channel) const noexcept { return data.getReadPointer (channel); }
    int getNumChannels() const noexcept { return numChannels; }
    juce::uint32 getSize() const noexcept { return size; }
    juce::uint32 getMask() const noexcept { return size - 1u; }

    /** Samples written and not yet taken by the reader. */
    juce::uint32 getNumWaiting() const noexcept;

    std::atomic<juce::uint32> writeIndex { 0 };
    std::atomic<juce::uint32> readIndex;

private:
    juce::AudioBuffer<float> data;
    const juce::uint8 numChannels;
    const juce::uint32 size;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleRingSource)
};
