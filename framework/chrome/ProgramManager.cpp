/*
 * Shows the program files on disk as a table of library, category and name beside two filter
 * tables, and carries out what its buttons and cell edits ask for. File work goes to the
 * ProgramLibrary; where a change can add, remove or hide rows, the tables are scanned again,
 * sorted and filtered, and the selection is found again by text. Programs are loaded through the
 * state, whose program is copied on opening so that Cancel can bring it back. Questions go through
 * a single message box, whose callbacks do the work once the user has answered.
 */
#include "ProgramManager.h"

#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
const juce::String protectedTitle ("Protected content");
const juce::String factoryText ("Factory libraries cannot be edited.");
const juce::String libraryIssueTitle ("Library name issue");
const juce::String libraryIssueText ("Library name already exists; please use a unique name");
const juce::String protectedNamesText ("Library or category names cannot be empty\r\nor equal to 'Factory' or 'All'.");
} // namespace

//==============================================================================
ProgramManager::ProgramManager (juce::Component* editorToUse, PluginTitleBar* titleBarToUse, PluginState* stateToUse,
                                juce::uint8 modeToUse, int u)
    : TablePopupWindow (u)
    , editor (editorToUse)
    , titleBar (titleBarToUse)
    , state (stateToUse)
    , mode (modeToUse)
    , library (::getProgramsFolder(), stateToUse)
    , revertProgram (stateToUse != nullptr ? (unsigned int) stateToUse->getNumValues() : 0u)
{
    // Creates the programs folder where it does not exist yet, ahead of the save and the scan
    // further down, which both work in it.
    const auto& programsFolder = library.getFolder();
    if (programsFolder.getFullPathName().isEmpty() || ! programsFolder.isDirectory())
        programsFolder.createDirectory();

    // This copy is what revertAndClose loads back, so it is taken before the user can load
    // anything from the table.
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
        // The arrows act on each click and keep no on state, unlike a real toggle.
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

    // The window is passed twice, as the component to resize and as the constrainer that sets the
    // limits, which resized() keeps up to date.
    resizer = std::make_unique<juce::ResizableCornerComponent> (this, this);
    // Listening to the corner is how mouseDrag learns that the user has chosen a size.
    resizer->addMouseListener (this, false);
    addAndMakeVisible (*resizer);

    ProgramLibrary::SaveResult saved;

    // Saving comes before the scan, so that the new file is already among the rows when
    // selectRowsOfFile looks for it.
    if (mode == saveMode && state != nullptr)
        saved = library.saveCurrentProgram ("User");

    // exactFile is the path that the program's own name leads to, file the path it was written to.
    // They differ in purpose when the name was taken: the first is the existing file, the second
    // the copy beside it.
    const auto exactPath = saved.exactFile;
    const auto savePath = saved.file;

    // These column ids are used as plain numbers in the rest of the code: 1 library, 2 category, 3
    // name.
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

    // Listening to the editor serves two ends: the window follows its size, and the pointer is
    // dropped when the editor is deleted.
    if (editor != nullptr)
    {
        editor->addAndMakeVisible (this);
        editor->addComponentListener (this);
    }

    lookAndFeelChanged();

    // Called by hand as if the editor had just been resized, which gives the window its first size
    // and place through placeOverEditor.
    if (editor != nullptr)
        componentMovedOrResized (*editor, false, true);

    updateButtonStates();

    // The copy is already on disk when this question appears. OK puts it in place of the existing
    // file; Cancel leaves both files and gives the state's program the copy's name. Either way the
    // state ends up with the name of the file that holds the program.
    if (mode == saveMode && state != nullptr && saved.nameWasTaken())
    {
        auto& box = showMessage ("Program '" + exactPath.getFileNameWithoutExtension() + "' already exists",
                                 "Click OK to overwrite the existing file, or \r\nclick cancel to keep a copy", true, {}, true);

        // The paths are captured by value, because the answer comes long after the constructor and
        // its locals are gone.
        box.onOk = [this, savePath, exactPath]
        {
            library.replaceProgramFile (savePath, exactPath);
            scanPrograms();
            sortMainTable();
            selectRowsOfFile (exactPath);
            applyFilter();
            updateFilterTable2Rows();
            updateButtonStates();
            // Name and category are read back from the path: a file Deep in the folder User/Bass
            // gives the name Deep, without its extension, and the category Bass.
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
    // The window stops listening first, so that deleting the box further down cannot call back
    // into a half-destroyed window.
    if (messageBox != nullptr)
        messageBox->removeComponentListener (this);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // The pointer is null here if the editor went first, because componentBeingDeleted clears it.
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

// Makes a visible child button that the caller owns. A JUCE parent does not delete its children,
// so the returned pointer has to be kept for as long as the button is wanted.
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
        // With the listener removed, messageBoxGone does not run for this box. The flag is
        // therefore remembered and the window enabled here instead.
        const bool wasDisabling = messageBoxDisablesWindow;
        messageBox.reset();

        if (wasDisabling)
            setEnabled (true);
    }

    // Without an editor the box is placed inside this window.
    auto* parent = editor != nullptr ? editor : static_cast<juce::Component*> (this);
    messageTitle = boxTitle;
    messageText = text;
    messageBox = std::make_unique<MessageBox> (boxTitle, text, getSizeUnit(), parent, hasCancel, thirdButton);
    messageBoxDisablesWindow = disablesWindow;
    messageBox->addComponentListener (this);

    if (disablesWindow)
        setEnabled (false);

    // Callers set onOk, onCancel or onThirdButton on the returned box. The reference holds only
    // until the next showMessage, which deletes this box.
    return *messageBox;
}

// Ends the watch on a box that was closed or deleted and gives input back to the window if the box
// had taken it. Removing the listener first means that a box which is closed now and deleted later
// is handled once.
void ProgramManager::messageBoxGone (juce::Component& box)
{
    box.removeComponentListener (this);

    if (messageBoxDisablesWindow)
    {
        messageBoxDisablesWindow = false;
        setEnabled (true);
    }
}

// A closed box may only have left its parent while messageBox still owns the object, so losing the
// parent already counts as gone.
void ProgramManager::componentParentHierarchyChanged (juce::Component& component)
{
    if (&component == messageBox.get() && component.getParentComponent() == nullptr)
        messageBoxGone (component);
}

// Clearing the editor pointer keeps the destructor, reopen and the layout from using an editor
// that no longer exists; they test it for null.
void ProgramManager::componentBeingDeleted (juce::Component& component)
{
    if (&component == messageBox.get())
        messageBoxGone (component);
    else if (&component == editor)
        editor = nullptr;
}

// Tells the owner through the callback that the current program's name or category may have
// changed; without a callback nothing happens.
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

    // The copy is taken afresh, so that Cancel returns to the program that was current at this
    // opening and not at the first one.
    if (state != nullptr)
        if (auto* current = state->getCurrentProgram())
            revertProgram.copyFrom (*current);

    setAlpha (1.0f);
    setAlwaysOnTop (true);
    setVisible (true);

    // Only a window that was taken out of the editor has to be added again. The listener is
    // removed before it is added, which leaves exactly one registration whether or not the old one
    // was still there.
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

// Takes a row id, not a position on screen. The two differ once the table is sorted or filtered;
// tableCellDoubleClicked shows the conversion with getRowIdAt.
ProgramLibrary::Program ProgramManager::getProgramOfRow (int rowId) const
{
    return { mainTable.getCellText (rowId, 1), mainTable.getCellText (rowId, 2), mainTable.getCellText (rowId, 3) };
}

// Returns an empty File for a negative id or a row with a blank library, category or name. Callers
// compare with juce::File() before they use the result.
juce::File ProgramManager::getFileOfRow (int rowId) const
{
    const auto program = getProgramOfRow (rowId);

    if (rowId < 0 || program.library.isEmpty() || program.category.isEmpty() || program.name.isEmpty())
        return {};

    return library.getProgramFile (program);
}

// Gathers the stored rows that the filters leave visible, which is the set that Export and Remove
// work on. getCell counts from 0, so cells 0, 1 and 2 are the columns with ids 1, 2 and 3.
juce::Array<ProgramLibrary::Program> ProgramManager::getVisiblePrograms() const
{
    juce::Array<ProgramLibrary::Program> programs;

    for (int i = 0; i < mainTable.getNumStoredRows(); ++i)
    {
        const auto row = mainTable.getRow (i);
        if (row.visible)
            programs.add ({ row.getCell (0), row.getCell (1), row.getCell (2) });
    }

    return programs;
}

void ProgramManager::loadSelectedProgram()
{
    const int rowId = mainTable.getCurrentRowId();
    if (rowId < 0 || state == nullptr)
        return;

    const auto file = getFileOfRow (rowId);

    // The first test keeps an incomplete row from reaching the state. It ends in the same message
    // as a file that fails to load.
    if (file != juce::File() && state->loadFromFile (PluginState::singleProgramMode, false, true, file))
    {
        // A program that carries no category of its own takes the one its row shows, which is the
        // name of its folder.
        const char* category = state->getCurrentProgramCategory();
        if (category == nullptr || *category == 0)
            state->setCurrentProgramCategory (mainTable.getCellText (rowId, 2).toRawUTF8());

        refreshTitleBar();

        // Runs after every successful load, not only when the window is closed.
        if (onConfirm)
            onConfirm();
    }
    else
    {
        showMessage ("Load error", "Could not load this program");
    }
}

// Gives the text of the row chosen in the first filter table. That can be "All", the text of row
// 0, and it is empty when no row is chosen.
juce::String ProgramManager::getFilterLibrary() const
{
    const int id = filterTable1.getCurrentRowId();
    return id >= 0 ? filterTable1.getCellText (id, 1) : juce::String();
}

// Has to be called after anything that changes the selection, the filters or the rows. Delete
// needs a visible selected row in an editable library, while Category and Library need only the
// visible row. Export and Remove act on the whole visible list, so they look at the library chosen
// in the filter instead of the selected row's.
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

    // Comparing the row ids avoids loading the same program again when a step leaves the selection
    // where it was, as at an end of the list.
    if (mainTable.selectRowRelative (step) && mainTable.getCurrentRowId() != before)
        loadSelectedProgram();

    updateButtonStates();
}

