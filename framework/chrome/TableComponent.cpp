/*
 * Keeps a filterable, sortable list of text rows and acts as its own list model. Callers address
 * rows and columns by id while the list box counts shown rows, so the lookups translate between
 * id, index in rows and shown row. Clicks arrive from TableCellComponent through the row
 * component, update currentRowId and go on to the owning TablePopupWindow. The list box selection
 * is just a highlight that follows mouse and keys and may differ from the current row. setCell,
 * findOrAddRow, setRowVisible and pinRow change data alone; refresh must follow.
 */
#include "TableComponent.h"

#include "TableCellComponent.h"
#include "TablePopupWindow.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>

TableComponent::TableComponent (TablePopupWindow& ownerWindow, int numColumns, int initialRows)
    : juce::TableListBox ({}, nullptr)
    , owner (ownerWindow)
    , initialNumColumns (juce::jmax (0, numColumns))
{
    // Set here and not passed to the base constructor, because the list box then asks for the row
    // count and rows must exist by that time.
    setModel (this);
    getHeader().setStretchToFitActive (true);
    setHeaderHeight (16);
    // The base version leaves the scroll bar thickness alone; this class's setRowHeight changes it
    // too.
    juce::ListBox::setRowHeight (16);
    getViewport()->setScrollBarsShown (true, false, false, false);
    getViewport()->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setOutlineThickness (0);
    setMultipleSelectionEnabled (false);
    setRowSelectedOnMouseDown (false);
    startHovering();

    for (int i = 0; i < initialRows; ++i)
    {
        TableRow row;
        for (int c = 0; c < initialNumColumns; ++c)
            row.cells.add ({});
        rows.add (row);
    }
}

TableComponent::~TableComponent()
{
    removeMouseListener (this);
}

//==============================================================================
int TableComponent::getColumnIndex (int columnId) const
{
    // The index is the position in the order of addColumn calls, which is also how cells are
    // stored. Moving a column in the header therefore leaves cell indices unchanged.
    return columnId > 0 ? columnIds.indexOf (columnId) : -1;
}

int TableComponent::indexOfRowId (int id) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.getReference (i).id == id)
            return i;

    return -1;
}

int TableComponent::getRowIdAt (int shownRow) const
{
    if (shownRow < 0)
        return -1;

    int shown = 0;
    // The counter advances for visible rows alone, as && stops early at hidden ones. With ids 5, 7
    // (hidden) and 9, shown row 1 is id 9.
    for (auto& row : rows)
        if (row.visible && shown++ == shownRow)
            return row.id;

    return -1;
}

int TableComponent::getShownRowOfId (int id) const
{
    if (id < 0)
        return -1;

    int shown = 0;
    for (auto& row : rows)
    {
        // The reverse of getRowIdAt: with ids 5, 7 (hidden) and 9, id 9 gives 1 and id 7 gives -1,
        // as does an unknown id.
        if (row.id == id)
            return row.visible ? shown : -1;

        if (row.visible)
            ++shown;
    }

    return -1;
}

int TableComponent::getHighlightedRowId() const
{
    // The list box selection, which hovering moves; the chosen row is currentRowId.
    const int selected = getSelectedRow (0);
    return selected >= 0 ? getRowIdAt (selected) : -1;
}

juce::String TableComponent::getCellText (int rowId, int columnId) const
{
    const int index = indexOfRowId (rowId);
    const int column = getColumnIndex (columnId);

    if (index < 0 || column < 0)
        return {};

    return rows.getReference (index).getCell (column);
}

juce::String TableComponent::getCurrentRowText() const
{
    return currentRowId >= 0 ? getCellText (currentRowId, 1) : juce::String();
}

int TableComponent::findRow (const juce::Array<int>& columnIdsToMatch, const juce::StringArray& values) const
{
    // Surplus entries in the longer array are ignored. Without a pair the result is -1, not the
    // first row.
    const int numPairs = juce::jmin (columnIdsToMatch.size(), values.size());
    if (numPairs == 0)
        return -1;

    for (auto& row : rows)
    {
        bool matches = true;

        for (int i = 0; i < numPairs && matches; ++i)
        {
            const int column = getColumnIndex (columnIdsToMatch[i]);
            // Rows may hold fewer cells than there are columns, so hasCell must come before the
            // access. An unknown column matches no row.
            matches = column >= 0 && row.hasCell (column) && row.cells[column] == values[i];
        }

        if (matches)
            return row.id;
    }

    return -1;
}

