#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// A power-of-two circular buffer per channel with one write position shared by
// all channels. Every index wraps with the mask, so no read or write can leave
// the rings whatever the delay. Rings are allocated at construction only.
class DelayLine
{
public:
    // length = 2^lengthBits samples per channel, all zero.
    DelayLine (int numChannels, int maxChannels, int lengthBits);

    // The smallest k with 2^k >= n (0 for n <= 1): the lengthBits for a capacity.
    static int ceilLog2 (std::uint32_t n) noexcept;

    // Channel 0: writes the sample, returns the value delaySamples back (0 = the
    // sample just written, 1.5 = the mean of the two before it), then advances.
    // Delays must lie in [0, length - 1).
    float processSample (float sample, float delaySamples) noexcept
    {
        write (0, sample);
        const float out = readFractional (0, delaySamples);
        advanceWriteIndex();
        return out;
    }

    // The building blocks for multi-channel owners: write each channel at the
    // current position, read relative to it, then advance once.
    void write (int channel, float sample) noexcept { rings[static_cast<size_t> (channel)][writeIndex] = sample; }

    // The value delaySamples back from the write position (0 = the slot at writeIndex).
    float readInteger (int channel, std::uint32_t delaySamples) const noexcept
    {
        return rings[static_cast<size_t> (channel)][(writeIndex - delaySamples) & mask];
    }

    // Linear interpolation between the samples trunc(d) and trunc(d) + 1 back.
    float readFractional (int channel, float delaySamples) const noexcept
    {
        return readFractionalFrom (channel, writeIndex, delaySamples);
    }

    // The same counted back from any position.
    float readFractionalFrom (int channel, std::uint32_t position, float delaySamples) const noexcept
    {
        const auto whole = static_cast<std::uint32_t> (static_cast<std::int64_t> (delaySamples));
        const float fraction = delaySamples - std::floor (delaySamples);
        const float* ring = rings[static_cast<size_t> (channel)];
        const std::uint32_t i = position - whole;
        return (1.0f - fraction) * ring[i & mask] + fraction * ring[(i - 1) & mask];
    }

    void advanceWriteIndex() noexcept { writeIndex = (writeIndex + 1) & mask; }

    // Zero every allocated ring, write position 0.
    void clear() noexcept;

    // delay = min(n, length - 1); the owners' integer delay.
    void setDelay (int n) noexcept;
    int getDelay() const noexcept { return static_cast<int> (delay); }

    // numChannels = min(n, maxChannels); never reallocates.
    void setNumChannels (int n) noexcept;

    int getNumChannels() const noexcept { return numChannels; }
    int getMaxChannels() const noexcept { return maxChannels; }
    std::uint32_t getLength() const noexcept { return length; }
    std::uint32_t getMask() const noexcept { return mask; }
    std::uint32_t getWriteIndex() const noexcept { return writeIndex; }

    float* getRing (int channel) noexcept { return rings[static_cast<size_t> (channel)]; }
    const float* getRing (int channel) const noexcept { return rings[static_cast<size_t> (channel)]; }

private:
    std::uint8_t maxChannels = 0;
    std::uint32_t length = 1;
    std::uint32_t mask = 0;
    std::uint8_t numChannels = 0;
    std::vector<std::unique_ptr<float[]>> storage;
    std::vector<float*> rings;
    std::uint32_t writeIndex = 0;
    std::int32_t delay = 0;
};