// Loads the copy taken on opening back into the state. Only the state's program is restored: files
// that were renamed, moved, deleted or imported in the meantime stay as they are on disk.
void ProgramManager::revertAndClose()
{
    if (state != nullptr)
        state->loadProgram (revertProgram);

    refreshTitleBar();
    TablePopupWindow::closeWindow();
}

//==============================================================================
void ProgramManager::scanPrograms()
{
    // Rows are numbered anew from 0 in the order of the listing, so ids kept from before a scan
    // may now mean other programs. Callers find their rows again by text, or clear the selection,
    // and sort and filter afterwards.
    mainTable.clearRows();
    int k = 0;

    for (auto& program : library.listPrograms())
    {
        mainTable.setCell (k, k, 1, program.library);
        mainTable.setCell (k, k, 2, program.category);
        mainTable.setCell (k, k, 3, program.name);
        ++k;
    }

    mainTable.updateContent();
}

// Splits the path into library, category and name and selects the matching row in the main table
// and in both filter tables. Text that no row holds gives a negative id, which means no selection.
// The rows must already be up to date with the disk.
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
    // onConfirm belongs to the owner and may delete this window. The safe pointer is null in that
    // case, and closeWindow is then not called on a dead object.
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

// The base class handles the click first, and loadSelectedProgram then works on the row that is
// current after it. A click in a filter table loads nothing.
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
        // Editing opens without a check here, since changeMainCell leaves it to moveProgram to
        // accept, copy or refuse the change.
        mainTable.editCell (rowId, columnId);
    }
    else if (&table == &filterTable1)
    {
        // Changing a filter cell renames a folder on disk, so a protected library gets a message
        // instead of an editor.
        if (isLibraryEditable (filterTable1.getCellText (rowId, 1)))
            filterTable1.editCell (rowId, 1);
        else
            showMessage (protectedTitle, factoryText);
    }
    else if (&table == &filterTable2)
    {
        // Whether a category may be renamed depends on the library chosen in the first filter
        // table, not on the category's own text.
        if (isLibraryEditable (getFilterLibrary()))
            filterTable2.editCell (rowId, 2);
        else
            showMessage (protectedTitle, factoryText);
    }

    updateButtonStates();
}

