#pragma once

#include "AudioDeviceSettingsPanel.h"
#include "DeviceSelectorListBox.h"

/** The list of an open device's input or output channels, with a tick box per
    row (a stereo pair per row with stereo pairs on). A click on the tick box,
    a double click or Return switches the row's channels in the device
    manager's setup, keeping the minimum and maximum counts of the details.
    Its rows paint under any look-and-feel. Message thread only. */
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public DeviceSelectorListBox
{
public:
    enum Kind
    {
        inputKind = 0,
        outputKind = 1
    };

    ChannelSelectorListBox (const DeviceSetupDetails& details, int kind, const juce::String& emptyText);

    /** Reads the open device's channel names into the rows. */
    void refreshItems();

    /** Room for the rows: at least 2, at most max(2, maxHeight / row height). */
    int bestHeight (int maxHeight);

    const juce::StringArray& getItems() const noexcept { return items; }
    int getKind() const noexcept { return kind; }

    /** True when the row's channel (or one of its pair) is active. */
    bool isRowTicked (int row) const override;

    /** Switches the row's channels in the device manager's setup. */
    void flipEnablement (int row) override;

    juce::String getRowText (int row) const override { return items[row]; }

    /** The row text of two channels of a pair: "In 1 + 2" of "In 1" and "In 2".
        The common start (ignoring case) is cut back to end at white space. */
    static juce::String joinPairNames (const juce::String& first, const juce::String& second);

    /** Switches one bit: a set bit is cleared only while more than minNumber
        are set; a clear bit at maxNumber set bits first clears the lowest set
        bit when the new one lies above it, else the highest. */
    static void flipBit (juce::BigInteger& bits, int index, int minNumber, int maxNumber);

    int getNumRows() override { return items.size(); }

private:
    const DeviceSetupDetails setup;
    const int kind;
    juce::StringArray items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
};
