/*
 * Tests how the randomizer mixes a new patch from stored program files. A temporary folder gets
 * files whose values tell which file they came from, and the tests replay the randomizer's file
 * picks with a second generator in the same state. From those picks they know the sorted values a
 * mix may use, and compare them with the steps the parameters end up with. Other cases check that
 * a mix that can't be made reports failure and leaves the parameters alone. Prediction needs the
 * choice generator to be seeded right before the mix.
 */
#include "PatchRandomizerTestHelpers.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace PatchRandomizerTesting;

namespace
{
// Host positions, with the end excluded. In the host order of the table tests they run from BPM at
// 5 up to, but not including, ArpEnable at 289.
constexpr int rangeFirst = 5, rangeEnd = 289;

/** A temporary programs folder of hand-written files. File j gives every
    parameter of the range with at least 32 steps the step 3 + j, so each file's
    value is its own and a mixed value names the file it came from; the
    limiter is off in every file and the performance settings are moved. */
struct ProgramFolder
{
    ProgramFolder (RandomizerRig& rig, int validFiles, int brokenFiles)
    {
        // createTempFile just makes up an unused path, so the directory has to be created
        // separately.
        folder = juce::File::createTempFile ("programs");
        folder.createDirectory();

        for (int j = 0; j < validFiles; ++j)
        {
            std::map<juce::String, int> steps { { "LimEnabl", 0 }, { "MidiChannel", 4 }, { "Transpose", 9 } };
            // With up to 25 files the largest value is 3 + 24 = 27, which fits a parameter of 32
            // steps. LimEnabl lies in this range too, but its two steps keep it out of the loop
            // and it stays at 0.
            for (int i = rangeFirst; i < rangeEnd; ++i)
                if (rig.flat (i)->numSteps >= 32)
                    steps[rig.flat (i)->paramID] = 3 + j;

            // Half of the files sit in a subfolder, which is searched too.
            const auto parent = j % 2 == 0 ? folder : folder.getChildFile ("Lib").getChildFile ("Cat");
            writeProgramFile (parent.getChildFile ("Program " + juce::String (j) + ".xml"), steps);
        }

        for (int j = 0; j < brokenFiles; ++j)
        {
            const auto file = folder.getChildFile ("Broken " + juce::String (j) + ".xml");
            // Two kinds of broken file take turns: XML that stops in the middle, and a well-formed
            // program that carries a foreign id. Both count as files in the folder but must not
            // load.
            if (j % 2 == 0)
                file.replaceWithText ("<kvx manufacturerCode=\"1\"><Program");
            else
                writeProgramFile (file, { { "BPM", 3 } }, 0x12345678); // another plug-in's program
        }

        rig.randomizer->setProgramsFolder (folder);
        // Read after the files are written. picksFrom predicts correctly as long as this list has
        // the same files in the same order as the one the randomizer picks from.
        files = folder.findChildFiles (juce::File::findFiles, true, "*.xml");
    }

    ~ProgramFolder() { folder.deleteRecursively(); }

    /** The file value (3 + j) of each pick a generator in this state makes, -1 for a broken file. */
    std::vector<int> picksFrom (std::uint32_t seed) const
    {
        CDSP::NoiseGenerator random (seed);
        std::vector<int> values;

        // The same file can be drawn more than once, so the values may contain repeats. The draws
        // must match the randomizer's first draws after seeding in number, order and range.
        for (int p = 0; p < PatchRandomizer::mixedFiles; ++p)
        {
            const auto name = files[random.nextInt (0, files.size() - 1)].getFileNameWithoutExtension();
            // "Program 12" gives 3 + 12 = 15, the step that file 12 was written with.
            values.push_back (name.startsWith ("Program ") ? 3 + name.fromFirstOccurrenceOf (" ", false, false).getIntValue() : -1);
        }

        return values;
    }

