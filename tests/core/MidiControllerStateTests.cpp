/*
 * Tests the per-channel controller values and the queue that carries messages from the user
 * interface into audio blocks. applyMessage stores a value and reports whether it changed;
 * queueMessage does so with queueing, and processNextMidiBuffer reads the host's events, empties
 * the queue and merges it into the block when asked to. Positions and ages depend on a millisecond
 * clock, so the timing tests pass in their own. The last test runs queueing and blocks on two
 * threads at once.
 */
#include <core/MidiControllerState.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The returned function keeps a pointer to this object, so the clock is declared before the state
// that uses it. The counter is a plain integer and therefore fit for tests on one thread.
struct ManualMilliseconds
{
    juce::uint32 now = 5000;
    MidiControllerState::Clock function()
    {
        return [this] { return now; };
    }
};

// Lists the sample positions in buffer order, which juce::MidiBuffer keeps sorted by time, so one
// comparison checks count, order and places.
std::vector<int> positionsOf (const juce::MidiBuffer& buffer)
{
    std::vector<int> positions;
    for (const auto metadata : buffer)
        positions.push_back (metadata.samplePosition);
    return positions;
}
} // namespace

TEST (MidiControllerState, StartsAtRest)
{
    MidiControllerState state;
    for (int channel = 1; channel <= 16; ++channel)
    {
        // 8192 is the middle of the 14-bit range 0 to 16383, so a wheel at rest does not read as 0
        // like the other controllers.
        EXPECT_EQ (state.getPitchBend (channel), 8192);
        EXPECT_EQ (state.getModulation (channel), 0);
        EXPECT_EQ (state.getSustain (channel), 0);
        EXPECT_EQ (state.getPressure (channel), 0);
    }
    EXPECT_EQ (state.getPitchBend (0), 8192) << "channels outside 1..16 read as at rest";
    EXPECT_EQ (state.getModulation (17), 0);
    EXPECT_EQ (state.getNumQueuedMessages(), 0);
}

TEST (MidiControllerState, MessagesAndTheValuesTheyStore)
{
    using M = juce::MidiMessage;

    struct Case
    {
        juce::MidiMessage message;
        bool accepted;
        int pitchBend, modulation, sustain, pressure; // channel 3 afterwards
        const char* why;
    };

    // The bend 12000 travels as the bytes 96 and 93: 93 * 128 + 96. The pedal is stored as 0 or 1,
    // not as its controller value, so 63 on a fresh state changes nothing and is refused. In the
    // last case 0xB2 is a controller message on channel 3.
    const Case cases[] = {
        { M::pitchWheel (3, 12000), true, 12000, 0, 0, 0, "pitch bend: second byte * 128 + first" },
        { M::pitchWheel (3, 0), true, 0, 0, 0, 0, "lowest bend" },
        { M::controllerEvent (3, 1, 99), true, 8192, 99, 0, 0, "modulation wheel" },
        { M::controllerEvent (3, 64, 64), true, 8192, 0, 1, 0, "pedal down at 64" },
        { M::controllerEvent (3, 64, 63), false, 8192, 0, 0, 0, "63 is pedal up, as stored" },
        { M::controllerEvent (3, 7, 100), false, 8192, 0, 0, 0, "volume is not kept" },
        { M::channelPressureChange (3, 77), true, 8192, 0, 0, 77, "channel pressure" },
        { M::noteOn (3, 60, (juce::uint8) 100), false, 8192, 0, 0, 0, "notes are not kept" },
        { M::midiClock(), false, 8192, 0, 0, 0, "system messages have no channel" },
        { M::pitchWheel (3, 8192), false, 8192, 0, 0, 0, "an unchanged value is no change" },
        { M (0xB2, 1, 200), true, 8192, 127, 0, 0, "data bytes of 128 and more read as 127" },
    };

    for (const auto& c : cases)
    {
        // A fresh state per case makes the return value a comparison with the values at rest,
        // independent of the cases before.
        MidiControllerState state;
        EXPECT_EQ (state.applyMessage (c.message, false), c.accepted) << c.why;
        EXPECT_EQ (state.getPitchBend (3), c.pitchBend) << c.why;
        EXPECT_EQ (state.getModulation (3), c.modulation) << c.why;
        EXPECT_EQ (state.getSustain (3), c.sustain) << c.why;
        EXPECT_EQ (state.getPressure (3), c.pressure) << c.why;
        EXPECT_EQ (state.getNumQueuedMessages(), 0) << "nothing is queued without the flag";
    }
}

