/*
 * Keeps a set of device controls in step with a shared AudioDeviceManager. Change messages and a
 * timer both lead to refreshControls, which rebuilds the settings panel when the device type
 * changes, updates the MIDI lists and lays everything out again. User choices go the other way,
 * from the drop-downs into the manager. The device type drop-down, the MIDI controls and the panel
 * may each be absent, so the code checks for null before using them.
 */
#include "AudioDeviceDialog.h"

#include "AudioDeviceSettingsPanel.h"
#include "DeviceSelectorLayout.h"
#include "MidiInputSelectorComponentListBox.h"

juce::String AudioDeviceDialog::noDeviceText()
{
    return "<< " + juce::String ("none") + " >>";
}

AudioDeviceDialog::AudioDeviceDialog (juce::AudioDeviceManager& manager, int maxInputChannelsToUse,
                                      int maxOutputChannelsToUse, bool showMidiInputs, bool showMidiOutput)
    : deviceManager (manager),
      maxOutputChannels (maxOutputChannelsToUse),
      maxInputChannels (maxInputChannelsToUse)
{
    const auto& types = deviceManager.getAvailableDeviceTypes();

    // With a single type there is nothing to choose: no drop-down is made, and refreshControls
    // takes type 0.
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();
        for (int i = 0; i < types.size(); ++i)
        {
            const auto name = types.getUnchecked (i)->getTypeName();
            // Ids are the type's index plus one, since a ComboBox keeps 0 for no selection. A
            // nameless type is left out but its number is not reused, so id minus one still finds
            // the right type: the third type has id 3 and index 2.
            if (name.isNotEmpty())
                deviceTypeDropDown->addItem (name, i + 1);
        }
        addAndMakeVisible (*deviceTypeDropDown);
        deviceTypeDropDown->onChange = [this] { selectDeviceType(); };

        deviceTypeLabel = makeLabel ("Audio device type:", "Audio device type:");
    }

    if (showMidiInputs)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (
            deviceManager, "(" + juce::String ("No MIDI inputs available") + ")");
        midiInputsList->setOutlineThickness (0);
        addAndMakeVisible (*midiInputsList);

        midiInputsLabel = makeLabel ("Active MIDI inputs:", "Active MIDI inputs:");
    }

    if (showMidiOutput)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        midiOutputSelector->onChange = [this]
        {
            // Id -1 is the "none" entry and clears the default output. With nothing selected the
            // id is 0, the index -1, and the range check ignores it.
            const int id = midiOutputSelector->getSelectedId();
            if (id == -1)
                deviceManager.setDefaultMidiOutputDevice ({});
            else if (juce::isPositiveAndBelow (id - 1, currentMidiOutputs.size()))
                deviceManager.setDefaultMidiOutputDevice (currentMidiOutputs[id - 1].identifier);
        };
        addAndMakeVisible (*midiOutputSelector);

        midiOutputLabel = makeLabel ("lm", "MIDI Output:");
    }

    // Listening starts before the first refresh, and the destructor undoes both the timer and the
    // registration, so no callback reaches a dialog being destroyed.
    deviceManager.addChangeListener (this);
    refreshControls();
    startTimer (refreshIntervalMs);
}

AudioDeviceDialog::~AudioDeviceDialog()
{
    stopTimer();
    deviceManager.removeChangeListener (this);
}

// The caller must keep the returned label: adding it as a child shows it but does not pass
// ownership.
std::unique_ptr<juce::Label> AudioDeviceDialog::makeLabel (const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (*label);
    return label;
}

void AudioDeviceDialog::setItemHeight (int newItemHeight)
{
    if (itemHeight != newItemHeight)
    {
        itemHeight = newItemHeight;
        resized();
    }
}

//==============================================================================
void AudioDeviceDialog::resized()
{
    const int h = itemHeight;
    DeviceSelectorLayout layout (getWidth(), h, h / 4, 15);
    const int s = layout.space;

    if (deviceTypeDropDown != nullptr)
        layout.placeRow (*deviceTypeDropDown, deviceTypeLabel.get(), 3 * s);

    if (audioDeviceSettingsComp != nullptr)
    {
        // The panel sets its own height when laid out at the width.
        audioDeviceSettingsComp->setBounds (0, layout.y, getWidth(), audioDeviceSettingsComp->getHeight());
        // Called explicitly because setBounds skips resized when the size has not changed. The
        // height the panel then chooses is cut to the space left.
        audioDeviceSettingsComp->resized();
        const int height = juce::jmin (layout.free, audioDeviceSettingsComp->getHeight());
        audioDeviceSettingsComp->setBounds (0, layout.y, getWidth(), height);
        layout.advance (height);
        layout.advance (s);
    }

    if (midiInputsList != nullptr)
    {
        // One and a half item heights, between 1 and 32 pixels: an item height of 20 gives 30, and
        // 24 gives 32 instead of 36.
        const int rowHeight = juce::jmax (1, juce::jmin (3 * h / 2, 32));
        midiInputsList->setRowHeight (rowHeight);
        const int outline = midiInputsList->getOutlineThickness();
        const int rows = midiInputsList->getNumRows();
        // As tall as its rows, but at most eight item heights or what the dialog has left, at
        // least two rows, and never beyond the layout's free space. With item height 24, rows of
        // 32 and no outline, three rows take 96 pixels, ten are cut from 320 to 192 and none still
        // take 64, given enough room.
        const int height = juce::jmin (layout.free,
                                       juce::jmax (2 * rowHeight + 2 * outline,
                                                   juce::jmin (rows * rowHeight + 2 * outline,
                                                               juce::jmin (8 * h, getHeight() - h - layout.y - s))));
        layout.place (*midiInputsList, midiInputsLabel.get(), height, s);
    }

    if (midiOutputSelector != nullptr)
        layout.placeRow (*midiOutputSelector, midiOutputLabel.get(), s);

    // The dialog takes its height from its contents. A changed height calls resized again from
    // here; an unchanged one does nothing, which ends the recursion.
    setSize (getWidth(), layout.y + layout.rowHeight());
}

