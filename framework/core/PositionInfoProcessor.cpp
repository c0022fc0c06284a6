/*
 * Keeps a song position for each audio block, taken from the host where it supplies one and
 * otherwise carried forward from the previous block. Samples, seconds and quarter notes are
 * handled separately, so a host that gives only some of them still yields three moving values.
 * updatePositionInfo must run once per block, since it advances by the length passed to the call
 * before.
 */
#include "PositionInfoProcessor.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

PositionInfoProcessor::PositionInfoProcessor() noexcept
{
    reset();
}

void PositionInfoProcessor::reset() noexcept
{
    // With a previous length of 0, the first update after a reset advances nothing.
    lastBlockSize = 0;
    sampleRate = 44100.0;
    invSampleRate = 1.0 / 44100.0;
    bpm = 120.0;
    timeInSamples = 0;
    timeInSeconds = 0.0;
    ppqPosition = 0.0;
    isPlaying = true;
    isRecording = false;
    isLooping = false;
}

// Uses the tempo and rate the caller has just set. A previous block of 480 samples at 48000 Hz and
// 120 bpm adds 0.01 s and 0.02 quarter notes.
void PositionInfoProcessor::advanceByPreviousBlock (bool samples, bool seconds, bool quarterNotes) noexcept
{
    const double previousSeconds = (double) lastBlockSize * invSampleRate;

    if (samples)
        timeInSamples += (juce::int64) lastBlockSize;
    if (seconds)
        timeInSeconds += previousSeconds;
    if (quarterNotes)
        ppqPosition += previousSeconds * bpm / 60.0;
}

bool PositionInfoProcessor::updatePositionInfo (juce::AudioPlayHead* playHead, double newSampleRate, int blockSize, double defaultBpm) noexcept
{
    // A rate of zero or below keeps the last usable one, so the reciprocal stays finite.
    if (newSampleRate > 0.0 && ! kr::approximatelyEqual (newSampleRate, sampleRate))
    {
        sampleRate = newSampleRate;
        invSampleRate = 1.0 / newSampleRate;
    }

    const auto newBlockSize = (juce::uint32) juce::jmax (0, blockSize);
    const auto position = playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (! position.hasValue())
    {
        bpm = defaultBpm;
        advanceByPreviousBlock (true, true, true);
        lastBlockSize = newBlockSize;
        return false;
    }

    const auto hostBpm = position->getBpm();
    const bool hostGaveTempo = hostBpm.hasValue() && *hostBpm > 0.0 && std::isfinite (*hostBpm);
    bpm = hostGaveTempo ? *hostBpm : defaultBpm;
    isPlaying = position->getIsPlaying();

    const auto hostSamples = position->getTimeInSamples();
    const auto hostSeconds = position->getTimeInSeconds();
    const auto hostPpq = position->getPpqPosition();

    // While the transport is stopped no host position is taken, so all three counters run on from
    // their own values.
    const bool takeSamples = isPlaying && hostSamples.hasValue();
    const bool takeSeconds = isPlaying && hostSeconds.hasValue() && std::isfinite (*hostSeconds);
    const bool takePpq = isPlaying && hostPpq.hasValue() && std::isfinite (*hostPpq);

    advanceByPreviousBlock (! takeSamples, ! takeSeconds, ! takePpq);

    if (takeSamples)
        timeInSamples = *hostSamples;
    if (takeSeconds)
        timeInSeconds = *hostSeconds;
    if (takePpq)
        ppqPosition = *hostPpq;

    // Stored only after the advance, which still needed the length of the block before.
    lastBlockSize = newBlockSize;
    isRecording = position->getIsRecording();
    isLooping = position->getIsLooping();
    return hostGaveTempo;
}

float PositionInfoProcessor::secondsForBeats (float beats) const noexcept
{
    // Guards the division by the tempo. At 120 bpm, 2 beats give 1 second.
    if (beats <= 0.0f || bpm <= 0.0)
        return 0.0f;

    return (float) ((double) beats * 60.0 / bpm);
}

float PositionInfoProcessor::beatsForSeconds (float seconds) const noexcept
{
    return (float) ((double) seconds * bpm / 60.0);
}

// Counts whole and partial cycles from time zero without wrapping: 2 Hz at 1.25 s gives 2.5.
float PositionInfoProcessor::cyclesForFrequency (float frequency) const noexcept
{
    return (float) ((double) frequency * timeInSeconds);
}