TEST (MidiControllerState, ChannelSixteenIsTheLastEntry)
{
    // Channels count from 1, so 16 is the highest index in use; the loop then shows that no
    // neighbouring channel was touched.
    MidiControllerState state;
    EXPECT_TRUE (state.applyMessage (juce::MidiMessage::pitchWheel (16, 100), false));
    EXPECT_EQ (state.getPitchBend (16), 100);
    for (int channel = 1; channel <= 15; ++channel)
        EXPECT_EQ (state.getPitchBend (channel), 8192) << channel;
}

TEST (MidiControllerState, AnUnchangedWheelQueuesNothing)
{
    MidiControllerState state;
    EXPECT_TRUE (state.queueMessage (juce::MidiMessage::controllerEvent (1, 1, 50)));
    EXPECT_FALSE (state.queueMessage (juce::MidiMessage::controllerEvent (1, 1, 50)));
    EXPECT_EQ (state.getNumQueuedMessages(), 1);
}

TEST (MidiControllerState, QueuedMessagesAreSpreadOverTheBlock)
{
    ManualMilliseconds clock;
    MidiControllerState state (clock.function());

    // Three wheel moves over 30 ms land over a block of 512 in proportion:
    // 512 / 31 samples per ms, at 0, 15 and 30 ms.
    state.queueMessage (juce::MidiMessage::controllerEvent (1, 1, 10));
    clock.now += 15;
    state.queueMessage (juce::MidiMessage::controllerEvent (1, 1, 20));
    clock.now += 15;
    state.queueMessage (juce::MidiMessage::controllerEvent (1, 1, 30));

    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 100);
    // The span is 30 ms plus one, which keeps the last message inside the block: 15 * 512 / 31 =
    // 247.7 gives 248 and 30 * 512 / 31 = 495.5 gives 495. The note that was already in the block
    // keeps its place at 100.
    state.processNextMidiBuffer (block, 512, true);

    EXPECT_EQ (positionsOf (block), (std::vector<int> { 0, 100, 248, 495 }));
    EXPECT_EQ (state.getNumQueuedMessages(), 0);

    // The same-millisecond case: all three at sample 0.
    state.queueMessage (juce::MidiMessage::pitchWheel (1, 1));
    // The three bends differ because a repeated value would be refused and never reach the queue.
    state.queueMessage (juce::MidiMessage::pitchWheel (1, 2));
    state.queueMessage (juce::MidiMessage::pitchWheel (1, 3));
    juce::MidiBuffer second;
    state.processNextMidiBuffer (second, 64, true);
    EXPECT_EQ (positionsOf (second), (std::vector<int> { 0, 0, 0 }));

    // A one-sample block puts everything on its only sample.
    clock.now += 1;
    state.queueMessage (juce::MidiMessage::pitchWheel (1, 4));
    clock.now += 100;
    state.queueMessage (juce::MidiMessage::pitchWheel (1, 5));
    juce::MidiBuffer tiny;
    // By the same proportion the second message would fall at 100 * 1 / 101 = 0.99, which rounds
    // to 1, past the end of the block; the position has to be limited to the last sample, 0.
    state.processNextMidiBuffer (tiny, 1, true);
    EXPECT_EQ (positionsOf (tiny), (std::vector<int> { 0, 0 }));
}

TEST (MidiControllerState, HostMidiMovesTheWheelsWithoutBeingQueued)
{
    MidiControllerState state;
    // The queued value 5 must lose to the host's 90 on the same controller, although both are
    // waiting when the block is processed.
    state.queueMessage (juce::MidiMessage::controllerEvent (2, 1, 5));

    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::controllerEvent (2, 1, 90), 10);
    host.addEvent (juce::MidiMessage::channelPressureChange (2, 33), 20);
    host.addEvent (juce::MidiMessage::createSysExMessage ("\x01\x02", 2), 30);
    state.processNextMidiBuffer (host, 256, false);

    EXPECT_EQ (state.getModulation (2), 90);
    EXPECT_EQ (state.getPressure (2), 33);
    EXPECT_EQ (host.getNumEvents(), 3) << "without inject nothing is added";
    EXPECT_EQ (state.getNumQueuedMessages(), 0) << "the queue is emptied also without inject";
}

