// The on-screen controller messages, read back as the bytes a real
// MidiControllerState queues for the audio thread.
#include <gui/keyboard/MidiControllerMessages.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace mcm = MidiControllerMessages;

namespace
{
// The queued messages' bytes, as the next audio block receives them.
std::vector<std::vector<int>> drain (MidiControllerState& state)
{
    juce::MidiBuffer buffer;
    // The buffer goes in empty, so the bytes that come out are those the state had queued. The
    // call also empties the queue, which is why a test can drain one batch, send more and drain
    // again.
    state.processNextMidiBuffer (buffer, 256, true);
    std::vector<std::vector<int>> messages;
    for (const auto metadata : buffer)
    {
        std::vector<int> bytes;
        for (int i = 0; i < metadata.numBytes; ++i)
            bytes.push_back (metadata.data[i]);
        messages.push_back (bytes);
    }
    return messages;
}
} // namespace

TEST (MidiControllerMessages, PitchBendBytes)
{
    struct Case
    {
        float value;
        int lsb, msb;
    };
    // 8192 = 64 * 128; 16383 = 127 * 128 + 127; clamped outside 0..1.
    const Case cases[] = { { 0.5f, 0, 64 }, { 1.0f, 127, 127 }, { 0.0f, 0, 0 }, { 1.7f, 127, 127 }, { -0.3f, 0, 0 }, { 0.75f, 0, 96 } };
    for (const auto& c : cases)
    {
        MidiControllerState state;
        // Start away from every case's value so each one is a change.
        juce::MidiBuffer host;
        host.addEvent (juce::MidiMessage::pitchWheel (3, 1000), 0);
        // The host message changes the stored bend but is not queued for sending, so the drain
        // below finds exactly one message.
        state.processNextMidiBuffer (host, 16, false);

        EXPECT_TRUE (mcm::sendPitchBend (state, 3, c.value)) << c.value;
        const auto messages = drain (state);
        ASSERT_EQ (messages.size(), 1u) << c.value;
        // 0xE2 is the pitch wheel status 0xE0 plus the channel counted from zero, so channel 3
        // gives 2. The low seven bits come first: 0.75 * 16384 = 12288 = 96 * 128, which is 0 and
        // then 96.
        EXPECT_EQ (messages[0], (std::vector<int> { 0xE2, c.lsb, c.msb })) << c.value;
        // Reading divides by 16384 while sending stops at 16383, so a full bend reads back as
        // about 0.99994, and the centre 8192 as exactly 0.5.
        EXPECT_NEAR (mcm::getPitchBend (state, 3), (float) (c.lsb + 128 * c.msb) / 16384.0f, 1.0e-6f);
    }
}

TEST (MidiControllerMessages, ModulationSustainAndPressureBytes)
{
    MidiControllerState state;
    EXPECT_TRUE (mcm::sendModulation (state, 1, 0.5f)); // 63.5 rounds up
    EXPECT_TRUE (mcm::sendSustain (state, 1, true));
    EXPECT_TRUE (mcm::sendChannelPressure (state, 1, 1.0f));
    EXPECT_TRUE (mcm::sendSustain (state, 1, false));
    const auto messages = drain (state);
    // The messages keep the order of the calls, with both pedal messages present and the pressure
    // between them. Pedal down is sent as 64, the lowest value MIDI counts as on. Channel pressure
    // has a single data byte.
    const std::vector<std::vector<int>> expected = { { 0xB0, 1, 64 }, { 0xB0, 64, 64 }, { 0xD0, 127 }, { 0xB0, 64, 0 } };
    EXPECT_EQ (messages, expected);

    EXPECT_NEAR (mcm::getModulation (state, 1), 64.0f / 127.0f, 1.0e-6f);
    EXPECT_NEAR (mcm::getChannelPressure (state, 1), 1.0f, 1.0e-6f);
    EXPECT_FALSE (mcm::getSustain (state, 1));
}

TEST (MidiControllerMessages, PressureBelowHalfAStepSendsZero)
{
    MidiControllerState state;
    // The stored pressure has to be above zero first, because sending a value equal to the stored
    // one returns false and queues nothing.
    ASSERT_TRUE (mcm::sendChannelPressure (state, 1, 0.5f));
    drain (state);
    // 0.003 * 127 = 0.38 rounds to 0; 0.004 * 127 = 0.51 rounds to 1.
    EXPECT_TRUE (mcm::sendChannelPressure (state, 1, 0.003f));
    EXPECT_TRUE (mcm::sendChannelPressure (state, 1, 0.004f));
    EXPECT_EQ (drain (state), (std::vector<std::vector<int>> { { 0xD0, 0 }, { 0xD0, 1 } }));
}

TEST (MidiControllerMessages, ChannelsOutsideTheRangeSendOnTheEndChannels)
{
    MidiControllerState state;
    EXPECT_TRUE (mcm::sendSustain (state, 0, true));
    EXPECT_TRUE (mcm::sendSustain (state, 17, true));
    EXPECT_TRUE (mcm::sendModulation (state, -5, 1.0f));
    EXPECT_EQ (drain (state), (std::vector<std::vector<int>> { { 0xB0, 64, 64 }, { 0xBF, 64, 64 }, { 0xB0, 1, 127 } }));

    EXPECT_TRUE (mcm::getSustain (state, 1));
    EXPECT_TRUE (mcm::getSustain (state, 16));
    // Reading does not clamp the channel as sending does. Channels 0 and 17 give false or 0
    // although the pedal is down on 1 and 16, and even the bend reads 0 there, not its centre 0.5.
    for (int channel : { 0, 17 })
    {
        EXPECT_FALSE (mcm::getSustain (state, channel));
        EXPECT_EQ (mcm::getModulation (state, channel), 0.0f);
        EXPECT_EQ (mcm::getPitchBend (state, channel), 0.0f);
        EXPECT_EQ (mcm::getChannelPressure (state, channel), 0.0f);
    }
}

TEST (MidiControllerMessages, TheSameValueTwiceQueuesOnce)
{
    MidiControllerState state;
    EXPECT_TRUE (mcm::sendPitchBend (state, 2, 0.25f));
    EXPECT_FALSE (mcm::sendPitchBend (state, 2, 0.25f));
    EXPECT_EQ (drain (state).size(), 1u);
    EXPECT_FALSE (mcm::sendPitchBend (state, 2, 0.25f)) << "a drained queue keeps the stored value";
    EXPECT_TRUE (drain (state).empty());
}

TEST (MidiControllerMessages, NaNSendsTheLowEnd)
{
    MidiControllerState state;
    // Starting from 127 makes the 0 sent for NaN a change; with 0 already stored nothing would be
    // queued.
    mcm::sendModulation (state, 1, 1.0f);
    drain (state);
    EXPECT_TRUE (mcm::sendModulation (state, 1, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (drain (state), (std::vector<std::vector<int>> { { 0xB0, 1, 0 } }));
}
