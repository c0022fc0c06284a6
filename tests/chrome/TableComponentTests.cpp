// The table model: cells, rows, filters, sorting, relative selection, keys,
// the press thresholds of a cell and drops onto filter tables.
#include <chrome/TablePopupWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>

namespace
{
/** A window that records the table callbacks instead of acting on them. */
class RecordingWindow : public TablePopupWindow
{
public:
    // Because the overrides only append to calls and never call the base class, a test can check
    // which callbacks came, and in what order, while the window stays open and the table
    // unchanged.
    RecordingWindow()
        : TablePopupWindow (20)
    {
    }

    void closeWindow() override { calls.add ("close"); }
    void confirmAndClose() override { calls.add ("confirm"); }
    void tableReturnKeyPressed (TableComponent&) override { calls.add ("return"); }
    void tableCellTextChanged (TableComponent& table, int rowId, int columnId, const juce::String& oldText,
                               const juce::String& newText) override
    {
        // The address tells the main table from a filter table. Row id 1, column id 1 and a change
        // from Mine to User give "main 1 1 Mine->User".
        calls.add ((&table == &mainTable ? "main " : "filter ") + juce::String (rowId) + " " + juce::String (columnId) + " "
                   + oldText + "->" + newText);
    }

    juce::StringArray calls;
};

// Reads the stored rows in stored order and leaves out hidden ones, so one call shows both what a
// filter kept and how a sort arranged the rows. Cells are read by column index, so the column id
// is translated first.
juce::StringArray column (TableComponent& table, int columnId, bool shownOnly = true)
{
    juce::StringArray texts;
    const int index = table.getColumnIndex (columnId);
    for (int i = 0; i < table.getNumStoredRows(); ++i)
    {
        const auto row = table.getRow (i);
        if (row.visible || ! shownOnly)
            texts.add (row.getCell (index));
    }
    return texts;
}

/** A main table of (library, category, name) rows, ids in order from 0. */
void fill (TableComponent& table, std::initializer_list<std::array<const char*, 3>> rows)
{
    // Appends after the rows already stored and uses k both as index and as row id. Ids therefore
    // count from 0 only when the table was empty, as after clearRows().
    int k = table.getNumStoredRows();
    for (auto& row : rows)
    {
        // Column ids start at 1 while the array starts at 0, so the library goes to column 1 and
        // the name to column 3.
        for (int c = 0; c < 3; ++c)
            table.setCell (k, k, c + 1, row[(size_t) c]);
        ++k;
    }
    table.updateContent();
}

class TableModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setLookAndFeel (&lookAndFeel);
        window.addColumn (1, "Library");
        window.addColumn (2, "Category");
        window.addColumn (3, "Name");
        window.setBounds (0, 0, 1000, 400);
    }

    // Detaches the look-and-feel while both objects still exist, because JUCE expects no component
    // to be using one when it is destroyed.
    void TearDown() override { window.setLookAndFeel (nullptr); }

    // The order of these members matters: the window is destroyed before the look-and-feel, and
    // the table reference can only be bound once the window exists.
    LookAndFeel_KR lookAndFeel;
    RecordingWindow window;
    TableComponent& table = window.getMainTable();
};
} // namespace

TEST_F (TableModelTest, SetCellGrowsRowsAndRefusesBadArguments)
{
    struct Case
    {
        int index, rowId, columnId;
        const char* text;
        bool expected;
        const char* why;
    };

    // The cases run in order on one table and build on each other. The fourth stores "a" for row
    // id 7 at index 2, which is what makes the fifth a repeat without a change.
    const Case cases[] = {
        { -1, 0, 1, "a", false, "negative index" },
        { 0, -1, 1, "a", false, "negative row id" },
        { 0, 0, 0, "a", false, "column id not positive" },
        { 2, 7, 1, "a", true, "grows the rows to index 2 and stores the text" },
        { 2, 7, 1, "a", false, "same text, visible: no change" },
        { 2, 7, 9, "a", false, "absent column: false, but the row keeps its id" },
    };

    for (auto& c : cases)
        EXPECT_EQ (table.setCell (c.index, c.rowId, c.columnId, c.text), c.expected) << c.why;

    // Index 2 needs three rows. The refused calls before it added none, and the absent column
    // added none after it.
    EXPECT_EQ (table.getNumStoredRows(), 3);
    EXPECT_EQ (table.getRow (2).id, 7);
    EXPECT_EQ (table.getCellText (7, 1), "a");
    EXPECT_EQ (table.getRow (0).id, -1) << "grown rows are default rows";

    // The result of setCell covers visibility as well as text: the text is still "a", yet the call
    // returns true because the row becomes visible again.
    table.setRowVisible (7, false);
    EXPECT_TRUE (table.setCell (2, 7, 1, "a")) << "a hidden row is shown again by the same text";
    EXPECT_TRUE (table.isRowVisible (7));
}

