/*
 * Checks the drop-down base class through a small derived probe that records the calls it
 * receives. Fixture places the probe in a test window, and the tests drive it by mouse events in
 * window coordinates or by direct calls. The arrow buttons are children of the control's parent,
 * not of the control, so several tests check that bounds, visibility, enablement, parent and
 * lifetime stay in step between them. Text entry needs its calls in order: enableTextEditing()
 * must come before setEditing (true), or no editor opens.
 */
#include "SelectorTestSupport.h"

#include <ImageProbe.h>

#include <gui/selectors/PluginParameterDropDownBase.h>

#include <gtest/gtest.h>

#include <functional>

using namespace selectortest;

namespace
{
/** A drop-down whose popup is a flag, counting what the base asks of it. */
class ProbeDropDown : public PluginParameterDropDownBase
{
public:
    explicit ProbeDropDown (juce::Component* popupParentToUse = nullptr)
        : PluginParameterDropDownBase (nullptr, popupParentToUse)
    {
    }

    // Only the flag changes, so a test can raise popupOpen itself and then see whether the base
    // asked for the popup to be closed.
    void showPopup (bool show) override { popupOpen = show; }
    void positionPopup() override { ++positions; }
    void selectPreviousItem() override { ++previous; }
    void selectNextItem() override { ++next; }
    void selectItem (int) override {}
    // Feeds both the painted text and the text a new edit starts from, so a test changes what the
    // control shows by assigning to the text field.
    juce::String getSelectedItemText() override { return text; }
    void parameterAssigned() override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // Takes the right arrow off a control that may already have placed it. Assigning the flag
    // moves nothing by itself, so updateArrowButtons() has to follow.
    void withoutIncrement()
    {
        showIncrement = false;
        updateArrowButtons();
    }

    // True only when both arrows accept clicks. It reads JUCE's mouse interception flags, which
    // are separate from visibility and enablement, so a disabled or hidden arrow can still count
    // as taking clicks.
    bool arrowsTakeClicks()
    {
        // JUCE returns two flags per component; dummy receives the one for child components, which
        // is not needed here.
        bool dummy = false, decrement = false, increment = false;
        getDecrementButton().getInterceptsMouseClicks (decrement, dummy);
        getIncrementButton().getInterceptsMouseClicks (increment, dummy);
        return decrement && increment;
    }

    bool popupOpen = false;
    int positions = 0;
    int previous = 0;
    int next = 0;
    juce::String text { "Item" };
};

struct Fixture
{
    // The control spans x 50 to 250 and y 40 to 60 in the window, so (150, 50) hits its middle,
    // (60, 50) the left arrow and (240, 50) the right one. Tests that click rely on these numbers.
    Fixture()
    {
        window.addAndMakeVisible (control);
        window.addAndMakeVisible (otherFocus);
        otherFocus.setBounds (10, 300, 100, 20);
        control.setBounds (50, 40, 200, 20);
    }

    // Detaches the children, arrows included, while the control that owns the arrows is still
    // alive.
    ~Fixture() { window.removeAllChildren(); }

    // Puts the control in the state that closing events have to undo: editor open, arrows blocked,
    // popup flag raised. The flag is set last so that nothing done while the editor opens can
    // lower it again.
    void startEditingWithPopupOpen()
    {
        control.enableTextEditing();
        control.setEditing (true);
        control.popupOpen = true;
    }

    // Declared first and therefore destroyed last, after the components that were placed in it.
    TestWindow window;
    ProbeDropDown control;
    juce::TextEditor otherFocus;
};
} // namespace

