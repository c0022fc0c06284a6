/*
 * Keeps a bank of programs in step with the processor's parameters and moves it to and from host
 * chunks, files, web documents and a process-wide clipboard. Steps live twice:
 * updateProgramFromParameters gathers them from the parameters before a save, copy or switch, and
 * updateParametersFromProgram pushes them out after a load. Chunk, file and web loads go through
 * loadFromXml, which leaves the parameters alone, so the push must come before the next gathering,
 * or old parameter values overwrite the loaded ones. Methods nest on the re-entrant lock; where
 * fileLock is needed too, it is taken second.
 */
#include "PluginState.h"

#include "ProgramFiles.h"
#include "StateDocument.h"

#include <core/PluginParameter.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace
{
// The constructor calls this several times while initialising its fields, when the processor may
// be null. The empty list then gives a state with no parameters and numValues 0.
juce::Array<juce::AudioProcessorParameter*> parametersOf (juce::AudioProcessor* processor)
{
    if (processor == nullptr)
        return {};

    return processor->getParameters();
}

// The compile time of this library in local time, seconds set to 0.
juce::Time compileTime()
{
    // Both macros hold the moment this source file was compiled, so the factory version advances
    // only when this file is compiled again.
    return PluginState::timeFromCompilerText (__DATE__, __TIME__);
}

// A name buffer may have been cut inside a multi-byte character; the text ends
// before such a remnant.
juce::String textOf (const char* buffer)
{
    if (buffer == nullptr)
        return {};

    // PluginProgram keeps 63 bytes: after 62 ASCII letters, a two-byte character loses its second
    // byte. The text is then invalid at length 63, and one step back to 62 makes it valid again.
    int length = (int) std::strlen (buffer);
    while (length > 0 && ! juce::CharPointer_UTF8::isValidString (buffer, length))
        --length;

    return juce::String::fromUTF8 (buffer, length);
}

// A step attribute as 16 bits; values outside 0..65535 become 65535, which no
// parameter accepts, instead of wrapping onto a valid step.
juce::uint16 stepOf (int value)
{
    // Both -1 and 70000 give 65535; a plain cast would turn 70000 into step 4464.
    return (value < 0 || value > 65535) ? (juce::uint16) 65535 : (juce::uint16) value;
}

// Process-wide program clipboard.
juce::SpinLock clipboardLock;
// Counts the PluginState objects that have joined. This count and clipboardInstance change only
// while clipboardLock is held.
int clipboardUsers = 0;
PluginState::ProgramClipboard* clipboardInstance = nullptr;
} // namespace

