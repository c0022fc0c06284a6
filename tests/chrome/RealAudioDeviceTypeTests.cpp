// The device selector on JUCE's real ALSA and JACK types, without hardware: a
// null PCM defined in the test's own home folder and a JACK server on its
// dummy driver, started here and stopped by its process id. The null PCM is
// not paced (its callback runs flat out), so it stays open for moments only.
#include <chrome/AudioDeviceDialog.h>
#include <chrome/AudioDeviceSettingsPanel.h>

#include <common/TestHome.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The child jackd is started with this environment, so variables set with setenv before the spawn
// reach it too.
extern char** environ;

namespace
{
// Texts come back in item order. The JACK test relies on that when it turns a position in this
// list into an item id by adding one.
juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

// The rate and size lists use the value itself as the item id (48000 for 48000 Hz, 512 for 512
// samples), so comparing ids checks the offered values without depending on how the labels are
// worded.
juce::Array<int> itemIds (const juce::ComboBox& box)
{
    juce::Array<int> ids;
    for (int i = 0; i < box.getNumItems(); ++i)
        ids.add (box.getItemId (i));
    return ids;
}

/** ~/.asoundrc with a null PCM while it lives. JUCE hides a PCM named plainly
    "null", so it has a name and a description of its own. */
struct NullPcmInHome
{
    // Replaces any .asoundrc already in that folder, and the destructor deletes it, so the folder
    // must belong to the test. The object has to exist before ALSA is scanned. The hint block is
    // what makes the PCM appear in the device list, under its description.
    NullPcmInHome()
    {
        rc.replaceWithText ("pcm.krtestnull { type null hint { show on description \"Test null output\" } }\n");
    }
    ~NullPcmInHome() { rc.deleteFile(); }

    juce::File rc = krtest::homeFolder().getChildFile (".asoundrc");
};

// The manager owns the returned type, so the pointer must not outlive it. The name has to match
// exactly; with no match the result is nullptr, which the tests assert on.
juce::AudioIODeviceType* findType (juce::AudioDeviceManager& manager, const juce::String& name)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == name)
            return type;
    return nullptr;
}

// Looks for a file of that name in each PATH folder without checking that it can be executed. An
// unset PATH yields no folders and so false.
bool onPath (const char* program)
{
    const juce::StringArray folders = juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {});
    for (const auto& folder : folders)
        if (juce::File (folder).getChildFile (program).existsAsFile())
            return true;
    return false;
}

/** jackd on its dummy driver under a server name of its own, which this
    process's JACK clients use while it lives. */
class DummyJackServer
{
public:
    // The environment is set before the spawn because the child receives it at that moment and
    // this process's JACK clients look up the default server name there later.
    DummyJackServer()
    {
        // The process id keeps parallel test runs apart: process 4321 uses the server name
        // krtest4321.
        name = "krtest" + juce::String ((int) ::getpid());
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);

        std::vector<std::string> args { "jackd", "--no-realtime", "-n", name.toStdString(), "-d", "dummy",
                                        "-r", "48000", "-p", "256" };
        // argv only points into the strings of args, so args must stay alive and unchanged until
        // the spawn call has returned. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back (arg.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // Sends the server's standard output and standard error to /dev/null, so its messages do
        // not mix with the test's output.
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawnp reports failure through its return value and may leave pid unspecified, so
        // pid goes back to -1, which started() and the destructor read as "no child".
        if (posix_spawnp (&pid, "jackd", &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~DummyJackServer()
    {
        // The guard matters because kill() treats 0 and -1 as a process group and as every process
        // it may signal, not as a single child.
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            int status = 0;
            // waitpid returns 0 while the child is still running. 100 rounds of 50 ms give it
            // about five seconds to end after SIGTERM.
            for (int i = 0; i < 100 && ::waitpid (pid, &status, WNOHANG) == 0; ++i)
                juce::Thread::sleep (50);
            // If the loop already reaped the child, waitpid now returns -1 rather than 0, so
            // SIGKILL is not sent to an id that may have been reused. The last, blocking wait
            // leaves no zombie behind.
            if (::waitpid (pid, &status, WNOHANG) == 0)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, &status, 0);
            }
        }
        unsetenv ("JACK_DEFAULT_SERVER");
        unsetenv ("JACK_NO_AUDIO_RESERVATION");
    }

    // True once the process was spawned; the server may not accept clients yet, which is why the
    // test polls for device names afterwards.
    bool started() const noexcept { return pid > 0; }

private:
    juce::String name;
    pid_t pid = -1;
};
} // namespace

