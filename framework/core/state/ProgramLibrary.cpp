/*
 * Turns library, category and program names into paths under one programs folder, and lists,
 * saves, moves, renames, deletes, exports and imports the files there. Names typed or read from an
 * archive pass through sanitiseName and findChildFolderIgnoringCase, which makeProgramFilePath
 * combines into a target path; isLibraryEditable then judges library folders by their name and
 * lock file. Changes to single program files go to the PluginState, while folder renames and
 * archive writing happen here. Results start out as failed or zero, so an early return already
 * reports that nothing was done. Nothing is cached: each question is answered from the disk.
 */
#include "ProgramLibrary.h"

#include "PluginState.h"

#include <algorithm>

namespace
{
bool isAll (const juce::String& text)
{
    return text.equalsIgnoreCase ("all");
}

/** Reads at most limit + 1 bytes, so that a longer stream is noticed without
    reading it whole. */
juce::MemoryBlock readBounded (juce::InputStream& in, juce::int64 limit)
{
    juce::MemoryBlock data;
    juce::MemoryOutputStream out (data, false);
    out.writeFromInputStream (in, limit + 1);
    // The stream may allocate more than it has received. The block is cut to the bytes really
    // written, because callers compare its size with a limit or with the size an entry declares.
    out.flush();
    data.setSize (out.getDataSize());
    return data;
}

/** Writes beside the target and moves over it only when complete, so a failed
    write keeps the file that was there. */
template <typename WriteFunction>
bool replaceFileWhenComplete (const juce::File& target, WriteFunction&& write)
{
    // The temporary file is deleted when this object goes out of scope, so an unfinished write
    // leaves nothing behind.
    juce::TemporaryFile temporary (target);
    bool complete = false;

    if (auto out = temporary.getFile().createOutputStream (16384))
    {
        complete = write (*out);
        out->flush();
        // Buffered bytes may fail to reach the disk only at the flush, so the status is read after
        // it. The stream then closes at the end of this block, before the move; an open file could
        // not be moved on Windows.
        complete = complete && out->getStatus().wasOk();
    }

    return complete && temporary.overwriteTargetFileWithTemporary();
}
} // namespace

//==============================================================================
ProgramLibrary::ProgramLibrary (const juce::File& folder, PluginState* stateToUse)
    : programsFolder (folder)
    , state (stateToUse)
{
}

//==============================================================================
juce::Array<ProgramLibrary::Program> ProgramLibrary::listPrograms() const
{
    juce::Array<Program> programs;

    for (auto& library : listSorted (programsFolder, juce::File::findDirectories))
        for (auto& category : listSorted (library, juce::File::findDirectories))
            for (auto& file : listSorted (category, juce::File::findFiles, "*.xml"))
                programs.add ({ library.getFileName(), category.getFileName(), file.getFileNameWithoutExtension() });

    return programs;
}

// Uses the three texts without sanitising or resolving letter case, so they must be the names as
// they are on disk, as listPrograms gives them.
juce::File ProgramLibrary::getProgramFile (const Program& program) const
{
    return programsFolder.getChildFile (program.library).getChildFile (program.category).getChildFile (program.name + ".xml");
}

juce::Array<juce::File> ProgramLibrary::listSorted (const juce::File& folder, int whatToFind, const juce::String& pattern)
{
    auto files = folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false, pattern);

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               {
        const auto nameA = a.getFileName();
        const auto nameB = b.getFileName();
        const int folded = nameA.compareIgnoreCase (nameB);
        // "Bass" and "bass" are equal when folded, so the exact comparison decides and puts "Bass"
        // first. Without it their order would be open, and findChildFolderIgnoringCase, which
        // takes the first match, could pick a different folder from one call to the next.
        return folded != 0 ? folded < 0 : nameA.compare (nameB) < 0; });

    return files;
}

bool ProgramLibrary::isLibraryEditable (const juce::String& name) const
{
    // Only a plain folder name can be tested against the folder on disk.
    if (name.isEmpty() || name.equalsIgnoreCase ("factory") || isAll (name)
        || name.containsAnyOf ("/\\") || name == "." || name == "..")
        return false;

    // A folder that does not exist yet has no lock file and so counts as editable, which lets a
    // new library be created. The name is looked up in the letter case given, so typed names are
    // resolved to the folder on disk before they come here.
    return ! programsFolder.getChildFile (name).getChildFile ("factorylock.txt").existsAsFile();
}