TEST_F (TableModelTest, FindOrAddRowKeepsTextsExact)
{
    EXPECT_EQ (table.findOrAddRow (1, "All"), 0) << "first row of an empty table";
    EXPECT_EQ (table.findOrAddRow (1, "all"), 1) << "case matters";
    EXPECT_EQ (table.findOrAddRow (1, "All"), 0) << "same text, same id";
    EXPECT_EQ (table.findOrAddRow (1, ""), 2) << "an empty text is a value";
    EXPECT_EQ (table.findOrAddRow (5, "x"), -1) << "absent column";
    // "All", "all" and the empty text make three rows; the repeated "All" and the absent column
    // add nothing.
    EXPECT_EQ (table.getNumStoredRows(), 3);
}

TEST_F (TableModelTest, FilterTextIgnoresCaseAndPairsAreExact)
{
    fill (table, { { "User", "Bass", "Deep Growl" }, { "User", "bass", "Soft" }, { "Factory", "Lead", "Saw" } });

    // The search text may match in the middle of a cell: "growl" finds "Deep Growl".
    EXPECT_TRUE (table.filterRows ("growl", {}, {}));
    EXPECT_EQ (column (table, 3), juce::StringArray ({ "Deep Growl" }));

    // Column ids and wanted values are paired by position: column 1 must equal "User" and column 2
    // must equal "Bass".
    table.filterRows ({}, { 1, 2 }, { "User", "Bass" });
    EXPECT_EQ (column (table, 3), juce::StringArray ({ "Deep Growl" })) << "\"bass\" differs from \"Bass\" in case";

    table.filterRows ({}, { 1, 2 }, { "", "" });
    // getNumRows() counts the rows shown, unlike getNumStoredRows(), which includes the hidden
    // ones.
    EXPECT_EQ (table.getNumRows(), 3) << "empty values impose nothing";

    table.filterRows ({}, { -1, 2 }, { "User", "Lead" });
    EXPECT_EQ (column (table, 3), juce::StringArray ({ "Saw" })) << "a disabled column imposes nothing";

    // The result tells whether the filter changed anything. Repeating the previous filter leaves
    // the same row shown, so it is false.
    EXPECT_FALSE (table.filterRows ({}, { -1, 2 }, { "User", "Lead" })) << "nothing changed";
}

TEST_F (TableModelTest, SortPutsPinnedFirstAndBreaksTiesOnTheOtherColumns)
{
    fill (table, { { "Zeta", "B", "Same" }, { "Alpha", "B", "Same" }, { "Beta", "A", "Same" }, { "Alpha", "A", "Other" } });
    table.pinRow (0); // the largest library text

    // Zeta leads because it is pinned. Of the rest, the name Other precedes Same, which puts
    // Alpha/A next, and the two rows named Same then follow by library: Alpha/B, Beta/A.
    table.sortOrderChanged (3, true);
    EXPECT_EQ (column (table, 1), juce::StringArray ({ "Zeta", "Alpha", "Alpha", "Beta" }));
    EXPECT_EQ (column (table, 2), juce::StringArray ({ "B", "A", "B", "A" })) << "ties on name broken by library, then category";

    // The tie-break turns round with the main column: among the rows named Same, Beta now precedes
    // Alpha, and Other comes last.
    table.sortOrderChanged (3, false);
    EXPECT_EQ (column (table, 1), juce::StringArray ({ "Zeta", "Beta", "Alpha", "Alpha" })) << "pinned first backwards too";
    EXPECT_EQ (column (table, 3), juce::StringArray ({ "Same", "Same", "Same", "Other" }));
}

