// The plug-in processor without a host: programs, state chunks, layouts, the
// factory content and what the block callbacks publish.
#include <LarynthFactoryData.h>
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/LarynthEditor.h>

#include <core/state/StateDocument.h>

#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Change messages arrive on the message thread and several sends may merge into one callback. The
// count is therefore read only after runMessages, and it counts deliveries, not sends.
struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Stands in for the host and counts what the processor announces. One call may carry both flags
// and then raises both counters. Parameter changes are ignored, but the interface requires the
// override.
struct HostChangeCounter : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            ++programChanges;
        if (details.latencyChanged)
            ++latencyChanges;
    }
    int programChanges = 0, latencyChanges = 0;
};

void runMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// Step indices are whole numbers, so two states can be compared exactly, without the rounding of
// normalised floats. The position in the array is the slot number.
juce::Array<juce::uint16> stepsOf (LarynthProcessor& processor)
{
    juce::Array<juce::uint16> steps;
    for (int slot = 0; slot < LarynthProcessor::numParameters; ++slot)
        steps.add (processor.getParameterForSlot (slot)->getStepIndex());
    return steps;
}

// Every channel gets the same noise, and the seed fixes its samples, so a failing run can be
// repeated.
void fillNoise (juce::AudioBuffer<float>& buffer, unsigned seed)
{
    const auto noise = larynthtest::whiteNoise ((size_t) buffer.getNumSamples(), seed);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        buffer.copyFrom (c, 0, noise.data(), buffer.getNumSamples());
}

// Only exact zeros count as silence, so the faintest remainder of earlier sound makes it fail. A
// buffer without samples is silent.
bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (c, i) != 0.0f)
                return false;
    return true;
}
} // namespace

TEST (ProcessorLarynth, IdentityAndCallbacks)
{
    LarynthProcessor processor;
    EXPECT_EQ (processor.getName(), "KR_Larynth_v4");
    const auto names = processor.getAlternateDisplayNames();
    // Asserted first, because the lines below read the names by index.
    ASSERT_EQ (names.size(), 4);
    EXPECT_EQ (names[0], processor.getName());
    EXPECT_EQ (names[3], "KR Laryn");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    // The latency is already reported before any prepareToPlay. The latency test further down
    // relies on this starting value.
    EXPECT_EQ (processor.getLatencySamples(), 2048);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getPluginState().getGuiScaleMode(), 1) << "desktop builds scale by default";
    EXPECT_EQ (processor.getPluginState().getDefaultGuiWidth(), 900);
    EXPECT_EQ (processor.getPluginState().getDefaultGuiHeight(), 600);

    // createEditor hands over ownership. The editor is deleted explicitly at the end of the test,
    // while its processor still exists, as JUCE requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (dynamic_cast<LarynthEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 600);
    editor.reset();
}

