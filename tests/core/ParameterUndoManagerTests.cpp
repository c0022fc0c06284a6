/*
 * Tests an undo history that listens to parameters and stores snapshots of their values. A change
 * opens a new step when enough quiet time has passed since the last one, otherwise it joins the
 * current step; a gesture keeps its step open. Undo and redo move through the snapshots and set
 * the parameters. Changes may come from an audio thread, in which case they wait with their times
 * until the message thread replays them. The clock is moved by hand, so the tests group changes
 * exactly without sleeping.
 */
#include <core/ParameterUndoManager.h>
#include <core/PluginParameter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
// Nanoseconds in one millisecond, the factor between the pauses written in the tests and the
// clock's unit.
constexpr juce::int64 ms = 1000000;

// A clock that only moves when the test says so; readable from any thread.
struct ManualClock
{
    // Atomic because a change is timed on the thread that makes it, which in some tests is not the
    // one that moves the clock.
    std::atomic<juce::int64> timeNs { 1000 * ms };

    void advance (juce::int64 nanoseconds) { timeNs.fetch_add (nanoseconds); }
    ParameterUndoManager::Clock function()
    {
        // The function points back to this object, so the clock must live as long as a history
        // that uses it, or be replaced there first.
        return [this] { return timeNs.load(); };
    }
};

// Three parameters 0..1000 in 1001 steps (default 500) and a history of them.
struct UndoRig
{
    UndoRig()
    {
        for (int i = 0; i < 3; ++i)
        {
            // With 1001 steps over 0 to 1000 a step index equals the plain value: 500 is the
            // default and 0.5 in the normalised form that getValue returns.
            owned.push_back (std::make_unique<PluginParameter> ("p" + juce::String (i), "P", "", 1001, 0.0f, 1000.0f, 500.0f));
            list.add (owned.back().get());
        }

        undo = std::make_unique<ParameterUndoManager> (list, clock.function());
    }

    PluginParameter& param (int i) { return *owned[(size_t) i]; }

    std::vector<int> steps()
    {
        std::vector<int> result;
        for (auto& p : owned)
            result.push_back (p->getStepIndex());
        return result;
    }

    // Waits `pauseMs`, then sets a parameter's step.
    void changeAfter (double pauseMs, int index, int step)
    {
        // The clock moves before the value is set, so the pause counts as quiet time in front of
        // this change. The cast drops fractions of a nanosecond.
        clock.advance ((juce::int64) (pauseMs * (double) ms));
        param (index).setStepIndex ((juce::uint16) step);
    }

    // The order matters: members are destroyed from the last to the first, so the history goes
    // before the parameters it listens to and the clock it reads.
    ManualClock clock;
    std::vector<std::unique_ptr<PluginParameter>> owned;
    juce::Array<juce::AudioProcessorParameter*> list;
    std::unique_ptr<ParameterUndoManager> undo;
};

// Gives a test a rig of its own with the members in direct reach. Tests that loop over cases build
// a further rig per case, so no history carries over.
struct UndoFixture : public ::testing::Test, public UndoRig
{
};

struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

//==============================================================================
TEST_F (UndoFixture, FirstChangeAfterConstructionIsOneStep)
{
    const auto initial = steps();
    EXPECT_FALSE (undo->canUndo());
    // The return value is a status, not a count: 0 means that a step was undone and 1 that there
    // was nothing to undo.
    EXPECT_EQ (undo->undo(), 1) << "nothing to undo yet";

    changeAfter (200, 0, 10);
    EXPECT_EQ (undo->getNumUndoSteps(), 1);

    EXPECT_EQ (undo->undo(), 0);
    EXPECT_EQ (steps(), initial) << "one undo restores the construction values";
    EXPECT_EQ (undo->undo(), 1) << "a second undo does nothing";
    EXPECT_EQ (steps(), initial);
    EXPECT_EQ (undo->getNumRedoSteps(), 1);
}