TEST_F (TableModelTest, SortIsTheSameForAnyStorageOrder)
{
    // Equal names in different categories: the result may not depend on the
    // order the rows came in.
    fill (table, { { "User", "Pad", "Init" }, { "User", "Bass", "Init" }, { "Aux", "Pad", "Init" } });
    table.sortOrderChanged (3, true);
    // Joins the libraries and then the categories into one string, so a single comparison covers
    // both columns. No separator stands between the two lists, hence "UserPad" in the expected
    // text.
    const auto first = column (table, 1).joinIntoString (",") + column (table, 2).joinIntoString (",");

    // Clearing first lets fill() number the rows from 0 again, so the same three rows now have
    // other ids and positions. The result must still be Aux/Pad, User/Bass, User/Pad.
    table.clearRows();
    fill (table, { { "Aux", "Pad", "Init" }, { "User", "Bass", "Init" }, { "User", "Pad", "Init" } });
    table.sortRows();
    EXPECT_EQ (column (table, 1).joinIntoString (",") + column (table, 2).joinIntoString (","), first);
    EXPECT_EQ (first, "Aux,User,UserPad,Bass,Pad");
}

TEST_F (TableModelTest, RelativeSelectionWrapsAtBothEnds)
{
    // With nothing to step to, the call returns false instead of choosing a row.
    EXPECT_FALSE (table.selectRowRelative (1)) << "no visible rows";

    fill (table, { { "L", "C", "a" }, { "L", "C", "b" }, { "L", "C", "c" } });
    EXPECT_TRUE (table.selectRowRelative (1));
    EXPECT_EQ (table.getCurrentRowId(), 0) << "no current row: the first becomes current";

    table.selectRowRelative (-1);
    EXPECT_EQ (table.getCurrentRowId(), 2) << "wraps from the first to the last";
    table.selectRowRelative (1);
    EXPECT_EQ (table.getCurrentRowId(), 0) << "wraps from the last to the first";

    // Rows 0 and 2 stay visible around the hidden current row 1. A step of +1 goes to row 0, not
    // to the next visible row after the hidden one, which would be 2.
    table.setCurrentRowId (1);
    table.setRowVisible (1, false);
    table.refresh();
    table.selectRowRelative (1);
    EXPECT_EQ (table.getCurrentRowId(), 0) << "a hidden current row restarts at the first visible";
}

TEST_F (TableModelTest, KeysOfTheList)
{
    fill (table, { { "L", "C", "a" }, { "L", "C", "b" }, { "L", "C", "c" } });

    // Highlight and current row are separate states. The first Return makes the highlighted row
    // current and reports "return"; the second finds it already current and reports "confirm".
    table.selectRow (1);
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (table.getCurrentRowId(), 1);
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (window.calls, juce::StringArray ({ "return", "confirm" })) << "Return on the current row confirms and closes";

    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (table.getSelectedRow(), 2);
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (table.getSelectedRow(), 2) << "Down stops at the last row";
    // The list has only three rows, so a page up or down reaches its end in one step, and a
    // further Up stays on row 0 instead of wrapping as selectRowRelative() does.
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_EQ (table.getSelectedRow(), 0);
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (table.getSelectedRow(), 0);
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_EQ (table.getSelectedRow(), 2);
    EXPECT_EQ (table.getCurrentRowId(), 1) << "arrows move only the highlight";

    // A key that returns false is left for other handlers; here that holds for Down with Shift and
    // for a plain letter.
    EXPECT_FALSE (table.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (table.keyPressed (juce::KeyPress ('x')));

    window.calls.clear();
    // Row 1 is still current while nothing is highlighted. The two differ, so Return reports
    // "return" and sets the current row to -1 rather than confirming.
    table.deselectAllRows();
    table.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (table.getCurrentRowId(), -1) << "Return with nothing highlighted clears the current row";
    EXPECT_TRUE (table.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (window.calls, juce::StringArray ({ "return", "close" }));
}

TEST_F (TableModelTest, KeysOfAnEmptyList)
{
    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey })
        table.keyPressed (juce::KeyPress (key));

    EXPECT_EQ (table.getSelectedRow(), -1);
    // Here nothing is highlighted and no row is current, so the two agree and Return confirms at
    // once, unlike in the test above where a current row was left.
    table.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (window.calls, juce::StringArray ({ "confirm" }));
}