// The cell already shows the new text when this runs. The three handlers then either carry the
// change out on disk or put the old text back.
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

    // Only the columns 1 to 3 stand for a part of the program's path; an edit anywhere else is
    // undone.
    if (columnId < 1 || columnId > 3)
    {
        restore();
        return;
    }

    // The program as it was: the edited cell (or the dragged row's cell) held the old text.
    auto program = getProgramOfRow (rowId);
    (columnId == 1 ? program.library : columnId == 2 ? program.category : program.name) = oldText;

    const auto field = columnId == 1   ? ProgramLibrary::Field::library
                       : columnId == 2 ? ProgramLibrary::Field::category
                                       : ProgramLibrary::Field::name;
    const auto moved = library.moveProgram (program, field, newText);

    // The disk decides: the tables follow only after a completed move. A refusal is explained to
    // the user, while any other failure just restores the cell.
    if (moved.outcome != ProgramLibrary::Outcome::done)
    {
        restore();

        if (moved.outcome == ProgramLibrary::Outcome::refused)
            showMessage (protectedTitle, protectedNamesText);

        return;
    }

    const auto& newFile = moved.file;
    const auto newFileLibrary = newFile.getParentDirectory().getParentDirectory().getFileName();
    const auto newFileCategory = newFile.getParentDirectory().getFileName();
    // Decides whether updating one row is enough. A copy adds a row, a changed name may differ
    // from the typed one, and under an active filter the program can drop out of view. Row 0 of a
    // filter table is "All", so changing a library with filter row 0 chosen can take the short
    // way, while with row 2 chosen it needs the full rescan.
    const bool full = moved.copied
                      || (columnId == 1 && filterTable1.getCurrentRowId() > 0)
                      || (columnId == 2 && filterTable2.getCurrentRowId() > 0)
                      || moved.nameChanged;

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
        // The cells are filled from the path of the moved file and not from the typed text, so the
        // table shows what is really on disk.
        mainTable.setCellText (rowId, 1, newFileLibrary);
        mainTable.setCellText (rowId, 2, newFileCategory);
        mainTable.setCellText (rowId, 3, newFile.getFileNameWithoutExtension());

        // A library that the filter table does not list yet makes a rebuild necessary. If a single
        // library was chosen before, the choice is set again by name, as its row may have moved;
        // "All" needs no such step. The block below does the same for categories.
        if (filterTable1.findRow ({ 1 }, { newFileLibrary }) < 0)
        {
            const bool chosen = filterTable1.getCurrentRowId() >= 1;
            rebuildFilterTable1();
            if (chosen)
                filterTable1.setCurrentRowId (filterTable1.findRow ({ 1 }, { newFileLibrary }));
            updateFilterTable2Rows();
            applyFilter();
        }

        if (filterTable2.findRow ({ 2 }, { newFileCategory }) < 0)
        {
            const bool chosen = filterTable2.getCurrentRowId() >= 1;
            rebuildFilterTable2();
            if (chosen)
                filterTable2.setCurrentRowId (filterTable2.findRow ({ 2 }, { newFileCategory }));
            applyFilter();
        }
    }

    updateButtonStates();
    state->setCurrentProgramName (newFile.getFileNameWithoutExtension().toRawUTF8());
    state->setCurrentProgramCategory (newFileCategory.toRawUTF8());
    refreshTitleBar();

    if (moved.nameChanged)
        showMessage ("Program name change issue",
                     "To resolve a (potential) file name conflict, the program name was changed to:\r\n"
                         + newFile.getFileNameWithoutExtension());
}

