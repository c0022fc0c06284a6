// The built VST3 bundle, loaded the way a DAW loads it.
#include <common/ProductPlugin.h>

#include <BassoriaBinaryData.h>
#include <bassoria/BassoriaProcessor.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A state as JUCE's VST3 hosting keeps it, holding the given component chunk.
juce::MemoryBlock hostedStateHolding (const juce::MemoryBlock& componentChunk)
{
    // The chunk is stored as text in JUCE's own base64 form, which begins with the byte count, so
    // it must be written with the MemoryBlock method and not a general encoder.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentChunk.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

juce::MemoryBlock bankChunk (const juce::XmlElement& bank)
{
    // Wraps the XML uncompressed, while the processor's own saved state is zlib data. The tests
    // below rely on the plug-in reading this form as well.
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (bank, block);
    return block;
}

// The synthesizer's own parameters come first in the hosted list; the VST3
// wrapper appends its bypass and MIDI controller parameters after them.
constexpr int numOwnParameters = 557;

// The pointers belong to the plug-in and are valid only while it lives. The smaller of the two
// counts keeps a shorter list from being overrun.
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> list;
    const auto& all = plugin.getParameters();
    for (int i = 0; i < juce::jmin (numOwnParameters, all.size()); ++i)
        list.add (all[i]);
    return list;
}

// Normalised values as the host side sees them. After a parameter has been set these are the
// values sent, which need not sit on a step of the plug-in.
std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* p : ownParameters (plugin))
        values.push_back (p->getValue());
    return values;
}

// Hosted parameters are found by display name here, not by the identifiers used in program files.
// Gives null when no name matches.
juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : ownParameters (plugin))
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

// VST3 parameter changes travel with the process calls, so running a few blocks also hands over
// values set just before.
void runBlocks (juce::AudioPluginInstance& plugin, int count, juce::MidiBuffer firstMidi = {})
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < count; ++i)
    {
        buffer.clear();
        juce::MidiBuffer midi = i == 0 ? firstMidi : juce::MidiBuffer();
        plugin.processBlock (buffer, midi);
    }
}

// Fundamental by autocorrelation over 40..400 Hz, with parabolic refinement.
double measurePitch (const float* x, int n, double rate)
{
    // At 48 kHz this searches lags 120 to 1200. One more lag is computed on either side because
    // the peak test and the refinement read both neighbours, and n has to be larger than the
    // longest of them.
    const int minLag = (int) (rate / 400.0), maxLag = (int) (rate / 40.0);
    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (int i = 0; i + lag < n; ++i)
            sum += (double) x[i] * (double) x[i + lag];
        // Longer lags leave fewer products to add, so the sum is averaged; otherwise short lags
        // would be favoured.
        r[(size_t) lag] = sum / (double) (n - lag);
    }
    // The first lag whose correlation comes close to the best one is the period.
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);
    int peak = minLag;
    // A periodic signal matches itself again at each multiple of its period: 110 Hz peaks near lag
    // 436 and again near 873. Taking the plain maximum could land on a later one and read an
    // octave too low.
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (r[(size_t) lag] > 0.9 * best && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
        {
            peak = lag;
            break;
        }
    const double a = r[(size_t) peak - 1], b = r[(size_t) peak], c = r[(size_t) peak + 1];
    // The top of a parabola through the peak and its neighbours gives the fraction of a lag. With
    // 0.90, 1.00 and 0.96 the offset is about 0.21, so lag 436 at 48 kHz reads 110.04 Hz and not
    // 110.09.
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return rate / ((double) peak + offset);
}
} // namespace

