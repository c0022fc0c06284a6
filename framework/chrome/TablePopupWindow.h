#pragma once

#include "TableCellComponent.h"
#include "TableComponent.h"
#include "TableRow.h"

#include <gui/buttons/CustomToggleButton.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A window laid over the plug-in editor as a child component: one main table
    of three columns and up to two filter tables beside it, a title, a filter
    field and a close button.

    Choosing a value in a filter table narrows the main table to the rows with
    that value (faceted filtering); the filter field narrows it to rows with a
    cell containing the text, ignoring case. Each filter table lists the
    distinct texts of its main-table column plus a pinned "All" row of id 0
    (no constraint). Every table event is routed to six virtual operations that
    a derived window (the program browser) overrides. Closing only hides the
    window and takes it out of its parent; the owner deletes it. Paints only
    under LookAndFeel_KR. Message thread only. */
class TablePopupWindow : public juce::Component,
                         public juce::TextEditor::Listener,
                         public juce::DragAndDropContainer
{
public:
    using TableComponent = ::TableComponent;
    using TableRow = ::TableRow;
    using TableCellComponent = ::TableCellComponent;

    explicit TablePopupWindow (int sizeUnit);
    ~TablePopupWindow() override;

    //==============================================================================
    // Own virtual operations.
    virtual void closeWindow();
    virtual void confirmAndClose();
    virtual void tableReturnKeyPressed (TableComponent& table);
    virtual void tableCellClicked (TableComponent& table, int rowNumber, int columnId, const juce::MouseEvent&);
    virtual void tableCellDoubleClicked (TableComponent& table, int rowNumber, int columnId, const juce::MouseEvent&);
    virtual void tableCellTextChanged (TableComponent& table, int rowId, int columnId,
                                       const juce::String& oldText, const juce::String& newText);

    //==============================================================================
    void setTitle (const juce::String& text);
    const juce::String& getTitle() const noexcept { return title; }
    void setSizeUnit (int u);
    int getSizeUnit() const noexcept { return sizeUnit; }

    void addColumn (int columnId, const juce::String& name);
    void enableFilterTable1 (const juce::String& header);
    void enableFilterTable2 (const juce::String& header);
    void sortMainTable();
    void rebuildFilterTable1();
    void rebuildFilterTable2();
    bool applyFilter();
    bool updateFilterTable2Rows();

    juce::String getMainCellText (int rowId, int columnId) const { return mainTable.getCellText (rowId, columnId); }
    bool setMainCell (int index, int rowId, int columnId, const juce::String& text) { return mainTable.setCell (index, rowId, columnId, text); }
    bool editMainCell (int rowId, int columnId) { return mainTable.editCell (rowId, columnId); }
    int getMainCurrentRowId() const noexcept { return mainTable.getCurrentRowId(); }

    TableComponent& getMainTable() noexcept { return mainTable; }
    TableComponent& getFilterTable1() noexcept { return filterTable1; }
    TableComponent& getFilterTable2() noexcept { return filterTable2; }
    juce::TextEditor& getFilterEditor() noexcept { return filterEditor; }
    CustomToggleButton& getCloseButton() noexcept { return closeButton; }
    CustomToggleButton& getFilterIconButton() noexcept { return filterIconButton; }
    int getFilterColumn1() const noexcept { return filterColumn1; }
    int getFilterColumn2() const noexcept { return filterColumn2; }

    /** The list background of the filter tables for a panel colour. */
    static juce::Colour getFilterListBackground (juce::Colour panel, bool darkTheme);

    std::function<void()> onConfirm;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

protected:
    /** Lays out the tables from the top y, with the given table height. */
    void layoutTables (int top, int height);
    void layoutHeader();
    void layoutTableInsides();
    void rebuildFilterTable (TableComponent& table, int column);
    void focusMainList();

    TableComponent mainTable;
    TableComponent filterTable1;
    TableComponent filterTable2;
    CustomToggleButton closeButton;
    CustomToggleButton filterIconButton;
    juce::DropShadower shadower;
    juce::String title;
    int sizeUnit;
    int filterColumn1 = -1;
    int filterColumn2 = -1;
    juce::TextEditor filterEditor;
    LookAndFeel_KR listLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablePopupWindow)
};
