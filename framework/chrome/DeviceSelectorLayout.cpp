/*
 * Stacks controls down a column, with a cursor that the placing calls share, so call order is
 * screen order. Each one sets the control's bounds, lines its label up with them, then spends
 * height from one budget.
 */
#include "DeviceSelectorLayout.h"

DeviceSelectorLayout::DeviceSelectorLayout (int width, int itemHeightToUse, int spaceToUse, int top)
    : itemHeight (itemHeightToUse),
      space (spaceToUse),
      columnX (juce::roundToInt (0.35 * width)),
      columnWidth (juce::roundToInt (0.6 * width)),
      y (top)
{
}

void DeviceSelectorLayout::advance (int amount)
{
    // Negative steps count as 0; with 10 free, a step of 24 moves 10 and leaves later rows no
    // height.
    amount = juce::jmin (free, juce::jmax (0, amount));
    y += amount;
    free -= amount;
}

void DeviceSelectorLayout::placeLabel (juce::Label* label, const juce::Component& control) const
{
    if (label == nullptr)
        return;
    label->setBounds (15, control.getY(), control.getX() - 20, itemHeight);
    label->setVisible (control.isVisible());
}

void DeviceSelectorLayout::place (juce::Component& control, juce::Label* label, int height, int gapAfter)
{
    control.setBounds (column (height));
    placeLabel (label, control);
    advance (height);
    advance (gapAfter);
}

void DeviceSelectorLayout::placeRow (juce::Component& control, juce::Label* label, int gapAfter)
{
    place (control, label, rowHeight(), gapAfter);
}

void DeviceSelectorLayout::placeRowBeside (juce::Component& control, juce::Label* label, juce::Component* side, int sideWidth,
                                           int gapAfter)
{
    const int row = rowHeight();
    const int rest = columnWidth - sideWidth;
    if (side != nullptr)
        side->setBounds (columnX + rest, y, sideWidth, row);
    // For column 240, side 60 and space 5, the control gets 175; a rest below the space gives
    // width 0.
    control.setBounds (columnX, y, rest - juce::jmin (rest, space), row);
    placeLabel (label, control);
    advance (row);
    advance (gapAfter);
}