// Reads the numbers out of the two texts and drops the seconds: "Jan  1 2027" with "14:05:33"
// becomes 1 January 2027, 14:05:00 local time. Text that does not fit the pattern gives a default
// juce::Time, which is the epoch.
juce::Time PluginState::timeFromCompilerText (const juce::String& date, const juce::String& time)
{
    // "Mmm dd yyyy", the day padded with a space below 10 ("Jan  1 2027"), and
    // "hh:mm:ss"; empty tokens between the spaces are dropped.
    auto dateParts = juce::StringArray::fromTokens (date, " ", "");
    // The padded day leaves an empty token between its two spaces, so "Jan  1 2027" splits into
    // four parts. Without this line the check for exactly three would reject the first nine days
    // of a month.
    dateParts.removeEmptyStrings();
    const auto timeParts = juce::StringArray::fromTokens (time, ":", "");
    const juce::StringArray months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    if (dateParts.size() != 3 || timeParts.size() < 2)
        return {};

    // The index counts from 0 for January, which is also how the juce::Time constructor counts
    // months. An unknown name gives -1 and is refused below.
    const int month = months.indexOf (dateParts[0]);
    const int day = dateParts[1].getIntValue(), year = dateParts[2].getIntValue();
    const int hours = timeParts[0].getIntValue(), minutes = timeParts[1].getIntValue();
    if (month < 0 || day < 1 || day > 31 || year < 1970 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return {};

    return juce::Time (year, month, day, hours, minutes, 0, 0, true);
}

//==============================================================================
void PluginState::ProgramClipboard::copyFrom (PluginState& state)
{
    // getCurrentProgram gathers the parameters first, so the clipboard receives the values as they
    // are now and not as they were last stored.
    auto* current = state.getCurrentProgram();
    if (current == nullptr)
        return;

    // A clipboard filled by a state of another value count is replaced rather
    // than silently left as it was.
    if (program == nullptr || program->getNumValues() != current->getNumValues())
        program = std::make_unique<PluginProgram> (current->getNumValues());

    {
        const juce::ScopedLock sl (state.getLock());
        program->copyFrom (*current);
    }

    // Sent after the locked scope has ended, so telling the listeners does not keep other users of
    // the state waiting.
    sendChangeMessage();
}

// A clipboard filled by a state with another number of values changes nothing here, because
// loadProgram refuses the record and leaves the current program as it was.
void PluginState::ProgramClipboard::pasteInto (PluginState* state)
{
    if (state != nullptr && program != nullptr)
        state->loadProgram (*program);
}

// The first state to join creates the clipboard and later ones receive the same object, which is
// how a program copied in one instance can be pasted in another within the process. Each join must
// be matched by one releaseProgramClipboard, which the destructor makes.
void PluginState::joinProgramClipboard (ProgramClipboard*& clipboardOfState)
{
    const juce::SpinLock::ScopedLockType sl (clipboardLock);

    // The test sees the count before the increment: the first caller finds 0 and creates the
    // object, the second finds 1 and shares it.
    if (clipboardUsers++ == 0)
    {
        delete clipboardInstance;
        clipboardInstance = new ProgramClipboard();
    }

    clipboardOfState = clipboardInstance;
}

void PluginState::releaseProgramClipboard()
{
    const juce::SpinLock::ScopedLockType sl (clipboardLock);

    // The test sees the count after the decrement. With two states alive, the first release leaves
    // 1 and keeps the clipboard; the second reaches 0 and deletes it, along with the program it
    // holds.
    if (--clipboardUsers == 0)
    {
        delete clipboardInstance;
        clipboardInstance = nullptr;
    }
}

//==============================================================================
PluginState::PluginState (int pluginCodeToUse,
                          int manufacturerCodeToUse,
                          juce::AudioProcessor* processorToUse,
                          int numProgramsToCreate,
                          int defaultWidthToUse,
                          int defaultHeightToUse,
                          int defaultColourTheme,
                          const char* defaultBankText,
                          bool applyFlag,
                          bool loadDefaultsFlag,
                          const void* factoryZipData,
                          int factoryZipSizeInBytes)
    : ParameterUndoManager (parametersOf (processorToUse))
    , fileLock (getPluginFileName() + "InterProcessLock")
    , pluginCode (pluginCodeToUse)
    , manufacturerCode (manufacturerCodeToUse)
    , processor (processorToUse)
    , numPrograms (juce::jmax (0, numProgramsToCreate))
    , numValues (parametersOf (processorToUse).size())
    , defaultWidth (defaultWidthToUse)
    , defaultHeight (defaultHeightToUse)
    , parameters (parametersOf (processorToUse))
    , gui { defaultWidthToUse, defaultHeightToUse, defaultColourTheme, true, 0 }
    , defaultBank (defaultBankText)
    , factoryZip (factoryZipData)
    , factoryZipSize (factoryZipData != nullptr ? juce::jmax (0, factoryZipSizeInBytes) : 0)
    , factoryBuildTime (compileTime())
{
    // pluginParameters, parameterIds and the values of a program all share the processor's
    // parameter index. A parameter of another class gets a null entry instead of being left out,
    // since a gap would shift the later steps onto the wrong parameters.
    for (auto* parameter : parameters)
    {
        auto* pluginParameter = dynamic_cast<PluginParameter*> (parameter);
        pluginParameters.push_back (pluginParameter);
        // The invalid Identifier marks an entry without a usable ID; writeProgramXml skips it.
        parameterIds.push_back (pluginParameter != nullptr && pluginParameter->paramID.isNotEmpty()
                                    ? juce::Identifier (pluginParameter->paramID)
                                    : juce::Identifier());
    }

    joinProgramClipboard (clipboard);

    // The programs must exist before anything is loaded, because loadFromXml copies into existing
    // programs and never adds one.
    for (int i = 0; i < numPrograms; ++i)
        programs.add (new PluginProgram ((unsigned int) numValues));

    // The settings file is read without applying it, because applyFlag decides below whether the
    // parameters follow. When loading is not wanted or does not succeed, the bank is filled by
    // loadDefaults.
    if (! (loadDefaultsFlag && loadFromFile (bankMode, true, false, getSettingsFile())))
        loadDefaults();

    if (applyFlag)
    {
        const juce::ScopedLock sl (lock);
        updateParametersFromProgram();
    }

    // A null entry means that nothing has been stored in that slot yet; selectStateSlot creates
    // the program when the slot is first left.
    for (int i = 0; i < numStateSlots; ++i)
        stateSlots.add (nullptr);

    currentStateSlot = 0;
}

PluginState::~PluginState()
{
    programs.clear();
    stateSlots.clear();
    releaseProgramClipboard();
}

//==============================================================================
void PluginState::updateProgramFromParameters()
{
    // Gathers the live steps into the current program. The other programs keep their stored steps,
    // apart from those of global parameters.
    const juce::ScopedLock sl (lock);

    auto* current = getProgram (currentProgram);
    if (current == nullptr)
        return;

    const int count = juce::jmin ((int) pluginParameters.size(), numValues);

    for (int i = 0; i < count; ++i)
    {
        auto* parameter = pluginParameters[(size_t) i];
        if (parameter == nullptr)
            continue;

        const auto step = parameter->getStepIndex();

        // A global parameter's step goes into every program. On a switch from program 2 to program
        // 5, program 5 therefore already holds the same step, and applying it leaves the parameter
        // where it was.
        if (parameter->isGlobal())
            for (auto* program : programs)
                program->setValue ((unsigned int) i, step);
        else
            current->setValue ((unsigned int) i, step);
    }
}

// Pushes the current program's steps into the parameters and returns true when at least one
// setStepIndex call returned true. False also covers the case without a current program.
bool PluginState::updateParametersFromProgram()
{
    const juce::ScopedLock sl (lock);

    auto* current = getProgram (currentProgram);
    if (current == nullptr)
        return false;

    bool anyChanged = false;

    for (size_t i = 0; i < pluginParameters.size(); ++i)
    {
        if (auto* parameter = pluginParameters[i])
        {
            const auto step = (int) i < numValues ? current->getValue ((unsigned int) i) : (juce::uint16) 0;
            // The call stands on the left of the || on purpose. With anyChanged first, the
            // parameters after the first changed one would no longer be set.
            anyChanged = parameter->setStepIndex (step) || anyChanged;
        }
    }

    return anyChanged;
}

// The pointer leads into the bank and stays owned by this state. The lock is released on return,
// so a caller reading the program should hold getLock(), as ProgramClipboard::copyFrom does.
PluginProgram* PluginState::getCurrentProgram()
{
    const juce::ScopedLock sl (lock);
    updateProgramFromParameters();
    return getProgram (currentProgram);
}

// Gives the bank's own array of pointers, with the current program brought up to date first; null
// when there are no programs. Entries 0 to numPrograms - 1 may be read.
PluginProgram* const* PluginState::getPrograms()
{
    const juce::ScopedLock sl (lock);
    updateProgramFromParameters();
    return numPrograms > 0 ? programs.begin() : nullptr;
}

// Does the range check for its callers: a negative index, or one from numPrograms upwards, gives
// null, which each of them tests. It takes no lock itself, and the callers here already hold it.
PluginProgram* PluginState::getProgram (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numPrograms) ? programs.getUnchecked (index) : nullptr;
}

