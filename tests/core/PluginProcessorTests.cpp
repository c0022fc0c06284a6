// The processor base on a small product of its own: the chunk policies, the
// after-load hook under the callback lock, and what the change notices carry.
#include <core/ParameterRow.h>
#include <core/PluginProcessor.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace
{
// Gain has 101 steps over 0 to 100, so its default of 50 falls on step 50. The tests below read
// step 50 as "nothing was loaded", which is why their edits use other steps such as 7, 10, 80 and
// 90.
const ParameterRow rows[] = {
    { "Gain", "Gain", "dB", 101, 0.0f, 100.0f, 50.0f, 0 },
    { "Mode", "Mode", "", 4, 0.0f, 3.0f, 1.0f, 0 },
};

// A processor with just enough overridden to be created. It counts the after-load hook and probes
// the callback lock from inside it, so a test can check both after a load.
class TinyProduct : public PluginProcessor
{
public:
    explicit TinyProduct (BankChunks bankChunks = BankChunks::anyRoot, int numPrograms = 2)
        : PluginProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // create() returns a raw pointer and addParameter takes ownership of it, so nothing here
        // deletes the parameters. They are all registered before createPluginState is called.
        for (const auto& row : rows)
            addParameter (row.create());
        StateSetup setup;
        setup.pluginCode = 0x4B545032; // "KTP2"
        setup.manufacturerCode = 0x4B535452;
        setup.numPrograms = numPrograms;
        setup.bankChunks = bankChunks;
        createPluginState (setup);
    }

    const juce::String getName() const override { return "TinyProduct"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    PluginParameter* gain() const { return findParameter ("Gain"); }

    // Counts every run of the hook, including those after a chunk that was refused.
    int hookCalls = 0;
    // Holds the result of the latest hook call only, as each call overwrites it.
    bool hookHeldTheCallbackLock = false;

private:
    // Runs on the thread that loads the state. It tests the lock from a second thread because
    // juce::CriticalSection is re-entrant: a tryEnter on the loading thread would succeed even
    // while that thread holds the lock.
    void afterStateLoad() override
    {
        ++hookCalls;
        // Another thread (a host's audio thread) must not get the lock now.
        auto attempt = std::async (std::launch::async, [this]
        {
            // tryEnter returns at once instead of waiting, so the probe ends even though the
            // loading thread is blocked in get() with the lock held.
            const bool got = getCallbackLock().tryEnter();
            // A lock that was obtained has to be released by the thread that entered it, so this
            // happens here and not in the hook.
            if (got)
                getCallbackLock().exit();
            return got;
        });
        // get() waits for the probe, so the result is stored before the hook returns. A failed
        // attempt means the lock was held.
        hookHeldTheCallbackLock = ! attempt.get();
    }
};

// Merges the change flags of all notices but counts the calls separately, so a test can tell one
// combined notice from two single ones.
struct Recorder : PluginProcessor::Listener
{
    void processorChanged (PluginProcessor&, juce::uint32 changes) override
    {
        heard |= changes;
        ++calls;
    }
    juce::uint32 heard = 0;
    int calls = 0;
};

// Returns the whole bank or just the current program as the processor saves it, so the tests feed
// real chunks back in rather than handmade data.
juce::MemoryBlock chunkOf (TinyProduct& source, bool bank)
{
    juce::MemoryBlock block;
    if (bank)
        source.getStateInformation (block);
    else
        source.getCurrentProgramStateInformation (block);
    return block;
}
} // namespace

TEST (PluginProcessor, BankChunkPolicyDecidesWhatSetStateInformationTakes)
{
    TinyProduct source;
    // Step 80 differs from the default 50, so a target that ends on 80 must have taken it from the
    // chunk.
    source.gain()->setStepIndex (80);
    const auto bank = chunkOf (source, true);
    const auto program = chunkOf (source, false);

    struct Case
    {
        PluginProcessor::BankChunks policy;
        bool bankChunk;
        bool loads;
        const char* why;
    };
    const Case cases[] = {
        { PluginProcessor::BankChunks::anyRoot, true, true, "a bank loads" },
        { PluginProcessor::BankChunks::anyRoot, false, true, "any root: a current-program chunk loads too" },
        { PluginProcessor::BankChunks::bankRootOnly, true, true, "bank only: a bank loads" },
        { PluginProcessor::BankChunks::bankRootOnly, false, false, "bank only: a current-program chunk loads nothing" },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new target, which starts at step 50 with a hook count of 0. A load in
        // one case therefore can't hide a refusal in the next.
        TinyProduct target (c.policy);
        const auto& chunk = c.bankChunk ? bank : program;
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (target.gain()->getStepIndex(), c.loads ? 80 : 50) << c.why;
        EXPECT_EQ (target.hookCalls, 1) << c.why << ": the hook runs whether or not the chunk was taken";
        EXPECT_TRUE (target.hookHeldTheCallbackLock) << c.why;
    }
}

