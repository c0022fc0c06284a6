// The folding column's tab logic off screen (no animation): the open-count
// rule at the first layout, ribbon clicks, gap clicks, the exception for a
// just-clicked tab, pinned tabs, the vertical walk and the ribbon's marks.
#include "PanelTestSupport.h"

#include <bassoria/editor/FoldingPanel.h>
#include <bassoria/editor/FoldingTabComponent.h>

#include <ImageProbe.h>

#include <memory>
#include <vector>

namespace
{
using Ribbon = FoldingTabComponent::TabRibbon;

/** Four bare panels in a left-ribbon column of open height 90, closed 15,
    gap 3 and ribbon width 10. */
struct Column : public paneltest::PanelFixture
{
    Column()
    {
        column.setLookAndFeel (&lookAndFeel);
        for (int i = 0; i < 4; ++i)
        {
            // Each panel lives on the heap, so the raw pointer given to the column stays good when
            // the vector grows and moves its elements.
            panels.push_back (std::make_unique<FoldingPanel> (host));
            column.addTab (panels.back().get());
        }
    }
    // The body runs before any member is destroyed, so the column lets go of the look and feel
    // while both still exist.
    ~Column() override { column.setLookAndFeel (nullptr); }

    // Only the outer size varies between tests. The four tabs always cost 3 gaps of 3 and 4 folded
    // heights of 15, 69 in all, and each open tab adds 90 - 15 = 75.
    void layout (int width, int height) { column.setLayout (0, 0, width, height, 90, 15, 3, 10); }

    std::vector<bool> openStates() const
    {
        std::vector<bool> states;
        for (int i = 0; i < column.getNumTabs(); ++i)
            states.push_back (column.isTabOpen (i));
        return states;
    }

    /** A release on a ribbon, as the mouse delivers it. */
    void clickRibbon (int index)
    {
        auto& ribbon = *column.getRibbon (index);
        // The point (5, 5) lies inside even a folded ribbon, which is 10 wide and 15 high.
        ribbon.mouseUp (paneltest::mouseEvent (ribbon, { 5.0f, 5.0f }));
    }

    // Declared before the column, so destroyed after it: the panels outlive the column that was
    // given pointers to them.
    std::vector<std::unique_ptr<FoldingPanel>> panels;
    FoldingTabComponent column { false };
};

using B = std::vector<bool>;

TEST_F (Column, TheFirstLayoutOpensTheTopTabsThatFit)
{
    EXPECT_EQ (openStates(), (B { false, false, false, false })) << "a new column starts with every tab closed";
    // 4 (15 + 3) + 1 (90 - 15) = 147: (147 - 9 - 60) / 75 = 1 tab fits open.
    layout (200, 147);
    EXPECT_EQ (column.getMaxOpenTabs(), 1);
    EXPECT_EQ (openStates(), (B { true, false, false, false }));

    // Tab 0 open at the top, the folded ones below it, each a gap apart; ribbons left.
    const juce::Rectangle<int> expected[] = { { 13, 0, 187, 90 }, { 13, 93, 187, 15 }, { 13, 111, 187, 15 }, { 13, 129, 187, 15 } };
    // A panel starts after the ribbon and one gap, 10 + 3 = 13, and takes the remaining 200 - 13 =
    // 187. The tabs end at 144, so 3 pixels of the column stay unused.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panels[(size_t) i]->getBounds(), expected[i]) << "tab " << i;
        EXPECT_EQ (column.getRibbon (i)->getBounds(), expected[i].withX (0).withWidth (10)) << "tab " << i;
    }
}

TEST_F (Column, RibbonsOnTheRightSitRightOfTheirPanels)
{
    FoldingTabComponent right (true);
    FoldingPanel panel (host);
    right.addTab (&panel);
    // With one tab there is no gap between tabs to subtract: (90 - 15) / 75 = 1, so it opens to
    // the full height. The ribbon starts at 200 - 10 = 190, one gap after the panel's end at 187.
    right.setLayout (0, 0, 200, 90, 90, 15, 3, 10);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 187, 90));
    EXPECT_EQ (right.getRibbon (0)->getBounds(), juce::Rectangle<int> (190, 0, 10, 90));
}