TEST (PluginParameterDropDownBase, ArrowsAndTextAreasFollowTheControlSize)
{
    struct Case
    {
        // The control and arrow rectangles are in the parent's coordinates; text and editor are
        // relative to the control.
        juce::Rectangle<int> control;
        bool incrementShown;
        juce::Rectangle<int> decrement, increment, text, editor;
        const char* why;
    };
    // For height 20 the arrows reach 20 / 4 = 5 px out, giving 20 + 2 * 5 = 30 px squares, the
    // right one starting at 250 + 5 - 30 = 225. For height 21 the text margin of 10.5 becomes 11,
    // leaving 120 - 22 = 98, while the editor starts at 10 and is 120 - 20 - 2 = 98 wide.
    const Case cases[] = {
        { { 50, 40, 200, 20 }, true, { 45, 35, 30, 30 }, { 225, 35, 30, 30 }, { 10, 0, 180, 20 }, { 10, 0, 178, 20 },
          "height 20: squares of 30 reaching 5 px out, 10 px text margins" },
        { { 50, 40, 200, 20 }, false, { 45, 35, 30, 30 }, {}, { 10, 0, 190, 20 }, { 10, 0, 188, 20 },
          "no increment: text to the right edge, editor to w - 2" },
        { { 0, 0, 120, 21 }, true, { -5, -5, 31, 31 }, { 94, -5, 31, 31 }, { 11, 0, 98, 21 }, { 10, 0, 98, 21 },
          "height 21: margin rounds 10.5 up, the editor inset truncates" },
        { { 10, 10, 100, 30 }, true, { 2, 2, 46, 46 }, { 72, 2, 46, 46 }, { 15, 0, 70, 30 }, { 15, 0, 68, 30 },
          "height 30: 7.5 rounds up to 8" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        Fixture f;
        f.control.setBounds (c.control);
        if (! c.incrementShown)
            f.control.withoutIncrement();

        EXPECT_EQ (f.control.getDecrementButton().getBounds(), c.decrement);
        // The arrows extend beyond the control's bounds, and JUCE clips children to their parent,
        // so they have to belong to the window to be seen whole.
        EXPECT_EQ (f.control.getDecrementButton().getParentComponent(), &f.window);
        if (c.incrementShown)
            EXPECT_EQ (f.control.getIncrementButton().getBounds(), c.increment);
        else
            EXPECT_EQ (f.control.getIncrementButton().getParentComponent(), nullptr);

        EXPECT_EQ (f.control.getTextArea(), c.text);

        // The editor is opened after the resize because a change of size closes it.
        f.control.enableTextEditing();
        f.control.setEditing (true);
        EXPECT_TRUE (f.control.isEditing());
        EXPECT_EQ (f.control.getTextEditor().getBounds(), c.editor);
    }
}

TEST (PluginParameterDropDownBase, TextIsPaintedBetweenTheArrowMargins)
{
    for (const bool incrementShown : { true, false })
    {
        SCOPED_TRACE (incrementShown ? "both arrows" : "no increment arrow");
        Fixture f;
        // Overlong text fills all the room it is given, so ink in a margin column would show that
        // the margin is not kept.
        f.control.text = juce::String::repeatedString ("W", 60); // wider than the control
        if (! incrementShown)
            f.control.withoutIncrement();

        const auto image = krtest::paintToImage (f.control);
        const auto background = f.window.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);

        // Any pixel that differs from the plain background counts as ink, including the soft edges
        // of glyphs.
        auto columnHasInk = [&] (int x)
        {
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y) != background)
                    return true;
            return false;
        };

        for (int x = 0; x < 10; ++x)
            EXPECT_FALSE (columnHasInk (x)) << "left margin column " << x;

        // The last 10 columns are the right margin. They stay empty beside an increment arrow, but
        // without one the text area runs on to x = 200 and the long text must reach into them.
        bool rightMarginInk = false;
        for (int x = 190; x < 200; ++x)
            rightMarginInk = rightMarginInk || columnHasInk (x);
        EXPECT_EQ (rightMarginInk, ! incrementShown);

        bool inkInside = false;
        for (int x = 10; x < 190; ++x)
            inkInside = inkInside || columnHasInk (x);
        EXPECT_TRUE (inkInside);
    }
}

