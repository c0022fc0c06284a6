/*
 * Exercises a selector that offers its items through arrows, the wheel, a pop-up list and an
 * optional text editor. The list is a child of a separate popup parent, and its size follows from
 * the control's height, its place in that parent and the number of items. A choice in the list
 * travels back as a queued message, so a test must deliver the pending messages before it looks at
 * the selection. With a bound parameter the same applies in the other direction: a change of the
 * step reaches the selector once the parameter's messages are dispatched.
 */
#include "SelectorTestSupport.h"

#include <gui/selectors/ItemSelector.h>

#include <gtest/gtest.h>

using namespace selectortest;

namespace
{
/** An item selector on a popup parent that is not on screen: the list opens
    and closes at once (no fade), so the selection logic runs without a display. */
struct SelectorFixture
{
    // The control keeps x 40, width 200 and height 20; the tests vary the parent's height, the
    // control's y and the number of items. Tests that click need onDesktop, the others can do
    // without a window.
    SelectorFixture (int parentHeight, int y, int items, bool onDesktop = false)
        : window (400, parentHeight, onDesktop)
    {
        window.addAndMakeVisible (selector);
        selector.setBounds (40, y, 200, 20);
        for (int i = 0; i < items; ++i)
            selector.setItemText ("Item " + juce::String (i), i);
    }

    // Delivers a choice made in the list at once, so that no message loop has to run.
    void deliverListMessages() { selector.getListBox().dispatchPendingMessages(); }

    // Declared before the selector, which receives its address and must be destroyed first.
    TestWindow window;
    ItemSelector selector { nullptr, &window };
};
} // namespace

TEST (ItemSelector, TheListOpensBelowOrAboveWithTheRowsThatFit)
{
    struct Case
    {
        int parentHeight, y, items;
        juce::Rectangle<int> list;
        const char* why;
    };
    // A row is 1.4 x 20 = 28 px high and the frame adds 6. Below the control there are (parent - 2
    // x 28 - y) / 28 rows, so y = 100 gives 244 / 28 = 8 rows, a height of 230 and a top of 100 +
    // 28. Above, there are (y - 28) / 28 rows and the list ends at the control's top: 5 rows are
    // 146 px, and 300 - 146 = 154. The lower half begins at exactly half the parent's height. With
    // no room at all the row count stops at 0, leaving just the frame.
    const Case cases[] = {
        { 400, 100, 12, { 40, 128, 200, 230 }, "upper half: below, 8 of 12 rows fit" },
        { 400, 300, 5, { 40, 154, 200, 146 }, "lower half: above, all 5 rows" },
        { 400, 100, 3, { 40, 128, 200, 90 }, "fewer items than room" },
        { 400, 199, 12, { 40, 227, 200, 146 }, "just above the middle: below, 5 rows" },
        { 400, 200, 12, { 40, 26, 200, 174 }, "the middle row opens above: (200 - 28) / 28 = 6 rows" },
        { 60, 10, 4, { 40, 38, 200, 6 }, "no room below: only the frame" },
        { 60, 30, 4, { 40, 24, 200, 6 }, "no room above: only the frame" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        SelectorFixture f (c.parentHeight, c.y, c.items);
        f.selector.showPopup (true);

        auto& list = f.selector.getListBox();
        EXPECT_EQ (list.getParentComponent(), &f.window);
        EXPECT_TRUE (list.isVisible());
        EXPECT_EQ (list.getBounds(), c.list);
        EXPECT_EQ (list.getRowHeight(), 28);
        EXPECT_EQ (list.getTextHeight(), 20);
        // The frame of 3 px on every side is kept free of rows.
        EXPECT_EQ (list.getViewport()->getBounds(), juce::Rectangle<int> (3, 3, 194, c.list.getHeight() - 6));
        // Two thirds of the control's height, rounded down: 40 / 3 gives 13.
        EXPECT_EQ (list.getViewport()->getScrollBarThickness(), 13);
    }
}

TEST (ItemSelector, TheListFollowsTheControlHeight)
{
    SelectorFixture f (600, 50, 20);
    f.selector.setSize (150, 31); // r = 43 (43.4), text height 31, bar floor (62 / 3) = 20
    f.selector.showPopup (true);
    // Ten rows of 43 and the frame of 6 make 436 px, starting one row height below y = 50, at 93.
    auto& list = f.selector.getListBox();
    // (600 - 86 - 50) / 43 = 10 rows.
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (40, 93, 150, 436));
    EXPECT_EQ (list.getRowHeight(), 43);
    EXPECT_EQ (list.getTextHeight(), 31);
    EXPECT_EQ (list.getViewport()->getScrollBarThickness(), 20);
}

