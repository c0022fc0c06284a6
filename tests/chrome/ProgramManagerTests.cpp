// The program browser over a 1150 x 430 editor: geometry, loading and
// stepping, protected libraries, renames and moves, save mode, and the
// listing order.
#include "BrowserTestSupport.h"

using namespace krtest;

namespace
{
// Lists the rows as "library/category/name" in the order shown. A row's position and its id are
// different numbers, so each position is turned into an id before its cells are read. Columns 1, 2
// and 3 are library, category and name.
juce::StringArray shownNames (ProgramManager& browser)
{
    juce::StringArray names;
    auto& table = browser.getMainTable();
    for (int i = 0; i < table.getNumRows(); ++i)
    {
        const int id = table.getRowIdAt (i);
        names.add (table.getCellText (id, 1) + "/" + table.getCellText (id, 2) + "/" + table.getCellText (id, 3));
    }
    return names;
}
} // namespace

TEST_F (BrowserTest, GeometryOverTheEditorAtUnit19)
{
    auto& b = open();

    // One expected rectangle. Bounds are relative to the parent: the window's are in editor
    // coordinates, those of the parts inside it are not. The pointer does not own the component.
    struct Case
    {
        juce::Component* component;
        juce::Rectangle<int> expected;
        const char* what;
    };

    // The window is 0.9 * 1150 = 1035 by 0.8 * 430 = 344, so its corner lies half of that from the
    // centre. The tables fill it between 4 pixel margins: 4 + 207 + 207 + 613 = 1031 = 1035 - 4.
    // Wide buttons are three units (57), arrows two (38), and OK ends one unit from the right
    // edge: 959 + 57 = 1016.
    const Case cases[] = {
        { &b, { 58, 21, 1035, 344 }, "window: 90 % x 80 %, centred at (575, 193)" },
        { &b.getFilterTable1(), { 4, 48, 207, 239 }, "library table" },
        { &b.getFilterTable2(), { 211, 48, 207, 239 }, "category table" },
        { &b.getMainTable(), { 418, 48, 613, 239 }, "main table" },
        { b.getOkButton(), { 959, 306, 57, 19 }, "OK" },
        { b.getCancelButton(), { 893, 306, 57, 19 }, "Cancel" },
        { b.getDownButton(), { 836, 306, 38, 19 }, "down" },
        { b.getUpButton(), { 788, 306, 38, 19 }, "up" },
        { b.getNameButton(), { 712, 306, 57, 19 }, "Name" },
        { b.getCategoryButton(), { 646, 306, 57, 19 }, "Category" },
        { b.getLibraryButton(), { 579, 306, 57, 19 }, "Library" },
        { b.getDeleteButton(), { 513, 306, 57, 19 }, "Delete" },
        { b.getExportButton(), { 19, 306, 57, 19 }, "Export" },
        { b.getImportButton(), { 85, 306, 57, 19 }, "Import" },
        { b.getRemoveButton(), { 152, 306, 57, 19 }, "Remove" },
        { b.getResizer(), { 1014, 323, 19, 19 }, "resize corner" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.expected) << c.what;

    EXPECT_EQ (b.getMainTable().getRowHeight(), 27);
    EXPECT_EQ (b.getTitle(), "Load program");
    EXPECT_EQ (b.getParentComponent(), &editor);
}

TEST_F (BrowserTest, EditorResizesFollowUntilTheUserMovesTheWindow)
{
    auto& b = open();
    editor.setSize (1000, 500);
    // 90 % of 1000 and 80 % of 500 give 900 x 400, and half of each off the centre gives the
    // corner (50, 25).
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (50, 25, 900, 400)) << "centred at (500, 225)";

    // A drag on the window's background, as the dragger sees it.
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Builds a left-button event at p whose press was at (10, 10), so a drag to (40, 30) reads as
    // a move of 30 right and 20 down. The handlers are called directly; no real mouse is involved.
    auto eventAt = [&] (juce::Point<float> p)
    {
        return juce::MouseEvent (source, p, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &b, &b,
                                 juce::Time::getCurrentTime(), { 10.0f, 10.0f }, juce::Time::getCurrentTime(), 1, true);
    };
    b.mouseDown (eventAt ({ 10.0f, 10.0f }));
    b.mouseDrag (eventAt ({ 40.0f, 30.0f }));
    EXPECT_TRUE (b.wasMovedByUser());
    const auto moved = b.getBounds();

    // Back to the first size. A window still following the editor would return to its default
    // place, so the comparison with the moved bounds tells the two apart.
    editor.setSize (1150, 430);
    EXPECT_EQ (b.getBounds(), moved) << "an editor resize keeps the user's bounds";

    // The double click puts the window where a fresh one would open in an editor of this size, the
    // same rectangle as in the geometry test.
    b.mouseDoubleClick (eventAt ({ 10.0f, 10.0f }));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (58, 21, 1035, 344)) << "a double click restores 90 % x 80 %";
}

