/*
 * Converts the strip's 0..1 values into raw MIDI bytes, passes them to the controller state, and
 * scales the stored integers back to floats. Values are limited to 0..1 before scaling, so each
 * data byte stays within seven bits.
 */
#include "MidiControllerMessages.h"

#include <algorithm>

namespace MidiControllerMessages
{
namespace
{
bool isChannel (int channel) noexcept
{
    return channel >= 1 && channel <= 16;
}

juce::uint8 statusChannel (int channel) noexcept
{
    // The status byte's low four bits hold the channel counted from 0, so channel 1 becomes 0 and
    // channel 16 becomes 15.
    return (juce::uint8) std::clamp (channel - 1, 0, 15);
}

float unit (float value) noexcept
{
    // NaN compares false both ways and becomes 0.
    return value >= 0.0f ? std::min (value, 1.0f) : 0.0f;
}

int sevenBit (float value) noexcept
{
    // Adding 0.5 rounds to the nearest step: 0.5 gives 63.5 + 0.5 = 64.
    return std::clamp ((int) (unit (value) * 127.0f + 0.5f), 0, 127);
}

bool apply (MidiControllerState& state, const juce::uint8* bytes, int size)
{
    const juce::MidiMessage message (bytes, size, 0.0);
    const juce::ScopedLock sl (state.lock);
    return state.applyMessage (message, true);
}
} // namespace

bool sendPitchBend (MidiControllerState& state, int channel, float value)
{
    // 0.5 lands exactly on the centre 8192, sent low seven bits first as 0x00, 0x40. 1.0 would
    // give 16384, one more than 14 bits hold, hence the limit of 16383.
    const int v = std::clamp ((int) (unit (value) * 16384.0f + 0.5f), 0, 16383);
    const juce::uint8 bytes[] = { (juce::uint8) (0xE0 + statusChannel (channel)), (juce::uint8) (v & 0x7F),
                                  (juce::uint8) ((v >> 7) & 0x7F) };
    return apply (state, bytes, 3);
}

bool sendModulation (MidiControllerState& state, int channel, float value)
{
    const juce::uint8 bytes[] = { (juce::uint8) (0xB0 + statusChannel (channel)), 1, (juce::uint8) sevenBit (value) };
    return apply (state, bytes, 3);
}

bool sendSustain (MidiControllerState& state, int channel, bool on)
{
    // 64 is the lowest value MIDI receivers read as pedal down.
    const juce::uint8 bytes[] = { (juce::uint8) (0xB0 + statusChannel (channel)), 64, (juce::uint8) (on ? 64 : 0) };
    return apply (state, bytes, 3);
}

bool sendChannelPressure (MidiControllerState& state, int channel, float value)
{
    const juce::uint8 bytes[] = { (juce::uint8) (0xD0 + statusChannel (channel)), (juce::uint8) sevenBit (value) };
    return apply (state, bytes, 2);
}

float getPitchBend (const MidiControllerState& state, int channel)
{
    // The highest bend reads back as 16383 / 16384, just under 1.
    return isChannel (channel) ? (float) state.getPitchBend (channel) / 16384.0f : 0.0f;
}

float getModulation (const MidiControllerState& state, int channel)
{
    return isChannel (channel) ? (float) state.getModulation (channel) / 127.0f : 0.0f;
}

bool getSustain (const MidiControllerState& state, int channel)
{
    return isChannel (channel) && state.getSustain (channel) != 0;
}

float getChannelPressure (const MidiControllerState& state, int channel)
{
    return isChannel (channel) ? (float) std::min (state.getPressure (channel), 127) / 127.0f : 0.0f;
}
} // namespace MidiControllerMessages
