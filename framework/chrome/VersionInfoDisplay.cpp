/*
 * Shows the plug-in's version and, on desktop, looks once in the background for a newer one. The
 * constructor starts a timer, the timer starts a thread, and the thread fetches a short text over
 * HTTPS and compares it with the own version. A newer version is stored as a suffix under a lock,
 * and a change message brings the repaint back to the message thread. The server origin is shared
 * by all instances and has its own lock. A failed step ends the check without a message.
 */
#include "VersionInfoDisplay.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>
#include <cstdlib>

const char* const PluginTitleBar::VersionInfoDisplay::defaultServer = "https://www.kestrune.com";

namespace
{
std::mutex originLock;
juce::String serverOrigin { PluginTitleBar::VersionInfoDisplay::defaultServer };

bool isAsciiDigit (char c) { return c >= '0' && c <= '9'; }

/** "https://host" or "https://host:port" and nothing more. */
bool isHttpsOrigin (const juce::String& origin)
{
    if (! origin.startsWith ("https://"))
        return false;

    // What follows the scheme may hold a host and a port. A slash, query, user name or blank is
    // refused, and so is a colon without digits after it.
    const auto rest = origin.fromFirstOccurrenceOf ("https://", false, false);
    if (rest.isEmpty() || rest.containsAnyOf ("/?#@\\ \t\r\n"))
        return false;

    const auto port = rest.fromFirstOccurrenceOf (":", false, false);
    return ! rest.contains (":") || (port.isNotEmpty() && port.containsOnly ("0123456789"));
}

/** The next address of a redirect: an absolute https address, or a path on
    the same origin; anything else (another scheme) ends the check. */
juce::String resolveRedirect (const juce::String& currentAddress, const juce::String& location)
{
    const auto target = location.trim();

    // The scheme is accepted in any case but rewritten in lower case with its fixed length of 8,
    // which the substring below relies on at the next hop.
    if (target.startsWithIgnoreCase ("https://"))
        return "https://" + target.substring (8);

    // A target starting with two slashes names another host and takes its scheme from the context,
    // so it does not count as a path.
    if (target.startsWithChar ('/') && ! target.startsWith ("//"))
    {
        const auto afterScheme = currentAddress.substring (8);
        const auto host = afterScheme.upToFirstOccurrenceOf ("/", false, false);
        return "https://" + host + target;
    }

    return {};
}
} // namespace

PluginTitleBar::VersionInfoDisplay::VersionInfoDisplay (const juce::String& versionTextToShow, const juce::String& fileName)
    : versionText (versionTextToShow),
      pluginFileName (fileName)
{
    // Listens to itself: the worker thread sends the change message, and JUCE delivers it on the
    // message thread, where repaint() belongs.
    addChangeListener (this);
    setOpaque (true);
    setBufferedToImage (true);

#if ! (JUCE_IOS || JUCE_ANDROID)
    createdMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (startDelayMs);
#endif
}

PluginTitleBar::VersionInfoDisplay::~VersionInfoDisplay()
{
    // The timer goes first so that no thread can start after the join. The thread uses this
    // object, so destruction waits for a running check to finish.
    stopTimer();

    if (checkThread.joinable())
        checkThread.join();

    removeChangeListener (this);
}

//==============================================================================
bool PluginTitleBar::VersionInfoDisplay::setServerOriginForTesting (const juce::String& origin)
{
    const std::lock_guard<std::mutex> guard (originLock);

    if (origin.isEmpty())
    {
        serverOrigin = defaultServer;
        return true;
    }

    if (! isHttpsOrigin (origin))
        return false;

    serverOrigin = origin;
    return true;
}

juce::String PluginTitleBar::VersionInfoDisplay::getServerOrigin()
{
    const std::lock_guard<std::mutex> guard (originLock);
    return serverOrigin;
}

int PluginTitleBar::VersionInfoDisplay::parseVersionBytes (const char* bytes, int numBytes)
{
    // Exactly three single digits with dots: "1.2.3" gives 123, so versions compare as plain
    // numbers. "1.10.0" has six bytes and gives -1.
    if (bytes == nullptr || numBytes != 5 || bytes[1] != '.' || bytes[3] != '.'
        || ! isAsciiDigit (bytes[0]) || ! isAsciiDigit (bytes[2]) || ! isAsciiDigit (bytes[4]))
        return -1;

    return 100 * (bytes[0] - '0') + 10 * (bytes[2] - '0') + (bytes[4] - '0');
}

