// The shifter's sound, held against reference renders: the default program, the settings of the
// benchmarks and tests, sections switched on and off while playing, other rates and block sizes.
// Faster code must still match these within -100 dB of each render's RMS.
#include <common/ReferenceRender.h>

#include <larynth/LarynthProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
juce::File referenceFolder()
{
    // The references are found beside this source file, so the working directory of the run does
    // not matter.
    return krtest::sourceFileNamed (__FILE__).getSiblingFile ("reference");
}

void setReal (LarynthProcessor& p, int offset, float value)
{
    // Writes to snapshot 0 whatever snapshot is selected, which is why the test selects index 0
    // before it runs a case's setup.
    p.getSnapshotParameter (0, offset)->setRealValue (value);
}

void setSection (LarynthProcessor& p, int section, int offset, float value)
{
    // Sections lie one after another, so section 1 starts parametersPerSection places after
    // sectionAOffset, and offset counts from the start of the section.
    setReal (p, LarynthProcessor::sectionAOffset + LarynthProcessor::parametersPerSection * section + offset, value);
}

void enableSection (LarynthProcessor& p, int section, bool on)
{
    setSection (p, section, LarynthProcessor::sectionEnable, on ? 1.0f : 0.0f);
}

// Both sections shifting, formant correction, an equaliser band, section B delayed and
// LFO-modulated so its grains are realigned.
void benchSettings (LarynthProcessor& p)
{
    setReal (p, LarynthProcessor::dryWetMix, 50.0f);
    setReal (p, LarynthProcessor::eqPeqEnable, 1.0f);
    setReal (p, LarynthProcessor::eqPeqGain, 4.0f);
    enableSection (p, 0, true);
    setSection (p, 0, LarynthProcessor::sectionPitchShift, 4.0f);
    setSection (p, 0, LarynthProcessor::sectionFormantCor, 100.0f);
    setSection (p, 0, LarynthProcessor::sectionPan, -40.0f);
    enableSection (p, 1, true);
    setSection (p, 1, LarynthProcessor::sectionPitchShift, -5.0f);
    setSection (p, 1, LarynthProcessor::sectionFormantCor, 50.0f);
    setSection (p, 1, LarynthProcessor::sectionPan, 40.0f);
    setSection (p, 1, LarynthProcessor::sectionDelay, 15.0f);
    setSection (p, 1, LarynthProcessor::sectionLfoWave, 1.0f);
    setSection (p, 1, LarynthProcessor::sectionLfoFreq, 2.0f);
    setSection (p, 1, LarynthProcessor::sectionLfo2Tune, 50.0f);
}

// A 150 Hz buzz with a little noise and a pause: voiced, then silent, then voiced again.
juce::AudioBuffer<float> voiceLikeInput (double rate, int frames)
{
    juce::AudioBuffer<float> source (2, frames);
    // The fixed seed gives each case the same noise sequence on every run, without which a stored
    // render could not be compared.
    juce::Random random (1);
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / rate;
        // A sawtooth from -0.5 up to just under 0.5. At 48000 Hz one period is 320 samples, and
        // sample 160 sits at the zero crossing.
        const float buzz = (float) std::fmod (150.0 * t, 1.0) - 0.5f;
        // Both bounds are exclusive: at 48000 Hz the samples 43201 to 57599 are silent.
        const float gate = (t > 0.9 && t < 1.2) ? 0.0f : 1.0f;
        // The channels share the buzz but draw separate noise values, so they are not identical.
        // The generator also advances during the pause, where the gate only multiplies its value
        // by zero.
        for (int c = 0; c < 2; ++c)
            source.setSample (c, i, gate * (0.3f * buzz + 0.02f * (random.nextFloat() - 0.5f)));
    }
    return source;
}

struct LarynthCase
{
    const char* name;
    // Runs once, before prepareToPlay, so the processor is prepared with the case's settings
    // already in place.
    std::function<void (LarynthProcessor&)> setup;
    // Called before each block with the block's index: changes while playing.
    std::function<void (LarynthProcessor&, int)> perBlock;
    double rate;
    int blockSize;
    // A range in sample frames that is also passed to checkFull. A length of 0 skips that check
    // and leaves only the one on the whole render.
    int fullStart, fullLength;
};
} // namespace