bool TableComponent::isRowVisible (int id) const
{
    const int index = indexOfRowId (id);
    return index >= 0 && rows.getReference (index).visible;
}

TableRow TableComponent::getRow (int index) const
{
    return juce::isPositiveAndBelow (index, rows.size()) ? rows[index] : TableRow();
}

//==============================================================================
void TableComponent::addColumn (int columnId, const juce::String& name)
{
    // A second entry for one id would make the mapping from id to cell index ambiguous. Ids must
    // be positive, since the header uses 0 for no column.
    if (columnId <= 0 || columnIds.contains (columnId))
        return;

    getHeader().addColumn (name, columnId, 150, 30, -1, juce::TableHeaderComponent::defaultFlags);
    columnIds.add (columnId);
}

bool TableComponent::setCell (int index, int rowId, int columnId, const juce::String& text)
{
    if (index < 0 || rowId < 0 || columnId <= 0)
        return false;

    // An index past the end fills the gap with default rows. The reference below is taken
    // afterwards because adding can move the array's storage.
    while (rows.size() <= index)
        rows.add (TableRow());

    auto& row = rows.getReference (index);
    row.id = rowId;

    const int column = getColumnIndex (columnId);
    // The row and its id are already stored here; false then means just that no cell was written.
    if (column < 0)
        return false;

    while (row.cells.size() <= column)
        row.cells.add ({});

    // Writing to a hidden row shows it again and counts as a change even when the text is the
    // same.
    if (row.cells[column] != text || ! row.visible)
    {
        row.cells.set (column, text);
        row.visible = true;
        return true;
    }

    return false;
}

int TableComponent::findOrAddRow (int columnId, const juce::String& text)
{
    const int column = getColumnIndex (columnId);
    if (column < 0)
        return -1;

    // One pass looks for the text and collects the largest id. If ids 3 and 7 do not match, the
    // new row gets 8; in an empty table it gets 0.
    int largestId = -1;
    for (auto& row : rows)
    {
        if (row.hasCell (column) && row.cells[column] == text)
            return row.id;

        largestId = juce::jmax (largestId, row.id);
    }

    const int newId = largestId + 1;
    setCell (rows.size(), newId, columnId, text);
    return newId;
}

bool TableComponent::setCellText (int rowId, int columnId, const juce::String& text)
{
    const int index = indexOfRowId (rowId);
    const int column = getColumnIndex (columnId);

    // Unlike setCell this does not create cells. True means that the cell exists, even if its text
    // was already equal, so callers who need to know about a change compare first.
    if (index < 0 || column < 0 || ! rows.getReference (index).hasCell (column))
        return false;

    auto& cells = rows.getReference (index).cells;
    if (cells[column] != text)
    {
        cells.set (column, text);
        // Makes the list box call refreshComponentForCell, which copies the new text into the
        // visible cell.
        updateContent();
        repaint();
    }

    return true;
}

bool TableComponent::replaceCellText (const juce::String& text, int columnId,
                                      const juce::Array<int>& columnIdsToMatch, const juce::StringArray& values)
{
    const int target = getColumnIndex (columnId);
    if (columnIdsToMatch.isEmpty() || values.isEmpty() || target < 0)
        return false;

    bool anyMatched = false;

    for (auto& row : rows)
    {
        // Stricter than findRow: with fewer values than columns no row matches, so an incomplete
        // condition cannot overwrite anything. Surplus values are ignored.
        bool matches = values.size() >= columnIdsToMatch.size();

        for (int i = 0; i < columnIdsToMatch.size() && matches; ++i)
        {
            const int column = getColumnIndex (columnIdsToMatch[i]);
            matches = column >= 0 && row.hasCell (column) && row.cells[column] == values[i];
        }

        if (! matches)
            continue;

        anyMatched = true;
        // The target column may lie beyond the cells this row has, so it is padded with empty ones
        // before the write.
        while (row.cells.size() <= target)
            row.cells.add ({});
        row.cells.set (target, text);
    }

    if (anyMatched)
    {
        updateContent();
        repaint();
    }

    return anyMatched;
}

