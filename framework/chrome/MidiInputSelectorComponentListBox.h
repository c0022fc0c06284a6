#pragma once

#include "AudioDeviceDialog.h"

/** The MIDI inputs of the system with a tick box each: a click on the tick
    box, a double click or Return enables or disables the input in the device
    manager. Its rows paint only under LookAndFeel_KR. The list is its own
    model. Message thread only. */
class AudioDeviceDialog::MidiInputSelectorComponentListBox : public juce::ListBox,
                                                             public juce::ListBoxModel
{
public:
    MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager, const juce::String& emptyText);
    ~MidiInputSelectorComponentListBox() override;

    /** Reads the available MIDI inputs; true when they differ from the ones read before. */
    bool refreshDevices();

    const juce::Array<juce::MidiDeviceInfo>& getDevices() const noexcept { return items; }
    const juce::String& getEmptyText() const noexcept { return noItemsMessage; }

    void paint (juce::Graphics&) override;
    void colourChanged() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

private:
    void flipEnablement (int row);

    juce::AudioDeviceManager& deviceManager;
    const juce::String noItemsMessage;
    juce::Array<juce::MidiDeviceInfo> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
};