TEST (LarynthReference, SettingsRenderAsBefore)
{
    krtest::ReferenceStore store (referenceFolder(), "larynth");
    const auto none = [] (LarynthProcessor&) {};
    const auto noChange = [] (LarynthProcessor&, int) {};

    const LarynthCase cases[] = {
        { "default", none, noChange, 48000.0, 512, 0, 0 },
        { "both-sections", benchSettings, noChange, 48000.0, 512, 30000, 6000 },
        { "both-sections-low-latency", [] (LarynthProcessor& p)
          {
              benchSettings (p);
              p.getLowLatencyParameter()->setStepIndex (1);
          },
          noChange, 48000.0, 512, 0, 0 },
        { "both-sections-44100-block-333", benchSettings, noChange, 44100.0, 333, 0, 0 },
        { "both-sections-96000", benchSettings, noChange, 96000.0, 1024, 0, 0 },
        { "section-a-only", [] (LarynthProcessor& p)
          {
              benchSettings (p);
              // Must follow benchSettings, which enables both sections. Section B keeps its other
              // settings and is merely switched off.
              enableSection (p, 1, false);
          },
          noChange, 48000.0, 512, 0, 0 },
        { "section-b-only", [] (LarynthProcessor& p)
          {
              benchSettings (p);
              enableSection (p, 0, false);
          },
          noChange, 48000.0, 512, 0, 0 },
        { "both-disabled", [] (LarynthProcessor& p)
          {
              benchSettings (p);
              enableSection (p, 0, false);
              enableSection (p, 1, false);
          },
          noChange, 48000.0, 512, 0, 0 },
        { "sections-switched-while-playing", [] (LarynthProcessor& p)
          {
              benchSettings (p);
              enableSection (p, 0, false);
              enableSection (p, 1, false);
          },
          [] (LarynthProcessor& p, int block)
          {
              // Block 20 starts at frame 10240. The full range of this case, 9728 to 13823, spans
              // blocks 19 to 26 and so holds the last block before the switch and the first ones
              // after it.
              if (block == 20)
                  enableSection (p, 1, true);
              if (block == 45)
                  enableSection (p, 0, true);
              if (block == 70)
                  enableSection (p, 1, false);
              // Block 95 starts at frame 48640, about 1.01 s, so section A is switched off inside
              // the input's pause and both sections are then off until block 120.
              if (block == 95)
                  enableSection (p, 0, false);
              if (block == 120)
                  enableSection (p, 1, true);
              if (block == 150)
                  enableSection (p, 0, true);
          },
          48000.0, 512, 9728, 4096 },
        { "dry-wet-moved-while-playing", benchSettings, [] (LarynthProcessor& p, int block)
          { setReal (p, LarynthProcessor::dryWetMix, (float) ((block * 7) % 101)); },
          48000.0, 256, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor for each case keeps settings and audio history from leaking into the
        // next render.
        LarynthProcessor processor;
        processor.getSnapshotIndexParameter()->setStepIndex (0);
        c.setup (processor);
        processor.prepareToPlay (c.rate, c.blockSize);

        const int frames = (int) (2.0 * c.rate);
        auto audio = voiceLikeInput (c.rate, frames);
        juce::AudioBuffer<float> block (2, c.blockSize);
        juce::MidiBuffer midi;
        for (int start = 0, index = 0; start < frames; start += c.blockSize, ++index)
        {
            // Two seconds are rarely a whole number of blocks: at 44100 Hz with blocks of 333, 264
            // full blocks cover 87912 frames and the last one has 288.
            const int n = std::min (c.blockSize, frames - start);
            // Runs before the block is processed, so a change at index n is in place for block n.
            // In the dry/wet case the mix climbs by 7 a block and wraps, from 98 at block 14 to 4
            // at block 15.
            c.perBlock (processor, index);
            // The last argument avoids reallocation when the size shrinks, and the processor sees
            // a buffer of exactly n samples.
            block.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, audio, ch, start, n);
            processor.processBlock (block, midi);
            // The output replaces the input just consumed. Later blocks read only from further on,
            // so one buffer serves as both source and render.
            for (int ch = 0; ch < 2; ++ch)
                audio.copyFrom (ch, start, block, ch, 0, n);
        }
        store.check (c.name, audio);
        if (c.fullLength > 0)
            store.checkFull (c.name, audio, c.fullStart, c.fullLength);
    }
    // Purely informative: a render that is not bit-exact lowers this count but does not fail the
    // test here.
    std::printf ("[reference] %d renders bit-exact\n", store.getBitExactCount());
}