TEST (ProcessorLarynth, DefaultBankIsTheOneProgram)
{
    LarynthProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (juce::String (processor.getPluginState().getCurrentProgramCategory()), "");

    auto bank = juce::parseXML (LarynthProcessor::getDefaultBank());
    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->getTagName(), "kvx");
    EXPECT_EQ (bank->getIntAttribute ("manufacturerCode"), LarynthProcessor::manufacturerCode);
    EXPECT_EQ (bank->getIntAttribute ("pluginCode"), LarynthProcessor::pluginCode);
    // The fallback of -1 keeps a missing attribute from passing as program 0.
    EXPECT_EQ (bank->getIntAttribute ("currentProgram", -1), 0);
    ASSERT_EQ (bank->getNumChildElements(), 1);
    const auto* program = bank->getChildByName ("Program0");
    ASSERT_NE (program, nullptr);
    EXPECT_FALSE (program->hasAttribute ("LowLatency"));

    // Every parameter but LowLatency is in the bank, and the parameters hold its steps.
    for (int slot = 0; slot < LarynthProcessor::lowLatencySlot; ++slot)
    {
        auto* parameter = processor.getParameterForSlot (slot);
        ASSERT_TRUE (program->hasAttribute (parameter->paramID)) << parameter->paramID;
        EXPECT_EQ (program->getIntAttribute (parameter->paramID), parameter->getStepIndex()) << parameter->paramID;
    }
    // The loop proves that the parameters are there, and this count proves that nothing else is:
    // two further attributes and one for each slot below LowLatency.
    EXPECT_EQ (program->getNumAttributes(), 2 + LarynthProcessor::lowLatencySlot);

    // Its own choices: a fully wet first snapshot and every LFO off.
    EXPECT_FLOAT_EQ (processor.getSnapshotParameter (0, LarynthProcessor::dryWetMix)->getRealValue(), 100.0f);
    // Four snapshots with two sections each, eight LFO switches in all. The parameters of section
    // B lie 16 places after those of section A, hence the 16 * section.
    for (int s = 0; s < 4; ++s)
        for (int section = 0; section < 2; ++section)
            EXPECT_EQ (processor.getSnapshotParameter (s, LarynthProcessor::sectionAOffset + 16 * section + LarynthProcessor::sectionLfoWave)
                           ->getStepIndex(),
                       0);
    EXPECT_EQ (processor.getLowLatencyParameter()->getStepIndex(), 0);
    EXPECT_EQ (processor.getSnapshotIndexParameter()->getStepIndex(), 0);
}

TEST (ProcessorLarynth, FactoryArchiveHoldsValidProgramsInSixCategories)
{
    LarynthProcessor processor;
    // The last argument tells the stream not to copy the data: it reads the embedded archive in
    // place.
    juce::MemoryInputStream stream (LarynthFactory::LarynthFactory_zip, (size_t) LarynthFactory::LarynthFactory_zipSize, false);
    juce::ZipFile zip (stream);

    std::set<juce::String> categories;
    int programs = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry (i)->filename;
        // Entries that are not programs, such as folders, are passed over and not counted.
        if (! name.endsWithIgnoreCase (".xml"))
            continue;
        SCOPED_TRACE (name.toStdString());
        const auto parts = juce::StringArray::fromTokens (name, "/", "");
        // A path has exactly three parts: the root folder, the category and the file name, as in
        // Factory/Detune/Name.xml. The checks below read parts 1 and 2, so the count has to hold
        // first.
        ASSERT_EQ (parts.size(), 3);
        EXPECT_EQ (parts[0], "Factory");
        categories.insert (parts[1]);

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        ASSERT_NE (in, nullptr);
        auto document = juce::parseXML (in->readEntireStreamAsString());
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getTagName(), "kvx");
        EXPECT_EQ (document->getIntAttribute ("manufacturerCode"), LarynthProcessor::manufacturerCode);
        EXPECT_EQ (document->getIntAttribute ("pluginCode"), LarynthProcessor::pluginCode);
        // A preset file holds one element called Program, without the index that the bank uses in
        // Program0.
        const auto* program = document->getChildByName ("Program");
        ASSERT_NE (program, nullptr);
        // Only the last dot is cut off, so a program name may contain dots itself. Name and
        // category have to agree with the path, since both places state them.
        EXPECT_EQ (program->getStringAttribute ("Name"), parts[2].upToLastOccurrenceOf (".", false, false));
        EXPECT_EQ (program->getStringAttribute ("Category"), parts[1]);

        // This loop runs over all slots, LowLatency included, unlike the one for the default bank.
        for (int slot = 0; slot < LarynthProcessor::numParameters; ++slot)
        {
            auto* parameter = processor.getParameterForSlot (slot);
            ASSERT_TRUE (program->hasAttribute (parameter->paramID)) << parameter->paramID;
            const int step = program->getIntAttribute (parameter->paramID);
            // Valid steps run from 0 to numSteps - 1, so a parameter with two steps accepts 0 and
            // 1 and refuses 2.
            EXPECT_TRUE (juce::isPositiveAndBelow (step, (int) parameter->numSteps)) << parameter->paramID;
        }
        EXPECT_EQ (program->getNumAttributes(), 2 + LarynthProcessor::numParameters);
        ++programs;
    }

    // The number of programs may grow without breaking the test, but the set of categories has to
    // match exactly: a new or misspelt folder fails.
    EXPECT_GE (programs, 18);
    const std::set<juce::String> expected { "Detune", "Freeze FX", "Harmonizer", "Pitch shift", "Vocal FX", "Vocal doubling" };
    EXPECT_EQ (categories, expected);
}

