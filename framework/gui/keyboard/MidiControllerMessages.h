#pragma once

#include <core/MidiControllerState.h>

/** The controller messages of the on-screen keyboard strip, sent into the
    processor's MidiControllerState, and the stored values read back for display.

    Each sender builds one MIDI message on channel c (c below 1 is sent on
    channel 1, above 16 on channel 16), applies it under the state's lock with
    queueing for the audio thread and returns true when the stored value changed;
    an unchanged value queues nothing. The getters take no lock and return the
    value at rest (0, or false) for a channel outside 1..16. Senders run on the
    message thread.
*/
namespace MidiControllerMessages
{
bool sendPitchBend (MidiControllerState& state, int channel, float value);
bool sendModulation (MidiControllerState& state, int channel, float value);
bool sendSustain (MidiControllerState& state, int channel, bool on);
bool sendChannelPressure (MidiControllerState& state, int channel, float value);

/** Stored pitch bend / 16384 (0.5 at rest). */
float getPitchBend (const MidiControllerState& state, int channel);

/** Stored modulation wheel / 127. */
float getModulation (const MidiControllerState& state, int channel);

/** The stored sustain flag. */
bool getSustain (const MidiControllerState& state, int channel);

/** Stored channel pressure / 127. */
float getChannelPressure (const MidiControllerState& state, int channel);
} // namespace MidiControllerMessages
