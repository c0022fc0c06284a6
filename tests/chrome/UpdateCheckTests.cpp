// The update check against servers of our own on 127.0.0.1, never any other
// host. A certificate authority made here with openssl signs the HTTPS
// server's certificate; it is trusted only inside a private mount namespace
// (unshare -rm) in which a folder holding it is bound over the system's
// certificate folder that libcurl reads. Outside the namespace the same server
// is just an untrusted one. Connection counting and stalls use plain listening
// sockets of the test itself.
#include <chrome/VersionInfoDisplay.h>

#include <common/TestHome.h>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <chrono>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
    #include <sanitizer/lsan_interface.h>
#endif

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using Display = PluginTitleBar::VersionInfoDisplay;

namespace
{
/** Loads libcurl the way the check does. Under the address sanitizer the
    initialisers of the libraries it pulls in (run by the loader, outside any
    module the leak checker can name) keep memory for the life of the process;
    it is not ours, so it is loaded here with leak checking off. */
void connectOnceWithoutLeakChecks()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    [[maybe_unused]] const bool loaded = Display::isNetworkAvailable();
    juce::URL ("https://127.0.0.1:1/").createInputStream (
        juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withConnectionTimeoutMs (200));
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

void preloadCurl()
{
    // The first connection initialises libcurl's TLS library once per
    // process, and once more for the first thread other than the main one.
    connectOnceWithoutLeakChecks();
    std::thread (connectOnceWithoutLeakChecks).join();
}

class UpdateCheckEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { preloadCurl(); }
};

const auto* const updateCheckEnvironment = ::testing::AddGlobalTestEnvironment (new UpdateCheckEnvironment);

/** A listening socket on 127.0.0.1 that either accepts and counts connections
    (and holds them, saying nothing) or never accepts at all. */
class LocalListener
{
public:
    explicit LocalListener (bool acceptConnections)
    {
        fd = socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        address.sin_port = 0;
        bind (fd, (sockaddr*) &address, sizeof (address));
        listen (fd, 16);
        socklen_t length = sizeof (address);
        getsockname (fd, (sockaddr*) &address, &length);
        port = ntohs (address.sin_port);

        if (acceptConnections)
            acceptor = std::thread ([this] { run(); });
    }

    ~LocalListener()
    {
        stop = true;
        if (acceptor.joinable())
            acceptor.join();
        for (int c : held)
            close (c);
        close (fd);
    }

    juce::String origin() const { return "https://127.0.0.1:" + juce::String (port); }

    int port = 0;
    std::atomic<int> connections { 0 };
    std::atomic<double> firstAcceptMs { 0.0 }; // on the millisecond counter

private:
    void run()
    {
        while (! stop)
        {
            pollfd p { fd, POLLIN, 0 };
            if (poll (&p, 1, 20) > 0)
            {
                const int c = accept (fd, nullptr, nullptr);
                if (c >= 0)
                {
                    held.push_back (c);
                    if (connections.load() == 0)
                        firstAcceptMs = juce::Time::getMillisecondCounterHiRes();
                    ++connections;
                }
            }
        }
    }

    int fd = -1;
    std::atomic<bool> stop { false };
    std::thread acceptor;
    std::vector<int> held;
};

int freeLocalPort()
{
    LocalListener probe (false);
    return probe.port;
}

bool run (const juce::StringArray& command, juce::String* output = nullptr, int timeoutMs = 30000)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return false;
    const auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    if (output != nullptr)
        *output = text;
    return process.getExitCode() == 0;
}

bool waitForPort (int port, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        const int fd = socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        address.sin_port = htons ((uint16_t) port);
        const bool ok = connect (fd, (sockaddr*) &address, sizeof (address)) == 0;
        close (fd);
        if (ok)
            return true;
        juce::Thread::sleep (20);
    }
    return false;
}

juce::String response (const char* status, const juce::String& headers, const juce::String& body)
{
    return juce::String ("HTTP/1.0 ") + status + "\r\nContent-Type: text/plain\r\n" + headers + "\r\n" + body;
}

/** The certificates, the files served, and two openssl servers: one answering
    from the files (every file is a whole HTTP response), one whose only file is
    a FIFO nobody writes to, so it completes the TLS handshake and then never
    answers. */
