#pragma once

#include "WarpMapping.h"

/** The coordinate model of the arpeggiator grid, without a window: the rows
    (octaves from the top octave down, rowsPerOctave held keys each, octaves
    half a row apart), the compressed row numbers, the time and pitch mappings
    over the pixel size and the view, linear or warped. The note area holds one
    and keeps its size, length and view in it. Plain value type. */
class ArpeggiatorNoteGeometry
{
public:
    ArpeggiatorNoteGeometry (int bottomOctave = -1, int topOctave = 2, int rowsPerOctave = 4);

    /** Floor division, also for negative numerators (C++ / truncates). */
    static int floorDiv (int numerator, int denominator) noexcept;

    int toCompressedRow (int offset) const noexcept;
    int fromCompressedRow (int row) const noexcept;
    int shiftOffsetByRows (int offset, int rows) const noexcept;
    int getCompressedRowDistance (int a, int b) const noexcept;
    bool hasRow (int offset) const noexcept;

    /** Axis 0 is time, 1 is pitch (from the top). */
    float warp (int axis, float u) const noexcept;
    float unwarp (int axis, float v) const noexcept;

    float getBeatForX (float x) const noexcept;
    float getXForBeat (float beat) const noexcept;
    int getRowTop (int offset) const noexcept;
    int getRowBottom (int offset) const noexcept;
    int getOffsetForY (float y) const noexcept;

    /** The height of one row and of one octave band (with its gap) in 0..1. */
    float getRowFraction() const noexcept;
    float getBandFraction() const noexcept;

    /** The time view from the horizontal zoom bar; false when unchanged. */
    bool setTimeView (float start, float end);
    /** The pitch view from the vertical zoom bar, which counts from the bottom;
        false when unchanged. */
    bool setPitchView (float start, float end);

    /** Rounding of pixel positions: add 0.5 and truncate. */
    static int toPixel (float x) noexcept { return (int) (x + 0.5f); }

    const int bottomOctave, topOctave, rowsPerOctave;
    const int lowestOffset, highestOffset, numOctaves;

    float length = 4.0f, grid = 4.0f;
    bool warped = false;
    int width = 0, height = 0;
    float viewX = 0.0f, viewY = 0.0f, viewWidth = 1.0f, viewHeight = 1.0f;
    WarpMapping horizontal, vertical;
};
