/*
 * Works out the result of each edit to a note pattern without touching any window or engine. The
 * span functions return limited times with a kept flag that the caller must test before writing
 * the note. resolveOverlaps instead edits the note list in place and reports what it changed. The
 * paste search tries shifts one by one and rates them with getPasteCollision. Throughout, eps is
 * the shortest length a note may have, and also the gap left between a trimmed note and its
 * neighbour.
 */
#include "ArpeggiatorNoteRules.h"

#include <algorithm>
#include <cmath>

using Rules = ArpeggiatorNoteRules;

Rules::Span Rules::creation (float beat, int offset, float length, float grid, float eps, bool snap)
{
    // The limit comes before the snap; rounding down can then only move the begin earlier, so it
    // stays under the maximum. With grid 4, beat 1.3 snaps to 1.25 and the note ends at 1.5 - eps.
    auto begin = beat < 0.0f ? 0.0f : std::min (beat, maximumBegin (length, eps));
    if (snap)
        begin = std::floor (begin * grid) / grid;
    const auto end = std::min (begin + 1.0f / grid - eps, maximumEnd (length, eps));
    return { begin, end, offset, end - begin >= eps };
}

float Rules::snapDelta (float anchor, float delta, float grid) noexcept
{
    // Half away from zero, not JUCE's roundToInt (which rounds halves to even).
    return std::round ((anchor + delta) * grid) / grid - anchor;
}

Rules::Span Rules::resizeBegin (float begin, float end, int offset, float delta, float length, float eps)
{
    // The clamp needs length to be at least 5 eps. A begin dragged past the end pushes the end
    // along: with length 4 and eps 0.01, a note 1 to 2 dragged by 5 becomes 3.95 to 3.97, still
    // under maximumEnd.
    const auto b = std::clamp (begin + delta, 0.0f, maximumBegin (length, eps));
    const auto e = end < b + 2.0f * eps ? b + 2.0f * eps : std::min (maximumEnd (length, eps), end);
    return { b, e, offset, e - b >= eps };
}

Rules::Span Rules::resizeEnd (float begin, float end, int offset, float delta, float length, float eps)
{
    const auto b = begin < 0.0f ? 0.0f : std::min ({ end - 2.0f * eps, begin, maximumBegin (length, eps) });
    // Dragging left stops 2 eps after the begin instead of crossing it: a note 1 to 2 dragged by
    // -3 with eps 0.01 ends at 1.02.
    const auto e = end + delta < b + 2.0f * eps ? b + 2.0f * eps : std::min (maximumDraggedEnd (length, eps), end + delta);
    return { b, e, offset, e - b >= eps };
}

Rules::Span Rules::move (const ArpeggiatorNoteGeometry& geometry, float begin, float end, int offset,
                         float delta, int rowDelta, float eps)
{
    const auto length = geometry.length;
    // Begin and end are limited separately, so a note pushed against an edge gets shorter instead
    // of stopping: 1 to 2 moved by -1.5 becomes 0 to 0.5. A row outside the grid is still
    // returned, but with kept false.
    const auto b = std::clamp (begin + delta, 0.0f, maximumBegin (length, eps));
    const auto e = end + delta < b + 2.0f * eps ? b + 2.0f * eps : std::min (maximumEnd (length, eps), end + delta);
    const auto r = geometry.shiftOffsetByRows (offset, rowDelta);
    return { b, e, r, r >= geometry.lowestOffset && r <= geometry.highestOffset && e - b >= eps };
}

int Rules::changedVelocity (int velocity, float delta) noexcept
{
    // Limited before the cast, so 100 + 40 gives 127. A change below one whole step can vanish: 10
    // + 0.9 stays 10.
    return (int) std::clamp ((float) velocity + delta, -127.0f, 127.0f);
}

