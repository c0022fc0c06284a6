// Every product driven through the processor base alone: the surface the
// editors and the chrome are written against must behave the same for all four.
#include <bandeon/BandeonProcessor.h>
#include <bassoria/BassoriaProcessor.h>
#include <larynth/LarynthProcessor.h>
#include <phasoscope/PhasoscopeProcessor.h>

#include <common/HostAbuse.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
// What a listener heard, bit by bit.
struct ChangeRecorder : PluginProcessor::Listener
{
    // Bits are ORed in, not overwritten, so after several notifications a test can still show that
    // one kind of change arrived and that another did not.
    void processorChanged (PluginProcessor&, juce::uint32 changes) override
    {
        heard |= changes;
        ++calls;
    }

    juce::uint32 heard = 0;
    // Counted apart from the bits, so a test can wait for the first notification, or show that
    // none came, without knowing which bits to expect.
    int calls = 0;
};

// Declared but not defined: a product added to the type list without its own specialisation fails
// to compile where a test reads its counts, instead of running with made-up ones.
template <typename Product>
struct ProductTraits;

// The parameter counts are the products' published tables; the channel count
// is what a host gives the main bus by default.
template <>
struct ProductTraits<BassoriaProcessor>
{
    static constexpr int numParameters = 557;
    static constexpr int numChannels = 2;
};
template <>
struct ProductTraits<BandeonProcessor>
{
    static constexpr int numParameters = 297;
    static constexpr int numChannels = 2;
};
template <>
struct ProductTraits<LarynthProcessor>
{
    static constexpr int numParameters = 182;
    static constexpr int numChannels = 2;
};
template <>
struct ProductTraits<PhasoscopeProcessor>
{
    static constexpr int numParameters = 7;
    static constexpr int numChannels = 2;
};

template <typename Product>
class ProcessorBase : public ::testing::Test
{
protected:
    // Returns the product behind a base pointer, so the test bodies can call only what
    // PluginProcessor itself declares.
    static std::unique_ptr<PluginProcessor> make() { return std::make_unique<Product>(); }

    // A parameter that every product stores per program: the last slot whose
    // default is not its last step, moved to another step.
    static PluginParameter* someStoredParameter (PluginProcessor& p)
    {
        // Searches downwards and stops at the first parameter with more than two steps. At least
        // steps 0, 1 and 2 then exist, which the callers rely on when they move it to step 1 or 2.
        for (int slot = p.getNumParameterSlots() - 1; slot >= 0; --slot)
            if (auto* parameter = p.getParameterForSlot (slot))
                if (parameter->getNumSteps() > 2)
                    return parameter;
        return p.getParameterForSlot (0);
    }
};

using Products = ::testing::Types<BassoriaProcessor, BandeonProcessor, LarynthProcessor, PhasoscopeProcessor>;
// Must stand before the TYPED_TESTs below. Each of them is then instantiated once per product,
// with the product as TypeParam.
TYPED_TEST_SUITE (ProcessorBase, Products);

TYPED_TEST (ProcessorBase, FindsEveryParameterByIdentifierAndNothingElse)
{
    auto processor = this->make();
    const auto& list = processor->getParameters();
    ASSERT_EQ (list.size(), ProductTraits<TypeParam>::numParameters);
    EXPECT_EQ (processor->getNumParameterSlots(), ProductTraits<TypeParam>::numParameters);

    // The set folds equal pointers together, so two slots that shared a parameter would leave it
    // smaller than the list. A null slot would count as one entry here, hence the separate check
    // for nullptr further down.
    std::set<PluginParameter*> bySlot;
    for (auto* parameter : list)
    {
        // The host-facing list holds JUCE base pointers. The cast shows that each entry is the
        // project's own stepped type, which the identifier lookup must return as the very same
        // object.
        auto* stepped = dynamic_cast<PluginParameter*> (parameter);
        ASSERT_NE (stepped, nullptr);
        EXPECT_EQ (processor->findParameter (stepped->getParameterID()), stepped) << stepped->getParameterID();
    }
    for (int slot = 0; slot < processor->getNumParameterSlots(); ++slot)
        bySlot.insert (processor->getParameterForSlot (slot));
    EXPECT_EQ ((int) bySlot.size(), list.size()) << "every slot holds a different parameter";
    EXPECT_EQ (bySlot.count (nullptr), 0u);

    EXPECT_EQ (processor->findParameter ("NoSuchParameter"), nullptr);
    EXPECT_EQ (processor->findParameter (""), nullptr);
    // Identifiers are case-sensitive, as program files store them.
    EXPECT_EQ (processor->findParameter (processor->getParameterForSlot (0)->getParameterID().toUpperCase() + "x"), nullptr);
    // The nearest indices outside the range on either side: slots run from 0 to list.size() - 1,
    // and both neighbours must give null.
    EXPECT_EQ (processor->getParameterForSlot (-1), nullptr);
    EXPECT_EQ (processor->getParameterForSlot (list.size()), nullptr);
}