TEST (MidiControllerState, ABlockOfNoSamplesKeepsTheQueue)
{
    MidiControllerState state;
    state.queueMessage (juce::MidiMessage::pitchWheel (1, 300));

    juce::MidiBuffer empty;
    // With no samples there is no position to place a message at, so the call must leave the queue
    // alone instead of emptying it.
    state.processNextMidiBuffer (empty, 0, true);
    EXPECT_TRUE (empty.isEmpty());
    EXPECT_EQ (state.getNumQueuedMessages(), 1) << "the next real block takes the message";

    state.processNextMidiBuffer (empty, 32, true);
    EXPECT_EQ (empty.getNumEvents(), 1);
}

TEST (MidiControllerState, WithoutBlocksTheQueueHoldsTheLast500Milliseconds)
{
    ManualMilliseconds clock;
    MidiControllerState state (clock.function());

    for (int i = 0; i < 300; ++i)
    {
        // The value alternates between 10 and 11 because an unchanged one would not be queued.
        state.queueMessage (juce::MidiMessage::controllerEvent (1, 1, i % 2 == 0 ? 10 : 11));
        clock.now += 10;
    }

    // The last message came at +2990 ms; those from +2490 on are kept.
    EXPECT_EQ (state.getNumQueuedMessages(), 51);

    // Also across the wrap of the 32-bit millisecond counter.
    clock.now = 0xffffffffu - 100;
    // The counter wraps during the twelfth step: message 9 is stamped 4294967285 and message 11 is
    // stamped 9. The unsigned difference is still 20 ms, whereas a plain comparison of the stamps
    // would take the newer message for the older. As before, 500 ms at one message per 10 ms, both
    // ends included, makes 51.
    MidiControllerState wrapping (clock.function());
    for (int i = 0; i < 100; ++i)
    {
        wrapping.queueMessage (juce::MidiMessage::pitchWheel (1, i));
        clock.now += 10;
    }
    EXPECT_EQ (wrapping.getNumQueuedMessages(), 51);
}

TEST (MidiControllerState, ResetEmptiesTheQueueAndRestsEveryChannel)
{
    MidiControllerState state;
    // One value arrives through the queue and one directly, on different channels, so the reset
    // has to cover both ways in.
    state.queueMessage (juce::MidiMessage::controllerEvent (5, 64, 127));
    state.applyMessage (juce::MidiMessage::pitchWheel (9, 0), false);

    state.reset();
    EXPECT_EQ (state.getNumQueuedMessages(), 0);
    EXPECT_EQ (state.getSustain (5), 0);
    EXPECT_EQ (state.getPitchBend (9), 8192);
}

TEST (MidiControllerState, EveryQueuedMessageReachesABlock)
{
    // The strip queues on one thread while blocks run on another. The clock
    // stands still so a slow machine drops nothing for age.
    MidiControllerState state ([] { return juce::uint32 (1000); });
    std::atomic<bool> done { false };
    // A plain integer is enough: the audio thread alone writes it, and the test reads it after the
    // join.
    int delivered = 0;

    std::thread audioThread ([&] {
        juce::MidiBuffer block;
        block.ensureSize (4096);
        while (! done.load())
        {
            block.clear();
            state.processNextMidiBuffer (block, 64, true);
            delivered += block.getNumEvents();
        }
        // One more block after the flag is seen. A message may be queued after the loop's last
        // block and before done is set, and it would otherwise be missing from the count.
        block.clear();
        state.processNextMidiBuffer (block, 64, true);
        delivered += block.getNumEvents();
    });

    int queued = 0;
    for (int i = 0; i < 2000; ++i)
        if (state.queueMessage (juce::MidiMessage::pitchWheel (1, i % 2 == 0 ? 100 : 200)))
            ++queued;

    done.store (true);
    audioThread.join();

    // The audio thread writes values too (it applies the merged block), so the
    // count of accepted messages is what must come out.
    EXPECT_EQ (delivered, queued);
}
