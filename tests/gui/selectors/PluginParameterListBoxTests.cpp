/*
 * Checks the list that shows a parameter's choices, and the row component that paints them. The
 * list keeps two separate rows: the selected one, which follows keys and hovering, and the
 * highlighted one, which marks the current choice and changes on Return, a click or a parameter
 * change. Return, Escape and clicks send a change message, whereas a parameter change does not.
 * The list tests send input through ListFixture and count messages with a ChangeCounter; the row
 * tests paint single rows into images and look at their pixels.
 */
#include "SelectorTestSupport.h"

#include <gui/selectors/ListBoxRowComponent.h>
#include <gui/selectors/PluginParameterListBox.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

using namespace selectortest;

namespace
{
constexpr int rowHeight = 28;

/** Twelve rows of 28 px in a list 146 px high (five rows show), at (10, 10). */
struct ListFixture
{
    // With rows = 0 the list starts empty, ready for setParameter() to fill it.
    explicit ListFixture (int rows = 12)
    {
        window.addAndMakeVisible (list);
        list.setBounds (10, 10, 200, 146);
        list.setRowHeight (rowHeight);
        list.setTextHeight (20);
        for (int i = 0; i < rows; ++i)
            list.setRowText ("Row " + juce::String (i), i);
    }

    // Hands the key straight to the list, so the test does not depend on keyboard focus.
    bool press (int keyCode, juce::ModifierKeys mods = {})
    {
        return list.keyPressed (juce::KeyPress (keyCode, mods, 0), &list);
    }

    /** The centre of a row on the window while the list is scrolled to the top. */
    juce::Point<float> rowCentre (int row) const
    {
        // Row 2, for example, is at y = 10 + 2 * 28 + 14 = 80. After scrolling the result would
        // point at another row.
        return { 110.0f, 10.0f + (float) (row * rowHeight + rowHeight / 2) };
    }

    TestWindow window;
    PluginParameterListBox list;
};

/** Any fully covered pixel of a colour other than transparent, in a region. */
juce::Colour solidInkIn (const juce::Image& image, juce::Rectangle<int> region)
{
    // Pixels on glyph edges are partly transparent and would give a blended colour, so only alpha
    // 255 counts. A half transparent selection band is skipped for the same reason. If nothing
    // solid is found the result is transparent, which matches no opaque text colour.
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() == 255)
                return image.getPixelAt (x, y);
    return {};
}
} // namespace