// The common end of both renames. On success the cell takes the folder name that was really used,
// and true tells the caller to update the main table. Otherwise the old text comes back, the user
// is told why, and false stops the caller before it changes any other row.
bool ProgramManager::folderRenamed (const ProgramLibrary::RenameResult& renamed, TableComponent& table, int rowId,
                                    int columnId, const juce::String& oldText)
{
    if (renamed.outcome == ProgramLibrary::Outcome::done)
    {
        table.setCellText (rowId, columnId, renamed.folderName);
        return true;
    }

    table.setCellText (rowId, columnId, oldText);

    if (renamed.outcome == ProgramLibrary::Outcome::refused)
        showMessage (protectedTitle, factoryText);
    else
        showMessage (libraryIssueTitle, libraryIssueText);

    return false;
}

void ProgramManager::renameLibrary (int rowId, const juce::String& oldText, const juce::String& newText)
{
    // Row 0 is "All", never a library.
    const auto renamed = rowId > 0 ? library.renameLibrary (oldText, newText)
                                   : ProgramLibrary::RenameResult { ProgramLibrary::Outcome::refused, {} };

    if (! folderRenamed (renamed, filterTable1, rowId, 1, oldText))
        return;

    // The rows of the main table are changed in place, without a scan: wherever column 1 held the
    // old library name it now gets the new one.
    mainTable.replaceCellText (renamed.folderName, 1, { 1 }, { oldText });
    updateButtonStates();
}