TEST (ProcessorLarynth, FactoryLibraryIsInstalledOnConstruction)
{
    // Building the processor is all it takes: the test calls nothing else on it before looking for
    // the files, which lie in the application data folder of the user running it.
    LarynthProcessor processor;
    const auto home = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // The search is recursive and goes by file name, so the test does not depend on where below
    // that folder the library lies.
    const auto found = home.findChildFiles (juce::File::findFiles, true, "Freeze Pad.xml");
    ASSERT_FALSE (found.isEmpty());
    // Two levels up from the program file: first its category folder, then the library that holds
    // the categories.
    const auto library = found.getFirst().getParentDirectory().getParentDirectory();
    EXPECT_EQ (library.getFileName(), "Factory");
    EXPECT_TRUE (library.getChildFile ("factorylock.txt").existsAsFile());
    EXPECT_TRUE (library.getChildFile ("Presets").getChildFile ("Default.xml").existsAsFile());
    // The version file lies one level above the library, beside the Factory folder and not in it.
    EXPECT_TRUE (library.getParentDirectory().getChildFile ("factoryversion.txt").existsAsFile());
}

TEST (ProcessorLarynth, ProgramCallbacks)
{
    LarynthProcessor processor;
    ChangeCounter changes;
    processor.addChangeListener (&changes);

    processor.setCurrentProgram (0);
    // Without this the next check would prove nothing, because a change message that had been sent
    // would still be waiting.
    runMessages();
    EXPECT_EQ (changes.count, 0) << "the current index does nothing at all";

    processor.setCurrentProgram (5);
    runMessages();
    EXPECT_EQ (changes.count, 1) << "an invalid index still sends a change message";
    // The index stays at 0, although the refused call did send a message.
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    processor.changeProgramName (0, "Renamed");
    runMessages();
    EXPECT_EQ (processor.getProgramName (0), "Renamed");
    EXPECT_EQ (changes.count, 2);
    // Asking for the name of a program that does not exist gives an empty string.
    EXPECT_EQ (processor.getProgramName (3), "");
    // The counter is declared after the processor and destroyed before it, so it has to be taken
    // off the list here.
    processor.removeChangeListener (&changes);
}

TEST (ProcessorLarynth, StateRoundTripRestoresEveryStep)
{
    juce::MemoryBlock saved;
    juce::Array<juce::uint16> steps;
    {
        LarynthProcessor source;
        juce::Random random (7);
        for (int slot = 0; slot < LarynthProcessor::numParameters; ++slot)
        {
            auto* parameter = source.getParameterForSlot (slot);
            // nextInt excludes its upper bound, so each result is a valid step: with 4 steps it is
            // 0 to 3. The slots include the snapshot index and LowLatency.
            parameter->setStepIndex ((juce::uint16) random.nextInt (parameter->numSteps));
        }
        source.changeProgramName (0, "Round trip");
        steps = stepsOf (source);
        source.getStateInformation (saved);
    }

    LarynthProcessor target;
    HostChangeCounter host;
    target.addListener (&host);
    target.setStateInformation (saved.getData(), (int) saved.getSize());
    // Removed straight after the load, so the count covers setStateInformation and nothing later.
    target.removeListener (&host);
    EXPECT_EQ (stepsOf (target), steps);
    EXPECT_EQ (target.getProgramName (0), "Round trip");
    // Replacing every parameter has to reach the host as one program change and not as a series of
    // them.
    EXPECT_EQ (host.programChanges, 1);

    // The engine follows the loaded snapshot at once.
    const int s = target.getSnapshotIndexParameter()->getStepIndex();
    // No audio has been processed since the load, so the load itself must have passed the settings
    // on. The random steps can ask for more than the engine takes, hence the clamp to two octaves
    // either way: a ratio of 5 is expected as 4, one of 0.1 as 0.25.
    EXPECT_NEAR (target.getEngine().getSection (1).getPitchRatio(),
                 std::clamp (target.getSectionSettings (1).pitchRatio, 0.25f, 4.0f), 1.0e-6f)
        << s;
}