// Overwrites the current program, texts included, and then sets the parameters from it. Global
// parameters are set as well, so the next gathering carries their new steps into all the other
// programs. A record with another value count returns false before anything changes.
bool PluginState::loadProgram (const PluginProgram& program)
{
    const juce::ScopedLock sl (lock);

    auto* current = getProgram (currentProgram);
    if (current == nullptr || ! current->copyFrom (program))
        return false;

    updateParametersFromProgram();
    return true;
}

void PluginState::setCurrentProgramIndex (int index)
{
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (index, numPrograms) || index == currentProgram)
        return;

    // The order matters. Edits must be gathered while currentProgram still names the old program;
    // after the index moves, the same call would write them over the newly chosen one.
    updateProgramFromParameters();
    currentProgram = index;
    updateParametersFromProgram();
}

int PluginState::getCurrentProgramIndex() const
{
    const juce::ScopedLock sl (lock);
    return currentProgram;
}

// The result points at the program's own buffer, not at a copy, so it shows a later rename and
// must not outlive the program. An index out of range gives null.
const char* PluginState::getProgramName (int index) const
{
    const juce::ScopedLock sl (lock);
    auto* program = getProgram (index);
    return program != nullptr ? program->getName() : nullptr;
}

void PluginState::setProgramName (int index, const char* name)
{
    const juce::ScopedLock sl (lock);
    if (auto* program = getProgram (index))
        program->setName (name);
}

const char* PluginState::getCurrentProgramName() const
{
    return getProgramName (getCurrentProgramIndex());
}

const char* PluginState::getCurrentProgramCategory() const
{
    const juce::ScopedLock sl (lock);
    auto* program = getProgram (currentProgram);
    return program != nullptr ? program->getCategory() : nullptr;
}

void PluginState::setCurrentProgramName (const char* name)
{
    const juce::ScopedLock sl (lock);
    if (auto* program = getProgram (currentProgram))
        program->setName (name);
}

void PluginState::setCurrentProgramCategory (const char* category)
{
    const juce::ScopedLock sl (lock);
    if (auto* program = getProgram (currentProgram))
        program->setCategory (category);
}

// Gives every program the name "Default" and default steps and goes back to program 0. The
// parameters are not touched, so the caller decides whether to apply the result.
void PluginState::setProgramsToDefaults()
{
    const juce::ScopedLock sl (lock);

    for (auto* program : programs)
    {
        program->setName ("Default");

        // Without a processor there are no parameters to ask for a default, so the values become
        // 0.
        if (processor == nullptr)
        {
            for (unsigned int i = 0; i < program->getNumValues(); ++i)
                program->setValue (i, 0);
            continue;
        }

        const int count = juce::jmin ((int) pluginParameters.size(), numValues);
        for (int i = 0; i < count; ++i)
            if (auto* parameter = pluginParameters[(size_t) i])
                program->setValue ((unsigned int) i, parameter->getDefaultStepIndex());
    }

    currentProgram = 0;
}

// The plain defaults go in first and the default bank is laid over them, so a program the bank
// text does not supply still has usable values. Returns true without a default bank. If the text
// cannot be parsed or is refused, the result is false and the plain defaults stay.
bool PluginState::loadDefaults()
{
    setProgramsToDefaults();

    if (defaultBank == nullptr)
        return true;

    auto xml = StateDocument::parseText (juce::String::fromUTF8 (defaultBank));
    if (xml == nullptr)
        return false;

    const juce::ScopedLock sl (lock);
    return loadFromXml (*xml, bankMode, false);
}

//==============================================================================
int PluginState::getGuiWidth() const
{
    const juce::ScopedLock sl (lock);
    return gui.width;
}

int PluginState::getGuiHeight() const
{
    const juce::ScopedLock sl (lock);
    return gui.height;
}

void PluginState::setGuiSize (int width, int height)
{
    const juce::ScopedLock sl (lock);
    gui.width = width;
    gui.height = height;
}

int PluginState::getGuiColourTheme() const
{
    const juce::ScopedLock sl (lock);
    return gui.colourTheme;
}

void PluginState::setGuiColourTheme (int theme)
{
    const juce::ScopedLock sl (lock);
    gui.colourTheme = theme;
}

bool PluginState::getGuiTooltip() const
{
    const juce::ScopedLock sl (lock);
    return gui.tooltip;
}

void PluginState::setGuiTooltip (bool shown)
{
    const juce::ScopedLock sl (lock);
    gui.tooltip = shown;
}

juce::uint8 PluginState::getGuiScaleMode() const
{
    const juce::ScopedLock sl (lock);
    return gui.scaleMode;
}

void PluginState::setGuiScaleMode (juce::uint8 mode)
{
    const juce::ScopedLock sl (lock);
    gui.scaleMode = mode;
}

