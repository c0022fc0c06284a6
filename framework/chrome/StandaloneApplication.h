#pragma once

#include "StandaloneWindow.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The application of a stand-alone program: one StandaloneWindow, the
    settings file ~/.config/<name>.settings (the plug-in state, the audio setup
    and the window position), and a quit that saves the plug-in state first,
    whether asked by the window, the system or a signal. */
class StandaloneApplication : public juce::JUCEApplication
{
public:
    StandaloneApplication (const juce::String& name, const juce::String& version,
                           const juce::Array<StandaloneWindow::PluginInOuts>& channelConfigurations = {});

    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return version; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    StandaloneWindow* getWindow() const noexcept { return mainWindow.get(); }

private:
    const juce::String name, version;
    const juce::Array<StandaloneWindow::PluginInOuts> channels;
    juce::ApplicationProperties appProperties;
    std::unique_ptr<StandaloneWindow> mainWindow;
};
