#pragma once

#include "TablePopupWindow.h"

#include <core/state/PluginProgram.h>
#include <core/state/ProgramLibrary.h>
#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/dialogs/MessageBox.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PluginState;
class PluginTitleBar;

/** The program browser: a window inside the plug-in editor listing every
    program file of the programs folder (Library, Category, Name), filtered by
    library and category, where a click loads a program, the arrows step
    through them, cells are renamed in place, rows are dragged onto a library
    or category to move them, and programs are deleted, exported to and
    imported from zip archives.

    The window is the view: its filters, table, dialogs and message boxes. The
    programs stay files under the programs folder, and every file operation,
    with its protection and archive rules, is the ProgramLibrary's; after each
    change the table is rescanned or updated in place. Message thread only. */
class ProgramManager : public TablePopupWindow,
                       public juce::ComponentListener,
                       public juce::ComponentBoundsConstrainer
{
public:
    enum Mode : juce::uint8
    {
        loadMode = 0,
        saveMode = 1
    };

    /** Builds the window, adds it to the editor and shows it. The title bar may
        be null. In save mode the current program is first written into "User". */
    ProgramManager (juce::Component* editor, PluginTitleBar* titleBar, PluginState* state, juce::uint8 mode, int sizeUnit);
    ~ProgramManager() override;

    //==============================================================================
    void reopen();
    void loadSelectedProgram();
    void updateButtonStates();
    void selectNextProgram() { stepProgram (1); }
    void selectPreviousProgram() { stepProgram (-1); }
    void revertAndClose();

    //==============================================================================
    // Files and names (the library's rules, for the browser's programs folder).
    void scanPrograms();
    bool isLibraryEditable (const juce::String& name) const { return library.isLibraryEditable (name); }
    static juce::String sanitiseName (const juce::String& text) { return ProgramLibrary::sanitiseName (text); }
    juce::File makeProgramFilePath (const juce::String& libraryName, const juce::String& category,
                                    const juce::String& name, bool overwrite) const
    {
        return library.makeProgramFilePath (libraryName, category, name, overwrite);
    }
    static bool isNameTaken (const juce::File& path) { return ProgramLibrary::isNameTaken (path); }
    static juce::File findChildFolderIgnoringCase (const juce::File& parent, const juce::String& name)
    {
        return ProgramLibrary::findChildFolderIgnoringCase (parent, name);
    }

    const juce::File& getProgramsFolder() const noexcept { return library.getFolder(); }

    //==============================================================================
    // File actions.
    void confirmDeleteProgram();
    bool deleteProgram (int rowId);
    void confirmDeleteVisible();
    int deleteVisiblePrograms();
    void exportPrograms();
    void writeExportArchive (const juce::URL& url);
    std::unique_ptr<juce::ZipFile::Builder> buildExportArchive (int& count);
    juce::String getDefaultExportName() const;
    void importPrograms();
    void importChosenArchive (const juce::URL& url);
    void importArchive (const juce::URL& url, int& found, int& conflicts, bool write, bool overwrite);

    //==============================================================================
    /** Run after every change of the current program's name, category or
        content (the title bar refreshes its preset names here). */
    std::function<void()> onPresetNamesChanged;

    /** The browser's latest message box; null before the first. */
    MessageBox* getMessageBox() const noexcept { return messageBox.get(); }

    /** Title and text of the latest box (the box keeps them to itself). */
    const juce::String& getMessageTitle() const noexcept { return messageTitle; }
    const juce::String& getMessageText() const noexcept { return messageText; }

    PluginParameterTextButton* getOkButton() const noexcept { return okButton.get(); }
    PluginParameterTextButton* getCancelButton() const noexcept { return cancelButton.get(); }
    PluginParameterTextButton* getDeleteButton() const noexcept { return deleteButton.get(); }
    PluginParameterTextButton* getNameButton() const noexcept { return nameButton.get(); }
    PluginParameterTextButton* getCategoryButton() const noexcept { return categoryButton.get(); }
    PluginParameterTextButton* getLibraryButton() const noexcept { return libraryButton.get(); }
    PluginParameterTextButton* getExportButton() const noexcept { return exportButton.get(); }
    PluginParameterTextButton* getImportButton() const noexcept { return importButton.get(); }
    PluginParameterTextButton* getRemoveButton() const noexcept { return removeButton.get(); }
    CustomToggleButton* getUpButton() const noexcept { return upButton.get(); }
    CustomToggleButton* getDownButton() const noexcept { return downButton.get(); }
    juce::ResizableCornerComponent* getResizer() const noexcept { return resizer.get(); }
    bool wasMovedByUser() const noexcept { return userMoved; }
    juce::uint8 getMode() const noexcept { return mode; }

    /** The file of a main-table row; empty for an absent row. */
    juce::File getFileOfRow (int rowId) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void closeWindow() override;
    void confirmAndClose() override;
    void tableReturnKeyPressed (TableComponent& table) override;
    void tableCellClicked (TableComponent& table, int rowNumber, int columnId, const juce::MouseEvent&) override;
    void tableCellDoubleClicked (TableComponent& table, int rowNumber, int columnId, const juce::MouseEvent&) override;
    void tableCellTextChanged (TableComponent& table, int rowId, int columnId,
                               const juce::String& oldText, const juce::String& newText) override;

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

private:
    /** Shows the next box (destroying the previous one); a box that disables
        the window enables it again however it goes away. */
    MessageBox& showMessage (const juce::String& title, const juce::String& text, bool hasCancel = false,
                             const juce::String& thirdButton = {}, bool disablesWindow = false);
    void messageBoxGone (juce::Component& box);

    void stepProgram (int step);
    void refreshTitleBar();
    void placeOverEditor();
    void selectRowsOfFile (const juce::File& file);
    void changeMainCell (int rowId, int columnId, const juce::String& oldText, const juce::String& newText);
    void renameLibrary (int rowId, const juce::String& oldText, const juce::String& newText);
    void renameCategory (int rowId, const juce::String& oldText, const juce::String& newText);

    /** Sets a filter cell to the renamed folder; when the rename did not happen,
        restores the old text and says why. */
    bool folderRenamed (const ProgramLibrary::RenameResult& renamed, TableComponent& table, int rowId, int columnId,
                        const juce::String& oldText);

    /** The table after deleting: with the library gone both filter tables are
        rebuilt; with rebuildCategories (one library chosen) the category table
        is; otherwise only the rows follow the disk. */
    void rescanAfterDeleting (const ProgramLibrary::DeleteResult& result, bool rebuildCategories);

    /** The library's import; after one that was not a dry run and found
        programs, a rescan with both filter tables rebuilt. */
    ProgramLibrary::ImportResult importAndRescan (const juce::URL& url, ProgramLibrary::ImportMode importMode);
    juce::String getFilterLibrary() const;
    ProgramLibrary::Program getProgramOfRow (int rowId) const;
    juce::Array<ProgramLibrary::Program> getVisiblePrograms() const;
    std::unique_ptr<PluginParameterTextButton> makeTextButton (const juce::String& text, const juce::String& tooltip,
                                                               std::function<void()> action);

    juce::Component* editor;
    PluginTitleBar* titleBar;
    PluginState* state;
    juce::uint8 mode;
    ProgramLibrary library;
    PluginProgram revertProgram;
    bool userMoved = false;
    std::unique_ptr<MessageBox> messageBox;
    bool messageBoxDisablesWindow = false;
    juce::String messageTitle, messageText;
    std::unique_ptr<PluginParameterTextButton> okButton, cancelButton, deleteButton, nameButton, categoryButton;
    std::unique_ptr<CustomToggleButton> upButton, downButton;
    std::unique_ptr<PluginParameterTextButton> libraryButton, exportButton, importButton, removeButton;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::ComponentDragger> dragger;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramManager)
};
