#include "StateTestProcessor.h"

using namespace krtest;

namespace
{
const juce::Time entryTime (2024, 2, 10, 12, 30, 0, 0, true);

juce::String programText (const char* name)
{
    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\">\r\n  <Program Name=\"")
           + name + "\" Category=\"\" Gain=\"5\"/>\r\n</kvx>\r\n";
}

// A factory archive as a zip program would make it, with the hostile and the
// foreign entries a real one may carry.
juce::MemoryBlock makeArchive()
{
    struct Entry
    {
        const char* path;
        const char* programName;
    };

    const Entry entries[] = {
        { "Lib/Cat/a.xml", "a" },
        { "Lib/Cat/b.xml", "b" },
        { "Lib2/Pads/c.xml", "c" },
        { "Lib/Cat/../Cat2/d.xml", "d" },      // resolves inside: Lib/Cat2/d.xml
        { "__MACOSX/Lib/Cat/._a.xml", "mac" }, // resource fork: ignored
        { "../outside.xml", "escape" },        // outside the programs folder: skipped
        { "Lib/../../outside2.xml", "escape" },
        { "/tmp/kr-absolute-entry.xml", "escape" },
        { "../Evil/Cat/e.xml", "escape" },     // would also put a lock file outside
        { "Lib/Cat/readme.txt", "text" },      // not a program
    };

    juce::ZipFile::Builder builder;
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (programText (e.programName).toRawUTF8(),
                                                                          programText (e.programName).getNumBytesAsUTF8()),
                                                       true),
                          0, e.path, entryTime);

    juce::MemoryBlock zip;
    juce::MemoryOutputStream out (zip, false);
    builder.writeToStream (out, nullptr);
    out.flush();
    return zip;
}

const char* const defaultBank =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
    "<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\" currentProgram=\"0\">\r\n"
    "  <Program0 Name=\"Pad 1.5\" Category=\"Pads\" Gain=\"20\"/>\r\n"
    "  <Program1 Name=\"Init\" Category=\"\" Gain=\"30\"/>\r\n"
    "  <Program2 Name=\"Ignored beyond the bank size\" Gain=\"40\"/>\r\n"
    "</kvx>\r\n";

juce::File programs (const juce::String& relativePath)
{
    return getProgramsFolder().getChildFile (relativePath);
}
} // namespace

TEST_F (StateFilesTest, ArchiveInstallationSkipsForeignAndEscapingEntries)
{
    const auto zip = makeArchive();
    const auto outside = getProgramsFolder().getParentDirectory().getChildFile ("outside.xml");
    juce::File ("/tmp/kr-absolute-entry.xml").deleteFile();

    EXPECT_EQ (installFactoryArchive (zip.getData(), (int) zip.getSize()), 4);

    for (const char* path : { "Lib/Cat/a.xml", "Lib/Cat/b.xml", "Lib2/Pads/c.xml", "Lib/Cat2/d.xml" })
    {
        EXPECT_TRUE (programs (path).existsAsFile()) << path;
        EXPECT_EQ (programs (path).getLastModificationTime().toMilliseconds(), entryTime.toMilliseconds()) << path;
    }

    EXPECT_TRUE (programs ("Lib/factorylock.txt").existsAsFile());
    EXPECT_TRUE (programs ("Lib2/factorylock.txt").existsAsFile());
    EXPECT_EQ (programs ("Lib/factorylock.txt").getSize(), 0);

    EXPECT_FALSE (programs ("__MACOSX").exists()) << "neither extracted nor a library";
    EXPECT_FALSE (programs ("Lib/Cat/readme.txt").exists());
    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (getProgramsFolder().getSiblingFile ("outside2.xml").exists());
    EXPECT_FALSE (getProgramsFolder().getSiblingFile ("Evil").exists());
    EXPECT_FALSE (juce::File ("/tmp/kr-absolute-entry.xml").exists());

    EXPECT_EQ (installFactoryArchive (nullptr, 100), 0);
    EXPECT_EQ (installFactoryArchive (zip.getData(), 0), 0);
}

