#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The notes of the arpeggiator's pattern: up to its slot count of notes, each with a begin and
    an end in beats inside the loop, an offset that picks a held key by its position in pitch
    order plus whole octaves, and a velocity offset. Keeps track of the slots in use and of the
    slots whose timing or offset changed since the last generation pass. Allocates only at
    construction.
*/
class ArpeggiatorPattern
{
public:
    struct Slot
    {
        int offset = 0;
        int velocity = 0;
        double begin = -1.0;
        double end = -1.0;

        bool isInUse() const noexcept { return begin >= 0.0; }
    };

    ArpeggiatorPattern (int slotCount, double minimumLength);

    /** A note needs begin >= 0 and end >= begin + the minimum length; anything else (and both
        below 0) stores an empty slot. Unchanged notes do nothing. */
    void setNote (int slot, int offset, int velocity, double begin, double end) noexcept;

    const Slot& getSlot (int slot) const noexcept { return slots[(size_t) slot]; }
    int getSlotCount() const noexcept { return (int) slots.size(); }
    double getMinimumLength() const noexcept { return minimumLength; }
    bool isValid (int slot) const noexcept { return valid[(size_t) slot] != 0; }
    bool isChanged (int slot) const noexcept { return changed[(size_t) slot] != 0; }
    void clearChanged() noexcept;

    /** Key position (0..11) and octave transposition (multiple of 12) of an offset. */
    static int keyPosition (int offset) noexcept { return ((offset % 12) + 12) % 12; }
    static int octaveSemitones (int offset) noexcept { return (offset - keyPosition (offset)); }

private:
    double minimumLength;
    std::vector<Slot> slots;
    std::vector<uint8_t> changed;
    std::vector<uint8_t> valid;
};