TEST_F (Column, ClickingTabTwoOpensItThenClickingAgainReopensTheTopTab)
{
    layout (200, 147);
    clickRibbon (2);
    EXPECT_EQ (openStates(), (B { false, false, true, false })) << "opening tab 2 folds tab 0";
    EXPECT_EQ (panels[2]->getHeight(), 90);
    // Two folded tabs lie above it, each 15 high with a gap of 3: 2 * 18 = 36.
    EXPECT_EQ (panels[2]->getY(), 36);
    clickRibbon (2);
    EXPECT_EQ (openStates(), (B { true, false, false, false })) << "folding tab 2 opens the first closed tab from the top";
}

TEST_F (Column, WithEveryTabFittingAFoldedTabStaysFoldedUntilTheNextLayout)
{
    // The height is 372, and (372 - 69) / 75 = 4, so all tabs fit open.
    layout (200, 4 * 18 + 4 * 75);
    ASSERT_EQ (openStates(), (B { true, true, true, true }));
    // Folding tab 1 frees room for one open tab, but the others are open already and the tab just
    // clicked is not reopened to fill it.
    clickRibbon (1);
    EXPECT_EQ (openStates(), (B { true, false, true, true })) << "no other tab changes";
    EXPECT_FALSE (column.openTab (0)) << "tab 0 is already open";
    // Called directly, this runs the layout at an unchanged size with no clicked tab to except, so
    // the open-count rule alone decides.
    column.resized();
    EXPECT_EQ (openStates(), (B { true, true, true, true })) << "a layout without exception reopens it";
}

TEST_F (Column, WhenNoTabFitsOnlyAJustClickedTabStaysOpen)
{
    layout (200, 50); // (50 - 9 - 60) / 75 truncates to 0
    EXPECT_EQ (column.getMaxOpenTabs(), 0);
    EXPECT_EQ (openStates(), (B { false, false, false, false }));
    EXPECT_TRUE (column.openTab (2));
    EXPECT_EQ (openStates(), (B { false, false, true, false }));
    // The exception covers one tab at a time: tab 0 takes it over and tab 2 folds.
    clickRibbon (0);
    EXPECT_EQ (openStates(), (B { true, false, false, false }));
    column.resized();
    EXPECT_EQ (openStates(), (B { false, false, false, false }));
}

TEST_F (Column, OpenAndToggleIgnoreIndicesOutOfRange)
{
    layout (200, 147);
    // One index below the range, the first one past the end of four tabs, and one far beyond.
    for (int index : { -1, 4, 100 })
    {
        EXPECT_FALSE (column.openTab (index));
        column.toggleTab (index);
        column.setTabPinned (index, true);
    }
    EXPECT_EQ (openStates(), (B { true, false, false, false }));
    column.addTab (nullptr);
    EXPECT_EQ (column.getNumTabs(), 4);
}

TEST_F (Column, PinnedTabsOpenFirstAndFoldLast)
{
    column.setTabPinned (3, true);
    // The height is 222, and (222 - 69) / 75 = 2. The pinned tab takes the first place although it
    // is the lowest, which leaves one for the top tab.
    layout (200, 147 + 75); // two fit
    EXPECT_EQ (openStates(), (B { true, false, false, true })) << "the pinned tab first, then the top one";
    layout (200, 147); // one fits
    EXPECT_EQ (openStates(), (B { false, false, false, true })) << "the unpinned tab folds first";
}

TEST_F (Column, ANarrowColumnPlacesNothing)
{
    layout (13, 147); // panel width 13 - 3 - 10 = 0
    for (auto& panel : panels)
        EXPECT_TRUE (panel->getBounds().isEmpty());
    // One pixel more gives a panel width of 1, the smallest that is placed.
    layout (14, 147);
    EXPECT_EQ (panels[0]->getBounds(), juce::Rectangle<int> (13, 0, 1, 90));
}

