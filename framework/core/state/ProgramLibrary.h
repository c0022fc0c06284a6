#pragma once

#include "ProgramFiles.h"

#include <juce_core/juce_core.h>

#include <memory>

class PluginState;

/** The program library of one plug-in: the libraries, categories and program
    files under its programs folder (library / category / name + ".xml"), and the
    zip archives they are exported to and imported from.

    Protected libraries ("Factory" and "All" in any case, or a library holding a
    regular file "factorylock.txt") are never written, renamed or deleted: a
    change of a protected program copies it into "User". Every name typed by the
    user, and every path read from an archive, is sanitised (no separators, no
    leading dots) and resolved against the folders on disk before any protection
    test, so no input reaches a file outside the programs folder or inside a
    protected library.

    Archives from outside are bounded (64 MiB, 10,000 entries, 1 MiB per entry)
    and each imported file is written beside its target and moved over it only
    once it was read whole and accepted; an export replaces the chosen file only
    after the new archive was written completely. Export and import run under the
    state's inter-process file lock; program files are written, moved and deleted
    through the state's file operations, which take it themselves.

    Listings are sorted by name ignoring case, then exactly, so the order is the
    same on every file system; hidden files and folders are not listed.

    The work runs on the calling thread (the browser's message thread, or a
    tool's main thread) and never on the audio thread. Without a state the
    library only reads: every operation that writes reports that nothing was
    done. */
class ProgramLibrary
{
public:
    /** One program file, named by its library, category and program name. */
    struct Program
    {
        juce::String library, category, name;

        /** "library/category/name", the path of the file in the programs folder
            without the extension. */
        juce::String getPath() const { return library + "/" + category + "/" + name; }
    };

    /** What a program move or a folder rename ended in. */
    enum class Outcome
    {
        done,
        refused, // a protected library or a name that may not be used; nothing was tried
        failed   // tried, but the file system (or a name in use) said no; nothing changed
    };

    /** The part of a program that a move gives a new text. */
    enum class Field
    {
        library,
        category,
        name
    };

    enum class ImportMode
    {
        count,     // read and count only, write nothing
        overwrite, // write every accepted entry over the file of its name
        merge      // write every accepted entry, a taken name getting "_copy" endings
    };

    struct DeleteResult
    {
        int deleted = 0;             // program files deleted
        bool libraryRemoved = false; // the library held no program any more, and its folder went
    };

    struct MoveResult
    {
        Outcome outcome = Outcome::failed;
        juce::File file;          // where the program is now
        bool copied = false;      // its library was protected: the original stays
        bool nameChanged = false; // the name got "_copy" endings to resolve a conflict
    };

    struct RenameResult
    {
        Outcome outcome = Outcome::failed;
        juce::String folderName; // the folder's new name
    };

    struct SaveResult
    {
        juce::File file;      // where the program went, with "_copy" endings when its name was taken
        juce::File exactFile; // the file of its name without endings
        bool saved = false;

        /** Another program had the name, so it went to a copy. */
        bool nameWasTaken() const { return ! file.getFullPathName().equalsIgnoreCase (exactFile.getFullPathName()); }
    };

    struct ExportArchive
    {
        std::unique_ptr<juce::ZipFile::Builder> builder;
        int count = 0; // programs in it
    };

    struct ExportResult
    {
        int count = 0;        // programs collected
        bool written = false; // the archive replaced the chosen file
    };

    struct ImportResult
    {
        int found = 0;     // accepted program entries
        int conflicts = 0; // of those, the ones whose file exists under its own name
        int written = 0;   // files written
    };

    /** Limits on archives read from outside. */
    static constexpr juce::int64 maxArchiveBytes = 64 * 1024 * 1024;
    static constexpr int maxArchiveEntries = 10000;
    static constexpr juce::int64 maxEntryBytes = 1024 * 1024;

    /** The library of a programs folder. The state, which may be null, gives the
        file operations, the file lock and the plug-in's codes, and must outlive
        the library. */
    explicit ProgramLibrary (const juce::File& programsFolder = getProgramsFolder(), PluginState* state = nullptr);

    const juce::File& getFolder() const noexcept { return programsFolder; }
    PluginState* getState() const noexcept { return state; }

