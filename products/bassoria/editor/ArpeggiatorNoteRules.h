#pragma once

#include "ArpeggiatorNoteGeometry.h"
#include "NoteClipboard.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The editing rules of the arpeggiator pattern as functions of plain values,
    so that they are tested without a window: creation, snapping, the limits
    of the commits (which keep every note inside what the engine plays: a
    begin at most L - 5 eps and an end at most L - 2 eps, L - 4 eps for a
    right-edge drag), the overlap rule, the paste search, the note colour and
    the playing beat. */
struct ArpeggiatorNoteRules
{
    struct NoteState
    {
        float begin = -1.0f, end = -1.0f;
        int offset = 0, velocity = 0;
        bool enabled = false, selected = false, visible = false;

        void erase() noexcept { begin = end = -1.0f; offset = velocity = 0; enabled = selected = visible = false; }
    };

    struct Span
    {
        float begin, end;
        int offset;
        bool kept;
    };

    static float maximumBegin (float length, float eps) noexcept { return length - 5.0f * eps; }
    static float maximumEnd (float length, float eps) noexcept { return length - 2.0f * eps; }
    static float maximumDraggedEnd (float length, float eps) noexcept { return length - 4.0f * eps; }

    /** The note a double click at beat t makes (kept = long enough). */
    static Span creation (float beat, int offset, float length, float grid, float eps, bool snap);

    /** The delta that puts the anchor (the pressed note's begin or end) on the grid. */
    static float snapDelta (float anchor, float delta, float grid) noexcept;

    static Span resizeBegin (float begin, float end, int offset, float delta, float length, float eps);
    static Span resizeEnd (float begin, float end, int offset, float delta, float length, float eps);
    static Span move (const ArpeggiatorNoteGeometry& geometry, float begin, float end, int offset,
                      float delta, int rowDelta, float eps);

    /** The velocity after a change: limited to -127..127, truncated toward zero. */
    static int changedVelocity (int velocity, float delta) noexcept;

    /** The overlap rule: the selected notes win over the others (the current
        note excepted), per row or, with mono, across rows. Returns the indices
        changed (written or erased), in the order they changed. */
    static std::vector<int> resolveOverlaps (std::vector<NoteState>& notes, int currentNote, bool mono, float eps);

    /** The share of the clipboard (weighted by running length) that collides
        when shifted by the time and rows given. */
    static float getPasteCollision (const ArpeggiatorNoteGeometry& geometry, const NoteClipboard& clipboard,
                                    const std::vector<NoteState>& notes, float timeShift, int rowShift);

    struct PastePlace
    {
        bool found;
        float timeShift;
        int rowShift;
    };

    /** Where a paste goes: into an empty pattern at its own time (or at beat 0
        when it reaches past the end), after the last note on whole beats when
        there is room, else the place that collides least. */
    static PastePlace findPastePlace (const ArpeggiatorNoteGeometry& geometry, const NoteClipboard& clipboard,
                                      const std::vector<NoteState>& notes);

    /** Steps 1 to 5 of the note colour: velocity shading, saturation, the
        share of the background, the row's hue. */
    static juce::Colour noteColour (juce::Colour base, juce::Colour background, int velocity, int offset,
                                    bool selected, bool underMouse);

    /** The beat of the pattern playing, -1 for none. */
    static int playingBeat (bool enabled, bool synchronous, double positionBeats, double startPosition, float length) noexcept;

    /** The label height of an octave band from its top and the bottom of its
        top row (pixels); 0 when the row is too low to label. */
    static int bandLabelHeight (int bandTop, int topRowBottom) noexcept;

    struct EditorLayout
    {
        juce::Rectangle<int> noteArea, horizontalBar, verticalBar, warpToggle;
        juce::Rectangle<int> leftButtons[7];
    };

    static EditorLayout layoutEditor (int width, int height, int unitSize) noexcept;
};
