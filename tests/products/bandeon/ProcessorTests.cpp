// The processor as a host drives it: buses per format, side-chain channels,
// bypass, latency, programs and state chunks, and the edges of block sizes and
// sample rates.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonEditor.h>

#include <core/state/ProgramFiles.h>

#include <common/MessagePump.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

// Builds processors as a given plug-in wrapper would.
struct ScopedWrapperType
{
    // JUCE keeps the wrapper type in two places: the global that PluginHostType reads, and the
    // value that the next AudioProcessor constructor on this thread takes over. Both are set, so
    // code that asks either one sees the same format. The scope has to be declared before the
    // processor, because the processor takes its type during construction.
    explicit ScopedWrapperType (Wrapper type)
        : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }
    ~ScopedWrapperType()
    {
        // The global returns to its earlier value, but the type for the next processor returns to
        // undefined, which is what a plain construction outside a scope uses. An outer scope's
        // type is therefore not restored for processors built after an inner scope has ended.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
        juce::AudioProcessor::setTypeOfNextNewPlugin (Wrapper::wrapperType_Undefined);
    }
    Wrapper previous;
};

// Zero channels means a bus that is present but disabled, which is not the same as having no bus.
// makeLayout (2, 2, 0) has two input buses with the second one disabled, while makeLayout (2, 2,
// 0, false) has a single input bus, as a processor without a side-chain bus needs.
juce::AudioProcessor::BusesLayout makeLayout (int in, int out, int sideChain, bool withSideChainBus = true)
{
    const auto set = [] (int n)
    { return n == 0 ? juce::AudioChannelSet::disabled() : juce::AudioChannelSet::discreteChannels (n); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (in));
    if (withSideChainBus)
        layout.inputBuses.add (set (sideChain));
    layout.outputBuses.add (set (out));
    return layout;
}

// Change messages are delivered asynchronously on the message thread, so count stays where it is
// until a test runs the message loop. Several messages sent before that arrive as one callback.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// The offset is the stream position of the buffer's first sample. Passing n * blockSize makes
// consecutive blocks join without a phase jump, which a compressor or a delay comparison would
// otherwise notice. Channels from the given count upwards are left as they are, so callers clear
// them first where that matters.
void fillSine (juce::AudioBuffer<float>& buffer, int channels, float amplitude, double phaseStep, int offset)
{
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (phaseStep * (offset + i)));
}

// One NaN or infinity in any channel is enough to fail; a buffer without samples passes.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace

TEST (Processor, IdentityAndFixedAnswers)
{
    BandeonProcessor processor;
    EXPECT_EQ (processor.getName(), "KR_Bandeon_v1");
    EXPECT_EQ (processor.getAlternateDisplayNames(), juce::StringArray ({ "KR_Bandeon_v1", "KR Bandeon", "Bandeon" }));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getLatencySamples(), processor.getEngine().getLatencySamples());
    EXPECT_FALSE (processor.isEditorShowing());
    // The second processor is a temporary that is gone after this statement. Only the two
    // addresses are compared, and their equality shows that instances share one clipboard.
    EXPECT_EQ (&processor.getParameterClipboard(), &BandeonProcessor().getParameterClipboard());
}

TEST (Processor, BusesPerWrapper)
{
    {
        BandeonProcessor processor; // no wrapper: as VST3
        ASSERT_EQ (processor.getBusCount (true), 2);
        EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (processor.getBus (true, 1)->getName(), "SideChain");
        EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (processor.getChannelCountOfBus (true, 1), 2);
        EXPECT_TRUE (processor.getBus (true, 1)->isEnabledByDefault());
    }
    // These two formats get the same two input buses as a processor built with no wrapper at all.
    for (auto type : { Wrapper::wrapperType_VST3, Wrapper::wrapperType_AAX })
    {
        const ScopedWrapperType wrapper (type);
        BandeonProcessor processor;
        EXPECT_EQ (processor.getBusCount (true), 2);
    }
    // Without a side-chain bus the main input is the only input, and that changes how surplus
    // buffer channels are read later on.
    for (auto type : { Wrapper::wrapperType_VST, Wrapper::wrapperType_Standalone })
    {
        const ScopedWrapperType wrapper (type);
        BandeonProcessor processor;
        EXPECT_EQ (processor.getBusCount (true), 1);
        EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (processor.getBusCount (false), 1);
    }
}