// Width over height, so 900 by 600 gives 1.5. A height of 0 gives 1.0 instead of a division by
// zero.
double PluginState::getDefaultAspectRatio() const noexcept
{
    return defaultHeight != 0 ? (double) defaultWidth / (double) defaultHeight : 1.0;
}

float PluginState::getGuiScaleFactor (int margin, float heightFactor, bool allowLargeScales) const
{
    const juce::ScopedLock sl (lock);

    if (defaultWidth <= 0 || defaultHeight <= 0)
        return 1.0f;

    // The tighter direction decides, so the whole picture fits. For a default of 500 by 300, a
    // window of 3020 by 1510, margin 10 and heightFactor 1, the height gives 1500 / 300 = 5 and
    // the width 3000 / 500 = 6, so scale is 5.
    float scale = juce::jmin ((float) (gui.height - margin) * heightFactor / (float) defaultHeight,
                              (float) (gui.width - 2 * margin) / (float) defaultWidth);

    // Mode 2 softens enlargement only: 5 becomes about 2.24, while a scale of 1 or below stays as
    // it is. The root would otherwise enlarge small scales, 0.25 becoming 0.5.
    if (gui.scaleMode == 2 && scale > 1.0f)
        scale = std::sqrt (scale);

    // The cap comes after the root. In the example above, mode 2 gives 2.24 with large scales
    // allowed and 2 without; the other modes turn 5 into 4 or 2.
    return juce::jmin (scale, allowLargeScales ? 4.0f : 2.0f);
}

//==============================================================================
void PluginState::selectStateSlot (int index)
{
    if (index < 0 || index >= numStateSlots || index == currentStateSlot)
        return;

    // Leaving a slot stores the current program in it. On the first move from slot 0 to slot 1,
    // slot 0 receives the edited program, while slot 1 is still empty, so nothing is loaded and
    // editing goes on from the same values. Moving back stores those edits in slot 1 and loads
    // slot 0 again.
    auto* const* bank = getPrograms();
    if (bank != nullptr)
    {
        auto* current = bank[getCurrentProgramIndex()];

        // Created on the first departure, with this state's value count, so that copyFrom below
        // accepts the current program.
        if (stateSlots[currentStateSlot] == nullptr)
            stateSlots.set (currentStateSlot, new PluginProgram ((unsigned int) numValues));

        const juce::ScopedLock sl (lock);
        stateSlots[currentStateSlot]->copyFrom (*current);
    }

    currentStateSlot = index;

    // An empty slot leaves the current program and the parameters as they are.
    if (auto* slotProgram = stateSlots[index])
        loadProgram (*slotProgram);
}

void PluginState::nextStateSlot()
{
    if (numStateSlots < 2)
        return;

    // The remainder leads from the last slot back to slot 0.
    selectStateSlot ((currentStateSlot + 1) % numStateSlots);
}

bool PluginState::stateSlotHasProgram (int index) const
{
    return index >= 0 && index < numStateSlots && index < stateSlots.size() && stateSlots[index] != nullptr;
}

// Gives what was stored when the slot was last left. For the selected slot this can lag behind the
// current edits, which are stored only on the next change of slot.
const PluginProgram* PluginState::getStateSlotProgram (int index) const
{
    return stateSlotHasProgram (index) ? stateSlots[index] : nullptr;
}

//==============================================================================
void PluginState::copyProgramToClipboard()
{
    if (clipboard != nullptr)
        clipboard->copyFrom (*this);
}

void PluginState::pasteProgramFromClipboard()
{
    if (clipboard != nullptr)
        clipboard->pasteInto (this);
}

bool PluginState::clipboardHasProgram() const
{
    return clipboard != nullptr && clipboard->hasProgram();
}

//==============================================================================
bool PluginState::saveToXml (juce::XmlElement& root, int mode, bool withGuiPreferences)
{
    // Writes the programs as stored, without asking the parameters, so a caller that wants the
    // live values runs updateProgramFromParameters first. A false result can leave a partly filled
    // root.
    const juce::ScopedLock sl (lock);

    root.setAttribute ("manufacturerCode", manufacturerCode);
    root.setAttribute ("pluginCode", pluginCode);

    // With program 2 of 4 current, bankMode writes Program0 to Program3 and currentProgramMode
    // writes Program2, both with currentProgram="2". singleProgramMode writes a plain Program tag
    // and no index, so the document can be loaded into whichever program is current.
    if (mode != singleProgramMode)
        root.setAttribute ("currentProgram", currentProgram);

    bool result = true;

    if (mode == bankMode)
    {
        // The write stands before && result, so one failed program does not keep the later ones
        // from being written.
        for (int i = 0; i < numPrograms; ++i)
            result = writeProgramXml ("Program" + juce::String (i), root, i) && result;
    }
    else if (mode == currentProgramMode)
    {
        result = writeProgramXml ("Program" + juce::String (currentProgram), root, currentProgram);
    }
    else if (mode == singleProgramMode)
    {
        result = writeProgramXml ("Program", root, currentProgram);
    }

    if (withGuiPreferences)
        result = writeGuiPreferences ("GuiPreferences", root) && result;

    return result;
}

