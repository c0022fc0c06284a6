/*
 * Moves samples through one power-of-two ring per channel, with a single pair of positions shared
 * by all channels. The writer stores a block and then publishes the write position; the reader
 * asks how many samples are ready, reads them by offset and then advances by that count.
 */
#include "SampleFifo.h"

#include <algorithm>

SampleFifo::SampleFifo (int order, int numChannelsToUse, int maxChannelsToUse)
    : maxChannels (std::max (1, maxChannelsToUse))
    , size (1u << std::clamp (order, 1, 24))
    , mask (size - 1)
    , storage (new std::atomic<float>[(size_t) maxChannels * size])
    , numChannels (std::clamp (numChannelsToUse, 0, maxChannels))
{
    clear (0.0f);
}

void SampleFifo::write (const float* const* input, int numSamples) noexcept
{
    // A null channel drops the whole block before the position moves, so the channels stay
    // aligned.
    if (input == nullptr || numSamples <= 0)
        return;

    // The count is loaded once, so the null check and the copy cover the same channels even if it
    // changes meanwhile.
    const int channels = numChannels.load();
    for (int c = 0; c < channels; ++c)
        if (input[c] == nullptr)
            return;

    // Samples are relaxed atomics so a concurrent reader never sees a torn
    // value; the position is published after them with release order.
    uint32_t w = writePosition.load (std::memory_order_relaxed);
    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < channels; ++c)
            storage[(size_t) c * size + w].store (input[c][i], std::memory_order_relaxed);
        w = (w + 1) & mask;
    }
    writePosition.exchange (w, std::memory_order_acq_rel);
}

void SampleFifo::setNumChannels (int n) noexcept
{
    numChannels.store (std::clamp (n, 0, maxChannels));
}

void SampleFifo::clear (float value)
{
    const std::lock_guard<std::mutex> lock (clearLock);
    for (size_t i = 0; i < (size_t) maxChannels * size; ++i)
        storage[i].store (value, std::memory_order_relaxed);
    readPosition.store (size - 1);
    writePosition.store (0);
}

uint32_t SampleFifo::getNumReady() const noexcept
{
    // After a clear, ten written samples give (10 - (size - 1) - 1) & mask = 10. Offsets 0 to 9
    // then read the cleared slot and slots 0 to 8; slot 9 waits for the next read.
    return (writePosition.load (std::memory_order_acquire) - readPosition.load() - 1) & mask;
}

float SampleFifo::readSample (int channel, uint32_t k) const noexcept
{
    const int channels = std::max (1, numChannels.load());
    const int c = std::clamp (channel, 0, channels - 1);
    return storage[(size_t) c * size + ((readPosition.load (std::memory_order_relaxed) + k) & mask)].load (std::memory_order_relaxed);
}

void SampleFifo::advanceRead (uint32_t n) noexcept
{
    readPosition.exchange ((readPosition.load() + n) & mask);
}
