#pragma once

#include "PluginTitleBar.h"

#include <mutex>
#include <thread>

/** "v" + the version text under the product name, with " [available: vX.Y.Z]"
    appended once the maker's server names a newer version.

    Half a second after construction one check runs on its own thread: an HTTPS
    GET of "/version_info/<plug-in file name in lower case>.txt", redirects
    followed by hand (at most 5, HTTPS only), 2 s connection time-out. Only
    status 200 with a body of exactly "d.d.d" (ASCII digits) counts. Nothing is
    retried or reported. Without a loadable libcurl no check is made, nor
    when the environment variable KR_NO_UPDATE_CHECK is set (for
    administrators, and for the tests, which never reach the maker's server).
    The destructor waits for a running check. */
class PluginTitleBar::VersionInfoDisplay : public juce::Component,
                                           public juce::ChangeBroadcaster,
                                           public juce::ChangeListener,
                                           public juce::Timer
{
public:
    VersionInfoDisplay (const juce::String& versionText, const juce::String& pluginFileName);
    ~VersionInfoDisplay() override;

    /** The maker's server. */
    static const char* const defaultServer;

    /** Test seam: replaces scheme, host and port ("https://127.0.0.1:4443");
        an origin with a path, query or another scheme is refused (false). An
        empty text restores the maker's server. */
    static bool setServerOriginForTesting (const juce::String& origin);
    static juce::String getServerOrigin();

    static constexpr int startDelayMs = 500;
    static constexpr int connectionTimeoutMs = 2000;
    static constexpr int maxRedirects = 5;

    /** 100·a + 10·b + c of "a.b.c" with ASCII digits, else -1. */
    static int parseVersion (const juce::String& text);
    static int parseVersionBytes (const char* bytes, int numBytes);

    /** The request address for a plug-in file name. */
    static juce::URL makeRequestUrl (const juce::String& pluginFileName);

    /** False while the environment variable KR_NO_UPDATE_CHECK is set. */
    static bool isUpdateCheckAllowed();

    /** Whether libcurl.so, .so.4 or .so.3 opens. */
    static bool isNetworkAvailable();

    /** The check thread's body (public for tests). */
    void runUpdateCheck();

    juce::String getText() const;
    juce::String getSuffix() const;
    bool hasCheckStarted() const noexcept { return checkThread.joinable(); }

    void paint (juce::Graphics&) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    mutable std::mutex lock;
    std::thread checkThread;
    juce::String suffix;
    double createdMs = 0.0;
    const juce::String versionText;
    const juce::String pluginFileName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionInfoDisplay)
};
