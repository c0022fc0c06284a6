// The browser's file actions: delete one and all visible, export to and
// import from zip archives, with their questions and messages, and the table
// following the disk afterwards. What an archive may do is the program
// library's, tested with it in tests/core/state.
#include "BrowserTestSupport.h"

#include <string>

using namespace krtest;

namespace
{
juce::URL urlOf (const juce::File& file)
{
    return juce::URL (file);
}
} // namespace

TEST_F (BrowserTest, DeleteOneAsksAndDeletes)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Bass", "B");
    auto& b = open();
    // The row is set from code, so the button states are refreshed by hand before Delete is
    // checked.
    b.getMainTable().setCurrentRowId (rowOf ("User", "Bass", "A"));
    b.updateButtonStates();
    EXPECT_TRUE (b.getDeleteButton()->isEnabled());

    b.confirmDeleteProgram();
    EXPECT_EQ (b.getMessageTitle(), "Delete program");
    EXPECT_EQ (b.getMessageText(), "Are you sure you want to permanently delete program:\r\nUser/Bass/A");
    // The fixture's answer() takes the button's number: 0 for OK, 1 for Cancel and, in the import
    // test, 2 for the third button.
    answer (1);
    EXPECT_TRUE (programs.getChildFile ("User/Bass/A.xml").existsAsFile()) << "Cancel keeps it";

    b.confirmDeleteProgram();
    answer (0);
    EXPECT_FALSE (programs.getChildFile ("User/Bass/A.xml").exists());
    // rowOf gives a negative number when no row matches. The current row falls back to -1 and does
    // not pass to the neighbour B.
    EXPECT_LT (rowOf ("User", "Bass", "A"), 0);
    EXPECT_EQ (b.getMainTable().getCurrentRowId(), -1);
    EXPECT_TRUE (b.isEnabled());
}

TEST_F (BrowserTest, DeleteOfALibrarysLastProgramRemovesItsFolderAndKeepsTheScroll)
{
    // Forty rows and one more at 27 pixels each make 1107 pixels of content, far more than the
    // table's height, so there is a range to scroll in.
    for (int i = 0; i < 40; ++i)
        addProgram ("Big", "Pad", "P" + juce::String (i).paddedLeft ('0', 2));
    addProgram ("Solo", "Bass", "Only");
    // A file that is no program: the folder must go even though it is not empty once "Only" has
    // been deleted.
    programs.getChildFile ("Solo/notes.txt").replaceWithText ("left behind");
    auto& b = open();
    auto* viewport = b.getMainTable().getViewport();
    // The furthest the view can scroll: content height less visible height. Its middle is the
    // starting position.
    const int range = viewport->getViewedComponent()->getHeight() - viewport->getViewHeight();
    ASSERT_GT (range, 0);
    viewport->setViewPosition (0, range / 2);

    EXPECT_TRUE (b.deleteProgram (rowOf ("Solo", "Bass", "Only")));
    EXPECT_FALSE (programs.getChildFile ("Solo").exists()) << "the library folder goes with everything in it";
    EXPECT_LT (b.getFilterTable1().findRow ({ 1 }, { "Solo" }), 0) << "and its filter row";

    const int newRange = viewport->getViewedComponent()->getHeight() - viewport->getViewHeight();
    // What survives the rebuild is the fraction scrolled, not the pixel position. One row less
    // takes 27 pixels off the range: from a range of 901, position 450 becomes 450 / 901 * 874 =
    // 436.5, rounded to 437. The cast keeps the division from being done in integers.
    EXPECT_EQ (viewport->getViewPositionY(), juce::roundToInt ((double) (range / 2) / range * newRange));
}

