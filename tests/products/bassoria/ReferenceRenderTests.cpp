// The synthesizer's sound, held against reference renders: the default program, a heavy patch,
// every factory program's demo phrase, the other rate paths and odd block sizes, and the engine
// at full load. Faster code must still match these within -100 dB of each render's RMS.
#include <common/BassoriaHeavyPatch.h>
#include <common/ReferenceRender.h>

#include <BassoriaBinaryData.h>
#include <bassoria/BassoriaProcessor.h>
#include <TestSignals.h>
#include <bassoria/engine/SynthEngine.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Every test in this file hands this folder to its ReferenceStore along with a store name of its
// own. The path starts from this source file, so moving the file means moving its "reference"
// sibling too.
juce::File referenceFolder()
{
    return krtest::sourceFileNamed (__FILE__).getSiblingFile ("reference");
}

// The value goes in through setRealValue, in the parameter's own units. A fatal assertion returns
// from the function it stands in, so an unknown id fails the test but lets the caller run on to
// its render.
void setValue (BassoriaProcessor& processor, const char* id, float value)
{
    auto* p = processor.findParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setRealValue (value);
}

// The heavy patch call hands back the names it could not apply; a nonempty list fails here and is
// printed. As in setValue, the caller still carries on afterwards.
void makeHeavy (BassoriaProcessor& processor)
{
    const auto missing = krtest::applyBassoriaHeavyPatch (processor);
    ASSERT_TRUE (missing.isEmpty()) << missing.joinIntoString (", ");
}

// All note-ons sit at sample 0 and no note-off follows, so the keys stay down to the end of the
// render.
juce::MidiBuffer heldNotes (std::initializer_list<int> notes)
{
    juce::MidiBuffer midi;
    for (int n : notes)
        midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
    return midi;
}

// Renders seconds of audio in host blocks of blockSize, MIDI events placed at their sample.
juce::AudioBuffer<float> renderProcessor (BassoriaProcessor& processor, const juce::MidiBuffer& midi, double rate,
                                          int blockSize, double seconds)
{
    // Rate and block size are set before prepareToPlay, with no input and two outputs, to match
    // the stereo block used below. Callers finish parameter and state changes before this point,
    // so preparation already sees the final patch.
    processor.setPlayConfigDetails (0, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    const int total = (int) (seconds * rate);
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < total; start += blockSize)
    {
        // The last block is cut to what is left: 48000 samples in blocks of 512 give 93 full
        // blocks and one of 384.
        const int n = std::min (blockSize, total - start);
        juce::MidiBuffer events;
        // The window includes start and excludes start + n, so each event falls in one block and
        // none plays twice. Positions become relative to the block: with blocks of 512, an event
        // at 600 goes into the second block at 88. Events at or past the total are dropped.
        for (const auto m : midi)
            if (m.samplePosition >= start && m.samplePosition < start + n)
                events.addEvent (m.getMessage(), m.samplePosition - start);
        // The last flag lets the buffer shrink without reallocating. The processor then sees
        // exactly n samples, and the clear below removes what the previous block left.
        block.setSize (2, n, false, false, true);
        block.clear();
        processor.processBlock (block, events);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, n);
    }
    return out;
}

// Wraps one program in a bank of the plugin's saved-state form, so that setStateInformation can
// load it. The program takes slot 0, the slot that currentProgram names.
juce::MemoryBlock bankHolding (const juce::XmlElement& program)
{
    juce::XmlElement bank ("AllData");
    bank.setAttribute ("manufacturerCode", BassoriaProcessor::manufacturerCode);
    bank.setAttribute ("pluginCode", BassoriaProcessor::pluginCode);
    bank.setAttribute ("currentProgram", 0);
    // A deep copy is needed because addChildElement makes the bank the owner of its child, while
    // the original still belongs to the parsed document.
    auto* copy = new juce::XmlElement (program);
    copy->setTagName ("Program0");
    bank.addChildElement (copy);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (bank, block);
    return block;
}

// One render setup. The name does double duty: it is the key under which the reference is looked
// up, and a "heavy" prefix selects the five-note chord, so renaming a case can change what it
// plays.
struct ProcessorCase
{
    const char* name;
    std::function<void (BassoriaProcessor&)> setup;
    bool demo; // the demo phrase, else notes 33 (or five notes for the heavy patch) held
    double rate;
    int blockSize;
    double seconds;
    int fullStart, fullLength; // a stored full render of these frames (length 0: none)
};
} // namespace

