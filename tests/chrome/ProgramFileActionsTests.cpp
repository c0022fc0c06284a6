// The browser's file actions: delete one and all visible, export to and
// import from zip archives, and what an archive from outside may never do.
#include "BrowserTestSupport.h"

#include <string>

#include <unistd.h>

using namespace krtest;

namespace
{
juce::URL urlOf (const juce::File& file)
{
    return juce::URL (file);
}

juce::StringArray entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    names.sort (false);
    return names;
}
} // namespace

TEST_F (BrowserTest, DeleteOneAsksAndDeletes)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Bass", "B");
    auto& b = open();
    b.getMainTable().setCurrentRowId (rowOf ("User", "Bass", "A"));
    b.updateButtonStates();
    EXPECT_TRUE (b.getDeleteButton()->isEnabled());

    b.confirmDeleteProgram();
    EXPECT_EQ (b.getMessageTitle(), "Delete program");
    EXPECT_EQ (b.getMessageText(), "Are you sure you want to permanently delete program:\r\nUser/Bass/A");
    answer (1);
    EXPECT_TRUE (programs.getChildFile ("User/Bass/A.xml").existsAsFile()) << "Cancel keeps it";

    b.confirmDeleteProgram();
    answer (0);
    EXPECT_FALSE (programs.getChildFile ("User/Bass/A.xml").exists());
    EXPECT_LT (rowOf ("User", "Bass", "A"), 0);
    EXPECT_EQ (b.getMainTable().getCurrentRowId(), -1);
    EXPECT_TRUE (b.isEnabled());
}

TEST_F (BrowserTest, DeleteOfALibrarysLastProgramRemovesItsFolderAndKeepsTheScroll)
{
    for (int i = 0; i < 40; ++i)
        addProgram ("Big", "Pad", "P" + juce::String (i).paddedLeft ('0', 2));
    addProgram ("Solo", "Bass", "Only");
    programs.getChildFile ("Solo/notes.txt").replaceWithText ("left behind");
    auto& b = open();
    auto* viewport = b.getMainTable().getViewport();
    const int range = viewport->getViewedComponent()->getHeight() - viewport->getViewHeight();
    ASSERT_GT (range, 0);
    viewport->setViewPosition (0, range / 2);

    EXPECT_TRUE (b.deleteProgram (rowOf ("Solo", "Bass", "Only")));
    EXPECT_FALSE (programs.getChildFile ("Solo").exists()) << "the library folder goes with everything in it";
    EXPECT_LT (b.getFilterTable1().findRow ({ 1 }, { "Solo" }), 0) << "and its filter row";

    const int newRange = viewport->getViewedComponent()->getHeight() - viewport->getViewHeight();
    EXPECT_EQ (viewport->getViewPositionY(), juce::roundToInt ((double) (range / 2) / range * newRange));
}

TEST_F (BrowserTest, DeleteAllVisibleSparesProtectedRows)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Bass", "B");
    addProgram ("Factory", "Bass", "F");
    addProgram ("Mine", "Pad", "Keep");
    auto& b = open();
    b.getFilterEditor().setText ("bass", false);
    b.textEditorTextChanged (b.getFilterEditor());

    b.confirmDeleteVisible();
    EXPECT_EQ (b.getMessageTitle(), "Delete all visible programs");
    EXPECT_EQ (b.getMessageText(),
               "Are you sure you want to permanently delete\r\nall 3 currently visible programs?\r\nThis operation cannot be undone!");
    answer (0);

    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Factory/Bass/F.xml", "Mine/Pad/Keep.xml" }));
    EXPECT_EQ (b.getMainTable().getNumRows(), 1) << "the table follows the disk: only the protected row is left shown";
}

TEST_F (BrowserTest, DeleteAllVisibleOfALibraryRemovesItsFolder)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Pad", "B");
    addProgram ("Mine", "Pad", "Keep");
    auto& b = open();
    chooseFilter (b.getFilterTable1(), 1, "User");
    EXPECT_EQ (b.deleteVisiblePrograms(), 2);
    EXPECT_FALSE (programs.getChildFile ("User").exists());
    EXPECT_LT (b.getFilterTable1().findRow ({ 1 }, { "User" }), 0);
    EXPECT_EQ (b.getMainTable().getNumRows(), 1);
}