TEST (Processor, LayoutRules)
{
    // The rows with 16 and 17 channels pin the upper limit on the main input, the output and the
    // side chain separately. The AAX rows add that input and output must have equal counts, with
    // two exceptions: mono in with stereo out, and a disabled input.
    const struct
    {
        Wrapper wrapper;
        int in, out, sideChain;
        bool accepted;
    } cases[] = {
        { Wrapper::wrapperType_AAX, 1, 2, 0, true }, // mono in, stereo out
        { Wrapper::wrapperType_AAX, 2, 1, 0, false },
        { Wrapper::wrapperType_AAX, 4, 6, 0, false },
        { Wrapper::wrapperType_AAX, 4, 4, 2, true },
        { Wrapper::wrapperType_AAX, 0, 2, 0, true },
        { Wrapper::wrapperType_VST3, 2, 6, 2, true }, // other formats take any mismatch
        { Wrapper::wrapperType_VST3, 6, 1, 0, true },
        { Wrapper::wrapperType_VST3, 16, 16, 16, true },
        { Wrapper::wrapperType_VST3, 2, 2, 17, false },
        { Wrapper::wrapperType_VST3, 17, 2, 0, false },
        { Wrapper::wrapperType_VST3, 2, 17, 0, false },
        { Wrapper::wrapperType_AAX, 17, 17, 0, false },
    };
    for (const auto& c : cases)
    {
        // A fresh processor is built for each row, since the wrapper type it was constructed under
        // decides which rule applies.
        const ScopedWrapperType wrapper (c.wrapper);
        BandeonProcessor processor;
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.in, c.out, c.sideChain)), c.accepted)
            << c.in << " in, " << c.out << " out, " << c.sideChain << " side chain, AAX " << (c.wrapper == Wrapper::wrapperType_AAX);
    }

    // This processor has one input bus, so the layouts leave the side-chain bus out. JUCE turns
    // down a layout whose bus count differs from the processor's before the channel rule is asked,
    // and the 17-channel refusal would then prove nothing.
    const ScopedWrapperType wrapper (Wrapper::wrapperType_VST);
    BandeonProcessor vst2;
    EXPECT_TRUE (vst2.checkBusesLayoutSupported (makeLayout (2, 2, 0, false)));
    EXPECT_FALSE (vst2.checkBusesLayoutSupported (makeLayout (17, 17, 0, false)));
}

TEST (Processor, SideChainChannelsComeFromTheBufferBeyondTheMainInput)
{
    BandeonProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // Before any block has run, the readout shows the two channels of the side-chain bus;
    // afterwards it follows the buffers that arrive.
    EXPECT_EQ (processor.getReadouts().getLastSideChainChannels(), 2);

    juce::MidiBuffer midi;
    // The first two channels belong to the main input and the rest to the side chain, up to its
    // two channels. Three channels leave 3 - 2 = 1, and six leave 4, which is capped at 2.
    const std::pair<int, int> cases[] = { { 4, 2 }, { 3, 1 }, { 2, 0 }, { 6, 2 } };
    for (const auto& [channels, expected] : cases)
    {
        juce::AudioBuffer<float> buffer (channels, 256);
        buffer.clear();
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getReadouts().getLastSideChainChannels(), expected) << channels << " channels";
    }

    // Fewer channels than the main bus: no side chain, and the buffer is left alone.
    juce::AudioBuffer<float> mono (1, 256);
    fillSine (mono, 1, 0.5f, 0.01, 0);
    juce::AudioBuffer<float> copy (mono);
    processor.processBlock (mono, midi);
    EXPECT_EQ (processor.getReadouts().getLastSideChainChannels(), 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (mono.getSample (0, i), copy.getSample (0, i));

    // The processor above was constructed before this scope and keeps its own type. The new one
    // has no side-chain bus, so even the two surplus channels of a 4-channel buffer count as no
    // side chain.
    const ScopedWrapperType wrapper (Wrapper::wrapperType_VST);
    BandeonProcessor vst2;
    vst2.prepareToPlay (48000.0, 256);
    for (int channels : { 2, 4 })
    {
        juce::AudioBuffer<float> buffer (channels, 256);
        buffer.clear();
        vst2.processBlock (buffer, midi);
        EXPECT_EQ (vst2.getReadouts().getLastSideChainChannels(), 0);
    }
}