// Adds one child element with the two texts and a step index per parameter. Each step is stored
// under the parameter's ID, so reading it back does not depend on the order of the parameters.
bool PluginState::writeProgramXml (const juce::String& tag, juce::XmlElement& parent, int index)
{
    const juce::ScopedLock sl (lock);

    auto* program = getProgram (index);
    if (program == nullptr || tag.isEmpty())
        return false;

    auto* element = parent.createNewChildElement (tag);
    // textOf drops a character cut by the fixed buffer, so the attribute holds valid UTF-8.
    element->setAttribute ("Name", textOf (program->getName()));
    element->setAttribute ("Category", textOf (program->getCategory()));

    const int count = juce::jmin ((int) pluginParameters.size(), numValues);
    for (int i = 0; i < count; ++i)
        if (pluginParameters[(size_t) i] != nullptr && parameterIds[(size_t) i].isValid())
            element->setAttribute (parameterIds[(size_t) i], (int) program->getValue ((unsigned int) i));

    return true;
}

bool PluginState::writeGuiPreferences (const juce::String& tag, juce::XmlElement& parent)
{
    if (tag.isEmpty())
        return false;

    const juce::ScopedLock sl (lock);

    // An element already present is reused, so writing twice into one parent updates the
    // preferences instead of adding a second set.
    auto* element = findChildIgnoringCase (parent, tag);
    if (element == nullptr)
        element = parent.createNewChildElement (tag);

    element->setAttribute ("guiWidth", gui.width);
    element->setAttribute ("guiHeight", gui.height);
    element->setAttribute ("guiColourTheme", gui.colourTheme);
    element->setAttribute ("guiTooltip", gui.tooltip ? 1 : 0);

    if (gui.scaleMode != 0)
        element->setAttribute ("guiScaleMode", (int) gui.scaleMode);

    return true;
}

// On missing, the target is untouched. On valuesOnly, its steps were replaced but the element had
// no Name, so both texts stay. On complete, steps and texts were both taken. The caller passes a
// program with this state's value count.
PluginState::ReadResult PluginState::readProgramElement (const juce::XmlElement& parent,
                                                         const juce::String& tag,
                                                         PluginProgram& target) const
{
    if (tag.isEmpty())
        return ReadResult::missing;

    const auto* element = findChildIgnoringCase (parent, tag);
    if (element == nullptr)
        return ReadResult::missing;

    // Indexed access walks the attribute list from its start, so an element
    // with absurdly many attributes (a hostile document) is not read at all.
    if (element->getNumAttributes() > 2 * numValues + 4096)
        return ReadResult::missing;

    // One pass over the attribute list, then a lookup per parameter: a bank of
    // many programs of hundreds of parameters stays linear in its size.
    std::unordered_map<juce::String, const juce::String*> attributes;
    const int numAttributes = element->getNumAttributes();
    attributes.reserve ((size_t) numAttributes);
    // The map holds pointers to strings owned by the element, which stays unchanged while this
    // method runs. emplace keeps the first entry if a name occurs twice.
    for (int k = 0; k < numAttributes; ++k)
        attributes.emplace (element->getAttributeName (k), &element->getAttributeValue (k));

    const int count = juce::jmin ((int) pluginParameters.size(), numValues);

    for (int i = 0; i < count; ++i)
    {
        auto* parameter = pluginParameters[(size_t) i];

        if (parameter == nullptr)
        {
            target.setValue ((unsigned int) i, 0);
            continue;
        }

        const auto found = attributes.find (parameter->paramID);
        // A parameter the document does not mention gets its default step, not the target's
        // earlier one, so a document written before a parameter existed still gives a defined
        // result. IDs are matched with their letter case, unlike the element tags.
        target.setValue ((unsigned int) i, found != attributes.end() ? stepOf (readInteger (*found->second))
                                                                     : parameter->getDefaultStepIndex());
    }

    // Name decides whether the element counts as a full program; a missing Category alone only
    // gives an empty category.
    if (! element->hasAttribute ("Name"))
        return ReadResult::valuesOnly;

    target.setName (element->getStringAttribute ("Name").toRawUTF8());
    target.setCategory (element->getStringAttribute ("Category").toRawUTF8());
    return ReadResult::complete;
}

// Reads straight into the program of the bank, not into a staged copy as loadFromXml does, and
// returns true only for an element that has a Name.
bool PluginState::readProgramXml (const juce::String& tag, const juce::XmlElement& parent, int index)
{
    const juce::ScopedLock sl (lock);

    auto* program = getProgram (index);
    if (program == nullptr)
        return false;

    return readProgramElement (parent, tag, *program) == ReadResult::complete;
}

// Changes the caller's copy, not the gui field; loadFromXml takes the copy over once the document
// is accepted. Attributes that are absent leave the width, height, tooltip and scale mode of that
// copy alone.
void PluginState::readGuiPreferences (const juce::XmlElement& root, GuiPreferences& preferences) const
{
    // Without an element of its own, the preferences are looked for among the attributes of the
    // root.
    const auto* element = findChildIgnoringCase (root, "GuiPreferences");
    if (element == nullptr)
        element = &root;

    // Sizes are kept within what an editor can show; a theme outside the 33
    // themes keeps the current one.
    if (element->hasAttribute ("guiWidth"))
        preferences.width = juce::jlimit (getMinimumGuiWidth(), getMaximumGuiWidth(),
                                          readIntegerAttribute (*element, "guiWidth", preferences.width));

    if (element->hasAttribute ("guiHeight"))
        preferences.height = juce::jlimit (getMinimumGuiHeight(), getMaximumGuiHeight(),
                                           readIntegerAttribute (*element, "guiHeight", preferences.height));

    const int theme = readIntegerAttribute (*element, "guiColourTheme", preferences.colourTheme);
    if (theme >= 0 && theme <= 32)
        preferences.colourTheme = theme;

    if (element->hasAttribute ("guiTooltip"))
        preferences.tooltip = element->getBoolAttribute ("guiTooltip");

    if (element->hasAttribute ("guiScaleMode"))
        preferences.scaleMode = (juce::uint8) readIntegerAttribute (*element, "guiScaleMode", 0);
}