void AudioDeviceDialog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshControls();
}

void AudioDeviceDialog::timerCallback()
{
    // MIDI devices come and go without a change message. A tick that finds
    // the same devices repaints nothing.
    const juce::ScopedValueSetter<bool> onTimer (refreshingOnTimer, true);
    refreshControls();
}

//==============================================================================
void AudioDeviceDialog::refreshControls()
{
    const auto currentTypeName = deviceManager.getCurrentAudioDeviceType();

    // A text that names no item (no type chosen yet) repaints the drop-down
    // on every call, so it is set only when it differs.
    if (deviceTypeDropDown != nullptr && deviceTypeDropDown->getText() != currentTypeName)
        deviceTypeDropDown->setText (currentTypeName, juce::dontSendNotification);

    // The panel is kept while the type name stays the same, so an ordinary timer tick does not
    // throw away its controls.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != currentTypeName)
    {
        audioDeviceSettingsCompType = currentTypeName;
        audioDeviceSettingsComp.reset();

        // With no selected type the index is -1, the array returns null and no panel is made. The
        // pointer then stays null, so the next refresh tries again.
        const int index = deviceTypeDropDown != nullptr ? deviceTypeDropDown->getSelectedId() - 1 : 0;
        if (auto* type = deviceManager.getAvailableDeviceTypes()[index])
        {
            DeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            audioDeviceSettingsComp = std::make_unique<AudioDeviceSettingsPanel> (*type, details, hideAdvancedOptionsWithButton);
            addAndMakeVisible (*audioDeviceSettingsComp);
            audioDeviceSettingsComp->resized();
            audioDeviceSettingsComp->refreshControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        // A device manager change may have switched an input: repaint the ticks.
        if (midiInputsList->refreshDevices() || ! refreshingOnTimer)
        {
            midiInputsList->updateContent();
            midiInputsList->repaint();
        }
    }

    if (midiOutputSelector != nullptr)
        updateMidiOutput();

    // Done on every refresh, since a new panel or a different number of MIDI rows changes the
    // heights.
    resized();
}

void AudioDeviceDialog::updateMidiOutput()
{
    // Refilled only when the outputs or the default one changed: a refill
    // repaints the drop-down and sets the default output again.
    auto available = juce::MidiOutput::getAvailableDevices();
    const auto defaultIdentifier = deviceManager.getDefaultMidiOutputIdentifier();
    // The item count makes the first call fill the list even when there are no outputs and no
    // default. Both comparisons would then match, and the "none" entry would never be added.
    if (midiOutputSelector->getNumItems() > 0 && available == currentMidiOutputs && defaultIdentifier == shownDefaultMidiOutput)
        return;

    midiOutputSelector->clear();
    // Stored before the items are added, because their ids are positions in this array plus one
    // and the onChange handler looks them up here.
    currentMidiOutputs = std::move (available);
    shownDefaultMidiOutput = defaultIdentifier;

    midiOutputSelector->addItem (noDeviceText(), -1);
    // "None" is selected first and replaced below if the default output is found. The
    // notifications are asynchronous, so the handler reads the final selection, not this passing
    // one. If the default output is no longer listed, "none" stays and the handler clears the
    // manager's default.
    midiOutputSelector->setSelectedId (-1, juce::sendNotificationAsync);

    for (int i = 0; i < currentMidiOutputs.size(); ++i)
    {
        midiOutputSelector->addItem (currentMidiOutputs[i].name, i + 1);
        if (defaultIdentifier.isNotEmpty() && defaultIdentifier == currentMidiOutputs[i].identifier)
            midiOutputSelector->setSelectedId (i + 1, juce::sendNotificationAsync);
    }
}

void AudioDeviceDialog::selectDeviceType()
{
    if (deviceTypeDropDown == nullptr)
        return;

    // An id of 0 gives index -1 and a null type, so nothing happens without a selection.
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        // Dropped before the switch because it was built for the type being left. The null pointer
        // also makes refreshControls below build a new panel, even if the type name turns out the
        // same.
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        // The manager's change message refreshes too; the panel must exist at once.
        refreshControls();
    }
}
