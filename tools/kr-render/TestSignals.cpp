/*
 * Turns a short text such as "sine:1000:-6" into samples, and writes a fixed bass phrase as MIDI.
 * generate splits the text at its colons, clears the caller's buffer and fills it in the branch
 * that matches the first part; the buffer's own size sets the length and the channel count.
 * isSignal looks only at the text before the first colon, so it accepts "sine", which generate
 * then refuses for want of a frequency. The names listed there and the branches in generate have
 * to be kept in step. No state is held between calls, so equal arguments give equal results.
 */
#include "TestSignals.h"

#include <cmath>

namespace kr::render
{
bool TestSignals::generate (const juce::String& description,
                            juce::AudioBuffer<float>& buffer,
                            double sampleRate,
                            juce::String& errorMessage)
{
    const auto parts = juce::StringArray::fromTokens (description, ":", "");
    const auto kind = parts[0].trim().toLowerCase();
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    // The level part is optional: "sine:1000" gives two parts, so index 2 falls back to -6 dB, a
    // gain of about 0.5. A part that is present but not a number reads as 0 dB, which is full
    // scale.
    const auto gainFrom = [&] (int index, float defaultDb)
    {
        return juce::Decibels::decibelsToGain (parts.size() > index ? parts[index].getFloatValue() : defaultDb);
    };

    // The branches rely on this: "silence" needs nothing more, the impulse writes one sample per
    // channel among zeros, and a refused text leaves no old audio behind.
    buffer.clear();
    if (kind == "sine" || kind == "square")
    {
        if (parts.size() < 2 || parts[1].getDoubleValue() <= 0.0)
        {
            errorMessage = "A " + kind + " needs a frequency, e.g. " + kind + ":1000";
            return false;
        }
        const double frequency = parts[1].getDoubleValue();
        const float gain = gainFrom (2, -6.0f);
        for (int i = 0; i < numSamples; ++i)
        {
            // The phase counts in cycles and comes from the sample index, not from a running sum,
            // so rounding errors do not pile up. For 1000 Hz at 48 kHz, sample 12 gives 0.25 (the
            // sine's peak) and sample 24 gives 0.5, where the square turns negative.
            const double phase = std::fmod (frequency * i / sampleRate, 1.0);
            const float value = kind == "sine" ? (float) std::sin (juce::MathConstants<double>::twoPi * phase)
                                               : (phase < 0.5 ? 1.0f : -1.0f);
            for (int c = 0; c < numChannels; ++c)
                buffer.setSample (c, i, gain * value);
        }
        return true;
    }
    if (kind == "noise")
    {
        const float gain = gainFrom (1, -12.0f);
        // The fixed seed makes the noise repeatable. One generator runs on from channel to
        // channel, so the channels differ from each other.
        juce::Random random (12345);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, gain * (2.0f * random.nextFloat() - 1.0f));
        return true;
    }
    if (kind == "impulse")
    {
        for (int c = 0; c < numChannels && numSamples > 0; ++c)
            buffer.setSample (c, 0, 1.0f);
        return true;
    }
    if (kind == "silence")
        return true;
    if (kind == "dc")
    {
        const float level = parts.size() > 1 ? parts[1].getFloatValue() : 0.5f;
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, numSamples);
        return true;
    }
    if (kind == "sweep")
    {
        const float gain = gainFrom (1, -6.0f);
        const double duration = numSamples / sampleRate;
        const double k = std::log (20000.0 / 20.0);
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / sampleRate;
            // This is the integral of the frequency 20 * exp (t / duration * k), which keeps the
            // phase continuous while the pitch rises. It starts at 20 Hz, passes about 632 Hz
            // halfway and nears 20 kHz at the end, whatever the buffer's length.
            const double phase = 20.0 * duration / k * (std::exp (t / duration * k) - 1.0);
            const float value = gain * (float) std::sin (juce::MathConstants<double>::twoPi * phase);
            for (int c = 0; c < numChannels; ++c)
                buffer.setSample (c, i, value);
        }
        return true;
    }

    if (kind == "kick")
    {
        // A key signal for side-chain ducking: a drum-like thump (a sine
        // falling from 150 to 50 Hz under a 60 ms decay) on every beat.
        const double bpm = parts.size() > 1 && parts[1].getDoubleValue() > 0.0 ? parts[1].getDoubleValue() : 120.0;
        const float gain = gainFrom (2, -3.0f);
        const double beatSeconds = 60.0 / bpm;
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = std::fmod (i / sampleRate, beatSeconds);
            // The integral of 50 + 100 * exp (-t / 0.03) Hz: 150 Hz at the hit, about 87 Hz after
            // 30 ms. As t restarts on each beat, so does the phase, and every thump begins at
            // zero.
            const double phase = 50.0 * t + 100.0 * 0.03 * (1.0 - std::exp (-t / 0.03));
            const float value = gain * (float) (std::exp (-t / 0.06) * std::sin (juce::MathConstants<double>::twoPi * phase));
            for (int c = 0; c < numChannels; ++c)
                buffer.setSample (c, i, value);
        }
        return true;
    }

    errorMessage = "Unknown signal \"" + description + "\" (sine:F, square:F, noise, impulse, silence, dc, sweep, kick)";
    return false;
}

bool TestSignals::isSignal (const juce::String& description)
{
    const auto kind = description.upToFirstOccurrenceOf (":", false, false).trim().toLowerCase();
    return juce::StringArray { "sine", "square", "noise", "impulse", "silence", "dc", "sweep", "kick" }.contains (kind);
}

juce::MidiBuffer TestSignals::demoPhrase (double sampleRate, double seconds, int channel)
{
    // Eighth notes at 120 BPM: a root-fifth-octave bass figure over A, F, C, G.
    static const int notes[] = { 33, 33, 45, 33, 40, 33, 43, 45,
                                 29, 29, 41, 29, 36, 29, 39, 41,
                                 36, 36, 48, 36, 43, 36, 46, 48,
                                 31, 31, 43, 31, 38, 43, 41, 40 };
    const double stepSeconds = 0.25;
    const double gateSeconds = 0.2;

    juce::MidiBuffer midi;
    const auto limit = (int) std::floor (seconds * sampleRate);
    for (int step = 0;; ++step)
    {
        const auto on = (int) std::round (step * stepSeconds * sampleRate);
        const auto off = (int) std::round ((step * stepSeconds + gateSeconds) * sampleRate);
        // The only way out of the loop. With a limit of 0 it leaves at step 0 and the buffer stays
        // empty.
        if (on >= limit)
            break;
        const int note = notes[step % (int) std::size (notes)];
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (step % 4 == 0 ? 112 : 96)), on);
        // A note that would outlast the phrase is ended on its last sample so that it cannot hang.
        // With 0.8 s at 48 kHz, step 3 starts at 36000 and its end moves from 45600 to 38399.
        midi.addEvent (juce::MidiMessage::noteOff (channel, note), juce::jmin (off, limit - 1));
    }
    return midi;
}
} // namespace kr::render
