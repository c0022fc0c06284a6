/*
 * Checks the files a state reads and writes: the settings file with the bank and the preferences,
 * and program files kept as library/category/name.xml below the programs folder. A typical test
 * saves a program, changes the live state so that old and new values differ, then loads, renames
 * or deletes the file and looks at the result. Written files are mostly read back with the plain
 * XML parser, not with the loader of the state, so a mistake shared by saving and loading cannot
 * hide itself. Refused operations are checked for what they leave untouched as well as for their
 * return value.
 */
#include "StateTestProcessor.h"

#include <common/TestHome.h>

using namespace krtest;

namespace
{
// Turns a path such as "Lib/Cat/One.xml" into a file below the programs folder. Nothing is created
// on disk, so it also serves for files that have to be missing.
juce::File programFile (const juce::String& relativePath)
{
    return getProgramsFolder().getChildFile (relativePath);
}

// Writes the current program of the state as a program file.
juce::File writeProgram (PluginState& state, const juce::String& relativePath, const char* name)
{
    // The name is set on the live program and stays there after the call, so tests that need
    // another name afterwards set it themselves.
    state.setCurrentProgramName (name);
    const auto file = programFile (relativePath);
    // EXPECT rather than ASSERT, because the fatal form needs a function returning void. Saving
    // makes missing library and category folders, which the callers do not create beforehand.
    EXPECT_TRUE (state.saveToFile (PluginState::singleProgramMode, false, file));
    return file;
}

// Lists all files of the folder whatever their extension, so a stray leftover shows in a
// comparison. The order in which a directory is read is not fixed, hence the sorting.
juce::StringArray xmlFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST (ProgramFiles, ParseProgramFilePath)
{
    struct Case
    {
        const char* path;
        bool accepted;
        const char* library;
        const char* category;
        const char* name;
        const char* why;
    };

    // The accepted paths are taken apart from the right. In "/home/u/Progs/Lib/Cat/Pad 1.xml" the
    // last part without its extension is the name, the folder before it the category, and all the
    // rest the library. Each of the three has to be non-empty: "/Cat/Bass.xml" has nothing before
    // its first slash and is refused.
    const Case cases[] = {
        { "Lib/Cat/Bass.xml", true, "Lib", "Cat", "Bass", "the plain form" },
        { "Lib\\Cat\\Bass.XML", true, "Lib", "Cat", "Bass", "backslashes and any case of xml" },
        { "/home/u/Progs/Lib/Cat/Pad 1.xml", true, "/home/u/Progs/Lib", "Cat", "Pad 1", "the library keeps leading folders" },
        { "Lib/Cat/a.b.xml", true, "Lib", "Cat", "a.b", "the name ends at the last point" },
        { "Cat/Bass.xml", false, "", "", "", "no library" },
        { "Bass.xml", false, "", "", "", "no folders" },
        { "Lib//Bass.xml", false, "", "", "", "an empty category" },
        { "/Cat/Bass.xml", false, "", "", "", "an empty library" },
        { "Lib/Cat/.xml", false, "", "", "", "an empty name" },
        { "Lib/Cat/Bass.txt", false, "", "", "", "another extension" },
        { "Lib/Cat/Bass", false, "", "", "", "no extension" },
        { "Lib/Cat.d/Bass", false, "", "", "", "the last point is in a folder" },
        { "", false, "", "", "", "empty" },
    };

    for (const auto& c : cases)
    {
        // The outputs start with a marker so that a refused path which had already filled in one
        // of them would show: either all three are set or none is.
        juce::String library = "unchanged", category = "unchanged", name = "unchanged";
        EXPECT_EQ (parseProgramFilePath (c.path, library, category, name), c.accepted) << c.why;

        if (c.accepted)
        {
            EXPECT_EQ (library, c.library) << c.why;
            EXPECT_EQ (category, c.category) << c.why;
            EXPECT_EQ (name, c.name) << c.why;
        }
        else
        {
            EXPECT_EQ (library + category + name, "unchangedunchangedunchanged") << c.why;
        }
    }
}

TEST_F (StateFilesTest, LocationsAreUnderTheMakerFolderInTheApplicationDataFolder)
{
    const auto home = homeFolder();
    EXPECT_EQ (getMakerFolder(), home.getChildFile (".config/Kestrune"));
    EXPECT_EQ (getSettingsFile(), getMakerFolder().getChildFile (getPluginFileName() + "_settings.xml"));
    EXPECT_EQ (getProgramsFolder(), getMakerFolder().getChildFile (getPluginFileName() + "_programs"));
    EXPECT_EQ (getPluginFileName(), "kr_tests_core");

    EXPECT_FALSE (settingsFileExists());
    // A folder is put at the very path of the settings file, which tells a test for a file from a
    // test for mere existence.
    getSettingsFile().createDirectory();
    EXPECT_FALSE (settingsFileExists()) << "a folder is no settings file";
    getSettingsFile().deleteRecursively();

    EXPECT_TRUE (getUserDocumentsFolder().isDirectory());
}

TEST_F (StateFilesTest, SettingsFileGivesBankAndPreferencesAtConstruction)
{
    StateTestProcessor source;
    {
        auto state = makeState (source);
        state->setCurrentProgramIndex (1);
        // Gain is moved after the switch to program 1, so no switch stores it. The 44 reaches the
        // file because saving takes the current parameters into the current program first.
        source.gain->setStepIndex (44);
        state->setCurrentProgramName ("Saved default");
        state->setGuiSize (1100, 700);
        state->setGuiColourTheme (5);
        ASSERT_TRUE (state->saveToFile (PluginState::bankMode, true, getSettingsFile()));
    }
    ASSERT_TRUE (settingsFileExists());

    // The first state is gone by now, so what the new one shows can come from nowhere but the
    // file.
    StateOptions options;
    options.loadDefaults = true;

    StateTestProcessor target;
    auto state = makeState (target, options);
    EXPECT_EQ (state->getCurrentProgramIndex(), 1);
    EXPECT_STREQ (state->getProgramName (1), "Saved default");
    EXPECT_EQ (target.gain->getStepIndex(), 44) << "applied";
    EXPECT_EQ (state->getGuiWidth(), 1100);
    EXPECT_EQ (state->getGuiColourTheme(), 5);

    // Without the load-defaults flag the file is not read.
    StateTestProcessor ignoring;
    // The file is still on disk here; the missing flag alone makes the difference.
    auto fresh = makeState (ignoring);
    EXPECT_STREQ (fresh->getProgramName (1), "Default");
    EXPECT_EQ (fresh->getGuiWidth(), 800);

    // A settings file of another plug-in code falls back to the defaults.
    options.pluginCode = otherPluginCode;
    StateTestProcessor foreign;
    // The flag is set and the file is readable, but its plug-in code differs from the one of this
    // state, so the saved bank is not taken over.
    auto other = makeState (foreign, options);
    EXPECT_STREQ (other->getProgramName (1), "Default");

    EXPECT_TRUE (state->deleteSettingsFile());
    EXPECT_FALSE (settingsFileExists());
    EXPECT_TRUE (state->deleteSettingsFile()) << "nothing to delete counts as success";
}

TEST_F (StateFilesTest, SettingsFileWithoutGuiPreferencesElement)
{
    // Preferences on the root element, as older files carry them.
    getSettingsFile().getParentDirectory().createDirectory();
    // The text is written by hand because saving would not produce this layout. The plug-in code
    // has to match the one of the state, or the defaults would stay. The bank in the file has one
    // program and the state two, which does not make the load fail.
    ASSERT_TRUE (getSettingsFile().replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\" currentProgram=\"0\"\r\n"
        "     guiWidth=\"960\" guiColourTheme=\"2\">\r\n"
        "  <Program0 Name=\"Root prefs\" Category=\"\" Gain=\"9\"/>\r\n"
        "</kvx>\r\n"));