juce::String ProgramLibrary::sanitiseName (const juce::String& text)
{
    // Illegal characters go first, since removing them can bring a dot to the front: "/.bass"
    // becomes ".bass", then "bass", and finally "Bass".
    auto name = juce::File::createLegalFileName (text);

    while (name.startsWithChar ('.'))
        name = name.substring (1);

    if (name.isEmpty())
        return "Default";

    return name.substring (0, 1).toUpperCase() + name.substring (1);
}

juce::File ProgramLibrary::findChildFolderIgnoringCase (const juce::File& parent, const juce::String& name)
{
    for (auto& folder : listSorted (parent, juce::File::findDirectories))
        if (folder.getFileName().equalsIgnoreCase (name))
            return folder;

    return parent.getChildFile (name);
}

// Computes a path and creates nothing. The library is resolved first because the category has to
// be searched for inside the folder that was really found.
juce::File ProgramLibrary::makeProgramFilePath (const juce::String& library, const juce::String& category,
                                                const juce::String& name, bool overwrite) const
{
    const auto folder = findChildFolderIgnoringCase (findChildFolderIgnoringCase (programsFolder, sanitiseName (library)),
                                                     sanitiseName (category));
    auto path = folder.getChildFile (sanitiseName (name) + ".xml");

    // With "Pad.xml" and "pad_copy.xml" present, "Pad" ends as "Pad_copy_copy.xml". The loop ends
    // because each round makes the name longer and the folder holds finitely many files. The name
    // is free at this moment but not reserved.
    if (! overwrite)
        while (isNameTaken (path))
            path = folder.getChildFile (path.getFileNameWithoutExtension() + "_copy.xml");

    return path;
}

bool ProgramLibrary::holdsProgramFiles (const juce::File& folder)
{
    // The folder itself is looked at first, so the search through all subfolders is skipped when a
    // program lies directly in it.
    return folder.getNumberOfChildFiles (juce::File::findFiles, "*.xml") > 0
           || ! folder.findChildFiles (juce::File::findFiles, true, "*.xml").isEmpty();
}

