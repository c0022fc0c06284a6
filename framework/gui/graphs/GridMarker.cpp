/*
 * Builds grid line records and compares two of them field by field; the short constructor leaves
 * side, pin and spacing at the header's defaults.
 */
#include "GridMarker.h"

#include <core/ApproximatelyEqual.h>

GridMarker::GridMarker (float xValue, float yValue, const juce::String& text, juce::uint8 xStyle, juce::uint8 yStyle)
    : x (xValue), y (yValue), label (text), xLineStyle (xStyle), yLineStyle (yStyle)
{
}

GridMarker::GridMarker (float xValue, float yValue, const juce::String& text, juce::uint8 xStyle, juce::uint8 yStyle,
                        juce::uint8 side, juce::uint8 pinnedFlag, int labelSpacing)
    : x (xValue), y (yValue), label (text), xLineStyle (xStyle), yLineStyle (yStyle),
      labelSide (side), pinned (pinnedFlag), spacing (labelSpacing)
{
}

bool GridMarker::isSameAs (const GridMarker& other) const
{
    // The anchor is compared with a tolerance and the rest exactly, so markers that differ only in
    // spacing count as different.
    return kr::approximatelyEqual (x, other.x) && kr::approximatelyEqual (y, other.y)
           && label == other.label && xLineStyle == other.xLineStyle && yLineStyle == other.yLineStyle
           && labelSide == other.labelSide && pinned == other.pinned && spacing == other.spacing;
}
