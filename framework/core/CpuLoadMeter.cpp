/*
 * Turns the time between the start and end of a block into a load ratio. Block duration and
 * processing time are smoothed separately with one decay factor, and their quotient is published
 * through relaxed atomics. beginBlock must come before endBlock, which subtracts the stored start
 * time.
 */
#include "CpuLoadMeter.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

void CpuLoadMeter::reset() noexcept
{
    blockSize = 0;
    blockStartMs = 0.0;
    sampleRate = 0.0;
    invSampleRate = 1.0;
    decay = 0.0;
    smoothedBlockMs = 0.0;
    smoothedProcessMs = 0.0;
    load.store (0.0, std::memory_order_relaxed);
    peakLoad.store (0.0, std::memory_order_relaxed);
}

void CpuLoadMeter::endBlock (double newSampleRate, juce::uint32 newBlockSize, double nowMs) noexcept
{
    // A new rate or block size changes the per-block smoothing; it is applied
    // before this block is counted.
    if (! kr::approximatelyEqual (newSampleRate, sampleRate) || newBlockSize != blockSize)
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;
        invSampleRate = 1.0 / std::max (newSampleRate, 1.0);
        // 480 samples at 48000 Hz give exp(-480 / 38400), about 0.988 per block.
        decay = std::exp (-(double) newBlockSize / std::max (newSampleRate * timeConstant, 1.0));
    }

    const double blockMs = (double) blockSize * invSampleRate * 1000.0;
    const double processMs = nowMs - blockStartMs;

    // Written as a negation so that a NaN duration leaves here too, as an empty block does.
    if (! (blockMs > 0.0))
        return;

    // Both averages start at 0 with the same decay, so the startup factor cancels and the first
    // quotient is already processMs / blockMs.
    smoothedBlockMs = blockMs + decay * (smoothedBlockMs - blockMs);
    smoothedProcessMs = processMs + decay * (smoothedProcessMs - processMs);

    load.store (smoothedProcessMs / std::max (smoothedBlockMs, 1e-6), std::memory_order_relaxed);
    peakLoad.store (std::max (processMs / std::max (blockMs, 1e-6), getPeakLoad() * decay), std::memory_order_relaxed);
}