TYPED_TEST (ProcessorBase, StateSavedThroughTheBaseLoadsIntoAFreshInstance)
{
    // These outlive the block below. The source processor is destroyed at the end of that block,
    // so the targets can get the values from the chunks and not from a live source.
    juce::MemoryBlock bank, current;
    juce::String identifier;
    juce::uint16 savedStep = 0;
    {
        auto source = this->make();
        auto* parameter = this->someStoredParameter (*source);
        // The identifier is kept, not the pointer, because the parameter dies with its processor
        // and each target has its own parameter of that name.
        identifier = parameter->getParameterID();
        // Picks a step that differs from the current one: 1 becomes 2, and 0, 5 or anything else
        // becomes 1. Without a real change the load could not be told from a fresh default.
        savedStep = (juce::uint16) (parameter->getStepIndex() == 1 ? 2 : 1);
        ASSERT_TRUE (parameter->setStepIndex (savedStep));
        // The new name goes into both chunks, the whole bank and the single program, and is looked
        // for after either load.
        source->changeProgramName (source->getCurrentProgram(), "Through the base");
        source->getStateInformation (bank);
        source->getCurrentProgramStateInformation (current);
    }
    ASSERT_GT (bank.getSize(), 0u);
    ASSERT_GT (current.getSize(), 0u);

    for (auto* chunk : { &bank, &current })
    {
        // A new target per chunk, so the single-program load cannot pass on values left by the
        // bank load.
        auto target = this->make();
        ChangeRecorder recorder;
        target->addProcessorListener (&recorder);
        if (chunk == &bank)
            target->setStateInformation (chunk->getData(), (int) chunk->getSize());
        else
            target->setCurrentProgramStateInformation (chunk->getData(), (int) chunk->getSize());

        EXPECT_EQ (target->findParameter (identifier)->getStepIndex(), savedStep) << identifier;
        EXPECT_EQ (target->getProgramName (target->getCurrentProgram()), "Through the base");
        // The notification comes through the message loop, so the test has to pump until it
        // arrives before it looks at the bits.
        EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return recorder.calls > 0; }));
        EXPECT_NE (recorder.heard & PluginProcessor::stateChange, 0u);
        EXPECT_EQ (recorder.heard & PluginProcessor::latencyChange, 0u);
        // The recorder is a local declared after the processor and is destroyed first, so it has
        // to be taken off the listener list before the scope ends.
        target->removeProcessorListener (&recorder);
    }
}

TYPED_TEST (ProcessorBase, RefusedChunksChangeNothingButStillTellTheEditor)
{
    auto processor = this->make();
    auto* parameter = this->someStoredParameter (*processor);
    const auto before = parameter->getStepIndex();

    ChangeRecorder recorder;
    processor->addProcessorListener (&recorder);

    // No data at all: nothing, and no message.
    processor->setStateInformation (nullptr, 10);
    // The other form of no data: a valid pointer with size 0, after the null pointer with size 10.
    processor->setCurrentProgramStateInformation ("x", 0);
    // Silence cannot be awaited by a condition, so the loop runs for a fixed 30 ms, which gives a
    // wrongly posted message time to arrive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (recorder.calls, 0);

    const char junk[] = "\x78\x9c not a chunk at all";
    // Unlike the empty calls above, this one carries bytes. It is refused, so the parameter keeps
    // its step, yet the listener still hears a state change.
    processor->setStateInformation (junk, (int) sizeof (junk));
    EXPECT_EQ (parameter->getStepIndex(), before);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return recorder.calls > 0; }));
    EXPECT_NE (recorder.heard & PluginProcessor::stateChange, 0u);
    processor->removeProcessorListener (&recorder);
}

