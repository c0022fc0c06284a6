#pragma once

#include "PluginProgram.h"
#include "ProgramFileLock.h"

#include <core/ParameterUndoManager.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class PluginParameter;

/** The per-instance store of a plug-in's programs.

    Holds the bank (one step index per parameter and program), the current
    program, the two state slots A and B, the editor preferences and a share of
    the process-wide program clipboard; it is the gateway to the XML documents,
    the host chunks and the program files, and, through its base, the instance's
    one undo history.

    Guarantees:
    - A document, chunk or file that is refused changes nothing: not the
      programs, not the current program, not the preferences, not the
      parameters. Every document is checked completely before anything is taken
      over.
    - Every write into the maker's folder happens under the file lock, which
      excludes other instances of the same plug-in in this and in other
      processes; files are replaced atomically, so a failed write keeps the
      file that was there.

    Locks: the state lock (a recursive critical section) guards the programs, the
    current program and the preferences; the file lock is always taken after it.
    The audio thread takes neither. State slots and the clipboard's program are
    used on the message thread only.
*/
class PluginState : public ParameterUndoManager
{
public:
    /** The one program clipboard of the process, shared by all instances while
        at least one lives. */
    class ProgramClipboard : public juce::ChangeBroadcaster
    {
    public:
        ProgramClipboard() = default;

        /** Copies the state's current program in and sends a change message. */
        void copyFrom (PluginState& state);

        /** Loads the clipboard's program into the state; nothing for null. */
        void pasteInto (PluginState* state);

        bool hasProgram() const noexcept { return program != nullptr; }
        const PluginProgram* getProgram() const noexcept { return program.get(); }

    private:
        std::unique_ptr<PluginProgram> program;
    };

    /** Document modes of saveToXml and loadFromXml. */
    enum DocumentMode
    {
        bankMode = 0,           // all programs, "Program0", "Program1", ...
        currentProgramMode = 1, // the current program as "Program" + index
        singleProgramMode = 2   // the current program as "Program", no "currentProgram"
    };

    /** Builds the bank of numPrograms programs of one value per processor
        parameter. With loadDefaultsFlag the settings file gives the programs and
        preferences; otherwise, or when it is missing or refused, the parameters'
        defaults and the default bank do. With applyFlag the parameters then take
        the current program's steps. The texts and archive are not copied and
        must outlive the state. */
    PluginState (int pluginCode,
                 int manufacturerCode,
                 juce::AudioProcessor* processor,
                 int numPrograms,
                 int defaultWidth,
                 int defaultHeight,
                 int defaultColourTheme,
                 const char* defaultBank = nullptr,
                 bool applyFlag = true,
                 bool loadDefaultsFlag = true,
                 const void* factoryZip = nullptr,
                 int factoryZipSize = 0);

    ~PluginState() override;

    //==============================================================================
    /** The state lock; a processor may enter it to run several operations as one. */
    juce::CriticalSection& getLock() noexcept { return lock; }
    ProgramFileLock& getFileLock() noexcept { return fileLock; }

    int getPluginCode() const noexcept { return pluginCode; }
    int getManufacturerCode() const noexcept { return manufacturerCode; }
    juce::AudioProcessor* getProcessor() const noexcept { return processor; }

    //==============================================================================
    // Programs and parameters.

    /** Stores every parameter's step into the current program (a global
        parameter into every program). Callers hold the lock. */
    void updateProgramFromParameters();

    /** Sets every parameter to the current program's step; true when any
        changed. Out-of-range steps are ignored by the parameter. Callers hold
        the lock. */
    bool updateParametersFromProgram();

    /** Stores the parameters first; null without programs. */
    PluginProgram* getCurrentProgram();

    /** Stores the parameters first; null without programs. */
    PluginProgram* const* getPrograms();

    /** The program at an index without storing the parameters; null when out of range. */
    PluginProgram* getProgram (int index) const noexcept;
    PluginProgram* getFirstProgram() const noexcept { return getProgram (0); }