class TestServers
{
public:
    TestServers()
    {
        folder = krtest::homeFolder().getChildFile ("update-check");
        folder.deleteRecursively();
        folder.createDirectory();

        const auto ext = folder.getChildFile ("ext.cnf");
        ext.replaceWithText ("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };

        ready = run ({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path ("ca.key"), "-out",
                       path ("ca.pem"), "-days", "2", "-subj", "/CN=Kestrune Update Test CA", "-addext",
                       "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign" })
                && run ({ "openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", path ("server.key"), "-out",
                          path ("server.csr"), "-subj", "/CN=127.0.0.1" })
                && run ({ "openssl", "x509", "-req", "-in", path ("server.csr"), "-CA", path ("ca.pem"), "-CAkey",
                          path ("ca.key"), "-CAcreateserial", "-out", path ("server.pem"), "-days", "2", "-extfile",
                          ext.getFullPathName() });
        if (! ready)
            return;

        // The trusted folder: the authority as bundle and under its hash name.
        auto certs = folder.getChildFile ("certs");
        certs.createDirectory();
        folder.getChildFile ("ca.pem").copyFileTo (certs.getChildFile ("ca-certificates.crt"));
        juce::String hash;
        run ({ "openssl", "x509", "-hash", "-noout", "-in", path ("ca.pem") }, &hash);
        certs.getChildFile ("ca-certificates.crt").createSymbolicLink (certs.getChildFile (hash.trim() + ".0"), true);
        certFolder = certs;

        writeFiles();
        answerPort = startServer ("www", answerServer);
        stallPort = startServer ("stall", stallServer);
        ready = answerPort > 0 && stallPort > 0;
    }

    ~TestServers()
    {
        answerServer.kill();
        stallServer.kill();
        folder.deleteRecursively();
    }

    juce::String answerOrigin() const { return "https://127.0.0.1:" + juce::String (answerPort); }
    juce::String stallOrigin() const { return "https://127.0.0.1:" + juce::String (stallPort); }

    bool ready = false;
    juce::File folder, certFolder;
    int answerPort = 0, stallPort = 0;

private:
    void writeFiles()
    {
        auto www = folder.getChildFile ("www/version_info");
        www.createDirectory();
        auto file = [&] (const juce::String& name, const juce::String& text)
        { www.getChildFile (name + ".txt").replaceWithText (text, false, false, nullptr); };

        file ("kr_newer", response ("200 OK", {}, "1.2.0"));
        file ("kr_same", response ("200 OK", {}, "1.1.2"));
        file ("kr_six", response ("200 OK", {}, "1.10.0"));
        file ("kr_lineend", response ("200 OK", {}, "1.2.0\n"));
        file ("kr_letters", response ("200 OK", {}, "a.b.c"));
        file ("kr_missing", response ("404 Not Found", {}, "1.2.0"));
        file ("kr_tohttp", response ("302 Found", "Location: http://127.0.0.1:" + juce::String (freeLocalPort())
                                                      + "/version_info/kr_newer.txt\r\n", {}));

        // kr_hopN answers with N redirects in a row before "1.2.0"; one hop is
        // an absolute address, the others are paths.
        for (int n : { 5, 6 })
        {
            const auto base = "kr_hop" + juce::String (n);
            for (int k = n; k > 0; --k)
            {
                const auto name = k == n ? base : base + "_" + juce::String (k);
                const auto next = "/version_info/" + base + "_" + juce::String (k - 1) + ".txt";
                file (name, response ("302 Found", "Location: " + (k == 2 ? "https://127.0.0.1:" + juce::String (answerPortPlanned) + next : next) + "\r\n", {}));
            }
            file (base + "_0", response ("200 OK", {}, "1.2.0"));
        }

        auto stall = folder.getChildFile ("stall/version_info");
        stall.createDirectory();
        mkfifo (stall.getChildFile ("kr_stall.txt").getFullPathName().toRawUTF8(), 0600);
    }

    int startServer (const char* subfolder, juce::ChildProcess& process)
    {
        const int port = juce::String (subfolder) == "www" ? answerPortPlanned : freeLocalPort();
        const auto command = "cd '" + folder.getChildFile (subfolder).getFullPathName() + "' && exec openssl s_server -quiet -HTTP -accept 127.0.0.1:"
                             + juce::String (port) + " -cert '" + folder.getChildFile ("server.pem").getFullPathName()
                             + "' -key '" + folder.getChildFile ("server.key").getFullPathName() + "'";
        if (! process.start (juce::StringArray { "/bin/sh", "-c", command }, 0))
            return 0;
        return waitForPort (port) ? port : 0;
    }

    const int answerPortPlanned = freeLocalPort();
    juce::ChildProcess answerServer, stallServer;
};

/** One check run synchronously on this thread; the suffix it left. */
juce::String checkOnce (const juce::String& origin, const juce::String& fileName, double* seconds = nullptr)
{
    EXPECT_TRUE (Display::setServerOriginForTesting (origin));
    Display display ("1.1.2", fileName);
    display.stopTimer();
    const auto start = std::chrono::steady_clock::now();
    // On a thread of its own, as in the product (the TLS library keeps
    // per-thread state that goes with the thread).
    std::thread ([&display] { display.runUpdateCheck(); }).join();
    if (seconds != nullptr)
        *seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    Display::setServerOriginForTesting ("https://127.0.0.1:1");
    return display.getSuffix();
}

/** Lets the timer start checks for the lifetime of this object (the test main
    turns them off for every other test). */
struct ScopedChecksAllowed
{
    ScopedChecksAllowed() { unsetenv ("KR_NO_UPDATE_CHECK"); }
    ~ScopedChecksAllowed() { setenv ("KR_NO_UPDATE_CHECK", "1", 1); }
};

bool namespacesAvailable()
{
    return run ({ "unshare", "-rm", "true" });
}
} // namespace

