#pragma once

// The stereo signals the phase-scope tests play through the processor: the
// 440/554 Hz sine pair at -6 dBFS with white noise at -26 dBFS, full-scale
// white noise, or digital silence. Seeded, so the same calls give the same
// samples.
#include <phasoscope/PhasoscopeProcessor.h>

#include <cmath>

namespace phasoscopetest
{
enum class Signal
{
    sinePair,
    fullScaleNoise,
    silence
};

class StereoTestSignal
{
public:
    StereoTestSignal (double sampleRateToUse, int seed) : sampleRate (sampleRateToUse), random (seed) {}

    /** Plays samples through the processor's block callback, 512 at most at a time. */
    void play (PhasoscopeProcessor& processor, Signal signal, int samples)
    {
        for (int done = 0; done < samples; done += 512)
        {
            const int count = juce::jmin (512, samples - done);
            block.setSize (2, count, false, false, true);
            for (int i = 0; i < count; ++i)
            {
                float l = 0.0f, r = 0.0f;
                if (signal == Signal::fullScaleNoise)
                {
                    l = random.nextFloat() * 2.0f - 1.0f;
                    r = random.nextFloat() * 2.0f - 1.0f;
                }
                else if (signal == Signal::sinePair)
                {
                    const double t = (double) sampleCount++ / sampleRate;
                    l = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
                    r = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 554.0 * t) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
                }
                block.setSample (0, i, l);
                block.setSample (1, i, r);
            }
            processor.processBlock (block, midi);
        }
    }

private:
    double sampleRate;
    juce::Random random;
    juce::int64 sampleCount = 0;
    juce::AudioBuffer<float> block { 2, 512 };
    juce::MidiBuffer midi;
};
} // namespace phasoscopetest