TEST (BassoriaPlugin, NoteFortyFiveIsOneHundredTenHertzAndStaysUnderTheCeiling)
{
    const double rate = 48000.0;
    auto plugin = krtest::loadProductPlugin (rate, 512);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "KR_Bassoria_v1");
    EXPECT_TRUE (plugin->acceptsMidi());
    // Fatal on purpose, since the name checks below index up to the last of these parameters.
    ASSERT_GE (plugin->getParameters().size(), numOwnParameters);
    EXPECT_EQ (plugin->getParameters()[0]->getName (100), "MIDI");
    EXPECT_EQ (plugin->getParameters()[numOwnParameters - 1]->getName (100), "Arp64 Velocity");

    // The second pass drives the output 30 dB harder, so the limit on the peak is really put to
    // work, and the pitch must hold there too.
    for (float masterDb : { 0.0f, 30.0f })
    {
        juce::String error;
        juce::StringPairArray settings;
        settings.set ("Master level", juce::String (masterDb));
        ASSERT_TRUE (kr::render::RenderJob::applyParameters (*plugin, settings, error)) << error;
        plugin->prepareToPlay (rate, 512);
        EXPECT_EQ (plugin->getLatencySamples(), 64);

        const int total = (int) rate;
        juce::AudioBuffer<float> out (2, total);
        juce::AudioBuffer<float> buffer (2, 512);
        for (int pos = 0; pos < total; pos += 512)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            // The note starts in the first block and gets no note-off, so it sounds for the whole
            // second.
            if (pos == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 110), 0);
            plugin->processBlock (buffer, midi);
            // 48000 is not a multiple of 512: the last block starts at 47616 and only 384 of its
            // samples are copied.
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, pos, buffer, c, 0, juce::jmin (512, total - pos));
        }

        EXPECT_LE (out.getMagnitude (0, total), 1.0f) << masterDb << " dB";
        EXPECT_LE (out.getMagnitude (1, total), 1.0f) << masterDb << " dB";
        // Measured over the second half, so a note that died away after its attack would fail.
        EXPECT_GT (out.getRMSLevel (0, total / 2, total / 2), 0.01f);

        // Starts a quarter of a second in, past the attack, and covers 24000 samples. The allowed
        // 0.3 Hz is just under 5 cents at this pitch.
        const double pitch = measurePitch (out.getReadPointer (0, total / 4), total / 2, rate);
        EXPECT_NEAR (pitch, 110.0, 0.3) << masterDb << " dB";
        // Pairs with prepareToPlay above, before the next pass prepares the same instance again.
        plugin->releaseResources();
    }
}

TEST (BassoriaPlugin, EveryRateAndBlockSizeGivesFiniteSound)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        auto plugin = krtest::loadProductPlugin (rate, 512);
        ASSERT_NE (plugin, nullptr);

        kr::render::RenderOptions options;
        options.sampleRate = rate;
        options.seconds = 0.6;
        // Covers a single sample, an odd size and a block larger than the 512 the plug-in was
        // loaded with.
        options.blockSizes = { 1, 7, 512, 4096 };
        const auto result = kr::render::RenderJob::run (*plugin, options);
        ASSERT_TRUE (result.ok) << result.error;
        EXPECT_EQ (result.nonFiniteSamples, 0) << rate;
        // Silence would pass the finite check, so some output is required as well.
        EXPECT_GT (result.peak, 0.0f) << rate;
        EXPECT_LE (result.peak, 1.0f) << rate;
    }
}

TEST (BassoriaPlugin, SavedStateRestoresEveryStep)
{
    // Kept outside the inner block, so the first instance is gone before the second one loads and
    // the state can travel only through these bytes.
    juce::MemoryBlock saved;
    std::vector<float> expected;
    {
        auto plugin = krtest::loadProductPlugin();
        ASSERT_NE (plugin, nullptr);
        juce::Random random (99);
        for (auto* p : ownParameters (*plugin))
            p->setValueNotifyingHost (random.nextFloat());
        // Lets the plug-in take up the random values before its state is read.
        runBlocks (*plugin, 2);
        plugin->getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 0u);
        // The host keeps the values it sent; reading the state back gives the
        // steps the plug-in actually holds.
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        expected = hostValues (*plugin);
        ASSERT_GT (saved.getSize(), 0u);
    }

    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    // Taken from the new instance before the state is loaded, as the baseline for the count below.
    const auto defaults = hostValues (*plugin);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto restored = hostValues (*plugin);
    ASSERT_EQ (restored.size(), expected.size());
    int differentFromDefault = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (restored[i], expected[i], 1.0e-6f) << ownParameters (*plugin)[(int) i]->getName (100);
        differentFromDefault += std::abs (expected[i] - defaults[i]) > 1.0e-6f ? 1 : 0;
    }
    // Without this, a plug-in that ignored both the random values and the state would pass, as
    // defaults would match defaults.
    EXPECT_GT (differentFromDefault, 500);
}