TEST_F (UndoFixture, ChangesAreGroupedByTheQuietPause)
{
    struct Case
    {
        double pausesMs[4];
        int expectedSteps;
        const char* why;
    };
    // Zeros fill up the array and are skipped. The leading 200 ms separate the first change from
    // the construction. In the drag case 300 ms pass after the first change, but no single gap
    // exceeds 100 ms, so the count stays at one step; measured from the start of the step it would
    // be split.
    const Case cases[] = {
        { { 200, 100, 0, 0 }, 1, "two changes 100 ms apart form one step" },
        { { 200, 200, 0, 0 }, 2, "two changes 200 ms apart form two steps" },
        { { 200, 151, 0, 0 }, 2, "151 ms of quiet is enough" },
        { { 200, 150.999999, 0, 0 }, 1, "150.999999 ms is not" },
        { { 200, 100, 100, 100 }, 1, "a continuous drag measured from the last change stays one step" },
        { { 200, 100, 100, 300 }, 2, "a pause after the drag opens a new step" },
    };

    for (const auto& c : cases)
    {
        UndoRig fresh;
        // Counts up so that successive changes set different values; setting the same value again
        // would be no change to record.
        int step = 100;

        for (double pause : c.pausesMs)
            if (pause > 0)
                fresh.changeAfter (pause, 0, step++);

        EXPECT_EQ (fresh.undo->getNumUndoSteps(), c.expectedSteps) << c.why;
    }
}

TEST_F (UndoFixture, AReplacedClockKeepsTheQuietTimeThatHasPassed)
{
    struct Case
    {
        double beforeMs, afterMs;
        int expectedSteps;
        const char* why;
    };
    // A change, a pause on the first clock, the clock replaced by one that
    // starts far behind it, a pause on that one, a second change.
    const Case cases[] = {
        { 100, 60, 2, "100 + 60 ms of quiet across the switch opens a step" },
        { 100, 40, 1, "100 + 40 ms does not" },
        { 0, 151, 2, "the pause may lie wholly on the new clock" },
        { 200, 0, 2, "or wholly on the old one" },
    };

    for (const auto& c : cases)
    {
        UndoRig fresh;
        fresh.changeAfter (200, 0, 100);
        fresh.clock.advance ((juce::int64) (c.beforeMs * (double) ms));

        ManualClock replacement;
        // The old clock stands at 1200 ms or more by now and this one at 5 ms, so subtracting the
        // old time from the new would give a negative pause. The history has to carry over the
        // quiet time itself: 100 + 60 = 160 ms reaches the 151 ms needed, 100 + 40 = 140 ms does
        // not.
        replacement.timeNs = 5 * ms;
        fresh.undo->setClock (replacement.function());
        fresh.clock.advance (10000 * ms); // the old clock no longer counts

        replacement.advance ((juce::int64) (c.afterMs * (double) ms));
        fresh.param (0).setStepIndex (101);
        EXPECT_EQ (fresh.undo->getNumUndoSteps(), c.expectedSteps) << c.why;
        fresh.undo->setClock (fresh.clock.function()); // before the replacement goes
    }
}

TEST_F (UndoFixture, UndoAndRedoWalkTheSteps)
{
    // The three states are 500, 500, 500, then 10, 20, 500, then 10, 20, 30. The second change
    // comes 50 ms after the first and joins it, so one undo must take back two parameters.
    const auto s0 = steps();
    changeAfter (200, 0, 10);
    changeAfter (50, 1, 20); // same step
    const auto s1 = steps();
    changeAfter (300, 2, 30);
    const auto s2 = steps();

    ASSERT_EQ (undo->getNumUndoSteps(), 2);
    EXPECT_EQ (undo->undo(), 0);
    EXPECT_EQ (steps(), s1);
    EXPECT_EQ (undo->undo(), 0);
    EXPECT_EQ (steps(), s0);
    EXPECT_EQ (undo->getNumRedoSteps(), 2);

    EXPECT_EQ (undo->redo(), 0);
    EXPECT_EQ (steps(), s1);
    EXPECT_EQ (undo->redo(), 0);
    EXPECT_EQ (steps(), s2);
    EXPECT_EQ (undo->redo(), 1) << "nothing left to redo";
    EXPECT_EQ (steps(), s2);
}