    StateOptions options;
    options.loadDefaults = true;
    StateTestProcessor processor;
    auto state = makeState (processor, options);
    EXPECT_STREQ (state->getProgramName (0), "Root prefs");
    EXPECT_EQ (state->getGuiWidth(), 960);
    EXPECT_EQ (state->getGuiHeight(), 500) << "absent: the default stays";
    EXPECT_EQ (state->getGuiColourTheme(), 2);
}

TEST_F (StateFilesTest, ProgramFileRoundTripAndRefusals)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    processor.gain->setStepIndex (61);
    state->setCurrentProgramCategory ("Bass");
    const auto file = writeProgram (*state, "User/Bass/Sub.xml", "Sub");

    // A program file holds the codes and one "Program", no preferences.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "kvx");
    EXPECT_FALSE (xml->hasAttribute ("currentProgram"));
    EXPECT_NE (xml->getChildByName ("Program"), nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 1);

    // Three things change after saving: the gain, the name and the current index. The load then
    // has to bring back the saved data and put it into program 1, which is current now, not into
    // program 0 where it came from.
    processor.gain->setStepIndex (0);
    state->setCurrentProgramName ("Changed");
    state->setCurrentProgramIndex (1);

    ASSERT_TRUE (state->loadFromFileApplying (PluginState::singleProgramMode, false, file));
    EXPECT_EQ (state->getCurrentProgramIndex(), 1);
    EXPECT_STREQ (state->getCurrentProgramName(), "Sub");
    EXPECT_STREQ (state->getCurrentProgramCategory(), "Bass");
    EXPECT_EQ (processor.gain->getStepIndex(), 61);

    // Without apply the program changes and the parameters do not.
    processor.gain->setStepIndex (2);
    // The third argument is the apply flag. With false, program 1 receives the stored 61 while the
    // live parameter keeps 2, so the two differ until something applies or stores them.
    ASSERT_TRUE (state->loadFromFile (PluginState::singleProgramMode, false, false, file));
    EXPECT_EQ (processor.gain->getStepIndex(), 2);
    EXPECT_EQ (state->getProgram (1)->getValue (0), 61);

    // Taken once, before three bad sources: a missing file, a folder and a broken document. One
    // comparison after the last of them shows whether any failed load left part of its data
    // behind.
    const auto before = snapshotOf (processor, *state);
    EXPECT_FALSE (state->loadFromFile (PluginState::singleProgramMode, false, true, programFile ("User/Bass/Missing.xml")));
    EXPECT_FALSE (state->loadFromFile (PluginState::singleProgramMode, false, true, programFile ("User/Bass")));

    const auto garbage = programFile ("User/Bass/Garbage.xml");
    // The text breaks off inside an attribute, after codes and a name that look right, so a reader
    // that took values over before the whole document had parsed would change the state.
    garbage.replaceWithText ("<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\"><Program Name=\"X\" Gain=");
    EXPECT_FALSE (state->loadFromFile (PluginState::singleProgramMode, false, true, garbage));
    EXPECT_TRUE (snapshotOf (processor, *state) == before);
}