TEST (ProcessorLarynth, CurrentProgramChunkReplacesOnlyThatProgram)
{
    LarynthProcessor source;
    // The source has 33 and the target 77, so the value read back tells which of the two states is
    // in force.
    source.getSnapshotParameter (2, LarynthProcessor::dryWetMix)->setRealValue (33.0f);
    juce::MemoryBlock programChunk, bankChunk;
    source.getCurrentProgramStateInformation (programChunk);
    source.getStateInformation (bankChunk);

    LarynthProcessor target;
    target.getSnapshotParameter (2, LarynthProcessor::dryWetMix)->setRealValue (77.0f);
    target.changeProgramName (0, "Kept");
    // The bank chunk holds the 33 as well, so if it were accepted here, both the mix and the kept
    // name would change.
    target.setCurrentProgramStateInformation (bankChunk.getData(), (int) bankChunk.getSize());
    EXPECT_FLOAT_EQ (target.getSnapshotParameter (2, LarynthProcessor::dryWetMix)->getRealValue(), 77.0f) << "a bank chunk is ignored here";
    EXPECT_EQ (target.getProgramName (0), "Kept");

    target.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize());
    EXPECT_FLOAT_EQ (target.getSnapshotParameter (2, LarynthProcessor::dryWetMix)->getRealValue(), 33.0f);
}

TEST (ProcessorLarynth, ForeignOrBrokenChunksChangeNothingButClearTheEngine)
{
    LarynthProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.getSnapshotParameter (0, LarynthProcessor::dryWetMix)->setRealValue (90.0f);
    // Taken after the mix has been changed, so falling back to the defaults would be noticed as
    // well.
    const auto steps = stepsOf (processor);

    // A bank of another plug-in: the same document with another plug-in code.
    juce::MemoryBlock own, foreign;
    processor.getStateInformation (own);
    // The chunk is unpacked, given another plug-in code and packed again. Everything else in it
    // stays valid, so the code alone can be the reason to refuse it.
    auto document = getXmlFromStateChunk (own.getData(), (int) own.getSize());
    ASSERT_NE (document, nullptr);
    document->setAttribute ("pluginCode", 0x4B314244);
    ASSERT_TRUE (compressXmlToBlock (*document, foreign));

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    // 4096 samples of noise are twice the latency at this rate, so the engine still holds sound
    // that has not come out when the chunk arrives.
    fillNoise (buffer, 11);
    processor.processBlock (buffer, midi);

    HostChangeCounter host;
    processor.addListener (&host);
    processor.setStateInformation (foreign.getData(), (int) foreign.getSize());
    processor.removeListener (&host);
    EXPECT_EQ (stepsOf (processor), steps);
    // The host is told of a program change even though no step has changed.
    EXPECT_EQ (host.programChanges, 1);

    // Nothing of the sound before the load comes out after it.
    juce::AudioBuffer<float> silence (2, 512);
    // The block is shorter than the latency of 2048 samples. Without clearing the engine, the
    // delayed noise would come out in these 512 samples.
    silence.clear();
    processor.processBlock (silence, midi);
    EXPECT_TRUE (isSilent (silence));

    // Bare XML text, random bytes, empty and null chunks.
    const auto text = document->toString();
    // This is readable XML but without the packing that a chunk has, so it has to be turned down
    // like the random bytes.
    processor.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    juce::Random random (3);
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        juce::MemoryBlock junk ((size_t) random.nextInt ({ 1, 3000 }));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        processor.setStateInformation (junk.getData(), (int) junk.getSize());
        // Both entry points get the same bytes, since each reads chunks on its own account. The
        // sizes are 1 to 2999, so the empty chunk is tried separately below.
        processor.setCurrentProgramStateInformation (junk.getData(), (int) junk.getSize());
    }
    // A null pointer with a length, then a good pointer with length zero: each of the two has to
    // be enough to refuse the chunk.
    processor.setStateInformation (nullptr, 10);
    processor.setStateInformation (own.getData(), 0);
    // Checked once after all attempts, as a change made by any of them would most likely remain.
    EXPECT_EQ (stepsOf (processor), steps);
}

