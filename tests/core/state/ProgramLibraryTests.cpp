// The program library of a programs folder without any window: listing,
// names and paths, protected libraries, moves and renames, deletes, and zip
// export and import with what an archive from outside may never do.
#include "StateTestProcessor.h"

#include <core/state/ProgramLibrary.h>

#include <common/ProgramFolderFiles.h>
#include <common/TestHome.h>

#include <array>
#include <string>

#include <unistd.h>

using namespace krtest;

namespace
{
using Outcome = ProgramLibrary::Outcome;
using Field = ProgramLibrary::Field;
using ImportMode = ProgramLibrary::ImportMode;

// The defaults give a program that carries the maker and plug-in codes used across these tests.
// ImportAcceptsOnlyThisPlugInsProgramEntries passes other codes to get files that the import has
// to leave out. The gain step serves as a fingerprint: it shows later which program's contents
// ended up under a path.
juce::String programText (const juce::String& name, const juce::String& category, int gainStep,
                          int pluginCode = testPluginCode, int maker = makerCode)
{
    // The helper takes the maker before the plug-in code, the reverse of the parameters above.
    // Both are plain ints, so a swap would compile without a word.
    return programFileText (maker, pluginCode, name, category, gainStep);
}

// Keeps the given order and any duplicates, and checks nothing, so tests can also name programs
// that are protected or do not exist.
juce::Array<ProgramLibrary::Program> programsOf (std::initializer_list<ProgramLibrary::Program> items)
{
    juce::Array<ProgramLibrary::Program> list;
    for (auto& item : items)
        list.add (item);
    return list;
}

juce::URL urlOf (const juce::File& file)
{
    return juce::URL (file);
}

// Only forms a path and creates nothing. Tests compare snapshots of the programs folder around the
// creation of archives, so the archives must lie outside that folder.
juce::File archiveFile (const juce::String& name)
{
    return homeFolder().getChildFile (name);
}

// Each test gets its own processor, state and library over one programs folder. Tests set up files
// directly on disk, act through the library, and then look at the disk again, so the library's own
// answers are checked against what is really there.
class ProgramLibraryTest : public StateFilesTest
{
protected:
    // The state has to exist before the library, which receives a plain pointer to it. The
    // programs folder is created here as well, so a test that needs it missing must delete it
    // itself.
    void SetUp() override
    {
        StateFilesTest::SetUp();
        state = makeState (processor);
        programs = getProgramsFolder();
        programs.createDirectory();
        library = std::make_unique<ProgramLibrary> (programs, state.get());
    }

    // Writes straight to disk without the library, so nothing is sanitised or checked: tests can
    // create "user" in lower case or put a program into "Factory". The file name, the Name inside
    // the file and the category folder agree from the start, which lets tests see whether a move
    // updates all of them.
    juce::File addProgram (const juce::String& libraryName, const juce::String& category, const juce::String& name,
                           int gainStep = 10, int pluginCode = testPluginCode)
    {
        return writeProgramFile (programs, libraryName, category, name, programText (name, category, gainStep, pluginCode));
    }

    // A missing file reads as an empty string, so a contains() check on it fails as an ordinary
    // expectation.
    juce::String fileText (const juce::String& relativePath) const
    {
        return programs.getChildFile (relativePath).loadFileAsString();
    }

    // The order of these members matters. They are destroyed in reverse, so the library goes
    // before the state it points to, and the state before the processor it was made from.
    StateTestProcessor processor;
    std::unique_ptr<PluginState> state;
    juce::File programs;
    std::unique_ptr<ProgramLibrary> library;
};

// Keeps the order of the listing, so comparing the result with a fixed list checks the sorting as
// well as the contents.
juce::StringArray pathsOf (const juce::Array<ProgramLibrary::Program>& listed)
{
    juce::StringArray paths;
    for (auto& program : listed)
        paths.add (program.getPath());
    return paths;
}
} // namespace

//==============================================================================
TEST (ProgramLibrary, SanitiseName)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };

    // Separators and illegal characters are dropped, not replaced, leading dots go, and the first
    // letter becomes upper case. For "../../etc" the slashes go and leave "....etc", then the dots
    // and leave "etc", then "Etc". Stripping only the leading dots before the slashes would leave
    // "..etc". Text with nothing left, such as "...", becomes "Default", so the result is never
    // empty here.
    const Case cases[] = {
        { "bass", "Bass" },
        { "..hidden", "Hidden" },
        { "...", "Default" },
        { "", "Default" },
        { "a/b\\c", "Abc" },
        { "Fac:tory", "Factory" },
        { ".factory", "Factory" },
        { "../../etc", "Etc" },
    };

    for (auto& c : cases)
        EXPECT_EQ (ProgramLibrary::sanitiseName (c.text), c.expected) << c.text;
}