TEST (PluginProcessor, CurrentProgramChunkTakesOnlyProgramData)
{
    TinyProduct source;
    source.gain()->setStepIndex (7);
    const auto bank = chunkOf (source, true);
    const auto program = chunkOf (source, false);

    TinyProduct target;
    // The target has the default anyRoot policy, yet this call still refuses a bank: the policy
    // widens what setStateInformation takes, not this function.
    target.setCurrentProgramStateInformation (bank.getData(), (int) bank.getSize());
    EXPECT_EQ (target.gain()->getStepIndex(), 50) << "a bank is not a current program";
    target.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
    EXPECT_EQ (target.gain()->getStepIndex(), 7);
    // One call was refused and one was taken, and both ran the hook.
    EXPECT_EQ (target.hookCalls, 2);

    // No data at all: no hook, nothing changes.
    target.setStateInformation (nullptr, 12);
    // A null pointer with a size of 12 and a valid pointer with a size of 0 are each enough to end
    // the call before the hook, so the count stays at 2.
    target.setCurrentProgramStateInformation (program.getData(), 0);
    EXPECT_EQ (target.hookCalls, 2);
}

TEST (PluginProcessor, ChangeNoticesCarryWhatChangedAndCoalesce)
{
    TinyProduct processor;
    Recorder recorder;

    // Nobody listens yet: nothing is posted, so nothing arrives later either.
    processor.notifyChange (PluginProcessor::latencyChange);
    processor.addProcessorListener (&recorder);
    // The loop runs for a fixed 30 ms because the test expects that nothing arrives, and there is
    // no event to wait for.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (recorder.calls, 0);

    // Renaming a program raises programChange by itself. The message loop doesn't run between this
    // and the next call, so both flags are pending together when the notice goes out.
    processor.changeProgramName (0, "One");
    processor.notifyChange (PluginProcessor::parameterSetChange);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return recorder.calls > 0; }));
    EXPECT_EQ (recorder.calls, 1) << "two notices before the message loop ran arrive as one";
    EXPECT_EQ (recorder.heard, (juce::uint32) (PluginProcessor::programChange | PluginProcessor::parameterSetChange));

    // A plain change message says nothing about what changed: everything did.
    recorder = {};
    processor.sendChangeMessage();
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return recorder.calls > 0; }));
    EXPECT_EQ (recorder.heard, (juce::uint32) PluginProcessor::allChanges);

    // The recorder is declared after the processor and is destroyed first, so it has to be removed
    // while its address is still valid.
    processor.removeProcessorListener (&recorder);
}

TEST (PluginProcessor, ProgramSwitchStoresAndAppliesUnderTheLocks)
{
    TinyProduct processor (PluginProcessor::BankChunks::anyRoot, 3);
    ASSERT_EQ (processor.getNumPrograms(), 3);
    processor.gain()->setStepIndex (10);
    // The switch first stores step 10 in program 0 and then applies program 2, which was never
    // edited and gives 50. The later edit to 90 is stored the same way when the test goes back to
    // program 0.
    processor.setCurrentProgram (2);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (processor.gain()->getStepIndex(), 50) << "program 2 holds the defaults";
    processor.gain()->setStepIndex (90);
    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.gain()->getStepIndex(), 10) << "program 0 kept its edit";
    processor.setCurrentProgram (2);
    EXPECT_EQ (processor.gain()->getStepIndex(), 90) << "program 2 kept its edit";

    // While a block holds the callback lock, a switch waits for it.
    std::atomic<bool> switched { false };
    // Declared outside the locked block so that it can be joined after the lock is released.
    // Joining it inside would deadlock, as the thread is waiting for that same lock.
    std::thread host;
    {
        const juce::ScopedLock block (processor.getCallbackLock());
        host = std::thread ([&] { processor.setCurrentProgram (1); switched = true; });
        // The condition should still be false when the 100 ms run out. Gain stays at 90, the value
        // of program 2, which shows that no part of the switch was applied early.
        EXPECT_FALSE (krtest::pumpMessagesUntil ([&] { return switched.load(); }, 100));
        EXPECT_EQ (processor.gain()->getStepIndex(), 90);
    }
    host.join();
    EXPECT_TRUE (switched.load());
    EXPECT_EQ (processor.getCurrentProgram(), 1);
}

TEST (ParameterRow, MakesTheParameterItDescribesWithAPrefix)
{
    const ParameterRow row { "Freq", "Freq", "Hz", 17901, 100.0f, 18000.0f, 1000.0f, 1 };
    // No processor takes over this parameter, so the unique_ptr owns what create() returns.
    std::unique_ptr<PluginParameter> p (row.create ("Snapshot2"));
    EXPECT_EQ (p->getParameterID(), "Snapshot2Freq");
    // The prefix goes in front of the name as well as the ID. The argument is the maximum length,
    // and 100 leaves room for the 13 characters.
    EXPECT_EQ (p->getName (100), "Snapshot2Freq");
    EXPECT_EQ (p->getLabel(), "Hz");
    EXPECT_EQ (p->getNumSteps(), 17901);
    EXPECT_FLOAT_EQ (p->getRealValue(), 1000.0f);
}
