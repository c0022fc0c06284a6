/*
 * Derives the paths of the settings file and the programs folder from the plug-in's own file name,
 * and installs a zip archive of program files below that folder. A program's place is its path,
 * library/category/name.xml, which the parser splits and the installer uses to find the libraries
 * to mark. The installer compares file times to decide what to write, so each extracted file is
 * given its archive time.
 */
#include "ProgramFiles.h"

#include "StateDocument.h"

#include <set>

juce::String getPluginFileName()
{
    // In a plug-in this is the plug-in's own shared library (JUCE finds the
    // binary that holds its code), so each deliverable gets its own files.
    static const juce::String name = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                         .getFileNameWithoutExtension();
    return name;
}

juce::File getMakerFolder()
{
    // Only builds the path and creates nothing. An empty File means that there is no application
    // data folder; the settings and programs paths pass it on, so callers must test for it.
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (applicationData.getFullPathName().isEmpty())
        return {};

    return applicationData.getChildFile ("Kestrune");
}

juce::File getSettingsFile()
{
    const auto maker = getMakerFolder();
    if (maker == juce::File())
        return {};

    // A plug-in file named Synth gives "Synth_settings.xml" here and the folder "Synth_programs"
    // below.
    return maker.getChildFile (getPluginFileName() + "_settings.xml");
}

juce::File getProgramsFolder()
{
    const auto maker = getMakerFolder();
    if (maker == juce::File())
        return {};

    return maker.getChildFile (getPluginFileName() + "_programs");
}

juce::File getUserDocumentsFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // A failed creation is not reported, so the returned folder may still not exist.
    if (folder != juce::File() && ! folder.isDirectory())
        folder.createDirectory();

    return folder;
}

bool settingsFileExists()
{
    return getSettingsFile().existsAsFile();
}

bool parseProgramFilePath (const juce::String& path, juce::String& library, juce::String& category, juce::String& name)
{
    // "Bank/Lead/Soft.v2.xml" has its last slash at 9 and its last point at 17, and the category
    // slash is found at 4. That gives library "Bank", category "Lead" and name "Soft.v2". Deeper
    // paths keep all leading folders in the library. The three results are assigned only on
    // success.
    const auto p = path.replaceCharacter ('\\', '/');
    const int lastSlash = p.lastIndexOfChar ('/');
    const int lastPoint = p.lastIndexOfChar ('.');

    // The last point must follow the last slash; otherwise it belongs to a folder name and the
    // file has no extension.
    if (lastSlash < 1 || lastSlash >= lastPoint)
        return false;

    // The category's slash is searched before the character preceding the last
    // slash, so an empty category ("Lib//x.xml") is never found.
    const int categorySlash = p.substring (0, lastSlash - 1).lastIndexOfChar ('/');

    if (categorySlash <= 0 || categorySlash >= lastSlash)
        return false;

    if (! p.substring (lastPoint + 1).equalsIgnoreCase ("xml"))
        return false;

    const auto fileName = p.substring (lastSlash + 1, lastPoint);
    if (fileName.isEmpty())
        return false;

    library = p.substring (0, categorySlash);
    category = p.substring (categorySlash + 1, lastSlash);
    name = fileName;
    return true;
}

void removeFolderIfItHoldsNoPrograms (const juce::File& folder)
{
    if (! folder.isDirectory())
        return;

    // Looks at the folder's own files only; programs in subfolders are not seen here, but a
    // subfolder keeps the folder from being deleted.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().hasFileExtension ("xml"))
            return;

    // Deleting a folder only succeeds when it is empty, so anything else the
    // user keeps there (or "factorylock.txt") keeps the folder.
    folder.deleteFile();
}

namespace
{
    bool isProgramEntry (const juce::String& entryName)
    {
        // macOS archives can carry a "__MACOSX" folder whose companion files also end in "xml" but
        // hold no programs.
        return entryName.isNotEmpty()
               && entryName.getLastCharacters (3).equalsIgnoreCase ("xml")
               && ! entryName.contains ("__MACOSX");
    }

    bool isInside (const juce::File& file, const juce::File& folder)
    {
        return file.isAChildOf (folder);
    }

    bool extractEntry (juce::ZipFile& zip, int index, const juce::File& target)
    {
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
        if (in == nullptr)
            return false;

        if (! target.getParentDirectory().createDirectory())
            return false;

        juce::MemoryBlock content;
        in->readIntoMemoryBlock (content);

        if (! StateDocument::writeBytesToFile (content.getData(), content.getSize(), target))
            return false;

        // The installer compares these times at its next run. With the installation time instead,
        // a file dated March but installed in June would block an update dated May.
        const auto time = zip.getEntry (index)->fileTime;
        target.setCreationTime (time);
        target.setLastModificationTime (time);
        target.setLastAccessTime (time);
        return true;
    }
} // namespace

int installFactoryArchive (const void* data, int size, const juce::File& programsFolder, int* failures)
{
    // Takes no lock itself, so the caller has to hold the file lock. Returns the number of files
    // written; failures do not stop the run.
    if (data == nullptr || size <= 0 || programsFolder == juce::File())
        return 0;

    int failed = 0;

    // The stream reads the caller's data without copying it, so the data must stay valid until the
    // function returns.
    juce::MemoryInputStream archiveStream (data, (size_t) size, false);
    juce::ZipFile zip (archiveStream);

    std::set<juce::String> libraries;

    // Libraries are collected from the whole archive before anything is written, so a missing
    // marker is restored even when every program file is already up to date.
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& entryName = zip.getEntry (i)->filename;
        juce::String library, category, name;

        if (isProgramEntry (entryName) && parseProgramFilePath (entryName, library, category, name))
            libraries.insert (library);
    }

    int written = 0;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry->isSymbolicLink || ! isProgramEntry (entry->filename))
            continue;

        const auto target = programsFolder.getChildFile (entry->filename.replaceCharacter ('\\', '/'));
        // An entry name with ".." parts can resolve to a path outside the programs folder. Such an
        // entry is skipped and counts neither as written nor as failed.
        if (! isInside (target, programsFolder))
            continue;

        // An equal time means this entry is already installed, and a later one keeps a file the
        // user has changed since.
        if (target.existsAsFile()
            && target.getLastModificationTime().toMilliseconds() >= entry->fileTime.toMilliseconds())
            continue;

        // A folder where the program file belongs cannot be replaced.
        if (target.isDirectory())
        {
            ++failed;
            continue;
        }

        if (extractEntry (zip, i, target))
            ++written;
        else
            ++failed;
    }

    for (const auto& library : libraries)
    {
        const auto folder = programsFolder.getChildFile (library.replaceCharacter ('\\', '/'));
        const auto lockFile = folder.getChildFile ("factorylock.txt");

        // Creating the marker also creates missing parent folders. An existing marker is left as
        // it is.
        if (isInside (folder, programsFolder) && ! lockFile.existsAsFile() && ! lockFile.create())
            ++failed;
    }

    // Adds to the caller's count instead of replacing it, so the count must be initialised and can
    // be summed over several steps.
    if (failures != nullptr)
        *failures += failed;

    return written;
}
