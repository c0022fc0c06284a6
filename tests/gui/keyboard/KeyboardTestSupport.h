#pragma once

#include <core/MidiControllerState.h>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace krtest
{
/** Writes down what a juce::MidiKeyboardState is told, as "on 72 1 0.50" and
    "off 72 1". */
struct NoteRecorder : juce::MidiKeyboardState::Listener
{
    explicit NoteRecorder (juce::MidiKeyboardState& s) : state (s) { state.addListener (this); }
    ~NoteRecorder() override { state.removeListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ("on " + std::to_string (note) + " " + std::to_string (channel));
        velocities.push_back (velocity);
    }

    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        events.push_back ("off " + std::to_string (note) + " " + std::to_string (channel));
    }

    juce::MidiKeyboardState& state;
    std::vector<std::string> events;
    std::vector<float> velocities;
};

/** The values of one kind of queued controller message (pitch bend 0..16383,
    controller values, channel pressure), as the next block receives them; the
    queue is emptied. */
inline std::vector<int> drainValues (MidiControllerState& state, const char* kind)
{
    juce::MidiBuffer buffer;
    state.processNextMidiBuffer (buffer, 512, true);
    std::vector<int> values;
    const std::string k (kind);
    for (const auto metadata : buffer)
    {
        const auto m = metadata.getMessage();
        if (k == "bend" && m.isPitchWheel())
            values.push_back (m.getPitchWheelValue());
        else if (k == "modulation" && m.isControllerOfType (1))
            values.push_back (m.getControllerValue());
        else if (k == "sustain" && m.isControllerOfType (64))
            values.push_back (m.getControllerValue());
        else if (k == "pressure" && m.isChannelPressure())
            values.push_back (m.getChannelPressureValue());
    }
    return values;
}

/** Stands in for a component's buffered image and counts the repaint requests
    that reach it (each repaint() invalidates the cache). */
struct RepaintCounter : juce::CachedComponentImage
{
    int* count;
    explicit RepaintCounter (int& c) : count (&c) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++*count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++*count; return false; }
    void releaseResources() override {}
};
} // namespace krtest