TEST_F (UndoFixture, NotificationsOfAnUndoDoNotOpenAStep)
{
    changeAfter (200, 0, 10);
    changeAfter (300, 0, 20);
    ASSERT_EQ (undo->getNumUndoSteps(), 2);

    // Makes the last user change long past. If the values set by the undo were timed against that
    // change, they would open a step of their own and cut off the redo.
    clock.advance (1000 * ms);
    undo->undo();

    // The applied values came back through the listener right after the undo,
    // well inside the pause: they land in the applied snapshot.
    EXPECT_EQ (undo->getNumUndoSteps(), 1);
    EXPECT_EQ (undo->getNumRedoSteps(), 1);
    EXPECT_EQ (undo->getHistorySize(), 3);
}

TEST_F (UndoFixture, ANewChangeAfterUndoLosesTheRedoBranch)
{
    changeAfter (200, 0, 10);
    changeAfter (300, 0, 20);
    changeAfter (300, 0, 30);
    undo->undo();
    undo->undo();
    // Four snapshots exist, with indices 0 to 3, and the history now stands at 1.
    ASSERT_EQ (undo->getNumRedoSteps(), 2);

    // The new snapshot takes index 2, which also becomes the last valid index. Index 3 still holds
    // the old value 30 but can no longer be reached by redo, so the stored size and the last index
    // differ from here on.
    changeAfter (300, 1, 99);
    EXPECT_EQ (undo->getNumRedoSteps(), 0);
    EXPECT_FALSE (undo->canRedo());
    EXPECT_EQ (undo->getLastIndex(), undo->getCurrentIndex());
    EXPECT_EQ (undo->getHistorySize(), 4) << "the stale snapshot stays stored until overwritten";
    EXPECT_EQ (undo->redo(), 1);
    EXPECT_EQ (param (1).getStepIndex(), 99);
}

TEST_F (UndoFixture, AGestureHoldsTheStepOpen)
{
    changeAfter (200, 0, 10);

    clock.advance (500 * ms);
    param (1).beginChangeGesture();
    EXPECT_TRUE (undo->anyGestureActive());
    // Read after the press, because the press itself opens a snapshot once the quiet pause has
    // passed.
    const int indexAtGestureStart = undo->getCurrentIndex();

    // A change of another parameter during the gesture never opens a step.
    changeAfter (500, 0, 11);
    changeAfter (500, 1, 12);
    changeAfter (500, 2, 13);
    EXPECT_EQ (undo->getCurrentIndex(), indexAtGestureStart);

    clock.advance (10 * ms);
    param (1).endChangeGesture();
    EXPECT_FALSE (undo->anyGestureActive());

    EXPECT_EQ (undo->getNumUndoSteps(), 2);
    undo->undo();
    EXPECT_EQ (steps(), (std::vector<int> { 10, 500, 500 })) << "the whole gesture is one step";
}

TEST_F (UndoFixture, APressWithoutMovementIsSkipped)
{
    const auto s0 = steps();
    changeAfter (200, 0, 10);
    const auto s1 = steps();
    changeAfter (300, 0, 20);
    const int historyBefore = undo->getHistorySize();

    // Press and release without moving: a snapshot opens but stays unmodified.
    clock.advance (300 * ms);
    param (2).beginChangeGesture();
    clock.advance (100 * ms);
    param (2).endChangeGesture();

    // The press adds an entry at index 3 that equals index 2. An undo that moved back by just one
    // entry would change nothing the user can see, so it has to go on to index 1.
    EXPECT_EQ (undo->getHistorySize(), historyBefore + 1);
    EXPECT_FALSE (undo->getSnapshot (undo->getCurrentIndex())->isModified());
    EXPECT_EQ (undo->getNumUndoSteps(), 2) << "the empty snapshot is no step of its own";

    undo->undo();
    EXPECT_EQ (steps(), s1) << "the undo skips the empty snapshot and restores the state before the last step";
    undo->undo();
    EXPECT_EQ (steps(), s0);
}

