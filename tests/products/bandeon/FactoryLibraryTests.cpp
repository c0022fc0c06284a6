// The factory library as users meet it: 33 programs in nine categories, each
// named for what it does, and each doing it once loaded (a "4 band 4 to 1"
// has four bands compressing at 4:1).
#include <bandeon/BandeonProcessor.h>

#include <core/state/ProgramFiles.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// What a program's name promises, checked on its loaded parameters. Zero or
// empty fields promise nothing.
struct Promise
{
    // Category and name also spell the program's place on disk: Factory/<category>/<name>.xml, so
    // both must match the installed folder and file letter for letter.
    const char* category;
    const char* name;
    int bands = 0;            // active bands
    float ratio = 0.0f;       // ratio of curve 1 in every active band
    // 0 is a real promise here (downward), so -1 stands for no promise; the value is compared
    // directly with the step index of the mode parameter.
    int upward = -1;          // curve 1 upward (1) or downward (0) in every band
    bool parallel = false;    // mixed with the dry signal (Amount below 100 %)
    bool sideChain = false;   // every band listens to the external side chain
    int width = 0;            // -1: every band mono, +1: upper bands wider
    int saturation = 0;       // sign of the saturation amount in every band
};

// Rows are filled by position, so the order of the fields is part of the table: "Mono 6 band
// saturator" has to spell out 0.0f, -1, false, false before it reaches width -1 and saturation 1.
const Promise library[] = {
    { "Default", "Default" },
    { "Downward", "3 band external sidechain", 3, 0.0f, 0, false, true },
    { "Downward", "Peak compression", 0, 0.0f, 0 },
    { "Downward", "8 band 4 to 1", 8, 4.0f, 0 },
    { "Downward", "4 band 4 to 1", 4, 4.0f, 0 },
    { "Drums", "Snappy drum kit" },
    { "Drums", "Strong compression", 0, 0.0f, 0 },
    { "Drums", "Kick enhancerr" },
    { "Equalize", "Classic smiley curve" },
    { "Equalize", "Phone compression" },
    { "Equalize", "OTT a" },
    { "Equalize", "OTT b" },
    { "Equalize", "OTT c" },
    { "Equalize", "OTT d" },
    { "Equalize", "OTT e" },
    { "Master bus", "Subtle warmth" },
    { "Master bus", "Mix enhancer" },
    { "Master bus", "Master's fav" },
    { "Master bus", "Radio master 1" },
    { "Master bus", "Radio master 2" },
    { "Master bus", "Radio master 3" },
    { "Master bus", "Radio master 4" },
    { "Master bus", "Radio master 5" },
    { "Parallel", "4 band 4 to 1 parallel", 4, 4.0f, 0, true },
    { "Parallel", "8 band 4 to 1 parallel", 8, 4.0f, 0, true },
    { "Saturation", "Mono 6 band saturator", 6, 0.0f, -1, false, false, -1, 1 },
    { "Saturation", "Mono 3 band saturator", 3, 0.0f, -1, false, false, -1, 1 },
    { "Saturation", "4 band inverted saturation", 4, 0.0f, -1, false, false, 0, -1 },
    { "Saturation", "4 band saturation", 4, 0.0f, -1, false, false, 0, 1 },
    { "Upward", "8 band 2 to 1", 8, 2.0f, 1 },
    { "Upward", "Reveal details", 4 },
    { "Upward", "4 band 2 to 1", 4, 2.0f, 1 },
    { "Widening", "4 band stereo widener", 4, 0.0f, -1, false, false, 1 },
};

// Each test calls this first, so the files it reads have been installed by the processor under
// test.
juce::File installedLibrary (BandeonProcessor& processor)
{
    processor.getPluginState().installFactoryPresets (true);
    return getProgramsFolder().getChildFile ("Factory");
}
} // namespace

