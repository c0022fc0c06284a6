// The built VST3 bundle, loaded the way a DAW loads it.
#include <common/ProductPlugin.h>

#include "SignalAnalysis.h"

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The text goes through the parameter's own parser, so callers write values as a user would read
// them, such as "12" or "Off". A name the plug-in does not have leaves everything as it was, and
// the test goes on.
void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, const juce::String& text)
{
    if (auto* parameter = krtest::findHostedParameter (plugin, name))
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
}

// Copies the channel into a vector of its own, built from a begin and an end pointer, so the
// analysis functions can work on it apart from the buffer.
std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}

// Blocks the test while the JUCE message loop runs. Timers and asynchronous callbacks are
// delivered only in that time, so calls that depend on them have to come after it.
void runMessages (int milliseconds = 100)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST (PluginLarynth, ReportsOneGrainOfLatencyAndNoneInLowLatencyMode)
{
    auto plugin = krtest::loadProductPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "KR_Larynth_v4");
    // The 182 of the plug-in and the bypass the VST3 wrapper adds.
    EXPECT_EQ (plugin->getParameters().size(), 183);
    EXPECT_NE (plugin->getBypassParameter(), nullptr);

    plugin->prepareToPlay (48000.0, 512);
    runMessages();
    // The result of the wait is not used. The expectation after it decides, so a timeout shows up
    // as a wrong latency value and not as a hang.
    krtest::pumpMessagesUntil ([&] { return plugin->getLatencySamples() == 2048; }, 5000);
    EXPECT_EQ (plugin->getLatencySamples(), 2048);

    // One silent block runs in the normal mode first, so the switch below meets a plug-in that is
    // already playing.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin->processBlock (buffer, midi);

    // Switched during playback: the next block notices, the message thread reports.
    // The block hands the report to a message-thread timer, which a loaded
    // machine runs late: it is waited for.
    setParameter (*plugin, "Low latency", "1");
    plugin->processBlock (buffer, midi);
    runMessages();
    krtest::pumpMessagesUntil ([&] { return plugin->getLatencySamples() == 0; }, 5000);
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    // The way back is checked too: leaving the mode during playback has to bring the full 2048
    // samples back without another prepareToPlay.
    setParameter (*plugin, "Low latency", "0");
    plugin->processBlock (buffer, midi);
    runMessages();
    krtest::pumpMessagesUntil ([&] { return plugin->getLatencySamples() == 2048; }, 5000);
    EXPECT_EQ (plugin->getLatencySamples(), 2048);
    plugin->releaseResources();
}

// Twelve semitones are a ratio of 2^(12/12) = 2, so 220 Hz has to come out at 440 Hz.
TEST (PluginLarynth, TwelveSemitonesUpTurnA220HzSineInto440Hz)
{
    auto plugin = krtest::loadProductPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    kr::render::RenderOptions options;
    options.sampleRate = 48000.0;
    options.seconds = 1.0;
    options.inputSignal = "sine:220:-6";
    // The index counts from zero while the parameter names count from one: index 0 goes with the
    // Snapshot1 parameters set below.
    options.parameters.set ("Snap shot index", "0");
    // Fully wet, because any dry share would leave 220 Hz in the output and spoil the ratio
    // checked at the end.
    options.parameters.set ("Snapshot1Dry wet mix", "100");
    options.parameters.set ("Snapshot1SectionAEnable", "1");
    options.parameters.set ("Snapshot1SectionAPitch", "12");
    options.parameters.set ("Snapshot1SectionATune", "0");
    options.parameters.set ("Snapshot1SectionAFormant", "0");
    options.parameters.set ("Snapshot1SectionALFO wave", "Off");
    // With section B off, the only shifted tone is the one from section A.
    options.parameters.set ("Snapshot1SectionBEnable", "0");
    const auto result = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (result.ok) << result.error;
    EXPECT_EQ (result.nonFiniteSamples, 0);
    EXPECT_EQ (result.latencySamples, 2048);

    const auto left = channelOf (result.output, 0);
    // The window covers samples 12000 to 35999 of 48000. It starts well after the 2048 samples of
    // latency, and its half second holds whole periods of both tones: 110 at 220 Hz and 220 at 440
    // Hz.
    const size_t start = 12000, length = 24000;
    // The search range includes 220 Hz as well as 440 Hz, so a plug-in that does not shift is
    // found at 220 and fails.
    const double pitch = larynthtest::dominantFrequency (left, start, length, 48000.0, 100.0, 1000.0);
    EXPECT_NEAR (pitch, 440.0, 1.0);
    const double octave = larynthtest::magnitudeAt (left.data() + start, length, 440.0, 48000.0);
    const double original = larynthtest::magnitudeAt (left.data() + start, length, 220.0, 48000.0);
    // A factor of 30 in magnitude is about 29.5 dB between the shifted tone and what is left of
    // the original.
    EXPECT_GT (octave, 30.0 * original) << "no dry signal and no unshifted residue";
}

