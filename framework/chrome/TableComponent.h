#pragma once

#include "TableRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TablePopupWindow;

/** One table of a TablePopupWindow: a table list box that is its own model and
    a drop target, and that keeps its rows itself.

    Hidden rows stay in the table with their ids; the list shows the visible
    rows in storage order ("shown rows"). Two selections live side by side: the
    highlighted row (the list's own single selection, following the pointer,
    the arrow keys and drags) and the current row (an id, set by a click, by
    Return or by the owner, drawn in the accent colour). The current row names
    an id, so it survives filtering, sorting and rebuilding.

    Every user action ends in a virtual operation of the owning window. Lookups
    with absent ids or columns return -1 or empty text; changing operations
    return false and change nothing. Message thread only. */
class TableComponent : public juce::TableListBox,
                       public juce::TableListBoxModel,
                       public juce::DragAndDropTarget
{
public:
    TableComponent (TablePopupWindow& owner, int numColumns, int initialRows);
    ~TableComponent() override;

    //==============================================================================
    // Lookups.
    int getColumnIndex (int columnId) const;
    int getRowIdAt (int shownRow) const;
    int getShownRowOfId (int id) const;
    int getHighlightedRowId() const;
    juce::String getCellText (int rowId, int columnId) const;
    juce::String getCurrentRowText() const;
    int findRow (const juce::Array<int>& columnIdsToMatch, const juce::StringArray& values) const;
    bool isRowVisible (int id) const;

    /** The row at a storage index; the default row (id -1) outside. */
    TableRow getRow (int index) const;
    int getNumStoredRows() const noexcept { return rows.size(); }
    int getNumColumnsInTable() const noexcept { return columnIds.size(); }

    //==============================================================================
    // Rows and columns.
    void addColumn (int columnId, const juce::String& name);
    bool setCell (int index, int rowId, int columnId, const juce::String& text);
    int findOrAddRow (int columnId, const juce::String& text);
    bool setCellText (int rowId, int columnId, const juce::String& text);
    bool replaceCellText (const juce::String& text, int columnId,
                          const juce::Array<int>& columnIdsToMatch, const juce::StringArray& values);
    bool setRowVisible (int id, bool visible);
    bool pinRow (int id);
    void clearRows();
    void changeCellText (int rowId, int columnId, const juce::String& text);
    void sortByColumn (int columnId) { sortOrderChanged (columnId, true); }
    bool filterRows (const juce::String& text, const juce::Array<int>& columnIdsToMatch, const juce::StringArray& values);
    void sortRows();
    void setRowHeight (int height);

    bool areRowsDraggable() const noexcept { return rowsDraggable; }
    void setRowsDraggable (bool draggable) noexcept { rowsDraggable = draggable; }

    //==============================================================================
    // Current row and highlight.
    bool setCurrentRowId (int id);
    int getCurrentRowId() const noexcept { return currentRowId; }
    void refresh();
    void scrollToCurrentRow();
    bool selectRowRelative (int step);
    bool editCell (int rowId, int columnId);

    /** A committed cell edit: stores the text and tells the owner. */
    void cellEdited (int rowId, int columnId, const juce::String& newText);

    /** The list stops following the pointer until the next click on a cell. */
    void stopHovering();
    void startHovering();

    TablePopupWindow& getOwner() const noexcept { return owner; }

    //==============================================================================
    // TableListBoxModel.
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected,
                                              juce::Component* existingComponentToUpdate) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int) override { return 50; }
    juce::var getDragSourceDescription (const juce::SparseSet<int>& currentlySelectedRows) override;

    //==============================================================================
    // ListBox.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    //==============================================================================
    // DragAndDropTarget.
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    int indexOfRowId (int id) const;
    bool isFromOwnersMainTable (const SourceDetails&) const;
    class TableCellComponent* cellAt (juce::Point<int> positionInTable);
    void selectCurrentRowAgain();

    TablePopupWindow& owner;
    juce::Array<TableRow> rows;
    juce::Array<int> columnIds;
    int currentRowId = -1;
    bool rowsDraggable = false;
    const int initialNumColumns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableComponent)
};