TEST_F (ProgramLibraryTest, ListingIsSortedIgnoringCaseThenExactlyForAnyCreationOrder)
{
    // "User" and "user", or "Bass" and "bass", are separate folders here, so this test needs a
    // file system that tells upper and lower case apart. On another one some of the six files
    // would fall onto the same path.
    const std::array<std::array<const char*, 3>, 6> files { { { "user", "Bass", "b" }, { "User", "bass", "a" }, { "Aux", "Pad", "Init" }, { "User", "Bass", "B" }, { "User", "Bass", "a" }, { "aux", "Pad", "Init" } } };

    // Worked out by hand: names compared ignoring case, ties broken with upper
    // case first; libraries, then categories, then names.
    const juce::StringArray expected { "Aux/Pad/Init", "aux/Pad/Init", "User/Bass/a", "User/Bass/B", "User/bass/a", "user/Bass/b" };

    // The first pass creates the files in the order given, the second in reverse. A listing that
    // merely passed on the order of the file system could satisfy one pass by luck.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Without a fresh folder the second pass would only rewrite existing files, and the
        // creation order would not change.
        programs.deleteRecursively();
        programs.createDirectory();
        for (size_t i = 0; i < files.size(); ++i)
        {
            // With six files the second pass takes index 5 for i = 0 and index 0 for i = 5.
            auto& f = files[pass == 0 ? i : files.size() - 1 - i];
            addProgram (f[0], f[1], f[2]);
        }

        // Not programs: hidden folders and files, files directly in a library,
        // folders below a category, other extensions.
        writeProgramFile (programs, ".hidden", "Bass", "x", programText ("x", "Bass", 1));
        writeProgramFile (programs, "User", "Bass", ".dot", programText ("dot", "Bass", 1));
        programs.getChildFile ("User/loose.xml").replaceWithText (programText ("loose", "", 1));
        // The library argument holds a separator, so the file lands in User/Bass/Deeper/deep.xml,
        // one level too deep. Its contents are a valid program, so only its place can keep it out
        // of the list.
        writeProgramFile (programs, "User/Bass", "Deeper", "deep", programText ("deep", "Deeper", 1));
        programs.getChildFile ("User/Bass/notes.txt").replaceWithText ("notes");

        // The same library object is used for both passes although the folder was deleted in
        // between, so the list has to reflect the disk at the time of the call.
        EXPECT_EQ (pathsOf (library->listPrograms()), expected) << "pass " << pass;
    }

    // Each listed entry has to lead back to a file on disk, also where two folders differ only in
    // case.
    for (auto& program : library->listPrograms())
        EXPECT_TRUE (library->getProgramFile (program).existsAsFile()) << program.getPath();

    // A programs folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE (ProgramLibrary (programs.getChildFile ("missing")).listPrograms().isEmpty());
}

TEST_F (ProgramLibraryTest, ProtectedLibraries)
{
    addProgram ("Locked", "Pad", "Air");
    lockProgramLibrary (programs, "Locked");
    // createDirectory also makes the parent "Folded". The marker counts only as a file, so a test
    // for mere existence would wrongly protect this library.
    programs.getChildFile ("Folded").getChildFile ("factorylock.txt").createDirectory();

    struct Case
    {
        const char* name;
        bool editable;
        const char* why;
    };

    // Editable does not mean existing: "New" passes so that a move or an import can create it.
    // Names with separators and the dot names are refused as they stand, without being sanitised
    // first, since they could point at something other than a direct child of the programs folder.
    const Case cases[] = {
        { "Mine", true, "a plain library" },
        { "New", true, "a library that does not exist yet" },
        { "Folded", true, "a folder named factorylock.txt does not protect" },
        { "Locked", false, "a library holding factorylock.txt" },
        { "Factory", false, "the factory library" },
        { "FACTORY", false, "in any case" },
        { "all", false, "the \"All\" row" },
        { "All", false, "in any case" },
        { "", false, "no name" },
        { "a/b", false, "not a plain folder name" },
        { "a\\b", false, "nor with a backslash" },
        { ".", false, "the programs folder itself" },
        { "..", false, "its parent" },
    };

    for (auto& c : cases)
        EXPECT_EQ (library->isLibraryEditable (c.name), c.editable) << c.why;
}

TEST_F (ProgramLibraryTest, ProgramPathsResolveFoldersIgnoringCaseAndMakeCopiesOfTakenNames)
{
    addProgram ("User", "Bass", "Growl");

    // The last argument says whether an existing file may be the answer. With true the path of the
    // taken name comes back, and the caller would write over it. The folders take their spelling
    // from the disk, "User/Bass", while the file name comes from the typed text.
    EXPECT_EQ (library->makeProgramFilePath ("user", "bass", "growl", true), programs.getChildFile ("User/Bass/Growl.xml"))
        << "existing folders under another case, the name sanitised";
    // With false a taken name gets "_copy" until it is free, so the returned path does not point
    // at an existing program.
    EXPECT_EQ (library->makeProgramFilePath ("user", "bass", "growl", false), programs.getChildFile ("User/Bass/Growl_copy.xml"));
    addProgram ("User", "Bass", "Growl_copy");
    // "GROWL" matches Growl.xml, "GROWL_copy" matches Growl_copy.xml, and "GROWL_copy_copy" is
    // free. The suffix is appended again, not counted up, and the typed case is kept.
    EXPECT_EQ (library->makeProgramFilePath ("User", "Bass", "GROWL", false), programs.getChildFile ("User/Bass/GROWL_copy_copy.xml"))
        << "a taken name is found ignoring case";
    // Each part is sanitised by itself: "../x" becomes "X", ".Pads" becomes "Pads" and the empty
    // name becomes "Default". Neither folder has to exist.
    EXPECT_EQ (library->makeProgramFilePath ("../x", ".Pads", "", false), programs.getChildFile ("X/Pads/Default.xml"))
        << "no typed text leaves the programs folder";

    EXPECT_TRUE (ProgramLibrary::isNameTaken (programs.getChildFile ("user"))) << "a folder under another case holding programs";
    // A category folder alone does not make the name taken; a program has to lie below it.
    // Leftover empty folders therefore do not block a new name.
    programs.getChildFile ("Empty/Cat").createDirectory();
    EXPECT_FALSE (ProgramLibrary::isNameTaken (programs.getChildFile ("Empty"))) << "a folder without programs";
    EXPECT_FALSE (ProgramLibrary::isNameTaken (programs.getChildFile ("Other")));
    EXPECT_TRUE (ProgramLibrary::isNameTaken (programs.getChildFile ("User/Bass/growl.xml")));
    EXPECT_FALSE (ProgramLibrary::isNameTaken (programs.getChildFile ("User/Bass/Sub.xml")));
}