bool PluginState::loadFromXml (const juce::XmlElement& root, int mode, bool withGuiPreferences)
{
    const juce::ScopedLock sl (lock);

    // A document carrying another manufacturer or plug-in code is refused before any of its
    // programs is looked at.
    if (readIntegerAttribute (root, "manufacturerCode", -1) != manufacturerCode
        || readIntegerAttribute (root, "pluginCode", -1) != pluginCode)
        return false;

    int newCurrentProgram = currentProgram;

    if (mode != singleProgramMode)
    {
        // In currentProgramMode the index also names the program to read: currentProgram="5" loads
        // the element Program5 into program 5 and makes it current. An index outside the bank
        // refuses the document. singleProgramMode keeps the present index.
        newCurrentProgram = readIntegerAttribute (root, "currentProgram", -1);
        if (! juce::isPositiveAndBelow (newCurrentProgram, numPrograms))
            return false;
    }

    // Everything is read into copies first and taken over only when the whole
    // document is accepted.
    std::vector<std::pair<int, PluginProgram>> staged;

    if (mode == bankMode)
    {
        if (numPrograms == 0)
            return false;

        bool anyComplete = false;

        for (int i = 0; i < numPrograms; ++i)
        {
            // The copy starts from the existing program, so an element without a Name changes the
            // steps and keeps the old texts.
            PluginProgram copy (*programs.getUnchecked (i));
            const auto result = readProgramElement (root, "Program" + juce::String (i), copy);

            // A program missing from the document is not staged and keeps its present content.
            // With Program0 and Program2 in a bank of three, program 1 stays as it was.
            if (result != ReadResult::missing)
                staged.emplace_back (i, std::move (copy));

            anyComplete = anyComplete || result == ReadResult::complete;
        }

        // One complete program is enough to accept a bank; elements without a Name are then taken
        // over too. With none complete, nothing has been changed yet.
        if (! anyComplete)
            return false;
    }
    else if (mode == currentProgramMode || mode == singleProgramMode)
    {
        auto* target = getProgram (newCurrentProgram);
        if (target == nullptr)
            return false;

        PluginProgram copy (*target);
        const auto tag = mode == currentProgramMode ? "Program" + juce::String (newCurrentProgram)
                                                    : juce::String ("Program");

        // With only one program to read, valuesOnly is not enough: the element must have a Name.
        if (readProgramElement (root, tag, copy) != ReadResult::complete)
            return false;

        staged.emplace_back (newCurrentProgram, std::move (copy));
    }

    auto preferences = gui;
    if (withGuiPreferences)
        readGuiPreferences (root, preferences);

    // From here on nothing can fail: each staged program began as a copy of the one it now
    // replaces, so the value counts agree and copyFrom accepts it.
    for (auto& [index, program] : staged)
        programs.getUnchecked (index)->copyFrom (program);

    currentProgram = newCurrentProgram;
    gui = preferences;
    return true;
}

//==============================================================================
bool PluginState::getStateInformation (juce::MemoryBlock& destination)
{
    const juce::ScopedLock sl (lock);

    if (numPrograms == 0)
        return false;

    // Parameters can have moved since the last gathering, so without this call the chunk would
    // hold outdated steps for the current program.
    updateProgramFromParameters();

    juce::XmlElement root ("AllData");
    if (! saveToXml (root, bankMode, true))
        return false;

    return compressXmlToBlock (root, destination);
}

// As getStateInformation, but with the current program alone, under the tag ProgramData. Its index
// is stored with it, so loading the chunk puts the program back at the same place in the bank.
bool PluginState::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    const juce::ScopedLock sl (lock);

    if (numPrograms == 0)
        return false;

    updateProgramFromParameters();

    juce::XmlElement root ("ProgramData");
    if (! saveToXml (root, currentProgramMode, true))
        return false;

    return compressXmlToBlock (root, destination);
}

// Common path of the three chunk readers. With an expectedTag the root must carry that tag and the
// given mode is used; with null the root's tag picks the mode. Tags are compared without regard to
// case.
bool PluginState::loadChunk (const void* data, int size, const char* expectedTag, int mode)
{
    if (numPrograms == 0 || data == nullptr || size <= 0)
        return false;

    const juce::ScopedLock sl (lock);

    auto xml = getXmlFromStateChunk (data, size);
    if (xml == nullptr)
        return false;

    if (expectedTag != nullptr)
    {
        if (! xml->getTagName().equalsIgnoreCase (expectedTag))
            return false;
    }
    else if (xml->getTagName().equalsIgnoreCase ("AllData"))
    {
        mode = bankMode;
    }
    else if (xml->getTagName().equalsIgnoreCase ("ProgramData"))
    {
        mode = currentProgramMode;
    }
    else
    {
        // Another root tag, such as the "kvx" of saved files, is read as a single program, so the
        // document must contain a Program element to be accepted.
        mode = singleProgramMode;
    }

    if (! loadFromXml (*xml, mode, true))
        return false;

    // loadFromXml has changed the programs only. The parameters must follow before anything
    // gathers them, or their old steps would replace the loaded program.
    updateParametersFromProgram();
    return true;
}

bool PluginState::setStateInformation (const void* data, int size)
{
    return loadChunk (data, size, "AllData", bankMode);
}

bool PluginState::setCurrentProgramStateInformation (const void* data, int size)
{
    return loadChunk (data, size, "ProgramData", currentProgramMode);
}