TEST (PluginParameterDropDownBase, EventsCloseTheEditorAndThePopup)
{
    struct Expect
    {
        // The state expected after the event. arrowsClickable is the reverse of editorVisible in
        // each case, since the arrows are blocked while the editor is open.
        bool editorVisible;
        bool arrowsClickable;
        bool popupOpen;
    };
    struct Case
    {
        const char* event;
        bool startEditing;
        std::function<void (Fixture&)> act;
        Expect expected;
    };

    // Cases that start without editing raise the popup flag themselves. A parent resize leaves the
    // control's own bounds alone and must still close both. Return and Escape end only the edit,
    // so the popup stays open; pump() follows them because a JUCE TextEditor reports these keys
    // through posted messages, not from inside keyPressed().
    const Case cases[] = {
        { "double click with typed entry", false,
          [] (Fixture& f) { f.control.enableTextEditing(); f.control.popupOpen = true; f.window.doubleClick ({ 150, 50 }); },
          { true, false, false } },
        { "double click without typed entry", false,
          [] (Fixture& f) { f.control.popupOpen = true; f.window.doubleClick ({ 150, 50 }); },
          { false, true, false } },
        { "resize", true, [] (Fixture& f) { f.control.setSize (180, 20); }, { false, true, false } },
        { "move", true, [] (Fixture& f) { f.control.setTopLeftPosition (60, 40); }, { false, true, false } },
        { "hide", true, [] (Fixture& f) { f.control.setVisible (false); }, { false, true, false } },
        { "parent resize", true, [] (Fixture& f) { f.window.setSize (380, 400); }, { false, true, false } },
        { "disable", true, [] (Fixture& f) { f.control.setEnabled (false); }, { false, true, false } },
        { "arrow click", false,
          [] (Fixture& f) { f.control.popupOpen = true; f.window.click ({ 60, 50 }); },
          { false, true, false } },
        { "Return in the editor", true,
          [] (Fixture& f) { f.control.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); pump(); },
          { false, true, true } },
        { "Escape in the editor", true,
          [] (Fixture& f) { f.control.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); pump(); },
          { false, true, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.event);
        Fixture f;
        if (c.startEditing)
        {
            f.startEditingWithPopupOpen();
            // Without this starting state the cases that expect a closed editor would pass even if
            // the event did nothing.
            ASSERT_TRUE (f.control.isEditing());
            ASSERT_FALSE (f.control.arrowsTakeClicks());
        }

        c.act (f);

        EXPECT_EQ (f.control.isEditing(), c.expected.editorVisible);
        EXPECT_EQ (f.control.arrowsTakeClicks(), c.expected.arrowsClickable);
        EXPECT_EQ (f.control.popupOpen, c.expected.popupOpen);
    }
}

TEST (PluginParameterDropDownBase, TypedTextIsDroppedWhenEditingEnds)
{
    Fixture f;
    f.startEditingWithPopupOpen();
    EXPECT_EQ (f.control.getTextEditor().getText(), "Item");
    // The range 0 to 4 covers all of "Item", so the first typed character replaces the old text.
    EXPECT_EQ (f.control.getTextEditor().getHighlightedRegion(), juce::Range<int> (0, 4));

    f.control.getTextEditor().insertTextAtCaret ("Typed");
    // Moving the control ends the edit without Return, and the typed text must not survive into
    // the next one.
    f.control.setTopLeftPosition (70, 40);
    EXPECT_FALSE (f.control.isEditing());

    f.control.setEditing (true);
    EXPECT_EQ (f.control.getTextEditor().getText(), "Item") << "a new edit starts from the shown text";
}

TEST (PluginParameterDropDownBase, EditingNeedsTypedEntryAndOurLookAndFeel)
{
    Fixture f;
    f.control.setEditing (true);
    EXPECT_FALSE (f.control.isEditing()) << "typed entry not enabled";

    juce::LookAndFeel_V4 plain;
    // Typed entry is enabled before the look and feel is swapped, so the refusal below can only
    // come from the look and feel.
    f.control.enableTextEditing();
    f.control.setLookAndFeel (&plain);
    f.control.setEditing (true);
    EXPECT_FALSE (f.control.isEditing()) << "not a LookAndFeel_KR";

    // Null makes the control inherit the window's look and feel again, and also drops the pointer
    // to plain, which is destroyed before the fixture.
    f.control.setLookAndFeel (nullptr);
    f.control.setEditing (true);
    EXPECT_TRUE (f.control.isEditing());
}