void ProgramManager::renameCategory (int rowId, const juce::String& oldText, const juce::String& newText)
{
    const auto libraryName = getFilterLibrary();

    // Row 0 is "All", never a category.
    const auto renamed = rowId > 0 ? library.renameCategory (libraryName, oldText, newText)
                                   : ProgramLibrary::RenameResult { ProgramLibrary::Outcome::refused, {} };

    if (! folderRenamed (renamed, filterTable2, rowId, 2, oldText))
        return;

    // Both library and category must match, because several libraries can have a category of the
    // same name. Renaming Bass in one library leaves the Bass rows of the others alone.
    mainTable.replaceCellText (renamed.folderName, 2, { 1, 2 }, { libraryName, oldText });

    // If the selected row was in the renamed category, the state's current program takes the new
    // category too.
    if (state != nullptr && mainTable.getCellText (mainTable.getCurrentRowId(), 2) == renamed.folderName)
        state->setCurrentProgramCategory (renamed.folderName.toRawUTF8());

    updateButtonStates();
}

//==============================================================================
void ProgramManager::placeOverEditor()
{
    if (editor == nullptr)
        return;

    const int w = editor->getWidth();
    const int h = editor->getHeight();
    // Nine tenths of the editor's width and four fifths of its height, centred a little above the
    // middle. An editor of 1000 by 600 gives a window of 900 by 480 around the point (500, 270),
    // so it reaches from y = 30 to y = 510.
    setSize (w * 9 / 10, h * 4 / 5);
    setCentrePosition (w / 2, h * 9 / 20);
}

void ProgramManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The window follows the editor's size until the user has dragged or resized it; from then on
    // it is only kept within its limits. The message box reports its moves here as well and leads
    // to the same limit check.
    if (&component == editor && wasResized && ! userMoved)
        placeOverEditor();
    else
        checkComponentBounds (this);
}

void ProgramManager::mouseDown (const juce::MouseEvent& e)
{
    // Events of the resizing corner arrive here too, and those must not start a drag of the
    // window.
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
        // The window passes itself as the constrainer, so a drag keeps to the on-screen amounts
        // set in resized().
        dragger->dragComponent (this, e, this);
    }
    else if (e.eventComponent == resizer.get())
    {
        // The corner does the resizing itself; all that is noted here is that the size is now the
        // user's choice.
        userMoved = true;
    }
}

// Puts the window back at its standard size and place. userMoved keeps its value, so this alone
// does not make the window follow the editor again.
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
    // The title band and the foot have the heights that resized() leaves free above and below the
    // tables: with a unit of 18, 45 and 54 pixels.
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

    // The amounts are for the top, left, bottom and right edges. With a unit of 18, at least 360
    // pixels stay visible when the window is pushed off to the left and 144 when it goes off to
    // the right.
    setMinimumOnscreenAmounts (4 * u, 20 * u, 4 * u, 8 * u);
    setMinimumSize (40 * u, 10 * u);
    // A larger unit can lift the minimum above the old maximum, so the maximum is raised with it
    // where needed.
    setMaximumSize (juce::jmax (getMaximumWidth(), 40 * u), juce::jmax (getMaximumHeight(), 10 * u));
    // This check may itself change the window's size, which is why width and height are read only
    // after it.
    checkComponentBounds (this);

    const int w = getWidth();
    const int h = getHeight();
    const int top = u * 5 / 2 + 1;
    // With a unit of 18 and a height of 600 the tables start at 46 and are 500 high, which leaves
    // 54 pixels for the button row.
    layoutTables (top, h - 3 * u - top);
    layoutHeader();

    const int y = h - 2 * u;
    if (okButton == nullptr)
        return;

    // The buttons from OK to Delete are measured from the right edge, and Export, Import and
    // Remove from the left, so the gap between the groups takes up any change in width. With a
    // unit of 18 and a width of 900, OK starts at 828 and Cancel at 765, half a unit apart.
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
    // The id is kept until the answer comes. The last argument above disables the window
    // meanwhile, so the user cannot start anything in it that would renumber the rows.
    box.onOk = [this, rowId]
    { deleteProgram (rowId); };
}

