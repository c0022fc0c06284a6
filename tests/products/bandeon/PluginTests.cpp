// The built VST3 bundle, loaded the way a DAW loads it.
#include <common/ProductPlugin.h>
#include <common/TestHome.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Drives the built plug-in through the host's interface only, by parameter name or index, audio
// blocks and state chunks. Most tests fill render options, let the render job run the plug-in and
// judge the returned audio, latency and count of non-finite samples; the running latency test
// calls the blocks itself. This helper gives the RMS level of one channel from a start sample on,
// which lets a test leave out the settling part. A start at or past the end yields 0, as the
// divisor is kept at 1 or more.
double rmsFrom (const juce::AudioBuffer<float>& buffer, int channel, int start)
{
    double squares = 0.0;
    for (int i = start; i < buffer.getNumSamples(); ++i)
        squares += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return std::sqrt (squares / juce::jmax (1, buffer.getNumSamples() - start));
}
} // namespace

TEST (BandeonPlugin, HostedIdentityAndParameters)
{
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "KR_Bandeon_v1");
    EXPECT_EQ (plugin->getPluginDescription().version, "1.3.2");
    // Two input buses: the main input and the side chain.
    EXPECT_EQ (plugin->getBusCount (true), 2);

    const auto& parameters = plugin->getParameters();
    // At least 297 are needed, because slot 296 is indexed below; the host's list may be longer.
    ASSERT_GE (parameters.size(), 297);
    // These are display names, which can differ from the identifiers: slot 271 is "Limiter" here
    // but LimiterEnable in a program. The hosted tests look parameters up by these names.
    const std::pair<int, const char*> slots[] = { { 0, "XFreq1" }, { 22, "Makeup1" }, { 32, "Thrb1c1" }, { 262, "Audition" }, { 265, "Bypass" }, { 271, "Limiter" }, { 296, "Link band controls" } };
    for (const auto& [slot, name] : slots)
        EXPECT_EQ (parameters[slot]->getName (100), name) << slot;
}

TEST (BandeonPlugin, HostedLatencyFollowsRateHqAndLimiter)
{
    const struct
    {
        double rate;
        const char* hq;
        const char* limiter;
        // At 44.1 kHz HQ adds 4 samples and the limiter 64, so both together give 44 + 4 + 64 =
        // 112.
        int latency;
    } cases[] = {
        { 44100.0, "0", "0", 44 },
        { 44100.0, "0", "1", 108 },
        { 44100.0, "1", "0", 48 },
        { 44100.0, "1", "1", 112 },
        { 48000.0, "0", "0", 48 },
        { 96000.0, "1", "0", 104 },
        { 192000.0, "1", "0", 192 },
    };
    for (const auto& c : cases)
    {
        // A new instance for each case keeps the settings of one from reaching the next.
        auto plugin = krtest::loadProductPlugin (c.rate, 512);
        ASSERT_NE (plugin, nullptr);
        kr::render::RenderOptions options;
        options.sampleRate = c.rate;
        options.seconds = 0.05;
        options.inputSignal = "noise:-12";
        options.parameters.set ("HqMode", c.hq);
        options.parameters.set ("Limiter", c.limiter);
        const auto result = kr::render::RenderJob::run (*plugin, options);
        ASSERT_TRUE (result.ok) << result.error;
        EXPECT_EQ (result.latencySamples, c.latency) << c.rate << " Hz, HQ " << c.hq << ", limiter " << c.limiter;
        EXPECT_EQ (result.nonFiniteSamples, 0);
    }
}

