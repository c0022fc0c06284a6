#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rows of the device selector, as AudioDeviceDialog and its
    AudioDeviceSettingsPanel lay them out: a cursor that moves down from a top
    row, controls in a column from 0.35 to 0.95 of the width (each rounded to
    the nearest pixel), and each control's label left of it at
    (15, control y, control x - 20, item height), shown while its control is.

    Every step down takes at most the height still free, which starts at 3000
    pixels (a large bound). A plain value for one resized() call. */
class DeviceSelectorLayout
{
public:
    DeviceSelectorLayout (int width, int itemHeight, int space, int top);

    /** The next row's height: the item height, or less when less is free. */
    int rowHeight() const noexcept { return juce::jmin (itemHeight, free); }

    /** The column from the cursor down, this high. */
    juce::Rectangle<int> column (int height) const noexcept { return { columnX, y, columnWidth, height }; }

    /** Moves the cursor down by the amount, limited to 0 and the free height. */
    void advance (int amount);

    /** Puts a label beside its control (null: nothing). */
    void placeLabel (juce::Label* label, const juce::Component& control) const;

    /** Puts a control into the column at this height with its label, then
        moves down by the height and the gap. */
    void place (juce::Component& control, juce::Label* label, int height, int gapAfter);

    /** place at the row height. */
    void placeRow (juce::Component& control, juce::Label* label, int gapAfter);

    /** A row whose control shares the column with a side widget at its right
        end (sideWidth wide): the control keeps the rest less one space. The
        side widget may be null; its room stays. */
    void placeRowBeside (juce::Component& control, juce::Label* label, juce::Component* side, int sideWidth, int gapAfter);

    const int itemHeight, space, columnX, columnWidth;
    int y;
    int free = 3000;
};