TEST (PluginLarynth, BypassedOutputIsTheInputDelayedByTheLatency)
{
    auto plugin = krtest::loadProductPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    plugin->prepareToPlay (48000.0, 512);
    runMessages();
    krtest::pumpMessagesUntil ([&] { return plugin->getLatencySamples() == 2048; }, 5000);
    // Asserted and not just expected, because the comparison below uses it as the sample offset.
    const int latency = plugin->getLatencySamples();
    ASSERT_EQ (latency, 2048);

    juce::AudioBuffer<float> input (2, 48000);
    juce::String error;
    // Noise has no period, so a delay that is wrong by a single sample cannot match by chance as
    // it could with a sine.
    ASSERT_TRUE (kr::render::TestSignals::generate ("noise:-6", input, 48000.0, error)) << error;

    // Half a second processed, then bypass from the host.
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    // The block length has to divide the switch position: 24000 / 480 = 50, so one block starts
    // exactly there. With 512 no block would start at 24000 and bypass would never be set.
    juce::AudioBuffer<float> block (2, 480);
    juce::MidiBuffer midi;
    const int switchAt = 24000;
    for (int position = 0; position < input.getNumSamples(); position += block.getNumSamples())
    {
        // Set before the block is processed, so position 24000 is the first block that can see the
        // change.
        if (position == switchAt)
            bypass->setValueNotifyingHost (1.0f);
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, input, c, position, block.getNumSamples());
        // Processing is in place: the block holds the input before the call and the output after
        // it, which is why it is refilled on every pass.
        plugin->processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, position, block, c, 0, block.getNumSamples());
    }
    plugin->releaseResources();

    // After the 5 ms fade (241 samples at 48 kHz) every sample is the input of one grain earlier.
    const int settled = switchAt + 241;
    // Compared for exact equality, so the bypassed path may only delay the samples; even a
    // rounding error from a gain or a mix would fail. The first index read from the input is 24241
    // - 2048 = 22193.
    for (int c = 0; c < 2; ++c)
        for (int i = settled; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i - latency)) << c << ", " << i;

    // The fade itself is no click: no sample jumps by more than the signal does.
    double largestStep = 0.0;
    for (int i = switchAt + 1; i < settled; ++i)
        largestStep = std::max (largestStep, (double) std::abs (output.getSample (0, i) - output.getSample (0, i - 1)));
    EXPECT_LT (largestStep, 2.5);
}