TEST_F (BrowserTest, EmptyFolderGivesOnlyAllRowsAndDisablesTheEditButtons)
{
    auto& b = open();
    EXPECT_EQ (b.getMainTable().getNumRows(), 0);
    // The "All" row is there even without programs, always under id 0. Each filter table uses the
    // main table's column number, 1 for the library and 2 for the category.
    EXPECT_EQ (b.getFilterTable1().getNumRows(), 1);
    EXPECT_EQ (b.getFilterTable1().getCellText (0, 1), "All");
    EXPECT_EQ (b.getFilterTable2().getCellText (0, 2), "All");

    // These need something to act on: a program for Delete, Library and Category, a chosen user
    // library for Export and Remove.
    for (auto* button : { b.getDeleteButton(), b.getLibraryButton(), b.getCategoryButton(), b.getExportButton(), b.getRemoveButton() })
        EXPECT_FALSE (button->isEnabled()) << button->getButtonText();

    // Name stays enabled without a program, unlike the two edit buttons beside it. Import must
    // work here, since it is a way to fill an empty folder.
    for (auto* button : { b.getOkButton(), b.getCancelButton(), b.getNameButton(), b.getImportButton() })
        EXPECT_TRUE (button->isEnabled()) << button->getButtonText();
}

TEST_F (BrowserTest, ClickOrReturnLoadsAtOnceAndCancelRestores)
{
    addProgram ("User", "Bass", "A", 11);
    addProgram ("User", "Bass", "B", 22);
    addProgram ("User", "Bass", "C", 33);
    // A value that none of the three files holds, set before the browser opens: if it comes back
    // after Cancel, it was restored from memory and not loaded from a program.
    processor.gain->setStepIndex (77);
    auto& b = open();
    int refreshed = 0;
    // Counts how often the browser reports a change; loading one program must report exactly once.
    b.onPresetNamesChanged = [&]
    { ++refreshed; };
    auto& table = b.getMainTable();

    // selectRow takes a position in the list, so the row id from rowOf is converted first.
    table.selectRow (table.getShownRowOfId (rowOf ("User", "Bass", "B")));
    table.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (processor.gain->getStepIndex(), 22);
    EXPECT_STREQ (state->getCurrentProgramName(), "B");
    EXPECT_EQ (refreshed, 1);
    EXPECT_EQ (b.getParentComponent(), &editor) << "the window stays open";

    // From B the steps go to C (33), past the end to A (11), then back over the start to C again.
    // Each step loads its program at once, which the gain value shows.
    b.selectNextProgram();
    EXPECT_EQ (processor.gain->getStepIndex(), 33);
    b.selectNextProgram();
    EXPECT_EQ (processor.gain->getStepIndex(), 11) << "wraps to the first";
    b.selectPreviousProgram();
    EXPECT_EQ (processor.gain->getStepIndex(), 33) << "and back to the last";

    // Cancel undoes all the loads since opening, not just the last, and takes the window off the
    // editor.
    b.getCancelButton()->onClick();
    EXPECT_EQ (processor.gain->getStepIndex(), 77) << "Cancel restores the program held when the browser opened";
    EXPECT_EQ (b.getParentComponent(), nullptr);
}