// Both rules are static functions of the offset and the cell height, so no component or mouse
// event is needed. At height 20 the cases allow a click up to 10 px and start a drag from 20 px
// sideways, if the movement is mainly horizontal. Offsets in between, such as 11 px, do neither.
TEST (TableCellThresholds, PressesClickOrDragByDistance)
{
    struct Case
    {
        juce::Point<int> offset;
        bool clicks, drags;
        const char* why;
    };

    const Case cases[] = {
        { { 3, 0 }, true, false, "3 px in a 20 px cell still clicks" },
        { { 0, 10 }, true, false, "half the height still clicks" },
        { { 11, 0 }, false, false, "11 px is no click and too short for a drag" },
        { { 20, 5 }, false, true, "20 px right, 5 down starts a drag" },
        { { -20, 5 }, false, true, "leftwards too" },
        { { 20, 20 }, false, false, "not mainly horizontal" },
        { { 19, 0 }, false, false, "shorter than the cell height" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (TableCellComponent::releaseClicks (c.offset, 20), c.clicks) << c.why;
        EXPECT_EQ (TableCellComponent::moveStartsDrag (c.offset, 20), c.drags) << c.why;
    }
}

TEST_F (TableModelTest, DropsOntoAllOrRowZeroChangeNothing)
{
    window.enableFilterTable1 ("Library");
    fill (table, { { "User", "Bass", "a" }, { "Mine", "Pad", "b" } });
    // The filter rows come from the libraries in the main table, so the rebuild has to follow
    // fill().
    window.rebuildFilterTable1();
    auto& filter = window.getFilterTable1();
    filter.findOrAddRow (1, "all"); // a library spelt "all" is never a target either
    filter.refresh();
    // The lay-out has to come before the drops: a list box has row components only for rows within
    // its visible area, and dropOnto needs one to find its position.
    window.resized();

    auto dropOnto = [&] (const juce::String& text)
    {
        // findRow() yields a row id, while the component is looked up by position among the shown
        // rows, so the id is translated first.
        const int shown = filter.getShownRowOfId (filter.findRow ({ 1 }, { text }));
        auto* row = filter.getComponentForRowNumber (shown);
        EXPECT_NE (row, nullptr) << text;
        if (row == nullptr)
            return;
        // The drop position is expected in the filter table's coordinates, so the centre of the
        // row is converted from the row's own.
        const auto position = filter.getLocalPoint (row, row->getLocalBounds().getCentre());
        // The integer description is the id of the dragged main-table row: 1 stands for the row
        // with library Mine.
        filter.itemDropped ({ juce::var (1), &table, position });
    };

    filter.setCurrentRowId (filter.findRow ({ 1 }, { "User" }));
    dropOnto ("All");
    dropOnto ("all");
    EXPECT_TRUE (window.calls.isEmpty()) << window.calls.joinIntoString ("; ");
    // The drops on "All" and "all" must leave the highlight on the current row, User, and not on
    // the row that was dropped onto.
    EXPECT_EQ (filter.getSelectedRow(), filter.getShownRowOfId (filter.getCurrentRowId())) << "the current row is selected again";

    dropOnto ("User");
    EXPECT_EQ (window.calls, juce::StringArray ({ "main 1 1 Mine->User" })) << "a real target reports the move; the table is unchanged";
    // The recording window only notes the requested change, so the cell still reads Mine. Carrying
    // out the move is left to the window's callback, not done by the filter table.
    EXPECT_EQ (table.getCellText (1, 1), "Mine");

    window.calls.clear();
    // Each of these two drops breaks one condition: the first has a text as its description, the
    // second names the filter table as its source.
    filter.itemDropped ({ juce::var ("text"), &table, {} });
    filter.itemDropped ({ juce::var (1), &filter, {} });
    EXPECT_TRUE (window.calls.isEmpty()) << "no integer description, or not from the main table";
}