    /** Copies a program of the same value count into the current program and
        applies it; false when the counts differ. */
    bool loadProgram (const PluginProgram& program);

    void setCurrentProgramIndex (int index);
    int getCurrentProgramIndex() const;

    const char* getProgramName (int index) const;
    void setProgramName (int index, const char* name);
    const char* getCurrentProgramName() const;
    const char* getCurrentProgramCategory() const;
    void setCurrentProgramName (const char* name);
    void setCurrentProgramCategory (const char* category);

    int getNumPrograms() const noexcept { return numPrograms; }
    int getNumValues() const noexcept { return numValues; }

    /** Every program named "Default" with the parameters' default steps; current program 0. */
    void setProgramsToDefaults();

    /** setProgramsToDefaults, then the default bank when there is one; the bank's result. */
    bool loadDefaults();

    //==============================================================================
    // Editor preferences.
    int getGuiWidth() const;
    int getGuiHeight() const;
    void setGuiSize (int width, int height);
    int getGuiColourTheme() const;
    void setGuiColourTheme (int theme);
    bool getGuiTooltip() const;
    bool getGuiTooltipsEnabled() const { return getGuiTooltip(); }
    void setGuiTooltip (bool shown);
    juce::uint8 getGuiScaleMode() const;
    void setGuiScaleMode (juce::uint8 mode);

    int getDefaultGuiWidth() const noexcept { return defaultWidth; }
    int getDefaultGuiHeight() const noexcept { return defaultHeight; }
    double getDefaultAspectRatio() const noexcept;
    int getMinimumGuiWidth() const noexcept { return defaultWidth / 4; }
    int getMinimumGuiHeight() const noexcept { return defaultHeight / 4; }
    int getMaximumGuiWidth() const noexcept { return 32767; }
    int getMaximumGuiHeight() const noexcept { return 32767; }

    /** The interface scale of the stored against the default editor size. */
    float getGuiScaleFactor (int margin, float heightFactor, bool allowLargeScales) const;

    //==============================================================================
    // State slots A and B (message thread).
    void selectStateSlot (int index);
    void nextStateSlot();
    bool stateSlotHasProgram (int index) const;
    const PluginProgram* getStateSlotProgram (int index) const;
    int getNumStateSlots() const noexcept { return numStateSlots; }
    int getCurrentStateSlot() const noexcept { return currentStateSlot; }

    //==============================================================================
    // Program clipboard (message thread).
    void copyProgramToClipboard();
    void pasteProgramFromClipboard();
    bool clipboardHasProgram() const;
    ProgramClipboard* getProgramClipboard() const noexcept { return clipboard; }

    //==============================================================================
    // Documents. Callers hold the state lock.

    /** Writes codes, programs by mode and optionally the preferences into the root. */
    bool saveToXml (juce::XmlElement& root, int mode, bool withGuiPreferences);

    /** Checks the whole document and only then takes over programs, current
        program and preferences. The root's tag is not checked; parameters are
        not touched. */
    bool loadFromXml (const juce::XmlElement& root, int mode, bool withGuiPreferences);

    bool writeProgramXml (const juce::String& tag, juce::XmlElement& parent, int index);
    bool writeGuiPreferences (const juce::String& tag, juce::XmlElement& parent);

    /** Reads one program element straight into the program at index. */
    bool readProgramXml (const juce::String& tag, const juce::XmlElement& parent, int index);

    //==============================================================================
    // Host chunks.
    bool getStateInformation (juce::MemoryBlock& destination);
    bool getCurrentProgramStateInformation (juce::MemoryBlock& destination);

    /** Loads a bank chunk (root "AllData"). */
    bool setStateInformation (const void* data, int size);

    /** Loads a current-program chunk (root "ProgramData"). */
    bool setCurrentProgramStateInformation (const void* data, int size);