// Each unselected note is cut back against every selected one. Erased notes keep their slot, so
// the indices stay valid during the loops and for the caller. An index can appear more than once
// in the result.
std::vector<int> Rules::resolveOverlaps (std::vector<NoteState>& notes, int currentNote, bool mono, float eps)
{
    std::vector<int> changed;
    auto mark = [&changed] (int index) { changed.push_back (index); };
    const auto count = (int) notes.size();

    for (int i = 0; i < count; ++i)
    {
        auto& a = notes[(size_t) i];
        if (! a.enabled || ! (a.begin < a.end) || i == currentNote || a.selected)
            continue;
        auto begin = a.begin;
        auto end = a.end;

        for (int j = 0; j < count && a.enabled; ++j)
        {
            auto& other = notes[(size_t) j];
            if (j == i || ! other.enabled || ! (other.begin < other.end) || ! other.selected)
                continue;
            const auto c = other.begin;
            const auto d = other.end;
            const auto conflict = mono || other.offset == a.offset;
            // A selected note that begins exactly at this note's end counts as overlapping, so
            // that the trim below opens a gap of eps between them.
            const auto overlap = (c <= end && d > begin) || (c >= begin && d <= end);
            if (! conflict || ! overlap)
                continue;

            if (c <= begin && d >= end)
            {
                a.erase();
                mark (i);
            }
            else if (end >= c - eps && c > begin)
            {
                // The selected note begins inside this one, which keeps only the part before it.
                // Nothing after the selected note survives: 0 to 2 against 1 to 1.5 with eps 0.01
                // becomes 0 to 0.99.
                const auto newEnd = std::min (end, c - eps);
                if (newEnd - begin >= eps)
                    a.end = end = newEnd;
                else
                    a.erase();
                mark (i);
            }
            else if (begin <= d + eps && d < end)
            {
                const auto m = std::max (begin, d);
                if (end - m >= eps)
                {
                    a.begin = begin = m;
                    mark (i);
                    // Here the selected note gives way too, to make the gap: 1 to 3 against 0 to 2
                    // becomes 2 to 3, and the selected note 0 to 1.99. If that leaves it shorter
                    // than eps, it is erased.
                    const auto pulledBack = std::min (d, m - eps);
                    if (pulledBack - other.begin >= eps)
                        other.end = pulledBack;
                    else
                        other.erase();
                    mark (j);
                }
                else
                {
                    a.erase();
                    mark (i);
                }
            }
        }
    }
    return changed;
}

float Rules::getPasteCollision (const ArpeggiatorNoteGeometry& geometry, const NoteClipboard& clipboard,
                                const std::vector<NoteState>& notes, float o, int j)
{
    const auto length = geometry.length;
    double running = 0.0, total = 0.0, colliding = 0.0;
    for (int n = 0; n < clipboard.getNumEntries(); ++n)
    {
        const auto& entry = clipboard.getEntry (n);
        // Each entry weighs as much as all lengths up to and including its own, so later entries
        // count more. With two entries of length 1 the weights are 1 and 2, and a collision of the
        // second alone gives 2 / 3.
        running += (double) (entry.end - entry.begin);
        total += running;

        const auto b = entry.begin + o;
        const auto e = entry.end + o;
        const auto r = geometry.shiftOffsetByRows (entry.offset, j);
        auto collides = b < 0.0f || e > length || r < geometry.lowestOffset || r > geometry.highestOffset;
        for (size_t k = 0; k < notes.size() && ! collides; ++k)
        {
            const auto& note = notes[k];
            if (note.enabled && note.visible && note.offset == r
                && ((b >= note.begin && b <= note.end) || (e >= note.begin && e <= note.end)))
                collides = true;
        }
        if (collides)
            colliding += running;
    }
    return total > 0.0 ? (float) (colliding / total) : 0.0f;
}

Rules::PastePlace Rules::findPastePlace (const ArpeggiatorNoteGeometry& geometry, const NoteClipboard& clipboard,
                                         const std::vector<NoteState>& notes)
{
    const auto length = geometry.length;
    const auto lowestBegin = clipboard.getLowestBegin();
    const auto clipEnd = lowestBegin + clipboard.getTimeSpan();

    auto anyNote = false;
    auto maxEnd = 0.0f;
    for (const auto& note : notes)
        if (note.enabled && note.visible)
        {
            maxEnd = anyNote ? std::max (maxEnd, note.end) : note.end;
            anyNote = true;
        }

    // The shift is added to the clipboard's own times, so 0 keeps them and -lowestBegin moves the
    // first entry to beat 0.
    if (! anyNote)
        return { true, clipEnd < length ? 0.0f : -lowestBegin, 0 };

    // With length 4, a last end at 1.3 and a clipboard from 1 to 2, the shift is 2 and the paste
    // lands at 3 to 4.
    const auto afterLast = std::ceil (maxEnd);
    if (length >= clipEnd + afterLast)
        return { true, afterLast, 0 };

    auto best = 100000.0f;
    auto bestShift = 0.0f;
    auto bestRows = 0;
    // Not 0: a first pass that tries no position (the clipboard reaches past
    // the pattern end) must not end the search before the pass at beat 0.
    auto last = best;
    const auto roomAbove = geometry.getCompressedRowDistance (
        geometry.highestOffset, (int) std::round (clipboard.getLowestOffset() + clipboard.getOffsetSpan()));
    // Zero or negative when the clipboard lies within the grid, as it counts the rows down to the
    // lowest one.
    const auto roomBelow = geometry.getCompressedRowDistance (geometry.lowestOffset, (int) std::round (clipboard.getLowestOffset()));
    const auto step = 1.0f / std::max (1.0f, geometry.grid);

    auto tryPlace = [&] (float o, int j)
    {
        last = getPasteCollision (geometry, clipboard, notes, o, j);
        // Strictly less, so among equal places the first one tried wins: earlier shifts first,
        // then the original rows, then upwards, then downwards.
        if (last < best)
        {
            best = last;
            bestShift = o;
            bestRows = j;
        }
        return last == 0.0f;
    };

    for (int pass = 0; pass < 2; ++pass)
    {
        // The first pass starts at the clipboard's own time, the second at beat 0. The condition
        // keeps the shifted clipboard inside the pattern.
        for (auto o = -(float) pass * lowestBegin; length - clipEnd >= o; o += step)
        {
            for (int j = 0; j <= roomAbove; ++j)
                if (tryPlace (o, j))
                    return { true, bestShift, bestRows };
            for (int j = -1; j >= roomBelow; --j)
                if (tryPlace (o, j))
                    return { true, bestShift, bestRows };
        }
        if (last == 0.0f)
            break;
    }
    // Fails when practically everything collides everywhere, and also when no position was tried,
    // since best then still holds its large start value.
    return { best < 0.999f, bestShift, bestRows };
}