//==============================================================================
TEST_F (ProgramLibraryTest, MovesAndNewNamesFollowTheRules)
{
    // The gain steps 5, 6 and 7 tell the three programs apart once names and folders have changed.
    addProgram ("User", "Bass", "Growl", 5);
    addProgram ("User", "Bass", "Sub", 6);
    addProgram ("User", "Pad", "Growl", 7);

    // A move onto a category holding the same name gets "_copy".
    auto moved = library->moveProgram ({ "User", "Pad", "Growl" }, Field::category, "Bass");
    EXPECT_EQ (moved.outcome, Outcome::done);
    EXPECT_EQ (moved.file, programs.getChildFile ("User/Bass/Growl_copy.xml"));
    // nameChanged reports a name that had to give way to an existing one, so that the caller can
    // show the new name. It stays false when sanitising alone altered the text, as in the next
    // move.
    EXPECT_TRUE (moved.nameChanged);
    EXPECT_FALSE (moved.copied);
    EXPECT_TRUE (fileText ("User/Bass/Growl_copy.xml").contains ("Gain=\"7\""));
    // A move rewrites Name and Category inside the file along with its path. If only the file
    // moved, its contents would disagree with the folder it lies in.
    EXPECT_TRUE (fileText ("User/Bass/Growl_copy.xml").contains ("Name=\"Growl_copy\" Category=\"Bass\""));
    EXPECT_FALSE (programs.getChildFile ("User/Pad").exists()) << "the emptied category folder went";

    // A new name in the same category replaces that program.
    moved = library->moveProgram ({ "User", "Bass", "Sub" }, Field::name, "growl");
    EXPECT_EQ (moved.outcome, Outcome::done);
    EXPECT_FALSE (moved.nameChanged) << "the name stays as typed, sanitised";
    EXPECT_FALSE (programs.getChildFile ("User/Bass/Sub.xml").exists());
    // Step 6 belonged to "Sub", so its contents took the place of the old "Growl" with step 5.
    // Unlike a change of category, a typed name is allowed to replace a program.
    EXPECT_TRUE (fileText ("User/Bass/Growl.xml").contains ("Gain=\"6\""));

    // A typed library is sanitised.
    moved = library->moveProgram ({ "User", "Bass", "Growl" }, Field::library, "mine");
    EXPECT_EQ (moved.file, programs.getChildFile ("Mine/Bass/Growl.xml"));
    EXPECT_TRUE (moved.file.existsAsFile());

    // Refused: nothing is tried and nothing changes.
    const auto before = snapshotFiles (programs);
    struct Case
    {
        Field field;
        const char* text;
        const char* why;
    };

    // Two checks have to happen at different moments. Empty text must be caught before sanitising,
    // which would turn it into "Default". The protected names must be checked after sanitising,
    // since "Fac:tory" becomes "Factory" only then.
    const Case refused[] = {
        { Field::name, "", "an empty name" },
        { Field::library, "", "an empty library" },
        { Field::category, "all", "\"All\" as a category" },
        { Field::library, "ALL", "\"All\" as a library" },
        { Field::library, "Factory", "the factory library" },
        { Field::library, ".factory", "sanitised into it" },
        { Field::library, "Fac:tory", "the same" },
    };

    for (auto& c : refused)
        EXPECT_EQ (library->moveProgram ({ "Mine", "Bass", "Growl" }, c.field, c.text).outcome, Outcome::refused) << c.why;

    // "All" is refused as the old category too, because it stands for a row of the list and not
    // for a folder.
    EXPECT_EQ (library->moveProgram ({ "Mine", "All", "Growl" }, Field::category, "Bass").outcome, Outcome::refused)
        << "\"All\" as the old category";
    EXPECT_EQ (snapshotFiles (programs), before);

    // The file went behind the library's back: the move fails.
    EXPECT_EQ (library->moveProgram ({ "Mine", "Bass", "Gone" }, Field::name, "Back").outcome, Outcome::failed);
}

TEST_F (ProgramLibraryTest, ProtectedLibrariesAreNeverWrittenAndChangesCopyIntoUser)
{
    // The folder is spelled in lower case on disk, so protection has to hold for the folder as it
    // is found and not only for the name "Factory".
    addProgram ("factory", "Bass", "Growl");
    addProgram ("Locked", "Pad", "Air");
    lockProgramLibrary (programs, "Locked");
    addProgram ("Mine", "Lead", "Saw");
    const auto before = snapshotFiles (programs);

    // As the target of a move a protected library is refused outright. "locked" has no marker
    // under that spelling, so the existing folder has to be found ignoring case before its marker
    // can be seen.
    for (auto target : { "Factory", "factory", ".factory", "Fac:tory", "locked", "LOCKED" })
        EXPECT_EQ (library->moveProgram ({ "Mine", "Lead", "Saw" }, Field::library, target).outcome, Outcome::refused) << target;

    for (auto libraryName : { "factory", "Locked" })
    {
        EXPECT_EQ (library->renameLibrary (libraryName, "Renamed").outcome, Outcome::refused) << libraryName;
        // "Locked" has no category "Bass", yet the answer is refused and not failed: protection is
        // checked before the folder is looked for.
        EXPECT_EQ (library->renameCategory (libraryName, "Bass", "Other").outcome, Outcome::refused) << libraryName;
        EXPECT_EQ (library->deleteProgram ({ libraryName, "Bass", "Growl" }).deleted, 0) << libraryName;
    }

    EXPECT_EQ (snapshotFiles (programs), before) << "nothing on disk changed";

    // Changing a program that lies in a protected library is not refused. The change is made on a
    // copy in "User", which keeps whatever was not changed, here the category "Bass".
    auto copied = library->moveProgram ({ "factory", "Bass", "Growl" }, Field::name, "Growl Two");
    EXPECT_EQ (copied.outcome, Outcome::done);
    // The copied flag is how a caller learns that the old program is still there and that the new
    // one lies in another library.
    EXPECT_TRUE (copied.copied);
    EXPECT_EQ (copied.file, programs.getChildFile ("User/Bass/Growl Two.xml"));
    EXPECT_TRUE (copied.file.existsAsFile());
    EXPECT_EQ (fileText ("factory/Bass/Growl.xml"), before["factory/Bass/Growl.xml"]) << "the protected file stays";

    // The same holds for a new category: Locked/Pad/Air leads to User/Ambient/Air, and the folders
    // it needs are created on the way.
    copied = library->moveProgram ({ "Locked", "Pad", "Air" }, Field::category, "Ambient");
    EXPECT_TRUE (copied.copied);
    EXPECT_TRUE (programs.getChildFile ("User/Ambient/Air.xml").existsAsFile());
    EXPECT_TRUE (programs.getChildFile ("Locked/Pad/Air.xml").existsAsFile());
}