// Returns whether the flag changed and leaves the list box alone, so several rows can be switched
// before one refresh.
bool TableComponent::setRowVisible (int id, bool visible)
{
    const int index = indexOfRowId (id);
    if (index < 0 || rows.getReference (index).visible == visible)
        return false;

    rows.getReference (index).visible = visible;
    return true;
}

bool TableComponent::pinRow (int id)
{
    const int index = indexOfRowId (id);
    if (index < 0)
        return false;

    // sortRows puts pinned rows first and keeps their order among themselves; filterRows can still
    // hide them.
    rows.getReference (index).pinned = true;
    return true;
}

void TableComponent::clearRows()
{
    // currentRowId is kept, so when rows are filled in again and refreshed, the row with that id
    // is highlighted as before.
    rows.clear();
    deselectAllRows();
    refresh();
}

void TableComponent::changeCellText (int rowId, int columnId, const juce::String& text)
{
    // Read before setCellText overwrites it, as the owner is given both texts. Equal text or a
    // missing cell is not reported.
    const auto oldText = getCellText (rowId, columnId);
    if (text != oldText && setCellText (rowId, columnId, text))
        owner.tableCellTextChanged (*this, rowId, columnId, oldText, text);
}

void TableComponent::cellEdited (int rowId, int columnId, const juce::String& newText)
{
    // The cell component already shows the new text, but rows still holds the old one, which is
    // what the comparison and the report need.
    const auto oldText = getCellText (rowId, columnId);
    if (newText != oldText && setCellText (rowId, columnId, newText))
        owner.tableCellTextChanged (*this, rowId, columnId, oldText, newText);
}

bool TableComponent::filterRows (const juce::String& text, const juce::Array<int>& columnIdsToMatch,
                                 const juce::StringArray& values)
{
    const int numPairs = juce::jmin (columnIdsToMatch.size(), values.size());
    bool changed = false;

    for (auto& row : rows)
    {
        // An empty search text passes every row; otherwise one cell containing it in any case is
        // enough. The column values below then have to match exactly as well.
        bool passes = text.isEmpty();

        for (int c = 0; c < row.cells.size() && ! passes; ++c)
            passes = row.cells[c].containsIgnoreCase (text);

        for (int i = 0; i < numPairs && passes; ++i)
        {
            const int column = getColumnIndex (columnIdsToMatch[i]);
            // An empty value or unknown column sets no condition, so a value list can leave some
            // columns open.
            if (values[i].isEmpty() || column < 0)
                continue;

            passes = row.getCell (column) == values[i];
        }

        if (row.visible != passes)
        {
            row.visible = passes;
            changed = true;
        }
    }

    if (changed)
        refresh();

    return changed;
}

void TableComponent::sortRows()
{
    auto& header = getHeader();
    const int sortColumnId = header.getSortColumnId();

    // The header gives 0 when no sort column is chosen; the rows then keep their order.
    if (sortColumnId == 0)
        return;

    const int sortColumn = getColumnIndex (sortColumnId);
    if (sortColumn < 0)
        return;

    const int direction = header.isSortedForwards() ? 1 : -1;
    const int numColumns = columnIds.size();

    // Code-point comparison of one column; a missing cell on either side is equal.
    auto compareColumn = [] (const TableRow& a, const TableRow& b, int column)
    {
        if (! a.hasCell (column) || ! b.hasCell (column))
            return 0;

        return a.cells[column].compare (b.cells[column]);
    };

    // Stable, with every other column as a tie-break in index order after the
    // sort column, so the order of equal names is the same on every run.
    std::stable_sort (rows.begin(), rows.end(), [&] (const TableRow& a, const TableRow& b)
                      {
        // Decided before the direction is applied, so pinned rows stay on top in descending order
        // too.
        if (a.pinned != b.pinned)
            return a.pinned;

        // Two pinned rows count as equal, and the stable sort leaves them as they were.
        if (a.pinned)
            return false;

        int result = compareColumn (a, b, sortColumn);

        // Wraps round the columns: with three columns and sort column index 2, ties go to index 0
        // and then 1.
        for (int step = 1; step < numColumns && result == 0; ++step)
            result = compareColumn (a, b, (sortColumn + step) % numColumns);

        // The direction turns the tie-breaks round as well. Full equality gives false, as the sort
        // requires.
        return result * direction < 0; });

    refresh();
}

