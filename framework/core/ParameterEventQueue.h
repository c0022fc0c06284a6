#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** A bounded queue of parameter events that any number of threads may push to
    and one thread (the message thread) pops from.

    push never allocates, locks or waits: it claims a cell with one
    compare-and-swap and returns false when the queue is full. All memory is
    allocated at construction.
*/
class ParameterEventQueue
{
public:
    enum class Kind : juce::uint8
    {
        value,
        gestureStart,
        gestureEnd
    };

    struct Event
    {
        juce::int64 timeNs = 0;
        float value = 0.0f;
        int index = -1;
        Kind kind = Kind::value;
    };

    /** The capacity is rounded up to a power of two. */
    explicit ParameterEventQueue (int minimumCapacity);

    bool push (const Event& event) noexcept;

    /** Consumer only. False when empty, or when the oldest claimed event is still
        being written (it is taken by a later call). */
    bool pop (Event& event) noexcept;

    int getCapacity() const noexcept { return (int) (mask + 1); }

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Event event;
    };

    const size_t mask;
    std::unique_ptr<Cell[]> cells;
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) size_t dequeuePosition = 0;

    JUCE_DECLARE_NON_COPYABLE (ParameterEventQueue)
};
