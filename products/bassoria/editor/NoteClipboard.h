#pragma once

#include <cstddef>
#include <vector>

/** The arpeggiator editor's note clipboard: up to capacity notes with the
    smallest time and offset ranges that hold them. One per editor, not
    shared, not saved. Message thread only. */
class NoteClipboard
{
public:
    struct Entry
    {
        float begin = -1.0f;
        int offset = 0;
        int velocity = 0;
        float end = -1.0f;
    };

    explicit NoteClipboard (int capacity);

    void clear();
    /** False when full. */
    bool add (float begin, int offset, int velocity, float end);
    /** Beyond the count: an empty entry and false. */
    bool getEntry (int index, float& begin, int& offset, int& velocity, float& end) const;
    const Entry& getEntry (int index) const { return entries[(std::size_t) index]; }
    int getNumEntries() const noexcept { return count; }
    int getCapacity() const noexcept { return (int) entries.size(); }

    float getLowestBegin() const noexcept { return lowestBegin; }
    float getLowestOffset() const noexcept { return lowestOffset; }
    float getTimeSpan() const noexcept { return timeSpan; }
    float getOffsetSpan() const noexcept { return offsetSpan; }

private:
    std::vector<Entry> entries;
    float lowestBegin = -1.0f, lowestOffset = -1.0f, timeSpan = 0.0f, offsetSpan = 0.0f;
    int count = 0;
};