TEST_F (StateFilesTest, ArchiveKeepsEditedFilesAndRestoresDeletedOnes)
{
    const auto zip = makeArchive();
    ASSERT_EQ (installFactoryArchive (zip.getData(), (int) zip.getSize()), 4);

    // The user edits a.xml (newer than the entry), deletes b.xml, and c.xml is
    // somehow older than its entry.
    ASSERT_TRUE (programs ("Lib/Cat/a.xml").replaceWithText (programText ("edited")));
    ASSERT_TRUE (programs ("Lib/Cat/b.xml").deleteFile());
    programs ("Lib2/Pads/c.xml").setLastModificationTime (entryTime - juce::RelativeTime::days (1));

    EXPECT_EQ (installFactoryArchive (zip.getData(), (int) zip.getSize()), 2);
    EXPECT_EQ (programs ("Lib/Cat/a.xml").loadFileAsString(), programText ("edited"));
    EXPECT_EQ (programs ("Lib/Cat/b.xml").loadFileAsString(), programText ("b"));
    EXPECT_EQ (programs ("Lib2/Pads/c.xml").loadFileAsString(), programText ("c"));
}

// The compiler pads a day below 10 with a space ("Jan  1 2027"); a build made
// on such a day must still know its date, or a newer build would count as
// older than the version installed before it.
TEST (FactoryBuildTime, ReadsTheCompilersDateAndTimeTexts)
{
    struct Case
    {
        const char* date;
        const char* time;
        int year, month, day, hours, minutes;
    };
    const Case cases[] = {
        { "Jan  1 2027", "14:05:09", 2027, 0, 1, 14, 5 },
        { "Sep  9 2026", "00:00:59", 2026, 8, 9, 0, 0 },
        { "Dec 31 2026", "23:59:30", 2026, 11, 31, 23, 59 },
        { "Feb 29 2028", "12:30:00", 2028, 1, 29, 12, 30 },
    };
    for (const auto& c : cases)
    {
        const auto t = PluginState::timeFromCompilerText (c.date, c.time);
        SCOPED_TRACE (c.date);
        EXPECT_EQ (t.getYear(), c.year);
        EXPECT_EQ (t.getMonth(), c.month);
        EXPECT_EQ (t.getDayOfMonth(), c.day);
        EXPECT_EQ (t.getHours(), c.hours);
        EXPECT_EQ (t.getMinutes(), c.minutes);
        EXPECT_EQ (t.getSeconds(), 0);
    }

    // Text that is no compiler date gives time 0: no installed version counts
    // as older than that.
    for (const auto& [date, time] : { std::pair { "Foo  1 2027", "14:05:09" }, { "Jan 1", "14:05:09" }, { "", "" },
                                      { "Jan  1 2027", "25:00:00" }, { "Jan  0 2027", "14:05:09" } })
    {
        SCOPED_TRACE (juce::String (date) + " " + time);
        EXPECT_EQ (PluginState::timeFromCompilerText (date, time).toMilliseconds(), 0);
    }
}

TEST_F (StateFilesTest, InstallationRunsOncePerBuild)
{
    const auto zip = makeArchive();
    StateOptions options;
    options.defaultBank = defaultBank;
    options.zip = zip.getData();
    options.zipSize = (int) zip.getSize();

    StateTestProcessor processor;
    auto state = makeState (processor, options);
    ASSERT_TRUE (state->hasFactoryContent());

    EXPECT_EQ (state->installFactoryPresets(), 4 + 2);

    const auto versionFile = programs ("factoryversion.txt");
    ASSERT_TRUE (versionFile.existsAsFile());
    EXPECT_EQ (juce::Time::fromISO8601 (versionFile.loadFileAsString()), state->getFactoryBuildTime());
    EXPECT_EQ (state->getFactoryBuildTime().getSeconds(), 0);
    EXPECT_GE (state->getFactoryBuildTime().getYear(), 2026) << "the build's own date, read as a date";

    EXPECT_EQ (state->installFactoryPresets(), -1) << "the same build installs once";
    EXPECT_EQ (state->installFactoryPresets (false), -1);

    // A newer build installs again; the archive files are all current, the
    // default-bank files are always rewritten.
    state->setFactoryBuildTime (state->getFactoryBuildTime() + juce::RelativeTime::hours (1));
    EXPECT_EQ (state->installFactoryPresets(), 2);
    EXPECT_EQ (state->installFactoryPresets(), -1);

    // Unreadable version text counts as time 0.
    versionFile.replaceWithText ("not a time");
    EXPECT_EQ (state->installFactoryPresets(), 2);

    EXPECT_EQ (state->installFactoryPresets (true), 2) << "forced";
}