    juce::File folder;
    juce::Array<juce::File> files;
};

// Drops the broken picks and sorts the rest, so front and back are the extremes a mix could take.
// Repeats are kept, because a file picked twice counts as two loaded values.
std::vector<int> loaded (const std::vector<int>& picks)
{
    std::vector<int> values;
    for (int v : picks)
        if (v >= 0)
            values.push_back (v);
    std::sort (values.begin(), values.end());
    return values;
}

// A seed whose seven picks load exactly the wanted number of files.
std::uint32_t seedLoading (const ProgramFolder& programs, std::size_t wanted, std::uint32_t from)
{
    // With 4 valid files among 22, seven picks load about 1.3 on average, so a seed that loads 3
    // or 4 has to be searched for. If none is found, the failure is recorded without ending the
    // test, and the starting seed is returned.
    for (std::uint32_t seed = from; seed < from + 200000; ++seed)
        if (loaded (programs.picksFrom (seed)).size() == wanted)
            return seed;

    ADD_FAILURE() << "no seed loads " << wanted << " files";
    return from;
}
} // namespace

TEST (PatchRandomizerMix, MiddleValuesOnlyWhenFiveOrMoreFilesLoad)
{
    RandomizerRig rig;
    ProgramFolder programs (rig, 25, 0);
    ASSERT_EQ (programs.files.size(), 25);

    for (int run = 0; run < 40; ++run)
    {
        const auto seed = (std::uint32_t) (17 + 31 * run);
        const auto values = loaded (programs.picksFrom (seed));
        ASSERT_EQ (values.size(), 7u);

        // The file values start at 3, so step 0 can't be mistaken for one that was mixed in.
        rig.flat (5)->setStepIndex (0);
        // The same seed as for the prediction above, so the randomizer picks the files that values
        // was made from.
        rig.randomizer->getChoiceRandom().setSeed (seed);
        ASSERT_TRUE (rig.randomizer->mixProgramFiles());

        std::set<int> ranks;

        for (int i = rangeFirst; i < rangeEnd; ++i)
        {
            auto* p = rig.flat (i);
            // Parameters with fewer steps got no value in the files, so nothing can be said about
            // where theirs came from.
            if (p->numSteps < 32)
                continue;

            const int v = p->getStepIndex();
            // Of seven sorted values, ranks 1 to 5 are allowed. With 3, 5, 5, 9, 12, 20, 27 a
            // parameter may take 5 to 20. If the smallest value occurs twice it is also values[1],
            // and then it is accepted.
            ASSERT_GE (v, values[1]) << p->paramID << ": the smallest of the row was taken, run " << run;
            ASSERT_LE (v, values[5]) << p->paramID << ": the largest of the row was taken, run " << run;
            // find returns the first equal value, so repeats share one rank and the count below is
            // never too high.
            ranks.insert ((int) (std::find (values.begin(), values.end(), v) - values.begin()));
        }

        EXPECT_GE (ranks.size(), 3u) << "each row draws its own rank";
        // The limiter must be on although the files switch it off. MidiChannel and Transpose lie
        // before the range, so the files' steps 4 and 9 must not reach them.
        EXPECT_EQ (rig.step ("LimEnabl"), 1);
        EXPECT_EQ (rig.step ("MidiChannel"), rig.parameter ("MidiChannel").getDefaultStepIndex());
        EXPECT_EQ (rig.step ("Transpose"), rig.parameter ("Transpose").getDefaultStepIndex());
    }
}

TEST (PatchRandomizerMix, ThreeOrFourLoadedFilesCanGiveTheExtremes)
{
    RandomizerRig rig;
    // The 18 broken files bring the folder to 22, above the minimum of twenty files, while leaving
    // few that load.
    ProgramFolder programs (rig, 4, 18);
    ASSERT_EQ (programs.files.size(), 22);

    // Below five loaded values nothing is cut off at the ends, so across the many parameters both
    // the smallest and the largest must turn up.
    for (std::size_t wanted : { 3u, 4u })
    {
        const auto seed = seedLoading (programs, wanted, 1);
        const auto values = loaded (programs.picksFrom (seed));

        rig.randomizer->getChoiceRandom().setSeed (seed);
        ASSERT_TRUE (rig.randomizer->mixProgramFiles());

        bool smallest = false, largest = false;
        for (int i = rangeFirst; i < rangeEnd; ++i)
        {
            auto* p = rig.flat (i);
            if (p->numSteps < 32)
                continue;

            ASSERT_TRUE (std::find (values.begin(), values.end(), p->getStepIndex()) != values.end()) << p->paramID;
            smallest = smallest || p->getStepIndex() == values.front();
            largest = largest || p->getStepIndex() == values.back();
        }

        EXPECT_TRUE (smallest) << wanted << " files";
        EXPECT_TRUE (largest) << wanted << " files";
    }
}

