#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list of the device selector with a tick box on every row: the base of
    the MIDI input list and the channel lists. A click on a row selects it and,
    left of x = row height (the tick box), switches it; a double click or
    Return switches it too. What a row shows and what switching does are the
    derived list's.

    The list is its own model and stays see-through: it paints its background
    and, without rows, its empty text in grey in the top half. A row paints its
    fill, a tick box and its text (full alpha when ticked, 0.6 when not) under
    LookAndFeel_KR; under another look-and-feel only a list that asks for the
    plain fallback paints it, with the list background and a 0.6 x row height
    font. Message thread only. */
class DeviceSelectorListBox : public juce::ListBox,
                              public juce::ListBoxModel
{
public:
    ~DeviceSelectorListBox() override;

    const juce::String& getEmptyText() const noexcept { return noItemsMessage; }

    /** What row shows; rows from 0 to getNumRows() - 1. */
    virtual juce::String getRowText (int row) const = 0;

    /** True when the row's device or channels are on. */
    virtual bool isRowTicked (int row) const = 0;

    /** Switches the row's device or channels in the device manager. */
    virtual void flipEnablement (int row) = 0;

    void paint (juce::Graphics&) override;
    void colourChanged() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

protected:
    DeviceSelectorListBox (const juce::String& emptyText, bool paintsRowsUnderAnyLookAndFeel);

    /** Makes the list its own model; the derived constructor calls it once its
        rows can be counted. */
    void becomeOwnModel();

private:
    // A list box with an opaque background colour makes itself and its
    // viewport opaque, which would hide its own background and empty text
    // under a viewport that paints nothing where there are no rows.
    void makeSeeThrough();

    const juce::String noItemsMessage;
    const bool plainFallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectorListBox)
};