TEST (ItemSelector, PreviousAndNextWrap)
{
    struct Case
    {
        int start;
        bool next;
        int expected;
    };
    // With four items, going back from 0 leads to 3 and going on from 3 leads to 0.
    const Case cases[] = { { 0, false, 3 }, { 3, true, 0 }, { 1, false, 0 }, { 1, true, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.next ? "next from " : "previous from ") + juce::String (c.start));
        SelectorFixture f (400, 100, 4);
        f.selector.selectItem (c.start);
        if (c.next)
            f.selector.selectNextItem();
        else
            f.selector.selectPreviousItem();
        EXPECT_EQ (f.selector.getSelectedIndex(), c.expected);
        // The list's highlight follows selections made outside the list, so an opened list starts
        // at the current item.
        EXPECT_EQ (f.selector.getListBox().getHighlightedRow(), c.expected);
    }
}

TEST (ItemSelector, OneItemKeepsSelectingItZero)
{
    SelectorFixture f (400, 100, 1);
    // With a single item the step wraps onto itself, so the index stays 0 in both directions.
    f.selector.selectNextItem();
    EXPECT_EQ (f.selector.getSelectedIndex(), 0);
    f.selector.selectPreviousItem();
    EXPECT_EQ (f.selector.getSelectedIndex(), 0);
    EXPECT_EQ (f.selector.getSelectedItemText(), "Item 0");
}

TEST (ItemSelector, SetItemTextGrowsTheItemsWithEmptyOnes)
{
    SelectorFixture f (400, 100, 2);
    // Index 5 is three past the end of two items, so items 2 to 4 must be created as empty ones.
    f.selector.setItemText ("Six", 5);

    ASSERT_EQ (f.selector.getNumItems(), 6);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ (f.selector.getItemText (i), "") << "item " << i;
    EXPECT_EQ (f.selector.getItemText (5), "Six");
    EXPECT_EQ (f.selector.getListBox().getNumRows(), 6);
    EXPECT_EQ (f.selector.getListBox().getRowText (5), "Six");

    // An empty text past the end still adds items: index 7 brings the count to 8.
    f.selector.setItemText ("", 7);
    EXPECT_EQ (f.selector.getNumItems(), 8);
    EXPECT_EQ (f.selector.getListBox().getNumRows(), 8) << "the list keeps one row per item";
}

TEST (ItemSelector, ReturnInTheEditorRenamesTheSelectedItem)
{
    SelectorFixture f (400, 100, 3);
    f.selector.enableTextEditing();
    f.selector.selectItem (1);
    f.selector.setEditing (true);
    auto& editor = f.selector.getTextEditor();
    // Editing begins with the text of the selected item, not with an empty field.
    EXPECT_EQ (editor.getText(), "Item 1");

    // The false suppresses the editor's change notification; the text counts once Return is
    // pressed.
    editor.setText ("A name / with : any text", false);
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // A JUCE TextEditor posts Return and Escape as messages instead of calling its listeners
    // directly, so the messages have to run before the result is checked.
    pump();

    EXPECT_FALSE (f.selector.isEditing());
    EXPECT_EQ (f.selector.getItemText (1), "A name / with : any text") << "the selector stores any text";
    EXPECT_EQ (f.selector.getSelectedItemText(), "A name / with : any text");
    EXPECT_EQ (f.selector.getListBox().getRowText (1), "A name / with : any text");
}

