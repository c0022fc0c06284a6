#include "ProgramManager.h"

#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>

namespace
{
const juce::String protectedTitle ("Protected content");
const juce::String factoryText ("Factory libraries cannot be edited.");
const juce::String libraryIssueTitle ("Library name issue");
const juce::String libraryIssueText ("Library name already exists; please use a unique name");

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
    out.flush();
    data.setSize (out.getDataSize());
    return data;
}
} // namespace

//==============================================================================
ProgramManager::ProgramManager (juce::Component* editorToUse, PluginTitleBar* titleBarToUse, PluginState* stateToUse,
                                juce::uint8 modeToUse, int u)
    : TablePopupWindow (u)
    , editor (editorToUse)
    , titleBar (titleBarToUse)
    , state (stateToUse)
    , mode (modeToUse)
    , revertProgram (stateToUse != nullptr ? (unsigned int) stateToUse->getNumValues() : 0u)
{
    programsFolder = ::getProgramsFolder();
    if (programsFolder.getFullPathName().isEmpty() || ! programsFolder.isDirectory())
        programsFolder.createDirectory();

    if (state != nullptr)
        if (auto* current = state->getCurrentProgram())
            revertProgram.copyFrom (*current);

    okButton = makeTextButton (mode == saveMode ? "Exit" : "OK", "Close this window", [this]
                               { closeWindow(); });
    cancelButton = makeTextButton ("Cancel", "Close this window and revert to the program prior to opening the program browser",
                                   [this]
                                   { revertAndClose(); });
    deleteButton = makeTextButton ("Delete", "Delete the currently selected program", [this]
                                   { confirmDeleteProgram(); });
    nameButton = makeTextButton ("Name", "Rename the currently selected program", [this]
                                 {
        if (mainTable.getCurrentRowId() >= 0)
            mainTable.editCell (mainTable.getCurrentRowId(), 3); });
    categoryButton = makeTextButton ("Category", "Change the category of the currently selected program", [this]
                                     {
        if (mainTable.getCurrentRowId() >= 0)
            mainTable.editCell (mainTable.getCurrentRowId(), 2); });

    auto makeStepButton = [this] (juce::uint8 symbol, const juce::String& tooltip, int step)
    {
        auto button = std::make_unique<CustomToggleButton> (juce::String(), symbol);
        button->setBackgroundMode (BackgroundMode::always);
        button->setClickingTogglesState (false);
        button->setOpaque (false);
        button->setBufferedToImage (true);
        button->setTooltip (tooltip);
        button->onClick = [this, step]
        { stepProgram (step); };
        addAndMakeVisible (*button);
        return button;
    };

    upButton = makeStepButton (SymbolStyle::triangleUp, "Move up one program", -1);
    downButton = makeStepButton (SymbolStyle::triangleDown, "Move down one program", 1);
    libraryButton = makeTextButton ("Library", "Rename the library of the currently selected program", [this]
                                    {
        if (mainTable.getCurrentRowId() >= 0)
            mainTable.editCell (mainTable.getCurrentRowId(), 1); });
    exportButton = makeTextButton ("Export", "Export all currently visible programs as a zip file", [this]
                                   { exportPrograms(); });
    importButton = makeTextButton ("Import", "Import programs as a zip file", [this]
                                   { importPrograms(); });
    removeButton = makeTextButton ("Remove", "Delete all currently visible programs", [this]
                                   { confirmDeleteVisible(); });

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, this);
    resizer->addMouseListener (this, false);
    addAndMakeVisible (*resizer);

    juce::File exactPath, savePath;

    if (mode == saveMode && state != nullptr)
    {
        const auto name = sanitiseName (juce::String::fromUTF8 (state->getCurrentProgramName() != nullptr ? state->getCurrentProgramName() : ""));
        const auto category = juce::String::fromUTF8 (state->getCurrentProgramCategory() != nullptr ? state->getCurrentProgramCategory() : "");
        exactPath = makeProgramFilePath ("User", category, name, true);
        savePath = makeProgramFilePath ("User", category, name, false);

        if (state->getNumPrograms() > 0)
            state->saveToFile (PluginState::singleProgramMode, false, savePath);
    }

    addColumn (1, "Library");
    addColumn (2, "Category");
    addColumn (3, "Name");
    scanPrograms();
    sortMainTable();
    enableFilterTable1 ("Library");
    enableFilterTable2 ("Category");
    mainTable.setRowsDraggable (true);
    setTitle (mode == saveMode ? "Save user program" : "Load program");

    if (mode == saveMode)
    {
        selectRowsOfFile (savePath);
        applyFilter();
        updateFilterTable2Rows();
    }

    dragger = std::make_unique<juce::ComponentDragger>();
    setAlwaysOnTop (true);

    if (editor != nullptr)
    {
        editor->addAndMakeVisible (this);
        editor->addComponentListener (this);
    }

    lookAndFeelChanged();

    if (editor != nullptr)
        componentMovedOrResized (*editor, false, true);

    updateButtonStates();

    if (mode == saveMode && state != nullptr && ! savePath.getFullPathName().equalsIgnoreCase (exactPath.getFullPathName()))
    {
        auto& box = showMessage ("Program '" + exactPath.getFileNameWithoutExtension() + "' already exists",
                                 "Click OK to overwrite the existing file, or \r\nclick cancel to keep a copy", true, {}, true);

        box.onOk = [this, savePath, exactPath]
        {
            state->renameProgramFile (savePath, exactPath, exactPath.getParentDirectory().getFileName(),
                                      exactPath.getFileNameWithoutExtension(), false, true);
            scanPrograms();
            sortMainTable();
            selectRowsOfFile (exactPath);
            applyFilter();
            updateFilterTable2Rows();
            updateButtonStates();
            state->setCurrentProgramName (exactPath.getFileNameWithoutExtension().toRawUTF8());
            state->setCurrentProgramCategory (exactPath.getParentDirectory().getFileName().toRawUTF8());
            refreshTitleBar();
            setEnabled (true);
        };

        box.onCancel = [this, savePath]
        {
            state->setCurrentProgramName (savePath.getFileNameWithoutExtension().toRawUTF8());
            state->setCurrentProgramCategory (savePath.getParentDirectory().getFileName().toRawUTF8());
            refreshTitleBar();
            setEnabled (true);
        };
    }
}