TEST (ProcessorLarynth, LayoutsOfTheVst3AndStandaloneWrappers)
{
    LarynthProcessor processor;
    // Builds one input and one output bus with plain channel counts, so no speaker arrangement
    // plays a part in the answer.
    const auto layout = [] (int ins, int outs)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (juce::AudioChannelSet::discreteChannels (ins));
        l.outputBuses.add (juce::AudioChannelSet::discreteChannels (outs));
        return l;
    };
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (1, 2)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (2, 1)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (2, 2)));
    // Here the counts need not match, and the output may even be the narrower side. The limit is
    // 16 channels, and 17 on either side alone is enough for a refusal.
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (3, 4)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (16, 16)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (17, 2)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (2, 17)));
}

TEST (ProcessorLarynth, LayoutsOfTheAaxWrapper)
{
    // The constructor reads this setting, so it has to be made before the processor is built. It
    // is put back straight after, or the processors of later tests would take themselves for AAX
    // ones too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    LarynthProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (processor.wrapperType, juce::AudioProcessor::wrapperType_AAX);

    const auto layout = [] (int ins, int outs)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (juce::AudioChannelSet::discreteChannels (ins));
        l.outputBuses.add (juce::AudioChannelSet::discreteChannels (outs));
        return l;
    };
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (1, 2)));
    // Stricter than the other wrappers: 2 to 1 and 3 to 4 are refused here and accepted there.
    // Among these cases the counts have to be equal, apart from 1 to 2 and 0 to 2.
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (2, 1)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (3, 4)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (2, 2)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (16, 16)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (0, 2)));
    // Equal counts do not help beyond 16 channels.
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (17, 17)));
}

TEST (ProcessorLarynth, PrepareReportsTheLatencyOfTheRateAndClearsThePhases)
{
    LarynthProcessor processor;
    HostChangeCounter host;
    processor.addListener (&host);
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 4096);
    // One change, from the 2048 of a new processor to the 4096 of 96 kHz.
    EXPECT_EQ (host.latencyChanges, 1);
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 2048);
    processor.removeListener (&host);

    // A running LFO publishes its phase after every block, bypassed ones too.
    auto* wave = processor.getSnapshotParameter (0, LarynthProcessor::sectionAOffset + LarynthProcessor::sectionLfoWave);
    wave->setStepIndex (1);
    // 4410 samples are a tenth of a second at 44.1 kHz, and far more than the 512 announced in
    // prepareToPlay.
    juce::AudioBuffer<float> buffer (2, 4410);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    const float after = processor.getReadouts().lfoPhase[0].load();
    // The published value has to match the engine's own phase after the block, not the one the
    // block started with.
    EXPECT_NEAR (after, processor.getEngine().getSection (0).getLfoPhase(), 1.0e-7f);
    EXPECT_GT (after, 0.05f);
    processor.processBlockBypassed (buffer, midi);
    // Greater than before, so the LFO moved on during the bypassed block. The comparison relies on
    // the phase not having wrapped round within these two blocks.
    EXPECT_GT (processor.getReadouts().lfoPhase[0].load(), after);

    processor.prepareToPlay (44100.0, 512);
    // Preparing again resets both published phases at once, before a block has been processed.
    EXPECT_EQ (processor.getReadouts().lfoPhase[0].load(), 0.0f);
    EXPECT_EQ (processor.getReadouts().lfoPhase[1].load(), 0.0f);
}