TEST (PatchRandomizerMix, FailsAndChangesNothingWhenTooFewFilesLoad)
{
    RandomizerRig rig;
    ProgramFolder programs (rig, 4, 18);

    const auto seed = seedLoading (programs, 2, 1);
    // The four valid files hold steps 3 to 6, so 77 can only remain if the failed mix wrote
    // nothing here.
    rig.parameter ("V1VCO1Level").setStepIndex (77);

    rig.randomizer->getChoiceRandom().setSeed (seed);
    EXPECT_FALSE (rig.randomizer->mixProgramFiles());
    EXPECT_EQ (rig.step ("V1VCO1Level"), 77);
}

TEST (PatchRandomizerMix, FewerThanTwentyFilesFallBackToTheLayeredStrategy)
{
    RandomizerRig rig;
    // The files are valid, so it is the count of 19 alone that makes the mix fail.
    ProgramFolder programs (rig, 19, 0);

    rig.parameter ("V1VCO1Level").setStepIndex (77);
    EXPECT_FALSE (rig.randomizer->mixProgramFiles());
    EXPECT_EQ (rig.step ("V1VCO1Level"), 77);

    for (int run = 0; run < 30; ++run)
    {
        rig.randomizer->randomize();
        // The drawn strategy is what chance chose, and the applied one is what really made the
        // patch. They must differ when the mix was drawn, as it can't run with this folder.
        if (rig.randomizer->getLastDrawnStrategy() == PatchRandomizer::programMixStrategy)
            ASSERT_EQ (rig.randomizer->getLastAppliedStrategy(), PatchRandomizer::layeredStrategy);
        EXPECT_NE (rig.randomizer->getLastAppliedStrategy(), PatchRandomizer::programMixStrategy);
    }
}

TEST (PatchRandomizerMix, AReversedRangeFailsSoTheCallerFallsBack)
{
    RandomizerRig rig;
    ProgramFolder programs (rig, 25, 0);

    // The first parameter lies behind the last one in host order, 289 against 5. The folder holds
    // 25 valid files, so the range is the reason for the failure.
    rig.randomizer->setRange (rig.processor->getParameterForSlot (BassoriaSlots::arpEnable),
                              rig.processor->getParameterForSlot (BassoriaSlots::bpm));
    rig.parameter ("V1VCO1Level").setStepIndex (77);

    EXPECT_FALSE (rig.randomizer->mixProgramFiles());
    EXPECT_EQ (rig.step ("V1VCO1Level"), 77);
}

TEST (PatchRandomizerMix, LeavesTheLiveStateUntouched)
{
    RandomizerRig rig;
    ProgramFolder programs (rig, 25, 0);
    auto& state = rig.processor->getPluginState();

    state.setGuiSize (700, 300);
    {
        // The name is changed under the state's lock, and the inner scope releases the lock before
        // the mix starts.
        const juce::ScopedLock sl (state.getLock());
        state.setCurrentProgramName ("Mine");
    }
    // EcoMode at host position 4 and ArpEnable at 289 lie directly outside the two ends of the
    // range, so a bound that is off by one would show here.
    rig.parameter ("EcoMode").setStepIndex (1);
    rig.parameter ("ArpEnable").setStepIndex (1);

    ASSERT_TRUE (rig.randomizer->mixProgramFiles());

    EXPECT_EQ (state.getGuiWidth(), 700);
    EXPECT_EQ (state.getGuiHeight(), 300);
    EXPECT_EQ (rig.programName(), "Mine");
    EXPECT_EQ (rig.step ("EcoMode"), 1);
    EXPECT_EQ (rig.step ("ArpEnable"), 1);
    EXPECT_EQ (rig.step ("MidiChannel"), 0);

    // The mixed values are the current program's once it is read back.
    PluginProgram* program = nullptr;
    {
        // The lock is held from fetching the program until its value has been read, because the
        // pointer belongs to the shared state.
        const juce::ScopedLock sl (state.getLock());
        program = state.getCurrentProgram();
        ASSERT_NE (program, nullptr);
        EXPECT_EQ ((int) program->getValue ((unsigned int) rig.positionOf ("V1VCO1Level")), rig.step ("V1VCO1Level"));
    }
}
