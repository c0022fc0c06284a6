#include "PeakLimiter.h"

#include "SampleArrays.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace
{
// Followers below this are flushed: 300 dB under the ceiling, far above denormals.
constexpr float flushLevel = 1e-15f;

float blockCoefficient (std::uint32_t blockSize, float seconds, float sampleRate)
{
    return std::exp (-static_cast<float> (blockSize) / std::max (1.0f, seconds * sampleRate));
}
} // namespace

PeakLimiter::PeakLimiter (int numChannelsToUse)
    : numChannels (static_cast<std::uint8_t> (std::clamp (numChannelsToUse, 0, 255)))
{
    prepare();
    reset();
}

void PeakLimiter::prepare()
{
    if (sampleRate < 64000.0f)
        lookAhead = 64;
    else if (sampleRate < 128000.0f)
        lookAhead = 128;
    else if (sampleRate < 256000.0f)
        lookAhead = 256;
    else
        lookAhead = 512;

    blockSize = lookAhead / numBlocks;
    zeroRun = 0; // the delay is known to be clear only after a reset

    delay.setNumChannels (numChannels);
    delay.setNumSamples (static_cast<int> (lookAhead));
    for (auto* ring : { &window, &blockPeaks, &levels })
    {
        ring->setNumChannels (1);
        ring->setNumSamples (numBlocks);
    }
    // The block levels twice over, so that the window reads the eight from any start in a row.
    levels.setNumSamples (2 * numBlocks);

    // A raised-sine weighting of the eight block levels; the oldest block gets
    // no weight, because its peaks have already left the delay.
    float* w = window.getChannel (0);
    w[0] = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < numBlocks - 1; ++i)
    {
        const double angle = (i + 0.5) * 2.0 * 3.141592653589793 / (numBlocks - 1);
        w[i + 1] = static_cast<float> (std::sqrt ((1.0 - std::cos (angle)) / 2.0));
        sum += w[i + 1];
    }
    for (int i = 0; i < numBlocks; ++i)
        w[i] /= sum;

    attackCoeff = blockCoefficient (blockSize, attackTime, sampleRate);
    releaseCoeff = blockCoefficient (blockSize, releaseTime, sampleRate);
    holdCoeff = blockCoefficient (blockSize, holdTime, sampleRate);
    inverseCeiling = 1.0f / ceiling;
}

void PeakLimiter::reset() noexcept
{
    delay.fill (0.0f);
    blockPeaks.fill (0.0f);
    levels.fill (0.0f);
    writeIndex = blockIndex = 0;
    follower = holdFollower = 0.0f;
    gain = previousBlockGain = nextBlockGain = minGain = 1.0f;
    zeroRun = lookAhead;
}

bool PeakLimiter::setSampleRate (float newSampleRate)
{
    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return false;

    sampleRate = std::max (1.0f, newSampleRate);
    prepare();

    if (enabled)
        reset();

    return true;
}

bool PeakLimiter::setNumChannels (int n)
{
    const auto count = static_cast<std::uint8_t> (std::clamp (n, 0, 255));

    if (count == numChannels)
        return false;

    numChannels = count;
    prepare();

    if (enabled)
        reset();

    return true;
}

bool PeakLimiter::setEnabled (bool on) noexcept
{
    if (on == enabled)
        return false;

    enabled = on;
    reset();
    return true;
}

void PeakLimiter::setAttackTime (float seconds)
{
    if (kr::approximatelyEqual (seconds, attackTime))
        return;

    attackTime = seconds;
    prepare();
}

void PeakLimiter::setReleaseTime (float seconds)
{
    if (kr::approximatelyEqual (seconds, releaseTime))
        return;

    releaseTime = seconds;
    prepare();
}

void PeakLimiter::setHoldTime (float seconds)
{
    if (kr::approximatelyEqual (seconds, holdTime))
        return;

    holdTime = seconds;
    prepare();
}

void PeakLimiter::setCeiling (float linearCeiling)
{
    // A zero or negative ceiling would divide by zero; -200 dB is the floor.
    const float newCeiling = std::max (1e-10f, linearCeiling);

    if (kr::approximatelyEqual (newCeiling, ceiling))
        return;

    ceiling = newCeiling;
    prepare();
}