TEST_F (BrowserTest, AnUnloadableFileShowsLoadError)
{
    auto file = addProgram ("User", "Bass", "Broken");
    // Damaged before the browser opens. Opening the folder does not fail on it; the message comes
    // when the program is loaded.
    file.replaceWithText ("<kvx this is not xml");
    auto& b = open();
    b.getMainTable().setCurrentRowId (rowOf ("User", "Bass", "Broken"));
    b.loadSelectedProgram();
    EXPECT_EQ (b.getMessageTitle(), "Load error");
    EXPECT_EQ (b.getMessageText(), "Could not load this program");
}

TEST_F (BrowserTest, ProtectedLibrariesAreNeverWrittenAndEditsCopyIntoUser)
{
    // Two kinds of protection: "factory" by its name, in any letter case, and "Locked" by a lock
    // file inside its folder. "Mine" supplies the program that is later refused entry to both.
    addProgram ("factory", "Bass", "Growl");
    addProgram ("Locked", "Pad", "Air");
    lockLibrary ("Locked");
    addProgram ("Mine", "Lead", "Saw");
    programs.getChildFile ("Folded").getChildFile ("factorylock.txt").createDirectory(); // a folder does not protect
    addProgram ("Folded", "Keys", "Ep");
    auto& b = open();
    // Taken once all the fixtures are on disk, so that any write by the refused edits below shows
    // as a difference.
    const auto before = snapshotPrograms();

    EXPECT_FALSE (b.isLibraryEditable ("FACTORY"));
    // "all" is the name of the filter row and so can never be an editable library.
    EXPECT_FALSE (b.isLibraryEditable ("all"));
    EXPECT_FALSE (b.isLibraryEditable ("Locked"));
    EXPECT_TRUE (b.isLibraryEditable ("Folded"));

    // Library renames in the filter table and category renames inside it.
    for (auto library : { "factory", "Locked" })
    {
        auto& libraries = b.getFilterTable1();
        const int id = libraries.findRow ({ 1 }, { library });
        libraries.changeCellText (id, 1, "Renamed");
        EXPECT_EQ (b.getMessageTitle(), "Protected content") << library;
        EXPECT_EQ (libraries.getCellText (id, 1), library) << "cell restored";

        // Category renames apply within the chosen library, so it is chosen first. Position 0 is
        // "All"; position 1 is the library's only category.
        chooseFilter (libraries, 1, library);
        auto& categories = b.getFilterTable2();
        const int categoryId = categories.getRowIdAt (1);
        const auto category = categories.getCellText (categoryId, 2);
        categories.changeCellText (categoryId, 2, "Other");
        EXPECT_EQ (b.getMessageText(), "Factory libraries cannot be edited.") << library;
        EXPECT_EQ (categories.getCellText (categoryId, 2), category);
        // Back to "All", so that the next round and the moves below start from an unfiltered
        // table.
        chooseFilter (libraries, 1, "All");
    }

    // No move into a protected library, whatever the spelling.
    for (auto target : { "Factory", "factory", ".factory", "Fac:tory", "locked", "LOCKED" })
    {
        // The typed name is cleaned before it is judged: ".factory" and "Fac:tory" lose the
        // character a folder name may not have and are refused as "Factory". Checking the raw text
        // would let both through. "locked" and "LOCKED" are matched to the lock file's library
        // without regard to case.
        b.getMainTable().changeCellText (rowOf ("Mine", "Lead", "Saw"), 1, target);
        EXPECT_EQ (b.getMessageTitle(), "Protected content") << target;
    }
    EXPECT_EQ (snapshotPrograms(), before) << "nothing on disk changed";

    // A new name of a protected program writes a copy into "User".
    b.getMainTable().changeCellText (rowOf ("factory", "Bass", "Growl"), 3, "Growl Two");
    EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl Two.xml").existsAsFile());
    EXPECT_TRUE (programs.getChildFile ("factory/Bass/Growl.xml").existsAsFile()) << "the protected file stays";
    EXPECT_GE (rowOf ("User", "Bass", "Growl Two"), 0);

    // The same for the category column: the name "Air" is kept, and the copy goes to a category
    // folder created for it.
    b.getMainTable().changeCellText (rowOf ("Locked", "Pad", "Air"), 2, "Ambient");
    EXPECT_TRUE (programs.getChildFile ("User/Ambient/Air.xml").existsAsFile());
    EXPECT_TRUE (programs.getChildFile ("Locked/Pad/Air.xml").existsAsFile());
}