TEST_F (ProgramLibraryTest, LibraryAndCategoryRenamesMoveFolders)
{
    addProgram ("Mine", "Bass", "A");
    addProgram ("Mine", "Pad", "B");
    addProgram ("Other", "Bass", "C");
    addProgram ("Factory", "Bass", "F");

    // "other" is an allowed name, so this is failed and not refused. It is sanitised to "Other", a
    // folder with programs, and two libraries are not merged by a rename.
    EXPECT_EQ (library->renameLibrary ("Mine", "other").outcome, Outcome::failed) << "\"Other\" holds programs";
    for (auto typed : { ".factory", "Fac:tory", "FACTORY", "all", "" })
        EXPECT_EQ (library->renameLibrary ("Mine", typed).outcome, Outcome::refused) << typed;
    EXPECT_EQ (library->renameLibrary ("All", "Fresh").outcome, Outcome::refused);
    EXPECT_TRUE (programs.getChildFile ("Mine/Bass/A.xml").existsAsFile());

    // Sanitising raises only the first letter and leaves the rest, so "mINE" becomes "MINE". That
    // name matches the old folder when case is ignored, so the check for a taken name must not
    // count the folder being renamed.
    auto renamed = library->renameLibrary ("Mine", "mINE");
    EXPECT_EQ (renamed.outcome, Outcome::done) << "a change of case only";
    // folderName is the name really used on disk, which can differ from the typed text. The next
    // calls have to use it.
    EXPECT_EQ (renamed.folderName, "MINE");
    EXPECT_TRUE (programs.getChildFile ("MINE/Bass/A.xml").existsAsFile());

    renamed = library->renameLibrary ("MINE", "ours");
    EXPECT_EQ (renamed.folderName, "Ours");
    EXPECT_TRUE (programs.getChildFile ("Ours/Bass/A.xml").existsAsFile());
    EXPECT_FALSE (programs.getChildFile ("MINE").exists());

    // A category is stored inside each program as well as in the folder name, so this rename has
    // to rewrite the files and not just move the folder.
    renamed = library->renameCategory ("Ours", "Pad", "keys");
    EXPECT_EQ (renamed.outcome, Outcome::done);
    EXPECT_EQ (renamed.folderName, "Keys");
    EXPECT_TRUE (fileText ("Ours/Keys/B.xml").contains ("Category=\"Keys\"")) << "the files carry the new category";

    // "bass" finds the existing "Bass" with A.xml in it, so the two categories stay apart.
    EXPECT_EQ (library->renameCategory ("Ours", "Keys", "bass").outcome, Outcome::failed) << "Ours/Bass holds programs";
    EXPECT_EQ (library->renameCategory ("Ours", "Keys", "All").outcome, Outcome::refused);
    EXPECT_EQ (library->renameCategory ("Ours", "all", "Strings").outcome, Outcome::refused);
    EXPECT_EQ (library->renameCategory ("Ours", "Keys", "").outcome, Outcome::refused);

    // The folders went behind the library's back: the renames fail.
    programs.getChildFile ("Ours").deleteRecursively();
    EXPECT_EQ (library->renameLibrary ("Ours", "Fresh").outcome, Outcome::failed);
    EXPECT_EQ (library->renameCategory ("Ours", "Keys", "Strings").outcome, Outcome::failed);
    // A failed rename must not leave an empty target folder behind.
    EXPECT_FALSE (programs.getChildFile ("Fresh").exists());
}

TEST_F (ProgramLibraryTest, SavingTheCurrentProgramUnderATakenNameMakesACopyThatCanReplaceIt)
{
    addProgram ("User", "Bass", "Growl", 5);
    state->setCurrentProgramName ("growl");
    state->setCurrentProgramCategory ("Bass");
    // Step 42 exists only in the running processor, while the file on disk holds 5. The gain found
    // in a file therefore tells whether it was just saved.
    processor.gain->setStepIndex (42);

    // Saving never asks: it writes at once, under a free name if need be. The result carries both
    // the file written and the exact file the name stood for, so that the caller can still choose
    // to replace the older program.
    const auto saved = library->saveCurrentProgram ("User");
    EXPECT_TRUE (saved.saved);
    EXPECT_TRUE (saved.nameWasTaken());
    EXPECT_EQ (saved.exactFile, programs.getChildFile ("User/Bass/Growl.xml"));
    EXPECT_EQ (saved.file, programs.getChildFile ("User/Bass/Growl_copy.xml"));
    EXPECT_TRUE (saved.file.loadFileAsString().contains ("Gain=\"42\""));
    EXPECT_TRUE (fileText ("User/Bass/Growl.xml").contains ("Gain=\"5\""));

    // The copy moves over the older program, so one file is left. The Name inside has to become
    // "Growl" again to match the file name.
    EXPECT_TRUE (library->replaceProgramFile (saved.file, saved.exactFile));
    EXPECT_FALSE (saved.file.exists());
    EXPECT_TRUE (fileText ("User/Bass/Growl.xml").contains ("Gain=\"42\""));
    EXPECT_TRUE (fileText ("User/Bass/Growl.xml").contains ("Name=\"Growl\""));

    state->setCurrentProgramName ("Fresh");
    const auto fresh = library->saveCurrentProgram ("User");
    EXPECT_FALSE (fresh.nameWasTaken());
    EXPECT_EQ (fresh.file, programs.getChildFile ("User/Bass/Fresh.xml"));
}