void PeakLimiter::process (const float* const* in, float* const* out, int numSamples) noexcept
{
    minGain = 1.0f;

    if (! enabled)
    {
        for (int c = 0; c < numChannels; ++c)
            copySamples (out[c], in[c], numSamples);
        return;
    }

    // The trailing zeros of the block: with a delay of zeros behind them a block of zeros
    // comes out as zeros, whatever the gain. A block of audio usually ends in a sample that
    // is not zero, so the search stops at once.
    int lastNonZero = numSamples - 1;
    for (; lastNonZero >= 0; --lastNonZero)
    {
        bool zero = true;
        for (int c = 0; c < numChannels; ++c)
            zero = zero && in[c][lastNonZero] == 0.0f;
        if (! zero)
            break;
        // Eight zeros at the end: the rest of the block is checked whole.
        if (lastNonZero == numSamples - 8 && allZero (in, lastNonZero))
        {
            lastNonZero = -1;
            break;
        }
    }
    const bool silent = lastNonZero < 0;
    if (silent && zeroRun >= lookAhead)
    {
        processSilence (in, out, numSamples);
        return;
    }
    const auto trailingZeros = static_cast<std::uint32_t> (numSamples - 1 - lastNonZero);
    zeroRun = silent ? std::min (zeroRun + trailingZeros, lookAhead) : std::min (trailingZeros, lookAhead);

    float* peaks = blockPeaks.getChannel (0);
    const float inverseBlockSize = 1.0f / static_cast<float> (blockSize);
    const std::uint32_t lookAheadMask = lookAhead - 1;

    // A stretch at a time that stays within one gain block: the gains of its samples first
    // (each sample takes the gain the sample before it left, as the per-sample course has it),
    // then each channel's delay, output and peak over the stretch.
    for (int i = 0; i < numSamples;)
    {
        const std::uint32_t position = writeIndex & (blockSize - 1);
        const int step = std::min (numSamples - i, static_cast<int> (blockSize - position));
        const float rise = nextBlockGain - previousBlockGain;
        float gains[maxBlockSize];
        fillGains (gains, position, step, inverseBlockSize, rise);
        gains[0] = gain;
        gain = previousBlockGain + static_cast<float> (position + static_cast<std::uint32_t> (step)) * inverseBlockSize * rise;

        float peak = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            peak = std::max (peak, delayStretch (in[c] + i, out[c] + i, delay.getChannel (c) + writeIndex, gains, step));

        peaks[blockIndex] = std::max (peaks[blockIndex], peak * inverseCeiling);

        writeIndex = (writeIndex + static_cast<std::uint32_t> (step)) & lookAheadMask;
        i += step;
        if ((writeIndex & (blockSize - 1)) == 0)
            endOfBlock();
    }
}

void PeakLimiter::fillGains (float* gains, std::uint32_t position, int count, float inverseBlockSize, float rise) const noexcept
{
    // gains[k] = the gain at position + k of the block's ramp (whole numbers below 2^24 are exact
    // as floats); four at a time where the target has SIMD registers.
    int k = 0;
#if defined(__GNUC__) && ! defined(__clang__)
    typedef float FloatQuad __attribute__ ((vector_size (16)));
    const auto start = static_cast<float> (position);
    for (; k + 4 <= count; k += 4)
    {
        const auto first = start + static_cast<float> (k);
        const FloatQuad at = { first, first + 1.0f, first + 2.0f, first + 3.0f };
        const FloatQuad g = previousBlockGain + at * inverseBlockSize * rise;
        __builtin_memcpy (gains + k, &g, sizeof (g));
    }
#endif
    for (; k < count; ++k)
        gains[k] = previousBlockGain + static_cast<float> (position + static_cast<std::uint32_t> (k)) * inverseBlockSize * rise;
}

float PeakLimiter::delayStretch (const float* in, float* out, float* ring, const float* gains, int count) noexcept
{
    // NaN and Inf are muted here: as the last stage of an output they would otherwise reach the
    // host (and Inf would drive the gain to 0). Each sample is read before its output is
    // written, so in and out may be the same. The largest of a set does not depend on the order
    // it is taken in.
    float peak = 0.0f;
    int k = 0;
#if defined(__GNUC__) && ! defined(__clang__)
    typedef float FloatQuad __attribute__ ((vector_size (16)));
    typedef int IntQuad __attribute__ ((vector_size (16)));
    const IntQuad magnitudeBits = { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff };
    const FloatQuad largest = { 1e30f, 1e30f, 1e30f, 1e30f };
    FloatQuad peaks = { 0.0f, 0.0f, 0.0f, 0.0f };
    for (; k + 4 <= count; k += 4)
    {
        FloatQuad raw, delayed, g;
        __builtin_memcpy (&raw, in + k, sizeof (raw));
        __builtin_memcpy (&delayed, ring + k, sizeof (delayed));
        __builtin_memcpy (&g, gains + k, sizeof (g));
        const FloatQuad magnitude = (FloatQuad) ((IntQuad) raw & magnitudeBits);
        const IntQuad finite = magnitude < largest;
        const FloatQuad x = (FloatQuad) ((IntQuad) raw & finite);
        const FloatQuad clean = (FloatQuad) ((IntQuad) magnitude & finite);
        __builtin_memcpy (ring + k, &x, sizeof (x));
        const FloatQuad result = delayed * g;
        __builtin_memcpy (out + k, &result, sizeof (result));
        peaks = clean > peaks ? clean : peaks;
    }
    for (int lane = 0; lane < 4; ++lane)
        peak = std::max (peak, peaks[lane]);
#endif
    for (; k < count; ++k)
    {
        const float raw = in[k];
        const float x = std::abs (raw) < 1e30f ? raw : 0.0f;
        const float delayed = ring[k];
        ring[k] = x;
        out[k] = delayed * gains[k];
        peak = std::max (peak, std::abs (x));
    }
    return peak;
}