TEST_F (BrowserTest, RenamesAndMovesFollowTheRules)
{
    addProgram ("User", "Bass", "Growl", 5);
    addProgram ("User", "Bass", "Sub", 6);
    addProgram ("User", "Pad", "Growl", 7);
    auto& b = open();
    auto& table = b.getMainTable();

    // A move onto a category holding the same name gets "_copy" and a message.
    table.changeCellText (rowOf ("User", "Pad", "Growl"), 2, "Bass");
    EXPECT_EQ (b.getMessageTitle(), "Program name change issue");
    EXPECT_TRUE (b.getMessageText().endsWith ("Growl_copy"));
    EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl_copy.xml").existsAsFile());
    EXPECT_FALSE (programs.getChildFile ("User/Pad").exists()) << "the emptied category folder went";
    EXPECT_GE (rowOf ("User", "Bass", "Growl_copy"), 0);

    // A new name in the same category replaces that program.
    table.changeCellText (rowOf ("User", "Bass", "Sub"), 3, "Growl");
    EXPECT_FALSE (programs.getChildFile ("User/Bass/Sub.xml").exists());
    EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl.xml").loadFileAsString().contains ("Gain=\"6\""));

    // Empty text and "All" are refused.
    for (auto [column, text] : { std::pair { 1, "" }, std::pair { 2, "all" }, std::pair { 1, "ALL" } })
    {
        const int id = rowOf ("User", "Bass", "Growl");
        table.changeCellText (id, column, text);
        EXPECT_EQ (b.getMessageTitle(), "Protected content") << text;
        EXPECT_EQ (table.getCellText (id, 1), "User");
    }

    // A dropped row moves to the library it was dropped on (here a new typed one first).
    table.changeCellText (rowOf ("User", "Bass", "Growl"), 1, "mine");
    EXPECT_TRUE (programs.getChildFile ("Mine/Bass/Growl.xml").existsAsFile()) << "the typed library is sanitised";
}