TEST (FactoryLibrary, HoldsTheThirtyThreeProgramsInTheirNineCategories)
{
    BandeonProcessor processor;
    const auto folder = installedLibrary (processor);

    // Comparing whole sets finds a missing file as well as an extra one, whatever the order. A row
    // entered twice would vanish in a set, so the row count is taken from the array itself.
    std::set<juce::String> expected, found, categories;
    for (const auto& promise : library)
    {
        expected.insert (juce::String (promise.category) + "/" + promise.name);
        categories.insert (promise.category);
    }
    // The search is recursive and the key uses only the direct parent folder, so a program in the
    // wrong category, or one folder too deep, gives a key that is not expected.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.xml"))
        found.insert (file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension());

    EXPECT_EQ (std::size (library), 33u);
    EXPECT_EQ (categories.size(), 9u);
    EXPECT_EQ (found, expected);
}

TEST (FactoryLibrary, EveryProgramDoesWhatItsNameSays)
{
    // One processor loads all programs in turn, so a setting left over from the previous program
    // would count against the next one.
    BandeonProcessor processor;
    const auto folder = installedLibrary (processor);
    // Maps the complete parameter settings to the first program that had them.
    std::map<std::vector<int>, juce::String> settings;

    for (const auto& promise : library)
    {
        SCOPED_TRACE (promise.name);
        const auto file = folder.getChildFile (promise.category).getChildFile (juce::String (promise.name) + ".xml");
        // A failed load has to end the test: the checks below would otherwise read the parameters
        // of the program loaded before.
        ASSERT_TRUE (processor.getPluginState().loadFromFileApplying (PluginState::singleProgramMode, false, file));
        EXPECT_EQ (processor.getProgramName (0), juce::String (promise.name));

        // No program is a copy of another.
        std::vector<int> steps;
        // The vector follows the processor's parameter order, so two equal vectors mean that every
        // parameter agrees. The cast relies on each parameter being a PluginParameter.
        for (auto* parameter : processor.getParameters())
            steps.push_back (static_cast<PluginParameter*> (parameter)->getStepIndex());
        // When the key exists already, emplace inserts nothing and returns the earlier entry,
        // which lets the message name the program that was copied.
        const auto [existing, inserted] = settings.emplace (steps, promise.name);
        EXPECT_TRUE (inserted) << "the same settings as " << existing->second;

        const int bands = processor.getNumBands();
        if (promise.bands > 0)
            EXPECT_EQ (bands, promise.bands);
        // Programs that promise no parallel mix are still held to an exact Amount: 100 %, with 60
        // % for "OTT b" as the one exception.
        if (promise.parallel)
            EXPECT_LT (processor.getAmount()->getRealValue(), 100.0f);
        else
            EXPECT_EQ (processor.getAmount()->getRealValue(), juce::String (promise.name) == "OTT b" ? 60.0f : 100.0f);

        for (int b = 0; b < bands; ++b)
        {
            SCOPED_TRACE ("band " + juce::String (b + 1));
            const auto& band = processor.getBand (b);
            EXPECT_EQ (band.enable->getStepIndex(), 1);
            if (promise.ratio > 0.0f)
                EXPECT_NEAR (band.ratio[0]->getRealValue(), promise.ratio, 0.01f);
            if (promise.upward >= 0)
                EXPECT_EQ ((int) band.mode[0]->getStepIndex(), promise.upward);
            if (promise.sideChain)
                EXPECT_EQ (band.externalSideChain->getStepIndex(), 1);
            if (promise.width < 0)
                EXPECT_EQ (band.midSide->getRealValue(), -100.0f) << "not mono";
            // Band 0 is left out, because the promise of width is about the upper bands only.
            if (promise.width > 0 && b > 0)
                EXPECT_GT (band.midSide->getRealValue(), 0.0f) << "not wider";
            if (promise.saturation != 0)
                EXPECT_EQ (band.saturationAmount->getRealValue() > 0.0f ? 1 : -1, promise.saturation);
        }
    }
}