TEST (Processor, SideChainKeyCompressesTheMainSignal)
{
    BandeonProcessor processor;
    auto& band = processor.getBand (0);
    // With the external key on, the detector listens to channels 2 and 3 instead of the main
    // signal. That is what lets the test hold the main signal constant and change only the key.
    band.externalSideChain->setStepIndex (1);
    band.ratio[0]->setRealValue (20.0f);
    band.threshold[0]->setRealValue (-30.0f);
    processor.prepareToPlay (48000.0, 480);

    // Returns the settled RMS of the left output for a given key level. A block is 480 samples or
    // 10 ms at 48 kHz, so the 50 blocks cover half a second; the first 25 are left out of the sum
    // to let the gain reach its final value, and the mean is taken over 25 * 480 = 12000 samples.
    const auto outputLevel = [&] (float keyAmplitude)
    {
        // Without a reset the second call would start with the gain reduction and delayed audio of
        // the first.
        processor.reset();
        juce::AudioBuffer<float> buffer (4, 480);
        juce::MidiBuffer midi;
        double squares = 0.0;
        for (int n = 0; n < 50; ++n)
        {
            buffer.clear();
            fillSine (buffer, 2, 0.01f, 0.05, n * 480); // -40 dB: below the threshold itself
            // The key has a phase step of 0.2 against 0.05 for the main signal, and it is
            // continued across blocks by the same n * 480 offset.
            for (int i = 0; i < 480; ++i)
                for (int c = 2; c < 4; ++c)
                    buffer.setSample (c, i, keyAmplitude * (float) std::sin (0.2 * (n * 480 + i)));
            processor.processBlock (buffer, midi);
            if (n >= 25)
                for (int i = 0; i < 480; ++i)
                    squares += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
        return std::sqrt (squares / (25 * 480));
    };

    const double quietKey = outputLevel (0.0f);
    const double loudKey = outputLevel (0.9f);
    // With a silent key nothing exceeds the threshold, so the tone keeps its own RMS, 0.01 / sqrt
    // (2) = 0.00707.
    EXPECT_NEAR (quietKey, 0.01 / std::sqrt (2.0), 0.0005);
    // A key of 0.9 is about -0.9 dB, some 29 dB over the threshold. A factor of 0.3 asks for only
    // about 10.5 dB of reduction, far less than a 20:1 ratio can give, so the test does not depend
    // on the exact curve or detector.
    EXPECT_LT (loudKey, quietKey * 0.3);
}

TEST (Processor, BypassCrossfadesToTheDelayedInputAndKeepsMetering)
{
    BandeonProcessor processor;
    // 12 dB of makeup makes the processed signal about 3.98 times the input, so processed and
    // bypassed output cannot be mistaken for each other.
    processor.getBand (0).makeup->setRealValue (12.0f);
    processor.prepareToPlay (48000.0, 480);
    const int latency = processor.getLatencySamples();

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (4, 480);
    const double step = 0.03;
    int position = 0;
    // The position moves on after each block, so once this returns it points at the next block to
    // come. The block still in the buffer began at position - 480, which the comparisons below
    // rely on.
    const auto runBlocks = [&] (int blocks, bool hostBypass)
    {
        for (int n = 0; n < blocks; ++n, position += 480)
        {
            buffer.clear();
            fillSine (buffer, 2, 0.1f, step, position);
            if (hostBypass)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
        }
    };

    runBlocks (10, false);
    EXPECT_NEAR (buffer.getMagnitude (0, 0, 480), 0.1f * 3.98f, 0.02f);

    // The bypass parameter: after the 5 ms fade the output is the input delayed by the latency.
    processor.getBypassParameter()->setValueNotifyingHost (1.0f);
    // Three blocks are 30 ms, so the fade has ended well before the last one, and that one is
    // compared over its full length.
    runBlocks (3, false);
    // Sample i of the last block entered at position - 480 + i, and what comes out is the input
    // from latency samples earlier. A bypass that skipped the delay would fail here through its
    // phase, although its level would be right.
    for (int i = 0; i < 480; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), 0.1f * (float) std::sin (step * (position - 480 + i - latency)), 1e-5f) << i;
    EXPECT_GT (processor.getReadouts().getCpuMeter().getPeakLoad(), 0.0);

    // The host's own bypass path does the same with the parameter off.
    processor.getBypassParameter()->setValueNotifyingHost (0.0f);
    // Ten blocks with the parameter off bring the processed signal back, so the host's bypass
    // below starts its own fade instead of inheriting a finished one.
    runBlocks (10, false);
    runBlocks (3, true);
    for (int i = 0; i < 480; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), 0.1f * (float) std::sin (step * (position - 480 + i - latency)), 1e-5f) << i;
}