TEST_F (BrowserTest, LibraryAndCategoryRenamesMoveFoldersAndRestoreOnFailure)
{
    addProgram ("Mine", "Bass", "A");
    addProgram ("Mine", "Pad", "B");
    addProgram ("Other", "Bass", "C");
    auto& b = open();
    auto& libraries = b.getFilterTable1();

    // "other" differs from the existing "Other" only in case, which counts as taken. The two
    // libraries are not merged.
    libraries.changeCellText (libraries.findRow ({ 1 }, { "Mine" }), 1, "other");
    EXPECT_EQ (b.getMessageTitle(), "Library name issue") << "\"Other\" holds programs";
    EXPECT_TRUE (programs.getChildFile ("Mine/Bass/A.xml").existsAsFile());

    addProgram ("Factory", "Bass", "F");
    // The new library was written straight to disk, so the browser must scan again and then
    // rebuild the library table before it knows of it.
    b.scanPrograms();
    b.rebuildFilterTable1();
    for (auto typed : { ".factory", "Fac:tory", "FACTORY", "all" })
    {
        // The row is looked up by its old name on each round, which also shows that the previous
        // refusal put the cell back.
        libraries.changeCellText (libraries.findRow ({ 1 }, { "Mine" }), 1, typed);
        EXPECT_EQ (b.getMessageTitle(), "Protected content") << typed;
        EXPECT_GE (libraries.findRow ({ 1 }, { "Mine" }), 0) << typed << ": cell restored";
    }
    EXPECT_TRUE (programs.getChildFile ("Mine/Bass/A.xml").existsAsFile());
    EXPECT_FALSE (programs.getChildFile ("Factory/Bass/A.xml").exists());

    // Only the first letter is raised and the rest stays as typed, so "mINE" becomes "MINE". The
    // library may not count itself as a taken name, or a change of case would be refused like
    // "other" above.
    libraries.changeCellText (libraries.findRow ({ 1 }, { "Mine" }), 1, "mINE");
    EXPECT_TRUE (programs.getChildFile ("MINE/Bass/A.xml").existsAsFile()) << "a change of case only, sanitised";
    EXPECT_GE (rowOf ("MINE", "Bass", "A"), 0);
    // The old spelling again, which the next rename looks for.
    libraries.changeCellText (libraries.findRow ({ 1 }, { "MINE" }), 1, "Mine");

    libraries.changeCellText (libraries.findRow ({ 1 }, { "Mine" }), 1, "ours");
    EXPECT_TRUE (programs.getChildFile ("Ours/Bass/A.xml").existsAsFile());
    EXPECT_GE (rowOf ("Ours", "Pad", "B"), 0) << "the main rows follow";
    EXPECT_GE (libraries.findRow ({ 1 }, { "Ours" }), 0);

    // With the library chosen, the category rename below concerns "Ours" alone.
    chooseFilter (libraries, 1, "Ours");
    auto& categories = b.getFilterTable2();
    categories.changeCellText (categories.findRow ({ 2 }, { "Pad" }), 2, "Keys");
    // The category is written inside the program as well as in its path, so a rename has to change
    // both the folder and the file's content.
    EXPECT_TRUE (programs.getChildFile ("Ours/Keys/B.xml").loadFileAsString().contains ("Category=\"Keys\""));
    EXPECT_GE (rowOf ("Ours", "Keys", "B"), 0);

    // The folder went behind the browser's back: the move fails.
    programs.getChildFile ("Ours").deleteRecursively();
    const int id = libraries.findRow ({ 1 }, { "Ours" });
    libraries.changeCellText (id, 1, "Fresh");
    EXPECT_EQ (b.getMessageTitle(), "Library name issue");
    EXPECT_EQ (libraries.getCellText (id, 1), "Ours") << "cell restored";

    const int categoryId = categories.findRow ({ 2 }, { "Keys" });
    // A category that cannot be moved is reported under the same title as a library.
    categories.changeCellText (categoryId, 2, "Strings");
    EXPECT_EQ (b.getMessageTitle(), "Library name issue");
    EXPECT_EQ (categories.getCellText (categoryId, 2), "Keys");
}

TEST_F (BrowserTest, SaveModeOnATakenNameWritesACopyAndAsks)
{
    addProgram ("User", "Bass", "Growl", 5);
    // Name and category come from the state, and together with the library "User" they point at
    // the file just written.
    state->setCurrentProgramName ("Growl");
    state->setCurrentProgramCategory ("Bass");
    processor.gain->setStepIndex (42);

    {
        // Opening in save mode saves at once. "Growl" is taken, so the current sound (gain 42)
        // goes to "Growl_copy" before the question is answered; that is why OK reads "Exit" and
        // why no answer can lose the new data.
        auto& b = open (ProgramManager::saveMode);
        EXPECT_EQ (b.getTitle(), "Save user program");
        EXPECT_EQ (b.getOkButton()->getButtonText(), "Exit");
        EXPECT_EQ (b.getMessageTitle(), "Program 'Growl' already exists");
        EXPECT_FALSE (b.isEnabled()) << "disabled while asking";
        EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl_copy.xml").loadFileAsString().contains ("Gain=\"42\""));
        answer (1);
        EXPECT_TRUE (b.isEnabled());
        // The state takes the name of the file that was really written.
        EXPECT_STREQ (state->getCurrentProgramName(), "Growl_copy");
        EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl.xml").loadFileAsString().contains ("Gain=\"5\"")) << "Cancel keeps both";
    }

    processor.gain->setStepIndex (43);
    // The first save left "Growl_copy" as the current name, so it is set back to run into the
    // taken name again.
    state->setCurrentProgramName ("Growl");
    {
        auto& b = open (ProgramManager::saveMode);
        // "Growl" and "Growl_copy" both exist by now, so the suffix is added a second time.
        EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl_copy_copy.xml").existsAsFile());
        // OK moves the new sound onto the old name: "Growl" holds gain 43 and the copy is gone.
        answer (0);
        EXPECT_TRUE (b.isEnabled());
        EXPECT_FALSE (programs.getChildFile ("User/Bass/Growl_copy_copy.xml").exists());
        EXPECT_TRUE (programs.getChildFile ("User/Bass/Growl.xml").loadFileAsString().contains ("Gain=\"43\"")) << "OK replaces";
        // The current row follows to the replaced program, as the copy's row no longer has a file.
        EXPECT_EQ (b.getMainTable().getCurrentRowId(), rowOf ("User", "Bass", "Growl"));
    }
}

