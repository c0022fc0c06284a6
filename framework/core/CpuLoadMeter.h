#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Measures how much of a block's real-time duration its processing took,
    smoothed with a time constant of 0.8 s, and a peak that decays with the same
    constant. 1.0 is the whole real-time budget.

    Written by the audio thread only (beginBlock, endBlock, reset while no block
    runs); getLoad and getPeakLoad may be read from any thread. No allocation,
    no lock.
*/
class CpuLoadMeter
{
public:
    CpuLoadMeter() noexcept = default;

    void reset() noexcept;

    /** Block start: takes the high-resolution millisecond counter. */
    void beginBlock() noexcept { beginBlock (juce::Time::getMillisecondCounterHiRes()); }

    /** Block end: updates the smoothed load and the peak. */
    void endBlock (double sampleRate, juce::uint32 blockSize) noexcept
    {
        endBlock (sampleRate, blockSize, juce::Time::getMillisecondCounterHiRes());
    }

    // Forms with the counter value given, for callers with their own clock.
    void beginBlock (double nowMs) noexcept { blockStartMs = nowMs; }
    void endBlock (double sampleRate, juce::uint32 blockSize, double nowMs) noexcept;

    double getLoad() const noexcept { return load.load (std::memory_order_relaxed); }
    double getPeakLoad() const noexcept { return peakLoad.load (std::memory_order_relaxed); }

    static constexpr double timeConstantSeconds = 0.8;

private:
    double timeConstant = timeConstantSeconds;
    juce::uint32 blockSize = 0;
    double blockStartMs = 0.0;
    double sampleRate = 0.0;
    double invSampleRate = 1.0;
    double decay = 0.0;
    double smoothedBlockMs = 0.0;
    double smoothedProcessMs = 0.0;
    std::atomic<double> load { 0.0 };
    std::atomic<double> peakLoad { 0.0 };
};
