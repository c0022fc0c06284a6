/*
 * Lists the system's MIDI inputs and leaves their on or off state in the device manager, which is
 * asked by identifier at each paint or flip.
 */
#include "MidiInputSelectorComponentListBox.h"

AudioDeviceDialog::MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager,
                                                                                       const juce::String& emptyText)
    : DeviceSelectorListBox (emptyText, false),
      deviceManager (manager)
{
    refreshDevices();
    becomeOwnModel();
}

bool AudioDeviceDialog::MidiInputSelectorComponentListBox::refreshDevices()
{
    // Enablement plays no part here, since ticks are read live in isRowTicked.
    auto devices = juce::MidiInput::getAvailableDevices();
    if (devices == items)
        return false;
    items = std::move (devices);
    return true;
}

bool AudioDeviceDialog::MidiInputSelectorComponentListBox::isRowTicked (int row) const
{
    // A row outside the list reads as unticked.
    return juce::isPositiveAndBelow (row, items.size()) && deviceManager.isMidiInputDeviceEnabled (items[row].identifier);
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::flipEnablement (int row)
{
    if (juce::isPositiveAndBelow (row, items.size()))
    {
        // Flipping writes back the opposite of the manager's current answer, so no copy can fall
        // out of step.
        const auto identifier = items[row].identifier;
        deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
    }
}