void TableComponent::setRowHeight (int height)
{
    juce::ListBox::setRowHeight (juce::jmax (1, height));
    // Two thirds of the row height: 16 gives 10. A height of 1 gives 0 and falls back to the
    // look-and-feel's width.
    const int thickness = height * 2 / 3;
    getViewport()->setScrollBarThickness (thickness > 0 ? thickness : getLookAndFeel().getDefaultScrollbarWidth());
}

//==============================================================================
bool TableComponent::setCurrentRowId (int id)
{
    // The result tells whether the current row changed; keyPressed relies on it to tell choosing a
    // row from confirming it.
    if (id == currentRowId)
        return false;

    currentRowId = id;
    refresh();
    repaint();
    return true;
}

void TableComponent::refresh()
{
    // Must come first: the list box has to know the new row count before a row is selected or
    // scrolled to.
    updateContent();

    const int shown = getShownRowOfId (currentRowId);
    if (shown >= 0)
    {
        selectRow (shown, true, true);
        scrollToEnsureRowIsOnscreen (shown);
    }
    else
    {
        // The current row is missing or filtered out. Its id is kept, so it is highlighted again
        // once it is shown.
        deselectAllRows();
    }

    repaint();
}

void TableComponent::scrollToCurrentRow()
{
    const int shown = getShownRowOfId (currentRowId);
    if (shown >= 0)
        scrollToEnsureRowIsOnscreen (shown);
}

bool TableComponent::selectRowRelative (int step)
{
    const int n = getNumRows();
    if (n == 0)
        return false;

    const int s = getShownRowOfId (currentRowId);
    // Wraps at both ends: with five rows, 4 plus 1 gives 0. The second modulo handles large
    // negative steps: from 0, step -7 gives -2 and then 3. Without a shown current row the first
    // row is taken, whatever the step.
    const int target = s < 0 ? 0 : ((n + s + step) % n + n) % n;

    // The owner is not told about this change, so the caller has to act on the new current row.
    currentRowId = getRowIdAt (target);
    updateContent();
    selectRow (target, false, true);
    repaint();
    return true;
}

bool TableComponent::editCell (int rowId, int columnId)
{
    const int shown = getShownRowOfId (rowId);
    if (shown < 0)
        return false;

    // The list box has components just for rows in or near view, so a row scrolled far away cannot
    // be edited.
    if (auto* cell = dynamic_cast<TableCellComponent*> (getCellComponent (columnId, shown)))
    {
        // A cell whose row has no entry in this column carries the id -1 and is refused here.
        if (cell->getRowId() == rowId)
        {
            cell->openEditor();
            return true;
        }
    }

    return false;
}

void TableComponent::stopHovering()
{
    // Used while keys move the highlight, so that a small mouse movement does not pull it back. A
    // mouse click starts hovering again.
    removeMouseListener (this);
}

void TableComponent::startHovering()
{
#if ! (JUCE_IOS || JUCE_ANDROID)
    removeMouseListener (this);
    // Registered for nested children too, because the pointer is usually over a cell and the table
    // itself would not hear the move.
    addMouseListener (this, true);
#endif
}

//==============================================================================
int TableComponent::getNumRows()
{
    // The list box sees the visible rows alone, so its row numbers are shown rows and not indices
    // into rows.
    int n = 0;
    for (auto& row : rows)
        if (row.visible)
            ++n;
    return n;
}

void TableComponent::paintRowBackground (juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected)
{
    // The background is inset by 3 pixels on both sides, so a width of 6 or less leaves nothing to
    // fill.
    if (width <= 6 || height <= 0 || LookAndFeel_KR::find (*this) == nullptr)
        return;

    // The current row is tested first and keeps its accent tint, about 15 percent opaque (0x26 of
    // 255), even while it is also highlighted.
    if (rowNumber == getShownRowOfId (currentRowId))
        g.setColour (findColour (LookAndFeel_KR::accentColourId).withAlpha ((juce::uint8) 0x26));
    else if (rowIsSelected && isEnabled())
        g.setColour (findColour (LookAndFeel_KR::backgroundColourId).withAlpha ((juce::uint8) 128));
    else
        return;

    g.fillRoundedRectangle (3.0f, 0.0f, (float) (width - 6), (float) height, (float) height * 0.15f);
}