TEST (ItemSelector, ReturnWithTheSelectionOutsideTheItemsChangesNothing)
{
    SelectorFixture f (400, 100, 3);
    f.selector.enableTextEditing();
    // -1 is kept as it is and not clamped to an item, which gives a selection that points at
    // nothing.
    f.selector.selectItem (-1);
    ASSERT_EQ (f.selector.getSelectedIndex(), -1);
    f.selector.setEditing (true);
    ASSERT_TRUE (f.selector.isEditing());

    f.selector.getTextEditor().setText ("Typed", false);
    f.selector.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump();

    EXPECT_FALSE (f.selector.isEditing());
    // The typed text must neither rename an item nor add one, even though setItemText() can grow
    // the items.
    EXPECT_EQ (f.selector.getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (f.selector.getItemText (i), "Item " + juce::String (i));
}

TEST (ItemSelector, EscapeDropsTheTypedText)
{
    SelectorFixture f (400, 100, 3);
    f.selector.enableTextEditing();
    f.selector.setEditing (true);
    f.selector.getTextEditor().setText ("Typed", false);
    f.selector.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump();

    EXPECT_FALSE (f.selector.isEditing());
    EXPECT_EQ (f.selector.getItemText (0), "Item 0");
}

TEST (ItemSelector, FewerThanTwoItemsOpenNoPopup)
{
    for (const int items : { 0, 1 })
    {
        SCOPED_TRACE (items);
        // On the desktop, because the click below has to arrive through a real window.
        SelectorFixture f (400, 100, items, true);
        f.selector.showPopup (true);
        EXPECT_EQ (f.selector.getListBox().getParentComponent(), nullptr);

        // The middle of the control, where a click would open the list if there were two items or
        // more.
        f.window.click ({ 140, 110 });
        EXPECT_EQ (f.selector.getListBox().getParentComponent(), nullptr) << "a click opens nothing";
    }
}

TEST (ItemSelector, NoPopupParentOpensNoPopup)
{
    TestWindow window (400, 400, false);
    // The selector does have a parent component, but the list does not fall back to it when the
    // popup parent is null.
    ItemSelector selector (nullptr, nullptr);
    window.addAndMakeVisible (selector);
    selector.setBounds (10, 10, 100, 20);
    selector.setItemText ("a", 0);
    // Two items are enough to open a list, so the missing popup parent is the one reason that none
    // opens.
    selector.setItemText ("b", 1);
    selector.showPopup (true);
    EXPECT_EQ (selector.getListBox().getParentComponent(), nullptr);
}

TEST (ItemSelector, ARowChoiceSelectsAndClosesEscapeClosesWithoutSelecting)
{
    {
        SCOPED_TRACE ("a row click");
        SelectorFixture f (400, 100, 5);
        f.selector.showPopup (true);
        auto& list = f.selector.getListBox();
        // The row number carries the choice. The mouse event is there because the callback takes
        // one, and is built by hand with neutral values.
        list.listBoxItemClicked (3, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                      &list, &list, juce::Time(), {}, juce::Time(), 1, false));
        f.deliverListMessages();
        EXPECT_EQ (f.selector.getSelectedIndex(), 3);
        EXPECT_EQ (list.getParentComponent(), nullptr) << "closed";
    }
    {
        SCOPED_TRACE ("Escape");
        SelectorFixture f (400, 100, 5);
        f.selector.showPopup (true);
        auto& list = f.selector.getListBox();
        // Down moves the highlight to row 1 without selecting it, so Escape can drop it and leave
        // item 0 selected.
        list.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &list);
        list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &list);
        f.deliverListMessages();
        EXPECT_EQ (f.selector.getSelectedIndex(), 0);
        EXPECT_EQ (list.getParentComponent(), nullptr) << "closed";
    }
    {
        SCOPED_TRACE ("Return after Down");
        SelectorFixture f (400, 100, 5);
        f.selector.showPopup (true);
        auto& list = f.selector.getListBox();
        list.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &list);
        // Return turns the highlighted row into the selection, the counterpart to Escape above.
        list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &list);
        f.deliverListMessages();
        EXPECT_EQ (f.selector.getSelectedIndex(), 1);
        EXPECT_EQ (list.getParentComponent(), nullptr) << "closed";
    }
}

TEST (ItemSelector, TheBoundParameterFollowsEverySelection)
{
    // Declared before the selector that is bound to it, so it outlives the binding.
    auto parameter = makeLabelledParameter ({ "Off", "Low", "Mid", "High" }, 1);
    TestWindow window;
    // The list opens on a parent that is not on screen, so it closes without the
    // fade (which needs a display); the control itself takes peer events.
    juce::Component offScreenParent;
    offScreenParent.setSize (400, 400);
    ItemSelector selector (parameter.get(), &offScreenParent);
    window.addAndMakeVisible (selector);
    selector.setBounds (40, 100, 200, 20);

    // Binding alone fills the items from the value labels and takes over the current step; no
    // message is needed for that.
    EXPECT_EQ (selector.getNumItems(), 4);
    EXPECT_EQ (selector.getSelectedIndex(), 1);
    EXPECT_EQ (selector.getSelectedItemText(), "Low");

    // The control spans x 40 to 240, so this click is 10 px from its right end and the one at x =
    // 50 is 10 px from its left end.
    window.click ({ 230, 110 }); // the increment arrow
    EXPECT_EQ (parameter->getStepIndex(), 2) << "increment arrow";

    // A negative delta, the wheel turned down, moves to the next step, from 2 to 3.
    window.mouse.wheel ({ 140.0f, 110.0f }, -0.5f);
    EXPECT_EQ (parameter->getStepIndex(), 3) << "wheel down";

    window.click ({ 50, 110 }); // the decrement arrow
    EXPECT_EQ (parameter->getStepIndex(), 2) << "decrement arrow";

    selector.showPopup (true);
    auto& list = selector.getListBox();
    // The highlight starts at the current step 2, so one Up and Return choose step 1.
    list.keyPressed (juce::KeyPress (juce::KeyPress::upKey), &list);
    list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &list);
    list.dispatchPendingMessages();
    EXPECT_EQ (parameter->getStepIndex(), 1) << "list keys";

    // The parameter is changed behind the selector's back. The selection, its text and the
    // highlight of the closed list must all follow once the message is delivered.
    parameter->setStepIndex (0);
    parameter->dispatchPendingMessages();
    EXPECT_EQ (selector.getSelectedIndex(), 0) << "a change made elsewhere";
    EXPECT_EQ (selector.getSelectedItemText(), "Off");
    EXPECT_EQ (list.getHighlightedRow(), 0);
    EXPECT_EQ (list.getParentComponent(), nullptr) << "the list choice closed the list";
}