bool ProgramLibrary::isNameTaken (const juce::File& path)
{
    const auto parent = path.getParentDirectory();

    // A folder that exists under another letter case counts as this one, as it
    // would on a file system that ignores case.
    if (path.isDirectory() || (! path.hasFileExtension ("xml") && findChildFolderIgnoringCase (parent, path.getFileName()).isDirectory()))
    {
        // Several folders may differ in letter case alone, so all of them are checked. A folder
        // without programs does not make the name taken.
        for (auto& folder : listSorted (parent, juce::File::findDirectories))
            if (folder.getFileName().equalsIgnoreCase (path.getFileName()) && holdsProgramFiles (folder))
                return true;

        return false;
    }

    const auto name = path.getFileNameWithoutExtension();
    for (auto& file : parent.findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (file.getFileNameWithoutExtension().equalsIgnoreCase (name))
            return true;

    return false;
}

//==============================================================================
ProgramLibrary::SaveResult ProgramLibrary::saveCurrentProgram (const juce::String& library)
{
    SaveResult result;
    if (state == nullptr)
        return result;

    const auto* currentName = state->getCurrentProgramName();
    const auto* currentCategory = state->getCurrentProgramCategory();
    const auto name = sanitiseName (juce::String::fromUTF8 (currentName != nullptr ? currentName : ""));
    const auto category = juce::String::fromUTF8 (currentCategory != nullptr ? currentCategory : "");

    // Both paths are kept because nameWasTaken compares them: they differ exactly when the second
    // one received "_copy" endings. They are filled in even when there is no program to save.
    result.exactFile = makeProgramFilePath (library, category, name, true);
    result.file = makeProgramFilePath (library, category, name, false);

    if (state->getNumPrograms() > 0)
        result.saved = state->saveToFile (PluginState::singleProgramMode, false, result.file);

    return result;
}

bool ProgramLibrary::replaceProgramFile (const juce::File& source, const juce::File& target)
{
    // The category and name written into the document come from the target path, so the document
    // agrees with the place where the file lands. The final true asks for the source to be
    // removed, where moveProgram passes sourceEditable.
    return state != nullptr
           && state->renameProgramFile (source, target, target.getParentDirectory().getFileName(),
                                        target.getFileNameWithoutExtension(), false, true);
}

// Checks the text, builds the target from the one changed part and the two kept ones, checks the
// target library, then lets the state do the work. For example, giving Factory/Bass/Sub the
// category "Lead" yields User/Lead/Sub.xml, with copied set and the original left in place.
ProgramLibrary::MoveResult ProgramLibrary::moveProgram (const Program& program, Field field, const juce::String& newText)
{
    MoveResult result;
    if (state == nullptr)
        return result;

    const auto& oldText = field == Field::library ? program.library : field == Field::category ? program.category : program.name;

    // The protection test sees the folder the text would land in, not the raw text.
    const auto newLibraryFolder = field == Field::library
                                      ? findChildFolderIgnoringCase (programsFolder, sanitiseName (newText)).getFileName()
                                      : juce::String();

    // The sanitised text is tested as well as the raw one, because ".all" is not "all" as typed
    // but would become the folder "All".
    if (newText.isEmpty()
        || (field == Field::library && (newText.equalsIgnoreCase ("factory") || ! isLibraryEditable (newLibraryFolder)))
        || (field != Field::name && (isAll (newText) || isAll (oldText) || isAll (sanitiseName (newText)))))
    {
        result.outcome = Outcome::refused;
        return result;
    }

    const bool sourceEditable = isLibraryEditable (program.library);

    const auto newLibrary = field == Field::library ? sanitiseName (newText) : (sourceEditable ? program.library : juce::String ("User"));
    const auto newCategory = field == Field::category ? sanitiseName (newText) : program.category;
    const auto newName = field == Field::name ? sanitiseName (newText) : program.name;

    // A new name uses the exact path: otherwise changing "pad" to "Pad" would find the program's
    // own file and end as "Pad_copy". A new library or category must not replace a program already
    // there, so it takes a free name.
    const auto newFile = makeProgramFilePath (newLibrary, newCategory, newName, field == Field::name);

    // The first test covers a typed library only. This one also covers the library that was kept
    // and "User", which is refused when it holds a lock file.
    if (! isLibraryEditable (newFile.getParentDirectory().getParentDirectory().getFileName()))
    {
        result.outcome = Outcome::refused;
        return result;
    }

    if (! state->renameProgramFile (getProgramFile (program), newFile, newFile.getParentDirectory().getFileName(),
                                    newFile.getFileNameWithoutExtension(), false, sourceEditable))
        return result;

    result.outcome = Outcome::done;
    result.file = newFile;
    result.copied = ! sourceEditable;
    // Case is ignored because makeProgramFilePath capitalises the first letter: "pad" stored as
    // "Pad" is no change, "Pad_copy" is.
    result.nameChanged = ! newFile.getFileNameWithoutExtension().equalsIgnoreCase (newName);
    return result;
}

ProgramLibrary::RenameResult ProgramLibrary::renameLibrary (const juce::String& oldName, const juce::String& newText)
{
    RenameResult result;

    const auto newFolderName = sanitiseName (newText);
    // Serves the protection test alone: "string pads" must be refused when a locked "String Pads"
    // exists, even where the file system tells the two apart.
    const auto resolved = findChildFolderIgnoringCase (programsFolder, newFolderName);

    if (newText.isEmpty() || ! isLibraryEditable (oldName) || ! isLibraryEditable (resolved.getFileName())
        || isAll (newText) || isAll (oldName) || newText.equalsIgnoreCase ("factory") || oldName.equalsIgnoreCase ("factory"))
    {
        result.outcome = Outcome::refused;
        return result;
    }

    const auto oldDir = programsFolder.getChildFile (oldName);
    // Built from the new spelling and not from the resolved folder, so that a change of letter
    // case reaches the disk.
    const auto newDir = programsFolder.getChildFile (newFolderName);

    // A change of letter case only is no conflict with the folder itself.
    if (! (oldName.equalsIgnoreCase (newFolderName) || ! isNameTaken (newDir)) || ! oldDir.isDirectory()
        || ! oldDir.moveFileTo (newDir))
        return result;

    result.outcome = Outcome::done;
    result.folderName = newFolderName;
    return result;
}

ProgramLibrary::RenameResult ProgramLibrary::renameCategory (const juce::String& library, const juce::String& oldName,
                                                             const juce::String& newText)
{
    RenameResult result;

    if (newText.isEmpty() || ! isLibraryEditable (library) || isAll (newText) || isAll (oldName))
    {
        result.outcome = Outcome::refused;
        return result;
    }

    const auto newFolderName = sanitiseName (newText);
    const auto oldDir = programsFolder.getChildFile (library).getChildFile (oldName);
    const auto newDir = programsFolder.getChildFile (library).getChildFile (newFolderName);

    if ((! oldName.equalsIgnoreCase (newFolderName) && isNameTaken (newDir)) || ! oldDir.isDirectory()
        || ! oldDir.moveFileTo (newDir))
        return result;

    // The documents carry their category, so after the folder has moved they are updated at their
    // new place. Without a state the folder is still renamed, but its files keep the old category.
    if (state != nullptr)
        for (auto& file : newDir.findChildFiles (juce::File::findFiles, false, "*.xml"))
            state->setProgramFileCategory (file, newFolderName);

    result.outcome = Outcome::done;
    result.folderName = newFolderName;
    return result;
}

// The name must have passed isLibraryEditable, as both callers ensure: an empty one would make
// this the programs folder itself. Program files at any depth keep the folder, including those too
// deep for listPrograms. The false stops the deletion from following symbolic links.
bool ProgramLibrary::removeLibraryIfEmpty (const juce::String& library)
{
    const auto libraryFolder = programsFolder.getChildFile (library);

    if (holdsProgramFiles (libraryFolder))
        return false;

    libraryFolder.deleteRecursively (false);
    return true;
}

ProgramLibrary::DeleteResult ProgramLibrary::deleteProgram (const Program& program)
{
    DeleteResult result;

    // An empty category would move the path up to a file directly in the library, and an empty
    // name would point to ".xml".
    if (state == nullptr || ! isLibraryEditable (program.library) || program.category.isEmpty() || program.name.isEmpty())
        return result;

    if (! state->deleteProgramFile (getProgramFile (program)))
        return result;

    result.deleted = 1;
    result.libraryRemoved = removeLibraryIfEmpty (program.library);
    return result;
}

ProgramLibrary::DeleteResult ProgramLibrary::deletePrograms (const juce::Array<Program>& programs, const juce::String& libraryToTidy)
{
    DeleteResult result;
    if (state == nullptr)
        return result;

    for (auto& program : programs)
        if (isLibraryEditable (program.library) && state->deleteProgramFile (getProgramFile (program)))
            ++result.deleted;

    // Tidying waits until all deletions are through, and is left out when none succeeded. Other
    // libraries emptied by the loop keep their folders.
    if (result.deleted > 0 && isLibraryEditable (libraryToTidy))
        result.libraryRemoved = removeLibraryIfEmpty (libraryToTidy);

    return result;
}

//==============================================================================
ProgramLibrary::ExportArchive ProgramLibrary::buildExportArchive (const juce::Array<Program>& programs) const
{
    ExportArchive archive;
    archive.builder = std::make_unique<juce::ZipFile::Builder>();

    for (auto& program : programs)
    {
        if (! isLibraryEditable (program.library))
            continue;

        const auto file = getProgramFile (program);
        if (file.existsAsFile())
        {
            archive.builder->addFile (file, 0, program.getPath() + ".xml");
            ++archive.count;
        }
    }

    return archive;
}

ProgramLibrary::ExportResult ProgramLibrary::exportArchive (const juce::Array<Program>& programs, const juce::URL& url)
{
    ExportResult result;
    if (state == nullptr || programs.isEmpty())
        return result;

    // Held across building and writing, because the builder notes the files when they are added
    // and opens them only while the archive is written.
    const ProgramFileLock::ScopedLock lock (state->getFileLock());
    const auto archive = buildExportArchive (programs);
    result.count = archive.count;

    if (archive.count > 0 && url.isLocalFile())
        result.written = replaceFileWhenComplete (url.getLocalFile(), [&archive] (juce::OutputStream& out)
                                                  { return archive.builder->writeToStream (out, nullptr); });

    return result;
}

ProgramLibrary::ImportResult ProgramLibrary::importArchive (const juce::URL& url, ImportMode mode)
{
    ImportResult result;

    if (url.isEmpty() || state == nullptr)
        return result;

    // Held to the end, so that conflicts counted and free names chosen still fit the disk when the
    // files are written.
    const ProgramFileLock::ScopedLock lock (state->getFileLock());

    std::unique_ptr<juce::InputStream> in;
    if (url.isLocalFile())
        in = url.getLocalFile().createInputStream();
    else
        in = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                        .withConnectionTimeoutMs (10000));

    // A stream of unknown length reports -1 and passes here, so the size is tested again on the
    // bytes actually read.
    if (in == nullptr || in->getTotalLength() > maxArchiveBytes)
        return result;

    const auto archiveData = readBounded (*in, maxArchiveBytes);
    in.reset();

    if ((juce::int64) archiveData.getSize() > maxArchiveBytes)
        return result;

    // The stream refers to archiveData without copying it, and the zip refers to the stream, so
    // all three must live, in this order, until the loop is done.
    juce::MemoryInputStream archiveStream (archiveData, false);
    juce::ZipFile zip (archiveStream);

    if (zip.getNumEntries() > maxArchiveEntries)
        return result;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->isSymbolicLink || entry->uncompressedSize < 0 || entry->uncompressedSize > maxEntryBytes)
            continue;

        juce::String library, category, name;
        if (! parseProgramFilePath (entry->filename, library, category, name))
            continue;

        // The library is judged where the entry would land: sanitising folds
        // ".Factory" and "Fact/ory" into "Factory", and the folder on disk
        // decides the letter case and the lock file.
        const auto exactTarget = makeProgramFilePath (library, category, name, true);
        const auto libraryFolder = exactTarget.getParentDirectory().getParentDirectory();

        if (libraryFolder.getParentDirectory() != programsFolder || ! isLibraryEditable (libraryFolder.getFileName()))
            continue;

        std::unique_ptr<juce::InputStream> entryStream (zip.createStreamForEntry (i));
        if (entryStream == nullptr)
            continue;

        const auto data = readBounded (*entryStream, maxEntryBytes);
        entryStream.reset();

        // The declared size is just a claim. An entry declaring 500 bytes but unpacking to 501 or
        // 499 is skipped, and one that unpacks beyond the cap is read to one byte over it, which
        // cannot match an accepted size.
        if (data.getSize() == 0 || (juce::int64) data.getSize() != entry->uncompressedSize)
            continue;

        const auto document = juce::XmlDocument::parse (data.toString());
        // A missing code reads as -1, so a document without codes is not taken for one of this
        // plug-in.
        if (document == nullptr || document->getIntAttribute ("manufacturerCode", -1) != state->getManufacturerCode()
            || document->getIntAttribute ("pluginCode", -1) != state->getPluginCode()
            || document->getChildByName ("Program") == nullptr)
            continue;

        ++result.found;

        // Tested against the disk as it is now, so when files are being written, a second entry
        // for the same path counts as a conflict with the first. Counting mode writes nothing and
        // does not see such a pair.
        if (exactTarget.existsAsFile())
            ++result.conflicts;

        if (mode == ImportMode::count)
            continue;

        // Worked out anew for each entry, after earlier ones were written: two entries of one name
        // both survive a merge, the second with a "_copy" ending, while in overwrite mode the
        // later one replaces the earlier.
        const auto target = mode == ImportMode::overwrite ? exactTarget : makeProgramFilePath (library, category, name, false);
        if (! target.getParentDirectory().createDirectory())
            continue;

        if (replaceFileWhenComplete (target, [&data] (juce::OutputStream& out)
                                     { return out.write (data.getData(), data.getSize()); }))
        {
            // Creation times cannot be set here; modification and access times can.
            target.setLastModificationTime (entry->fileTime);
            target.setLastAccessTime (entry->fileTime);
            ++result.written;
        }
    }

    return result;
}