TYPED_TEST (ProcessorBase, ProgramCallsStayInRangeAndSayWhatChanged)
{
    auto processor = this->make();
    const int numPrograms = processor->getNumPrograms();
    ASSERT_GE (numPrograms, 1);
    EXPECT_TRUE (juce::isPositiveAndBelow (processor->getCurrentProgram(), numPrograms));

    ChangeRecorder recorder;
    processor->addProcessorListener (&recorder);

    const int start = processor->getCurrentProgram();
    // An index past the end and a negative one must both leave the current program where it was,
    // and the name of a program out of range reads as an empty string.
    processor->setCurrentProgram (numPrograms + 3);
    processor->setCurrentProgram (-1);
    EXPECT_EQ (processor->getCurrentProgram(), start);
    EXPECT_EQ (processor->getProgramName (numPrograms + 3), juce::String());

    processor->changeProgramName (start, "Renamed");
    EXPECT_EQ (processor->getProgramName (start), "Renamed");
    // Waits for the program bit itself, not for any call, and then checks that a rename is not
    // also announced as a state or latency change.
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return (recorder.heard & PluginProcessor::programChange) != 0; }));
    EXPECT_EQ (recorder.heard & (PluginProcessor::stateChange | PluginProcessor::latencyChange), 0u);

    // A product with a single program has nothing to switch to, so this part is skipped for it.
    if (numPrograms > 1)
    {
        // Switching keeps the edits of the program left behind.
        auto* parameter = this->someStoredParameter (*processor);
        const auto edited = (juce::uint16) (parameter->getStepIndex() == 1 ? 2 : 1);
        parameter->setStepIndex (edited);
        // The modulo wraps from the last program to the first: with 8 programs, 7 is followed by
        // 0. With two or more programs the result differs from start.
        const int other = (start + 1) % numPrograms;
        processor->setCurrentProgram (other);
        EXPECT_EQ (processor->getCurrentProgram(), other);
        processor->setCurrentProgram (start);
        // The parameter object is the same for all programs and shows the current one's value, so
        // the edit has to be stored on leaving and brought back on return.
        EXPECT_EQ (parameter->getStepIndex(), edited);
    }
    processor->removeProcessorListener (&recorder);
}

TYPED_TEST (ProcessorBase, LatencyRequestedFromTheAudioSideReachesTheHostOnTheMessageThread)
{
    auto processor = this->make();
    const int original = processor->getLatencySamples();

    ChangeRecorder recorder;
    processor->addProcessorListener (&recorder);

    std::thread audioSide ([&] { processor->requestLatencyReport (original + 321); });
    // Joining first makes sure that the request has been made. The message loop has not run since,
    // so the host-visible latency must still be the old one and the report must be pending.
    audioSide.join();
    EXPECT_EQ (processor->getLatencySamples(), original) << "nothing is told from the requesting thread";
    EXPECT_TRUE (processor->isLatencyReportPending());

    // The pending flag clears once the message thread has handled the report. The listener's
    // notification is waited for separately, as it may come later.
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! processor->isLatencyReportPending(); }));
    EXPECT_EQ (processor->getLatencySamples(), original + 321);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return (recorder.heard & PluginProcessor::latencyChange) != 0; }));
    EXPECT_EQ (recorder.heard & PluginProcessor::stateChange, 0u);
    processor->removeProcessorListener (&recorder);
}

// A host deactivates a plug-in and then tears it down on its own thread: a
// report still waiting for the message thread must not reach the host then.
TYPED_TEST (ProcessorBase, AfterReleaseResourcesNoLatencyIsToldUntilThePlugInIsPreparedAgain)
{
    auto processor = this->make();
    // In JUCE prepareToPlay does not itself record the rate and block size in the processor, so
    // they are set first, in the order a plug-in wrapper uses.
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    const int prepared = processor->getLatencySamples();

    std::thread audioSide ([&] { processor->requestLatencyReport (prepared + 321); });
    audioSide.join();
    processor->releaseResources();
    // Releasing drops the report that the other thread had left pending.
    EXPECT_FALSE (processor->isLatencyReportPending());
    processor->requestLatencyReport (prepared + 654);
    // Called directly instead of through the message loop, so that even a handler which does run
    // after the release is shown to tell the host nothing.
    processor->handlePendingLatencyReport();
    EXPECT_EQ (processor->getLatencySamples(), prepared) << "told after the host released the plug-in";

    // Preparing tells the product's own latency and lets requests through again.
    processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor->getLatencySamples(), prepared);
    processor->requestLatencyReport (prepared + 99);
    processor->handlePendingLatencyReport();
    EXPECT_EQ (processor->getLatencySamples(), prepared + 99);
    processor->releaseResources();
}

TYPED_TEST (ProcessorBase, EditorShowingFlagIsHeldAndBlocksRunEitherWay)
{
    auto processor = this->make();
    EXPECT_FALSE (processor->isEditorShowing());

    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    for (const bool showing : { true, false, true })
    {
        processor->setEditorShowing (showing);
        EXPECT_EQ (processor->isEditorShowing(), showing);
        // Built anew on each pass because processBlock works in place, so a second pass would
        // otherwise start from processed audio.
        juce::AudioBuffer<float> buffer (ProductTraits<TypeParam>::numChannels, 256);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.25f * std::sin (0.05f * (float) i));
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        EXPECT_TRUE (krtest::allFinite (buffer));
    }
    processor->releaseResources();
}
} // namespace