TEST (PluginParameterListBox, KeysMoveTheSelectionWithoutWrapping)
{
    struct Case
    {
        int startRow;
        int keyCode;
        juce::ModifierKeys mods;
        bool used;
        int selected, highlighted, messages;
        const char* why;
    };
    const juce::ModifierKeys none;
    // Row 1 is highlighted beforehand and no case starts on it, so highlighted = 1 means that the
    // current row was left alone. Return on row 5 moves it to 5 and sends one message; with no
    // selection it still sends the message but keeps row 1.
    const Case cases[] = {
        { 0, juce::KeyPress::upKey, none, true, 0, 1, 0, "Up on row 0 stays on row 0" },
        { 11, juce::KeyPress::downKey, none, true, 11, 1, 0, "Down on the last row stays there" },
        { 5, juce::KeyPress::upKey, none, true, 4, 1, 0, "Up moves one row" },
        { 5, juce::KeyPress::downKey, none, true, 6, 1, 0, "Down moves one row" },
        { 5, juce::KeyPress::returnKey, none, true, 5, 5, 1, "Return makes the selection current and tells" },
        { 5, juce::KeyPress::escapeKey, none, true, 5, 1, 1, "Escape tells and changes nothing" },
        { 5, juce::KeyPress::homeKey, none, true, 0, 1, 0, "other keys go to the list box" },
        { 5, 'a', none, false, 5, 1, 0, "an unhandled key is not used" },
        { -1, juce::KeyPress::returnKey, none, true, -1, 1, 1, "Return with no selection keeps the current row" },
        { 5, juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, true, 5, 1, 0,
          "with Shift, Return goes to juce::ListBox: no new current row, no message" },
        { 5, juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, true, 4, 1, 0,
          "with Ctrl, Up goes to juce::ListBox" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        ListFixture f;
        f.list.setHighlightedRow (1);
        f.list.selectRow (c.startRow);
        // Attached after the starting rows are set, so that only the key press is counted.
        ChangeCounter messages (f.list);

        EXPECT_EQ (f.press (c.keyCode, c.mods), c.used);
        EXPECT_EQ (f.list.getSelectedRowIndex(), c.selected);
        EXPECT_EQ (f.list.getHighlightedRow(), c.highlighted);
        EXPECT_EQ (messages.deliver(), c.messages);
    }
}

TEST (PluginParameterListBox, APressMovedMoreThanHalfARowScrollsAndSelectsNothing)
{
    struct Case
    {
        float movedBy;
        bool isClick;
    };
    // Half of a 28 px row is 14 px: a press moved by exactly 14 is still a click, and 15 is the
    // first distance that is not.
    const Case cases[] = { { 0.0f, true }, { 10.0f, true }, { 14.0f, true }, { 15.0f, false }, { 40.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("moved by " + juce::String (c.movedBy));
        ListFixture f;
        f.list.setHighlightedRow (0);
        ChangeCounter messages (f.list);

        const auto start = f.rowCentre (2);
        f.window.mouse.press (start);
        // Moves up one pixel at a time, as a real drag would, and does not run at all for a
        // distance of 0.
        for (float d = 1.0f; d <= c.movedBy; d += 1.0f)
            f.window.mouse.dragTo (start.translated (0.0f, -d));
        f.window.mouse.release (start.translated (0.0f, -c.movedBy));

        // Row 0 is highlighted at the start, so a drag must leave 0 and a click on row 2 must give
        // 2 with one message.
        EXPECT_EQ (f.list.getHighlightedRow(), c.isClick ? 2 : 0);
        EXPECT_EQ (messages.deliver(), c.isClick ? 1 : 0);
        if (c.movedBy >= 40.0f)
            EXPECT_GT (f.list.getViewport()->getViewPositionY(), 0) << "the drag scrolled the list";
    }
}

TEST (PluginParameterListBox, AfterArrowKeysHoveringSelectsNothingUntilTheNextClick)
{
    ListFixture f;
    // Each hover goes to a row other than the selected one, so an ignored move can be told from
    // one that selected. The rows used are all among the five visible ones, which keeps the list
    // unscrolled and rowCentre() valid.
    f.window.mouse.moveTo (f.rowCentre (1));
    EXPECT_EQ (f.list.getSelectedRowIndex(), 1) << "hovering selects";

    f.press (juce::KeyPress::downKey);
    EXPECT_EQ (f.list.getSelectedRowIndex(), 2);
    f.window.mouse.moveTo (f.rowCentre (4));
    EXPECT_EQ (f.list.getSelectedRowIndex(), 2) << "after the arrow keys hovering no longer selects";

    f.window.mouse.click (f.rowCentre (3));
    EXPECT_EQ (f.list.getHighlightedRow(), 3);
    EXPECT_TRUE (f.list.isMouseMoveSelecting());
    f.window.mouse.moveTo (f.rowCentre (0));
    EXPECT_EQ (f.list.getSelectedRowIndex(), 0) << "a click on a row turns hover selection on again";
}

TEST (PluginParameterListBox, APenClickDoesNotTurnHoverSelectionBackOn)
{
    ListFixture f;
    // The arrow key switches hover selection off first; the pen click then marks its row as usual
    // but must leave that switch as it is.
    f.press (juce::KeyPress::downKey);
    krtest::PeerMouse pen (f.window, krtest::PeerMouse::InputType::pen);
    pen.click (f.rowCentre (3));
    EXPECT_EQ (f.list.getHighlightedRow(), 3);
    EXPECT_FALSE (f.list.isMouseMoveSelecting());
}

TEST (PluginParameterListBox, BindingTakesTheLabelsAndTheStep)
{
    // Declared before the fixture, so the parameter outlives the list that is bound to it.
    auto parameter = makeLabelledParameter ({ "Sine", "Triangle", "Saw", "Square", "Noise" }, 2);
    ListFixture f (0);
    f.list.setParameter (parameter.get());

    EXPECT_EQ (f.list.getNumRows(), 5);
    EXPECT_EQ (f.list.getRowText (4), "Noise");
    // Five labels make rows 0 to 4, so 5 and -1 are the nearest indexes outside and must give an
    // empty string.
    EXPECT_EQ (f.list.getRowText (5), "") << "outside the rows";
    EXPECT_EQ (f.list.getRowText (-1), "");
    EXPECT_EQ (f.list.getName(), "Choice");
    EXPECT_EQ (f.list.getComponentID(), "choice");
    EXPECT_EQ (f.list.getHighlightedRow(), 2);
    EXPECT_EQ (f.list.getSelectedRowIndex(), 2);
    EXPECT_TRUE (f.list.isEnabled());

    // Unbinding empties the list and disables it.
    f.list.setParameter (nullptr);
    EXPECT_EQ (f.list.getNumRows(), 0);
    EXPECT_FALSE (f.list.isEnabled());
}

TEST (PluginParameterListBox, AParameterChangeMovesTheTickWithoutAChangeMessage)
{
    auto parameter = makeLabelledParameter ({ "A", "B", "C", "D", "E" }, 1);
    ListFixture f (0);
    f.list.setParameter (parameter.get());
    ChangeCounter messages (f.list);

    parameter->setStepIndex (3);
    // The list learns of the new step through the parameter's pending messages, so these are
    // dispatched before the rows are checked.
    parameter->dispatchPendingMessages();

    EXPECT_EQ (f.list.getHighlightedRow(), 3);
    EXPECT_EQ (f.list.getSelectedRowIndex(), 3);
    EXPECT_EQ (messages.deliver(), 0);
    EXPECT_EQ (parameter->getStepIndex(), 3) << "the list never writes the parameter";
}

TEST (PluginParameterListBox, AClickMarksTheRowAndLeavesTheParameterAlone)
{
    auto parameter = makeLabelledParameter ({ "A", "B", "C", "D", "E" }, 1);
    ListFixture f (0);
    f.list.setParameter (parameter.get());
    ChangeCounter messages (f.list);

    f.window.mouse.click (f.rowCentre (4));
    EXPECT_EQ (f.list.getHighlightedRow(), 4);
    EXPECT_EQ (messages.deliver(), 1);
    // The click only marks row 4 and sends a message; writing the choice to the parameter is left
    // to whoever receives it.
    EXPECT_EQ (parameter->getStepIndex(), 1);
}

TEST (PluginParameterListBox, SelectedRowIgnoresIndexesOutsideTheRows)
{
    ListFixture f (4);
    f.list.setSelectedRow (2);
    // Four rows end at index 3, so 4 is the first index outside; it is ignored, neither clamped to
    // 3 nor clearing the selection.
    f.list.setSelectedRow (4);
    EXPECT_EQ (f.list.getSelectedRowIndex(), 2);
}

TEST (ListBoxRowComponent, RowsNoWiderThanTheirIndentDrawNoText)
{
    LookAndFeel_KR lookAndFeel;
    ListBoxRowComponent row;
    row.setLookAndFeel (&lookAndFeel);
    // An opaque row fills its whole area, which would count as ink even without text.
    row.setOpaque (false);
    row.setRow ("Long text", 20, false, false);
    ASSERT_EQ (ListBoxRowComponent::getTextIndentFor (20), 27);

    // At text height 20 the indent is 27 px, so width 27 leaves 0 px for text and width 60 leaves
    // 33.
    row.setSize (27, 28);
    EXPECT_FALSE (krtest::hasInk (krtest::paintToImage (row))) << "width equal to the indent";
    row.setSize (60, 28);
    EXPECT_TRUE (krtest::hasInk (krtest::paintToImage (row))) << "room for some text";

    row.setLookAndFeel (nullptr);
}

TEST (ListBoxRowComponent, RowColoursFollowSelectionHighlightAndEnablement)
{
    LookAndFeel_KR lookAndFeel;
    const auto colour = [&] (int id) { return lookAndFeel.findColour (id); };

    struct Case
    {
        bool selected, highlighted, enabled;
        int textColourId;
        bool band;
        const char* why;
    };
    // The last case sets both flags on a disabled row to show that being disabled overrides them.
    const Case cases[] = {
        { false, false, true, LookAndFeel_KR::secondaryTextColourId, false, "idle: dimmed text" },
        { true, false, true, LookAndFeel_KR::textColourId, true, "selected: band and text colour" },
        { false, true, true, LookAndFeel_KR::textColourId, false, "highlighted: text colour" },
        { true, true, false, LookAndFeel_KR::secondaryTextColourId, false, "disabled: no band, dimmed text" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        ListBoxRowComponent row;
        row.setLookAndFeel (&lookAndFeel);
        row.setOpaque (false);
        row.setEnabled (c.enabled);
        row.setSize (200, 28);
        row.setRow ("MMMMMMMM", 20, c.selected, c.highlighted);

        const auto image = krtest::paintToImage (row);
        // The region starts at the 27 px indent and ends at the row's right edge, 27 + 173 = 200.
        EXPECT_TRUE (krtest::coloursMatch (solidInkIn (image, { 27, 0, 173, 28 }), colour (c.textColourId), 0));

        // Taken near the right end, away from the start of the text, so that it shows the band or,
        // without one, full transparency.
        const auto bandProbe = krtest::probe (image, 190.0f, 14.0f);
        if (c.band)
            EXPECT_TRUE (krtest::coloursMatch (bandProbe, colour (LookAndFeel_KR::backgroundColourId).withAlpha ((juce::uint8) 128)));
        else
            EXPECT_EQ (bandProbe.getAlpha(), 0);

        row.setLookAndFeel (nullptr);
    }
}

TEST (ListBoxRowComponent, AnOpaqueRowFillsWithThePanelColour)
{
    LookAndFeel_KR lookAndFeel;
    lookAndFeel.setTheme (16);
    ListBoxRowComponent row;
    row.setLookAndFeel (&lookAndFeel);
    // No setRow() call is made, so there is no text and the middle pixel shows the fill alone. The
    // fill matters because JUCE does not paint what lies behind an opaque component.
    row.setSize (100, 28);
    EXPECT_TRUE (row.isOpaque()) << "a new row is opaque until the list refreshes it";
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (row), 50.0f, 14.0f, lookAndFeel.findColour (LookAndFeel_KR::panelColourId)));
    row.setLookAndFeel (nullptr);
}
