#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kr::render
{
// Built-in inputs for rendering without files.
struct TestSignals
{
    // Parses "sine:FREQ[:DBFS]", "square:FREQ[:DBFS]", "noise[:DBFS]",
    // "impulse", "silence", "dc[:LEVEL]", "sweep[:DBFS]" (20 Hz to 20 kHz,
    // logarithmic) or "kick[:BPM[:DBFS]]" (a drum-like key signal on every
    // beat). Returns false and leaves the buffer empty on an unknown form.
    static bool generate (const juce::String& description,
                          juce::AudioBuffer<float>& buffer,
                          double sampleRate,
                          juce::String& errorMessage);

    // True when the text names one of the signals above (not a file).
    static bool isSignal (const juce::String& description);

    // A short bass phrase: two bars of eighth notes at 120 BPM around A1.
    static juce::MidiBuffer demoPhrase (double sampleRate, double seconds, int channel = 1);
};
} // namespace kr::render