TEST_F (BrowserTest, ExportWritesOnlyTheShownProgramsOfAUserLibrary)
{
    addProgram ("Mine", "Bass", "Growl");
    addProgram ("Mine", "Bass", "Sub");
    addProgram ("Mine", "Pad", "Growl Pad");
    addProgram ("Other", "Bass", "Growl");
    auto& b = open();
    EXPECT_FALSE (b.getExportButton()->isEnabled()) << "\"All\" is chosen";
    EXPECT_FALSE (b.getRemoveButton()->isEnabled());

    chooseFilter (b.getFilterTable1(), 1, "Mine");
    b.getFilterEditor().setText ("growl", false);
    b.textEditorTextChanged (b.getFilterEditor());
    b.updateButtonStates();
    EXPECT_TRUE (b.getExportButton()->isEnabled());

    const auto archive = archiveFile ("out.zip");
    b.writeExportArchive (urlOf (archive));
    EXPECT_EQ (entryNames (archive), juce::StringArray ({ "Mine/Bass/Growl.xml", "Mine/Pad/Growl Pad.xml" }));

    // Stored, not compressed: the program's bytes appear as they are.
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    const auto program = programs.getChildFile ("Mine/Bass/Growl.xml").loadFileAsString();
    const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getSize());
    EXPECT_NE (raw.find (program.toStdString()), std::string::npos);
}