TEST (BassoriaReference, ProgramsAndPatchesRenderAsBefore)
{
    krtest::ReferenceStore store (referenceFolder(), "bassoria-processor");
    const auto none = [] (BassoriaProcessor&) {};
    const auto eco = [] (BassoriaProcessor& p) { setValue (p, "EcoMode", 1); };

    // The demo cases vary block size, rate or eco mode around the default program, so a single
    // failing case points at the path that changed. The block of 97 does not divide the render
    // evenly.
    const ProcessorCase cases[] = {
        { "default-held", none, false, 48000.0, 512, 1.0, 0, 0 },
        { "default-demo", none, true, 48000.0, 512, 2.0, 0, 6000 },
        { "default-demo-block-97", none, true, 48000.0, 97, 1.0, 0, 0 },
        { "default-demo-44100", none, true, 44100.0, 256, 1.0, 0, 0 },
        { "default-demo-96000", none, true, 96000.0, 512, 1.0, 0, 0 },
        { "default-demo-192000", none, true, 192000.0, 512, 0.5, 0, 0 },
        { "default-demo-eco-48000", eco, true, 48000.0, 512, 1.0, 0, 0 },
        { "default-demo-eco-96000", eco, true, 96000.0, 512, 1.0, 0, 0 },
        { "heavy-held", makeHeavy, false, 48000.0, 512, 1.0, 20000, 6000 },
        { "heavy-demo", makeHeavy, true, 48000.0, 512, 2.0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor for each case keeps voices, tails and parameters of one case out of the
        // next.
        BassoriaProcessor processor;
        c.setup (processor);
        const bool heavy = juce::String (c.name).startsWith ("heavy");
        // The phrase is built from the case's own rate, because event positions are counted in
        // samples.
        const auto midi = c.demo ? kr::render::TestSignals::demoPhrase (c.rate, c.seconds)
                                 : (heavy ? heldNotes ({ 33, 40, 47, 54, 61 }) : heldNotes ({ 33 }));
        const auto audio = renderProcessor (processor, midi, c.rate, c.blockSize, c.seconds);
        store.check (c.name, audio);
        if (c.fullLength > 0)
            store.checkFullSampleWise (c.name, audio, c.fullStart, c.fullLength);
    }
    // The count of exact matches is printed for information; no assertion depends on it.
    std::printf ("[reference] %d renders bit-exact\n", store.getBitExactCount());
}

TEST (BassoriaReference, EveryFactoryProgramPlaysItsDemoPhraseAsBefore)
{
    krtest::ReferenceStore store (referenceFolder(), "bassoria-factory");
    juce::MemoryInputStream archive (BassoriaData::BassoriaFactory_zip, (size_t) BassoriaData::BassoriaFactory_zipSize, false);
    juce::ZipFile zip (archive);
    // Without this lower bound an empty or unreadable archive would skip the loop and the test
    // would pass with nothing checked.
    ASSERT_GE (zip.getNumEntries(), 24);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto entryName = zip.getEntry (i)->filename;
        SCOPED_TRACE (entryName);
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        // These assertions stand in the test body itself, so one broken entry ends the test and
        // the programs after it are not rendered.
        ASSERT_NE (in, nullptr);
        auto document = juce::parseXML (in->readEntireStreamAsString());
        ASSERT_NE (document, nullptr);
        auto* program = document->getChildByName ("Program");
        ASSERT_NE (program, nullptr);

        BassoriaProcessor processor;
        const auto bank = bankHolding (*program);
        processor.setStateInformation (bank.getData(), (int) bank.getSize());
        const auto audio = renderProcessor (processor, kr::render::TestSignals::demoPhrase (48000.0, 1.5), 48000.0, 512, 1.5);
        // Spaces and slashes become underscores, so the name holds no path separator: "A/Sync
        // scream" gives "factory-A_Sync_scream". Entries that differ only in those characters
        // would share one reference.
        const auto name = "factory-" + entryName.replaceCharacters (" /", "__").toStdString();
        store.check (name, audio);
        if (entryName.contains ("Sync scream"))
            store.checkFullSampleWise (name, audio, 0, 6000);
    }
    std::printf ("[reference] %d renders bit-exact\n", store.getBitExactCount());
}