TEST (RealDeviceTypes, AlsaListsTheNullPcmAndOffersTheStandardRatesAndSizes)
{
    // Declared before the manager, so the PCM definition is in place before the first scan and is
    // deleted only after the manager is gone.
    NullPcmInHome pcm;
    juce::AudioDeviceManager manager;
    auto* alsa = findType (manager, "ALSA");
    ASSERT_NE (alsa, nullptr) << "JUCE built with ALSA";
    alsa->scanForDevices();
    ASSERT_TRUE (alsa->getDeviceNames (false).contains ("Test null output")) << alsa->getDeviceNames (false).joinIntoString (", ");
    manager.setCurrentAudioDeviceType ("ALSA", true);

    AudioDeviceDialog dialog (manager, 0, 2, false, false);
    dialog.setItemHeight (18);
    dialog.setSize (450, 300);
    auto* panel = dialog.getSettingsPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getDeviceType().getTypeName(), "ALSA");
    EXPECT_TRUE (itemTexts (*panel->getOutputDropDown()).contains ("Test null output"));

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "Test null output";
    setup.sampleRate = 48000.0;
    setup.bufferSize = 512;
    // No inputs and two outputs. The false turns off the fallback to a default device, so a device
    // found afterwards is not a substitute for a null PCM that failed to open.
    manager.initialise (0, 2, nullptr, false, {}, &setup);
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr) << "the null PCM opens";
    panel->refreshControls();
    // The controls were filled while the device was open. Its change message arrives
    // asynchronously, so the checks below still see the lists of the open device.
    manager.closeAudioDevice();

    ASSERT_NE (panel->getSampleRateDropDown(), nullptr);
    EXPECT_EQ (itemIds (*panel->getSampleRateDropDown()),
               (juce::Array<int> { 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000 }))
        << "of 8000 ... 768000 Hz, the nine standard rates";
    EXPECT_EQ (panel->getSampleRateDropDown()->getSelectedId(), 48000);
    ASSERT_NE (panel->getBufferSizeDropDown(), nullptr);
    EXPECT_EQ (itemIds (*panel->getBufferSizeDropDown()), (juce::Array<int> { 64, 128, 256, 512, 768, 1024, 1920, 2048 }))
        << "of 16 ... 6144 with default and current 512, the eight standard sizes";
    EXPECT_EQ (panel->getBufferSizeDropDown()->getSelectedId(), 512);

    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr) << "closed";
    // Running the message loop briefly delivers the pending change message, after which the panel
    // drops its rate list.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (panel->getSampleRateDropDown(), nullptr) << "no device: no rates";
}

TEST (RealDeviceTypes, TheTypeDropDownSwitchesBetweenAlsaAndADummyJackServer)
{
    if (! onPath ("jackd"))
        GTEST_SKIP() << "jackd is not installed";

    // Destroyed after the dialog and the manager, so the server is stopped only when they are
    // gone.
    DummyJackServer server;
    ASSERT_TRUE (server.started());

    juce::AudioDeviceManager manager;
    auto* jack = findType (manager, "JACK");
    ASSERT_NE (jack, nullptr) << "JUCE built with JACK";
    // The server needs time to start, so the type is rescanned every 100 ms until a name appears
    // or 15 seconds have passed.
    const auto end = juce::Time::getMillisecondCounter() + 15000;
    while (jack->getDeviceNames (false).isEmpty() && juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (100);
        jack->scanForDevices();
    }
    ASSERT_FALSE (jack->getDeviceNames (false).isEmpty()) << "the dummy server did not come up";
    EXPECT_EQ (jack->getDeviceNames (false).size(), 1);
    EXPECT_EQ (jack->getDeviceNames (true).size(), 1);

    // Starting on ALSA makes the later choice of JACK a real change of type.
    manager.setCurrentAudioDeviceType ("ALSA", true);
    AudioDeviceDialog dialog (manager, 2, 2, false, false);
    dialog.setItemHeight (18);
    dialog.setSize (450, 300);

    auto* types = dialog.getDeviceTypeDropDown();
    ASSERT_NE (types, nullptr);
    EXPECT_TRUE (itemTexts (*types).contains ("ALSA"));
    EXPECT_TRUE (itemTexts (*types).contains ("JACK"));
    EXPECT_EQ (types->getText(), "ALSA");

    // Item ids are positions plus one: JACK at position 1 has id 2. The synchronous notification
    // runs the handler before the call returns, so the checks need no message loop.
    types->setSelectedId (itemTexts (*types).indexOf ("JACK") + 1, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "JACK");
    // The panel is fetched from the dialog again after each switch; no pointer to it is kept
    // across a change of type.
    ASSERT_NE (dialog.getSettingsPanel(), nullptr);
    EXPECT_EQ (dialog.getSettingsPanel()->getDeviceType().getTypeName(), "JACK");
    EXPECT_EQ (itemTexts (*dialog.getSettingsPanel()->getOutputDropDown()), jack->getDeviceNames (false));

    types->setSelectedId (itemTexts (*types).indexOf ("ALSA") + 1, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "ALSA");
    EXPECT_EQ (dialog.getSettingsPanel()->getDeviceType().getTypeName(), "ALSA");
    manager.closeAudioDevice();
}