TEST_F (ProgramLibraryTest, DeletesRemoveALibraryLeftWithoutPrograms)
{
    addProgram ("Big", "Pad", "P1");
    addProgram ("Big", "Lead", "P2");
    addProgram ("Solo", "Bass", "Only");
    // A file that is not a program shows below that the decision to remove a library depends on
    // its programs and not on an empty folder.
    programs.getChildFile ("Solo/notes.txt").replaceWithText ("left behind");

    auto deleted = library->deleteProgram ({ "Big", "Pad", "P1" });
    EXPECT_EQ (deleted.deleted, 1);
    // "Big" still holds P2 in another category, so only the folder "Pad" goes.
    EXPECT_FALSE (deleted.libraryRemoved);
    EXPECT_FALSE (programs.getChildFile ("Big/Pad").exists()) << "the emptied category folder went";

    deleted = library->deleteProgram ({ "Solo", "Bass", "Only" });
    EXPECT_EQ (deleted.deleted, 1);
    EXPECT_TRUE (deleted.libraryRemoved);
    EXPECT_FALSE (programs.getChildFile ("Solo").exists()) << "the library folder goes with everything in it";

    EXPECT_EQ (library->deleteProgram ({ "Big", "Pad", "P1" }).deleted, 0) << "gone already";
    // An empty category must not make the path collapse into Big/P2 or into the library folder
    // itself. The entry is turned down and P2 stays.
    EXPECT_EQ (library->deleteProgram ({ "Big", "", "P2" }).deleted, 0) << "not a program";
    EXPECT_TRUE (programs.getChildFile ("Big/Lead/P2.xml").existsAsFile());
}

TEST_F (ProgramLibraryTest, DeletingManySparesProtectedProgramsAndTidiesOnlyTheNamedLibrary)
{
    addProgram ("User", "Bass", "A");
    addProgram ("User", "Pad", "B");
    addProgram ("Factory", "Bass", "F");
    addProgram ("Mine", "Bass", "M");
    addProgram ("Mine", "Pad", "Keep");
    programs.getChildFile ("Mine/notes.txt").replaceWithText ("notes");

    // The empty braces name no library to tidy. Of the three programs the one in "Factory" is
    // skipped without stopping the rest, which gives a count of 2.
    auto deleted = library->deletePrograms (programsOf ({ { "User", "Bass", "A" }, { "Factory", "Bass", "F" }, { "Mine", "Bass", "M" } }), {});
    EXPECT_EQ (deleted.deleted, 2);
    EXPECT_FALSE (deleted.libraryRemoved);
    EXPECT_EQ (listProgramPaths (programs), juce::StringArray ({ "Factory/Bass/F.xml", "Mine/Pad/Keep.xml", "User/Pad/B.xml" }));

    // "Mine" loses its last program and is the named library, so the whole folder goes, notes.txt
    // included.
    deleted = library->deletePrograms (programsOf ({ { "Mine", "Pad", "Keep" } }), "Mine");
    EXPECT_TRUE (deleted.libraryRemoved);
    EXPECT_FALSE (programs.getChildFile ("Mine").exists());

    deleted = library->deletePrograms (programsOf ({ { "User", "Pad", "B" } }), "Factory");
    EXPECT_EQ (deleted.deleted, 1);
    EXPECT_FALSE (deleted.libraryRemoved) << "a protected library is never tidied";
    // "User" has just lost its last program but was not the library named in the call.
    // deleteProgram differs here: it tidies the library of the program it deletes.
    EXPECT_TRUE (programs.getChildFile ("User").isDirectory()) << "and an unnamed one stays, empty";
}

TEST_F (ProgramLibraryTest, WithoutAStateNothingIsWritten)
{
    addProgram ("User", "Bass", "A");
    // Built without a state, the library can still list but refuses to write.
    ProgramLibrary reading (programs);
    const auto before = snapshotFiles (programs);
    const auto archive = archiveFile ("nostate.zip");
    writeArchive (archive, { { "User/Bass/N.xml", programText ("N", "Bass", 1) } });

    EXPECT_EQ (pathsOf (reading.listPrograms()), juce::StringArray ({ "User/Bass/A" }));
    // The move would be allowed by the rules, so the answer is failed and not refused.
    EXPECT_EQ (reading.moveProgram ({ "User", "Bass", "A" }, Field::name, "B").outcome, Outcome::failed);
    EXPECT_EQ (reading.deleteProgram ({ "User", "Bass", "A" }).deleted, 0);
    EXPECT_FALSE (reading.saveCurrentProgram ("User").saved);
    EXPECT_FALSE (reading.exportArchive (programsOf ({ { "User", "Bass", "A" } }), urlOf (archiveFile ("out.zip"))).written);
    // The archive holds an entry that would be accepted, yet none is counted, so the import stops
    // before it looks at the entries.
    EXPECT_EQ (reading.importArchive (urlOf (archive), ImportMode::overwrite).found, 0);
    EXPECT_EQ (snapshotFiles (programs), before);
}