// The engine without the processor: five voices of three unison oscillators with FM, noise,
// a four-stage filter and every modulation source, at each rate factor.
TEST (BassoriaReference, EngineAtFullLoadRendersAsBefore)
{
    krtest::ReferenceStore store (referenceFolder(), "bassoria-engine");
    for (int factor : { 3, 2, 1, -2, -3 })
    {
        SCOPED_TRACE (factor);
        // Each factor gets its own engine, so no voice or modulation phase carries over between
        // renders.
        SynthEngine engine (5, 1, 3, 1, 2, 1, 16, 1, 2, 2);
        engine.setSampleRate (48000.0f);
        engine.setControlDivider (10);
        engine.setRateFactor (factor);
        engine.enableInterpolation();
        auto& s = *engine.getLayerSettings (0);
        // Sets the target and jumps to it, so that the render does not begin with a glide from the
        // ramp's earlier value.
        const auto set = [] (LinearRamp& ramp, float value)
        {
            ramp.setTarget (value);
            ramp.jumpToTarget();
        };
        s.ampAttack = 0.005f;
        s.ampSustain = 0.7f;
        s.ampRelease = 0.2f;
        s.filterType = 8;
        set (s.cutoffNote, 30.0f);
        set (s.resonance, 0.3f);
        const int waveforms[] = { 1, 22, 7 };
        for (int k = 0; k < 3; ++k)
        {
            auto& o = s.oscillators[(size_t) k];
            engine.setVcoWaveform (0, k, waveforms[k]);
            set (o.pulseWidth, 0.5f);
            set (o.unisonLevel, 0.7f);
            o.unisonCount = 12;
            o.detune = 0.5f;
            // Of the three oscillators, only the last has hard sync on.
            o.hardSync = k == 2 ? 1 : 0;
            set (o.fmDepth, 0.2f);
            set (o.fmRatio, 2.0f);
            engine.setLfoVcoNote (0, k, 0, 0.3f);
            engine.setEnvVcoPwm (0, k, 0, 0.3f);
            engine.setGateVcoLevel (0, k, 0, 0.5f);
        }
        s.noiseSources[0].type = 5;
        engine.setLfoWaveform (0, 1);
        engine.setLfoFrequency (0, 5.0f);
        engine.setLfoWaveform (1, 6);
        engine.setLfoFrequency (1, 0.7f);
        engine.setLfoVcfNote (0, 1, 12.0f);
        engine.setEnvelopeEnabled (0, true);
        engine.setEnvVcfNote (0, 0, 24.0f);
        engine.setGateEnabled (0, true);
        engine.setGateFrequency (0, 4.0f);
        // Comes after the last waveform choice and before the first render, so no outstanding
        // table work is left to overlap the audio.
        engine.finishPendingTables();

        // Half a second at 48 kHz, rendered as 50 blocks of 480 samples. The buffer is cleared
        // first because a new AudioBuffer does not zero its samples.
        juce::AudioBuffer<float> audio (2, 24000);
        audio.clear();
        const int notes[] = { 36, 43, 48, 52, 55 };
        for (int start = 0, block = 0; start < audio.getNumSamples(); start += 480, ++block)
        {
            // The notes enter one per block, at samples 0, 480, 960, 1440 and 1920, so the voices
            // start 10 ms apart.
            if (block < 5)
                engine.handleNote (notes[block], 100, true);
            // All five keys go up at sample 16800, which leaves 15 blocks, or 7200 samples, of
            // release in the reference.
            if (block == 35)
                for (int n : notes)
                    engine.handleNote (n, 0, false);
            float* channels[2] = { audio.getWritePointer (0, start), audio.getWritePointer (1, start) };
            engine.render (channels, 480, 0);
        }
        // The sign is part of the name: factor 2 ends in "factor2" and factor -2 in "factor-2", so
        // the two do not collide.
        store.check ("engine-full-load-factor" + std::to_string (factor), audio);
    }
    std::printf ("[reference] %d renders bit-exact\n", store.getBitExactCount());
}