ProgramManager::~ProgramManager()
{
    if (messageBox != nullptr)
        messageBox->removeComponentListener (this);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    if (editor != nullptr)
        editor->removeComponentListener (this);

    if (resizer != nullptr)
        resizer->removeMouseListener (this);

    fileChooser.reset();
    dragger.reset();
    resizer.reset();
    okButton.reset();
    cancelButton.reset();
    deleteButton.reset();
    nameButton.reset();
    categoryButton.reset();
    upButton.reset();
    downButton.reset();
    libraryButton.reset();
    exportButton.reset();
    importButton.reset();
    removeButton.reset();
    messageBox.reset();
}

std::unique_ptr<PluginParameterTextButton> ProgramManager::makeTextButton (const juce::String& text, const juce::String& tooltip,
                                                                           std::function<void()> action)
{
    auto button = std::make_unique<PluginParameterTextButton> (text);
    button->setOpaque (false);
    button->setBufferedToImage (true);
    button->setTooltip (tooltip);
    button->onClick = std::move (action);
    addAndMakeVisible (*button);
    return button;
}

//==============================================================================
MessageBox& ProgramManager::showMessage (const juce::String& boxTitle, const juce::String& text, bool hasCancel,
                                         const juce::String& thirdButton, bool disablesWindow)
{
    // The previous box goes first, so that its going cannot enable the window
    // that the next one disables.
    if (messageBox != nullptr)
    {
        messageBox->removeComponentListener (this);
        const bool wasDisabling = messageBoxDisablesWindow;
        messageBox.reset();

        if (wasDisabling)
            setEnabled (true);
    }

    auto* parent = editor != nullptr ? editor : static_cast<juce::Component*> (this);
    messageTitle = boxTitle;
    messageText = text;
    messageBox = std::make_unique<MessageBox> (boxTitle, text, getSizeUnit(), parent, hasCancel, thirdButton);
    messageBoxDisablesWindow = disablesWindow;
    messageBox->addComponentListener (this);

    if (disablesWindow)
        setEnabled (false);

    return *messageBox;
}

void ProgramManager::messageBoxGone (juce::Component& box)
{
    box.removeComponentListener (this);

    if (messageBoxDisablesWindow)
    {
        messageBoxDisablesWindow = false;
        setEnabled (true);
    }
}

void ProgramManager::componentParentHierarchyChanged (juce::Component& component)
{
    if (&component == messageBox.get() && component.getParentComponent() == nullptr)
        messageBoxGone (component);
}

void ProgramManager::componentBeingDeleted (juce::Component& component)
{
    if (&component == messageBox.get())
        messageBoxGone (component);
    else if (&component == editor)
        editor = nullptr;
}

void ProgramManager::refreshTitleBar()
{
    if (onPresetNamesChanged)
        onPresetNamesChanged();
}

//==============================================================================
void ProgramManager::reopen()
{
    if (editor == nullptr)
        return;

    if (state != nullptr)
        if (auto* current = state->getCurrentProgram())
            revertProgram.copyFrom (*current);

    setAlpha (1.0f);
    setAlwaysOnTop (true);
    setVisible (true);

    if (getParentComponent() == nullptr)
    {
        editor->addAndMakeVisible (this);
        editor->removeComponentListener (this);
        editor->addComponentListener (this);
    }

    updateButtonStates();
    lookAndFeelChanged();
    resized();
}

juce::File ProgramManager::fileFor (const juce::String& library, const juce::String& category, const juce::String& name) const
{
    return programsFolder.getChildFile (library).getChildFile (category).getChildFile (name + ".xml");
}