TEST_F (BrowserTest, DeleteAllVisibleSparesProtectedRows)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Bass", "B");
    addProgram ("Factory", "Bass", "F");
    addProgram ("Mine", "Pad", "Keep");
    auto& b = open();
    // The false argument sets the text without telling listeners, so the change handler is called
    // directly to apply the filter.
    b.getFilterEditor().setText ("bass", false);
    b.textEditorTextChanged (b.getFilterEditor());

    b.confirmDeleteVisible();
    EXPECT_EQ (b.getMessageTitle(), "Delete all visible programs");
    // The question counts the rows shown, protected ones included: A, B and F make 3, though only
    // A and B are deleted. "Keep" is in "Pad" and does not match the filter.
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
    // The return value counts the programs deleted. This call goes straight to the deletion, with
    // no question first.
    EXPECT_EQ (b.deleteVisiblePrograms(), 2);
    EXPECT_FALSE (programs.getChildFile ("User").exists());
    EXPECT_LT (b.getFilterTable1().findRow ({ 1 }, { "User" }), 0);
    // With "User" gone the table cannot stay filtered by it, and the one remaining program,
    // Mine/Pad/Keep, is shown.
    EXPECT_EQ (b.getMainTable().getNumRows(), 1);
}

TEST_F (BrowserTest, DeleteAllVisibleInsideALibraryKeepsItChosenAndRebuildsItsCategories)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Pad", "B");
    addProgram ("Mine", "Bass", "C");
    auto& b = open();
    chooseFilter (b.getFilterTable1(), 1, "User");
    // Library and category filter together, which leaves A alone. B keeps the library alive after
    // the deletion, unlike the test above, where the whole library was shown and went.
    chooseFilter (b.getFilterTable2(), 2, "Bass");
    ASSERT_EQ (b.getMainTable().getNumRows(), 1);

    EXPECT_EQ (b.deleteVisiblePrograms(), 1);
    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Mine/Bass/C.xml", "User/Pad/B.xml" }));

    auto& libraries = b.getFilterTable1();
    auto& categories = b.getFilterTable2();
    EXPECT_EQ (libraries.getCellText (libraries.getCurrentRowId(), 1), "User") << "the library stays chosen";
    // Row id 0 is the "All" row. "Bass" had its last program in "User" deleted, so that choice
    // would have nothing left to show.
    EXPECT_EQ (categories.getCurrentRowId(), 0) << "the category table was rebuilt: \"All\"";
    EXPECT_FALSE (categories.isRowVisible (categories.findRow ({ 2 }, { "Bass" }))) << "only Mine has Bass now";
    EXPECT_TRUE (categories.isRowVisible (categories.findRow ({ 2 }, { "Pad" })));
    EXPECT_EQ (b.getMainTable().getNumRows(), 1) << "User/Pad/B, under \"All\" categories of User";
    EXPECT_EQ (b.getMainTable().getCurrentRowId(), -1);
}

TEST_F (BrowserTest, ImportArchiveCountsThroughItsOutputsAndTheTableFollowsAWrite)
{
    addProgram ("Mine", "Bass", "A", 1);
    const auto archive = archiveFile ("counts.zip");
    // One entry meets a program already on disk, with different content, and one brings a new
    // library: two found, one conflict.
    writeArchive (archive, { { "Mine/Bass/A.xml", programText ("A", "Bass", 2) },
                             { "Fresh/Lead/N.xml", programText ("N", "Lead", 3) } });
    auto& b = open();

    // Starting at -1 shows that the call itself wrote both counts.
    int found = -1, conflicts = -1;
    b.importArchive (urlOf (archive), found, conflicts, false, false);
    EXPECT_EQ (found, 2);
    EXPECT_EQ (conflicts, 1);
    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Mine/Bass/A.xml" })) << "a dry run writes nothing";
    EXPECT_LT (b.getFilterTable1().findRow ({ 1 }, { "Fresh" }), 0);

    // The fourth argument turns writing on. With the last one false, the entry whose name is taken
    // is written beside the existing program as "A_copy", and A.xml stays.
    b.importArchive (urlOf (archive), found, conflicts, true, false);
    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Fresh/Lead/N.xml", "Mine/Bass/A.xml", "Mine/Bass/A_copy.xml" }));
    EXPECT_GE (rowOf ("Mine", "Bass", "A_copy"), 0);
    EXPECT_GE (rowOf ("Fresh", "Lead", "N"), 0);
    EXPECT_GE (b.getFilterTable1().findRow ({ 1 }, { "Fresh" }), 0) << "the library table was rebuilt";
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
    // A program must pass both the library and the text filter to be exported: "Sub" fails the
    // text, Other/Bass/Growl the library. Case does not matter, so "growl" finds both names in
    // "Mine".
    b.getFilterEditor().setText ("growl", false);
    b.textEditorTextChanged (b.getFilterEditor());
    b.updateButtonStates();
    EXPECT_TRUE (b.getExportButton()->isEnabled());

    const auto archive = archiveFile ("out.zip");
    b.writeExportArchive (urlOf (archive));
    EXPECT_EQ (archiveEntryNames (archive), juce::StringArray ({ "Mine/Bass/Growl.xml", "Mine/Pad/Growl Pad.xml" }));

    // Stored, not compressed: the program's bytes appear as they are.
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    const auto program = programs.getChildFile ("Mine/Bass/Growl.xml").loadFileAsString();
    // Built with an explicit length, because archive headers contain zero bytes that would end a
    // plain C string early. The search succeeds only if the entry was stored uncompressed.
    const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getSize());
    EXPECT_NE (raw.find (program.toStdString()), std::string::npos);
}

