#pragma once

#include "StandaloneWindow.h"

/** The stand-alone window's content: the editor, and the window's size
    following the editor's. An editor without our title bar (JUCE's generic
    editor) gets a strip above it with a button that opens the holder's own
    audio settings, so that a device can still be chosen and the input
    unmuted. Message thread only. */
class StandaloneWindow::MainContentComponent : public juce::Component,
                                               private juce::ComponentListener
{
public:
    explicit MainContentComponent (juce::StandalonePluginHolder& holderToUse);
    ~MainContentComponent() override;

    juce::Button* getSettingsButton() const noexcept { return settingsButton.get(); }
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    /** The editor's own constrainer, or null. */
    juce::ComponentBoundsConstrainer* getEditorConstrainer() const;

    /** The window's frame and content border plus the settings strip. */
    juce::BorderSize<int> computeBorder (juce::ResizableWindow& window) const;

    int stripHeight() const noexcept { return settingsButton != nullptr ? settingsStripHeight : 0; }

    void resized() override;

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;

    static constexpr int settingsStripHeight = 30;

    juce::StandalonePluginHolder& holder;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::TextButton> settingsButton;
    bool preventResizingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