juce::File ProgramManager::getFileOfRow (int rowId) const
{
    const auto library = mainTable.getCellText (rowId, 1);
    const auto category = mainTable.getCellText (rowId, 2);
    const auto name = mainTable.getCellText (rowId, 3);

    if (rowId < 0 || library.isEmpty() || category.isEmpty() || name.isEmpty())
        return {};

    return fileFor (library, category, name);
}

void ProgramManager::loadSelectedProgram()
{
    const int rowId = mainTable.getCurrentRowId();
    if (rowId < 0 || state == nullptr)
        return;

    const auto file = getFileOfRow (rowId);

    if (file != juce::File() && state->loadFromFile (PluginState::singleProgramMode, false, true, file))
    {
        const char* category = state->getCurrentProgramCategory();
        if (category == nullptr || *category == 0)
            state->setCurrentProgramCategory (mainTable.getCellText (rowId, 2).toRawUTF8());

        refreshTitleBar();

        if (onConfirm)
            onConfirm();
    }
    else
    {
        showMessage ("Load error", "Could not load this program");
    }
}

juce::String ProgramManager::getFilterLibrary() const
{
    const int id = filterTable1.getCurrentRowId();
    return id >= 0 ? filterTable1.getCellText (id, 1) : juce::String();
}

void ProgramManager::updateButtonStates()
{
    const int id = mainTable.getCurrentRowId();
    const bool shown = id >= 0 && mainTable.isRowVisible (id);
    const bool editable = isLibraryEditable (mainTable.getCellText (id, 1));
    const bool filterEditable = isLibraryEditable (getFilterLibrary());
    const bool anyShown = mainTable.getNumRows() > 0;

    deleteButton->setEnabled (shown && editable);
    categoryButton->setEnabled (shown);
    libraryButton->setEnabled (shown);
    exportButton->setEnabled (anyShown && filterEditable);
    removeButton->setEnabled (anyShown && filterEditable);
}

void ProgramManager::stepProgram (int step)
{
    const int before = mainTable.getCurrentRowId();

    if (mainTable.selectRowRelative (step) && mainTable.getCurrentRowId() != before)
        loadSelectedProgram();

    updateButtonStates();
}

void ProgramManager::revertAndClose()
{
    if (state != nullptr)
        state->loadProgram (revertProgram);

    refreshTitleBar();
    TablePopupWindow::closeWindow();
}

//==============================================================================
juce::Array<juce::File> ProgramManager::listSorted (const juce::File& folder, int whatToFind, const juce::String& pattern)
{
    auto files = folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false, pattern);

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               {
        const auto nameA = a.getFileName();
        const auto nameB = b.getFileName();
        const int folded = nameA.compareIgnoreCase (nameB);
        return folded != 0 ? folded < 0 : nameA.compare (nameB) < 0; });

    return files;
}

void ProgramManager::scanPrograms()
{
    mainTable.clearRows();
    int k = 0;

    for (auto& library : listSorted (programsFolder, juce::File::findDirectories))
    {
        for (auto& category : listSorted (library, juce::File::findDirectories))
        {
            for (auto& file : listSorted (category, juce::File::findFiles, "*.xml"))
            {
                mainTable.setCell (k, k, 1, library.getFileName());
                mainTable.setCell (k, k, 2, category.getFileName());
                mainTable.setCell (k, k, 3, file.getFileNameWithoutExtension());
                ++k;
            }
        }
    }

    mainTable.updateContent();
}

bool ProgramManager::isLibraryEditable (const juce::String& name) const
{
    // Only a plain folder name can be tested against the folder on disk.
    if (name.isEmpty() || name.equalsIgnoreCase ("factory") || isAll (name)
        || name.containsAnyOf ("/\\") || name == "." || name == "..")
        return false;

    return ! programsFolder.getChildFile (name).getChildFile ("factorylock.txt").existsAsFile();
}

juce::String ProgramManager::sanitiseName (const juce::String& text)
{
    auto name = juce::File::createLegalFileName (text);

    while (name.startsWithChar ('.'))
        name = name.substring (1);

    if (name.isEmpty())
        return "Default";

    return name.substring (0, 1).toUpperCase() + name.substring (1);
}

juce::File ProgramManager::findChildFolderIgnoringCase (const juce::File& parent, const juce::String& name)
{
    for (auto& folder : listSorted (parent, juce::File::findDirectories))
        if (folder.getFileName().equalsIgnoreCase (name))
            return folder;

    return parent.getChildFile (name);
}

juce::File ProgramManager::makeProgramFilePath (const juce::String& library, const juce::String& category,
                                                const juce::String& name, bool overwrite) const
{
    const auto folder = findChildFolderIgnoringCase (findChildFolderIgnoringCase (programsFolder, sanitiseName (library)),
                                                     sanitiseName (category));
    auto path = folder.getChildFile (sanitiseName (name) + ".xml");

    if (! overwrite)
        while (isNameTaken (path))
            path = folder.getChildFile (path.getFileNameWithoutExtension() + "_copy.xml");

    return path;
}