    //==============================================================================
    // Reading.

    /** Every program file in library / category / name.xml, libraries, then
        categories, then files in listing order. Files directly in a library and
        deeper folders are not programs. */
    juce::Array<Program> listPrograms() const;

    /** programs folder / library / category / (name + ".xml"), as given. */
    juce::File getProgramFile (const Program& program) const;

    /** False for an empty name, "factory" or "all" in any case, anything that is
        not a plain folder name, and a library holding "factorylock.txt". */
    bool isLibraryEditable (const juce::String& name) const;

    /** A typed text as a file or folder name: legal characters only, no leading
        dots, the first letter upper case; "Default" when nothing is left. */
    static juce::String sanitiseName (const juce::String& text);

    /** The sanitised names resolved against the folders on disk (ignoring case);
        without overwrite a taken name gets "_copy" endings until it is free. */
    juce::File makeProgramFilePath (const juce::String& library, const juce::String& category,
                                    const juce::String& name, bool overwrite) const;

    /** A folder: a folder of the same name (ignoring case) beside it holds a
        program. A file: a program of the same name (ignoring case) is beside it. */
    static bool isNameTaken (const juce::File& path);

    /** The first folder in parent named so ignoring case, else parent / name. */
    static juce::File findChildFolderIgnoringCase (const juce::File& parent, const juce::String& name);

    /** The child folders (or files matching a pattern), not hidden, sorted by
        name ignoring case, then exactly. */
    static juce::Array<juce::File> listSorted (const juce::File& folder, int whatToFind, const juce::String& pattern = "*");

    /** The folder holds a "*.xml" file at any depth. */
    static bool holdsProgramFiles (const juce::File& folder);

    //==============================================================================
    // Changing programs and folders.

    /** Writes the state's current program into the library under its sanitised
        name and category; a taken name gets "_copy" endings. */
    SaveResult saveCurrentProgram (const juce::String& library);

    /** Writes source's program over target (taking target's category folder and
        name into the document) and deletes source. */
    bool replaceProgramFile (const juce::File& source, const juce::File& target);

    /** Gives a program a new library, category or name. A new name stays as typed
        (a program of that name in the folder is replaced); a new library or
        category never replaces another program. A protected program is copied
        into "User" instead of moved. Refused for an empty text, "All" as library
        or category, and a protected target library. */
    MoveResult moveProgram (const Program& program, Field field, const juce::String& newText);

    /** Renames a library folder; refused for protected libraries on either side.
        Fails when another library of that name holds programs. */
    RenameResult renameLibrary (const juce::String& oldName, const juce::String& newText);

    /** Renames a category folder of an editable library and writes the new
        category into its program files. */
    RenameResult renameCategory (const juce::String& library, const juce::String& oldName, const juce::String& newText);

    /** Deletes one program file of an editable library; when its library holds no
        program any more, the library folder goes with everything in it. */
    DeleteResult deleteProgram (const Program& program);

    /** Deletes the program files of editable libraries among the programs; when
        libraryToTidy is an editable library left without programs, its folder
        goes with everything in it. */
    DeleteResult deletePrograms (const juce::Array<Program>& programs, const juce::String& libraryToTidy);

    //==============================================================================
    // Archives.

    /** Collects the existing files of the programs of editable libraries, stored
        uncompressed under library/category/name.xml. */
    ExportArchive buildExportArchive (const juce::Array<Program>& programs) const;

    /** Builds the archive and writes it over the URL's local file, under the
        file lock. Not written when nothing was collected, the URL is not a local
        file or the writing failed; the file that was there then stays. */
    ExportResult exportArchive (const juce::Array<Program>& programs, const juce::URL& url);

    /** Reads an archive under the file lock, counts its acceptable program
        entries (the plug-in's own codes, a "Program" element, an editable
        library) and the name conflicts among them, and writes them by mode.
        Symbolic links, other entries and anything beyond the caps are skipped;
        an archive beyond the caps finds nothing. */
    ImportResult importArchive (const juce::URL& url, ImportMode mode);

private:
    bool removeLibraryIfEmpty (const juce::String& library);

    juce::File programsFolder;
    PluginState* state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramLibrary)
};
