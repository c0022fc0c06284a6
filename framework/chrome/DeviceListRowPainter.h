#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace DeviceListRows
{
/** Paints one row of the device selector's tick lists: the row fill, a tick
    box, and the text (full alpha when ticked, 0.6 when not). Under a
    look-and-feel other than LookAndFeel_KR only when plainFallback is set, with
    the list background and a 0.6 x row height font; returns false when
    nothing was painted. */
bool paintRow (juce::Graphics& g, juce::ListBox& list, int width, int rowHeight, const juce::String& text, bool ticked,
               bool plainFallback);

/** The list's background and, without rows, its empty text in grey in the top
    half. */
void paintListBackground (juce::Graphics& g, juce::ListBox& list, int numRows, const juce::String& emptyText);
/** A list box with an opaque background colour makes itself and its viewport
    opaque, which hides its own painting (background, empty text) under a
    viewport that paints nothing where there are no rows. The lists paint
    their background themselves, so they stay see-through. */
void makeSeeThrough (juce::ListBox& list);
} // namespace DeviceListRows