TEST (BassoriaPlugin, ForeignAndBrokenStatesChangeNothing)
{
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    juce::Random random (5);
    for (auto* p : ownParameters (*plugin))
        p->setValueNotifyingHost (random.nextFloat());
    runBlocks (*plugin, 2);
    juce::MemoryBlock own;
    plugin->getStateInformation (own);
    // Loading its own state back brings the host's values to the steps actually held, so the
    // comparisons below are exact.
    plugin->setStateInformation (own.getData(), (int) own.getSize());
    const auto before = hostValues (*plugin);

    // A genuine bank of ours, but with another plug-in's code.
    BassoriaProcessor local;
    juce::MemoryBlock chunk;
    // A processor built directly into the test supplies a real bank with default values, which the
    // code below unpacks from zlib to XML and edits.
    local.getStateInformation (chunk);
    // The stream reads the block in place without copying, so the block has to outlive it.
    juce::MemoryInputStream compressed (chunk, false);
    juce::GZIPDecompressorInputStream unzip (&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat);
    auto bank = juce::parseXML (unzip.readEntireStreamAsString());
    ASSERT_NE (bank, nullptr);
    ASSERT_EQ (bank->getTagName(), "AllData");
    bank->setAttribute ("pluginCode", 0x4B315053); // another of our plug-ins
    const auto foreign = hostedStateHolding (bankChunk (*bank));
    plugin->setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_EQ (hostValues (*plugin), before);

    // The same bank with our own code does load, so the refusal above was the code.
    bank->setAttribute ("pluginCode", BassoriaProcessor::pluginCode);
    const auto ownCode = hostedStateHolding (bankChunk (*bank));
    plugin->setStateInformation (ownCode.getData(), (int) ownCode.getSize());
    // The bank holds defaults, while the plug-in still held random steps, so a successful load has
    // to show.
    EXPECT_NE (hostValues (*plugin), before);

    // Random bytes, raw and as the component's chunk.
    plugin->setStateInformation (foreign.getData(), (int) foreign.getSize());
    // The new baseline is the default bank just loaded, which the foreign state must not have
    // changed.
    const auto now = hostValues (*plugin);
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        // Sizes run from 1 to 3999 bytes, as the upper end of the range is left out.
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 4000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        plugin->setStateInformation (junk.getData(), (int) junk.getSize());
        // Raw junk lacks the hosted XML around it. Wrapping it properly is what carries the bytes
        // on to the plug-in's own state reader.
        const auto wrapped = hostedStateHolding (junk);
        plugin->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    }
    EXPECT_EQ (hostValues (*plugin), now);
    // After 80 rejected states the plug-in must still be able to process.
    runBlocks (*plugin, 2);
}

TEST (BassoriaPlugin, EveryFactoryProgramRendersTheDemoPhrase)
{
    // Reads the embedded archive in place, and the zip object refers to this stream, so the stream
    // has to come first and live longer.
    juce::MemoryInputStream archive (BassoriaData::BassoriaFactory_zip, (size_t) BassoriaData::BassoriaFactory_zipSize, false);
    juce::ZipFile zip (archive);
    ASSERT_GE (zip.getNumEntries(), 24);

    // One instance serves the whole loop, so each program has to replace the one before it.
    auto plugin = krtest::loadProductPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    // A local processor knows how identifiers and steps turn into text, which the hosted
    // parameters do not offer by identifier.
    BassoriaProcessor local;
    auto* filterType = local.findParameter ("V1VCFConfg");
    auto* hostedFilterType = hostedParameter (*plugin, "V1VCF Type");
    ASSERT_NE (hostedFilterType, nullptr);

    juce::StringArray categories;
    juce::TemporaryFile stateFile;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry (i)->filename;
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        ASSERT_NE (in, nullptr);
        auto document = juce::parseXML (in->readEntireStreamAsString());
        ASSERT_NE (document, nullptr) << name;
        auto* program = document->getChildByName ("Program");
        ASSERT_NE (program, nullptr) << name;
        EXPECT_FALSE (program->getStringAttribute ("Name").containsChar ('.')) << name;
        categories.addIfNotAlreadyThere (program->getStringAttribute ("Category"));

        // Program files hold a lone Program element, but the plug-in's state is a bank. The
        // program is therefore placed in a bank of one and selected as number 0.
        juce::XmlElement bank ("AllData");
        bank.setAttribute ("manufacturerCode", BassoriaProcessor::manufacturerCode);
        bank.setAttribute ("pluginCode", BassoriaProcessor::pluginCode);
        bank.setAttribute ("currentProgram", 0);
        // The bank takes ownership of its children, and the original still belongs to the
        // document, so a copy is added and renamed.
        auto* copy = new juce::XmlElement (*program);
        copy->setTagName ("Program0");
        bank.addChildElement (copy);
        const auto state = hostedStateHolding (bankChunk (bank));
        // The same temporary file is overwritten on each pass and deleted when the test ends.
        ASSERT_TRUE (stateFile.getFile().replaceWithData (state.getData(), state.getSize()));

        kr::render::RenderOptions options;
        options.seconds = 1.0;
        options.stateFile = stateFile.getFile();
        const auto result = kr::render::RenderJob::run (*plugin, options);
        ASSERT_TRUE (result.ok) << name << ": " << result.error;
        // The program reached the plug-in: its filter type is the one it stores.
        const int typeStep = program->getIntAttribute ("V1VCFConfg");
        // Compares texts, because the hosted side knows only its own display. The stored step is
        // turned into a normalised value and then into the label the processor gives it.
        EXPECT_EQ (hostedFilterType->getCurrentValueAsText(), filterType->getText (filterType->stepToNormalised (typeStep), 0))
            << name;
        EXPECT_EQ (result.nonFiniteSamples, 0) << name;
        EXPECT_LE (result.peak, 1.0f) << name;
        // A level, not just a non-zero peak, so a brief click does not pass as a sounding program.
        EXPECT_GT (result.rms, 0.003f) << name << " is silent";
    }
    EXPECT_GE (categories.size(), 6);
}
