// Entry point of the GUI tests that need an X display: as the shared test main
// (own empty home folder, a JUCE message manager) plus an X error handler, so
// that creating windows on a virtual display without a window manager does not
// end the process. With KR_NO_DISPLAY set, or no DISPLAY at all, every test is
// skipped.
#include <XErrorHandler.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace
{
std::string makeTemporaryHome()
{
    const char* tmp = std::getenv ("TMPDIR");
    std::string pattern = std::string (tmp != nullptr ? tmp : "/tmp") + "/kr-test-home-XXXXXX";
    if (mkdtemp (pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

bool displayAvailable()
{
    const char* display = std::getenv ("DISPLAY");
    return std::getenv ("KR_NO_DISPLAY") == nullptr && display != nullptr && *display != 0;
}

class SkipWithoutDisplay : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (! displayAvailable())
            GTEST_SKIP() << "no X display (xvfb-run is not installed)";
    }
};
} // namespace

int main (int argc, char** argv)
{
    const auto home = makeTemporaryHome();
    setenv ("HOME", home.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");
    // No title bar in a test (nor in a plug-in it hosts) asks the maker's server.
    setenv ("KR_NO_UPDATE_CHECK", "1", 1);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new SkipWithoutDisplay);

    if (displayAvailable())
        kr::render::installXErrorHandler();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