TEST (BandeonPlugin, HostedLatencyChangeWhileRunningReachesTheHost)
{
    auto plugin = krtest::loadProductPlugin (44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    // Stereo in and out with no side chain channels, which matches the two-channel buffer below.
    // The layout has to be set before prepareToPlay.
    ASSERT_TRUE (kr::render::HostedPlugin::configureBuses (*plugin, 2, 2, 0));
    plugin->prepareToPlay (44100.0, 256);
    EXPECT_EQ (plugin->getLatencySamples(), 44);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Setting the value is not enough: a block must run before the new latency is passed on. The
    // buffer is processed in place, so it is cleared each time.
    const auto switchAndRun = [&] (const char* name, float value)
    {
        krtest::findHostedParameter (*plugin, name)->setValueNotifyingHost (value);
        buffer.clear();
        plugin->processBlock (buffer, midi);
    };
    // The block hands the new latency to a message-thread timer, which a
    // loaded machine runs late: the report is waited for.
    const auto waitForLatency = [&] (int samples)
    { krtest::pumpMessagesUntil ([&] { return plugin->getLatencySamples() == samples; }, 5000); };

    switchAndRun ("HqMode", 1.0f);
    waitForLatency (48);
    EXPECT_EQ (plugin->getLatencySamples(), 48);
    switchAndRun ("Limiter", 1.0f);
    waitForLatency (112);
    EXPECT_EQ (plugin->getLatencySamples(), 112);
    // The limiter is still on, so this expects 44 + 64 = 108 and not the first value.
    switchAndRun ("HqMode", 0.0f);
    waitForLatency (108);
    EXPECT_EQ (plugin->getLatencySamples(), 108);
    plugin->releaseResources();
}

TEST (BandeonPlugin, HostedSideChainKeyReducesTheGain)
{
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);

    kr::render::RenderOptions options;
    options.seconds = 0.5;
    // The tone is quiet and the key below is loud, so a drop in level must come from the key.
    options.inputSignal = "sine:1000:-30";
    options.parameters.set ("External side chain1", "1");
    options.parameters.set ("Ratb1c1", "20");

    const auto unkeyed = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (unkeyed.ok) << unkeyed.error;
    // Without a key signal the side chain bus carries no channels.
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);

    options.sideChainSignal = "noise:0";
    const auto keyed = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (keyed.ok) << keyed.error;
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 4); // stereo main plus stereo key
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 1), 2);

    // Only the second half is measured, after the gain has had time to settle.
    const int settled = keyed.output.getNumSamples() / 2;
    const double plain = rmsFrom (unkeyed.output, 0, settled);
    // A sine at -30 dB has a peak of 0.0316 and an RMS of 0.0224, so without a key the tone must
    // pass unchanged.
    EXPECT_NEAR (plain, std::pow (10.0, -30.0 / 20.0) / std::sqrt (2.0), 0.001);
    // A quarter of the level means at least 12 dB of reduction.
    EXPECT_LT (rmsFrom (keyed.output, 0, settled), plain * 0.25);
}

TEST (BandeonPlugin, HostedBypassParameterFadesToTheDelayedInput)
{
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getParameters()[265]->getName (100), "Bypass");

    kr::render::RenderOptions options;
    options.seconds = 0.1;
    options.inputSignal = "sine:500:-12";
    options.parameters.set ("Makeup1", "12");
    const auto processed = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (processed.ok) << processed.error;

    plugin->getParameters()[265]->setValueNotifyingHost (1.0f);
    // The second render sets no parameters of its own; bypass was switched on directly above.
    options.parameters.clear();
    const auto bypassed = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (bypassed.ok) << bypassed.error;

    juce::AudioBuffer<float> input (2, bypassed.output.getNumSamples());
    juce::String error;
    // The input is generated again to compare sample by sample, so signal text and rate must match
    // those of the render.
    ASSERT_TRUE (kr::render::TestSignals::generate ("sine:500:-12", input, 48000.0, error));
    const int latency = bypassed.latencySamples;
    ASSERT_GT (latency, 0);

    // After the 5 ms fade the output is the input, delayed by the latency.
    for (int i = 480; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (bypassed.output.getSample (0, i), input.getSample (0, i - latency), 1e-5f) << i;
    // A makeup of 12 dB is a factor of about 3.98, so 3.5 leaves a margin. Both levels are taken
    // from 50 ms on.
    EXPECT_GT (rmsFrom (processed.output, 0, 2400), 3.5 * rmsFrom (bypassed.output, 0, 2400));
}

TEST (BandeonPlugin, HostedBlockSizesAndRatesStayFinite)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        auto plugin = krtest::loadProductPlugin (rate, 512);
        ASSERT_NE (plugin, nullptr);

        kr::render::RenderOptions options;
        options.sampleRate = rate;
        options.seconds = 0.2;
        options.inputSignal = "noise:0";
        options.sideChainSignal = "sine:100:0";
        // The sizes range from a single sample to eight times the block size given at loading.
        options.blockSizes = { 1, 7, 512, 4096 };
        // All eleven crossovers on gives the full twelve bands.
        for (int n = 1; n <= 11; ++n)
            options.parameters.set ("XEnable" + juce::String (n), "1");
        options.parameters.set ("Ratb1c1", "10");
        options.parameters.set ("Saturation amount3", "90");
        options.parameters.set ("Saturation drive3", "30");
        options.parameters.set ("External side chain2", "1");
        options.parameters.set ("HqMode", "1");
        options.parameters.set ("Limiter", "1");
        options.parameters.set ("InputGain", "20");

        const auto result = kr::render::RenderJob::run (*plugin, options);
        ASSERT_TRUE (result.ok) << result.error;
        EXPECT_EQ (result.nonFiniteSamples, 0) << rate;
        // Silence would pass the finite check, so some output is required too.
        EXPECT_GT (result.rms, 0.0f) << rate;
    }
}

