/*
 * Routes table clicks and Return into confirming or filtering, and lays out the title strip and
 * the tables. An event of the main table runs onConfirm; one of a filter table narrows the main
 * table, and the first filter table also decides which rows the second one offers. The filter
 * state is the text of the filter field plus the current row id of each filter table, read afresh
 * by applyFilter. The main table's columns and rows should be in place before a filter table is
 * enabled or rebuilt, since its choices are collected from them. A new title, size unit or filter
 * table goes through resized(), which redoes the whole layout.
 */
#include "TablePopupWindow.h"

#include <gui/lookandfeel/ComponentFades.h>

namespace
{
constexpr float rowHeightFactor =
#if JUCE_IOS || JUCE_ANDROID
    2.0f;
#else
    1.4f;
#endif
} // namespace

TablePopupWindow::TablePopupWindow (int u)
    : mainTable (*this, 3, 0)
    , filterTable1 (*this, 1, 1)
    , filterTable2 (*this, 1, 1)
    , closeButton ({}, SymbolStyle::cross)
    , filterIconButton ({}, SymbolStyle::magnifier)
    , shadower (juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0xCC), 60, { 0, 18 }))
    , sizeUnit (u)
{
    addAndMakeVisible (mainTable);

    closeButton.setClickingTogglesState (false);
    closeButton.setBackgroundMode (BackgroundMode::whileToggledOn);
    closeButton.setOpaque (false);
    closeButton.setBufferedToImage (true);
    closeButton.onClick = [this]
    { closeWindow(); };
    addAndMakeVisible (closeButton);

    filterIconButton.setOpaque (false);
    // Disabled because the magnifier is a picture beside the field, not something to press.
    filterIconButton.setEnabled (false);
    filterIconButton.resetAnimation();
    filterIconButton.setBufferedToImage (true);
    filterIconButton.setBackgroundMode (BackgroundMode::never);
    addAndMakeVisible (filterIconButton);

    shadower.setOwner (this);

    filterEditor.addListener (this);
    filterEditor.setWantsKeyboardFocus (true);
    addAndMakeVisible (filterEditor);

    setInterceptsMouseClicks (true, true);
    setOpaque (true);
    setWantsKeyboardFocus (true);
}

TablePopupWindow::~TablePopupWindow()
{
    filterEditor.removeListener (this);

    // Members are destroyed in reverse order of declaration, so listLookAndFeel goes before the
    // tables that use it. A filter table that was not enabled still has an inherited look-and-feel
    // and is left alone.
    for (auto* table : { &filterTable1, &filterTable2 })
        if (&table->getLookAndFeel() == &listLookAndFeel)
            table->setLookAndFeel (nullptr);
}

//==============================================================================
void TablePopupWindow::closeWindow()
{
    // Without a parent the window is already closed, so a second call does nothing.
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // The look-and-feel is inherited through the parent, so it has to be looked up before the
    // window is taken out.
    if (LookAndFeel_KR::find (*this) != nullptr)
        setVisibleWithFade (*this, false);
    else
        setVisible (false);

    parent->removeChildComponent (this);
}

void TablePopupWindow::confirmAndClose()
{
    // onConfirm may delete the window; the safe pointer then becomes null and no member is touched
    // afterwards.
    juce::Component::SafePointer<TablePopupWindow> safeThis (this);

    if (onConfirm)
        onConfirm();

    // The qualified name runs this class's closing even when a derived window overrides
    // closeWindow(); the double-click handler makes the virtual call instead.
    if (safeThis != nullptr)
        TablePopupWindow::closeWindow();
}

void TablePopupWindow::tableReturnKeyPressed (TableComponent& table)
{
    if (&table == &mainTable)
    {
        if (onConfirm)
            onConfirm();
    }
    else if (&table == &filterTable1)
    {
        // Filters the main table first, then the choices of the second filter table. The second
        // step shows and hides rows but sets no current row, so the main table needs no second
        // pass.
        applyFilter();
        updateFilterTable2Rows();
    }
    else if (&table == &filterTable2)
    {
        applyFilter();
    }
}

void TablePopupWindow::tableCellClicked (TableComponent& table, int, int, const juce::MouseEvent&)
{
    // A click counts as Return in the same table. The qualified call bypasses a derived override
    // of tableReturnKeyPressed, so a derived window that changes Return has to handle clicks
    // itself.
    TablePopupWindow::tableReturnKeyPressed (table);
}

void TablePopupWindow::tableCellDoubleClicked (TableComponent& table, int, int, const juce::MouseEvent&)
{
    if (&table == &mainTable)
    {
        juce::Component::SafePointer<TablePopupWindow> safeThis (this);

        if (onConfirm)
            onConfirm();

        if (safeThis != nullptr)
            closeWindow();
    }
    else
    {
        TablePopupWindow::tableReturnKeyPressed (table);
    }
}

