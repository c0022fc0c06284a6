// The built VST3 bundle, loaded the way a DAW loads it.
#include <common/ProductPlugin.h>
#include <core/state/StateDocument.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

// The output must equal the input sample for sample. The same signal text is generated a second
// time as the expected output, which works because the generator repeats itself for equal
// arguments.
TEST (PhasoscopePlugin, HostedBundlePassesAudioThroughAtEveryRateAndBlockSize)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        auto plugin = krtest::loadProductPlugin (rate, 512);
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (plugin->getName(), "KR_Phasoscope_v1");

        kr::render::RenderOptions options;
        options.sampleRate = rate;
        options.seconds = 0.25;
        options.inputSignal = "noise:-3";
        // Sizes from a single sample up to 4096, with the odd size 7 between them, so results
        // cannot depend on how the host cuts the audio.
        options.blockSizes = { 1, 7, 512, 4096 };
        const auto result = kr::render::RenderJob::run (*plugin, options);
        ASSERT_TRUE (result.ok) << result.error;
        EXPECT_EQ (result.nonFiniteSamples, 0);
        // With zero latency the two buffers can be compared index for index, without an offset.
        EXPECT_EQ (result.latencySamples, 0);

        juce::AudioBuffer<float> expected (2, result.output.getNumSamples());
        juce::String error;
        ASSERT_TRUE (kr::render::TestSignals::generate ("noise:-3", expected, rate, error));
        // ASSERT ends the test at the first wrong sample, which keeps one fault from printing
        // thousands of failures.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ (result.output.getSample (c, i), expected.getSample (c, i)) << rate << " Hz, sample " << i;
    }
}

TEST (PhasoscopePlugin, HostedStateRoundTripAndGarbageState)
{
    juce::MemoryBlock saved;
    {
        auto plugin = krtest::loadProductPlugin();
        ASSERT_NE (plugin, nullptr);
        ASSERT_EQ (plugin->getNumPrograms(), 8);
        // Program 6 is neither the first program, where a new instance starts, nor program 1,
        // which the foreign chunk below asks for, so reading 6 back proves where it came from.
        plugin->setCurrentProgram (6);
        EXPECT_EQ (plugin->getProgramName (6), "200% zoom");
        plugin->getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 0u);
    }

    // A second instance, built after the first is gone, so only the saved bytes can carry the
    // program over.
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (plugin->getCurrentProgram(), 6);

    const juce::StringArray names { "Default", "Fine detail", "Long fade time", "Faded blur",
                                    "Clear lines", "Where are my glasses", "200% zoom", "400% zoom" };
    for (int p = 0; p < names.size(); ++p)
        EXPECT_EQ (plugin->getProgramName (p), names[p]);

    // "Long fade time" is stored paused: the host sees Bypass on.
    plugin->setCurrentProgram (2);
    {
        // The host hands the program change over with the next block.
        plugin->prepareToPlay (48000.0, 64);
        // The audio content does not matter here; the block only has to run.
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (block, midi);
        plugin->releaseResources();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // The block's hand-over reaches the host through a message-thread timer.
    krtest::pumpMessagesUntil ([&] { return bypass->getValue() == 1.0f; }, 5000);
    // The pump returns on success or after five seconds, so the value is checked once more to fail
    // on a timeout.
    EXPECT_EQ (bypass->getValue(), 1.0f);
    // Returns to a known program, so the refusals below have something to leave unchanged.
    plugin->setCurrentProgram (6);

    // A chunk of another plug-in (same document, other plug-in code) is refused.
    auto xml = getXmlFromStateChunk (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("pluginCode", 1261523028);
    // If the chunk were accepted, the current program would turn to 1 and the check below would
    // fail.
    xml->setAttribute ("currentProgram", 1);
    juce::MemoryBlock foreign;
    ASSERT_TRUE (compressXmlToBlock (*xml, foreign));
    plugin->setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_EQ (plugin->getCurrentProgram(), 6);

    // The fixed seed makes a failing run repeatable. Sizes run from 1 to 1999 bytes, since the end
    // of the range is excluded.
    juce::Random random (42);
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 2000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        plugin->setStateInformation (junk.getData(), (int) junk.getSize());
    }
    EXPECT_EQ (plugin->getCurrentProgram(), 6);
}

TEST (PhasoscopePlugin, HostedLayouts)
{
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    // The refused layout is tried first, so the mono to stereo one is in force for the render.
    EXPECT_FALSE (kr::render::HostedPlugin::configureBuses (*plugin, 4, 4, 0));
    EXPECT_TRUE (kr::render::HostedPlugin::configureBuses (*plugin, 1, 2, 0));

    kr::render::RenderOptions options;
    options.inputChannels = 1;
    options.outputChannels = 2;
    options.seconds = 0.1;
    options.inputSignal = "sine:440";
    const auto result = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (result.ok) << result.error;
    for (int i = 0; i < result.output.getNumSamples(); ++i)
        ASSERT_EQ (result.output.getSample (1, i), result.output.getSample (0, i));
    // Two silent channels would also be equal; the peak shows that the sine really came through.
    EXPECT_GT (result.peak, 0.4f);
}