TEST (BandeonPlugin, HostedStateRoundTripForeignAndGarbageChunks)
{
    juce::MemoryBlock saved;
    {
        auto plugin = krtest::loadProductPlugin();
        ASSERT_NE (plugin, nullptr);
        krtest::findHostedParameter (*plugin, "XEnable3")->setValueNotifyingHost (1.0f);
        krtest::findHostedParameter (*plugin, "Makeup2")->setValueNotifyingHost (0.25f);
        plugin->getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 0u);
    }

    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    auto* enable3 = krtest::findHostedParameter (*plugin, "XEnable3");
    auto* makeup2 = krtest::findHostedParameter (*plugin, "Makeup2");
    EXPECT_EQ (enable3->getValue(), 1.0f);
    // The value may snap to a step, hence the tolerance; the two-state parameter above must match
    // exactly.
    EXPECT_NEAR (makeup2->getValue(), 0.25f, 1e-3f);
    const auto makeupText = makeup2->getCurrentValueAsText();

    // Another plug-in's bank: same document kind, other plug-in code.
    juce::XmlElement foreign ("AllData");
    foreign.setAttribute ("manufacturerCode", 0x4B535452);
    foreign.setAttribute ("pluginCode", 0x4B34504C);
    foreign.setAttribute ("currentProgram", 0);
    // Step 0 differs from the restored makeup, so accepting this chunk would show in the text
    // compared below.
    foreign.createNewChildElement ("Program0")->setAttribute ("Makeup2", 0);
    juce::MemoryBlock foreignChunk;
    juce::AudioProcessor::copyXmlToBinary (foreign, foreignChunk);
    plugin->setStateInformation (foreignChunk.getData(), (int) foreignChunk.getSize());
    EXPECT_EQ (makeup2->getCurrentValueAsText(), makeupText);
    EXPECT_EQ (enable3->getValue(), 1.0f);

    juce::Random random (1234);
    // The fixed seed repeats the same 40 chunks on every run, each 1 to 3999 bytes long.
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 4000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        plugin->setStateInformation (junk.getData(), (int) junk.getSize());
    }
    EXPECT_EQ (makeup2->getCurrentValueAsText(), makeupText);

    // The instance must still render after all the refused chunks.
    kr::render::RenderOptions options;
    options.seconds = 0.05;
    const auto result = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (result.ok) << result.error;
    EXPECT_EQ (result.nonFiniteSamples, 0);
}

TEST (BandeonPlugin, HostedFactoryInstallationWritesOurPrograms)
{
    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto factory = krtest::homeFolder().getChildFile (".config/Kestrune/KR_Bandeon_v1_programs/Factory");
    // The search is recursive, as programs lie in one folder per category.
    const auto files = factory.findChildFiles (juce::File::findFiles, true, "*.xml");
    EXPECT_GE (files.size(), 18);
    EXPECT_TRUE (factory.getChildFile ("factorylock.txt").existsAsFile());
    EXPECT_TRUE (factory.getChildFile ("Default/Default.xml").existsAsFile());
    EXPECT_TRUE (factory.getParentDirectory().getChildFile ("factoryversion.txt").existsAsFile());

    juce::StringArray categories;
    for (const auto& file : files)
    {
        // The folder name is the category, and each is counted once.
        categories.addIfNotAlreadyThere (file.getParentDirectory().getFileName());
        const auto xml = juce::parseXML (file);
        // Null means the file did not parse, and the test stops before using it.
        ASSERT_NE (xml, nullptr) << file.getFullPathName();
        EXPECT_EQ (xml->getIntAttribute ("pluginCode"), 0x4B314244);
    }
    EXPECT_GE (categories.size(), 6);
}
