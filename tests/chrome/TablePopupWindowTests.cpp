// The table window: geometry from the size unit, faceted filtering and the
// narrowing of the second filter table, and its confirm and close rules.
#include <chrome/TablePopupWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>

namespace
{
// Each test starts from a window with size unit 20 and three main columns, ids 1 to 3, but no
// rows, no title and no filter tables. A test adds what it needs, because those choices change the
// layout and the filtering under test.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setLookAndFeel (&lookAndFeel);
        window.addColumn (1, "Library");
        window.addColumn (2, "Category");
        window.addColumn (3, "Name");
    }

    void TearDown() override { window.setLookAndFeel (nullptr); }

    // Writes row k of the list under index k, with array position c going to column id c + 1. It
    // leaves the filter tables alone, so a test that uses them must call their rebuild methods
    // afterwards.
    void fill (std::initializer_list<std::array<const char*, 3>> rows)
    {
        int k = 0;
        for (auto& row : rows)
        {
            for (int c = 0; c < 3; ++c)
                window.setMainCell (k, k, c + 1, row[(size_t) c]);
            ++k;
        }
        window.getMainTable().updateContent();
    }

    // Reads through the table's displayed rows, so the result carries both the filtering and the
    // order. An expected list therefore fails on a wrong sort as well as on a wrong row.
    juce::StringArray shown (TableComponent& table, int column)
    {
        juce::StringArray texts;
        for (int i = 0; i < table.getNumRows(); ++i)
            texts.add (table.getCellText (table.getRowIdAt (i), column));
        return texts;
    }

    // Makes the row with this text current, then calls the window's click handler directly with a
    // made-up mouse event. The row argument is 0 whatever was chosen, so the outcome rests on the
    // current row. The column is the main table's id: 1 for the first filter table, 2 for the
    // second.
    void choose (TableComponent& table, int column, const juce::String& text)
    {
        table.setCurrentRowId (table.findRow ({ column }, { text }));
        window.tableCellClicked (table, 0, column, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &table, &table, juce::Time(), {}, juce::Time(), 1, false));
    }

    // Declared before the window so that it is destroyed after it; the window holds only a pointer
    // to it.
    LookAndFeel_KR lookAndFeel;
    TablePopupWindow window { 20 };
};
} // namespace

