#include "StateTestProcessor.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace krtest;

namespace
{
const juce::String testLockName = "kr-state-tests-lock";

// Each writer holds the lock while it does its "write"; any overlap shows in
// the count of writers inside at once.
void hammer (const juce::String& name, std::atomic<int>& inside, std::atomic<int>& worstOverlap, int rounds)
{
    ProgramFileLock lock (name);
    for (int i = 0; i < rounds; ++i)
    {
        const ProgramFileLock::ScopedLock scoped (lock);
        const int now = ++inside;
        int worst = worstOverlap.load();
        while (now > worst && ! worstOverlap.compare_exchange_weak (worst, now)) {}
        std::this_thread::yield();
        --inside;
    }
}
} // namespace

TEST (ProgramFileLock, InstancesInOneProcessExcludeEachOther)
{
    // Each thread has its own lock object of the same name, as two plug-in
    // instances in one host would.
    std::atomic<int> inside { 0 }, worstOverlap { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (hammer, testLockName, std::ref (inside), std::ref (worstOverlap), 300);
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (worstOverlap.load(), 1);
}

TEST (ProgramFileLock, OneThreadMayNestScopesOfOneName)
{
    // One thread nests three scopes through two lock objects of one name. A
    // deadlock shows as a bounded wait running out (the stuck threads are
    // left behind rather than joined); an early release shows as another
    // thread getting in before the outermost scope ends.
    using namespace std::chrono_literals;
    std::promise<void> nested, partlyLeft, leaveAll, entered;
    auto nestedDone = nested.get_future(), partlyLeftDone = partlyLeft.get_future();
    auto leaveAllSignal = leaveAll.get_future().share();
    auto enteredDone = entered.get_future();

    std::thread owner ([&, leaveAllSignal]
    {
        ProgramFileLock outer (testLockName), inner (testLockName);
        {
            const ProgramFileLock::ScopedLock a (outer);
            {
                const ProgramFileLock::ScopedLock b (inner);
                const ProgramFileLock::ScopedLock c (outer);
                nested.set_value();
            }
            partlyLeft.set_value(); // one scope of three still open
            leaveAllSignal.wait();
        }
    });

    if (nestedDone.wait_for (5s) != std::future_status::ready)
    {
        owner.detach();
        FAIL() << "nesting scopes of one name deadlocked";
    }
    ASSERT_EQ (partlyLeftDone.wait_for (5s), std::future_status::ready) << "leaving inner scopes deadlocked";

    std::atomic<bool> otherGotIn { false };
    std::thread other ([&]
    {
        ProgramFileLock lock (testLockName);
        const ProgramFileLock::ScopedLock scoped (lock);
        otherGotIn = true;
        entered.set_value();
    });

    EXPECT_EQ (enteredDone.wait_for (150ms), std::future_status::timeout);
    EXPECT_FALSE (otherGotIn.load()) << "the lock was released while the outermost scope was open";

    leaveAll.set_value();
    const bool released = enteredDone.wait_for (5s) == std::future_status::ready;
    EXPECT_TRUE (released) << "the lock stayed held after every scope ended";
    owner.join();
    if (released)
        other.join();
    else
        other.detach();
}

TEST_F (StateFilesTest, AWriteWaitsForAnotherInstanceHoldingTheLock)
{
    StateTestProcessor processorA, processorB;
    auto a = makeState (processorA);
    auto b = makeState (processorB);

    const auto file = getProgramsFolder().getChildFile ("Lib/Cat/Waiting.xml");
    std::atomic<bool> written { false };

    a->getFileLock().enter();
    std::thread writer ([&] {
        written = b->saveToFile (PluginState::singleProgramMode, false, file);
    });

    juce::Thread::sleep (150);
    EXPECT_FALSE (file.exists()) << "the second instance wrote while the first held the lock";

    a->getFileLock().exit();
    writer.join();
    EXPECT_TRUE (written.load());
    EXPECT_TRUE (file.existsAsFile());
}

TEST_F (StateFilesTest, ConcurrentWritesLeaveOneCompleteDocument)
{
    // Two instances save their own, different banks to the same settings file
    // from two threads; every state of the file in between and at the end is
    // one complete document of one of them.
    StateTestProcessor processorA, processorB;
    auto a = makeState (processorA, { testPluginCode, 40 });
    auto b = makeState (processorB, { testPluginCode, 40 });
    a->setCurrentProgramName ("From A");
    b->setCurrentProgramName ("From B");

    std::atomic<bool> failed { false };
    auto writer = [&] (PluginState& state) {
        for (int i = 0; i < 40; ++i)
            if (! state.saveToFile (PluginState::bankMode, true, getSettingsFile()))
                failed = true;
    };

    std::thread ta (writer, std::ref (*a)), tb (writer, std::ref (*b));

    int reads = 0;
    while (reads < 200)
    {
        if (settingsFileExists())
        {
            auto xml = StateDocument::parseFile (getSettingsFile());
            ASSERT_NE (xml, nullptr) << "a reader saw a half-written file";
            const auto name = xml->getChildByName ("Program0")->getStringAttribute ("Name");
            EXPECT_TRUE (name == "From A" || name == "From B") << name;
        }
        ++reads;
        std::this_thread::yield();
    }

    ta.join();
    tb.join();
    EXPECT_FALSE (failed.load());
    EXPECT_EQ (getSettingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1)
        << "no temporary file left behind";
}

// The child side of the next test: it only runs when started by it.
TEST (ProgramFileLockChild, HoldsTheLockForTheParent)
{
    const char* marker = std::getenv ("KR_LOCK_CHILD_MARKER");
    if (marker == nullptr)
        GTEST_SKIP() << "started only by ProgramFileLock.OtherProcessesAreExcluded";

    ProgramFileLock lock (testLockName + "-processes");
    lock.enter();
    juce::File (marker).replaceWithText ("locked");
    juce::Thread::sleep (400);
    juce::File (marker).replaceWithText ("released");
    lock.exit();
}

TEST (ProgramFileLock, OtherProcessesAreExcluded)
{
    const auto marker = juce::File::createTempFile ("kr-lock-marker");
    setenv ("KR_LOCK_CHILD_MARKER", marker.getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess child;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    ASSERT_TRUE (child.start (juce::StringArray { self.getFullPathName(), "--gtest_filter=ProgramFileLockChild.*" }));
    unsetenv ("KR_LOCK_CHILD_MARKER");

    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (marker.loadFileAsString() != "locked" && juce::Time::getMillisecondCounter() < deadline && child.isRunning())
        juce::Thread::sleep (5);
    ASSERT_EQ (marker.loadFileAsString(), "locked") << child.readAllProcessOutput();

    ProgramFileLock lock (testLockName + "-processes");
    lock.enter();
    EXPECT_EQ (marker.loadFileAsString(), "released") << "entered while the other process held the lock";
    lock.exit();

    EXPECT_TRUE (child.waitForProcessToFinish (10000));
    EXPECT_EQ (child.getExitCode(), 0u);
    marker.deleteFile();
}
