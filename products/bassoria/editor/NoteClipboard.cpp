#include "NoteClipboard.h"

#include <algorithm>

NoteClipboard::NoteClipboard (int capacity)
    : entries ((size_t) std::max (0, capacity))
{
    clear();
}

void NoteClipboard::clear()
{
    std::fill (entries.begin(), entries.end(), Entry {});
    lowestBegin = -1.0f;
    lowestOffset = -1.0f;
    timeSpan = 0.0f;
    offsetSpan = 0.0f;
    count = 0;
}

bool NoteClipboard::add (float begin, int offset, int velocity, float end)
{
    if (count >= (int) entries.size())
        return false;

    entries[(size_t) count] = { begin, offset, velocity, end };
    if (count == 0)
    {
        lowestBegin = std::min (begin, end);
        timeSpan = end - lowestBegin;
        lowestOffset = (float) offset;
        offsetSpan = 0.0f;
    }
    else
    {
        const auto highestEnd = std::max (lowestBegin + timeSpan, end);
        const auto highestOffset = std::max (lowestOffset + offsetSpan, (float) offset);
        lowestBegin = std::min (lowestBegin, begin);
        lowestOffset = std::min (lowestOffset, (float) offset);
        timeSpan = highestEnd - lowestBegin;
        offsetSpan = highestOffset - lowestOffset;
    }
    ++count;
    return true;
}

bool NoteClipboard::getEntry (int index, float& begin, int& offset, int& velocity, float& end) const
{
    const auto inUse = index >= 0 && index < count;
    const auto entry = inUse ? entries[(size_t) index] : Entry {};
    begin = entry.begin;
    offset = entry.offset;
    velocity = entry.velocity;
    end = entry.end;
    return inUse;
}