bool ProgramManager::holdsProgramFiles (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles, "*.xml") > 0
           || ! folder.findChildFiles (juce::File::findFiles, true, "*.xml").isEmpty();
}

bool ProgramManager::isNameTaken (const juce::File& path)
{
    const auto parent = path.getParentDirectory();

    // A folder that exists under another letter case counts as this one, as it
    // would on a file system that ignores case.
    if (path.isDirectory() || (! path.hasFileExtension ("xml") && findChildFolderIgnoringCase (parent, path.getFileName()).isDirectory()))
    {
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

void ProgramManager::selectRowsOfFile (const juce::File& file)
{
    const auto library = file.getParentDirectory().getParentDirectory().getFileName();
    const auto category = file.getParentDirectory().getFileName();

    mainTable.setCurrentRowId (mainTable.findRow ({ 1, 2, 3 }, { library, category, file.getFileNameWithoutExtension() }));
    filterTable1.setCurrentRowId (filterTable1.findRow ({ 1 }, { library }));
    filterTable2.setCurrentRowId (filterTable2.findRow ({ 2 }, { category }));
}

//==============================================================================
void ProgramManager::closeWindow()
{
    TablePopupWindow::closeWindow();
}

void ProgramManager::confirmAndClose()
{
    juce::Component::SafePointer<ProgramManager> safeThis (this);

    if (mode == loadMode && onConfirm)
        onConfirm();

    if (safeThis != nullptr)
        closeWindow();
}

void ProgramManager::tableReturnKeyPressed (TableComponent& table)
{
    TablePopupWindow::tableReturnKeyPressed (table);

    if (&table == &mainTable)
        loadSelectedProgram();

    updateButtonStates();
}

void ProgramManager::tableCellClicked (TableComponent& table, int rowNumber, int columnId, const juce::MouseEvent& e)
{
    TablePopupWindow::tableCellClicked (table, rowNumber, columnId, e);

    if (&table == &mainTable)
        loadSelectedProgram();

    updateButtonStates();
}

void ProgramManager::tableCellDoubleClicked (TableComponent& table, int rowNumber, int columnId, const juce::MouseEvent&)
{
    const int rowId = table.getRowIdAt (rowNumber);

    if (&table == &mainTable)
    {
        mainTable.editCell (rowId, columnId);
    }
    else if (&table == &filterTable1)
    {
        if (isLibraryEditable (filterTable1.getCellText (rowId, 1)))
            filterTable1.editCell (rowId, 1);
        else
            showMessage (protectedTitle, factoryText);
    }
    else if (&table == &filterTable2)
    {
        if (isLibraryEditable (getFilterLibrary()))
            filterTable2.editCell (rowId, 2);
        else
            showMessage (protectedTitle, factoryText);
    }

    updateButtonStates();
}

void ProgramManager::tableCellTextChanged (TableComponent& table, int rowId, int columnId,
                                           const juce::String& oldText, const juce::String& newText)
{
    if (newText == oldText)
        return;

    if (&table == &mainTable)
        changeMainCell (rowId, columnId, oldText, newText);
    else if (&table == &filterTable1)
        renameLibrary (rowId, oldText, newText);
    else if (&table == &filterTable2)
        renameCategory (rowId, oldText, newText);
}

void ProgramManager::changeMainCell (int rowId, int columnId, const juce::String& oldText, const juce::String& newText)
{
    auto restore = [&]
    { mainTable.setCellText (rowId, columnId, oldText); };

    if (state == nullptr || columnId < 1 || columnId > 3)
    {
        restore();
        return;
    }

    // The protection test sees the folder the text would land in, not the raw text.
    const auto newLibraryFolder = columnId == 1 ? findChildFolderIgnoringCase (programsFolder, sanitiseName (newText)).getFileName()
                                                : juce::String();

    if (newText.isEmpty()
        || (columnId == 1 && (newText.equalsIgnoreCase ("factory") || ! isLibraryEditable (newLibraryFolder)))
        || (columnId <= 2 && (isAll (newText) || isAll (oldText) || isAll (sanitiseName (newText)))))
    {
        restore();
        showMessage (protectedTitle, "Library or category names cannot be empty\r\nor equal to 'Factory' or 'All'.");
        return;
    }

    const auto oldLibrary = columnId == 1 ? oldText : mainTable.getCellText (rowId, 1);
    const auto oldCategory = columnId == 2 ? oldText : mainTable.getCellText (rowId, 2);
    const auto oldName = columnId == 3 ? oldText : mainTable.getCellText (rowId, 3);
    const bool sourceEditable = isLibraryEditable (oldLibrary);

    const auto newLibrary = columnId == 1 ? sanitiseName (newText) : (sourceEditable ? oldLibrary : juce::String ("User"));
    const auto newCategory = columnId == 2 ? sanitiseName (newText) : oldCategory;
    const auto newName = columnId == 3 ? sanitiseName (newText) : oldName;

    const auto oldFile = fileFor (oldLibrary, oldCategory, oldName);
    const auto newFile = makeProgramFilePath (newLibrary, newCategory, newName, columnId == 3);
    const auto newFileLibrary = newFile.getParentDirectory().getParentDirectory().getFileName();

    if (! isLibraryEditable (newFileLibrary))
    {
        restore();
        showMessage (protectedTitle, "Library or category names cannot be empty\r\nor equal to 'Factory' or 'All'.");
        return;
    }

    if (! state->renameProgramFile (oldFile, newFile, newFile.getParentDirectory().getFileName(),
                                    newFile.getFileNameWithoutExtension(), false, sourceEditable))
    {
        restore();
        return;
    }

    const auto requestedName = columnId == 3 ? sanitiseName (newText) : oldName;
    const bool renamed = ! newFile.getFileNameWithoutExtension().equalsIgnoreCase (requestedName);
    const bool full = ! sourceEditable
                      || (columnId == 1 && filterTable1.getCurrentRowId() > 0)
                      || (columnId == 2 && filterTable2.getCurrentRowId() > 0)
                      || renamed;

    if (full)
    {
        scanPrograms();
        rebuildFilterTable1();
        rebuildFilterTable2();
        mainTable.sortRows();
        selectRowsOfFile (newFile);
        updateFilterTable2Rows();
        applyFilter();
    }
    else
    {
        const auto category = newFile.getParentDirectory().getFileName();
        mainTable.setCellText (rowId, 1, newFileLibrary);
        mainTable.setCellText (rowId, 2, category);
        mainTable.setCellText (rowId, 3, newFile.getFileNameWithoutExtension());

        if (filterTable1.findRow ({ 1 }, { newFileLibrary }) < 0)
        {
            const bool chosen = filterTable1.getCurrentRowId() >= 1;
            rebuildFilterTable1();
            if (chosen)
                filterTable1.setCurrentRowId (filterTable1.findRow ({ 1 }, { newFileLibrary }));
            updateFilterTable2Rows();
            applyFilter();
        }

        if (filterTable2.findRow ({ 2 }, { category }) < 0)
        {
            const bool chosen = filterTable2.getCurrentRowId() >= 1;
            rebuildFilterTable2();
            if (chosen)
                filterTable2.setCurrentRowId (filterTable2.findRow ({ 2 }, { category }));
            applyFilter();
        }
    }

    updateButtonStates();
    state->setCurrentProgramName (newFile.getFileNameWithoutExtension().toRawUTF8());
    state->setCurrentProgramCategory (newFile.getParentDirectory().getFileName().toRawUTF8());
    refreshTitleBar();

    if (renamed)
        showMessage ("Program name change issue",
                     "To resolve a (potential) file name conflict, the program name was changed to:\r\n"
                         + newFile.getFileNameWithoutExtension());
}

void ProgramManager::renameLibrary (int rowId, const juce::String& oldText, const juce::String& newText)
{
    auto restore = [&]
    { filterTable1.setCellText (rowId, 1, oldText); };

    const auto newFolderName = sanitiseName (newText);
    const auto resolved = findChildFolderIgnoringCase (programsFolder, newFolderName);

    if (newText.isEmpty() || rowId <= 0 || ! isLibraryEditable (oldText) || ! isLibraryEditable (resolved.getFileName())
        || isAll (newText) || isAll (oldText) || newText.equalsIgnoreCase ("factory") || oldText.equalsIgnoreCase ("factory"))
    {
        restore();
        showMessage (protectedTitle, factoryText);
        return;
    }

    const auto oldDir = programsFolder.getChildFile (oldText);
    const auto newDir = programsFolder.getChildFile (newFolderName);

    if (! (oldText.equalsIgnoreCase (newFolderName) || ! isNameTaken (newDir)) || ! oldDir.isDirectory()
        || ! oldDir.moveFileTo (newDir))
    {
        restore();
        showMessage (libraryIssueTitle, libraryIssueText);
        return;
    }

    filterTable1.setCellText (rowId, 1, newFolderName);
    mainTable.replaceCellText (newFolderName, 1, { 1 }, { oldText });
    updateButtonStates();
}

void ProgramManager::renameCategory (int rowId, const juce::String& oldText, const juce::String& newText)
{
    auto restore = [&]
    { filterTable2.setCellText (rowId, 2, oldText); };
    const auto library = getFilterLibrary();

    if (newText.isEmpty() || rowId <= 0 || ! isLibraryEditable (library) || isAll (newText) || isAll (oldText))
    {
        restore();
        showMessage (protectedTitle, factoryText);
        return;
    }

    const auto newFolderName = sanitiseName (newText);
    const auto oldDir = programsFolder.getChildFile (library).getChildFile (oldText);
    const auto newDir = programsFolder.getChildFile (library).getChildFile (newFolderName);

    if ((! oldText.equalsIgnoreCase (newFolderName) && isNameTaken (newDir)) || ! oldDir.isDirectory()
        || ! oldDir.moveFileTo (newDir))
    {
        restore();
        showMessage (libraryIssueTitle, libraryIssueText);
        return;
    }

    filterTable2.setCellText (rowId, 2, newFolderName);
    mainTable.replaceCellText (newFolderName, 2, { 1, 2 }, { library, oldText });

    if (state != nullptr)
    {
        for (auto& file : newDir.findChildFiles (juce::File::findFiles, false, "*.xml"))
            state->setProgramFileCategory (file, newFolderName);

        if (mainTable.getCellText (mainTable.getCurrentRowId(), 2) == newFolderName)
            state->setCurrentProgramCategory (newFolderName.toRawUTF8());
    }

    updateButtonStates();
}

//==============================================================================
void ProgramManager::placeOverEditor()
{
    if (editor == nullptr)
        return;

    const int w = editor->getWidth();
    const int h = editor->getHeight();
    setSize (w * 9 / 10, h * 4 / 5);
    setCentrePosition (w / 2, h * 9 / 20);
}

void ProgramManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component == editor && wasResized && ! userMoved)
        placeOverEditor();
    else
        checkComponentBounds (this);
}

