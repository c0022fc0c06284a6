#pragma once

#include <juce_core/juce_core.h>

/** Where a plug-in keeps its files, and the operations on program files that
    need no plug-in state. Every folder sits in the maker folder "Kestrune" in the
    user's application-data folder (~/.config on Linux); files are named after the
    plug-in file (the deliverable's name, e.g. KR_Bassoria_v1).
*/

/** The name of the binary this code runs in, without extension. */
juce::String getPluginFileName();

/** The user's application-data folder / "Kestrune"; returned even when it does
    not exist, empty when the application-data folder is unknown. */
juce::File getMakerFolder();

/** Maker folder / plug-in file name + "_settings.xml". */
juce::File getSettingsFile();

/** Maker folder / plug-in file name + "_programs". */
juce::File getProgramsFolder();

/** The user's documents folder, created when missing. */
juce::File getUserDocumentsFolder();

/** The settings file exists and is not a folder. */
bool settingsFileExists();

/** Splits ".../library/category/name.xml" (backslashes read as slashes). The
    library keeps any further leading folders. False, with the outputs unchanged,
    unless library, category and name are all non-empty and the extension is
    "xml" in any case. */
bool parseProgramFilePath (const juce::String& path, juce::String& library, juce::String& category, juce::String& name);

/** Removes the folder when it holds no "*.xml" file and nothing else. */
void removeFolderIfItHoldsNoPrograms (const juce::File& folder);

/** Installs the program files of a factory zip archive into the programs folder
    and marks each library with "factorylock.txt". A missing file, or one older
    than its archive entry, is written (atomically, with the entry's time);
    newer ones, which the user has edited, are kept. Entries that are symbolic
    links, inside "__MACOSX", not "*.xml", or whose target would fall outside the
    programs folder (absolute paths, "..") are skipped. Returns the number of
    files written; 0 for no data. Adds the files and markers that could not be
    written to failures when given. Callers hold the file lock. */
int installFactoryArchive (const void* data, int size, const juce::File& programsFolder = getProgramsFolder(),
                           int* failures = nullptr);