TEST (Processor, LatencyIsCurrentAfterPrepareAndFollowsHqAndLimiter)
{
    BandeonProcessor processor;
    for (double rate : { 44100.0, 96000.0 })
    {
        // The same processor serves both rates, so HQ and limiter left on by the first pass have
        // to be switched off before the plain latency is measured.
        processor.getHqMode()->setStepIndex (0);
        processor.getLimiterEnable()->setStepIndex (0);
        processor.prepareToPlay (rate, 512);
        const int plain = processor.getLatencySamples();
        EXPECT_EQ (plain, processor.getEngine().getLatencySamples());

        processor.getHqMode()->setStepIndex (1);
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), processor.getEngine().getLatencySamples());
        EXPECT_NE (processor.getLatencySamples(), plain);

        processor.getLimiterEnable()->setStepIndex (1);
        // The limiter was switched on after prepareToPlay, and this value is read before any block
        // or message has had a chance to act on it.
        const int hq = processor.getLatencySamples();
        juce::AudioBuffer<float> buffer (4, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        // Running a block does not change the latency the host sees. The new figure appears only
        // once the message loop runs, which is why the next line pumps messages until it has
        // grown.
        EXPECT_EQ (processor.getLatencySamples(), hq);
        EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return processor.getLatencySamples() > hq; }));
        EXPECT_EQ (processor.getLatencySamples(), processor.getEngine().getLatencySamples());
    }
}

TEST (Processor, AnyBlockSizeAndRateStaysFinite)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        BandeonProcessor processor;
        // Eleven crossovers switched on split the spectrum into the twelve bands that are set up
        // below.
        for (int slot = 0; slot < 11; ++slot)
            processor.getCrossoverEnable (slot)->setStepIndex (1);
        // The divisors 2 and 3 give neighbouring bands different mixes of extremes: band 0 gets
        // saturation 80 with mid/side 100, band 1 -60 with -100, band 2 80 with -100, and band 3
        // -60 with 100. All four sign combinations therefore run side by side.
        for (int b = 0; b < 12; ++b)
        {
            auto& band = processor.getBand (b);
            band.ratio[0]->setRealValue (8.0f);
            band.ratio[1]->setRealValue (3.0f);
            band.threshold[0]->setRealValue (-40.0f);
            band.saturationAmount->setRealValue (b % 2 == 0 ? 80.0f : -60.0f);
            band.saturationDrive->setRealValue (24.0f);
            band.midSide->setRealValue (b % 3 == 0 ? 100.0f : -100.0f);
            band.compLink->setRealValue (50.0f);
        }
        processor.getHqMode()->setStepIndex (1);
        processor.getLimiterEnable()->setStepIndex (1);
        processor.getInputGain()->setRealValue (30.0f);
        processor.prepareToPlay (rate, 512);

        juce::MidiBuffer midi;
        // A fixed seed gives the same noise in each run, so a failure can be repeated.
        juce::Random random (7);
        int total = 0;
        // The processor was prepared for 512 samples, yet 4096 arrives twice. The single-sample
        // blocks come first and again straight after a large one, so state carried between blocks
        // is tried at both extremes.
        for (int size : { 1, 7, 512, 4096, 1, 33, 4096 })
        {
            juce::AudioBuffer<float> buffer (4, size);
            // The noise spans -1 to 1 and fills the side-chain channels too; with 30 dB of input
            // gain the main signal runs far beyond full scale.
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < size; ++i)
                    buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
            processor.processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer)) << rate << " Hz, block " << size;
            total += size;
        }
        EXPECT_GT (total, 0);
    }
}

