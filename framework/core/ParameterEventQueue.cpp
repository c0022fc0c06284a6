/*
 * A bounded ring that passes events without locks from any number of producers to one consumer.
 * Producers claim positions by compare-and-swap; pop advances its position without such a claim,
 * so only one thread may call it at a time.
 */
#include "ParameterEventQueue.h"

namespace
{
// A power of two lets a mask replace the modulo: 100 becomes 128, with mask 127.
size_t powerOfTwoAtLeast (int n)
{
    size_t size = 2;
    while (size < (size_t) juce::jmax (2, n))
        size <<= 1;
    return size;
}
} // namespace

ParameterEventQueue::ParameterEventQueue (int minimumCapacity)
    : mask (powerOfTwoAtLeast (minimumCapacity) - 1)
    , cells (new Cell[mask + 1])
{
    // Each cell's sequence tells whose turn it is: equal to a position, the cell
    // is free for the producer of that position; one more, it holds its event.
    for (size_t i = 0; i <= mask; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
}

bool ParameterEventQueue::push (const Event& event) noexcept
{
    size_t position = enqueuePosition.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[position & mask];
        const size_t sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

        if (difference == 0)
        {
            // On failure the exchange reloads position, and the loop tries again with that cell.
            if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.event = event;
                // The release store publishes the event written just before it to the acquire load
                // in pop.
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            // The cell has not been freed since the previous lap, so the queue is full and the
            // event is not stored.
            return false;
        }
        else
        {
            position = enqueuePosition.load (std::memory_order_relaxed);
        }
    }
}

bool ParameterEventQueue::pop (Event& event) noexcept
{
    auto& cell = cells[dequeuePosition & mask];
    const size_t sequence = cell.sequence.load (std::memory_order_acquire);

    // Also false when a producer has claimed the cell but not yet published its event.
    if ((std::ptrdiff_t) sequence - (std::ptrdiff_t) (dequeuePosition + 1) != 0)
        return false;

    event = cell.event;
    // Frees the cell for the next lap: with 8 cells, position 3 stores 11, the next position that
    // maps to this cell.
    cell.sequence.store (dequeuePosition + mask + 1, std::memory_order_release);
    ++dequeuePosition;
    return true;
}
