#pragma once

#include "AudioDeviceDialog.h"
#include "DeviceSelectorListBox.h"

/** The MIDI inputs of the system with a tick box each: a click on the tick
    box, a double click or Return enables or disables the input in the device
    manager. Its rows paint only under LookAndFeel_KR. Message thread only. */
class AudioDeviceDialog::MidiInputSelectorComponentListBox : public DeviceSelectorListBox
{
public:
    MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager, const juce::String& emptyText);

    /** Reads the available MIDI inputs; true when they differ from the ones read before. */
    bool refreshDevices();

    const juce::Array<juce::MidiDeviceInfo>& getDevices() const noexcept { return items; }

    int getNumRows() override { return items.size(); }
    juce::String getRowText (int row) const override { return items[row].name; }
    bool isRowTicked (int row) const override;

private:
    void flipEnablement (int row) override;

    juce::AudioDeviceManager& deviceManager;
    juce::Array<juce::MidiDeviceInfo> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
};