TEST_F (Column, TheVerticalWalkMapsAGapToTheTabBelow)
{
    // The walk counts a tab's bottom edge as part of it, unlike a juce::Rectangle: tab 0 covers 0
    // to 90 inclusive, so its gap starts at 91. From the column's height of 147 on, the answer is
    // the last tab, while 145 still gives -1.
    layout (200, 147); // tabs at 0..90, 93..108, 111..126, 129..144
    const struct
    {
        int y, tab;
        const char* why;
    } rows[] = {
        { -5, 0, "above the column: the first tab" },
        { 0, 0, "the top edge" },
        { 90, 0, "the open tab's last row" },
        { 91, 1, "the gap under tab 0" },
        { 108, 1, "tab 1's last row" },
        { 110, 2, "the gap under tab 1" },
        { 144, 3, "the last tab's last row" },
        { 145, -1, "below the last tab, inside the column" },
        { 147, 3, "the bottom edge: the last tab" },
        { 500, 3, "below the column" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (column.getTabIndexAt (row.y), row.tab) << row.why;
}

TEST_F (Column, AClickInAGapOpensTheTabBelow)
{
    layout (200, 147);
    // The row 91 lies between tab 0's end at 90 and tab 1's start at 93. As only one tab fits,
    // opening tab 1 folds tab 0.
    column.mouseDown (paneltest::mouseEvent (column, { 100.0f, 91.0f }));
    EXPECT_EQ (openStates(), (B { false, true, false, false }));
}

TEST_F (Column, SetLayoutWithTheSameValuesLeavesMovedPanelsAlone)
{
    layout (200, 147);
    // Bounds that no layout would produce serve as a marker: if the next call placed the panels
    // again, they would be overwritten.
    panels[0]->setBounds (1, 2, 3, 4);
    layout (200, 147);
    EXPECT_EQ (panels[0]->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    // The panel now starts at 10 + 2 = 12 and is 188 wide. One tab still fits, (147 - 6 - 60) / 75
    // = 1, so tab 0 stays open at 90.
    column.setLayout (0, 0, 200, 147, 90, 15, 2, 10); // the gap alone changed
    EXPECT_EQ (panels[0]->getBounds(), juce::Rectangle<int> (12, 0, 188, 90));
}

TEST_F (Column, TheRibbonShowsItsArrowAndTheEnabledMark)
{
    layout (200, 147);
    auto& ribbon = *column.getRibbon (1); // folded, 10 x 15
    // A larger ribbon gives the probes room: at a width of 20 the arrow spans 8 to 14 down and the
    // dot's centre is at (10, 19).
    ribbon.setBounds (0, 0, 20, 40);
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    // The sum of the channel differences runs from 0 for equal colours to 765 and ignores alpha.
    // The limits below leave some slack instead of asking for an exact match.
    const auto distance = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    };

    // Painted before the mark is set, so the same point can be compared with and without the dot.
    auto plain = krtest::paintToImage (ribbon);
    ribbon.setEnabledMark (true);
    auto marked = krtest::paintToImage (ribbon);
    // The dot sits centred under the arrow at (0.5 w, 0.95 w).
    EXPECT_LT (distance (krtest::probe (marked, 10.0f, 19.0f), accent), 60);
    EXPECT_GT (distance (krtest::probe (plain, 10.0f, 19.0f), accent), 100);
    // Folded: the arrow points down (wide at 0.4 w, tip at 0.7 w).
    const auto content = lookAndFeel.getContentColourFor (ribbon, false);
    EXPECT_LT (distance (krtest::probe (plain, 10.0f, 9.0f), content), 60) << "the arrow's wide top row";
    // The row 13 is just above the tip at 14, where the arrow is narrow around x = 10, so x = 5
    // must miss it.
    EXPECT_GT (distance (krtest::probe (plain, 5.0f, 13.0f), content), 60) << "beside the tip";
    ribbon.setOpen (true);
    auto open = krtest::paintToImage (ribbon);
    // The open arrow is the folded one turned over, so the rows swap roles: 13 is now near the
    // wide side and 9 near the tip at 8.
    EXPECT_LT (distance (krtest::probe (open, 10.0f, 13.0f), content), 60) << "open: wide at 0.7 w";
    EXPECT_GT (distance (krtest::probe (open, 5.0f, 9.0f), content), 60) << "open: the tip at 0.4 w";
}
} // namespace