juce::Colour Rules::noteColour (juce::Colour base, juce::Colour background, int velocity, int offset,
                                bool selected, bool underMouse)
{
    // Velocity 32 leaves the base colour unshaded. At 96, s is 1 and each channel moves halfway to
    // white (155 becomes 205); at -32 each channel is halved.
    const auto s = (float) velocity / 64.0f - 0.5f;
    const auto lighten = 1.0f / (std::max (0.0f, s) + 1.0f);
    const auto darken = 1.0f / (std::max (0.0f, -s) + 1.0f);
    auto shade = [&] (juce::uint8 c)
    {
        const auto lifted = (juce::uint8) (255.0f - (255.0f - (float) c) * lighten);
        return (juce::uint8) ((float) lifted * darken);
    };
    auto colour = juce::Colour (shade (base.getRed()), shade (base.getGreen()), shade (base.getBlue()), base.getAlpha());
    colour = colour.withSaturation (std::min (1.0f, colour.getSaturation() * (selected ? 0.1f : 0.9f)));
    colour = colour.interpolatedWith (background, (selected || underMouse) ? 0.0f : 0.2f);
    // The second modulo keeps negative offsets in 0 to 3, so -1 gives 3. As 12 is a multiple of 4,
    // the same key has the same hue in every octave. The rotation comes last and so also turns the
    // background's share.
    const auto row = ((offset % 4) + 4) % 4;
    return colour.withRotatedHue ((float) row * 0.25f);
}

int Rules::playingBeat (bool enabled, bool synchronous, double position, double start, float length) noexcept
{
    // Whole beats only, so length 4.5 repeats after 4. Returning on zero beats also protects the
    // modulo below from dividing by zero.
    const auto beats = (long long) length;
    if (! enabled || beats <= 0)
        return -1;
    long long beat;
    // At position 9.5 with length 4, synchronous play gives beat 1; counted from a start at 2.5 it
    // gives 7 % 4 = 3. A negative remainder is reported as no beat.
    if (synchronous)
        beat = (long long) position % beats;
    else if (start < 0.0)
        return -1;
    else
        beat = (long long) (position - start) % beats;
    return beat < 0 ? -1 : (int) beat;
}

int Rules::bandLabelHeight (int bandTop, int topRowBottom) noexcept
{
    const auto height = std::min (topRowBottom - bandTop, 20);
    return height >= 5 ? height : 0;
}

Rules::EditorLayout Rules::layoutEditor (int width, int height, int u) noexcept
{
    // The height / 7 limit makes the seven buttons, spaced m apart, fit the height. For height 210
    // and u 20, m is 30 and b is 20, so the last button ends at 200.
    const auto m = std::min (2 * u, height / 7);
    const auto b = std::min (u, 3 * m / 4);
    EditorLayout layout;
    layout.horizontalBar = { m, height - m, width - 2 * m, m };
    layout.verticalBar = { width - m, 0, m, height - m };
    layout.noteArea = { m, 0, width - 2 * m, height - m };
    for (int j = 0; j < 7; ++j)
        layout.leftButtons[j] = { 0, j * m, b, b };
    // Sits in the bottom right corner that the two bars leave free, half a unit from both edges.
    layout.warpToggle = { width - 3 * u / 2, height - 3 * u / 2, u, u };
    return layout;
}