juce::Component* TableComponent::refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected,
                                                          juce::Component* existing)
{
    TableCellComponent* cell = nullptr;

    if (existing != nullptr)
    {
        cell = dynamic_cast<TableCellComponent*> (existing);
        if (cell == nullptr)
        {
            // The list box hands over ownership of the existing component, so one that is not
            // reused has to be deleted here.
            delete existing;
            return nullptr;
        }
    }
    else
    {
        cell = new TableCellComponent (*this);
    }

    juce::String text;
    int id = -1;
    const int column = getColumnIndex (columnId);

    if (rowNumber < getNumRows() && column >= 0)
    {
        int shown = 0;
        for (auto& row : rows)
        {
            if (! row.visible)
                continue;

            if (shown++ == rowNumber)
            {
                // A row without this cell leaves the id at -1, which keeps the cell from reporting
                // edits or accepting drops.
                if (row.hasCell (column))
                {
                    text = row.cells[column];
                    id = row.id;
                }
                break;
            }
        }
    }

    // Setting the text would close an open editor and lose what the user has typed.
    if (cell->getCurrentTextEditor() == nullptr)
        cell->setText (text, juce::dontSendNotification);

    cell->setRowId (id);
    cell->setColumnId (columnId);
    cell->setHighlighted (isRowSelected && text.isNotEmpty());
    // The first test keeps cells with id -1 from counting as current while no row is chosen.
    cell->setCurrent (currentRowId >= 0 && id == currentRowId);
    cell->repaint();
    return cell;
}

void TableComponent::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    // The click has already selected the row in the list box, so the highlighted row is the
    // clicked one. It becomes current before the owner is told, so the owner can read it.
    setCurrentRowId (getHighlightedRowId());

    // Touch input has no pointer to hover with, so it does not switch hovering on.
    if (e.source.isMouse())
        startHovering();

    owner.tableCellClicked (*this, rowNumber, columnId, e);
}

void TableComponent::cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    setCurrentRowId (getHighlightedRowId());

    if (e.source.isMouse())
        startHovering();

    owner.tableCellDoubleClicked (*this, rowNumber, columnId, e);
}

void TableComponent::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    getHeader().setSortColumnId (newSortColumnId, isForwards);
    sortRows();
}

juce::var TableComponent::getDragSourceDescription (const juce::SparseSet<int>& selected)
{
    // An empty var means no drag. Otherwise the row's id is sent rather than its position, and
    // itemDropped looks the text up by that id.
    if (! rowsDraggable || selected.isEmpty())
        return {};

    const int id = getRowIdAt (selected[0]);
    return id >= 0 ? juce::var (id) : juce::var();
}

//==============================================================================
void TableComponent::mouseMove (const juce::MouseEvent& e)
{
    // The event may come from a nested cell, so its position is first converted to the table's
    // coordinates.
    const auto position = e.getEventRelativeTo (this).getPosition();
    const int row = getRowContainingPosition (position.x, position.y);

    // Changes the highlight alone; currentRowId stays. The first true stops the list from
    // scrolling under the pointer.
    if (position.x >= 0 && position.x < getWidth() && row >= 0 && row < getNumRows())
        selectRow (row, true, true);
    else
        deselectAllRows();
}

void TableComponent::mouseExit (const juce::MouseEvent& e)
{
    // Moves from one cell to the next reach here as exits of the child too.
    const auto position = e.getEventRelativeTo (this).getPosition();
    if (! getLocalBounds().contains (position))
        deselectAllRows();
}

void TableComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
}