TEST_F (BrowserTest, AReplacedQuestionDoesNotLeaveTheWindowDisabled)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Bass", "B");
    auto& b = open();
    b.getMainTable().setCurrentRowId (rowOf ("User", "Bass", "A"));
    b.confirmDeleteProgram();
    EXPECT_FALSE (b.isEnabled());

    // Spoiled so that loading it must fail and put up a message while the delete question is still
    // open.
    programs.getChildFile ("User/Bass/A.xml").replaceWithText ("not a program");
    b.loadSelectedProgram(); // a box that does not ask replaces the question
    EXPECT_EQ (b.getMessageTitle(), "Load error");
    // The window was disabled on behalf of the question. When the message takes its place, that
    // has to be undone, or the browser would stay locked with nothing left to answer.
    EXPECT_TRUE (b.isEnabled());

    b.confirmDeleteVisible();
    EXPECT_FALSE (b.isEnabled());
    // Goes away without either button, which must enable the window again and delete nothing: both
    // files are still there, A with its spoiled text.
    b.getMessageBox()->dismiss();
    EXPECT_TRUE (b.isEnabled()) << "however the box goes away";
    EXPECT_EQ (listProgramPaths().size(), 2);
}

TEST_F (BrowserTest, ListingOrderIsTheSameForAnyCreationOrder)
{
    // The entries form pairs that differ only in case, such as user/Bass/b and User/Bass/B, where
    // a comparison ignoring case finds a tie and could fall back on the order the disk returns.
    // The test needs a file system that keeps such names apart.
    const std::array<std::array<const char*, 3>, 6> files { { { "user", "Bass", "b" }, { "User", "bass", "a" }, { "Aux", "Pad", "Init" }, { "User", "Bass", "B" }, { "User", "Bass", "a" }, { "aux", "Pad", "Init" } } };
    juce::StringArray orders[2];

    for (int pass = 0; pass < 2; ++pass)
    {
        // Each pass starts from an empty folder, so that only the order of creation differs.
        getMakerFolder().deleteRecursively();
        programs.createDirectory();
        for (size_t i = 0; i < files.size(); ++i)
        {
            // The first pass writes the list forwards, the second backwards.
            auto& f = files[pass == 0 ? i : files.size() - 1 - i];
            addProgram (f[0], f[1], f[2]);
        }
        // A hidden library and a hidden file in a visible category, neither of which may appear.
        programs.getChildFile (".hidden/Bass").createDirectory();
        programs.getChildFile (".hidden/Bass/x.xml").replaceWithText (programText ("x", "Bass", 1));
        programs.getChildFile ("User/Bass/.dot.xml").replaceWithText (programText ("dot", "Bass", 1));

        auto& b = open();
        orders[pass] = shownNames (b);
        b.getMainTable().setCurrentRowId (b.getMainTable().getRowIdAt (0));
        // From the first of six rows, six steps visit the other five and wrap back to the first.
        // This records the stepping order next to the listing order.
        for (int step = 0; step < 6; ++step)
        {
            b.selectNextProgram();
            orders[pass].add (juce::String (state->getCurrentProgramName()));
        }
    }

    EXPECT_EQ (orders[0], orders[1]);
    // Six rows and six steps make 12; a hidden program in the list would raise the count.
    EXPECT_EQ (orders[0].size(), 12) << "hidden folders and files are not listed";
    EXPECT_FALSE (orders[0].joinIntoString (",").contains ("hidden"));
}