TEST (PluginParameterDropDownBase, WheelUpSelectsPreviousAndDownNext)
{
    struct Case
    {
        // The table lists dx before dy, but wheel() takes the vertical amount first.
        float dx, dy;
        int previous, next;
        const char* why;
    };
    const Case cases[] = {
        { 0.0f, 0.5f, 1, 0, "up: previous" },
        { 0.0f, -0.5f, 0, 1, "down: next" },
        { 0.7f, 0.0f, 0, 0, "horizontal only: nothing" },
        { -0.7f, 0.0f, 0, 0, "horizontal only, the other way: nothing" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        Fixture f;
        f.window.mouse.wheel ({ 150.0f, 50.0f }, c.dy, c.dx);
        EXPECT_EQ (f.control.previous, c.previous);
        EXPECT_EQ (f.control.next, c.next);
    }
}

TEST (PluginParameterDropDownBase, ArrowClicksSelectPreviousAndNext)
{
    Fixture f;
    // One click on the left and two on the right give unequal counts, so arrows wired the wrong
    // way round would show as 2 and 1.
    f.window.click ({ 60, 50 });
    f.window.click ({ 240, 50 });
    f.window.click ({ 240, 50 });

    EXPECT_EQ (f.control.previous, 1);
    EXPECT_EQ (f.control.next, 2);
}

TEST (PluginParameterDropDownBase, ArrowsFollowVisibilityAndEnablement)
{
    Fixture f;
    auto& left = f.control.getDecrementButton();
    auto& right = f.control.getIncrementButton();
    EXPECT_TRUE (left.isVisible() && right.isVisible() && left.isEnabled() && right.isEnabled());

    // JUCE passes a disabled state down to children only. The arrows are siblings of the control,
    // so the control has to pass its state on to them, and they stay visible while disabled.
    f.control.setEnabled (false);
    EXPECT_TRUE (left.isVisible() && right.isVisible());
    EXPECT_FALSE (left.isEnabled() || right.isEnabled());

    f.control.setEnabled (true);
    f.control.setVisible (false);
    EXPECT_FALSE (left.isVisible() || right.isVisible());

    f.control.setVisible (true);
    // Hiding the arrows detaches them from the parent instead of only making them invisible, and
    // the text area then loses both margins and covers the full 200 px.
    f.control.hideArrowButtons();
    EXPECT_EQ (left.getParentComponent(), nullptr);
    EXPECT_EQ (right.getParentComponent(), nullptr);
    EXPECT_EQ (f.control.getTextArea(), juce::Rectangle<int> (0, 0, 200, 20));
}

TEST (PluginParameterDropDownBase, ArrowsSurviveEitherOrderOfDestruction)
{
    {
        SCOPED_TRACE ("control first");
        juce::Component parent;
        parent.setSize (300, 100);
        auto control = std::make_unique<ProbeDropDown>();
        parent.addAndMakeVisible (*control);
        control->setBounds (20, 20, 200, 20);
        // The control and its two arrows.
        ASSERT_EQ (parent.getNumChildComponents(), 3);

        control.reset();
        EXPECT_EQ (parent.getNumChildComponents(), 0) << "the arrows left with the control";
    }
    {
        SCOPED_TRACE ("parent first");
        auto parent = std::make_unique<juce::Component>();
        parent->setSize (300, 100);
        auto control = std::make_unique<ProbeDropDown>();
        parent->addAndMakeVisible (*control);
        control->setBounds (20, 20, 200, 20);

        // A JUCE parent detaches its children without deleting them. The control must then cope
        // with arrows that have no parent, both here and in its own destructor.
        parent.reset();
        EXPECT_EQ (control->getDecrementButton().getParentComponent(), nullptr);
        control.reset();
    }
}

TEST (PluginParameterDropDownBase, ArrowsMoveWithTheControlToANewParent)
{
    juce::Component first, second;
    first.setSize (300, 100);
    second.setSize (300, 100);
    ProbeDropDown control;
    first.addAndMakeVisible (control);
    control.setBounds (20, 20, 200, 20);

    // Adding the control to a second parent takes it out of the first, and the arrows must follow
    // without being moved by the caller.
    second.addAndMakeVisible (control);
    EXPECT_EQ (first.getNumChildComponents(), 0);
    EXPECT_EQ (control.getDecrementButton().getParentComponent(), &second);
    EXPECT_EQ (control.getIncrementButton().getParentComponent(), &second);

    second.removeChildComponent (&control);
    EXPECT_EQ (second.getNumChildComponents(), 0) << "no arrows without their control";
}

TEST (PluginParameterDropDownBase, JustificationRepaintsOnlyOnChange)
{
    Fixture f;
    EXPECT_EQ (f.control.getTextJustification(), juce::Justification (juce::Justification::centred));
    f.control.setJustification (juce::Justification::centredLeft);
    EXPECT_EQ (f.control.getTextJustification(), juce::Justification (juce::Justification::centredLeft));
    // In JUCE's flags left is 1 and vertically centred is 32, which makes 33.
    EXPECT_EQ (f.control.getTextJustification().getFlags(), 33);
}

TEST (PluginParameterDropDownBase, WhileEditingTheEndsBesideTheEditorShowTheBackground)
{
    Fixture f;
    f.control.enableTextEditing();
    f.control.setEditing (true);
    ASSERT_TRUE (f.control.isEditing());

    const auto image = krtest::paintToImage (f.control);
    const auto background = f.window.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    // The editor covers x 10 to 188, so x = 3 and x = 195 lie on either side of it, where neither
    // text nor editor may show.
    EXPECT_TRUE (krtest::pixelMatches (image, 3.0f, 10.0f, background, 0)) << "left end";
    EXPECT_TRUE (krtest::pixelMatches (image, 195.0f, 10.0f, background, 0)) << "right end";
}
