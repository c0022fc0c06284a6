/*
 * Validates pattern edits and marks the slots whose playing note no longer fits them. Marks pile
 * up over several setNote() calls until the arpeggiator has read them and calls clearChanged().
 */
#include "ArpeggiatorPattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool nearlyEqual (double a, double b) noexcept
{
    const double diff = std::abs (a - b);
    return diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<double>::epsilon()
           || diff < std::numeric_limits<double>::min();
}
} // namespace

// Both flag vectors take their size from slots, so slots must stay declared before them.
ArpeggiatorPattern::ArpeggiatorPattern (int slotCount, double minimum)
    : minimumLength (minimum)
    , slots ((size_t) std::max (1, slotCount))
    , changed (slots.size(), 0)
    , valid (slots.size(), 0)
{
}

void ArpeggiatorPattern::setNote (int slot, int offset, int velocity, double begin, double end) noexcept
{
    if (slot < 0 || slot >= (int) slots.size())
        return;

    Slot next { offset, velocity, begin, end };
    // Written as a negation so that NaN times also give an empty slot.
    if (! (begin >= 0.0 && end >= begin + minimumLength))
        next = Slot();

    auto& current = slots[(size_t) slot];
    if (current.offset == next.offset && current.velocity == next.velocity && nearlyEqual (current.begin, next.begin)
        && nearlyEqual (current.end, next.end))
        return;

    // Filling an empty slot or changing just the velocity sets no mark; emptying a used slot does.
    if (current.isInUse()
        && (current.offset != next.offset || ! nearlyEqual (current.begin, next.begin) || ! nearlyEqual (current.end, next.end)))
        changed[(size_t) slot] = 1;

    current = next;
    valid[(size_t) slot] = next.isInUse() ? 1 : 0;
}

void ArpeggiatorPattern::clearChanged() noexcept
{
    std::fill (changed.begin(), changed.end(), 0);
}
