#pragma once

// Calls hosts are known to make out of the usual order: a block before any
// preparation, blocks larger than prepared, a rate change between blocks,
// empty and channel-less buffers, blocks after releaseResources. The processor
// must survive all of them and only ever put finite samples out.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace krtest
{
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

inline void abuseLikeAHost (juce::AudioProcessor& processor, int numChannels)
{
    juce::Random random (99);
    juce::MidiBuffer midi;
    const auto runBlock = [&] (int channels, int samples, const char* what)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        midi.clear();
        if (samples > 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (allFinite (buffer)) << what;
    };

    runBlock (numChannels, 256, "a block before any preparation");

    processor.setRateAndBufferSizeDetails (44100.0, 64);
    processor.prepareToPlay (44100.0, 64);
    runBlock (numChannels, 4096, "a block 64 times larger than prepared");
    runBlock (numChannels, 0, "an empty block");
    runBlock (0, 128, "a buffer without channels");

    processor.setRateAndBufferSizeDetails (384000.0, 512);
    processor.prepareToPlay (384000.0, 512);
    runBlock (numChannels, 512, "after preparing for 384 kHz");
    processor.setRateAndBufferSizeDetails (22050.0, 17);
    processor.prepareToPlay (22050.0, 17);
    runBlock (numChannels, 17, "after preparing for 22.05 kHz");

    processor.releaseResources();
    runBlock (numChannels, 300, "a block after releaseResources");
    processor.releaseResources();
    processor.reset();
    runBlock (numChannels, 300, "a block after a second release and a reset");
}

/** Host automation gone wild: every parameter jumps to a random value before
    each block (the host's own setValue, as automation arrives), at odd block
    sizes. Only finite samples may come out. */
inline void automateEverything (juce::AudioProcessor& processor, int numChannels, int numBlocks, double sampleRate = 48000.0)
{
    juce::Random random (7);
    processor.setRateAndBufferSizeDetails (sampleRate, 512);
    processor.prepareToPlay (sampleRate, 512);
    juce::MidiBuffer midi;
    const int sizes[] = { 512, 1, 31, 256, 97 };
    for (int block = 0; block < numBlocks; ++block)
    {
        for (auto* parameter : processor.getParameters())
        {
            // Extremes are the likeliest to break something, so they come often.
            const int pick = random.nextInt (4);
            parameter->setValue (pick == 0 ? 0.0f : (pick == 1 ? 1.0f : random.nextFloat()));
        }
        const int samples = sizes[block % 5];
        juce::AudioBuffer<float> buffer (numChannels, samples);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (72), (juce::uint8) (1 + random.nextInt (127))), 0);
        processor.processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
    }
}
} // namespace krtest