TEST_F (UndoFixture, TrimmingKeepsTheNewestSteps)
{
    // Steps 1..598 after construction: 599 entries.
    for (int i = 1; i <= 598; ++i)
        changeAfter (200, 0, i);

    // Snapshot 0 holds the construction values and snapshot n holds step n, which makes the entry
    // that survives the trimming easy to recognise.
    ASSERT_EQ (undo->getHistorySize(), 599);
    ASSERT_EQ (undo->getCurrentIndex(), 598);

    const auto beforeLastStep = steps();
    changeAfter (200, 0, 900);

    // The 600th entry (current index 599) trims the 99 oldest.
    EXPECT_EQ (undo->getHistorySize(), 501);
    EXPECT_EQ (undo->getCurrentIndex(), 500);
    EXPECT_EQ (undo->getLastIndex(), 500);

    undo->undo();
    EXPECT_EQ (steps(), beforeLastStep) << "undo restores the same values as before the trimming";

    // Undo reaches back exactly to the oldest kept snapshot: step 99.
    while (undo->undo() == 0)
    {
    }
    // Snapshots 0 to 98 are gone, so the oldest one left is the former number 99, whose value is
    // also 99.
    EXPECT_EQ (param (0).getStepIndex(), 99);

    // Many more steps never grow the history past 600 entries.
    while (undo->redo() == 0)
    {
    }
    for (int i = 0; i < 700; ++i)
    {
        // The second parameter starts at 500 and takes a different value each time, so 700 further
        // steps open and the limit is reached more than once.
        changeAfter (200, 1, i % 1000);
        ASSERT_LE (undo->getHistorySize(), 600);
    }
}

TEST_F (UndoFixture, HostAndListenersLearnTheAppliedValues)
{
    struct ValueListener : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float v) override { values.push_back (v); }
        void parameterGestureChanged (int, bool) override {}
        std::vector<float> values;
    } listener;

    ChangeCounter historyChanges;
    undo->addChangeListener (&historyChanges);

    changeAfter (200, 0, 250);
    // Change messages of juce::ChangeBroadcaster are delivered later through the message loop;
    // this call delivers a waiting one at once, so the count can be checked right away.
    undo->dispatchPendingMessages();
    EXPECT_EQ (historyChanges.count, 1) << "a change of the history is broadcast";

    // Added after the change to 250, so the listener sees just the value applied by the undo: the
    // default 500 of 1000, or 0.5. It is told once, not again for a repeated value.
    param (0).addListener (&listener);
    undo->undo();
    undo->dispatchPendingMessages();
    param (0).removeListener (&listener);
    undo->removeChangeListener (&historyChanges);

    ASSERT_EQ (listener.values.size(), 1u);
    EXPECT_FLOAT_EQ (listener.values[0], 0.5f);
    EXPECT_EQ (historyChanges.count, 2);
}

//==============================================================================
TEST_F (UndoFixture, ChangesFromAnotherThreadAreGroupedByTheirOwnTimes)
{
    // The audio thread changes parameters; the message thread only catches up
    // afterwards. The grouping follows the times of the changes, not of the replay.
    std::thread audioThread ([this] {
        changeAfter (200, 0, 1);
        changeAfter (50, 0, 2);
        changeAfter (200, 1, 3);
        changeAfter (200, 2, 4);
        changeAfter (10, 2, 5);
    });
    // The clock now reads 1660 ms while the changes were made at 1200, 1250, 1450, 1650 and 1660
    // ms. Judged by their own times they form three steps; judged by the moment of the replay they
    // would all fall together.
    audioThread.join();

    EXPECT_EQ (undo->getNumUndoSteps(), 3);
    undo->undo();
    EXPECT_EQ (steps(), (std::vector<int> { 2, 3, 500 }));
    undo->undo();
    EXPECT_EQ (steps(), (std::vector<int> { 2, 500, 500 }));
    undo->undo();
    EXPECT_EQ (steps(), (std::vector<int> { 500, 500, 500 }));
}

