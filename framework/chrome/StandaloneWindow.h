#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
class StandalonePluginHolder;
class PropertySet;
}

/** The window of a stand-alone program: JUCE's stand-alone holder (processor,
    device manager, player) with the plug-in's editor as content, in a document
    window with minimise and close buttons only. There is no options button and
    no feedback-loop notification bar: the editor's title bar opens the audio
    settings (an editor without it gets a settings button above it).

    Closing saves the plug-in state and quits the application; the window's
    position is stored in the settings when it goes and restored (kept on
    screen) when it comes. While it lives its holder is the current stand-alone
    holder. Message thread only. */
class StandaloneWindow : public juce::DocumentWindow
{
public:
    struct PluginInOuts
    {
        short numIns, numOuts;
    };

    /** The settings may be null; with takeOwnershipOfSettings the window's
        holder deletes them. The channel configurations, when given, limit the
        channels; the first is the default. */
    StandaloneWindow (const juce::String& title,
                      juce::Colour backgroundColour,
                      juce::PropertySet* settings,
                      bool takeOwnershipOfSettings,
                      const juce::Array<PluginInOuts>& channelConfigurations = {});
    ~StandaloneWindow() override;

    juce::StandalonePluginHolder& getPluginHolder() const noexcept { return *pluginHolder; }
    juce::AudioProcessor* getAudioProcessor() const noexcept;
    juce::AudioDeviceManager& getDeviceManager() const noexcept;

    /** The editor shown (null when the processor made none). */
    juce::AudioProcessorEditor* getEditor() const noexcept;

    /** The button above an editor that has no title bar of ours (null when the
        editor's title bar opens the audio settings itself). */
    juce::Button* getAudioSettingsButton() const noexcept;

    void closeButtonPressed() override;

private:
    class MainContentComponent;
    struct DecoratorConstrainer;

    juce::Rectangle<int> restoredBounds() const;

    std::unique_ptr<juce::StandalonePluginHolder> pluginHolder;
    std::unique_ptr<DecoratorConstrainer> decoratorConstrainer;
    MainContentComponent* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneWindow)
};
