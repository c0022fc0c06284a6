/*
 * Counts heap allocations while an arpeggiator and a synth engine play 200 blocks of 512 samples,
 * and requires the count to stay at zero. Construction, rates, the first wavetable and the buffers
 * are dealt with before counting starts. Each block then sends MIDI through the arpeggiator,
 * splits the rendering at the resulting events and changes settings before the next block.
 */
#include <bassoria/engine/Arpeggiator.h>
#include <bassoria/engine/SynthEngine.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

#include <vector>

TEST (SynthEngineRealtime, NothingIsAllocatedOnTheAudioPath)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();
    SynthEngine engine (5, 1, 3, 1, 2, 1, 16, 1, 2, 2);
    Arpeggiator arp;
    engine.setSampleRate (48000.0f);
    engine.setControlDivider (10);
    engine.setRateFactor (3);
    engine.enableInterpolation();
    engine.setVcoWaveform (0, 0, 1);
    engine.finishPendingTables();
    arp.setNote (0, 0, 10, 0.0, 0.5);
    arp.setNote (1, 12, 10, 0.5, 1.0);
    arp.setEnabled (true);

    std::vector<float> left (512), right (512);
    float* channels[2] = { left.data(), right.data() };
    juce::MidiBuffer midi;
    // Reserved up front so that adding events below does not grow the buffer while allocations are
    // counted.
    midi.ensureSize (1024);

    const krtest::ScopedAllocationCount watch;
    for (int block = 0; block < 200; ++block)
    {
        midi.clear();
        if (block % 10 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block % 24, (juce::uint8) 100), 17);
        if (block % 10 == 5)
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (block - 5) % 24), 300);
        // 120 beats per minute is 2 beats per second, so a position in beats is samples / 24000 at
        // 48 kHz.
        auto& events = arp.process (120.0, block * 512.0 / 24000.0, midi, 512, 48000.0);
        int position = 0;
        for (const auto metadata : events)
        {
            const auto m = metadata.getMessage();
            // Render up to the event before applying it: an event at 17 splits the block into 17
            // and 495 samples.
            engine.render (channels, metadata.samplePosition - position, position);
            position = metadata.samplePosition;
            if (m.isNoteOn())
                engine.handleNote (m.getNoteNumber(), m.getVelocity(), true);
            else if (m.isNoteOff())
                engine.handleNote (m.getNoteNumber(), 0, false);
            else if (m.isAllNotesOff())
                engine.allNotesOff();
        }
        engine.render (channels, 512 - position, position);

        engine.setPitchBend ((float) (block % 7) / 7.0f);
        engine.setLfoFrequency (0, 1.0f + (float) block);
        if (block == 50)
            engine.setVcoWaveform (0, 1, 7);
        if (block == 100)
            engine.setPlayMode (2);
        if (block == 150)
            arp.setLoopLength (2.0);
        if (block == 170)
            engine.reset();
    }
    EXPECT_EQ (watch.count(), 0);
}
