// kr-render as its users run it: the program with its arguments, its exit
// code and its messages, against the built VST3 bundles. A request it cannot
// carry out must fail with a message, never render something else.
#include "KrRenderRun.h"

#include <HostedPlugin.h>
#include <HostedPrograms.h>
#include <RenderJob.h>
#include <RenderRequestChecks.h>
#include <Resampler.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
#ifdef KR_HAVE_ALL_PLUGINS
// One second of Bassoria's demo phrase with a program given to --preset.
juce::AudioBuffer<float> renderBassoriaPreset (const juce::String& preset)
{
    using namespace kr::render::testing;
    // The calls share one file name, so the file of an earlier render goes first; otherwise a
    // failed run would leave old audio to be read back as its own.
    const auto out = temporaryFolder().getChildFile ("preset.wav");
    out.deleteFile();
    const auto run = runKrRender ({ bundle ("Bassoria"), "--preset", preset, "--seconds", "1", "--out", out.getFullPathName() });
    // EXPECT rather than ASSERT because a gtest ASSERT returns without a value and so cannot be
    // used in a function that returns a buffer. The callers therefore compare sample counts before
    // they compare samples.
    EXPECT_EQ (run.exitCode, 0) << preset << ": " << run.output;
    juce::AudioBuffer<float> audio;
    double rate = 0.0;
    juce::String error;
    kr::render::RenderJob::readWav (out, audio, rate, error);
    return audio;
}
#endif
} // namespace

#ifdef KR_HAVE_ALL_PLUGINS
using namespace kr::render::testing;