void ProgramManager::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
    {
        dragger->startDraggingComponent (this, e);
        focusMainList();
    }
}

void ProgramManager::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
    {
        userMoved = true;
        dragger->dragComponent (this, e, this);
    }
    else if (e.eventComponent == resizer.get())
    {
        userMoved = true;
    }
}

void ProgramManager::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        placeOverEditor();
}

void ProgramManager::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const int u = getSizeUnit();
    const int w = getWidth();
    const bool hasTitle = getTitle().isNotEmpty();
    lookAndFeel->drawPanelBackground (g, getLocalBounds(), hasTitle ? u * 5 / 2 : 0, u * 3);

    if (! hasTitle)
        return;

    g.setColour (lookAndFeel->findColour (LookAndFeel_KR::accentColourId));
    g.setFont (lookAndFeel->getFontForIntHeight (u * 5 / 4));
    g.drawFittedText (getTitle(), u, 0, w - u, u * 5 / 2, juce::Justification::centredLeft, 1, 0.8f);

    g.setColour (lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 0x4C));
    g.fillRect (w - u * 10, u * 15 / 8 + 1, u * 8, 1);
}

void ProgramManager::resized()
{
    const int u = getSizeUnit();

    setMinimumOnscreenAmounts (4 * u, 20 * u, 4 * u, 8 * u);
    setMinimumSize (40 * u, 10 * u);
    setMaximumSize (juce::jmax (getMaximumWidth(), 40 * u), juce::jmax (getMaximumHeight(), 10 * u));
    checkComponentBounds (this);

    const int w = getWidth();
    const int h = getHeight();
    const int top = u * 5 / 2 + 1;
    layoutTables (top, h - 3 * u - top);
    layoutHeader();

    const int y = h - 2 * u;
    if (okButton == nullptr)
        return;

    okButton->setBounds (w - 4 * u, y, 3 * u, u);
    cancelButton->setBounds (w - 15 * u / 2, y, 3 * u, u);
    downButton->setBounds (w - 21 * u / 2, y, 2 * u, u);
    upButton->setBounds (w - 13 * u, y, 2 * u, u);
    nameButton->setBounds (w - 17 * u, y, 3 * u, u);
    categoryButton->setBounds (w - 41 * u / 2, y, 3 * u, u);
    libraryButton->setBounds (w - 24 * u, y, 3 * u, u);
    deleteButton->setBounds (w - 55 * u / 2, y, 3 * u, u);
    exportButton->setBounds (u, y, 3 * u, u);
    importButton->setBounds (9 * u / 2, y, 3 * u, u);
    removeButton->setBounds (8 * u, y, 3 * u, u);

    if (resizer != nullptr)
        resizer->setBounds (w - u - 2, h - u - 2, u, u);

    layoutTableInsides();
}