bool TableComponent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const int code = key.getKeyCode();
    const int s = getSelectedRow (0);
    const int n = getNumRows();
    const int rowHeight = juce::jmax (1, getRowHeight());
    // A page is the number of whole rows in view: a view height of 160 with rows of 16 gives 10.
    const int page = getViewport()->getViewHeight() / rowHeight;

    auto select = [this] (int row)
    {
        // The keyboard takes over the highlight from the mouse. A row of -1, passed for an empty
        // table, selects nothing, yet the key still counts as handled.
        stopHovering();
        if (row >= 0)
            selectRow (row, false, true);
    };

    if (code == juce::KeyPress::returnKey)
    {
        // Return on a row that is not yet current makes it current and reports it; Return on the
        // current row confirms and closes.
        if (setCurrentRowId (getHighlightedRowId()))
            owner.tableReturnKeyPressed (*this);
        else
            owner.confirmAndClose();
        return true;
    }

    if (code == juce::KeyPress::escapeKey)
    {
        owner.closeWindow();
        return true;
    }

    // With nothing highlighted s is -1, so both Up and Down lead to row 0. The ends are limits
    // here, unlike in selectRowRelative, which wraps.
    if (code == juce::KeyPress::upKey)
        select (n > 0 ? juce::jmax (0, s - 1) : -1);
    else if (code == juce::KeyPress::downKey)
        select (n > 0 ? juce::jmin (s + 1, n - 1) : -1);
    else if (code == juce::KeyPress::pageUpKey)
        select (n > 0 ? juce::jmax (0, s - page) : -1);
    else if (code == juce::KeyPress::pageDownKey)
        select (n > 0 ? juce::jmin (s + page, n - 1) : -1);
    else
        return false;

    return true;
}

//==============================================================================
bool TableComponent::isFromOwnersMainTable (const SourceDetails& details) const
{
    // Rows travel from the main table to the other tables; the second test keeps the main table
    // from being its own target.
    return details.sourceComponent.get() == &owner.getMainTable() && this != &owner.getMainTable();
}

bool TableComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return isFromOwnersMainTable (details);
}

TableCellComponent* TableComponent::cellAt (juce::Point<int> position)
{
    auto* hit = getComponentAt (position);
    return dynamic_cast<TableCellComponent*> (hit);
}

void TableComponent::itemDragMove (const SourceDetails& details)
{
    if (! isFromOwnersMainTable (details))
        return;

    if (auto* cell = cellAt (details.localPosition))
    {
        // Id 0 is left out here and in itemDropped, so such a row is neither highlighted as a
        // target nor accepted.
        if (cell->getRowId() > 0)
        {
            const int shown = getShownRowOfId (cell->getRowId());
            if (shown >= 0)
            {
                selectRow (shown, false, true);
                scrollToEnsureRowIsOnscreen (shown);
            }
        }
    }
}

void TableComponent::selectCurrentRowAgain()
{
    // Dragging moved the highlight to possible targets; this returns it to the current row without
    // scrolling.
    const int shown = getShownRowOfId (currentRowId);
    if (shown >= 0)
        selectRow (shown, true, true);
    else
        deselectAllRows();
}

void TableComponent::itemDragExit (const SourceDetails& details)
{
    if (isFromOwnersMainTable (details))
        selectCurrentRowAgain();
}

void TableComponent::itemDropped (const SourceDetails& details)
{
    if (! isFromOwnersMainTable (details))
        return;

    // The owner's reaction to the drop may delete this table, so the pointer is checked before the
    // highlight is restored.
    juce::Component::SafePointer<TableComponent> safeThis (this);

    if (auto* cell = cellAt (details.localPosition))
    {
        // Taken before the owner is called, because a refresh may give this cell to another row.
        const auto targetText = cell->getText();
        const int targetRowId = cell->getRowId();
        const int targetColumnId = cell->getColumnId();
        const auto& description = details.description;

        if (targetText.isNotEmpty() && ! targetText.equalsIgnoreCase ("all") && targetRowId > 0
            && (description.isInt() || description.isInt64()) && (int) description >= 0)
        {
            auto& main = owner.getMainTable();
            const int draggedId = (int) description;
            // The dragged row's text in the column that was dropped on. Dropping a row with "Bass"
            // there onto a cell showing "Lead" reports a change from "Bass" to "Lead".
            const auto draggedText = main.getCellText (draggedId, targetColumnId);

            // The main table's cell is not rewritten here; the owner receives the old and new text
            // and acts on them. A dragged row without text in that column reports nothing.
            if (draggedText.isNotEmpty())
                owner.tableCellTextChanged (main, draggedId, targetColumnId, draggedText, targetText);
        }
    }

    if (safeThis != nullptr)
        selectCurrentRowAgain();
}