TEST_F (BrowserTest, ExportOverALargerArchiveLeavesExactlyTheNewOne)
{
    addProgram ("Mine", "Bass", "A");
    const auto archive = archiveFile ("over.zip");
    ArchiveEntries many;
    for (int i = 0; i < 50; ++i)
        many.push_back ({ "Old/Cat/P" + juce::String (i) + ".xml", programText ("P", "Cat", i) });
    writeArchive (archive, many);
    const auto largerSize = archive.getSize();

    auto& b = open();
    chooseFilter (b.getFilterTable1(), 1, "Mine");
    b.writeExportArchive (urlOf (archive));

    EXPECT_LT (archive.getSize(), largerSize);
    EXPECT_EQ (entryNames (archive), juce::StringArray ({ "Mine/Bass/A.xml" }));
    EXPECT_EQ (archive.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*temp*").size(), 0)
        << "no temporary file left";
}

TEST_F (BrowserTest, AFailedExportKeepsThePreviousArchive)
{
    addProgram ("Mine", "Bass", "A");
    auto& b = open();
    chooseFilter (b.getFilterTable1(), 1, "Mine");

    const auto archive = archiveFile ("keep.zip");
    archive.replaceWithText ("previous archive");
    b.writeExportArchive (juce::URL ("https://example.invalid/out.zip"));
    EXPECT_EQ (b.getMessageTitle(), "Program set export failed");

    chooseFilter (b.getFilterTable1(), 1, "All");
    b.getFilterEditor().setText ("nothing matches this", false);
    b.textEditorTextChanged (b.getFilterEditor());
    b.writeExportArchive (urlOf (archive));
    EXPECT_EQ (b.getMessageTitle(), "Program set export failed");
    EXPECT_EQ (archive.loadFileAsString(), "previous archive");

    b.writeExportArchive (juce::URL());
    EXPECT_EQ (archive.loadFileAsString(), "previous archive") << "a cancelled chooser does nothing";
}

TEST_F (BrowserTest, ExportThenImportIsByteIdenticalAndCountsConflicts)
{
    addProgram ("Mine", "Bass", "A", 1);
    addProgram ("Mine", "Pad", "B", 2);
    auto& b = open();
    chooseFilter (b.getFilterTable1(), 1, "Mine");
    const auto archive = archiveFile ("round.zip");
    b.writeExportArchive (urlOf (archive));
    const auto before = snapshotPrograms();

    b.importChosenArchive (urlOf (archive));
    EXPECT_EQ (b.getMessageTitle(), "Import programs");
    EXPECT_EQ (b.getMessageText(), "2 programs found with 2 name conflicts.\r\nClick OK to overwrite or Merge to merge using copies.");
    ASSERT_NE (b.getMessageBox()->getThirdButton(), nullptr);
    EXPECT_TRUE (b.isEnabled()) << "the import question does not disable the window";

    answer (0);
    EXPECT_EQ (snapshotPrograms(), before) << "OK writes the same bytes in place";

    b.importChosenArchive (urlOf (archive));
    answer (2);
    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Mine/Bass/A.xml", "Mine/Bass/A_copy.xml", "Mine/Pad/B.xml", "Mine/Pad/B_copy.xml" }));
    EXPECT_EQ (programs.getChildFile ("Mine/Bass/A_copy.xml").loadFileAsString(), before["Mine/Bass/A.xml"]);
    EXPECT_GE (rowOf ("Mine", "Bass", "A_copy"), 0) << "the table follows";

    // Into an empty folder: no conflicts, the same bytes.
    browser.reset();
    programs.deleteRecursively();
    auto& fresh = open();
    fresh.importChosenArchive (urlOf (archive));
    EXPECT_EQ (fresh.getMessageText(), "2 programs found with 0 name conflicts.\r\nClick OK to import");
    EXPECT_EQ (fresh.getMessageBox()->getThirdButton(), nullptr);
    answer (0);
    EXPECT_EQ (snapshotPrograms(), before);
}

TEST_F (BrowserTest, AnotherPlugInsArchiveFindsNothing)
{
    const auto archive = archiveFile ("other.zip");
    writeArchive (archive, { { "Mine/Bass/A.xml", programText ("A", "Bass", 1, browserPluginCode + 1) },
                             { "Mine/Bass/B.xml", programText ("B", "Bass", 1, browserPluginCode, browserMakerCode + 1) },
                             { "Mine/Bass/C.xml", "<kvx/>" } });
    auto& b = open();
    b.importChosenArchive (urlOf (archive));
    EXPECT_EQ (b.getMessageText(), "0 programs found with 0 name conflicts.\r\nClick OK to import");
    EXPECT_EQ (b.getMessageBox()->getThirdButton(), nullptr);
    answer (0);
    EXPECT_TRUE (listProgramPaths().isEmpty()) << "OK only closes the box";
}

TEST_F (BrowserTest, AShorterEntryOverALongerProgramLeavesExactlyItsBytes)
{
    addProgram ("Mine", "Bass", "A", 1);
    programs.getChildFile ("Mine/Bass/A.xml").appendText (juce::String::repeatedString ("<!-- padding -->\n", 200));
    const auto entry = programText ("A", "Bass", 99);
    const auto archive = archiveFile ("short.zip");
    writeArchive (archive, { { "Mine/Bass/A.xml", entry } });

    auto& b = open();
    int found = 0, conflicts = 0;
    b.importArchive (urlOf (archive), found, conflicts, true, true);
    EXPECT_EQ (found, 1);
    EXPECT_EQ (conflicts, 1);
    EXPECT_EQ (programs.getChildFile ("Mine/Bass/A.xml").loadFileAsString(), entry);
}

TEST_F (BrowserTest, ArchivesNeverReachProtectedLibrariesOrLeaveTheProgramsFolder)
{
    addProgram ("Factory", "Bass", "Keep", 1);
    addProgram ("LockedLib", "Bass", "Keep", 1);
    lockLibrary ("LockedLib");
    const auto outside = programs.getParentDirectory().getChildFile ("evil.xml");
    const auto before = snapshotPrograms();

    struct Case
    {
        const char* path;
        const char* why;
    };

    const Case cases[] = {
        { "Factory/Bass/X.xml", "the factory library" },
        { "factory/Bass/X.xml", "in any case" },
        { ".Factory/Bass/X.xml", "a leading dot is sanitised away" },
        { "Fact/ory/Bass/X.xml", "a separator inside the library is sanitised away" },
        { "Fac:tory/Bass/X.xml", "an illegal character too" },
        { "LockedLib/Bass/X.xml", "a library with factorylock.txt" },
        { "lockedlib/Bass/X.xml", "the locked folder under another case" },
        { ".LockedLib/Bass/X.xml", "and with a dot" },
        { "All/Bass/X.xml", "All" },
        { "../../evil.xml", "too short to be a program path" },
        { "../Bass/evil.xml", "the library \"..\"" },
        { "/abs/Bass/evil.xml", "an absolute path" },
        { "Mine/../../evil.xml", "a category \"..\"" },
        { "Mine/Bass/../../../evil.xml", "a name climbing out" },
    };

    for (auto& c : cases)
    {
        const auto archive = archiveFile ("protected.zip");
        writeArchive (archive, { { c.path, programText ("X", "Bass", 5) } });
        auto& b = open();
        int found = 0, conflicts = 0;
        b.importArchive (urlOf (archive), found, conflicts, true, true);

        EXPECT_FALSE (outside.exists()) << c.why;
        EXPECT_TRUE (programs.getParentDirectory().getChildFile ("evil.xml").existsAsFile() == false) << c.why;

        // Whatever was written, it is inside a user library of the programs folder.
        for (auto& file : programs.findChildFiles (juce::File::findFiles, true, "*.xml"))
        {
            const auto library = file.getRelativePathFrom (programs).upToFirstOccurrenceOf ("/", false, false);
            EXPECT_TRUE (b.isLibraryEditable (library) || before.containsKey (file.getRelativePathFrom (programs)))
                << c.path << " wrote " << file.getFullPathName();
        }
    }

    for (auto& key : before.getAllKeys())
        EXPECT_EQ (snapshotPrograms()[key], before[key]) << key;

    EXPECT_FALSE (programs.getChildFile ("Factory/Bass/X.xml").exists());
    EXPECT_FALSE (programs.getChildFile ("LockedLib/Bass/X.xml").exists());
}

TEST_F (BrowserTest, OversizedCorruptAndHugeArchivesChangeNothing)
{
    addProgram ("Mine", "Bass", "A", 1);
    const auto before = snapshotPrograms();

    auto importCounts = [this] (const juce::File& archive)
    {
        int found = -1, conflicts = -1;
        browser->importArchive (urlOf (archive), found, conflicts, true, true);
        return found;
    };

    open();

    // One entry above 1 MiB uncompressed.
    const auto big = archiveFile ("big.zip");
    auto padded = programText ("A", "Bass", 9);
    padded << juce::String::repeatedString ("x", (int) ProgramManager::maxEntryBytes);
    writeArchive (big, { { "Mine/Bass/A.xml", padded } });
    EXPECT_EQ (importCounts (big), 0);

    // A truncated archive: its directory at the end is gone.
    const auto good = archiveFile ("good.zip");
    writeArchive (good, { { "Mine/Bass/A.xml", programText ("A", "Bass", 9) } });
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto truncated = archiveFile ("truncated.zip");
    truncated.replaceWithData (bytes.getData(), bytes.getSize() - 30);
    EXPECT_EQ (importCounts (truncated), 0);

    // Not an archive at all, and a missing file.
    const auto text = archiveFile ("text.zip");
    text.replaceWithText ("PK but not really");
    EXPECT_EQ (importCounts (text), 0);
    EXPECT_EQ (importCounts (archiveFile ("missing.zip")), 0);

    // More than 10,000 entries.
    ArchiveEntries many;
    for (int i = 0; i < 20000; ++i)
        many.push_back ({ "Mine/Bass/P" + juce::String (i) + ".xml", programText ("P", "Bass", 1) });
    const auto huge = archiveFile ("huge.zip");
    writeArchive (huge, many);
    EXPECT_EQ (importCounts (huge), 0);

    EXPECT_EQ (snapshotPrograms(), before);
    EXPECT_EQ (importCounts (good), 1) << "the fixture itself is importable";
}

TEST_F (BrowserTest, SymbolicLinkEntriesAreSkipped)
{
    const auto linked = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("target.xml");
    linked.replaceWithText (programText ("T", "Bass", 3));
    const auto link = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("link.xml");
    ASSERT_EQ (symlink (linked.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    juce::ZipFile::Builder builder;
    builder.addFile (link, 0, "Mine/Bass/Link.xml");
    builder.addFile (linked, 0, "Mine/Bass/Plain.xml");
    const auto archive = archiveFile ("links.zip");
    {
        juce::FileOutputStream out (archive);
        builder.writeToStream (out, nullptr);
    }
    {
        juce::ZipFile zip (archive);
        ASSERT_TRUE (zip.getEntry (0)->isSymbolicLink) << "the fixture holds a link";
    }

    auto& b = open();
    int found = 0, conflicts = 0;
    b.importArchive (urlOf (archive), found, conflicts, true, true);
    EXPECT_EQ (found, 1);
    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Mine/Bass/Plain.xml" }));
}

TEST_F (BrowserTest, DefaultExportNameWithoutTitleBar)
{
    auto& b = open();
    EXPECT_EQ (b.getDefaultExportName(), "Library");
}