TEST (Processor, ProgramsOfASingleProgramBank)
{
    BandeonProcessor processor;
    ChangeCounter counter;
    processor.addChangeListener (&counter);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // An index outside the bank gives an empty name instead of failing.
    EXPECT_EQ (processor.getProgramName (5), juce::String());

    processor.setCurrentProgram (0);
    // Program 3 does not exist, so the current program stays 0. Both calls are made before the
    // message loop runs, and whatever they send is merged into the single callback counted below.
    processor.setCurrentProgram (3);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return counter.count > 0; }));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (counter.count, 1); // the out-of-range request still tells the editor

    processor.changeProgramName (0, "Glue");
    EXPECT_EQ (processor.getProgramName (0), "Glue");
    // The counter is destroyed before the processor, so it has to be taken off the listener list
    // while it still exists.
    processor.removeChangeListener (&counter);
}

TEST (Processor, StateRoundTripAndRefusedChunks)
{
    // The bank chunk holds the whole state and the other one just the current program. Both are
    // filled by a processor that is gone before they are loaded, so nothing but the bytes can
    // carry the values over.
    juce::MemoryBlock bank, current;
    {
        BandeonProcessor source;
        // One crossover, whichever slot it sits in, gives two bands. That is where the band count
        // of 2 below comes from.
        source.getCrossoverEnable (3)->setStepIndex (1);
        source.getBand (1).makeup->setRealValue (-3.5f);
        source.getBand (0).threshold[1]->setRealValue (-12.0f);
        source.getBandControlLink()->setStepIndex (1);
        source.changeProgramName (0, "Round trip");
        source.getStateInformation (bank);
        source.getCurrentProgramStateInformation (current);
    }
    ASSERT_GT (bank.getSize(), 0u);

    for (auto* chunk : { &bank, &current })
    {
        BandeonProcessor target;
        ChangeCounter counter;
        target.addChangeListener (&counter);
        // Each chunk has to go back through the loading call that matches the one that wrote it.
        if (chunk == &bank)
            target.setStateInformation (chunk->getData(), (int) chunk->getSize());
        else
            target.setCurrentProgramStateInformation (chunk->getData(), (int) chunk->getSize());
        EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return counter.count > 0; }));
        // However many parameters a load writes, listeners hear of it once.
        EXPECT_EQ (counter.count, 1);
        EXPECT_EQ (target.getNumBands(), 2);
        EXPECT_FLOAT_EQ (target.getBand (1).makeup->getRealValue(), -3.5f);
        EXPECT_FLOAT_EQ (target.getBand (0).threshold[1]->getRealValue(), -12.0f);
        EXPECT_EQ (target.getBandControlLink()->getStepIndex(), 1);
        EXPECT_EQ (target.getProgramName (0), "Round trip");
        target.removeChangeListener (&counter);
    }

    BandeonProcessor target;
    // The listener is added after this load. A broadcaster without listeners queues nothing, so
    // the load cannot show up in the count that must stay 0.
    target.setStateInformation (bank.getData(), (int) bank.getSize());
    ChangeCounter counter;
    target.addChangeListener (&counter);

    // Nothing at all: no change and no message.
    target.setStateInformation (nullptr, 100);
    target.setStateInformation (bank.getData(), 0);
    target.setCurrentProgramStateInformation (nullptr, 10);
    // The absence of a message cannot be waited for with a condition, so the loop runs for a fixed
    // 20 ms before the count is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (counter.count, 0);

    // A chunk of another plug-in and random bytes change no parameter, but the editor still hears of it.
    juce::XmlElement foreign ("AllData");
    // The manufacturer code is the right one, so a check of that code alone would let the chunk
    // through.
    foreign.setAttribute ("manufacturerCode", BandeonProcessor::manufacturerCode);
    foreign.setAttribute ("pluginCode", 0x4B314253);
    foreign.createNewChildElement ("Program0")->setAttribute ("Makeup2", 100);
    juce::MemoryBlock foreignChunk;
    juce::AudioProcessor::copyXmlToBinary (foreign, foreignChunk);
    target.setStateInformation (foreignChunk.getData(), (int) foreignChunk.getSize());

    juce::Random random (99);
    for (int attempt = 0; attempt < 30; ++attempt)
    {
        // The upper end of the range is exclusive, which gives 1 to 2999 bytes. An empty chunk is
        // a separate case and was tried above.
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 3000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        target.setStateInformation (junk.getData(), (int) junk.getSize());
        target.setCurrentProgramStateInformation (junk.getData(), (int) junk.getSize());
    }
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return counter.count > 0; }));
    // Messages may merge in any grouping while the loop runs, so only the presence of at least one
    // is certain.
    EXPECT_GE (counter.count, 1);
    EXPECT_FLOAT_EQ (target.getBand (1).makeup->getRealValue(), -3.5f);
    EXPECT_EQ (target.getNumBands(), 2);
    EXPECT_EQ (target.getProgramName (0), "Round trip");
    target.removeChangeListener (&counter);
}