TEST_F (UndoFixture, AFullHandOffLosesNoValue)
{
    // Far more events than the queue holds, with no message-thread replay between.
    clock.advance (200 * ms);
    // The changes are 1 ms apart, so the whole burst belongs to one step, however many events are
    // refused by a full queue.
    std::thread audioThread ([this] {
        for (int i = 0; i < 20000; ++i)
        {
            clock.advance (ms);
            param (i % 3).setStepIndex ((juce::uint16) (i % 1000));
        }
    });
    audioThread.join();

    // The current snapshot must end at the real values even if the events that carried them found
    // no room. The last changes are 997 for the third parameter, 998 for the first and 999 for the
    // second.
    undo->processPendingChanges();
    const auto* current = undo->getSnapshot (undo->getCurrentIndex());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ (current->getValue (i), param (i).getValue()) << "parameter " << i;

    // And the step before the burst is still reachable.
    EXPECT_EQ (undo->undo(), 0);
    EXPECT_EQ (steps(), (std::vector<int> { 500, 500, 500 }));
}

TEST (ParameterUndoManagerThreads, UndoAndRedoWhileAnotherThreadChangesParameters)
{
    std::vector<std::unique_ptr<PluginParameter>> owned;
    juce::Array<juce::AudioProcessorParameter*> list;
    for (int i = 0; i < 16; ++i)
    {
        owned.push_back (std::make_unique<PluginParameter> ("t" + juce::String (i), "T", "", 128, 0.0f, 127.0f, 64.0f));
        list.add (owned.back().get());
    }

    ManualClock clock;
    // Declared after the parameters, the list and the clock, so it is destroyed before them.
    ParameterUndoManager undo (list, clock.function());
    std::atomic<bool> running { true };

    std::thread audioThread ([&] {
        // The fixed seed repeats the same series of changes in each run; how they interleave with
        // the undo calls still depends on the threads.
        std::minstd_rand random (7);
        while (running.load())
        {
            const auto index = (size_t) (random() % 16);
            if (random() % 8 == 0)
                owned[index]->beginChangeGesture();
            owned[index]->setStepIndex ((juce::uint16) (random() % 128));
            owned[index]->setValue ((float) (random() % 128) / 127.0f);
            owned[index]->endChangeGesture();
            clock.advance (20 * ms);
        }
    });

    for (int i = 0; i < 3000; ++i)
    {
        // Mixes undo, redo, a change from the message thread and a plain replay, two undos to one
        // redo, so the position keeps moving while the other thread records.
        switch (i % 5)
        {
            case 0:
            case 1: undo.undo(); break;
            case 2: undo.redo(); break;
            case 3: owned[(size_t) (i % 16)]->setStepIndex ((juce::uint16) (i % 128)); break;
            default: undo.processPendingChanges(); break;
        }

        clock.advance (ms);
        ASSERT_GE (undo.getNumUndoSteps(), 0);
        ASSERT_LE (undo.getHistorySize(), ParameterUndoManager::maxCount);
    }

    running.store (false);
    audioThread.join();
    // The join rules out new events, and this call takes in those still waiting, so the loop below
    // reads a history that no longer changes.
    undo.processPendingChanges();

    // Every recorded value is a value a parameter can have.
    for (int s = 0; s <= undo.getLastIndex(); ++s)
        for (int i = 0; i < 16; ++i)
        {
            // Entries up to and including the last index are valid; stored ones beyond it are
            // stale and not looked at.
            const float v = undo.getSnapshot (s)->getValue (i);
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << "snapshot " << s << " value " << i;
        }

    // Quiet again: the history works as before.
    clock.advance (1000 * ms);
    // Two passes at the same clock time form one step. The first moves each parameter away from
    // its target, 100 instead of 0 and 127 instead of 1 to 15, so the second is a real change for
    // all of them, whatever the threads left behind.
    for (int i = 0; i < 16; ++i)
        owned[(size_t) i]->setStepIndex ((juce::uint16) (i == 0 ? 100 : 127));
    for (int i = 0; i < 16; ++i)
        owned[(size_t) i]->setStepIndex ((juce::uint16) i);
    clock.advance (1000 * ms);
    // A pause later this opens the next step. Undoing it must bring the first parameter back from
    // 120 to 0 and leave the others at their own index.
    owned[0]->setStepIndex (120);
    EXPECT_EQ (undo.undo(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (owned[(size_t) i]->getStepIndex(), i);
}
