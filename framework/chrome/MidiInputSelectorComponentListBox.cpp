#include "MidiInputSelectorComponentListBox.h"

#include "DeviceListRowPainter.h"

AudioDeviceDialog::MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager,
                                                                                       const juce::String& emptyText)
    : juce::ListBox ({}, nullptr),
      deviceManager (manager),
      noItemsMessage (emptyText)
{
    refreshDevices();
    setModel (this);
    DeviceListRows::makeSeeThrough (*this);
}

AudioDeviceDialog::MidiInputSelectorComponentListBox::~MidiInputSelectorComponentListBox()
{
    setModel (nullptr);
}

bool AudioDeviceDialog::MidiInputSelectorComponentListBox::refreshDevices()
{
    auto devices = juce::MidiInput::getAvailableDevices();
    if (devices == items)
        return false;
    items = std::move (devices);
    return true;
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::paint (juce::Graphics& g)
{
    DeviceListRows::paintListBackground (g, *this, items.size(), noItemsMessage);
}

int AudioDeviceDialog::MidiInputSelectorComponentListBox::getNumRows()
{
    return items.size();
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::paintListBoxItem (int row, juce::Graphics& g, int width,
                                                                             int height, bool)
{
    if (juce::isPositiveAndBelow (row, items.size()))
        DeviceListRows::paintRow (g, *this, width, height, items[row].name,
                                  deviceManager.isMidiInputDeviceEnabled (items[row].identifier), false);
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::flipEnablement (int row)
{
    if (juce::isPositiveAndBelow (row, items.size()))
    {
        const auto identifier = items[row].identifier;
        deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
    }
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    if (e.x < getRowHeight())
        flipEnablement (row);
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}

void AudioDeviceDialog::MidiInputSelectorComponentListBox::colourChanged()
{
    juce::ListBox::colourChanged();
    DeviceListRows::makeSeeThrough (*this);
}