TEST (Processor, FactoryProgramsAreCarriedAndInstalled)
{
    ASSERT_NE (BandeonProcessor::getFactoryZip(), nullptr);
    // The false means that the stream reads the embedded bytes in place. The ZipFile in turn only
    // refers to the stream, so the stream has to be declared first and outlive it.
    juce::MemoryInputStream stream (BandeonProcessor::getFactoryZip(), (size_t) BandeonProcessor::getFactoryZipSize(), false);
    juce::ZipFile zip (stream);

    juce::StringArray categories;
    int programs = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry (i)->filename;
        if (! name.endsWithIgnoreCase (".xml"))
            continue;
        juce::StringArray parts;
        // A path such as Factory/Default/Default.xml splits into the root, the category and the
        // file name. The latter two are compared with the attributes inside the program below, so
        // that folder and content cannot drift apart.
        parts.addTokens (name, "/", "");
        ASSERT_EQ (parts.size(), 3) << name;
        EXPECT_EQ (parts[0], "Factory");
        categories.addIfNotAlreadyThere (parts[1]);
        ++programs;

        // The caller owns the stream that createStreamForEntry returns, hence the unique_ptr.
        std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (i));
        ASSERT_NE (entry, nullptr);
        const auto xml = juce::parseXML (entry->readEntireStreamAsString());
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_EQ (xml->getTagName(), "kvx");
        EXPECT_EQ (xml->getIntAttribute ("pluginCode"), BandeonProcessor::pluginCode);
        EXPECT_EQ (xml->getIntAttribute ("manufacturerCode"), BandeonProcessor::manufacturerCode);
        const auto* program = xml->getChildByName ("Program");
        ASSERT_NE (program, nullptr) << name;
        EXPECT_EQ (program->getStringAttribute ("Name") + ".xml", parts[2]);
        EXPECT_EQ (program->getStringAttribute ("Category"), parts[1]);
    }
    EXPECT_GE (programs, 18);
    EXPECT_GE (categories.size(), 6);
}

TEST (Processor, EveryInstalledFactoryProgramLoadsAndPlays)
{
    BandeonProcessor processor;
    // The files checked and loaded below are read from the programs folder on disk, so the
    // installation has to come first.
    processor.getPluginState().installFactoryPresets (true);
    const auto folder = getProgramsFolder().getChildFile ("Factory");
    const auto files = folder.findChildFiles (juce::File::findFiles, true, "*.xml");
    ASSERT_GE (files.size(), 18);
    EXPECT_TRUE (folder.getChildFile ("factorylock.txt").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("Default").getChildFile ("Default.xml").existsAsFile());

    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        ASSERT_TRUE (processor.getPluginState().loadFromFileApplying (PluginState::singleProgramMode, false, file));
        EXPECT_EQ (processor.getProgramName (0), file.getFileNameWithoutExtension());
        // Each program starts from cleared audio state; otherwise the tail of the previous one
        // would count towards its level.
        processor.reset();

        juce::AudioBuffer<float> buffer (4, 512);
        double squares = 0.0;
        for (int n = 0; n < 20; ++n)
        {
            // The tone goes to all four channels, so a program that listens to the external side
            // chain gets a key as well.
            fillSine (buffer, 4, 0.3f, 0.07, n * 512);
            processor.processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer));
            // The first 10 of 20 blocks, about 107 ms, are left for the dynamics to settle. The
            // squares of the other ten block levels are averaged.
            if (n >= 10)
                squares += buffer.getRMSLevel (0, 0, 512) * buffer.getRMSLevel (0, 0, 512);
        }
        // Every program passes signal at a sane level.
        const double rms = std::sqrt (squares / 10.0);
        // The input RMS is 0.3 / sqrt (2) = 0.212, so the output has to lie between about 0.021
        // and 1.27, that is, from -20 dB to about +15.6 dB against the input.
        EXPECT_GT (rms, 0.3 / std::sqrt (2.0) * 0.1);
        EXPECT_LT (rms, 0.3 / std::sqrt (2.0) * 6.0);
    }
}

