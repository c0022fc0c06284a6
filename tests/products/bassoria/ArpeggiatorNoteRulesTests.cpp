// The arpeggiator note editor's coordinate model and editing rules, without a
// window: rows, mappings, warp, snapping, limits, overlaps, paste and colour.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorNoteGeometry.h>
#include <bassoria/editor/ArpeggiatorNoteRules.h>
#include <bassoria/editor/WarpMapping.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Rules = ArpeggiatorNoteRules;
// The gap and minimum-length unit handed to every editing rule below. Expected values count in it:
// 1.4995 is 1.5 - eps, and 3.9975 is 4 - 5 eps.
constexpr float eps = 0.0005f;

// The default size equals the note area that the layout test expects from an 851 x 209 editor. The
// pixel cases rely on it, so changing it moves their numbers too.
ArpeggiatorNoteGeometry makeGeometry (int width = 793, int height = 180, float length = 4.0f)
{
    ArpeggiatorNoteGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.length = length;
    return geometry;
}

// Only selected varies between notes; enabled and visible start true, so a later false in enabled
// can only come from the rule under test.
Rules::NoteState note (float begin, float end, int offset, bool selected = false)
{
    Rules::NoteState n;
    n.begin = begin;
    n.end = end;
    n.offset = offset;
    n.enabled = n.visible = true;
    n.selected = selected;
    return n;
}
} // namespace

