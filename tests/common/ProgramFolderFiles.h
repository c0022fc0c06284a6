#pragma once

// Program files and archives written by hand, and the programs folder read
// back, for the tests of the program library and of the browser over it.
#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace krtest
{
/** The text of a program file as the state writes it: the codes on the root
    and one "Program" element with a "Gain" and a "Mode" step. */
inline juce::String programFileText (int makerCode, int pluginCode, const juce::String& name,
                                     const juce::String& category, int gainStep)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvx manufacturerCode=\"" + juce::String (makerCode)
           + "\" pluginCode=\"" + juce::String (pluginCode) + "\">\n  <Program Name=\"" + name + "\" Category=\""
           + category + "\" Gain=\"" + juce::String (gainStep) + "\" Mode=\"1\"/>\n</kvx>\n";
}

/** Writes programs/library/category/name.xml with the text. */
inline juce::File writeProgramFile (const juce::File& programs, const juce::String& library, const juce::String& category,
                                    const juce::String& name, const juce::String& text)
{
    auto file = programs.getChildFile (library).getChildFile (category).getChildFile (name + ".xml");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

/** Marks a library read-only as the factory installation does. */
inline void lockProgramLibrary (const juce::File& programs, const juce::String& library)
{
    programs.getChildFile (library).createDirectory();
    programs.getChildFile (library).getChildFile ("factorylock.txt").replaceWithText ("locked");
}

/** Relative paths and texts of every file under the folder. */
inline juce::StringPairArray snapshotFiles (const juce::File& folder)
{
    juce::StringPairArray files (false);
    for (auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        files.set (file.getRelativePathFrom (folder), file.loadFileAsString());
    return files;
}

/** Relative paths of every "*.xml" file under the folder, sorted. */
inline juce::StringArray listProgramPaths (const juce::File& folder)
{
    juce::StringArray paths;
    for (auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.xml"))
        paths.add (file.getRelativePathFrom (folder));
    paths.sort (false);
    return paths;
}

/** (stored path, text) entries of an archive. */
using ArchiveEntries = std::vector<std::pair<juce::String, juce::String>>;

/** Builds an archive of the entries, stored uncompressed, with the given time. */
inline void writeArchive (const juce::File& target, const ArchiveEntries& entries,
                          juce::Time time = juce::Time::getCurrentTime())
{
    juce::ZipFile::Builder builder;
    for (auto& [path, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, path, time);

    target.deleteFile();
    juce::FileOutputStream out (target);
    builder.writeToStream (out, nullptr);
}

/** The entry names of an archive, sorted. */
inline juce::StringArray archiveEntryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    names.sort (false);
    return names;
}
} // namespace krtest