// Accepts a bank, a current program or a single program, whichever the chunk turns out to hold.
bool PluginState::loadStateChunk (const void* data, int size)
{
    return loadChunk (data, size, nullptr, bankMode);
}

//==============================================================================
bool PluginState::loadFromFile (int mode, bool withGuiPreferences, bool apply, const juce::File& file)
{
    const juce::ScopedLock sl (lock);

    if (numPrograms == 0 || ! file.existsAsFile())
        return false;

    auto xml = StateDocument::parseFile (file);
    if (xml == nullptr || ! loadFromXml (*xml, mode, withGuiPreferences))
        return false;

    // Without apply the parameters still hold the old values, and the caller has to push the
    // program out itself, as the constructor does under applyFlag.
    if (apply)
        updateParametersFromProgram();

    return true;
}

bool PluginState::loadFromFileApplying (int mode, bool withGuiPreferences, const juce::File& file)
{
    return loadFromFile (mode, withGuiPreferences, true, file);
}

// Creates the folder when needed, which makes the first save into a new folder possible; an
// existing folder counts as success.
bool PluginState::writeDocument (const juce::XmlElement& document, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    return StateDocument::writeToFile (document, file);
}

// Holds both locks from gathering to writing, so the parameters are gathered and the document is
// written as one step for other users of either lock. A default File is refused before anything is
// gathered.
bool PluginState::saveToFile (int mode, bool withGuiPreferences, const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    if (file == juce::File())
        return false;

    updateProgramFromParameters();

    juce::XmlElement root ("kvx");
    if (! saveToXml (root, mode, withGuiPreferences))
        return false;

    return writeDocument (root, file);
}

// Stricter about its target than saveToFile: the folder must already exist and the target must not
// be a folder itself. GUI preferences are left out whatever the second argument says.
bool PluginState::exportToFile (int mode, bool, const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    updateProgramFromParameters();

    juce::XmlElement root ("kvx");
    if (! saveToXml (root, mode, false))
        return false;

    return StateDocument::writeToFile (root, file);
}

bool PluginState::loadFromUrl (int mode, const juce::URL& url)
{
    if (url.toString (false).isEmpty())
        return false;

    // Read before taking the lock: a slow server must not block the host.
    std::unique_ptr<juce::InputStream> in (url.createInputStream (
        juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
            .withConnectionTimeoutMs (10000)
            .withNumRedirectsToFollow (5)));

    if (in == nullptr)
        return false;

    juce::MemoryBlock bytes;
    // Reads at most one byte beyond the limit. A longer reply therefore arrives with more than
    // maxStateDocumentBytes and can be told from one that just fits, without reading it to its
    // end.
    in->readIntoMemoryBlock (bytes, (juce::pointer_sized_int) StateDocument::maxStateDocumentBytes + 1);

    auto xml = StateDocument::parseBytes (bytes.getData(), bytes.getSize());
    if (xml == nullptr)
        return false;

    // Locked only now, with the document parsed, so the lock covers just the change of programs
    // and parameters. The GUI preferences of the document are ignored.
    const juce::ScopedLock sl (lock);

    if (! loadFromXml (*xml, mode, false))
        return false;

    updateParametersFromProgram();
    return true;
}

// Returns true when no settings file exists, since there is then nothing to remove; false means
// that an existing file could not be deleted.
bool PluginState::deleteSettingsFile()
{
    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    const auto file = getSettingsFile();
    if (file.existsAsFile())
        return file.deleteFile();

    return true;
}

// Rewrites the document under its new path, with a new name and category where these are not
// empty. Changes are made to the parsed document, so a failure before writing leaves the old file
// as it was.
bool PluginState::renameProgramFile (const juce::File& oldFile, const juce::File& newFile,
                                     const juce::String& category, const juce::String& name,
                                     bool, bool deleteOld)
{
    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    const auto oldPath = oldFile.getFullPathName();
    const auto newPath = newFile.getFullPathName();

    // The same path counts as done, without reading or writing the file.
    if (oldPath == newPath)
        return true;

    auto document = StateDocument::parseFile (oldFile);
    if (document == nullptr)
        return false;

    // Only documents with a Program element qualify, as singleProgramMode writes them; a bank with
    // Program0, Program1 and so on is refused.
    auto* program = findChildIgnoringCase (*document, "Program");
    if (program == nullptr)
        return false;

    if (name.isNotEmpty())
        program->setAttribute ("Name", name);

    if (category.isNotEmpty())
        program->setAttribute ("Category", category);

    if (! newFile.getParentDirectory().createDirectory())
        return false;

    if (! oldPath.equalsIgnoreCase (newPath))
    {
        // The new file is written before the old one is deleted, so a failed write leaves the
        // program under its old path.
        if (! StateDocument::writeToFile (*document, newFile))
            return false;

        if (deleteOld)
            oldFile.deleteFile();
    }
    else
    {
        // A change of letter case only: on a file system that ignores case the
        // two paths are one file, so the old one is moved out of the way first
        // and brought back if the new one cannot be written.
        const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getChildFile (oldFile.getFileNameWithoutExtension() + "_tmp_"
                                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                                  + ".xml");

        // If the old file cannot be moved aside, nothing has been written yet and it is still in
        // its place.
        if (! oldFile.moveFileTo (temporary))
            return false;

        if (! StateDocument::writeToFile (*document, newFile))
        {
            temporary.moveFileTo (oldFile);
            return false;
        }

        temporary.deleteFile();
    }

    // Comes last, because the old folder may have lost its last program only through the steps
    // above.
    removeFolderIfItHoldsNoPrograms (oldFile.getParentDirectory());
    return true;
}