// Brings the tables back in line with the disk after a deletion. When a library has gone, both
// filter tables are rebuilt and the rest is skipped; otherwise the category table is rebuilt only
// if the caller asks for it.
void ProgramManager::rescanAfterDeleting (const ProgramLibrary::DeleteResult& result, bool rebuildCategories)
{
    scanPrograms();

    if (result.libraryRemoved)
    {
        // The library's filter row goes with it.
        rebuildFilterTable2();
        rebuildFilterTable1();
        mainTable.sortRows();
        filterTable2.sortRows();
        filterTable1.sortRows();
        mainTable.updateContent();
        filterTable1.updateContent();
        filterTable2.updateContent();
        return;
    }

    if (rebuildCategories)
    {
        rebuildFilterTable2();
        filterTable1.sortRows();
        filterTable2.sortRows();
    }

    mainTable.sortRows();
    applyFilter();
    updateFilterTable2Rows();
}

bool ProgramManager::deleteProgram (int rowId)
{
    // Nothing is deleted without a row, from a protected library, without a state, or for a row
    // that does not name a complete path.
    if (rowId < 0 || ! isLibraryEditable (mainTable.getCellText (rowId, 1)) || state == nullptr || getFileOfRow (rowId) == juce::File())
        return false;

    auto* viewport = mainTable.getViewport();
    auto scrollRange = [viewport]
    { return juce::jmax (0, viewport->getViewedComponent() != nullptr
                                ? viewport->getViewedComponent()->getHeight() - viewport->getViewHeight()
                                : 0); };
    // The scroll position is kept as a fraction, because the list gets shorter. At 100 in a range
    // of 400 the fraction is 0.25; with a range of 380 afterwards the view goes to 95. A list that
    // fits its view has the range 0 and the fraction 0.
    const int rangeBefore = scrollRange();
    const double fraction = rangeBefore > 0 ? (double) viewport->getViewPositionY() / rangeBefore : 0.0;

    const auto deleted = library.deleteProgram (getProgramOfRow (rowId));
    if (deleted.deleted == 0)
        return false;

    rescanAfterDeleting (deleted, false);

    // The scan has numbered the rows anew, so the old id could now select a different program.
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

    // Read before the deletion, since the rescan after it may rebuild the filter table that this
    // text comes from.
    const auto libraryName = getFilterLibrary();
    const auto deleted = library.deletePrograms (getVisiblePrograms(), libraryName);

    if (deleted.deleted > 0)
    {
        // With one library chosen its categories may have gone; with "All",
        // programs of several libraries went and only the rows follow the disk.
        const bool oneLibrary = isLibraryEditable (libraryName);
        rescanAfterDeleting (deleted, oneLibrary);

        if (oneLibrary)
            mainTable.setCurrentRowId (-1);

        updateButtonStates();
    }

    return deleted.deleted;
}

juce::String ProgramManager::getDefaultExportName() const
{
    // Without a title bar, state or processor there is no product name to build on, so a plain
    // name is used.
    if (titleBar == nullptr || state == nullptr || state->getProcessor() == nullptr)
        return "Library";

    const auto now = juce::Time::getCurrentTime();
    // getMonth counts from 0, hence the added 1. The time is written like 14h07, without a colon,
    // which Windows does not allow in file names.
    const auto date = juce::String::formatted ("%04d-%02d-%02d %02dh%02d", now.getYear(), now.getMonth() + 1,
                                               now.getDayOfMonth(), now.getHours(), now.getMinutes());
    return state->getProcessor()->getName() + " Library " + mainTable.getCurrentRowText() + " " + date + ".zip";
}