TEST (PluginLarynth, ChannelLayoutsTheHostMayAskFor)
{
    // VST3 has no discrete 16-channel arrangement; two 16-channel speaker sets stand in.
    struct Case
    {
        juce::AudioChannelSet in, out;
    };
    using Set = juce::AudioChannelSet;
    // Mono to stereo is the one pair with different counts. Third-order ambisonics has (3 + 1)
    // squared = 16 channels, and 9.1.6 has 9 + 1 + 6 = 16.
    for (const auto& c : { Case { Set::mono(), Set::stereo() }, Case { Set::stereo(), Set::stereo() }, Case { Set::mono(), Set::mono() },
                           Case { Set::ambisonic (3), Set::ambisonic (3) }, Case { Set::create9point1point6(), Set::create9point1point6() } })
    {
        SCOPED_TRACE (c.in.getDescription() + " to " + c.out.getDescription());
        // A new instance for each pair, so no layout or audio carries over from the one before.
        auto plugin = krtest::loadProductPlugin (48000.0, 512);
        ASSERT_NE (plugin, nullptr);
        auto layout = plugin->getBusesLayout();
        layout.inputBuses.getReference (0) = c.in;
        layout.outputBuses.getReference (0) = c.out;
        // The layout is set before prepareToPlay, since JUCE expects bus changes while the
        // processor is not playing.
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        // An even mix puts both the direct and the processed signal into the output, so a channel
        // mix-up in either can show.
        setParameter (*plugin, "Snapshot1Dry wet mix", "50");
        plugin->prepareToPlay (48000.0, 512);

        const int ins = c.in.size(), outs = c.out.size();
        // 46 blocks are 23552 samples, enough for the analysis window below, which ends at 8192 +
        // 12000 = 20192.
        constexpr int length = 46 * 512;
        juce::AudioBuffer<float> input (ins, length), output (outs, length);
        for (int ch = 0; ch < ins; ++ch)
        {
            // Each channel gets its own tone, 50 Hz apart: channel 0 has 200 Hz and channel 15 has
            // 950 Hz. A swapped channel is then off by at least 50 Hz against a tolerance of 1.
            const auto tone = larynthtest::sine (200.0 + 50.0 * ch, 48000.0, length);
            input.copyFrom (ch, 0, tone.data(), length);
        }
        // JUCE uses one buffer for both directions, so it needs the larger of the two counts. Mono
        // to stereo takes two channels, of which only the first is filled.
        juce::AudioBuffer<float> block (juce::jmax (ins, outs), 512);
        juce::MidiBuffer midi;
        for (int position = 0; position < length; position += 512)
        {
            // The block still holds the last output. Without clearing, channels beyond the inputs
            // would feed it back in.
            block.clear();
            for (int ch = 0; ch < ins; ++ch)
                block.copyFrom (ch, 0, input, ch, position, 512);
            plugin->processBlock (block, midi);
            for (int ch = 0; ch < outs; ++ch)
                output.copyFrom (ch, position, block, ch, 0, 512);
        }
        plugin->releaseResources();

        // Every output carries its own input's tone once the grain delay has passed.
        for (int ch = 0; ch < outs; ++ch)
        {
            const auto samples = channelOf (output, ch);
            ASSERT_TRUE (std::all_of (samples.begin(), samples.end(), [] (float v)
                                      { return std::isfinite (v); }));
            // An output without an input of its own takes the last input: for mono to stereo,
            // output 1 gives min (1, 0) = 0 and is expected at 200 Hz.
            const int source = juce::jmin (ch, ins - 1);
            EXPECT_NEAR (larynthtest::dominantFrequency (samples, 8192, 12000, 48000.0, 150.0, 1100.0), 200.0 + 50.0 * source, 1.0) << ch;
        }
        // Both sides of a mono source have to be identical to the bit, not just similar.
        if (ins == 1 && outs == 2)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (0, i), output.getSample (1, i)) << i;
    }
}