bool PluginState::setProgramFileCategory (const juce::File& file, const juce::String& category)
{
    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    if (! file.existsAsFile())
        return false;

    auto document = StateDocument::parseFile (file);
    if (document == nullptr)
        return false;

    auto* program = findChildIgnoringCase (*document, "Program");
    if (program == nullptr)
        return false;

    // The file already has this category, so it is left alone and the call still succeeds.
    if (program->getStringAttribute ("Category") == category)
        return true;

    program->setAttribute ("Category", category);
    return StateDocument::writeToFile (*document, file);
}

bool PluginState::deleteProgramFile (const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    // Anything without the xml extension is refused, so this method cannot remove the text files
    // kept beside the programs, such as factoryversion.txt.
    if (! file.existsAsFile() || ! file.hasFileExtension ("xml"))
        return false;

    if (! file.deleteFile())
        return false;

    // Runs after the deletion, so that the deleted file no longer counts as a program of its
    // folder.
    removeFolderIfItHoldsNoPrograms (file.getParentDirectory());
    return true;
}

//==============================================================================
bool PluginState::hasFactoryContent() const noexcept
{
    // Either source is enough: an archive with data in it or a default bank. The constructor sets
    // the size to 0 for a null archive or a negative size.
    return (factoryZip != nullptr && factoryZipSize != 0) || defaultBank != nullptr;
}

// Returns -1 when there was nothing to do: no content, no programs folder, or files that are
// already up to date. Otherwise it returns the number of files written, which can be 0 if all of
// them failed.
int PluginState::installFactoryPresets (bool forceInstall)
{
    if (! hasFactoryContent())
        return -1;

    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    const auto programsFolder = getProgramsFolder();
    if (programsFolder == juce::File())
        return -1;

    const auto versionFile = programsFolder.getChildFile ("factoryversion.txt");
    bool needed = forceInstall || ! versionFile.existsAsFile();

    if (! needed)
    {
        juce::FileInputStream in (versionFile);
        const auto text = in.openedOk() ? in.readString().substring (0, 64) : juce::String();
        // Only an earlier version triggers an installation, so starting the same build again, or
        // an older one, leaves the files alone. Text that is no date gives the epoch and therefore
        // installs again.
        needed = juce::Time::fromISO8601 (text.trim()) < factoryBuildTime;
    }

    if (! needed)
        return -1;

    // Collects the failures of both installers, apart from the count of files written; even one
    // keeps the version file from being updated.
    int failures = 0;
    const int written = installFactoryArchive (factoryZip, factoryZipSize, programsFolder, &failures)
                        + installDefaultBankFiles (&failures);

    // The version is written only after everything was installed, so an
    // installation that failed (a full disk, a file where a folder belongs) is
    // tried again at the next start instead of counting as done.
    if (failures == 0 && programsFolder.createDirectory())
    {
        const auto text = factoryBuildTime.toISO8601 (true);
        StateDocument::writeBytesToFile (text.toRawUTF8(), text.getNumBytesAsUTF8(), versionFile);
    }

    return written;
}

// Writes each named program of the default bank as a file of its own. The caller may already hold
// both locks, as installFactoryPresets does, so they have to allow nesting. Failures are added to
// the caller's counter, not assigned, and a null pointer is accepted.
int PluginState::installDefaultBankFiles (int* failures)
{
    int failed = 0;

    const juce::ScopedLock sl (lock);
    const ProgramFileLock::ScopedLock fl (fileLock);

    const auto factoryFolder = getProgramsFolder().getChildFile ("Factory");
    // Without a programs folder nothing is written and no failure is counted.
    if (getProgramsFolder() == juce::File())
        return 0;

    int written = 0;

    if (defaultBank != nullptr)
    {
        if (auto bank = StateDocument::parseText (juce::String::fromUTF8 (defaultBank)))
        {
            const auto presetsFolder = factoryFolder.getChildFile ("Presets");
            if (! presetsFolder.createDirectory())
                ++failed;

            for (int i = 0; i < numPrograms; ++i)
            {
                // Bank entries without an element or without a name are passed over and do not
                // count as failures.
                const auto* element = findChildIgnoringCase (*bank, "Program" + juce::String (i));
                if (element == nullptr)
                    continue;

                const auto name = element->getStringAttribute ("Name");
                if (name.isEmpty())
                    continue;

                // A name is a file name here, never a path.
                const auto target = presetsFolder.getChildFile (name).withFileExtension (".xml");
                // A name such as "Bass/Sub" would land in a subfolder Bass, and "../Sub" one level
                // up. In both cases the parent differs from presetsFolder and the program is
                // skipped.
                if (target.getParentDirectory() != presetsFolder)
                    continue;

                juce::XmlElement document ("kvx");
                document.setAttribute ("manufacturerCode", manufacturerCode);
                document.setAttribute ("pluginCode", pluginCode);

                // A copy is needed because the bank owns its element and the new document takes
                // ownership of whatever is added to it. The tag changes from, say, Program3 to
                // Program, the one singleProgramMode looks for.
                auto* program = new juce::XmlElement (*element);
                program->setTagName ("Program");
                document.addChildElement (program);

                if (StateDocument::writeToFile (document, target))
                    ++written;
                else
                    ++failed;
            }
        }
    }

    // Made even without a default bank; create() also makes missing parent folders. An existing
    // file is kept, and only a failed creation counts as a failure.
    const auto lockFile = factoryFolder.getChildFile ("factorylock.txt");
    if (! lockFile.existsAsFile() && ! lockFile.create())
        ++failed;

    if (failures != nullptr)
        *failures += failed;

    return written;
}