// Only indices 0 to 3 of an octave have a row, and the compressed number is 4 * octave + index.
// Offset 14 is octave 1, index 2, so 6.
TEST (ArpeggiatorRowModel, OffsetsToRowsAndCompressedRows)
{
    const auto geometry = makeGeometry();
    struct Case { int offset; bool hasRow; int compressed; const char* why; };
    // toCompressedRow returns a number even for offsets without a row, and that number can equal a
    // real row's: 16 gives 8, as does 24. hasRow therefore has to be asked separately.
    const Case cases[] = {
        { 14, true, 6, "octave 1, row 2" },
        { 16, false, 8, "index 4 of octave 1 has no row" },
        { -1, false, 7, "index 11 of octave -1 has no row (floor division)" },
        { -12, true, -4, "bottom row of octave -1" },
        { -9, true, -1, "top row of octave -1" },
        { -13, false, 3, "octave -2 is outside (index 11 has no row anyway)" },
        { 0, true, 0, "lowest held key" },
        { 27, true, 11, "top row of octave 2" },
        { 28, false, 12, "octave 2 index 4" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (geometry.hasRow (c.offset), c.hasRow) << c.why;
        EXPECT_EQ (geometry.toCompressedRow (c.offset), c.compressed) << c.why;
    }
    // Plain C++ division truncates toward zero, so -1 / 12 would be 0 and put offset -1 in octave
    // 0. Exact multiples such as -12 must not drop an octave further.
    EXPECT_EQ (ArpeggiatorNoteGeometry::floorDiv (-1, 12), -1);
    EXPECT_EQ (ArpeggiatorNoteGeometry::floorDiv (-12, 12), -1);
    EXPECT_EQ (ArpeggiatorNoteGeometry::floorDiv (-13, 12), -2);

    struct Shift { int offset, rows, expected; const char* why; };
    // A shift adds to the compressed row and converts back: 3 is row 3, plus 1 is row 4, which is
    // octave 1, index 0, so 12. The result isn't clamped: 27 up one gives 36, which is outside the
    // range, so the caller must check it.
    const Shift shifts[] = {
        { 3, 1, 12, "top row of octave 0 up one: bottom row of octave 1" },
        { 12, -1, 3, "and back" },
        { 0, -1, -9, "below the lowest key: top row of octave -1" },
        { -12, 1, -11, "inside octave -1" },
        { 27, 1, 36, "above the top row: outside the range" },
        { -12, -1, -21, "below the bottom row: outside" },
    };
    for (const auto& s : shifts)
        EXPECT_EQ (geometry.shiftOffsetByRows (s.offset, s.rows), s.expected) << s.why;
    // First minus second in compressed rows: 11 - (-4) = 15, the greatest distance within the
    // sixteen rows.
    EXPECT_EQ (geometry.getCompressedRowDistance (27, -12), 15);
}

TEST (ArpeggiatorPitchMapping, RowsAndBandsOfTheFullView)
{
    const auto geometry = makeGeometry (793, 180);
    // One row is 1/17.5 of 179 pixels (four octaves of four rows, three half-row gaps).
    const auto row = 179.0 / 17.5;
    struct Case { int offset, top, bottom; };
    // Higher offsets lie nearer the top. Octave 2 fills rows 0 to 4 of the scale and a half-row
    // gap follows, so offset 15, the top of octave 1, begins at 4.5. Edges truncate to whole
    // pixels. Offsets without a row report -1 and -2, a bottom above its top.
    const Case cases[] = {
        { 27, 0, (int) row },
        { 24, (int) (3 * row), (int) (4 * row) },
        { 15, (int) (4.5 * row), (int) (5.5 * row) },
        { -12, (int) (16.5 * row), 179 },
        { 16, -1, -2 },
        { -13, -1, -2 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (geometry.getRowTop (c.offset), c.top) << c.offset;
        EXPECT_EQ (geometry.getRowBottom (c.offset), c.bottom) << c.offset;
    }
    // y back to offsets: the middle of every row, and the octave gap split at its middle.
    for (int offset = -12; offset <= 27; ++offset)
        if (geometry.hasRow (offset))
        {
            // Truncation can shift each edge by less than a pixel, and the centre of a row about
            // ten pixels high stays well inside it.
            const auto y = 0.5f * (float) (geometry.getRowTop (offset) + geometry.getRowBottom (offset));
            EXPECT_EQ (geometry.getOffsetForY (y), offset) << offset;
        }
    // The gap below octave 2 runs from 4.0 to 4.5 rows, so its middle is 4.25. A y in the gap thus
    // still gives an offset that has a row.
    EXPECT_EQ (geometry.getOffsetForY ((float) (4.1 * row)), 24) << "upper half of the gap: the band above";
    EXPECT_EQ (geometry.getOffsetForY ((float) (4.4 * row)), 15) << "lower half of the gap: the band below";
}

TEST (ArpeggiatorTimeMapping, LinearFullViewRoundsBeatsToPixels)
{
    // Eighths of these lengths are exact in floating point. The fourth lands on 396.5 pixels,
    // which must become 397, so a toPixel that truncated would fail here.
    for (const auto length : { 1.0f, 4.0f, 7.0f, 16.0f })
    {
        const auto geometry = makeGeometry (793, 180, length);
        for (int i = 0; i <= 8; ++i)
        {
            const auto beat = length * (float) i / 8.0f;
            EXPECT_EQ (ArpeggiatorNoteGeometry::toPixel (geometry.getXForBeat (beat)),
                       (int) std::lround ((double) beat / length * 793.0)) << length << " " << beat;
            EXPECT_NEAR (geometry.getBeatForX ((float) i / 8.0f * 793.0f), beat, 1e-4);
        }
    }
}

TEST (ArpeggiatorTimeMapping, WarpKeepsThePatternEndsAndWidensTheView)
{
    struct View { float start, end; };
    // Besides the full view, these cover zooms against either end, one narrower than the minimum
    // width, and one of zero width that must still give finite positions. The curve never scrolls
    // the pattern out of sight: beat 0 stays at x 0 and the last beat at 793.
    const View views[] = { { 0.0f, 1.0f }, { 0.2f, 0.4f }, { 0.0f, 0.1f }, { 0.9f, 1.0f }, { 0.5f, 0.51f }, { 0.3f, 0.3f } };
    for (const auto& v : views)
    {
        auto geometry = makeGeometry (793, 180, 4.0f);
        geometry.warped = true;
        geometry.setTimeView (v.start, v.end);
        EXPECT_NEAR (geometry.getBeatForX (0.0f), 0.0f, 1e-3) << v.start << ".." << v.end;
        EXPECT_NEAR (geometry.getBeatForX (793.0f), 4.0f, 1e-3) << v.start << ".." << v.end;
        EXPECT_NEAR (geometry.getXForBeat (0.0f), 0.0f, 1e-3);
        EXPECT_NEAR (geometry.getXForBeat (4.0f), 793.0f, 1e-2);
        // Round trip through the curve.
        for (const auto beat : { 0.5f, 1.3f, 2.0f, 3.7f })
            EXPECT_NEAR (geometry.getBeatForX (geometry.getXForBeat (beat)), beat, 2e-3);
    }

    WarpMapping zoomed;
    zoomed.setStart (0.2f);
    zoomed.setEnd (0.4f);
    EXPECT_GT (zoomed.map (0.4f) - zoomed.map (0.2f), 0.3f) << "a fifth of the pattern gets more than 30 % of the width";

    // Narrower than 0.05 acts as 0.05 about the same centre.
    WarpMapping narrow, minimum;
    // The centre is 0.505, and half the minimum width on each side gives 0.48 to 0.53, the range
    // set on the other mapping.
    narrow.setStart (0.5f);
    narrow.setEnd (0.51f);
    minimum.setStart (0.48f);
    minimum.setEnd (0.53f);
    // The samples lie inside the view, on its edges and outside it, because two curves could agree
    // in the zoomed part and still differ in the squeezed parts.
    for (const auto u : { 0.0f, 0.1f, 0.48f, 0.505f, 0.53f, 0.9f, 1.0f })
        EXPECT_NEAR (narrow.map (u), minimum.map (u), 1e-5) << u;
}

TEST (ArpeggiatorPitchMapping, VerticalZoomBarRangeTurnsUpsideDown)
{
    auto geometry = makeGeometry();
    // Each end is mirrored: the start becomes 1 - 0.6 = 0.4 and the end 1 - 0.2 = 0.8, while the
    // height stays 0.6 - 0.2 = 0.4. The return value tells whether the view changed.
    EXPECT_TRUE (geometry.setPitchView (0.2f, 0.6f));
    EXPECT_NEAR (geometry.viewY, 0.4f, 1e-6);
    EXPECT_NEAR (geometry.viewHeight, 0.4f, 1e-6);
    EXPECT_NEAR (geometry.vertical.getStart(), 0.4f, 1e-6);
    EXPECT_NEAR (geometry.vertical.getEnd(), 0.8f, 1e-6);
    EXPECT_FALSE (geometry.setPitchView (0.2f, 0.6f)) << "the same range changes nothing";
}

TEST (ArpeggiatorGrid, BandLabelsNeedFivePixelsAndStayUnderTwenty)
{
    struct Case { int top, bottom, expected; };
    // The height is bottom - top, dropped to 0 below five pixels and capped at twenty; exactly
    // five and exactly twenty are both kept.
    const Case cases[] = { { 0, 4, 0 }, { 10, 15, 5 }, { 0, 20, 20 }, { 0, 60, 20 } };
    for (const auto& c : cases)
        EXPECT_EQ (Rules::bandLabelHeight (c.top, c.bottom), c.expected);

    // At 40 px the top rows are about 2 px high: no label.
    const auto small = makeGeometry (400, 40);
    EXPECT_EQ (Rules::bandLabelHeight (small.getRowTop (27), small.getRowBottom (27)), 0);
    // 599 / 17.5 is about 34 pixels a row, so here the cap decides.
    const auto tall = makeGeometry (400, 600);
    EXPECT_EQ (Rules::bandLabelHeight (tall.getRowTop (27), tall.getRowBottom (27)), 20);
}

TEST (ArpeggiatorPlayingBeat, SyncAsyncAndNoStart)
{
    struct Case { bool enabled, sync; double position, start; float length; int expected; const char* why; };
    // The result is a whole beat inside the pattern, or -1 when nothing plays. Sync counts from
    // the song position and ignores start, which is why a start of -1 still gives 1 in the first
    // case. Async counts from start, and a negative start means there is none.
    const Case cases[] = {
        { true, true, 9.7, -1.0, 4.0f, 1, "sync: trunc (9.7) mod 4" },
        { true, false, 9.7, 2.5, 4.0f, 3, "async: trunc (7.2) mod 4" },
        { true, false, 9.7, -1.0, 4.0f, -1, "async without a start" },
        { false, true, 9.7, 0.0, 4.0f, -1, "arpeggiator off" },
        { true, false, 1.0, 2.5, 4.0f, -1, "before the start" },
        { true, true, 17.2, 0.0, 16.0f, 1, "long pattern" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Rules::playingBeat (c.enabled, c.sync, c.position, c.start, c.length), c.expected) << c.why;
}

TEST (ArpeggiatorEditorLayout, PopupMinimumSize)
{
    // The margins are 29, the button size plus 10: 851 - 2 * 29 = 793 wide and 209 - 29 = 180
    // high. The bars fill the bottom and right margins, and the warp toggle sits one pixel inside
    // the corner where they meet.
    const auto layout = Rules::layoutEditor (851, 209, 19);
    EXPECT_EQ (layout.noteArea, juce::Rectangle<int> (29, 0, 793, 180));
    EXPECT_EQ (layout.horizontalBar, juce::Rectangle<int> (29, 180, 793, 29));
    EXPECT_EQ (layout.verticalBar, juce::Rectangle<int> (822, 0, 29, 180));
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ (layout.leftButtons[j], juce::Rectangle<int> (0, 29 * j, 19, 19)) << j;
    EXPECT_EQ (layout.warpToggle, juce::Rectangle<int> (823, 181, 19, 19));
}

TEST (ArpeggiatorEditing, DoubleClickCreation)
{
    struct Case { float beat; bool snap; float length, begin, end; const char* why; };
    // A new note lasts one grid step minus eps; with four steps a beat that is 0.2495. Snapping
    // floors, unlike dragging: 1.3 * 4 = 5.2 becomes 5, so 1.25. At the very end the note shrinks
    // to 3 eps instead of being refused.
    const Case cases[] = {
        { 1.3f, true, 4.0f, 1.25f, 1.4995f, "snap rounds down to the grid step" },
        { 1.3f, false, 4.0f, 1.3f, 1.5495f, "snap off: at the pointer" },
        { 4.0f, false, 4.0f, 3.9975f, 3.999f, "very end: begin L - 5 eps, end L - 2 eps" },
        { -0.2f, false, 4.0f, 0.0f, 0.2495f, "left of the pattern: beat 0" },
    };
    for (const auto& c : cases)
    {
        const auto span = Rules::creation (c.beat, 2, c.length, 4.0f, eps, c.snap);
        EXPECT_TRUE (span.kept) << c.why;
        EXPECT_NEAR (span.begin, c.begin, 1e-6) << c.why;
        EXPECT_NEAR (span.end, c.end, 1e-6) << c.why;
    }
}

TEST (ArpeggiatorEditing, SnapMovesTheSelectionByTheAnchorsStep)
{
    // The anchor's target is rounded to the grid, but the result is the distance to move, not the
    // position: 0.1 + 0.3 = 0.4 rounds to 0.5, so 0.4. Adding that one distance to each selected
    // note keeps their spacing.
    EXPECT_NEAR (Rules::snapDelta (0.1f, 0.3f, 4.0f), 0.4f, 1e-6) << "0.4 lands on 0.5";
    EXPECT_NEAR (Rules::snapDelta (0.0f, 0.125f, 4.0f), 0.25f, 1e-6) << "half a step rounds away from zero";
    EXPECT_NEAR (Rules::snapDelta (0.0f, -0.125f, 4.0f), -0.25f, 1e-6);
    EXPECT_NEAR (Rules::snapDelta (1.0f, 0.6f, 2.0f), 0.5f, 1e-6);
}

TEST (ArpeggiatorEditing, LimitsPassTheEnginesTestForEveryLength)
{
    // The spans go through the real begin and end parameters and are read back, so any rounding in
    // their conversion counts against the limits too.
    BassoriaProcessor processor;
    auto* beginParameter = processor.findParameter ("Arp1Beg");
    auto* endParameter = processor.findParameter ("Arp1End");
    ASSERT_NE (beginParameter, nullptr);
    ASSERT_NE (endParameter, nullptr);
    const double minimum = 0.0005;

    for (int length = 1; length <= 16; ++length)
    {
        auto geometry = makeGeometry (793, 180, (float) length);
        const auto L = (float) length;
        // A drag of 100 beats is far beyond the longest pattern, so each rule here except
        // resizeBegin's early case is forced onto its end limit.
        const Rules::Span spans[] = {
            Rules::resizeEnd (0.5f * L, 0.6f * L, 0, 100.0f, L, eps),
            Rules::resizeBegin (0.5f, 0.6f, 0, 100.0f, L, eps),
            Rules::move (geometry, 0.2f * L, 0.3f * L, 0, 100.0f, 0, eps),
            Rules::creation (100.0f, 0, L, 4.0f, eps, false),
        };
        for (const auto& span : spans)
        {
            ASSERT_TRUE (span.kept) << length;
            endParameter->setRealValue (span.end);
            beginParameter->setRealValue (span.begin);
            const auto b = (double) beginParameter->getRealValue();
            const auto e = (double) endParameter->getRealValue();
            // A begin later than length - 4 eps is skipped, and so is an end later than length -
            // eps. The rules stop at length - 5 eps and length - 2 eps, keeping one eps spare so
            // that float rounding can't tip a note over.
            EXPECT_FALSE (b > length - 4.0 * minimum) << "begin " << b << " skipped at length " << length;
            EXPECT_FALSE (e > length - minimum) << "end " << e << " skipped at length " << length;
            EXPECT_GE (e - b, minimum * 0.999) << length;
        }
        EXPECT_NEAR (Rules::resizeEnd (0.0f, 1.0f, 0, 100.0f, L, eps).end, L - 4 * eps, 1e-5);
        // A half-beat note moved to the end is shortened rather than held back: at length 4 it
        // becomes 3.9975 to 3.999.
        EXPECT_NEAR (Rules::move (geometry, 0.0f, 0.5f, 0, 100.0f, 0, eps).begin, L - 5 * eps, 1e-5);
        EXPECT_NEAR (Rules::move (geometry, 0.0f, 0.5f, 0, 100.0f, 0, eps).end, L - 2 * eps, 1e-5);
    }
    // Left edge past beat 0, and past the note's own end.
    EXPECT_EQ (Rules::resizeBegin (1.0f, 2.0f, 0, -5.0f, 4.0f, eps).begin, 0.0f);
    // The begin goes where it is dragged, 1.0 + 1.5 = 2.5, and pushes the old end at 2.0 along to
    // 2 eps after it. The note never turns inside out.
    const auto past = Rules::resizeBegin (1.0f, 2.0f, 0, 1.5f, 4.0f, eps);
    EXPECT_NEAR (past.begin, 2.5f, 1e-6);
    EXPECT_NEAR (past.end, 2.5f + 2 * eps, 1e-6);
}

TEST (ArpeggiatorEditing, MovingTheTopRowUpLeavesTheRows)
{
    const auto geometry = makeGeometry();
    // Row 11 plus one is offset 36, which has no row, so the span comes back with kept false;
    // callers must test that before using it.
    EXPECT_FALSE (Rules::move (geometry, 1.0f, 2.0f, 27, 0.0f, 1, eps).kept);
    const auto moved = Rules::move (geometry, 1.0f, 2.0f, 26, 0.0f, 1, eps);
    EXPECT_TRUE (moved.kept);
    EXPECT_EQ (moved.offset, 27);
}

TEST (ArpeggiatorEditing, OverlapRuleSameRowAndMono)
{
    struct Case { float otherBegin, otherEnd; bool erased; float begin, end, selectedEnd; const char* why; };
    // The selected (moved) note spans 0.5..1.5.
    const Case cases[] = {
        { 0.0f, 1.0f, false, 0.0f, 0.4995f, 1.5f, "starts earlier: cut to end eps before" },
        { 1.0f, 2.0f, false, 1.5f, 2.0f, 1.4995f, "goes on after: starts at its end, the moved one ends eps earlier" },
        { 0.6f, 0.8f, true, -1.0f, -1.0f, 1.5f, "covered: removed" },
    };
    for (const auto mono : { false, true })
        for (const auto& c : cases)
            for (const auto otherRow : { 0, 1 })
            {
                std::vector<Rules::NoteState> notes { note (c.otherBegin, c.otherEnd, otherRow), note (0.5f, 1.5f, 0, true) };
                Rules::resolveOverlaps (notes, 1, mono, eps);
                // In poly mode only notes on the same row compete; in mono any row does, so the
                // note on row 1 must then be changed exactly like the one on row 0.
                const auto affected = mono || otherRow == 0;
                SCOPED_TRACE (std::string (c.why) + (mono ? " mono" : " poly") + " row " + std::to_string (otherRow));
                if (! affected)
                {
                    // Exact comparison is intended: an unaffected note must not be rewritten at
                    // all, not even by rounding.
                    EXPECT_EQ (notes[0].begin, c.otherBegin);
                    EXPECT_EQ (notes[0].end, c.otherEnd);
                    EXPECT_EQ (notes[1].end, 1.5f);
                    continue;
                }
                // A removed note stays in the vector with enabled cleared and its times at -1, so
                // the indices of the other notes remain valid.
                EXPECT_EQ (! notes[0].enabled, c.erased);
                EXPECT_NEAR (notes[0].begin, c.begin, 1e-6);
                EXPECT_NEAR (notes[0].end, c.end, 1e-6);
                EXPECT_NEAR (notes[1].end, c.selectedEnd, 1e-6);
            }
}

TEST (ArpeggiatorEditing, VelocityTruncatesTowardZeroAndStopsAtTheRange)
{
    struct Case { int velocity; float delta; int expected; };
    // The sum is truncated, not rounded: -5 + 0.5 = -4.5 becomes -4, while 5.5 falls back to 5.
    // Velocities are signed, so the stop applies at both -127 and 127.
    const Case cases[] = { { -5, 0.5f, -4 }, { 5, 0.5f, 5 }, { 120, 20.0f, 127 }, { -120, -20.0f, -127 }, { 0, -0.5f, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (Rules::changedVelocity (c.velocity, c.delta), c.expected) << c.velocity << " + " << c.delta;
}

TEST (ArpeggiatorClipboard, BoundsCoverEntriesInAnyOrder)
{
    NoteClipboard clipboard (3);
    EXPECT_TRUE (clipboard.add (2.0f, 5, 0, 3.0f));
    EXPECT_TRUE (clipboard.add (0.5f, -3, 0, 1.0f));
    EXPECT_TRUE (clipboard.add (1.0f, 8, 0, 1.5f));
    // The refused entry begins at 0.0, earlier than the rest, so the lowest begin of 0.5 checked
    // next also shows that it left the bounds alone.
    EXPECT_FALSE (clipboard.add (0.0f, 0, 0, 1.0f)) << "full";
    EXPECT_EQ (clipboard.getLowestBegin(), 0.5f);
    EXPECT_EQ (clipboard.getTimeSpan(), 2.5f);
    EXPECT_EQ (clipboard.getLowestOffset(), -3.0f);
    EXPECT_EQ (clipboard.getOffsetSpan(), 11.0f);
    float b, e;
    int o, v;
    // Index 3 is one past the last entry. A failed read still writes the begin, as -1, the same
    // value an empty clipboard reports for its lowest begin.
    EXPECT_FALSE (clipboard.getEntry (3, b, o, v, e));
    EXPECT_EQ (b, -1.0f);
    clipboard.clear();
    EXPECT_EQ (clipboard.getNumEntries(), 0);
    EXPECT_EQ (clipboard.getLowestBegin(), -1.0f);
}

TEST (ArpeggiatorClipboard, PastePlaces)
{
    auto geometry = makeGeometry();
    NoteClipboard clipboard (64);

    clipboard.add (1.0f, 0, 0, 2.0f);
    auto place = Rules::findPastePlace (geometry, clipboard, {});
    EXPECT_TRUE (place.found);
    EXPECT_EQ (place.timeShift, 0.0f) << "into an empty pattern: at its own time";

    clipboard.clear();
    clipboard.add (0.0f, 0, 0, 1.0f);
    // The last note ends at 1.2, which rounds up to beat 2. The shift is relative to the
    // clipboard's own times: 2 - 0 = 2.
    place = Rules::findPastePlace (geometry, clipboard, { note (0.0f, 1.2f, 0) });
    EXPECT_TRUE (place.found);
    EXPECT_EQ (place.timeShift, 2.0f) << "after the last note on whole beats";
    EXPECT_EQ (place.rowShift, 0);

    // Reaching past a pattern shortened to 4 beats, with a note elsewhere: beat 0.
    clipboard.clear();
    clipboard.add (2.0f, 0, 0, 6.0f);
    // At its own time the entry would end at beat 6. Its span of 4 just fits the pattern from beat
    // 0, so the shift is 0 - 2 = -2, and the note on the other row doesn't block it.
    place = Rules::findPastePlace (geometry, clipboard, { note (0.0f, 0.5f, 1) });
    EXPECT_TRUE (place.found);
    EXPECT_EQ (place.timeShift, -2.0f);
    EXPECT_EQ (place.rowShift, 0);
    place = Rules::findPastePlace (geometry, clipboard, {});
    EXPECT_TRUE (place.found);
    EXPECT_EQ (place.timeShift, -2.0f) << "empty pattern: beat 0";

    // Everything collides: a one-beat pattern full on every row.
    geometry.length = 1.0f;
    clipboard.clear();
    clipboard.add (0.0f, 0, 0, 1.0f);
    // The copied note is as long as the pattern, so no later time can help, and each row it could
    // move to is taken. The offset range also includes numbers without a row, hence the hasRow
    // test.
    std::vector<Rules::NoteState> full;
    for (int offset = geometry.lowestOffset; offset <= geometry.highestOffset; ++offset)
        if (geometry.hasRow (offset))
            full.push_back (note (0.0f, 1.0f, offset));
    EXPECT_FALSE (Rules::findPastePlace (geometry, clipboard, full).found);
    EXPECT_EQ (Rules::getPasteCollision (geometry, clipboard, full, 0.0f, 0), 1.0f);
}

TEST (ArpeggiatorNoteColour, VelocityShadingOfAGreyBase)
{
    const auto grey = juce::Colour (100, 100, 100);
    const auto black = juce::Colours::black;
    struct Case { int velocity; juce::uint8 expected; const char* why; };
    // The divisor grows with the distance from 32 in 64ths: 1 + 32 / 64 = 1.5 at velocity 0, and 1
    // + 95 / 64 = 2.484 at 127. Results are truncated, so 66.7 gives 66.
    const Case cases[] = {
        { 32, 100, "velocity 32 leaves the base" },
        { 0, 66, "velocity 0 darkens by 1 / 1.5" },
        { 127, 192, "velocity 127 lightens: 255 - 155 / 2.484" },
    };
    for (const auto& c : cases)
    {
        // The last argument marks the note as highlighted, which keeps the background out of the
        // mix and leaves only the velocity shading to compare.
        const auto colour = Rules::noteColour (grey, black, c.velocity, 0, false, true);
        EXPECT_EQ (colour.getRed(), c.expected) << c.why;
        EXPECT_EQ (colour.getBlue(), c.expected) << c.why;
    }
    // Not under the mouse nor selected: a fifth of the background.
    EXPECT_EQ (Rules::noteColour (grey, black, 32, 0, false, false).getRed(), 80);
    // Four rows, four hues.
    const auto red = juce::Colour (200, 40, 40);
    // The base needs saturation, since a grey has no hue to turn. Velocity 32 adds no shading, and
    // a step of one row turns the hue by a quarter.
    EXPECT_NEAR (Rules::noteColour (red, black, 32, 1, false, true).getHue(), red.getHue() + 0.25f, 0.01f);
    EXPECT_NEAR (Rules::noteColour (red, black, 32, -3, false, true).getHue(), red.getHue() + 0.25f, 0.01f)
        << "offset -3 is row 1 of octave -1";
}
