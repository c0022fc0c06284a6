#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioDeviceSettingsPanel;

/** The device section of the stand-alone program's audio settings: the device
    type drop-down (with more than one type), the settings panel of the current
    type, the active MIDI inputs and the MIDI output, in the rows of the
    framework's look-and-feel.

    It refreshes its controls on every change of the device manager and once a
    second (MIDI devices that come and go), and sets its own height to its
    content in resized(). The settings panel is rebuilt when the current device
    type changes. Message thread only. */
class AudioDeviceDialog : public juce::Component,
                          public juce::ChangeListener,
                          public juce::Timer
{
public:
    class MidiInputSelectorComponentListBox;

    static constexpr int refreshIntervalMs = 1000;

    /** "<< none >>": the item of an empty device list and of no MIDI output. */
    static juce::String noDeviceText();

    AudioDeviceDialog (juce::AudioDeviceManager& manager, int maxInputChannels, int maxOutputChannels,
                       bool showMidiInputs, bool showMidiOutput);
    ~AudioDeviceDialog() override;

    void refreshControls();
    void selectDeviceType();

    void setItemHeight (int newItemHeight);
    int getItemHeight() const noexcept { return itemHeight; }

    juce::AudioDeviceManager& getDeviceManager() const noexcept { return deviceManager; }

    // The children, null while not shown (for the owner's layout and tests).
    juce::ComboBox* getDeviceTypeDropDown() const noexcept { return deviceTypeDropDown.get(); }
    juce::Label* getDeviceTypeLabel() const noexcept { return deviceTypeLabel.get(); }
    AudioDeviceSettingsPanel* getSettingsPanel() const noexcept { return audioDeviceSettingsComp.get(); }
    MidiInputSelectorComponentListBox* getMidiInputList() const noexcept { return midiInputsList.get(); }
    juce::ComboBox* getMidiOutputDropDown() const noexcept { return midiOutputSelector.get(); }
    juce::Label* getMidiInputsLabel() const noexcept { return midiInputsLabel.get(); }
    juce::Label* getMidiOutputLabel() const noexcept { return midiOutputLabel.get(); }

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

private:
    void updateMidiOutput();
    std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text);

    juce::AudioDeviceManager& deviceManager;
    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int itemHeight = 24;
    const int minOutputChannels = 0;
    const int maxOutputChannels;
    const int minInputChannels = 0;
    const int maxInputChannels;
    const bool showChannelsAsStereoPairs = true;
    const bool hideAdvancedOptionsWithButton = false;
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    juce::String shownDefaultMidiOutput;
    bool refreshingOnTimer = false;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceDialog)
};