//==============================================================================
// File actions.

void ProgramManager::confirmDeleteProgram()
{
    const int rowId = mainTable.getCurrentRowId();
    if (rowId < 0)
        return;

    auto& box = showMessage ("Delete program",
                             "Are you sure you want to permanently delete program:\r\n" + mainTable.getCellText (rowId, 1) + "/"
                                 + mainTable.getCellText (rowId, 2) + "/" + mainTable.getCellText (rowId, 3),
                             true, {}, true);
    box.onOk = [this, rowId]
    { deleteProgram (rowId); };
}

void ProgramManager::refreshAfterLibraryRemoved()
{
    scanPrograms();
    rebuildFilterTable2();
    rebuildFilterTable1();
    mainTable.sortRows();
    filterTable2.sortRows();
    filterTable1.sortRows();
    mainTable.updateContent();
    filterTable1.updateContent();
    filterTable2.updateContent();
}

bool ProgramManager::deleteProgram (int rowId)
{
    const auto library = mainTable.getCellText (rowId, 1);
    if (rowId < 0 || ! isLibraryEditable (library) || state == nullptr)
        return false;

    const auto file = getFileOfRow (rowId);
    if (file == juce::File())
        return false;

    auto* viewport = mainTable.getViewport();
    auto scrollRange = [viewport]
    { return juce::jmax (0, viewport->getViewedComponent() != nullptr
                                ? viewport->getViewedComponent()->getHeight() - viewport->getViewHeight()
                                : 0); };
    const int rangeBefore = scrollRange();
    const double fraction = rangeBefore > 0 ? (double) viewport->getViewPositionY() / rangeBefore : 0.0;

    if (! state->deleteProgramFile (file))
        return false;

    const auto libraryFolder = programsFolder.getChildFile (library);

    if (holdsProgramFiles (libraryFolder))
    {
        scanPrograms();
        mainTable.sortRows();
        applyFilter();
        updateFilterTable2Rows();
    }
    else
    {
        libraryFolder.deleteRecursively (false);
        refreshAfterLibraryRemoved();
    }

    mainTable.setCurrentRowId (-1);
    updateButtonStates();
    viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, juce::roundToInt (fraction * scrollRange())));
    return true;
}