int PluginTitleBar::VersionInfoDisplay::parseVersion (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return parseVersionBytes (utf8.data(), (int) utf8.size());
}

juce::URL PluginTitleBar::VersionInfoDisplay::makeRequestUrl (const juce::String& fileName)
{
    return juce::URL (getServerOrigin() + "/version_info/" + fileName.toLowerCase() + ".txt");
}

bool PluginTitleBar::VersionInfoDisplay::isUpdateCheckAllowed()
{
    // The variable's presence counts, not its value; setting it to 0 also turns the check off.
    return std::getenv ("KR_NO_UPDATE_CHECK") == nullptr;
}

bool PluginTitleBar::VersionInfoDisplay::isNetworkAvailable()
{
    // JUCE loads libcurl by these names at run time and would call through
    // null symbols without it. The library stays loaded once found, as JUCE
    // keeps it too.
    static const bool available = []
    {
        static juce::DynamicLibrary library;
        for (const char* name : { "libcurl.so", "libcurl.so.4", "libcurl.so.3" })
            if (library.open (name))
                return true;
        return false;
    }();
    return available;
}

//==============================================================================
void PluginTitleBar::VersionInfoDisplay::runUpdateCheck()
{
    const int ownVersion = parseVersion (versionText);
    // An own version that does not parse has nothing to be compared with, so no request is made.
    if (ownVersion < 0 || pluginFileName.isEmpty() || ! isNetworkAvailable())
        return;

    auto address = makeRequestUrl (pluginFileName).toString (true);

    // Redirects are followed here rather than by libcurl, so that every hop
    // stays on HTTPS and the count is ours.
    for (int hop = 0; hop <= maxRedirects; ++hop)
    {
        int status = 0;
        juce::StringPairArray headers;
        auto stream = juce::URL (address).createInputStream (
            juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                .withConnectionTimeoutMs (connectionTimeoutMs)
                .withNumRedirectsToFollow (0)
                .withStatusCode (&status)
                .withResponseHeaders (&headers));

        // Status 304 is in the redirect range but names no new address; it falls through and ends
        // the check below.
        if (status >= 300 && status < 400 && status != 304)
        {
            address = resolveRedirect (address, headers["Location"]);
            if (address.isEmpty())
                return;
            continue;
        }

        if (status != 200 || stream == nullptr)
            return;

        // Room for one byte more than a version has, so that a longer answer shows up as six bytes
        // and is rejected. A line break after the digits is enough for that.
        char bytes[6] = {};
        int count = 0;
        while (count < 6)
        {
            const char c = stream->readByte();
            // readByte() returns 0 at the end of the stream, so a zero byte ends the text.
            if (c == 0)
                break;
            bytes[count++] = c;
        }

        const int offered = parseVersionBytes (bytes, count);
        if (offered > ownVersion)
        {
            const std::lock_guard<std::mutex> guard (lock);
            suffix = " [available: v" + juce::String (bytes, 5) + "]";
            // Only posts the message; the listener runs later, so holding the lock here does not
            // block getSuffix() in paint().
            sendChangeMessage();
        }
        return;
    }
}

juce::String PluginTitleBar::VersionInfoDisplay::getSuffix() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return suffix;
}

juce::String PluginTitleBar::VersionInfoDisplay::getText() const
{
    return "v" + versionText + getSuffix();
}

void PluginTitleBar::VersionInfoDisplay::timerCallback()
{
    // JUCE's timer thread may fire a new timer early after an idle spell; the
    // check waits the full delay whatever the timer does.
    const auto waited = juce::Time::getMillisecondCounterHiRes() - createdMs;
    if (waited < (double) startDelayMs)
    {
        // Rounded up so that the next call does not come a fraction too soon: 799.7 ms left
        // restarts the timer with 800.
        startTimer (juce::jmax (1, (int) std::ceil ((double) startDelayMs - waited)));
        return;
    }

    stopTimer();

    // The thread stays joinable until the destructor joins it, so each display runs at most one
    // check.
    if (! checkThread.joinable() && isUpdateCheckAllowed())
        checkThread = std::thread ([this] { runUpdateCheck(); });
}

void PluginTitleBar::VersionInfoDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}

void PluginTitleBar::VersionInfoDisplay::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    // An opaque component has to fill its whole area, as JUCE draws nothing behind it.
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    g.setFont (lf->getFontForHeight ((float) getHeight()));
    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId).withMultipliedAlpha (0.6f));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centredLeft, false);
}