void ProgramManager::exportPrograms()
{
    // The chooser is a member because it has to live until the user has answered, well after this
    // method has returned.
    fileChooser = std::make_unique<juce::FileChooser> ("Set file name for export:",
                                                       getUserDocumentsFolder().getChildFile (getDefaultExportName()),
                                                       "*.zip", true, true, editor);

    // The window may be gone by the time the chooser answers. The safe pointer is null then, and
    // nothing is written.
    juce::Component::SafePointer<ProgramManager> safeThis (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->writeExportArchive (chooser.getURLResult());
                              });
}

// Builds the archive without writing it and reports the number of programs through count. With no
// visible row the result is an empty builder and a count of 0.
std::unique_ptr<juce::ZipFile::Builder> ProgramManager::buildExportArchive (int& count)
{
    auto archive = mainTable.getNumRows() > 0 ? library.buildExportArchive (getVisiblePrograms())
                                              : ProgramLibrary::ExportArchive { std::make_unique<juce::ZipFile::Builder>(), 0 };
    count = archive.count;
    return std::move (archive.builder);
}

void ProgramManager::writeExportArchive (const juce::URL& url)
{
    // A cancelled chooser gives an empty address, which is not an error and shows no message.
    if (url.isEmpty())
        return;

    const auto exported = mainTable.getNumRows() > 0 ? library.exportArchive (getVisiblePrograms(), url)
                                                     : ProgramLibrary::ExportResult();

    if (! exported.written)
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

    // A first pass only counts, so that the question can name the programs and conflicts before
    // anything is imported. The archive is read again once the user has answered.
    const auto dryRun = importAndRescan (url, ProgramLibrary::ImportMode::count);
    const int found = dryRun.found;
    const int conflicts = dryRun.conflicts;

    // Merge is offered only where it differs from a plain import, that is, when names collide. For
    // 12 programs with 3 conflicts the box has the extra button; with 0 conflicts OK alone is
    // enough.
    const bool canMerge = found > 0 && conflicts > 0;
    auto& box = showMessage ("Import programs",
                             juce::String (found) + " programs found with " + juce::String (conflicts) + " name conflicts.\r\n"
                                 + (canMerge ? "Click OK to overwrite or Merge to merge using copies." : "Click OK to import"),
                             true, canMerge ? "Merge" : "");

    // Makes the callback for one of the buttons. The address and the mode are captured by value,
    // as the callback runs after this method has returned.
    auto importWith = [this, url] (ProgramLibrary::ImportMode importMode)
    {
        return [this, url, importMode]
        {
            if (messageBox != nullptr)
            {
                messageBox->setMessage ("Importing programs...");
                messageBox->repaint();
            }

            importAndRescan (url, importMode);
        };
    };

    // With no programs found the callback stays unset, so OK starts no import.
    if (found > 0)
        box.onOk = importWith (ProgramLibrary::ImportMode::overwrite);

    if (canMerge)
        box.onThirdButton = importWith (ProgramLibrary::ImportMode::merge);
}

void ProgramManager::importArchive (const juce::URL& url, int& found, int& conflicts, bool write, bool overwrite)
{
    // Turns two flags into three modes: without write the call only counts, whatever overwrite
    // says; write with overwrite replaces existing programs, and write alone merges.
    const auto imported = importAndRescan (url, ! write    ? ProgramLibrary::ImportMode::count
                                                : overwrite ? ProgramLibrary::ImportMode::overwrite
                                                            : ProgramLibrary::ImportMode::merge);
    found = imported.found;
    conflicts = imported.conflicts;
}

ProgramLibrary::ImportResult ProgramManager::importAndRescan (const juce::URL& url, ProgramLibrary::ImportMode importMode)
{
    const auto imported = library.importArchive (url, importMode);

    // A counting pass, or an archive in which no program was found, leaves the tables as they are.
    if (importMode != ProgramLibrary::ImportMode::count && imported.found > 0)
    {
        scanPrograms();
        // Imported programs can bring new libraries and categories, so both filter tables are
        // rebuilt before the filter is applied.
        rebuildFilterTable2();
        rebuildFilterTable1();
        applyFilter();
        updateFilterTable2Rows();
        mainTable.sortRows();
        filterTable2.sortRows();
        filterTable1.sortRows();
    }

    return imported;
}