//==============================================================================
TEST_F (ProgramLibraryTest, ExportHoldsTheGivenProgramsOfEditableLibrariesStored)
{
    addProgram ("Mine", "Bass", "Growl");
    addProgram ("Mine", "Pad", "Growl Pad");
    addProgram ("Mine", "Pad", "Other");
    addProgram ("Factory", "Bass", "F");

    const auto archive = archiveFile ("out.zip");
    // Programs that may not or cannot be exported are left out one by one; they do not make the
    // whole export fail. Four are given and two arrive.
    const auto exported = library->exportArchive (programsOf ({ { "Mine", "Bass", "Growl" }, { "Mine", "Pad", "Growl Pad" },
                                                                { "Factory", "Bass", "F" }, { "Mine", "Bass", "Missing" } }),
                                                  urlOf (archive));
    EXPECT_TRUE (exported.written);
    EXPECT_EQ (exported.count, 2) << "no protected or missing program";
    EXPECT_EQ (archiveEntryNames (archive), juce::StringArray ({ "Mine/Bass/Growl.xml", "Mine/Pad/Growl Pad.xml" }));

    // Stored, not compressed: the program's bytes appear as they are.
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    // The size is passed along because an archive holds zero bytes, at which a plain C string
    // would end.
    const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getSize());
    EXPECT_NE (raw.find (fileText ("Mine/Bass/Growl.xml").toStdString()), std::string::npos);

    // Building and writing are separate steps: this call returns the filled builder and the count,
    // and leaves the writing to the caller.
    const auto built = library->buildExportArchive (programsOf ({ { "Mine", "Pad", "Other" } }));
    EXPECT_EQ (built.count, 1);
    ASSERT_NE (built.builder, nullptr);
}