    /** Loads any chunk, the mode chosen by its root: "AllData" the bank,
        "ProgramData" the current program, anything else one "Program" element. */
    bool loadStateChunk (const void* data, int size);

    //==============================================================================
    // Files.
    bool loadFromFile (int mode, bool withGuiPreferences, bool apply, const juce::File& file);
    bool loadFromFileApplying (int mode, bool withGuiPreferences, const juce::File& file);
    bool saveToFile (int mode, bool withGuiPreferences, const juce::File& file);
    bool exportToFile (int mode, bool ignored, const juce::File& file);
    bool exportToFile (int mode, const juce::File& file) { return exportToFile (mode, false, file); }
    bool loadFromUrl (int mode, const juce::URL& url);
    bool loadFromUrl (const juce::URL& url, int mode) { return loadFromUrl (mode, url); }

    bool deleteSettingsFile();
    bool renameProgramFile (const juce::File& oldFile, const juce::File& newFile,
                            const juce::String& category, const juce::String& name,
                            bool ignored, bool deleteOld);
    bool setProgramFileCategory (const juce::File& file, const juce::String& category);
    bool deleteProgramFile (const juce::File& file);

    //==============================================================================
    // Factory library.
    bool hasFactoryContent() const noexcept;

    /** Installs the factory archive and the default bank into the programs folder
        when the installed version is missing or older than the build (always with
        forceInstall). The number of files written, or -1 when nothing was due.
        The installed version is recorded only when every file and marker was
        written, so a failed installation is tried again at the next call. */
    int installFactoryPresets (bool forceInstall = false);

    /** Writes the default bank's programs to Factory/Presets; the number written.
        Adds the writes that failed to failures when given. */
    int installDefaultBankFiles (int* failures = nullptr);

    /** The build time the installed version is compared with: the compile time
        of this library, seconds set to 0. */
    juce::Time getFactoryBuildTime() const noexcept { return factoryBuildTime; }
    void setFactoryBuildTime (juce::Time buildTime) noexcept { factoryBuildTime = buildTime; }

    /** A local time from the compiler's __DATE__ ("Jan  1 2027") and __TIME__
        ("14:05:09") texts, seconds set to 0; time 0 when either cannot be read. */
    static juce::Time timeFromCompilerText (const juce::String& date, const juce::String& time);

private:
    enum class ReadResult
    {
        missing,
        valuesOnly,
        complete
    };

    struct GuiPreferences
    {
        int width, height, colourTheme;
        bool tooltip;
        juce::uint8 scaleMode;
    };

    ReadResult readProgramElement (const juce::XmlElement& parent, const juce::String& tag, PluginProgram& target) const;
    void readGuiPreferences (const juce::XmlElement& root, GuiPreferences& preferences) const;
    bool loadChunk (const void* data, int size, const char* expectedTag, int mode);
    bool writeDocument (const juce::XmlElement& document, const juce::File& file);
    static void joinProgramClipboard (ProgramClipboard*& clipboard);
    static void releaseProgramClipboard();

    juce::CriticalSection lock;
    ProgramFileLock fileLock;

    const int pluginCode;
    const int manufacturerCode;
    juce::AudioProcessor* const processor;
    const int numPrograms;
    const int numValues;
    const int defaultWidth, defaultHeight;

    // The processor's parameters, and the same list cast to PluginParameter
    // (null for parameters of other classes).
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<PluginParameter*> pluginParameters;
    std::vector<juce::Identifier> parameterIds;

    juce::OwnedArray<PluginProgram> programs;
    int currentProgram = 0;

    GuiPreferences gui;

    const char* const defaultBank;
    const void* const factoryZip;
    const int factoryZipSize;
    juce::Time factoryBuildTime;

    ProgramClipboard* clipboard = nullptr;

    juce::OwnedArray<PluginProgram> stateSlots;
    int currentStateSlot = 0;
    const int numStateSlots = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginState)
};
