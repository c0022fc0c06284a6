#pragma once

#include "ChannelBuffer.h"

#include <cstdint>

// A look-ahead brick-wall peak limiter. The signal is delayed by a look-ahead of
// 64 to 512 samples (by sample rate), split into eight blocks; the gain for each
// block is computed from the peaks of the whole look-ahead window and reached
// linearly by the end of the block, so the delayed output never exceeds the
// ceiling. Disabled it is a bit-exact copy with no delay. Allocates only when the
// sample rate or the channel count changes; its state never holds denormals.
class PeakLimiter
{
public:
    explicit PeakLimiter (int numChannels);

    // Look-ahead, block size, window and coefficients from the current settings.
    void prepare();
    void reset() noexcept;

    // Return whether the value changed.
    bool setSampleRate (float newSampleRate);
    bool setNumChannels (int n);
    bool setEnabled (bool on) noexcept;

    void setAttackTime (float seconds);
    void setReleaseTime (float seconds);
    void setHoldTime (float seconds);
    void setCeiling (float linearCeiling);

    // The look-ahead when enabled, else 0: the latency to report to the host.
    int getLatencySamples() const noexcept { return enabled ? static_cast<int> (lookAhead) : 0; }

    // in and out hold numChannels channel pointers each; they may be the same.
    void process (const float* const* in, float* const* out, int numSamples) noexcept;

    // The smallest block gain since the start of the last process call.
    float getMinGain() const noexcept { return minGain; }

    bool isEnabled() const noexcept { return enabled; }
    int getNumChannels() const noexcept { return numChannels; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getCeiling() const noexcept { return ceiling; }
    int getBlockSize() const noexcept { return static_cast<int> (blockSize); }
    float getGain() const noexcept { return gain; }

    // The level followers, for checks of their state.
    float getFollower() const noexcept { return follower; }
    float getHoldFollower() const noexcept { return holdFollower; }
    float getLevel (int block) const noexcept { return levels.getChannel (0)[block]; }
    float getBlockPeak (int block) const noexcept { return blockPeaks.getChannel (0)[block]; }

    static constexpr int numBlocks = 8;
    /** The longest gain block: the look-ahead at the highest rates, 512 samples, over eight. */
    static constexpr int maxBlockSize = 64;

private:
    void endOfBlock() noexcept;
    /** One channel over count samples of one gain block: the delay ring from the stretch's
        position, gains[k] for sample k. Returns the largest magnitude taken in. */
    /** gains[k] for k < count: the block's gain ramp at position + k. */
    void fillGains (float* gains, std::uint32_t position, int count, float inverseBlockSize, float rise) const noexcept;
    static float delayStretch (const float* in, float* out, float* ring, const float* gains, int count) noexcept;
    /** process for a block of zeros while the delay holds only zeros: the output is zero and
        only the gain steps and block ends run. */
    void processSilence (const float* const* in, float* const* out, int numSamples) noexcept;
    /** True when the gain rests at 1 with no peak in the look-ahead and no level that could
        bring it down: blocks of zeros then only decay the followers. */
    bool isQuiet() const noexcept;
    /** True when the first numSamples samples of every channel are zero. */
    bool allZero (const float* const* in, int numSamples) const noexcept;

    std::uint8_t numChannels;
    float sampleRate = 44100.0f;
    bool enabled = true;
    float ceiling = 1.0f;
    float attackTime = 0.02f;
    float releaseTime = 0.6f;
    float holdTime = 0.01f;
    std::uint32_t lookAhead = 64;
    std::uint32_t blockSize = 8;
    float inverseCeiling = 1.0f;
    float attackCoeff = 0.0f, releaseCoeff = 0.0f, holdCoeff = 0.0f;
    ChannelBuffer window{ 0, 0 };
    ChannelBuffer delay{ 0, 0 };
    ChannelBuffer blockPeaks{ 0, 0 };
    std::uint32_t writeIndex = 0;
    std::uint32_t blockIndex = 0;
    float follower = 0.0f, holdFollower = 0.0f;
    ChannelBuffer levels{ 0, 0 };
    float gain = 1.0f;
    float previousBlockGain = 1.0f, nextBlockGain = 1.0f;
    float minGain = 1.0f;
    // How many of the samples last written into the delay were zero on every channel.
    std::uint32_t zeroRun = 0;
};
