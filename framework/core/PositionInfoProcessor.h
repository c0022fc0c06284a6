#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Keeps the host's tempo and transport position, updated once per block, for
    tempo-synchronised LFOs, gates and the arpeggiator. When the host gives no
    position, or is not playing, the position advances by the length of the
    previous block instead of freezing.

    No virtual operations; a processor base. Written only by the audio thread
    (and by preparation while no block runs). Never allocates or locks.
*/
class PositionInfoProcessor
{
public:
    PositionInfoProcessor() noexcept;

    /** 0 samples, 44100 Hz, 120 BPM, all times 0, playing. */
    void reset() noexcept;

    /** Once per block before the engine runs. Returns whether the host gave a
        tempo; without one the tempo follows defaultBpm. */
    bool updatePositionInfo (juce::AudioPlayHead* playHead, double newSampleRate, int blockSize, double defaultBpm) noexcept;

    float getBpm() const noexcept { return (float) bpm; }
    float getPpqPosition() const noexcept { return (float) ppqPosition; }
    juce::int64 getTimeInSamples() const noexcept { return timeInSamples; }
    double getTimeInSeconds() const noexcept { return timeInSeconds; }
    double getPositionSampleRate() const noexcept { return sampleRate; }
    bool isHostPlaying() const noexcept { return isPlaying; }
    bool isHostRecording() const noexcept { return isRecording; }
    bool isHostLooping() const noexcept { return isLooping; }

    /** For readers that follow the tempo. */
    const double* getBpmAddress() const noexcept { return &bpm; }

    /** beats * 60 / bpm; 0 when beats <= 0 or bpm <= 0. */
    float secondsForBeats (float beats) const noexcept;
    float beatsForSeconds (float seconds) const noexcept;

    /** Cycles of a free-running oscillator since the transport's zero. */
    float cyclesForFrequency (float frequency) const noexcept;

protected:
    juce::uint32 lastBlockSize = 0;
    double sampleRate = 44100.0;
    double invSampleRate = 1.0 / 44100.0;
    double bpm = 120.0;
    juce::int64 timeInSamples = 0;
    double timeInSeconds = 0.0;
    double ppqPosition = 0.0;
    bool isPlaying = true;
    bool isRecording = false;
    bool isLooping = false;

private:
    void advanceByPreviousBlock (bool samples, bool seconds, bool quarterNotes) noexcept;
};