TEST_F (StateFilesTest, ExportLeavesOutThePreferencesAndNeedsAFolder)
{
    StateTestProcessor processor;
    auto state = makeState (processor);

    const auto folder = getUserDocumentsFolder().getChildFile ("kr-export-test");
    folder.createDirectory();
    const auto file = folder.getChildFile ("bank.xml");

    ASSERT_TRUE (state->exportToFile (PluginState::bankMode, file));
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "kvx");
    EXPECT_NE (xml->getChildByName ("Program1"), nullptr);
    EXPECT_EQ (xml->getChildByName ("GuiPreferences"), nullptr);

    // Exporting makes no folders, unlike saving: an empty path, a path in a missing folder and a
    // path that is itself a folder all fail.
    EXPECT_FALSE (state->exportToFile (PluginState::bankMode, juce::File()));
    EXPECT_FALSE (state->exportToFile (PluginState::bankMode, folder.getChildFile ("missing/bank.xml")));
    EXPECT_FALSE (state->exportToFile (PluginState::bankMode, folder));
    folder.deleteRecursively();
}

TEST_F (StateFilesTest, LoadFromUrlReadsALocalFileUrl)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    processor.gain->setStepIndex (17);
    const auto file = writeProgram (*state, "Shared/Lead/Web.xml", "Web");
    // Gain and name are moved away from what the file holds, so both a wrong change by the failing
    // calls and the effect of the successful one can be seen.
    processor.gain->setStepIndex (0);
    state->setCurrentProgramName ("Before");

    EXPECT_FALSE (state->loadFromUrl (PluginState::singleProgramMode, juce::URL()));
    EXPECT_FALSE (state->loadFromUrl (PluginState::singleProgramMode, juce::URL (programFile ("Shared/Lead/None.xml"))));
    EXPECT_STREQ (state->getCurrentProgramName(), "Before");

    // This overload takes the address first. No flag asks for it, yet the loaded program is
    // applied to the parameters: gain goes from 0 to 17.
    ASSERT_TRUE (state->loadFromUrl (juce::URL (file), PluginState::singleProgramMode));
    EXPECT_STREQ (state->getCurrentProgramName(), "Web");
    EXPECT_EQ (processor.gain->getStepIndex(), 17);
}

