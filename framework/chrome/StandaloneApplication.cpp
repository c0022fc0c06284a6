/*
 * Runs a stand-alone program on one settings file: the constructor configures it, the window uses
 * it from initialise to shutdown, and a quit request ends any modal dialogs before the application
 * stops.
 */
#include "StandaloneApplication.h"

#include "JuceStandaloneHolder.h"

StandaloneApplication::StandaloneApplication (const juce::String& nameToUse, const juce::String& versionToUse,
                                              const juce::Array<StandaloneWindow::PluginInOuts>& channelConfigurations)
    : name (nameToUse),
      version (versionToUse),
      channels (channelConfigurations)
{
    juce::PropertiesFile::Options options;
    options.applicationName = name;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "~/.config";
    appProperties.setStorageParameters (options);
}

void StandaloneApplication::initialise (const juce::String&)
{
    // The false leaves the settings owned by appProperties, which outlives the window.
    mainWindow = std::make_unique<StandaloneWindow> (
        name, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        appProperties.getUserSettings(), false, channels);
    mainWindow->setVisible (true);
}

void StandaloneApplication::shutdown()
{
    // The window's destructor stores its position in the settings, so it must run before they are
    // saved.
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void StandaloneApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder().savePluginState();

    // Cancelled dialogs need the message loop to finish closing, so the request is repeated after
    // 100 ms until none is left; the plug-in state is saved again on each pass.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
        {
            if (auto* application = juce::JUCEApplicationBase::getInstance())
                application->systemRequestedQuit();
        });
    }
    else
    {
        quit();
    }
}