void TablePopupWindow::tableCellTextChanged (TableComponent&, int, int, const juce::String&, const juce::String&)
{
}

//==============================================================================
void TablePopupWindow::setTitle (const juce::String& text)
{
    if (text == title)
        return;

    title = text;
    // The bounds stay the same, so JUCE would not call this by itself; the title strip appears or
    // vanishes with the text and moves the tables.
    resized();
    repaint();
}

void TablePopupWindow::setSizeUnit (int u)
{
    if (u == sizeUnit)
        return;

    sizeUnit = u;
    resized();
}

void TablePopupWindow::addColumn (int columnId, const juce::String& name)
{
    mainTable.addColumn (columnId, name);
}

void TablePopupWindow::enableFilterTable1 (const juce::String& header)
{
    // The column is set once: a later call returns here, and its header text is ignored.
    if (filterColumn1 != -1)
        return;

    // Has to be set before rebuildFilterTable1(), which passes it on as the column to collect. The
    // filter table uses the same column id as the main table, so one id serves for lookups in
    // both.
    filterColumn1 = 1;
    filterTable1.addColumn (1, header);
    filterTable1.sortOrderChanged (1, true);
    rebuildFilterTable1();
    filterTable1.refresh();

    if (&filterTable1.getLookAndFeel() != &listLookAndFeel)
        filterTable1.setLookAndFeel (&listLookAndFeel);

    addAndMakeVisible (filterTable1);
    resized();
}

void TablePopupWindow::enableFilterTable2 (const juce::String& header)
{
    // The second filter table depends on the first: without it the call changes nothing, nor does
    // it when the second is already enabled.
    if (filterColumn1 <= 0 || filterColumn1 == 2 || filterColumn2 != -1)
        return;

    filterColumn2 = 2;
    filterTable2.addColumn (2, header);
    filterTable2.sortOrderChanged (2, true);
    rebuildFilterTable2();
    filterTable2.refresh();

    if (&filterTable2.getLookAndFeel() != &listLookAndFeel)
        filterTable2.setLookAndFeel (&listLookAndFeel);

    addAndMakeVisible (filterTable2);
    filterTable2.setCurrentRowId (0);
    resized();
}

void TablePopupWindow::sortMainTable()
{
    mainTable.sortOrderChanged (3, true);
}

void TablePopupWindow::rebuildFilterTable (TableComponent& table, int column)
{
    table.clearRows();

    // A column the main table lacks leaves the filter table empty, without even the "All" row.
    if (column <= 0 || mainTable.getColumnIndex (column) < 0)
        return;

    // Added first, right after clearing, because the code below and the filters expect "All" to
    // have id 0. Pinning keeps it on top when the rows are sorted.
    table.pinRow (table.findOrAddRow (column, "All"));

    const int mainColumn = mainTable.getColumnIndex (column);
    // Adding by text keeps one row per distinct value: main cells A, B, A give the rows All, A, B.
    // Hidden main rows count too, so the choices do not depend on the current filter.
    for (int i = 0; i < mainTable.getNumStoredRows(); ++i)
        table.findOrAddRow (column, mainTable.getRow (i).getCell (mainColumn));

    table.sortRows();

    // A rebuild gives ids out anew, so an earlier choice could now name another text; the table
    // falls back to "All".
    if (table.getCurrentRowId() != 0)
    {
        table.setCurrentRowId (0);
        table.refresh();
        table.repaint();
    }
}

void TablePopupWindow::rebuildFilterTable1()
{
    rebuildFilterTable (filterTable1, filterColumn1);
}

void TablePopupWindow::rebuildFilterTable2()
{
    rebuildFilterTable (filterTable2, filterColumn2);
}

bool TablePopupWindow::applyFilter()
{
    auto choiceOf = [] (TableComponent& table, int column)
    {
        const int id = table.getCurrentRowId();
        // Id 0 ("All") and -1 (no current row) both become empty text, which puts no constraint on
        // the column.
        return id >= 1 ? table.getCellText (id, column) : juce::String();
    };

    // Columns and values are matched by position. A filter table that is not enabled contributes
    // column -1 with an empty value.
    return mainTable.filterRows (filterEditor.getText(), { filterColumn1, filterColumn2 },
                                 { choiceOf (filterTable1, filterColumn1), choiceOf (filterTable2, filterColumn2) });
}