TEST_F (WindowTest, GeometryWithTitleAtUnit20)
{
    window.enableFilterTable1 ("Library");
    window.enableFilterTable2 ("Category");
    window.setTitle ("Load program");
    window.setBounds (0, 0, 1000, 400);

    struct Case
    {
        juce::Component* component;
        juce::Rectangle<int> expected;
        const char* what;
    };

    // The tables sit side by side: 4 + 200 = 204, 204 + 200 = 404, and the main table takes 1000 -
    // 404 - 4 = 592. Their height is 400 - 51 - 4 = 345.
    const Case cases[] = {
        { &window.getFilterTable1(), { 4, 51, 200, 345 }, "first filter table" },
        { &window.getFilterTable2(), { 204, 51, 200, 345 }, "second filter table" },
        { &window.getMainTable(), { 404, 51, 592, 345 }, "main table" },
        { &window.getCloseButton(), { 970, 12, 25, 25 }, "close button" },
        { &window.getFilterEditor(), { 800, 12, 160, 25 }, "filter field" },
        { &window.getFilterIconButton(), { 770, 12, 25, 25 }, "filter icon" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (c.component->getBounds(), c.expected) << c.what;
        EXPECT_TRUE (c.component->isVisible()) << c.what;
    }

    for (auto* table : { &window.getMainTable(), &window.getFilterTable1(), &window.getFilterTable2() })
    {
        // At unit 20 a row is 1.4 units high and the header 2 units.
        EXPECT_EQ (table->getRowHeight(), 28);
        EXPECT_EQ (table->getHeaderHeight(), 40);
    }

    auto& main = window.getMainTable();
    // Columns share the width left beside the scroll bar, 592 - 18 = 574. Integer division gives
    // 172 for 6/20 and 229 for 8/20.
    const int w = main.getWidth() - main.getViewport()->getScrollBarThickness();
    EXPECT_EQ (main.getViewport()->getScrollBarThickness(), 18);
    EXPECT_EQ (main.getHeader().getColumnWidth (1), w * 6 / 20);
    EXPECT_EQ (main.getHeader().getColumnWidth (3), w * 8 / 20);
}

TEST_F (WindowTest, WithoutTitleTheTablesStartAtOneAndTheHeaderIsHidden)
{
    window.enableFilterTable1 ("Library");
    window.setBounds (0, 0, 1000, 400);

    // Without the title the top moves from 51 to 1, so the height grows to 400 - 1 - 4 = 395. With
    // one filter table the main table starts at 204 and is 1000 - 204 - 4 = 792 wide.
    EXPECT_EQ (window.getFilterTable1().getBounds(), juce::Rectangle<int> (4, 1, 200, 395));
    EXPECT_EQ (window.getMainTable().getBounds(), juce::Rectangle<int> (204, 1, 792, 395));
    EXPECT_FALSE (window.getCloseButton().isVisible());
    EXPECT_FALSE (window.getFilterEditor().isVisible());
    EXPECT_FALSE (window.getFilterIconButton().isVisible());
}

TEST_F (WindowTest, FilterTablesAreEnabledInOrderAndOnce)
{
    window.enableFilterTable2 ("Category");
    EXPECT_EQ (window.getFilterColumn2(), -1) << "the second before the first does nothing";

    window.enableFilterTable1 ("Library");
    window.enableFilterTable1 ("Again");
    window.enableFilterTable2 ("Category");
    EXPECT_EQ (window.getFilterColumn1(), 1);
    EXPECT_EQ (window.getFilterColumn2(), 2);
    // Passing false counts hidden columns too, so a column left by the repeated call would show up
    // here.
    EXPECT_EQ (window.getFilterTable1().getHeader().getNumColumns (false), 1);
}

TEST_F (WindowTest, FilterTablesListDistinctValuesAfterAPinnedAll)
{
    window.enableFilterTable1 ("Library");
    window.enableFilterTable2 ("Category");
    fill ({ { "User", "Pad", "a" }, { "", "Pad", "b" }, { "All", "Bass", "c" }, { "Mine", "Bass", "d" } });
    window.rebuildFilterTable1();
    window.rebuildFilterTable2();

    EXPECT_EQ (shown (window.getFilterTable1(), 1), juce::StringArray ({ "All", "", "Mine", "User" }))
        << "an empty text makes a row, a main row \"All\" none of its own";
    EXPECT_EQ (window.getFilterTable1().getCurrentRowId(), 0);
    EXPECT_EQ (shown (window.getFilterTable2(), 2), juce::StringArray ({ "All", "Bass", "Pad" }));
}

TEST_F (WindowTest, SecondFilterTableNarrowsToTheFirstTablesChoice)
{
    window.enableFilterTable1 ("Library");
    window.enableFilterTable2 ("Category");
    fill ({ { "User", "Pad", "a" }, { "User", "Bass", "b" }, { "Mine", "Lead", "c" }, { "Mine", "Pad", "d" } });
    window.rebuildFilterTable1();
    window.rebuildFilterTable2();
    auto& categories = window.getFilterTable2();

    choose (window.getFilterTable1(), 1, "Mine");
    // Mine occurs only in rows c and d, whose categories are Lead and Pad.
    EXPECT_EQ (shown (categories, 2), juce::StringArray ({ "All", "Lead", "Pad" })) << "Bass never occurs with Mine";
    EXPECT_EQ (shown (window.getMainTable(), 3), juce::StringArray ({ "c", "d" }));

    choose (window.getFilterTable1(), 1, "All");
    EXPECT_EQ (shown (categories, 2), juce::StringArray ({ "All", "Bass", "Lead", "Pad" })) << "All shows every category";

    // Bass has to be picked while All still lists it; the next choice then hides it.
    choose (categories, 2, "Bass");
    choose (window.getFilterTable1(), 1, "Mine");
    EXPECT_EQ (categories.getCellText (categories.getCurrentRowId(), 2), "Bass") << "the hidden choice stays current";
    EXPECT_FALSE (categories.isRowVisible (categories.getCurrentRowId()));
    EXPECT_EQ (window.getMainTable().getNumRows(), 0) << "so no main row is shown";

    // Only the category filter is lifted; Mine still holds in the first table, so c and d return
    // but a and b do not.
    choose (categories, 2, "All");
    EXPECT_EQ (shown (window.getMainTable(), 3), juce::StringArray ({ "c", "d" }));
}

TEST_F (WindowTest, FilterFieldNarrowsAtEveryKeystroke)
{
    fill ({ { "User", "Pad", "Warm Strings" }, { "User", "Bass", "Sub" } });
    // The field tells its listeners asynchronously; the keystroke's callback is called here.
    window.getFilterEditor().setText ("STR", false);
    window.textEditorTextChanged (window.getFilterEditor());
    // The match ignores case and may start inside the text: "STR" is found in "Strings" but not in
    // "Sub".
    EXPECT_EQ (shown (window.getMainTable(), 3), juce::StringArray ({ "Warm Strings" }));
    window.getFilterEditor().setText ("", false);
    window.textEditorTextChanged (window.getFilterEditor());
    EXPECT_EQ (window.getMainTable().getNumRows(), 2);
}

TEST_F (WindowTest, FilterListBackgroundFollowsThePanelColour)
{
    const auto panel = juce::Colour (0x80, 0x40, 0xff).withAlpha ((juce::uint8) 200);
    // Dark: 255 - (255 - c) * 0.9615385; light: c * 0.9615385, truncated.
    EXPECT_EQ (TablePopupWindow::getFilterListBackground (panel, true), juce::Colour (132, 71, 255).withAlpha ((juce::uint8) 200));
    // For red, 0x80 is 128: light gives 128 * 0.9615385 = 123.08, so 123; dark gives 255 - 127 *
    // 0.9615385 = 132.88, so 132. Alpha stays 200 in both.
    EXPECT_EQ (TablePopupWindow::getFilterListBackground (panel, false), juce::Colour (123, 61, 245).withAlpha ((juce::uint8) 200));
}

TEST_F (WindowTest, ConfirmAndCloseRunTheCallbackAndLeaveTheParent)
{
    juce::Component parent;
    parent.addAndMakeVisible (window);
    int confirmed = 0;
    window.onConfirm = [&]
    { ++confirmed; };

    window.confirmAndClose();
    EXPECT_EQ (confirmed, 1);
    EXPECT_EQ (window.getParentComponent(), nullptr);

    // confirmAndClose has taken the window out, so it is added again; otherwise the last check
    // would hold even if closeWindow did nothing.
    parent.addAndMakeVisible (window);
    window.closeWindow();
    EXPECT_EQ (confirmed, 1) << "closing does not confirm";
    EXPECT_EQ (window.getParentComponent(), nullptr);
}