TEST_F (BrowserTest, AFailedExportKeepsThePreviousArchive)
{
    addProgram ("Mine", "Bass", "A");
    auto& b = open();
    chooseFilter (b.getFilterTable1(), 1, "Mine");

    const auto archive = archiveFile ("keep.zip");
    archive.replaceWithText ("previous archive");
    // A web address is no local file to write to, so this export fails with a message although
    // there is a program to export.
    b.writeExportArchive (juce::URL ("https://example.invalid/out.zip"));
    EXPECT_EQ (b.getMessageTitle(), "Program set export failed");

    chooseFilter (b.getFilterTable1(), 1, "All");
    // Now the target can be written, but the filter leaves no program. The export must fail
    // without emptying or replacing the file already there.
    b.getFilterEditor().setText ("nothing matches this", false);
    b.textEditorTextChanged (b.getFilterEditor());
    b.writeExportArchive (urlOf (archive));
    EXPECT_EQ (b.getMessageTitle(), "Program set export failed");
    EXPECT_EQ (archive.loadFileAsString(), "previous archive");

    // An empty URL stands for a chooser closed without a choice.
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
    // Path and content of each program before any import, the reference for the three comparisons
    // below.
    const auto before = snapshotPrograms();

    // The archive was just made from these programs, so both entries meet their own file: 2 found,
    // 2 conflicts, and a third button for merging.
    b.importChosenArchive (urlOf (archive));
    EXPECT_EQ (b.getMessageTitle(), "Import programs");
    EXPECT_EQ (b.getMessageText(), "2 programs found with 2 name conflicts.\r\nClick OK to overwrite or Merge to merge using copies.");
    ASSERT_NE (b.getMessageBox()->getThirdButton(), nullptr);
    EXPECT_TRUE (b.isEnabled()) << "the import question does not disable the window";

    answer (0);
    EXPECT_EQ (snapshotPrograms(), before) << "OK writes the same bytes in place";

    b.importChosenArchive (urlOf (archive));
    // Merging leaves both originals and adds a copy of each.
    answer (2);
    EXPECT_EQ (listProgramPaths(), juce::StringArray ({ "Mine/Bass/A.xml", "Mine/Bass/A_copy.xml", "Mine/Pad/B.xml", "Mine/Pad/B_copy.xml" }));
    // Only the file name gets the suffix; the content is the archive's, byte for byte.
    EXPECT_EQ (programs.getChildFile ("Mine/Bass/A_copy.xml").loadFileAsString(), before["Mine/Bass/A.xml"]);
    EXPECT_GE (rowOf ("Mine", "Bass", "A_copy"), 0) << "the table follows";

    // Into an empty folder: no conflicts, the same bytes.
    browser.reset();
    // The browser is closed before its folder goes, and the next open() starts from nothing.
    // Without a name to clash with, the question offers no third button.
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
    // Three ways to be foreign: another plug-in code, the right plug-in code with another maker
    // code, and a root element with neither. Such entries are left out before counting, so they
    // are not reported as found.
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

TEST_F (BrowserTest, DefaultExportNameWithoutTitleBar)
{
    auto& b = open();
    // The bare word, with no file extension.
    EXPECT_EQ (b.getDefaultExportName(), "Library");
}