TEST (Processor, StateLoadsWhileAudioRunsDoNotRace)
{
    BandeonProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    // Two states that switch HQ, the limiter and the crossovers, all of which
    // make the engine prepare itself again.
    juce::MemoryBlock chunks[2];
    for (int i = 0; i < 2; ++i)
    {
        // State 0 has HQ off, the limiter on and all eleven crossovers, since its slot step is 1.
        // State 1 has HQ on, the limiter off and slots 0, 2, 4, 6, 8 and 10. Going from one to the
        // other thus flips both switches and takes the band count from 12 to 7 or back.
        BandeonProcessor source;
        source.getHqMode()->setStepIndex ((juce::uint16) i);
        source.getLimiterEnable()->setStepIndex ((juce::uint16) (1 - i));
        for (int slot = 0; slot < 11; slot += 1 + i)
            source.getCrossoverEnable (slot)->setStepIndex (1);
        source.getStateInformation (chunks[i]);
    }

    std::atomic<bool> running { true };
    std::atomic<int> nonFinite { 0 };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (4, 256);
        juce::MidiBuffer midi;
        // The second condition guarantees at least 50 blocks, even if the loads finish before this
        // thread has properly started.
        for (int n = 0; running.load() || n < 50; ++n)
        {
            fillSine (buffer, 4, 0.5f, 0.05, n * 256);
            {
                // As the plug-in wrappers do around every block.
                const juce::ScopedLock sl (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
            // The thread only counts failures; the assertions follow on the main thread. A fatal
            // assertion between here and join would leave the test with a joinable thread, whose
            // destructor ends the whole program.
            if (! allFinite (buffer))
                ++nonFinite;
            ++blocks;
        } });

    // The last pass has i = 59 and loads chunk 1, which is why HQ is expected to be on at the end.
    for (int i = 0; i < 60; ++i)
        processor.setStateInformation (chunks[i % 2].getData(), (int) chunks[i % 2].getSize());
    running = false;
    // The thread refers to locals of this test, so it has to finish before they are read for the
    // last time or destroyed.
    audio.join();

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GE (blocks.load(), 50);
    EXPECT_EQ (processor.getHqMode()->getStepIndex(), 1);
    EXPECT_TRUE (processor.getEngine().isHighQuality());
}

TEST (Processor, CreatesTheProductEditor)
{
    BandeonProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_NE (dynamic_cast<BandeonEditor*> (editor.get()), nullptr);
    // An editor has to be deleted before the processor it belongs to.
    editor.reset();
}

TEST (Processor, StateLoadWaitsForTheRunningBlock)
{
    BandeonProcessor processor;
    juce::MemoryBlock chunk;
    {
        BandeonProcessor source;
        source.getHqMode()->setStepIndex (1);
        source.getStateInformation (chunk);
    }

    std::atomic<bool> done { false };
    // Declared outside the locked block so that it can be joined after the lock is released. A
    // join inside would deadlock, because the load waits for that very lock.
    std::thread host;
    {
        // A block in progress: the wrappers hold the callback lock around it.
        const juce::ScopedLock block (processor.getCallbackLock());
        // The load has to come from another thread: JUCE's CriticalSection lets its owner enter
        // again, so a load on this thread would go straight through.
        host = std::thread ([&]
        {
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            done = true;
        });
        // Gives the thread time to start and reach the lock. A load that did not wait would
        // normally be done within 100 ms and fail the next two checks.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (done.load());
        EXPECT_FALSE (processor.getEngine().isHighQuality());
    }
    host.join();
    EXPECT_TRUE (done.load());
    EXPECT_TRUE (processor.getEngine().isHighQuality());
}
