#pragma once

#include "DeviceSetupDetails.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PluginParameterTextButton;
class SimpleDeviceManagerInputLevelMeter;

/** The settings of one audio device type inside the device selector: the
    output and input devices, the active channels, the sample rate and the
    buffer size, the "Test" button, the input level meter, and "Control Panel"
    and "Reset Device" for devices that have a panel of their own.

    Rows, buttons and channel lists are created on first need and deleted when
    the open device no longer supports them; every device manager change
    refreshes them. It sizes its own height in resized(), which needs an
    AudioDeviceDialog among its ancestors for the row height. A setup that the
    manager refuses is reported through the alert function (an asynchronous
    JUCE alert unless a test replaced it). Message thread only. */
class AudioDeviceSettingsPanel : public juce::Component,
                                 public juce::ChangeListener
{
public:
    class ChannelSelectorListBox;

    /** Shows an alert; by default juce::AlertWindow::showAsync. */
    using AlertFunction = std::function<void (const juce::MessageBoxOptions&)>;
    static void setAlertFunction (AlertFunction function);
    static const juce::String errorAlertTitle;

    /** The standard rates and buffer sizes that are always offered when the
        device supports them. */
    static const juce::Array<double>& standardSampleRates();
    static const juce::Array<int>& standardBufferSizes();

    /** The rates and sizes of a device that the drop-downs offer, in the
        device's order: standard ones and the current one. A current rate or
        size of 0 or less counts as 48000 Hz (the rate for the millisecond
        texts) and as no size. */
    static juce::Array<double> offeredSampleRates (const juce::Array<double>& deviceRates, double currentRate);
    static juce::Array<int> offeredBufferSizes (const juce::Array<int>& deviceSizes, int defaultSize, int currentSize);
    static juce::String bufferSizeText (int bufferSize, double currentRate);

    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const DeviceSetupDetails& details, bool hideAdvancedSettings);
    ~AudioDeviceSettingsPanel() override;

    void refreshControls();
    void applySetupChange (bool output, bool input, bool sampleRate, bool bufferSize);

    juce::AudioIODeviceType& getDeviceType() const noexcept { return type; }

    // The children, null while not shown (for the dialog's layout and tests).
    juce::ComboBox* getOutputDropDown() const noexcept { return outputDeviceDropDown.get(); }
    juce::ComboBox* getInputDropDown() const noexcept { return inputDeviceDropDown.get(); }
    juce::ComboBox* getSampleRateDropDown() const noexcept { return sampleRateDropDown.get(); }
    juce::ComboBox* getBufferSizeDropDown() const noexcept { return bufferSizeDropDown.get(); }
    juce::Label* getOutputLabel() const noexcept { return outputDeviceLabel.get(); }
    juce::Label* getInputLabel() const noexcept { return inputDeviceLabel.get(); }
    PluginParameterTextButton* getTestButton() const noexcept { return testButton.get(); }
    SimpleDeviceManagerInputLevelMeter* getInputLevelMeter() const noexcept { return inputLevelMeter.get(); }
    juce::TextButton* getControlPanelButton() const noexcept { return showUIButton.get(); }
    juce::TextButton* getAdvancedSettingsButton() const noexcept { return showAdvancedSettingsButton.get(); }
    juce::TextButton* getResetDeviceButton() const noexcept { return resetDeviceButton.get(); }
    ChannelSelectorListBox* getInputChannelList() const noexcept { return inputChanList.get(); }
    ChannelSelectorListBox* getOutputChannelList() const noexcept { return outputChanList.get(); }

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateControlPanelButton();
    void updateResetButton();
    void updateSampleRateComboBox (juce::AudioIODevice* device);
    void updateBufferSizeComboBox (juce::AudioIODevice* device);
    void updateChannelList (bool input, juce::AudioIODevice* device);
    void addNamesToDeviceBox (juce::ComboBox& box, bool isInputs);
    void updateSelectedInput();
    void updateSelectedOutput();
    void showDeviceUIPanel();
    bool showDeviceControlPanel();
    void toggleAdvancedSettings();
    int findSelectedDeviceIndex (bool isInput) const;
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text);
    void showError (const juce::String& error);

    juce::AudioIODeviceType& type;
    const DeviceSetupDetails setup;

    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChanLabel, outputChanLabel;
    std::unique_ptr<PluginParameterTextButton> testButton;
    std::unique_ptr<SimpleDeviceManagerInputLevelMeter> inputLevelMeter;
    std::unique_ptr<juce::TextButton> showUIButton, showAdvancedSettingsButton, resetDeviceButton;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
