// The entry point of every stand-alone program: our stand-alone application
// (a window without JUCE's options button), plus a quit on SIGTERM and SIGHUP (a session manager logging
// out, a service manager stopping it) that goes the way of the close button,
// so the plug-in state and the audio settings are saved instead of lost.
//
// The signal handler only writes a byte into a pipe; the message thread reads
// it through the event loop and asks the application to quit.
#include <chrome/StandaloneApplication.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

// JUCE's stand-alone wrapper declares it and leaves it to us (the program is
// built with JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    // The holder makes the processor through createPluginFilter() from the
    // framework library, which the linker reads after the plug-in's own code:
    // naming it here keeps the plug-in's entry file in the program.
    [[maybe_unused]] static volatile auto pluginFactory = &createPluginFilter;

    juce::Array<StandaloneWindow::PluginInOuts> channels;
#ifdef JucePlugin_PreferredChannelConfigurations
    const StandaloneWindow::PluginInOuts preferred[] = { JucePlugin_PreferredChannelConfigurations };
    channels.addArray (preferred, juce::numElementsInArray (preferred));
#endif
    return new StandaloneApplication (juce::CharPointer_UTF8 (JucePlugin_Name), JucePlugin_VersionString, channels);
}

namespace
{
int terminationPipe[2] = { -1, -1 };

void onTerminationSignal (int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (terminationPipe[1], &byte, 1);
}

void quitOnTerminationSignals()
{
    if (::pipe2 (terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (terminationPipe[0], [] (int fd)
    {
        char buffer[64];
        while (::read (fd, buffer, sizeof (buffer)) > 0)
        {
        }

        // The application saves the plug-in state, closes any modal dialog
        // and quits; shutting down then writes the settings file.
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (SIGTERM, &action, nullptr);
    sigaction (SIGHUP, &action, nullptr);
}
} // namespace

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;

    // The event loop exists once the message manager does; the application
    // takes over this one.
    juce::MessageManager::getInstance();
    quitOnTerminationSignals();

    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
