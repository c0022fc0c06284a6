/*
 * Converts between pattern coordinates (beats and note offsets) and pixels for a grid that shows
 * only the first rowsPerOctave offsets of each block of twelve. Both directions pass through a
 * view fraction: warp and unwarp apply the zoom, and the other methods scale by length, row or
 * pixel size. setTimeView and setPitchView store the view twice, as plain numbers and in the
 * WarpMappings, so switching warped needs no recalculation.
 */
#include "ArpeggiatorNoteGeometry.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>

// With the defaults (-1, 2, 4) the offsets run from -12 to 27 over 4 octaves. Offsets such as 4 to
// 11 lie inside that range but have no row.
ArpeggiatorNoteGeometry::ArpeggiatorNoteGeometry (int bottom, int top, int rows)
    : bottomOctave (bottom), topOctave (top), rowsPerOctave (rows),
      lowestOffset (bottom * 12), highestOffset (rows + top * 12 - 1), numOctaves (top - bottom + 1)
{
}

int ArpeggiatorNoteGeometry::floorDiv (int numerator, int denominator) noexcept
{
    const auto q = numerator / denominator;
    return (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0))) ? q - 1 : q;
}

int ArpeggiatorNoteGeometry::toCompressedRow (int offset) const noexcept
{
    // Takes out the hidden offsets below: with 4 rows, offset 13 is in octave 1 and becomes 13 - 8
    // = 5, and -12 becomes -4. Only offsets with a row convert back exactly, since 4 and 12 both
    // give 4.
    return offset + (rowsPerOctave - 12) * floorDiv (offset, 12);
}

int ArpeggiatorNoteGeometry::fromCompressedRow (int row) const noexcept
{
    return row + (12 - rowsPerOctave) * floorDiv (row, rowsPerOctave);
}

int ArpeggiatorNoteGeometry::shiftOffsetByRows (int offset, int rows) const noexcept
{
    // One row up from offset 3 is 12, not 4. The result may leave the grid, so callers must check
    // its range.
    return fromCompressedRow (toCompressedRow (offset) + rows);
}

int ArpeggiatorNoteGeometry::getCompressedRowDistance (int a, int b) const noexcept
{
    return toCompressedRow (a) - toCompressedRow (b);
}

bool ArpeggiatorNoteGeometry::hasRow (int offset) const noexcept
{
    const auto octave = floorDiv (offset, 12);
    const auto k = offset - 12 * octave;
    return octave >= bottomOctave && octave <= topOctave && k < rowsPerOctave;
}

float ArpeggiatorNoteGeometry::warp (int axis, float u) const noexcept
{
    const auto start = axis == 0 ? viewX : viewY;
    const auto size = axis == 0 ? viewWidth : viewHeight;
    if (warped)
        return (axis == 0 ? horizontal : vertical).map (u);
    return size > 0.0f ? (u - start) / size : 0.0f;
}

float ArpeggiatorNoteGeometry::unwarp (int axis, float v) const noexcept
{
    const auto start = axis == 0 ? viewX : viewY;
    const auto size = axis == 0 ? viewWidth : viewHeight;
    if (warped)
        return (axis == 0 ? horizontal : vertical).unmap (v);
    return start + v * size;
}

float ArpeggiatorNoteGeometry::getBeatForX (float x) const noexcept
{
    return width > 0 ? unwarp (0, x / (float) width) * length : 0.0f;
}

float ArpeggiatorNoteGeometry::getXForBeat (float beat) const noexcept
{
    return length > 0.0f ? warp (0, beat / length) * (float) width : 0.0f;
}

float ArpeggiatorNoteGeometry::getRowFraction() const noexcept
{
    // Four octaves of four rows have three half-row gaps between them, so a row is 1 / 17.5 of the
    // height.
    return 1.0f / ((float) (numOctaves * rowsPerOctave) + (float) (numOctaves - 1) * 0.5f);
}

float ArpeggiatorNoteGeometry::getBandFraction() const noexcept
{
    const auto g = getRowFraction();
    return (float) rowsPerOctave * g + g * 0.5f;
}

int ArpeggiatorNoteGeometry::getRowTop (int offset) const noexcept
{
    // A missing row gives top -1 and bottom -2, so its height comes out negative and cannot pass
    // for a real row.
    if (! hasRow (offset))
        return -1;
    const auto octave = floorDiv (offset, 12);
    const auto k = offset - 12 * octave;
    const auto g = getRowFraction();
    return (int) (warp (1, getBandFraction() * (float) (topOctave - octave) + (float) (rowsPerOctave - 1 - k) * g)
                  * (float) (height - 1));
}

int ArpeggiatorNoteGeometry::getRowBottom (int offset) const noexcept
{
    if (! hasRow (offset))
        return -2;
    const auto octave = floorDiv (offset, 12);
    const auto k = offset - 12 * octave;
    const auto g = getRowFraction();
    return (int) (warp (1, getBandFraction() * (float) (topOctave - octave) + (float) (rowsPerOctave - k) * g)
                  * (float) (height - 1));
}

int ArpeggiatorNoteGeometry::getOffsetForY (float y) const noexcept
{
    const auto g = getRowFraction();
    const auto band = getBandFraction();
    const auto d = unwarp (1, height > 1 ? y / (float) (height - 1) : 0.0f);
    // The gap between two octaves is split at its middle.
    const auto octaveFromTop = (int) ((d + g / 4.0f) / band);
    // A y inside a gap gives an index just outside the rows, and the clamp moves it to the nearest
    // row of the chosen octave. The octave itself is not limited, so a y outside the grid can give
    // an offset that hasRow rejects.
    const auto h = std::clamp ((int) ((d - (float) octaveFromTop * band) / g), 0, rowsPerOctave - 1);
    return (rowsPerOctave - 1) + (topOctave - octaveFromTop) * 12 - h;
}

bool ArpeggiatorNoteGeometry::setTimeView (float start, float end)
{
    if (kr::approximatelyEqual (viewX, start) && kr::approximatelyEqual (viewX + viewWidth, end))
        return false;
    viewX = start;
    viewWidth = end - start;
    horizontal.setStart (start);
    horizontal.setEnd (end);
    return true;
}

bool ArpeggiatorNoteGeometry::setPitchView (float start, float end)
{
    if (kr::approximatelyEqual (viewY, 1.0f - end) && kr::approximatelyEqual (viewHeight, end - start))
        return false;
    // The bar counts from the bottom and the view from the top, so 0.5 to 1.0 becomes viewY 0 and
    // height 0.5, the upper half.
    viewY = 1.0f - end;
    viewHeight = end - start;
    vertical.setStart (1.0f - end);
    vertical.setEnd (1.0f - start);
    return true;
}