bool TablePopupWindow::updateFilterTable2Rows()
{
    if (filterColumn1 <= 0 || filterColumn2 <= 0)
        return false;

    const int libraryId = filterTable1.getCurrentRowId();
    const auto library = libraryId >= 0 ? filterTable1.getCellText (libraryId, filterColumn1) : juce::String();

    // With no choice in the first table, the second is filtered with no text and no constraints,
    // so it offers its full list.
    if (libraryId == 0 || library.isEmpty() || library == "All")
        return filterTable2.filterRows ({}, {}, {});

    const int c1 = mainTable.getColumnIndex (filterColumn1);
    const int c2 = mainTable.getColumnIndex (filterColumn2);
    if (c1 < 0 || c2 < 0 || filterTable2.getNumStoredRows() == 0)
        return false;

    const int ownColumn = filterTable2.getColumnIndex (filterColumn2);
    bool changed = false;

    for (int i = 0; i < filterTable2.getNumStoredRows(); ++i)
    {
        const auto row = filterTable2.getRow (i);
        const auto text = row.getCell (ownColumn);
        // The "All" row stays visible whatever the first table says, so the constraint can be
        // lifted again.
        bool visible = text == "All" || row.id == 0;

        // A value is offered if at least one stored main row pairs it with the chosen text; the
        // search stops at the first match. With main rows (A, x) and (B, y), choosing A keeps x
        // and hides y. The text in the filter field plays no part.
        for (int m = 0; m < mainTable.getNumStoredRows() && ! visible; ++m)
        {
            const auto mainRow = mainTable.getRow (m);
            visible = mainRow.getCell (c1) == library && mainRow.getCell (c2) == text;
        }

        // The call stands left of the || so that it runs for every row; the other way round, the
        // first change would skip the rest.
        changed = filterTable2.setRowVisible (row.id, visible) || changed;
    }

    if (changed)
    {
        filterTable2.refresh();
        filterTable2.scrollToCurrentRow();
    }

    return changed;
}

//==============================================================================
void TablePopupWindow::focusMainList()
{
    // JUCE expects a component to be showing when it grabs the focus. parentHierarchyChanged()
    // also runs when the window leaves its parent, and then this test fails.
    if (mainTable.isShowing())
        mainTable.grabKeyboardFocus();
}

void TablePopupWindow::mouseDown (const juce::MouseEvent&)
{
    focusMainList();
}

void TablePopupWindow::parentHierarchyChanged()
{
    focusMainList();
}

juce::Colour TablePopupWindow::getFilterListBackground (juce::Colour panel, bool darkTheme)
{
    constexpr double factor = 0.9615385;

    auto channel = [darkTheme] (juce::uint8 c)
    {
        // Moves each channel about 4% towards white in a dark theme and towards black in a light
        // one, dropping fractions: 100 becomes 105 or 96. The result stays within 0 to 255.
        return (juce::uint8) (darkTheme ? (int) (255 - (255 - c) * factor) : (int) (c * factor));
    };

    return juce::Colour (channel (panel.getRed()), channel (panel.getGreen()), channel (panel.getBlue()), panel.getAlpha());
}

void TablePopupWindow::lookAndFeelChanged()
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    filterEditor.setColour (juce::TextEditor::textColourId, lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId));
    filterEditor.applyColourToAllText (lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId));
    filterEditor.applyFontToAllText (lookAndFeel->getFontForIntHeight (sizeUnit));

    // The filter tables use their own look-and-feel, which differs in its list background, so the
    // theme has to be copied over before that colour is set.
    listLookAndFeel.setTheme (lookAndFeel->getTheme());
    listLookAndFeel.setColour (juce::ListBox::backgroundColourId,
                               getFilterListBackground (lookAndFeel->findColour (LookAndFeel_KR::panelColourId),
                                                        lookAndFeel->isDarkTheme()));

    // Setting colours on a look-and-feel notifies no component, so the tables that use it are told
    // here.
    for (auto* table : { &filterTable1, &filterTable2 })
        if (&table->getLookAndFeel() == &listLookAndFeel)
            table->sendLookAndFeelChange();

    repaint();
}

void TablePopupWindow::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const int u = sizeUnit;
    const int w = getWidth();
    lookAndFeel->drawPanelBackground (g, getLocalBounds(), title.isNotEmpty() ? u * 5 / 2 : 0, 0);

    if (title.isEmpty())
        return;

    g.setColour (lookAndFeel->findColour (LookAndFeel_KR::accentColourId));
    g.setFont (lookAndFeel->getFontForIntHeight (u * 5 / 4));
    g.drawFittedText (title, u, 0, w - u, u * 5 / 2, juce::Justification::centredLeft, 1, 0.8f);

    if (u > 0)
    {
        g.setColour (lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 0x4C));
        // A thin line just below the filter field, with the same left edge and width as in
        // layoutHeader(). With u = 16 the field spans y 10 to 30 and the line lies at y 31.
        g.fillRect (w - u * 10, u * 15 / 8 + 1, u * 8, 1);
    }
}