TEST (ItemSelector, UnbindingDisablesAndEmpties)
{
    auto parameter = makeLabelledParameter ({ "A", "B", "C" }, 2);
    TestWindow window (400, 400, false);
    ItemSelector selector (parameter.get(), &window);
    window.addAndMakeVisible (selector);
    EXPECT_TRUE (selector.isEnabled());

    // Removing the parameter also removes the items that came from it, and disables both the
    // control and its list.
    selector.setParameter (nullptr);
    EXPECT_FALSE (selector.isEnabled());
    EXPECT_FALSE (selector.getListBox().isEnabled());
    EXPECT_EQ (selector.getNumItems(), 0);
    // The index returns to 0 even though there is no item 0, so an index alone does not prove that
    // an item exists.
    EXPECT_EQ (selector.getSelectedIndex(), 0);

    // Only a binding that was removed disables the control. This one never had a parameter and is
    // meant to be filled by hand.
    ItemSelector free (nullptr, &window);
    EXPECT_TRUE (free.isEnabled()) << "a selector made without a parameter stays enabled";
}

TEST (ItemSelector, AStepOutsideTheItemsShowsNoText)
{
    auto parameter = makeLabelledParameter ({ "A", "B", "C", "", "" }, 0);
    auto labels = parameter->getNumValueLabels();
    // Confirms that the empty labels at the end count, since step 4 must be a valid step of the
    // parameter for this test.
    ASSERT_EQ (labels, 5);
    TestWindow window (400, 400, false);
    ItemSelector selector (parameter.get(), &window);
    window.addAndMakeVisible (selector);
    selector.setBounds (10, 10, 100, 20);

    parameter->setStepIndex (4);
    parameter->dispatchPendingMessages();
    // The index follows the parameter even where there is no text to show.
    EXPECT_EQ (selector.getSelectedIndex(), 4);
    EXPECT_EQ (selector.getSelectedItemText(), "");
}

TEST (ItemSelector, APopupParentDeletedFirstIsSeenAsNone)
{
    TestWindow window (400, 400, false);
    // Held by pointer so that it can be deleted while the selector is still alive.
    auto popupParent = std::make_unique<juce::Component>();
    popupParent->setSize (400, 400);
    ItemSelector selector (nullptr, popupParent.get());
    window.addAndMakeVisible (selector);
    selector.setBounds (10, 10, 100, 20);
    selector.setItemText ("a", 0);
    selector.setItemText ("b", 1);
    selector.showPopup (true);
    // The list must be open on that parent, so that the deletion hits the harder case of a list in
    // use.
    ASSERT_EQ (selector.getListBox().getParentComponent(), popupParent.get());

    // A JUCE component detaches its children when it is destroyed and does not delete them, so the
    // list, which belongs to the selector, survives without a parent.
    popupParent.reset();
    // The selector must notice the deletion and answer null instead of returning a dangling
    // pointer.
    EXPECT_EQ (selector.getPopupParent(), nullptr);
    selector.showPopup (true);
    EXPECT_EQ (selector.getListBox().getParentComponent(), nullptr) << "nothing opens on a deleted parent";
}

TEST (ItemSelector, AnOpenListClosesWhenItsItemsGo)
{
    auto parameter = makeLabelledParameter ({ "A", "B", "C" }, 1);
    TestWindow window (400, 400, false);
    ItemSelector selector (parameter.get(), &window);
    window.addAndMakeVisible (selector);
    selector.setBounds (10, 10, 100, 20);
    selector.showPopup (true);
    // Without an open list the checks below would pass for the wrong reason.
    ASSERT_EQ (selector.getListBox().getParentComponent(), &window);

    selector.setParameter (nullptr); // no items, disabled: the list must not stay behind
    EXPECT_EQ (selector.getListBox().getParentComponent(), nullptr);
    EXPECT_FALSE (selector.getListBox().isVisible());
}
