// The audio-thread paths of the core classes never allocate (counted per
// thread by the shared test allocation counter).
#include <core/CpuLoadMeter.h>
#include <core/DenormController.h>
#include <core/MidiControllerState.h>
#include <core/ParameterUndoManager.h>
#include <core/PluginParameter.h>
#include <core/PositionInfoProcessor.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

using krtest::ScopedAllocationCount;

namespace
{
// Runs a function on a thread of its own (not the message thread, like the
// host's audio thread) and returns how many allocations it made.
template <typename Function>
int allocationsOnAudioThread (Function&& function)
{
    // Starts at -1, a value that neither an expected 0 nor "at least 1" accepts, so a count that
    // was never written can't pass.
    int count = -1;
    std::thread audioThread ([&] {
        // The scope opens inside the new thread, so what std::thread allocates on the calling
        // thread isn't counted.
        ScopedAllocationCount scope;
        function();
        count = scope.count();
    });
    // The join makes the count, written by the other thread, ready to read here.
    audioThread.join();
    return count;
}

// Builds its answer from constants on every call. At the 48000 Hz used below, 4800 samples are the
// reported 0.1 s.
struct FixedPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (128.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (4800);
        info.setTimeInSeconds (0.1);
        info.setPpqPosition (0.2);
        return info;
    }
};
} // namespace

// A control for the other tests: a counter that reported 0 for everything would let them all pass.
TEST (RealTimeSafety, TheCounterSeesAnAllocation)
{
#if KR_COUNT_ALLOCATIONS
    const int count = allocationsOnAudioThread ([] {
        std::vector<int> v (100);
        juce::ignoreUnused (v);
    });
    EXPECT_GE (count, 1);
#else
    GTEST_SKIP() << "allocation counting is off in sanitizer builds";
#endif
}

TEST (RealTimeSafety, HostAutomationWithUndoListeningAllocatesNothing)
{
#if KR_COUNT_ALLOCATIONS
    // Owns the parameters, while the list holds plain pointers to them. Being declared before the
    // undo manager, it is destroyed after it.
    std::vector<std::unique_ptr<PluginParameter>> owned;
    juce::Array<juce::AudioProcessorParameter*> list;
    for (int i = 0; i < 8; ++i)
    {
        owned.push_back (std::make_unique<PluginParameter> ("p" + juce::String (i), "P", "", 1000, 20.0f, 20000.0f, 1000.0f, 1));
        list.add (owned.back().get());
    }
    ParameterUndoManager undo (list);

    const int count = allocationsOnAudioThread ([&] {
        // What a wrapper does for automation inside the audio callback, many
        // times over so the hand-off queue also overflows.
        for (int i = 0; i < 20000; ++i)
        {
            // The rounds go through the 8 parameters in turn, so each one gets 2500 of the 20000.
            auto& p = *owned[(size_t) (i % 8)];
            // Runs from 0 to exactly 1, as i % 1000 reaches at most 999.
            const float v = (float) (i % 1000) / 999.0f;
            p.setValue (v);
            p.sendValueChangedMessageToListeners (v);
            p.beginChangeGesture();
            p.setStepIndex ((juce::uint16) (i % 1000));
            p.endChangeGesture();
            juce::ignoreUnused (p.getRealValue(), p.getStepIndex(), p.getValue());
        }
    });

    EXPECT_EQ (count, 0);
    // Handles the queued changes only after the thread has been joined, on the test's own thread
    // and outside the count.
    undo.processPendingChanges();
#else
    GTEST_SKIP() << "allocation counting is off in sanitizer builds";
#endif
}

TEST (RealTimeSafety, BlockHelpersAllocateNothing)
{
#if KR_COUNT_ALLOCATIONS
    MidiControllerState controllers;
    // Queued before the counted section, so only handing the messages over to the block is
    // measured.
    for (int i = 0; i < 100; ++i)
        controllers.queueMessage (juce::MidiMessage::pitchWheel (1, i * 10));

    juce::MidiBuffer block;
    // Reserves room for the 101 short events in advance, as a MidiBuffer that has to grow would
    // allocate inside the counted section.
    block.ensureSize (8192);
    block.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 3);

    CpuLoadMeter meter;
    PositionInfoProcessor position;
    CDSP::DenormController denormals;
    FixedPlayHead playHead;

    const int count = allocationsOnAudioThread ([&] {
        for (int i = 0; i < 100; ++i)
        {
            denormals.setDenormalModeForBlock();
            meter.beginBlock();
            // Even rounds use the host's position and odd rounds have no play head, so both paths
            // are counted.
            position.updatePositionInfo (i % 2 == 0 ? &playHead : nullptr, 48000.0, 512, 120.0);
            controllers.processNextMidiBuffer (block, 512, true);
            meter.endBlock (48000.0, (juce::uint32) (512 + i % 2));
            denormals.restoreDenormalMode();
        }
    });

    EXPECT_EQ (count, 0);
    // The controller event plus the 100 queued messages. This shows that the messages really
    // reached the block, each just once, although the same block was processed 100 times.
    EXPECT_EQ (block.getNumEvents(), 101);
#else
    GTEST_SKIP() << "allocation counting is off in sanitizer builds";
#endif
}