TEST (ProcessorLarynth, NonFiniteInputNeverReachesTheOutput)
{
    LarynthProcessor processor;
    processor.prepareToPlay (48000.0, 1024);
    // Half dry and half wet, so the bad samples could come through either path.
    processor.getSnapshotParameter (0, LarynthProcessor::dryWetMix)->setRealValue (50.0f);
    juce::AudioBuffer<float> buffer (2, 1024);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        fillNoise (buffer, (unsigned) block);
        // One bad sample per channel, NaN on the left and infinity on the right, in every block.
        // The 8 blocks are 8192 samples, four times the latency, so a value stored in the engine
        // has time to come out in a later block.
        buffer.setSample (0, 17, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (1, 300, std::numeric_limits<float>::infinity());
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << block << ", " << i;
    }
}

TEST (ProcessorLarynth, NoSubnormalEverLeavesTheProcessor)
{
    LarynthProcessor processor;
    processor.prepareToPlay (44100.0, 2048);
    // The mix and the EQ are set so that the dry path, the wet path and a filter all take part in
    // the tail.
    processor.getSnapshotParameter (0, LarynthProcessor::dryWetMix)->setRealValue (50.0f);
    processor.getSnapshotParameter (0, LarynthProcessor::eqLshEnable)->setStepIndex (1);
    processor.getSnapshotParameter (0, LarynthProcessor::eqLshGain)->setRealValue (12.0f);
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;
    fillNoise (buffer, 21);
    processor.processBlock (buffer, midi);

    // A decaying tail, then input made of subnormal numbers only.
    for (int block = 0; block < 60; ++block)
    {
        // Blocks 0 to 29 are silent and blocks 30 to 59 alternate between two tiny values. The
        // smallest normal float is about 1.18e-38, so 1.0e-40 and -3.0e-41 are both subnormal.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, block < 30 ? 0.0f : (i % 2 == 0 ? 1.0e-40f : -3.0e-41f));
        // Even blocks take the normal path and odd ones the bypassed path, so both are checked in
        // the tail and with the tiny input.
        if (block % 2 == 0)
            processor.processBlock (buffer, midi);
        else
            processor.processBlockBypassed (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_NE (std::fpclassify (buffer.getSample (c, i)), FP_SUBNORMAL) << block << ", " << i;
    }
}

TEST (ProcessorLarynth, EdgeRatesAndBlocksLongerThanPrepared)
{
    // One rate below and one far above the usual range, each with a new processor.
    for (const double rate : { 22050.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        LarynthProcessor processor;
        processor.prepareToPlay (rate, 512);
        processor.getSnapshotParameter (0, LarynthProcessor::dryWetMix)->setRealValue (50.0f);
        // The two sections pull in opposite directions: an octave down is a ratio of 0.5, an
        // octave up a ratio of 2.
        processor.getSnapshotParameter (0, LarynthProcessor::sectionAOffset + LarynthProcessor::sectionPitchShift)->setRealValue (-12.0f);
        processor.getSnapshotParameter (0, LarynthProcessor::sectionBOffset + LarynthProcessor::sectionEnable)->setStepIndex (1);
        processor.getSnapshotParameter (0, LarynthProcessor::sectionBOffset + LarynthProcessor::sectionPitchShift)->setRealValue (12.0f);

        juce::MidiBuffer midi;
        double energy = 0.0;
        unsigned seed = 30;
        // Single samples and odd lengths surround two blocks that are longer than the 512 prepared
        // for. The last, short one shows that the engine still works after them.
        for (const int size : { 1, 7, 8192, 20000, 333 })
        {
            juce::AudioBuffer<float> buffer (2, size);
            // The seed goes up with each block, so no two blocks carry the same noise.
            fillNoise (buffer, seed++);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                {
                    const float v = buffer.getSample (c, i);
                    ASSERT_TRUE (std::isfinite (v)) << size << ", " << i;
                    ASSERT_LT (std::abs (v), 16.0f);
                    energy += (double) v * v;
                }
        }
        // Summed over all blocks, because the first ones are shorter than the latency and may be
        // almost silent. It keeps an engine that puts out nothing from passing the checks above.
        EXPECT_GT (energy, 1.0);
    }
}