// Each row pairs a product with arguments it must refuse. The loop demands three things of every
// run: a non-zero exit code, the expected words in the output, and no output file.
TEST (KrRender, RefusesWhatItCannotDoWithAClearMessage)
{
    const auto junk = temporaryFolder().getChildFile ("junk.state");
    ASSERT_TRUE (junk.replaceWithText ("this is no state chunk"));
    // Four bytes of MIDI header are enough here. The file has to exist so that the refusal is
    // about the effect taking no MIDI, not about a file that cannot be found.
    const auto midi = temporaryFolder().getChildFile ("empty.mid");
    ASSERT_TRUE (midi.replaceWithText ("MThd"));
    const auto tone = writeSine ("tone.wav", 48000.0, 440.0, 0.2);

    struct Case
    {
        const char* product;
        juce::StringArray arguments;
        // Matched as a case-sensitive substring, so the wording around it may change but this part
        // may not.
        const char* message; // part of what it must say
    };

    // The rows separate refusals that look alike. For a parameter, "banana" is no value at all
    // while 40 is a number outside the range; for a program, -1 and "abc" fail as program numbers
    // while 9999 is well formed and fails against the size of the bank. The "5th order" row also
    // pins down that the message lists the choices there are.
    const Case cases[] = {
        { "Bassoria", { "--state", junk.getFullPathName() }, "is not a state chunk" },
        { "Bassoria", { "--signal", "sine:440" }, "is an instrument and takes no audio input" },
        { "Bassoria", { "--input", tone.getFullPathName() }, "is an instrument and takes no audio input" },
        { "Bandeon", { "--midi", midi.getFullPathName() }, "is an effect and takes no MIDI" },
        { "Larynth", { "--param", "Snapshot1SectionAPitch=banana" }, "\"banana\" is not a value of parameter \"Snapshot1SectionAPitch\"" },
        { "Larynth", { "--param", "Snapshot1SectionAPitch=40" }, "is outside the range of parameter" },
        { "Bandeon", { "--param", "Modb1c1=Sideways" }, "\"Sideways\" is not a value of parameter \"Modb1c1\"" },
        { "Bandeon", { "--param", "No such parameter=1" }, "No parameter named" },
        { "Bandeon", { "--param", "Filterbank=5th order" }, "\"5th order\" is not a value of parameter \"Filterbank\" (one of: 2nd order, 4th order)" },
        { "Bassoria", { "--program", "-1" }, "--program takes a program number" },
        { "Bassoria", { "--program", "abc" }, "--program takes a program number" },
        { "Phasoscope", { "--program", "9999" }, "out of range" },
        { "Bandeon", { "--sidechain", temporaryFolder().getChildFile ("missing-key.wav").getFullPathName() }, "No such side-chain file" },
        { "Phasoscope", { "--sidechain", "kick" }, "has no side-chain input" },
        { "Bassoria", { "--preset", "Factory/No such category/No such program" }, "No program" },
    };

    for (const auto& c : cases)
    {
        // The bundle path has to be the first argument; the options of the row follow it. The
        // short length keeps a request that is wrongly accepted from rendering for long.
        auto arguments = juce::StringArray { bundle (c.product) };
        arguments.addArray (c.arguments);
        arguments.addArray ({ "--seconds", "0.2", "--out", temporaryFolder().getChildFile ("refused.wav").getFullPathName() });
        // Removed before each run, so that the check for its existence below speaks of this case
        // and not of an earlier one.
        temporaryFolder().getChildFile ("refused.wav").deleteFile();

        const auto run = runKrRender (arguments);
        // The trace adds the full command line to a failure, which otherwise would not tell which
        // row it came from.
        SCOPED_TRACE (arguments.joinIntoString (" "));
        EXPECT_NE (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_FALSE (temporaryFolder().getChildFile ("refused.wav").exists()) << "a refused request wrote output";
    }
}

// A round trip in two stages: a second run of the program must accept the saved file, then the
// plug-in is hosted inside the test, where its parameter can be read directly. The exit code alone
// would not show that the value survived.
TEST (KrRender, AStateItSavedLoadsBack)
{
    const auto state = temporaryFolder().getChildFile ("larynth.state");
    const auto saved = runKrRender ({ bundle ("Larynth"), "--param", "Snapshot1SectionAPitch=5", "--seconds", "0.2", "--save-state",
                                      state.getFullPathName() });
    // Everything below reads the saved file, so a failure here ends the test.
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    const auto loaded = runKrRender ({ bundle ("Larynth"), "--state", state.getFullPathName(), "--seconds", "0.2" });
    EXPECT_EQ (loaded.exitCode, 0) << loaded.output;

    // And it holds what was set.
    juce::String error;
    auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (bundle ("Larynth")), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    kr::render::RenderOptions options;
    options.seconds = 0.1;
    // The job gets the state file and no parameter setting, so a pitch of 5 afterwards can come
    // from the file alone. The render is just 0.1 s long, 4800 samples at 48 kHz.
    options.stateFile = state;
    const auto result = kr::render::RenderJob::run (*plugin, options);
    ASSERT_TRUE (result.ok) << result.error;
    auto* pitch = kr::render::RenderJob::findParameter (*plugin, "Snapshot1SectionAPitch");
    ASSERT_NE (pitch, nullptr);
    // getIntValue reads the leading number and stops at the first character that is no digit, so a
    // unit after the 5 would not matter.
    EXPECT_EQ (pitch->getCurrentValueAsText().getIntValue(), 5);
}

TEST (KrRender, WhatIsSetAfterAProgramHoldsInTheRender)
{
    // Program 3 of the phase scope's bank has a zoom of 100 %; what comes after
    // it on the command line must still hold once the render has run.
    struct Case
    {
        juce::StringArray options;
        int zoom;
    };
    // In the first two rows program 3 alone would leave the zoom at 100, so 50 and 200 show that
    // the later option won. The last row has nothing after the program and shows that a program on
    // its own reaches the saved state too.
    const Case cases[] = {
        { { "--program", "3", "--param", "Zoom=50" }, 50 },
        { { "--program", "3", "--preset", "Factory/Presets/200% zoom" }, 200 },
        { { "--program", "6" }, 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.options.joinIntoString (" "));
        const auto state = temporaryFolder().getChildFile ("after-program.state");
        auto arguments = juce::StringArray { bundle ("Phasoscope"), "--seconds", "0.1", "--save-state", state.getFullPathName() };
        // The order within a row is kept on the command line, and that order is what the test is
        // about.
        arguments.addArray (c.options);
        const auto run = runKrRender (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        juce::String error;
        // A fresh instance that gets the saved chunk and nothing else: no program is selected and
        // no render is run here, so the zoom it reports is the one the file holds.
        auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (bundle ("Phasoscope")), 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        juce::MemoryBlock chunk;
        // The file goes through the same reader that the checks at the end of this file test,
        // which yields a chunk in the form setStateInformation takes.
        ASSERT_TRUE (kr::render::RenderRequestChecks::readStateChunk (state, chunk, error)) << error;
        plugin->setStateInformation (chunk.getData(), (int) chunk.getSize());
        auto* zoom = kr::render::RenderJob::findParameter (*plugin, "Zoom");
        ASSERT_NE (zoom, nullptr);
        EXPECT_EQ (zoom->getCurrentValueAsText().getIntValue(), c.zoom);
    }
}

// Success is judged by the exit code alone; that a value also arrives in the plug-in is covered by
// the state tests above.
TEST (KrRender, ValueTextsThatAreValuesAreTaken)
{
    // The other side of the refusals: numbers in range, with or without the
    // unit, and value names in any case.
    const auto run = runKrRender ({ bundle ("Larynth"), "--param", "Snapshot1SectionAPitch=7", "--param",
                                    "Snapshot1SectionAPitch= -12 ", "--seconds", "0.2" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // "2ND ORDER" is the upper-case form of a choice named in the refusal table, and "-30 dB"
    // carries its unit.
    const auto choice = runKrRender ({ bundle ("Bandeon"), "--param", "Filterbank=2ND ORDER", "--param", "Thrb1c1=-30 dB",
                                       "--seconds", "0.2" });
    EXPECT_EQ (choice.exitCode, 0) << choice.output;
}

TEST (KrRender, AnInputAtAnotherRateIsResampledAndRenderedWhole)
{
    // A 44.1 kHz tone of 1000 Hz, 5 s long, through the phase scope (which
    // passes audio unchanged) at 48 kHz without --seconds: all of it, at 1000 Hz.
    const auto input = writeSine ("tone-44k.wav", 44100.0, 1000.0, 5.0, 2);
    const auto output = temporaryFolder().getChildFile ("tone-48k.wav");
    const auto run = runKrRender ({ bundle ("Phasoscope"), "--input", input.getFullPathName(), "--rate", "48000", "--out",
                                    output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // The conversion has to be reported, not done silently.
    EXPECT_TRUE (run.output.contains ("resampled from 44100")) << run.output;

    juce::AudioBuffer<float> rendered;
    double rate = 0.0;
    juce::String error;
    ASSERT_TRUE (kr::render::RenderJob::readWav (output, rendered, rate, error)) << error;
    EXPECT_EQ (rate, 48000.0);
    // At least 240000 samples must be there for the 5 s of input. The upper bound of 288000 leaves
    // room for less than one second of extra length at the end.
    EXPECT_GE (rendered.getNumSamples(), 5 * 48000) << "the input was cut";
    EXPECT_LT (rendered.getNumSamples(), 6 * 48000);

    // Away from the edges the tone is 1000 Hz at its level.
    const int start = 24000, length = 4 * 48000;
    // Samples taken over without conversion would play too fast, at 1000 * 48000 / 44100 = 1088.4
    // Hz, far outside this tolerance.
    EXPECT_NEAR (measuredFrequency (rendered.getReadPointer (0) + start, length, rate), 1000.0, 0.05);
    // A sine with a peak of 0.5 has an RMS of 0.5 / sqrt (2), about 0.354.
    EXPECT_NEAR (rendered.getRMSLevel (0, start, length), 0.5f / std::sqrt (2.0f), 0.002f);

    // With --seconds given, that length holds.
    const auto cut = runKrRender ({ bundle ("Phasoscope"), "--input", input.getFullPathName(), "--seconds", "2", "--out",
                                    output.getFullPathName() });
    ASSERT_EQ (cut.exitCode, 0) << cut.output;
    ASSERT_TRUE (kr::render::RenderJob::readWav (output, rendered, rate, error)) << error;
    EXPECT_EQ (rendered.getNumSamples(), 2 * 48000);
}

TEST (KrRender, ListShowsTheFactoryLibraryAndPresetLoadsFromIt)
{
    const auto list = runKrRender ({ bundle ("Bassoria"), "--list" });
    ASSERT_EQ (list.exitCode, 0) << list.output;

    juce::StringArray presets;
    // A line such as "preset: Factory/Category/Name" becomes "Factory/Category/Name", the very
    // text that --preset takes. Other lines of the listing are skipped.
    for (const auto& line : juce::StringArray::fromLines (list.output))
        if (line.startsWith ("preset: Factory/"))
            presets.add (line.fromFirstOccurrenceOf ("preset: ", false, false));
    // Besides checking the library, this makes sure that the first and the last entry used below
    // exist and are different ones.
    ASSERT_GE (presets.size(), 10) << list.output;

    // Each listed name is a file of the programs folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Kestrune/KR_Bassoria_v1_programs");
    // The slashes in a name become folders under the programs folder, and the listing leaves out
    // the .xml ending, so it is put back here.
    for (const auto& preset : presets)
        EXPECT_TRUE (folder.getChildFile (preset + ".xml").existsAsFile()) << preset;

    // Two different presets render differently, and each as when loaded by file path.
    const auto first = renderBassoriaPreset (presets[0]);
    const auto last = renderBassoriaPreset (presets[presets.size() - 1]);
    const auto byPath = renderBassoriaPreset (folder.getChildFile (presets[0] + ".xml").getFullPathName());
    // The loop below reads all three buffers with one index, so their lengths must agree first.
    ASSERT_EQ (first.getNumSamples(), last.getNumSamples());
    ASSERT_EQ (first.getNumSamples(), byPath.getNumSamples());
    // Both sums are taken over the first channel. One second is 48000 samples at the default rate,
    // so a sum above 1.0 asks for a mean difference of just about 0.00002 per sample.
    double difference = 0.0, pathDifference = 0.0;
    for (int i = 0; i < first.getNumSamples(); ++i)
    {
        difference += std::abs (first.getSample (0, i) - last.getSample (0, i));
        pathDifference += std::abs (first.getSample (0, i) - byPath.getSample (0, i));
    }
    EXPECT_GT (difference, 1.0) << presets[0] << " and " << presets[presets.size() - 1] << " sound the same";
    // Exactly zero, without a tolerance: loading by name and by path must give the same program,
    // and two runs of the same program must give identical samples.
    EXPECT_EQ (pathDifference, 0.0);
}

// --list and --preset see the programs folder as the plug-in's browser does:
// user libraries after the factory library, names found ignoring case, and no
// hidden files or files outside library/category/name.xml.
TEST (KrRender, ListAndPresetReachUserLibrariesAsTheBrowserListsThem)
{
    const auto first = runKrRender ({ bundle ("Bassoria"), "--list" }); // installs the factory library
    ASSERT_EQ (first.exitCode, 0) << first.output;

    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Kestrune/KR_Bassoria_v1_programs");
    // The search is recursive because the program files lie in category folders below the library.
    const auto factoryFiles = folder.getChildFile ("Factory").findChildFiles (juce::File::findFiles, true, "*.xml");
    ASSERT_FALSE (factoryFiles.isEmpty());
    // Which file comes first does not matter, as the same one is used for the copies and for the
    // comparison. The reference stays valid because the array is not changed afterwards.
    const auto& source = factoryFiles.getReference (0);

    // Three copies of one program: this one has the accepted depth of library, category and name,
    // the second is hidden by its leading dot, and the third lies one folder too deep. Only their
    // places and names can therefore decide which are listed.
    const auto userFile = folder.getChildFile ("User/Bass/Mine Growl.xml");
    ASSERT_TRUE (userFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (source.copyFileTo (userFile));
    ASSERT_TRUE (source.copyFileTo (folder.getChildFile ("User/Bass/.Hidden.xml")));
    ASSERT_TRUE (folder.getChildFile ("User/Bass/Deeper").createDirectory());
    ASSERT_TRUE (source.copyFileTo (folder.getChildFile ("User/Bass/Deeper/Deep.xml")));

    const auto list = runKrRender ({ bundle ("Bassoria"), "--list" });
    ASSERT_EQ (list.exitCode, 0) << list.output;
    // All libraries are collected here, not just the factory one, so that the order between
    // libraries can be checked too.
    juce::StringArray presets;
    for (const auto& line : juce::StringArray::fromLines (list.output))
        if (line.startsWith ("preset: "))
            presets.add (line.fromFirstOccurrenceOf ("preset: ", false, false));

    juce::StringArray userPresets;
    for (const auto& preset : presets)
        if (! preset.startsWith ("Factory/"))
            userPresets.add (preset);
    // The whole array is compared, so a listed hidden or deeper file would fail, and so would any
    // other user program already present in this folder.
    EXPECT_EQ (userPresets, juce::StringArray ({ "User/Bass/Mine Growl" })) << list.output;
    EXPECT_EQ (presets[presets.size() - 1], "User/Bass/Mine Growl") << "after the factory library";

    // Library, category and name all differ in case from the file on disk.
    const auto byName = renderBassoriaPreset ("user/BASS/mine growl");
    const auto byPath = renderBassoriaPreset (source.getFullPathName());
    // Two empty buffers would agree in every sample, so an empty result must fail here. The level
    // check below does the same for two silent ones.
    ASSERT_GT (byName.getNumSamples(), 0);
    ASSERT_EQ (byName.getNumSamples(), byPath.getNumSamples());
    double difference = 0.0, level = 0.0;
    for (int i = 0; i < byName.getNumSamples(); ++i)
    {
        difference += std::abs (byName.getSample (0, i) - byPath.getSample (0, i));
        level += std::abs (byPath.getSample (0, i));
    }
    EXPECT_GT (level, 1.0) << "the program sounds";
    EXPECT_EQ (difference, 0.0) << "the user copy found ignoring case is the program it was copied from";
}

// Up to 16 channels, asked for as a DAW asks: named layouts, since VST3
// carries a layout as speaker positions and has no plain 16-channel one.
TEST (KrRender, SixteenChannelsReachTheMultichannelEffects)
{
    for (const auto* product : { "Larynth", "Bandeon" })
    {
        SCOPED_TRACE (product);
        juce::String error;
        auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (bundle (product)), 48000.0, 256, error);
        ASSERT_NE (plugin, nullptr) << error;
        // The layout is set before prepareToPlay, since a plug-in takes a new bus layout only
        // while it is not prepared.
        ASSERT_TRUE (kr::render::HostedPlugin::configureBuses (*plugin, 16, 16, 0));
        EXPECT_EQ (plugin->getMainBusNumInputChannels(), 16);
        EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 16);

        // Every other channel pair carries a tone; the silent pairs stay silent
        // and the fed ones come out, so each channel is its own.
        plugin->prepareToPlay (48000.0, 256);
        // processBlock works in place and needs a channel for every input of the plug-in,
        // including buses beyond the main one, so the buffer grows past 16 when the total is
        // higher.
        juce::AudioBuffer<float> block (plugin->getTotalNumInputChannels() > 16 ? plugin->getTotalNumInputChannels() : 16, 256);
        juce::MidiBuffer midi;
        std::vector<double> energy (16, 0.0);
        for (int b = 0; b < 200; ++b)
        {
            // The block still holds the previous output, which would otherwise be fed back into
            // the silent pairs.
            block.clear();
            // (c / 2) % 2 == 0 picks channels 0, 1, 4, 5, 8, 9, 12 and 13. The phase runs on from
            // b * 256 + i, so there is no click between blocks, and each channel has its own
            // pitch: about 382 Hz on channel 0 and 14 times that on channel 13.
            for (int c = 0; c < 16; ++c)
                if ((c / 2) % 2 == 0)
                    for (int i = 0; i < 256; ++i)
                        block.setSample (c, i, 0.25f * (float) std::sin (0.05 * (b * 256 + i) * (1 + c)));
            plugin->processBlock (block, midi);
            // The first 100 blocks, about half a second, are left out so that start-up does not
            // count. The rest add up 100 RMS values per channel.
            if (b >= 100)
                for (int c = 0; c < 16; ++c)
                    energy[(size_t) c] += block.getRMSLevel (c, 0, 256);
        }
        plugin->releaseResources();
        // At unity gain a fed channel sums to 100 * 0.25 / sqrt (2), about 17.7, so the limit of
        // 1.0 tolerates a loss of nearly 25 dB. The limit for a silent channel, 0.001 over 100
        // blocks, is a mean RMS of 0.00001, or -100 dB.
        for (int c = 0; c < 16; ++c)
        {
            if ((c / 2) % 2 == 0)
                EXPECT_GT (energy[(size_t) c], 1.0) << "channel " << c << " lost its signal";
            else
                EXPECT_LT (energy[(size_t) c], 1.0e-3) << "channel " << c << " picked up another's";
        }
    }

    // And through the command line.
    const auto run = runKrRender ({ bundle ("Bandeon"), "--channels", "16", "--inputs", "16", "--signal", "noise", "--seconds", "0.3" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
}
#endif

// Needs no plug-in bundle and so stands outside the conditional block. Each row converts one
// second of a sine and checks length, level and, where it can be measured well, frequency.
TEST (Resampler, KeepsFrequencyAndLevelAndRemovesWhatTheNewRateCannotCarry)
{
    struct Case
    {
        double from, to, frequency;
        float expectedRms; // of a 0.5 sine, or nothing left above the new Nyquist frequency
    };
    // The rows cover a small step up, a small step down with a tone fairly near the new limit, an
    // exact 2:1 ratio, a large step up, and a tone the new rate cannot hold.
    const Case cases[] = {
        { 44100.0, 48000.0, 1000.0, 0.35355f },
        { 48000.0, 44100.0, 15000.0, 0.35355f },
        { 96000.0, 48000.0, 997.0, 0.35355f },
        { 22050.0, 96000.0, 8000.0, 0.35355f },
        { 96000.0, 44100.0, 30000.0, 0.0f }, // above 22.05 kHz: must not fold back to 14.1 kHz
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to) + " Hz, tone " + juce::String (c.frequency));
        // As many samples as the rate has per second, so the tone lasts one second and the result
        // should have c.to samples, give or take one.
        juce::AudioBuffer<float> tone (1, (int) c.from);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * c.frequency * i / c.from));

        const auto out = kr::render::Resampler::resample (tone, c.from, c.to);
        EXPECT_NEAR (out.getNumSamples(), (int) c.to, 1);
        // The middle 80 percent, which keeps the abrupt start and end of the tone out of the
        // measurement.
        const int start = (int) (0.1 * c.to), length = (int) (0.8 * c.to);
        const float rms = out.getRMSLevel (0, start, length);
        if (c.expectedRms > 0.0f)
        {
            EXPECT_NEAR (rms, c.expectedRms, 0.002f);
            // Zero crossings are only clean for tones well below Nyquist.
            if (c.frequency < c.to / 8.0)
            {
                double first = -1.0, last = 0.0;
                int crossings = 0;
                const float* x = out.getReadPointer (0) + start;
                for (int i = 1; i < length; ++i)
                    if (x[i - 1] < 0.0f && x[i] >= 0.0f)
                    {
                        // Places the rising crossing between two samples by a straight line. With
                        // -0.1 followed by 0.3 it lies at -0.1 / -0.4 = 0.25 of a sample after the
                        // first. The divisor cannot be zero, as the first value is below zero and
                        // the second is not.
                        const double position = (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
                        first = first < 0.0 ? position : first;
                        last = position;
                        ++crossings;
                    }
                // n crossings enclose n - 1 periods, hence the subtraction; the distance between
                // first and last is in samples, and c.to turns it into seconds.
                EXPECT_NEAR ((crossings - 1) * c.to / (last - first), c.frequency, 0.02);
            }
        }
        else
        {
            // The tone went in at about -9 dB RMS, so at least 71 dB must be gone. Complete
            // silence passes as well, since gainToDecibels returns -100 for a gain of zero.
            EXPECT_LT (juce::Decibels::gainToDecibels (rms), -80.0f) << "the tone folded back";
        }
    }
}

TEST (RenderRequestChecks, StateFilesAreHostStatesOrStateDocuments)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("state-files");
    ASSERT_TRUE (folder.createDirectory());

    juce::XmlElement bank ("AllData");
    bank.setAttribute ("manufacturerCode", 1);
    bank.setAttribute ("pluginCode", 2);
    juce::MemoryBlock binaryBank;
    juce::AudioProcessor::copyXmlToBinary (bank, binaryBank);
    juce::MemoryBlock zipped;
    {
        // The inner scope matters: gzip is destroyed first and writes the end of its stream into
        // out, and then out trims the memory block to its real size. Read any earlier, zipped
        // would be incomplete.
        juce::MemoryOutputStream out (zipped, false);
        juce::GZIPCompressorOutputStream gzip (out);
        gzip.writeText (bank.toString(), false, false, nullptr);
    }

    struct Case
    {
        const char* file;
        juce::MemoryBlock content;
        bool accepted;
    };
    // One bank document in four wrappings is accepted. The program file is well-formed XML too,
    // but has another root element, so being XML is not enough. The byte counts of the literals
    // leave out the terminating zero.
    const Case cases[] = {
        { "host.state", kr::render::RenderRequestChecks::hostStateHolding (binaryBank), true },
        { "binary-bank.state", binaryBank, true },
        { "zipped-bank.state", zipped, true },
        { "plain-bank.xml", juce::MemoryBlock (bank.toString().toRawUTF8(), bank.toString().getNumBytesAsUTF8()), true },
        { "program-file.xml", juce::MemoryBlock ("<kvx><Program Name=\"x\"/></kvx>", 30), false },
        { "junk.state", juce::MemoryBlock ("not a state at all", 18), false },
        { "empty.state", juce::MemoryBlock(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto file = folder.getChildFile (c.file);
        ASSERT_TRUE (file.replaceWithData (c.content.getData(), c.content.getSize()));
        juce::MemoryBlock chunk;
        juce::String error;
        // Compared with the expected answer instead of asserted, so one wrong row does not hide
        // the rows after it.
        EXPECT_EQ (kr::render::RenderRequestChecks::readStateChunk (file, chunk, error), c.accepted) << error;
        if (c.accepted)
        {
            // What the plug-in gets is always a host state holding the document.
            const auto host = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
            // getXmlFromBinary returns null for data that is not in JUCE's binary XML form, so
            // this comes before the tag is read. The tag proves the wrapping: a bank passed on as
            // it was would show "AllData" here.
            ASSERT_NE (host, nullptr);
            EXPECT_TRUE (host->hasTagName ("VST3PluginState"));
        }
        else
            EXPECT_TRUE (error.contains ("is not a state chunk") || error.contains ("Could not read")) << error;
    }
    // Nothing in this test creates this file. A path that cannot be read must give false, like
    // unusable content.
    juce::MemoryBlock chunk;
    juce::String error;
    EXPECT_FALSE (kr::render::RenderRequestChecks::readStateChunk (folder.getChildFile ("missing.state"), chunk, error));
}
