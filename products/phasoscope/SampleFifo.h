#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// A multi-channel ring of floats from the audio thread (one writer) to the
// display (one reader). Neither path locks or allocates; the writer never
// waits, so a reader that falls a whole ring behind sees newer samples in
// place of the ones it missed. One slot always separates writer and reader.
class SampleFifo
{
public:
    SampleFifo (int order, int numChannels, int maxChannels);

    // Appends numSamples of each active channel. The caller provides at least
    // getNumChannels() channel pointers.
    void write (const float* const* input, int numSamples) noexcept;

    void setNumChannels (int n) noexcept;
    int getNumChannels() const noexcept { return numChannels.load(); }
    int getMaxChannels() const noexcept { return maxChannels; }
    uint32_t getSize() const noexcept { return size; }

    // Fills every ring with value; afterwards nothing is ready and the first
    // sample a reader sees is the cleared value at index size - 1.
    void clear (float value);

    uint32_t getNumReady() const noexcept;
    uint32_t getReadPosition() const noexcept { return readPosition.load(); }
    uint32_t getWritePosition() const noexcept { return writePosition.load(); }

    // Sample k (counted from the read position) of a channel; a channel at or
    // above the active count reads as the last active channel (mono reads as
    // identical left and right).
    float readSample (int channel, uint32_t k) const noexcept;
    void advanceRead (uint32_t n) noexcept;

private:
    const int maxChannels;
    const uint32_t size;
    const uint32_t mask;
    std::unique_ptr<std::atomic<float>[]> storage;
    std::atomic<int> numChannels;
    std::atomic<uint32_t> writePosition { 0 };
    std::atomic<uint32_t> readPosition { 0 };
    std::mutex clearLock;
};