void ProgramManager::confirmDeleteVisible()
{
    const int n = mainTable.getNumRows();
    if (n == 0)
        return;

    auto& box = showMessage ("Delete all visible programs",
                             "Are you sure you want to permanently delete\r\nall " + juce::String (n)
                                 + " currently visible programs?\r\nThis operation cannot be undone!",
                             true, {}, true);
    box.onOk = [this]
    { deleteVisiblePrograms(); };
}

int ProgramManager::deleteVisiblePrograms()
{
    if (mainTable.getNumRows() == 0 || state == nullptr)
        return 0;

    int count = 0;
    for (int i = 0; i < mainTable.getNumStoredRows(); ++i)
    {
        const auto row = mainTable.getRow (i);
        if (! row.visible || ! isLibraryEditable (row.getCell (0)))
            continue;

        if (state->deleteProgramFile (fileFor (row.getCell (0), row.getCell (1), row.getCell (2))))
            ++count;
    }

    if (count > 0)
    {
        const auto library = getFilterLibrary();

        if (library.isNotEmpty() && isLibraryEditable (library))
        {
            const auto libraryFolder = programsFolder.getChildFile (library);

            if (holdsProgramFiles (libraryFolder))
            {
                scanPrograms();
                rebuildFilterTable2();
                filterTable1.sortRows();
                filterTable2.sortRows();
                mainTable.sortRows();
                applyFilter();
                updateFilterTable2Rows();
            }
            else
            {
                libraryFolder.deleteRecursively (false);
                refreshAfterLibraryRemoved();
            }

            mainTable.setCurrentRowId (-1);
        }
        else
        {
            // Programs of several libraries went: the rows must follow the disk.
            scanPrograms();
            mainTable.sortRows();
            applyFilter();
            updateFilterTable2Rows();
        }

        updateButtonStates();
    }

    return count;
}

juce::String ProgramManager::getDefaultExportName() const
{
    if (titleBar == nullptr || state == nullptr || state->getProcessor() == nullptr)
        return "Library";

    const auto now = juce::Time::getCurrentTime();
    const auto date = juce::String::formatted ("%04d-%02d-%02d %02dh%02d", now.getYear(), now.getMonth() + 1,
                                               now.getDayOfMonth(), now.getHours(), now.getMinutes());
    return state->getProcessor()->getName() + " Library " + mainTable.getCurrentRowText() + " " + date + ".zip";
}

void ProgramManager::exportPrograms()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Set file name for export:",
                                                       getUserDocumentsFolder().getChildFile (getDefaultExportName()),
                                                       "*.zip", true, true, editor);

    juce::Component::SafePointer<ProgramManager> safeThis (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->writeExportArchive (chooser.getURLResult());
                              });
}

std::unique_ptr<juce::ZipFile::Builder> ProgramManager::buildExportArchive (int& count)
{
    auto builder = std::make_unique<juce::ZipFile::Builder>();
    count = 0;

    if (mainTable.getNumRows() == 0)
        return builder;

    for (int i = 0; i < mainTable.getNumStoredRows(); ++i)
    {
        const auto row = mainTable.getRow (i);
        if (! row.visible || ! isLibraryEditable (row.getCell (0)))
            continue;

        const auto file = fileFor (row.getCell (0), row.getCell (1), row.getCell (2));
        if (file.existsAsFile())
        {
            builder->addFile (file, 0, row.getCell (0) + "/" + row.getCell (1) + "/" + row.getCell (2) + ".xml");
            ++count;
        }
    }

    return builder;
}