TEST (PluginLarynth, EveryRateAndBlockSizeGivesFiniteOutput)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto plugin = krtest::loadProductPlugin (rate, 4096);
        ASSERT_NE (plugin, nullptr);
        kr::render::RenderOptions options;
        options.sampleRate = rate;
        options.seconds = 0.3;
        options.inputSignal = "noise:-3";
        // Sizes from a single sample up to the 4096 the plug-in was loaded with. The 7 divides
        // neither 512 nor 4096.
        options.blockSizes = { 1, 7, 512, 4096 };
        options.parameters.set ("Snapshot1Dry wet mix", "50");
        options.parameters.set ("Snapshot1SectionAPitch", "-7");
        options.parameters.set ("Snapshot1SectionBEnable", "1");
        options.parameters.set ("Snapshot1SectionBPitch", "5");
        options.parameters.set ("Snapshot1SectionBLFO wave", "Sine");
        options.parameters.set ("Snapshot1SectionBLFO to tune", "100");
        const auto result = kr::render::RenderJob::run (*plugin, options);
        ASSERT_TRUE (result.ok) << result.error;
        EXPECT_EQ (result.nonFiniteSamples, 0);
        // The lower bound keeps silence from passing as finite output, and the upper one catches a
        // level that runs away.
        EXPECT_GT (result.rms, 0.01f);
        EXPECT_LT (result.peak, 8.0f);
        // The latency doubles from 88200 Hz on: 44100 and 48000 expect 2048, 96000 and 192000
        // expect 4096. For 22050 no latency is checked.
        if (rate >= 44100.0)
            EXPECT_EQ (result.latencySamples, rate < 88200.0 ? 2048 : 4096);
    }
}

TEST (PluginLarynth, StateRoundTripForeignChunksAndGarbage)
{
    juce::MemoryBlock saved;
    juce::Array<float> values;
    {
        // The first instance lives only in this block. The second one can get these values from
        // the saved chunk alone.
        auto plugin = krtest::loadProductPlugin();
        ASSERT_NE (plugin, nullptr);
        setParameter (*plugin, "Snap shot index", "2");
        setParameter (*plugin, "Snapshot3SectionBPitch", "-5");
        setParameter (*plugin, "Snapshot4Lsh freq", "1234");
        setParameter (*plugin, "Low latency", "1");
        // The host's full list is recorded, so the bypass parameter of the wrapper is compared as
        // well.
        for (auto* parameter : plugin->getParameters())
            values.add (parameter->getValue());
        plugin->getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 0u);
    }

    auto plugin = krtest::loadProductPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    runMessages (50);
    const auto& parameters = plugin->getParameters();
    // The lists are compared by index, so their lengths have to agree before the loop.
    ASSERT_EQ (parameters.size(), values.size());
    for (int i = 0; i < parameters.size(); ++i)
        ASSERT_FLOAT_EQ (parameters[i]->getValue(), values[i]) << parameters[i]->getName (64);
    // Reads the value back as text too, which ties the normalised number to the -5 that was typed
    // in.
    EXPECT_EQ (krtest::findHostedParameter (*plugin, "Snapshot3SectionBPitch")->getText (krtest::findHostedParameter (*plugin, "Snapshot3SectionBPitch")->getValue(), 16), "-5");

    // A chunk of another plug-in (same document, other plug-in code) and random bytes change nothing.
    auto document = juce::parseXML (juce::String::fromUTF8 ("<AllData manufacturerCode=\"1263752274\" pluginCode=\"1261523027\" currentProgram=\"0\">"
                                                            "<Program0 Name=\"Other\" Category=\"\" SnapShotIndex=\"3\"/></AllData>"));
    // The foreign document carries snapshot index 3 where the saved state has 2, so taking it over
    // by mistake would change a compared value.
    ASSERT_NE (document, nullptr);
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (*document, foreign);
    plugin->setStateInformation (foreign.getData(), (int) foreign.getSize());

    // The fixed seed makes every run try the same 50 chunks. The upper end of the range is
    // exclusive, so the sizes are 1 to 3999 bytes and no chunk is empty.
    juce::Random random (42);
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 4000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        plugin->setStateInformation (junk.getData(), (int) junk.getSize());
    }
    // Pending messages are delivered first, so a late effect of the rejected chunks would still be
    // seen by the loop.
    runMessages (50);
    for (int i = 0; i < parameters.size(); ++i)
        ASSERT_FLOAT_EQ (parameters[i]->getValue(), values[i]) << parameters[i]->getName (64);
}