//==============================================================================
TEST (UpdateCheck, ClosingWithinHalfASecondSendsNoRequest)
{
    ScopedChecksAllowed allowed;
    LocalListener counter (true);
    ASSERT_TRUE (Display::setServerOriginForTesting (counter.origin()));
    // The half second is the display's own timer: "no request" holds only
    // when the display really closed before it, which a loaded machine can
    // overrun.
    double closedAfter = 0.0;
    {
        const auto openedAt = juce::Time::getMillisecondCounterHiRes();
        Display display ("1.1.2", "KR_Count_v1");
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        closedAfter = juce::Time::getMillisecondCounterHiRes() - openedAt;
        if (closedAfter < 450.0)
            EXPECT_FALSE (display.hasCheckStarted()) << "closed after " << closedAfter << " ms";
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    if (closedAfter < 450.0)
        EXPECT_EQ (counter.connections.load(), 0) << "closed after " << closedAfter << " ms";
    counter.connections = 0;

    // The same display kept open past 500 ms does connect (the counter works).
    {
        Display display ("1.1.2", "KR_Count_v1");
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (counter.connections.load() == 0 && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_TRUE (display.hasCheckStarted());
        EXPECT_EQ (counter.connections.load(), 1);
    }
    Display::setServerOriginForTesting ("https://127.0.0.1:1");
}

TEST (UpdateCheck, ClosingDuringACheckWaitsForIt)
{
    ScopedChecksAllowed allowed;
    LocalListener silent (true); // accepts, never answers the TLS handshake
    ASSERT_TRUE (Display::setServerOriginForTesting (silent.origin()));
    auto display = std::make_unique<Display> ("1.1.2", "KR_Wait_v1");
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (silent.connections.load() == 0 && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (silent.connections.load(), 1);

    const auto start = std::chrono::steady_clock::now();
    display.reset();
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    // The destructor joined the check, which ends at libcurl's 2 s connection
    // time-out. That end is measured from the connection's arrival, not from
    // the message loop's late noticing of it on a loaded machine.
    const double sinceConnected = (juce::Time::getMillisecondCounterHiRes() - silent.firstAcceptMs.load()) / 1000.0;
    EXPECT_GT (sinceConnected, 1.0);
    EXPECT_LT (seconds, 4.0);
    Display::setServerOriginForTesting ("https://127.0.0.1:1");
}

TEST (UpdateCheck, AServerStallingBeforeTheHandshakeGivesNoneWithinFourSeconds)
{
    LocalListener silent (false); // never even accepts: the kernel's backlog holds the connection
    double seconds = 0.0;
    EXPECT_TRUE (checkOnce (silent.origin(), "KR_Stall_v1", &seconds).isEmpty());
    EXPECT_GT (seconds, 1.5);
    EXPECT_LT (seconds, 4.0);
}

TEST (UpdateCheck, AnUntrustedServerGivesNone)
{
    TestServers servers;
    ASSERT_TRUE (servers.ready) << "openssl could not make certificates or start its server";
    // The same server and file that give a suffix inside the namespace.
    EXPECT_TRUE (checkOnce (servers.answerOrigin(), "KR_Newer").isEmpty());
}

TEST (UpdateCheck, TrustedServerAnswersInsideAPrivateNamespace)
{
    if (! namespacesAvailable())
        GTEST_SKIP() << "user and mount namespaces are not available here (unshare -rm failed)";

    TestServers servers;
    ASSERT_TRUE (servers.ready) << "openssl could not make certificates or start its servers";

    // The child is this program, run inside the namespace with the trusted
    // folder bound over the system's certificate folder.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    setenv ("KR_UPDATE_TEST_ORIGIN", servers.answerOrigin().toRawUTF8(), 1);
    setenv ("KR_UPDATE_TEST_STALL_ORIGIN", servers.stallOrigin().toRawUTF8(), 1);
    const auto script = "mount --bind '" + servers.certFolder.getFullPathName() + "' /etc/ssl/certs && exec \"$0\" \"$@\"";
    juce::String output;
    const bool passed = run ({ "unshare", "-rm", "/bin/sh", "-c", script, self, "--gtest_also_run_disabled_tests",
                               "--gtest_filter=UpdateCheckTrusted.DISABLED_*" },
                             &output, 120000);
    unsetenv ("KR_UPDATE_TEST_ORIGIN");
    unsetenv ("KR_UPDATE_TEST_STALL_ORIGIN");

    EXPECT_TRUE (passed) << output;
    if (std::getenv ("KR_SHOW_CHILD") != nullptr)
        std::cout << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 2 tests")) << output;
}

TEST (UpdateCheck, TheEnvironmentSwitchStopsTheTimersCheck)
{
    LocalListener counter (true);
    ASSERT_TRUE (Display::setServerOriginForTesting (counter.origin()));
    ASSERT_FALSE (Display::isUpdateCheckAllowed());
    {
        Display display ("1.1.2", "KR_Count_v1");
        juce::MessageManager::getInstance()->runDispatchLoopUntil (900);
        EXPECT_FALSE (display.hasCheckStarted());
    }
    EXPECT_EQ (counter.connections.load(), 0);
    Display::setServerOriginForTesting ("https://127.0.0.1:1");
}

//==============================================================================
// Run only by the test above, inside the namespace.
TEST (UpdateCheckTrusted, DISABLED_AnswersAndRedirects)
{
    const char* origin = std::getenv ("KR_UPDATE_TEST_ORIGIN");
    ASSERT_NE (origin, nullptr);

    const struct
    {
        const char* fileName;
        const char* text;
        const char* why;
    } cases[] = {
        { "KR_Newer", "v1.1.2 [available: v1.2.0]", "a newer version" },
        { "KR_Same", "v1.1.2", "the same version" },
        { "KR_Six", "v1.1.2", "six bytes: 1.10.0" },
        { "KR_LineEnd", "v1.1.2", "a line end after the version" },
        { "KR_Letters", "v1.1.2", "a.b.c" },
        { "KR_Missing", "v1.1.2", "status 404" },
        { "KR_Hop5", "v1.1.2 [available: v1.2.0]", "five redirects are followed" },
        { "KR_Hop6", "v1.1.2", "the sixth redirect is not" },
        { "KR_ToHttp", "v1.1.2", "a redirect off HTTPS" },
    };
    for (const auto& c : cases)
        EXPECT_EQ ("v1.1.2" + checkOnce (origin, c.fileName), juce::String (c.text)) << c.why;
}

TEST (UpdateCheckTrusted, DISABLED_AServerStallingAfterTheHandshakeGivesNoneWithinFourSeconds)
{
    const char* origin = std::getenv ("KR_UPDATE_TEST_STALL_ORIGIN");
    ASSERT_NE (origin, nullptr);
    double seconds = 0.0;
    EXPECT_TRUE (checkOnce (origin, "KR_Stall", &seconds).isEmpty());
    EXPECT_GT (seconds, 1.5);
    EXPECT_LT (seconds, 4.0);
}