void ProgramManager::writeExportArchive (const juce::URL& url)
{
    if (url.isEmpty())
        return;

    bool written = false;

    if (state != nullptr && mainTable.getNumRows() > 0)
    {
        const ProgramFileLock::ScopedLock lock (state->getFileLock());
        int count = 0;
        auto builder = buildExportArchive (count);

        if (count > 0 && url.isLocalFile())
        {
            // Written beside the chosen file and moved over it only when complete,
            // so a failed export keeps the archive that was there.
            const auto target = url.getLocalFile();
            juce::TemporaryFile temporary (target);
            bool complete = false;

            if (auto out = temporary.getFile().createOutputStream (16384))
            {
                complete = builder->writeToStream (*out, nullptr);
                out->flush();
                complete = complete && out->getStatus().wasOk();
            }

            written = complete && temporary.overwriteTargetFileWithTemporary();
        }
    }

    if (! written)
        showMessage ("Program set export failed",
                     "Make sure to select one or more programs, the output folder has write permissions and the app has file access permissions.");
}

void ProgramManager::importPrograms()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Select zip archive to import:", getUserDocumentsFolder(), "*.zip",
                                                       true, true, editor);

    juce::Component::SafePointer<ProgramManager> safeThis (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->importChosenArchive (chooser.getURLResult());
                              });
}

void ProgramManager::importChosenArchive (const juce::URL& url)
{
    if (url.isEmpty())
        return;

    int found = 0, conflicts = 0;
    importArchive (url, found, conflicts, false, false);

    const bool canMerge = found > 0 && conflicts > 0;
    auto& box = showMessage ("Import programs",
                             juce::String (found) + " programs found with " + juce::String (conflicts) + " name conflicts.\r\n"
                                 + (canMerge ? "Click OK to overwrite or Merge to merge using copies." : "Click OK to import"),
                             true, canMerge ? "Merge" : "");

    if (found > 0)
    {
        box.onOk = [this, url]
        {
            if (messageBox != nullptr)
            {
                messageBox->setMessage ("Importing programs...");
                messageBox->repaint();
            }

            int f = 0, c = 0;
            importArchive (url, f, c, true, true);
        };
    }

    if (canMerge)
    {
        box.onThirdButton = [this, url]
        {
            if (messageBox != nullptr)
            {
                messageBox->setMessage ("Importing programs...");
                messageBox->repaint();
            }

            int f = 0, c = 0;
            importArchive (url, f, c, true, false);
        };
    }
}

void ProgramManager::importArchive (const juce::URL& url, int& found, int& conflicts, bool write, bool overwrite)
{
    found = conflicts = 0;

    if (url.isEmpty() || state == nullptr)
        return;

    const ProgramFileLock::ScopedLock lock (state->getFileLock());

    std::unique_ptr<juce::InputStream> in;
    if (url.isLocalFile())
        in = url.getLocalFile().createInputStream();
    else
        in = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                        .withConnectionTimeoutMs (10000));

    if (in == nullptr || in->getTotalLength() > maxArchiveBytes)
        return;

    const auto archiveData = readBounded (*in, maxArchiveBytes);
    in.reset();

    if ((juce::int64) archiveData.getSize() > maxArchiveBytes)
        return;

    juce::MemoryInputStream archiveStream (archiveData, false);
    juce::ZipFile zip (archiveStream);

    if (zip.getNumEntries() > maxArchiveEntries)
        return;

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

        if (data.getSize() == 0 || (juce::int64) data.getSize() != entry->uncompressedSize)
            continue;

        const auto document = juce::XmlDocument::parse (data.toString());
        if (document == nullptr || document->getIntAttribute ("manufacturerCode", -1) != state->getManufacturerCode()
            || document->getIntAttribute ("pluginCode", -1) != state->getPluginCode()
            || document->getChildByName ("Program") == nullptr)
            continue;

        ++found;

        if (exactTarget.existsAsFile())
            ++conflicts;

        if (! write)
            continue;

        const auto target = overwrite ? exactTarget : makeProgramFilePath (library, category, name, false);
        if (! target.getParentDirectory().createDirectory())
            continue;

        juce::TemporaryFile temporary (target);
        bool complete = false;

        if (auto out = temporary.getFile().createOutputStream (16384))
        {
            complete = out->write (data.getData(), data.getSize());
            out->flush();
            complete = complete && out->getStatus().wasOk();
        }

        if (complete && temporary.overwriteTargetFileWithTemporary())
        {
            // Creation times cannot be set here; modification and access times can.
            target.setLastModificationTime (entry->fileTime);
            target.setLastAccessTime (entry->fileTime);
        }
    }

    if (write && found > 0)
    {
        scanPrograms();
        rebuildFilterTable2();
        rebuildFilterTable1();
        applyFilter();
        updateFilterTable2Rows();
        mainTable.sortRows();
        filterTable2.sortRows();
        filterTable1.sortRows();
    }
}