TEST_F (StateFilesTest, DefaultBankFilesAndTheFactoryLock)
{
    StateOptions options;
    options.defaultBank = defaultBank;
    StateTestProcessor processor;
    auto state = makeState (processor, options);

    // The default bank also gave the programs at construction.
    EXPECT_STREQ (state->getProgramName (0), "Pad 1.5");
    EXPECT_EQ (processor.gain->getStepIndex(), 20);

    EXPECT_EQ (state->installFactoryPresets(), 2);

    EXPECT_TRUE (programs ("Factory/factorylock.txt").existsAsFile());
    const auto presets = programs ("Factory/Presets");
    EXPECT_TRUE (presets.getChildFile ("Pad 1.xml").existsAsFile()) << "the part after the last point is lost";
    EXPECT_TRUE (presets.getChildFile ("Init.xml").existsAsFile());
    EXPECT_EQ (presets.getNumberOfChildFiles (juce::File::findFiles), 2);

    EXPECT_EQ (presets.getChildFile ("Init.xml").loadFileAsString(),
               juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                             "<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\">\r\n"
                             "  <Program Name=\"Init\" Category=\"\" Gain=\"30\"/>\r\n"
                             "</kvx>\r\n"));

    // The written file loads back as a program file.
    state->setCurrentProgramIndex (1);
    ASSERT_TRUE (state->loadFromFileApplying (PluginState::singleProgramMode, false, presets.getChildFile ("Pad 1.xml")));
    EXPECT_STREQ (state->getCurrentProgramName(), "Pad 1.5");
    EXPECT_STREQ (state->getCurrentProgramCategory(), "Pads");
}

TEST_F (StateFilesTest, NoFactoryContentInstallsNothing)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    EXPECT_FALSE (state->hasFactoryContent());
    EXPECT_EQ (state->installFactoryPresets(), -1);
    EXPECT_EQ (state->installFactoryPresets (true), -1);
    EXPECT_FALSE (getProgramsFolder().exists());
}

TEST_F (StateFilesTest, DefaultBankNamesThatArePathsAreNotWritten)
{
    const char* const hostileBank =
        "<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\" currentProgram=\"0\">"
        "<Program0 Name=\"../../escape\" Gain=\"1\"/><Program1 Name=\"sub/dir\" Gain=\"2\"/></kvx>";

    StateOptions options;
    options.defaultBank = hostileBank;
    StateTestProcessor processor;
    auto state = makeState (processor, options);

    EXPECT_EQ (state->installFactoryPresets(), 0);
    EXPECT_FALSE (getProgramsFolder().getSiblingFile ("escape.xml").exists());
    EXPECT_FALSE (programs ("escape.xml").exists());
    EXPECT_FALSE (programs ("Factory/Presets/sub").exists());
}

// A factory installation that could not write everything is not recorded as
// done: a plain file where a library folder belongs (or a full disk) makes the
// next start try again, and once the obstacle is gone the library appears.
TEST_F (StateFilesTest, AFailedInstallationIsRetried)
{
    struct Case
    {
        const char* blocker; // a plain file at this place in the programs folder
        bool withArchive;
        bool withDefaultBank;
        int writtenOnRetry;  // the files left out the first time, and the default bank's
    };

    const Case cases[] = {
        { "Lib", true, false, 3 },         // an archive library: a, b and d were left out
        { "Factory", false, true, 2 },     // the default bank's library
        { "Lib2/Pads", true, true, 1 + 2 }, // a category: c was left out
    };

    const auto zip = makeArchive();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blocker);
        getProgramsFolder().deleteRecursively();

        StateOptions options;
        if (c.withDefaultBank)
            options.defaultBank = defaultBank;
        if (c.withArchive)
        {
            options.zip = zip.getData();
            options.zipSize = (int) zip.getSize();
        }

        StateTestProcessor processor;
        auto state = makeState (processor, options);

        const auto blocker = programs (c.blocker);
        ASSERT_TRUE (blocker.getParentDirectory().createDirectory());
        ASSERT_TRUE (blocker.replaceWithText ("in the way"));

        state->installFactoryPresets();
        EXPECT_FALSE (programs ("factoryversion.txt").exists()) << "a failed installation was recorded as done";

        ASSERT_TRUE (blocker.deleteFile());
        EXPECT_EQ (state->installFactoryPresets(), c.writtenOnRetry) << "the same build retries until it succeeds";
        EXPECT_TRUE (programs ("factoryversion.txt").existsAsFile());
        EXPECT_EQ (state->installFactoryPresets(), -1) << "and then installs no more";
    }
}