void TablePopupWindow::layoutTables (int top, int height)
{
    // Each enabled filter table takes a fifth of the width and the main table gets the rest, with
    // 4 pixels free at both sides. At width 500 with both enabled, the tables start at 4, 104 and
    // 204, and the main table is 292 wide.
    const int s = getWidth() / 5;
    int x = 4;

    if (filterColumn1 < 1)
    {
        filterTable1.setVisible (false);
    }
    else
    {
        filterTable1.setBounds (4, top, s, height);
        filterTable1.scrollToCurrentRow();
        filterTable1.setVisible (true);
        x = s + 4;
    }

    if (filterColumn2 < 1)
    {
        filterTable2.setVisible (false);
    }
    else
    {
        filterTable2.setBounds (x, top, s, height);
        filterTable2.scrollToCurrentRow();
        filterTable2.setVisible (true);
        x += s;
    }

    mainTable.setBounds (x, top, getWidth() - x - 4, height);
    mainTable.scrollToCurrentRow();
}

void TablePopupWindow::layoutHeader()
{
    const int u = sizeUnit;
    const int w = getWidth();
    const bool hasTitle = title.isNotEmpty();

    closeButton.setVisible (hasTitle);
    filterEditor.setVisible (hasTitle);
    filterIconButton.setVisible (hasTitle);

    if (! hasTitle)
        return;

    // Integer steps of the size unit, measured from the right edge. With u = 16 the button starts
    // at w - 24, the field covers w - 160 to w - 32, and the icon starts at w - 184.
    closeButton.setBounds (w - u * 3 / 2, u * 5 / 8, u * 5 / 4, u * 5 / 4);
    filterEditor.setBounds (w - u * 10, u * 5 / 8, u * 8, u * 5 / 4);
    if (auto* lookAndFeel = LookAndFeel_KR::find (*this))
        filterEditor.applyFontToAllText (lookAndFeel->getFontForIntHeight (u * 5 / 4));
    filterIconButton.setBounds (w - u * 23 / 2, u * 5 / 8, u * 5 / 4, u * 5 / 4);
}

void TablePopupWindow::layoutTableInsides()
{
    const int u = sizeUnit;
    // Adding 0.5 before the cast rounds to the nearest pixel: with factor 1.4, a unit of 14 gives
    // 19.6 and so 20.
    const int rowHeight = (int) ((float) u * rowHeightFactor + 0.5f);

    for (auto* table : { &mainTable, &filterTable1, &filterTable2 })
    {
        table->setHeaderHeight (u * 2);
        table->setRowHeight (rowHeight);
        table->resized();
    }

    auto listWidth = [] (TableComponent& table)
    {
        // The scroll bar's thickness is taken off whether or not the bar shows, so the columns
        // keep their width when it appears.
        return table.getWidth() - table.getViewport()->getScrollBarThickness();
    };

    const int w = listWidth (mainTable);
    auto& header = mainTable.getHeader();
    // Stretching would let the header redistribute the widths set next. They are 30, 30 and 40
    // percent, rounded down, so together they do not exceed w.
    header.setStretchToFitActive (false);
    header.setColumnWidth (1, w * 6 / 20);
    header.setColumnWidth (2, w * 6 / 20);
    header.setColumnWidth (3, w * 8 / 20);
    mainTable.getViewport()->setScrollBarsShown (true, false, false, false);

    filterTable1.getHeader().setStretchToFitActive (false);
    filterTable1.getHeader().setColumnWidth (1, listWidth (filterTable1));
    filterTable1.getViewport()->setScrollBarsShown (true, false, false, false);

    filterTable2.getHeader().setStretchToFitActive (false);
    filterTable2.getHeader().setColumnWidth (2, listWidth (filterTable2));
    filterTable2.getViewport()->setScrollBarsShown (true, false, false, false);
}

void TablePopupWindow::resized()
{
    const int u = sizeUnit;
    const int top = title.isNotEmpty() ? u * 5 / 2 + 1 : 1;
    // The tables get their bounds first, because layoutTableInsides() derives the column widths
    // from them.
    layoutTables (top, getHeight() - top - 4);
    layoutHeader();
    layoutTableInsides();
}

void TablePopupWindow::textEditorTextChanged (juce::TextEditor&)
{
    applyFilter();
    updateFilterTable2Rows();
}

void TablePopupWindow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (applyFilter())
        updateFilterTable2Rows();

    focusMainList();
}

void TablePopupWindow::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (applyFilter())
        updateFilterTable2Rows();

    focusMainList();
}

void TablePopupWindow::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    // JUCE calls this when a drag ends, whether or not a target took it, so dragging scrolls the
    // main list again afterwards.
    mainTable.getViewport()->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
}