TEST_F (ProgramLibraryTest, ExportOverALargerArchiveLeavesExactlyTheNewOne)
{
    addProgram ("Mine", "Bass", "A");
    const auto archive = archiveFile ("over.zip");
    ArchiveEntries many;
    for (int i = 0; i < 50; ++i)
        many.push_back ({ "Old/Cat/P" + juce::String (i) + ".xml", programText ("P", "Cat", i) });
    writeArchive (archive, many);
    const auto largerSize = archive.getSize();

    // A juce::FileOutputStream opened on an existing file continues at its end. Writing that way
    // here would keep the 50 old entries' bytes in the file, so the size is checked as well as the
    // entry names.
    EXPECT_TRUE (library->exportArchive (programsOf ({ { "Mine", "Bass", "A" } }), urlOf (archive)).written);

    EXPECT_LT (archive.getSize(), largerSize);
    EXPECT_EQ (archiveEntryNames (archive), juce::StringArray ({ "Mine/Bass/A.xml" }));
    // juce::TemporaryFile puts "_temp" into its names, which is what the pattern looks for.
    EXPECT_EQ (archive.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*temp*").size(), 0)
        << "no temporary file left";
}

TEST_F (ProgramLibraryTest, AFailedExportKeepsThePreviousArchive)
{
    addProgram ("Mine", "Bass", "A");
    addProgram ("Factory", "Bass", "F");
    const auto archive = archiveFile ("keep.zip");
    // Any text will do as the previous archive, since the export must not read it, only leave it
    // alone when it fails.
    archive.replaceWithText ("previous archive");

    struct Case
    {
        juce::Array<ProgramLibrary::Program> programs;
        juce::URL url;
        // The number of programs gathered for the archive, not the number that reached the disk.
        // It is 1 in the cases where only the writing fails, so a caller has to look at written
        // and not at count to learn whether the export worked.
        int count;
        const char* why;
    };

    const Case cases[] = {
        { programsOf ({ { "Mine", "Bass", "A" } }), juce::URL ("https://example.invalid/out.zip"), 1, "not a local file" },
        { {}, urlOf (archive), 0, "nothing given" },
        { programsOf ({ { "Factory", "Bass", "F" } }), urlOf (archive), 0, "only protected programs" },
        { programsOf ({ { "Mine", "Bass", "Gone" } }), urlOf (archive), 0, "only missing files" },
        { programsOf ({ { "Mine", "Bass", "A" } }), urlOf (homeFolder().getChildFile ("no such folder/out.zip")), 1, "a folder that does not exist" },
    };

    for (auto& c : cases)
    {
        const auto exported = library->exportArchive (c.programs, c.url);
        EXPECT_FALSE (exported.written) << c.why;
        EXPECT_EQ (exported.count, c.count) << c.why;
        EXPECT_EQ (archive.loadFileAsString(), "previous archive") << c.why;
    }
}

TEST_F (ProgramLibraryTest, ExportThenImportIsByteIdenticalAndCountsConflicts)
{
    addProgram ("Mine", "Bass", "A", 1);
    addProgram ("Mine", "Pad", "B", 2);
    const auto archive = archiveFile ("round.zip");
    ASSERT_TRUE (library->exportArchive (library->listPrograms(), urlOf (archive)).written);
    const auto before = snapshotFiles (programs);

    // In this mode the import only looks: it reports how many entries it would take and how many
    // meet an existing program, and writes nothing. A caller can use that to choose between
    // overwrite and merge.
    auto imported = library->importArchive (urlOf (archive), ImportMode::count);
    EXPECT_EQ (imported.found, 2);
    EXPECT_EQ (imported.conflicts, 2);
    EXPECT_EQ (imported.written, 0);
    EXPECT_EQ (snapshotFiles (programs), before);

    imported = library->importArchive (urlOf (archive), ImportMode::overwrite);
    EXPECT_EQ (imported.written, 2);
    EXPECT_EQ (snapshotFiles (programs), before) << "overwriting writes the same bytes in place";

    // Merging keeps both sides: A.xml is taken, so the entry goes to A_copy.xml, and likewise for
    // B.
    imported = library->importArchive (urlOf (archive), ImportMode::merge);
    EXPECT_EQ (imported.written, 2);
    EXPECT_EQ (listProgramPaths (programs), juce::StringArray ({ "Mine/Bass/A.xml", "Mine/Bass/A_copy.xml", "Mine/Pad/B.xml", "Mine/Pad/B_copy.xml" }));
    // Unlike a move, an import does not rewrite the file: the Name inside A_copy.xml is still "A".
    EXPECT_EQ (fileText ("Mine/Bass/A_copy.xml"), before["Mine/Bass/A.xml"]) << "a copy holds the entry's bytes unchanged";

    // Into an empty folder: no conflicts, the same bytes.
    programs.deleteRecursively();
    // The programs folder itself is gone at this point. Counting has to cope with that, and the
    // overwrite that follows has to create the folder.
    imported = library->importArchive (urlOf (archive), ImportMode::count);
    EXPECT_EQ (imported.found, 2);
    EXPECT_EQ (imported.conflicts, 0);
    library->importArchive (urlOf (archive), ImportMode::overwrite);
    EXPECT_EQ (snapshotFiles (programs), before);
}

TEST_F (ProgramLibraryTest, ImportAcceptsOnlyThisPlugInsProgramEntries)
{
    const auto archive = archiveFile ("mixed.zip");
    // Each entry after the first breaks one thing: the plug-in code, the maker code, the missing
    // program element, the XML, the contents, the extension, the depth of the path. NoProgram.xml
    // carries both right codes, so the codes alone are not enough. Text.txt holds a valid program,
    // so only its extension counts against it.
    writeArchive (archive, { { "Mine/Bass/Own.xml", programText ("Own", "Bass", 1) },
                             { "Mine/Bass/OtherPlugIn.xml", programText ("A", "Bass", 1, otherPluginCode) },
                             { "Mine/Bass/OtherMaker.xml", programText ("B", "Bass", 1, testPluginCode, makerCode + 1) },
                             { "Mine/Bass/NoProgram.xml", "<kvx manufacturerCode=\"" + juce::String (makerCode) + "\" pluginCode=\"" + juce::String (testPluginCode) + "\"/>" },
                             { "Mine/Bass/NotXml.xml", "not xml at all" },
                             { "Mine/Bass/Empty.xml", "" },
                             { "Mine/Bass/Text.txt", programText ("T", "Bass", 1) },
                             { "Loose.xml", programText ("L", "Bass", 1) } });

    const auto imported = library->importArchive (urlOf (archive), ImportMode::overwrite);
    // found counts the entries that passed all checks and not the eight in the archive.
    EXPECT_EQ (imported.found, 1);
    EXPECT_EQ (imported.conflicts, 0);
    EXPECT_EQ (listProgramPaths (programs), juce::StringArray ({ "Mine/Bass/Own.xml" }));
}

TEST_F (ProgramLibraryTest, ImportedFilesTakeTheEntrysTime)
{
    // Whole minutes: juce's zip writer stores the seconds where the format
    // keeps half of them, so other seconds do not read back as written.
    const juce::Time entryTime (2020, 0, 15, 10, 30, 0);
    const auto archive = archiveFile ("timed.zip");
    writeArchive (archive, { { "Mine/Bass/A.xml", programText ("A", "Bass", 1) } }, entryTime);

    ASSERT_EQ (library->importArchive (urlOf (archive), ImportMode::overwrite).written, 1);
    // The time is compared within one second, because file systems differ in how finely they keep
    // it. A file stamped with the time of the import would be years away.
    EXPECT_NEAR ((double) programs.getChildFile ("Mine/Bass/A.xml").getLastModificationTime().toMilliseconds(),
                 (double) entryTime.toMilliseconds(), 1000.0);
}

TEST_F (ProgramLibraryTest, AShorterEntryOverALongerProgramLeavesExactlyItsBytes)
{
    addProgram ("Mine", "Bass", "A", 1);
    // The padding adds more than 3,000 bytes, so the file is much longer than the entry that
    // replaces it. Writing over the start without cutting the file would leave part of the padding
    // behind.
    programs.getChildFile ("Mine/Bass/A.xml").appendText (juce::String::repeatedString ("<!-- padding -->\n", 200));
    const auto entry = programText ("A", "Bass", 99);
    const auto archive = archiveFile ("short.zip");
    writeArchive (archive, { { "Mine/Bass/A.xml", entry } });

    const auto imported = library->importArchive (urlOf (archive), ImportMode::overwrite);
    EXPECT_EQ (imported.found, 1);
    EXPECT_EQ (imported.conflicts, 1);
    // The comparison takes the whole text, so a single leftover byte makes it fail.
    EXPECT_EQ (fileText ("Mine/Bass/A.xml"), entry);
}

TEST_F (ProgramLibraryTest, ArchivesNeverReachProtectedLibrariesOrLeaveTheProgramsFolder)
{
    addProgram ("Factory", "Bass", "Keep", 1);
    addProgram ("LockedLib", "Bass", "Keep", 1);
    lockProgramLibrary (programs, "LockedLib");
    // The place where the climbing paths would land. "Mine/../../evil.xml" goes into Mine, back to
    // the programs folder and up to its parent, and "Mine/Bass/../../../evil.xml" ends at the same
    // file.
    const auto outside = programs.getParentDirectory().getChildFile ("evil.xml");
    const auto before = snapshotFiles (programs);

    struct Case
    {
        const char* path;
        const char* why;
    };

    // The cases do not all have to be turned down. A path may also be sanitised and land in an
    // ordinary library, so the loop checks where files ended up and not how many were imported.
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

    // The programs folder is not emptied between the cases, so files written by earlier ones are
    // looked at again in each round.
    for (auto& c : cases)
    {
        const auto archive = archiveFile ("protected.zip");
        writeArchive (archive, { { c.path, programText ("X", "Bass", 5) } });
        library->importArchive (urlOf (archive), ImportMode::overwrite);

        EXPECT_FALSE (outside.exists()) << c.why;

        // Whatever was written, it is inside a user library of the programs folder.
        for (auto& file : programs.findChildFiles (juce::File::findFiles, true, "*.xml"))
        {
            const auto libraryName = file.getRelativePathFrom (programs).upToFirstOccurrenceOf ("/", false, false);
            // The second half lets through the two programs that were in the protected libraries
            // from the start. Any other file in such a library must have come from the archive.
            EXPECT_TRUE (library->isLibraryEditable (libraryName) || before.containsKey (file.getRelativePathFrom (programs)))
                << c.path << " wrote " << file.getFullPathName();
        }
    }

    // Checked by contents and not by presence, since an entry could also replace a protected
    // program without adding a file.
    for (auto& key : before.getAllKeys())
        EXPECT_EQ (snapshotFiles (programs)[key], before[key]) << key;

    EXPECT_FALSE (programs.getChildFile ("Factory/Bass/X.xml").exists());
    EXPECT_FALSE (programs.getChildFile ("LockedLib/Bass/X.xml").exists());
}

TEST_F (ProgramLibraryTest, OversizedCorruptAndHugeArchivesChangeNothing)
{
    // The archives below carry the same path with step 9 where they hold a program, so an entry
    // that slipped through would show in the snapshot.
    addProgram ("Mine", "Bass", "A", 1);
    const auto before = snapshotFiles (programs);

    auto importCount = [this] (const juce::File& archive)
    { return library->importArchive (urlOf (archive), ImportMode::overwrite).found; };

    // One entry above 1 MiB uncompressed.
    const auto big = archiveFile ("big.zip");
    auto padded = programText ("A", "Bass", 9);
    // The program text plus the full limit, so the entry is too large by exactly the length of the
    // program text.
    padded << juce::String::repeatedString ("x", (int) ProgramLibrary::maxEntryBytes);
    writeArchive (big, { { "Mine/Bass/A.xml", padded } });
    EXPECT_EQ (importCount (big), 0);

    // A truncated archive: its directory at the end is gone.
    const auto good = archiveFile ("good.zip");
    writeArchive (good, { { "Mine/Bass/A.xml", programText ("A", "Bass", 9) } });
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto truncated = archiveFile ("truncated.zip");
    // A zip file ends with a record of 22 bytes that tells where its directory lies. Cutting 30
    // bytes removes that record and the end of the directory, while the entry's own data stays.
    truncated.replaceWithData (bytes.getData(), bytes.getSize() - 30);
    EXPECT_EQ (importCount (truncated), 0);

    // Not an archive at all, and a missing file.
    const auto text = archiveFile ("text.zip");
    // The text begins with the two letters that open a real zip file, so a look at the first bytes
    // alone would take it for one.
    text.replaceWithText ("PK but not really");
    EXPECT_EQ (importCount (text), 0);
    EXPECT_EQ (importCount (archiveFile ("missing.zip")), 0);

    // More than 10,000 entries.
    ArchiveEntries many;
    // Each entry would be acceptable by itself, so only their number can stop them. 20,000 is also
    // below 65,535, the most the zip format's 16-bit count can hold, so the count reads back as it
    // was written.
    for (int i = 0; i < 20000; ++i)
        many.push_back ({ "Mine/Bass/P" + juce::String (i) + ".xml", programText ("P", "Bass", 1) });
    const auto huge = archiveFile ("huge.zip");
    writeArchive (huge, many);
    EXPECT_EQ (importCount (huge), 0);

    // This has to come before the last import, which really does overwrite A.xml. That import
    // shows that the truncated copy was made from an archive that works.
    EXPECT_EQ (snapshotFiles (programs), before);
    EXPECT_EQ (importCount (good), 1) << "the fixture itself is importable";
}

TEST_F (ProgramLibraryTest, SymbolicLinkEntriesAreSkipped)
{
    const auto linked = homeFolder().getChildFile ("target.xml");
    linked.replaceWithText (programText ("T", "Bass", 3));
    const auto link = homeFolder().getChildFile ("link.xml");
    // symlink() fails if the path exists, so a link left from an earlier run has to go first.
    link.deleteFile();
    ASSERT_EQ (symlink (linked.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    juce::ZipFile::Builder builder;
    // The link is added first, so it is entry 0 when the fixture is checked below. Its target goes
    // in as an ordinary file next to it, to show that one skipped entry does not stop the others.
    builder.addFile (link, 0, "Mine/Bass/Link.xml");
    builder.addFile (linked, 0, "Mine/Bass/Plain.xml");
    const auto archive = archiveFile ("links.zip");
    // The output stream would append to an existing file, so an old archive is deleted first.
    archive.deleteFile();
    {
        // The block closes the stream, which writes out what is still buffered. Opened earlier,
        // the archive could lack its directory.
        juce::FileOutputStream out (archive);
        builder.writeToStream (out, nullptr);
    }
    {
        juce::ZipFile zip (archive);
        ASSERT_TRUE (zip.getEntry (0)->isSymbolicLink) << "the fixture holds a link";
    }

    EXPECT_EQ (library->importArchive (urlOf (archive), ImportMode::overwrite).found, 1);
    EXPECT_EQ (listProgramPaths (programs), juce::StringArray ({ "Mine/Bass/Plain.xml" }));
}
