#pragma once

#include "AudioDeviceDialog.h"

#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterTextButton.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
class StandalonePluginHolder;
}

/** The stand-alone program's audio and MIDI settings: an in-window dialog
    over the editor with the device section, the "Mute audio" switch of the
    feedback loop (only when the plug-in could feed its output back into its
    input) and OK.

    The title bar builds it once and keeps owning it; dismiss() fades it out
    and detaches it, and the next request shows the same dialog again. Its
    size follows the size unit: at most 25u x 22u, never larger than its
    parent. The mute switch refers to the holder's mute value both ways.
    Paints in LookAndFeel_KR, else a plain background. Message thread only. */
class AudioSettingsDialog : public juce::Component
{
public:
    static const juce::String titleText;

    AudioSettingsDialog (juce::StandalonePluginHolder& holder, juce::AudioDeviceManager& manager, int maxInputChannels,
                         int maxOutputChannels);
    ~AudioSettingsDialog() override;

    /** Stores u, gives it to the device section as its row height and sizes the
        dialog to min(parent, 25u x 22u) at its position. */
    void setSizeUnit (int u);
    int getSizeUnit() const noexcept { return sizeUnit; }

    /** Hides (with a fade under LookAndFeel_KR) and detaches the dialog. */
    void dismiss();

    AudioDeviceDialog& getDeviceSelector() noexcept { return deviceSelector; }
    juce::Label& getFeedbackLabel() noexcept { return feedbackLabel; }
    CustomToggleButton& getMuteSwitch() noexcept { return muteSwitch; }
    PluginParameterTextButton& getOkButton() noexcept { return okButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

private:
    bool hasPotentialFeedbackLoop() const;

    juce::StandalonePluginHolder& holder;
    AudioDeviceDialog deviceSelector;
    juce::Label feedbackLabel;
    CustomToggleButton muteSwitch;
    PluginParameterTextButton okButton;
    int sizeUnit = 18;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsDialog)
};