TEST_F (StateFilesTest, RenameToAnotherCategoryMovesTheFileAndRemovesTheEmptyFolder)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    const auto oldFile = writeProgram (*state, "Lib/Old/Keys.xml", "Keys");

    const auto newFile = programFile ("Lib/New/Keys 2.xml");
    // The new category and name are written into the document too; moving the file alone would
    // leave its path and its content in disagreement. The folder "Lib/New" does not exist yet and
    // is made by the call.
    ASSERT_TRUE (state->renameProgramFile (oldFile, newFile, "New", "Keys 2", false, true));

    EXPECT_FALSE (oldFile.exists());
    EXPECT_FALSE (programFile ("Lib/Old").exists()) << "the last program left the folder";
    auto xml = juce::parseXML (newFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("Program")->getStringAttribute ("Name"), "Keys 2");
    EXPECT_EQ (xml->getChildByName ("Program")->getStringAttribute ("Category"), "New");

    // Empty texts keep name and category; without delete-old the old file stays.
    const auto copy = programFile ("Lib/Other/Keys copy.xml");
    ASSERT_TRUE (state->renameProgramFile (newFile, copy, "", "", false, false));
    EXPECT_TRUE (newFile.existsAsFile());
    EXPECT_EQ (juce::parseXML (copy)->getChildByName ("Program")->getStringAttribute ("Name"), "Keys 2");

    // Equal paths return true before anything is written, so even the new texts "X" and "Y" are
    // ignored and the name stays "Keys 2".
    EXPECT_TRUE (state->renameProgramFile (copy, copy, "X", "Y", false, true)) << "equal paths: nothing to do";
    EXPECT_EQ (juce::parseXML (copy)->getChildByName ("Program")->getStringAttribute ("Name"), "Keys 2");

    EXPECT_FALSE (state->renameProgramFile (programFile ("Lib/Other/None.xml"), programFile ("Lib/Other/N.xml"), "", "", false, true));

    const auto noProgram = programFile ("Lib/Other/Empty.xml");
    noProgram.replaceWithText ("<kvx/>");
    // Deleting the old file is asked for here, yet a document without a "Program" element has to
    // survive: the old file may go only once the new one has been written.
    EXPECT_FALSE (state->renameProgramFile (noProgram, programFile ("Lib/Other/E.xml"), "", "", false, true));
    EXPECT_TRUE (noProgram.existsAsFile());
}