bool PeakLimiter::allZero (const float* const* in, int numSamples) const noexcept
{
    // Without early exits, so that the comparison runs over whole SIMD registers.
    bool zero = true;
    for (int c = 0; c < numChannels; ++c)
    {
        const float* x = in[c];
        int nonZero = 0;
        for (int i = 0; i < numSamples; ++i)
            nonZero |= x[i] != 0.0f ? 1 : 0;
        zero = zero && nonZero == 0;
    }
    return zero;
}

bool PeakLimiter::isQuiet() const noexcept
{
    // Below this level no weighted sum of the block levels reaches 1 (the weights sum to 1,
    // give or take a few rounding steps), so the gain stays exactly 1.
    constexpr float quietLevel = 0.99f;
    if (previousBlockGain != 1.0f || nextBlockGain != 1.0f || follower > quietLevel || holdFollower > quietLevel)
        return false;
    const float* peaks = blockPeaks.getChannel (0);
    const float* level = levels.getChannel (0);
    for (int j = 0; j < numBlocks; ++j)
        if (peaks[j] != 0.0f || level[j] > quietLevel)
            return false;
    return true;
}

void PeakLimiter::processSilence (const float* const* in, float* const* out, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        if (out[c] != in[c])
            std::fill (out[c], out[c] + numSamples, 0.0f);

    if (isQuiet())
    {
        // What endOfBlock does with peaks of zero and levels that cannot reach the ceiling:
        // the followers decay (x - 0 and x * c + 0 are exact), each block's level is the larger
        // follower, and the gain holds at exactly 1 (1 + t * 0 within every block).
        const std::uint32_t lookAheadMask = lookAhead - 1;
        const std::uint32_t position = writeIndex & (blockSize - 1);
        const auto ends = static_cast<int> ((position + static_cast<std::uint32_t> (numSamples)) / blockSize);
        float* level = levels.getChannel (0);
        float f = follower, h = holdFollower;
        std::uint32_t b = blockIndex;
        for (int k = 0; k < ends; ++k)
        {
            f *= releaseCoeff;
            h *= holdCoeff;
            f = f < flushLevel ? 0.0f : f;
            h = h < flushLevel ? 0.0f : h;
            level[b] = level[b + numBlocks] = std::max (f, h);
            b = (b + 1) & (numBlocks - 1);
        }
        follower = f;
        holdFollower = h;
        blockIndex = b;
        writeIndex = (writeIndex + static_cast<std::uint32_t> (numSamples)) & lookAheadMask;
        gain = 1.0f;
        return;
    }

    // The peaks of zeros change nothing; the gain glides within each block as process steps
    // it, and every block end runs as there.
    const float inverseBlockSize = 1.0f / static_cast<float> (blockSize);
    const std::uint32_t lookAheadMask = lookAhead - 1;
    for (int remaining = numSamples; remaining > 0;)
    {
        const std::uint32_t position = writeIndex & (blockSize - 1);
        const int step = std::min (remaining, static_cast<int> (blockSize - position));
        const auto positionInBlock = static_cast<float> (position + static_cast<std::uint32_t> (step));
        gain = previousBlockGain + positionInBlock * inverseBlockSize * (nextBlockGain - previousBlockGain);
        writeIndex = (writeIndex + static_cast<std::uint32_t> (step)) & lookAheadMask;
        remaining -= step;
        if ((writeIndex & (blockSize - 1)) == 0)
            endOfBlock();
    }
}

void PeakLimiter::endOfBlock() noexcept
{
    float* peaks = blockPeaks.getChannel (0);
    float* level = levels.getChannel (0);
    const float* w = window.getChannel (0);

    float m = peaks[0];
    for (int j = 1; j < numBlocks; ++j)
        m = std::max (m, peaks[j]);

    const float c = m >= follower ? attackCoeff : releaseCoeff;
    follower = (follower - m) * c + m;
    holdFollower = (holdFollower - m) * holdCoeff + m;

    if (follower < flushLevel)
        follower = 0.0f;
    if (holdFollower < flushLevel)
        holdFollower = 0.0f;

    level[blockIndex] = level[blockIndex + numBlocks] = std::max (m, std::max (follower, holdFollower));

    // Oldest first: blocks blockIndex + 1 .. blockIndex + 8 of the doubled ring.
    float smoothed = 1e-5f;
    const float* window8 = level + blockIndex + 1;
    for (int j = 0; j < numBlocks; ++j)
        smoothed += window8[j] * w[j];

    previousBlockGain = nextBlockGain;
    nextBlockGain = smoothed > 1.0f ? 1.0f / smoothed : 1.0f;
    minGain = std::min (minGain, nextBlockGain);

    blockIndex = (blockIndex + 1) & (numBlocks - 1);
    peaks[blockIndex] = 0.0f;
}