TEST_F (StateFilesTest, CaseOnlyRenameLeavesExactlyOneFile)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    const auto oldFile = writeProgram (*state, "Lib/Cat/bass.xml", "bass");
    // Where the file system ignores case, both paths mean one file, and deleting the old name
    // after writing the new one would delete the result. Where it respects case, a forgotten
    // delete would leave two files.
    const auto newFile = programFile ("Lib/Cat/Bass.xml");

    const auto temporaryFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // The temporary folder is shared with other programs and earlier runs, so the count is
    // compared with the one before the rename and not with zero.
    const auto leftoversBefore = temporaryFolder.getNumberOfChildFiles (juce::File::findFiles, "bass_tmp_*.xml");

    ASSERT_TRUE (state->renameProgramFile (oldFile, newFile, "", "Bass", false, true));

    // The full list is compared, spelling included, which catches both a leftover "bass.xml" and a
    // file that kept its old case.
    EXPECT_EQ (xmlFilesIn (programFile ("Lib/Cat")), juce::StringArray ("Bass.xml"));
    EXPECT_EQ (juce::parseXML (newFile)->getChildByName ("Program")->getStringAttribute ("Name"), "Bass");
    EXPECT_EQ (temporaryFolder.getNumberOfChildFiles (juce::File::findFiles, "bass_tmp_*.xml"), leftoversBefore)
        << "the temporary copy is deleted";
}

TEST_F (StateFilesTest, SetProgramFileCategory)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    state->setCurrentProgramCategory ("Pads");
    const auto file = writeProgram (*state, "Lib/Pads/Wide.xml", "Wide");

    // The same category: true without writing (the old time stamp stays).
    const juce::Time old (2001, 0, 1, 0, 0);
    // A rewrite would set the time to now. Months count from 0 in juce::Time, so this is the first
    // of January, and a whole second survives file systems that store coarse times.
    file.setLastModificationTime (old);
    EXPECT_TRUE (state->setProgramFileCategory (file, "Pads"));
    EXPECT_EQ (file.getLastModificationTime().toMilliseconds(), old.toMilliseconds());

    // The file stays in the folder "Pads"; the category attribute inside it is what changes, so
    // moving it is left to a rename.
    EXPECT_TRUE (state->setProgramFileCategory (file, "Strings"));
    EXPECT_EQ (juce::parseXML (file)->getChildByName ("Program")->getStringAttribute ("Category"), "Strings");

    EXPECT_FALSE (state->setProgramFileCategory (programFile ("Lib/Pads/None.xml"), "X"));
    const auto noProgram = programFile ("Lib/Pads/Empty.xml");
    // This document is valid XML with a child element, but not a "Program", so there is nothing to
    // hold a category and the call fails.
    noProgram.replaceWithText ("<kvx><Other/></kvx>");
    EXPECT_FALSE (state->setProgramFileCategory (noProgram, "X"));
}

TEST_F (StateFilesTest, DeleteProgramFileRemovesTheFolderAfterTheLastProgram)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    const auto first = writeProgram (*state, "Lib/Cat/One.xml", "One");
    const auto second = writeProgram (*state, "Lib/Cat/Two.xml", "Two");
    const auto kept = writeProgram (*state, "Factory/Cat/Three.xml", "Three");
    // An extra file that is no program keeps this folder from becoming empty when its one program
    // goes.
    programFile ("Factory/Cat/factorylock.txt").create();

    const auto text = programFile ("Lib/Cat/notes.txt");
    EXPECT_FALSE (state->deleteProgramFile (text)) << "only .xml files";
    EXPECT_FALSE (state->deleteProgramFile (programFile ("Lib/Cat/None.xml")));

    EXPECT_TRUE (state->deleteProgramFile (first));
    EXPECT_TRUE (programFile ("Lib/Cat").isDirectory()) << "Two.xml is still there";
    // Only now is "Lib/Cat" empty. Checking it after each of the two deletions shows that the
    // folder goes with the last program and not with the first.
    EXPECT_TRUE (state->deleteProgramFile (second));
    EXPECT_FALSE (programFile ("Lib/Cat").exists());

    // No program is left in "Factory/Cat" after this, but the text file is, so the folder is
    // judged by all its files and not by its programs alone.
    EXPECT_TRUE (state->deleteProgramFile (kept));
    EXPECT_TRUE (programFile ("Factory/Cat").isDirectory()) << "a folder with other files stays";
}
