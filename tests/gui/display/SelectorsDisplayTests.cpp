// The selectors where they need a real (virtual) display: the list's fade-out
// draws a proxy image, real popup menus open windows, keyboard focus needs a
// focused peer.
#include <gui/selectors/ItemSelector.h>
#include <gui/selectors/PluginParameterDropDownBase.h>
#include <gui/selectors/PluginParameterPopupMenu.h>
#include <gui/selectors/PluginParameterTabComponent.h>

#include <PeerMouse.h>
#include <PngSheet.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** A window on the virtual display painted through our look-and-feel. */
class Window : public juce::Component
{
public:
    Window()
    {
        // Set before the window goes on the desktop, because the messages pumped there may already
        // paint it, and paint looks up its background colour here.
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*this, juce::Rectangle<int> (40, 40, 400, 400));
        krtest::pumpMessagesFor (50);
    }

    ~Window() override
    {
        // The desktop holder goes while the window is still whole. The children are then detached
        // but not deleted, since the tests own them. The look-and-feel is a member and dies before
        // the Component base, so the base must not keep a pointer to it.
        desktop.reset();
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (LookAndFeel_KR::backgroundColourId)); }

    /** Gives the window's peer the keyboard focus, as a window manager would. */
    void focusWindow()
    {
        // The focus arrives asynchronously, hence the wait. Its result is not checked here, so a
        // window that never gets the focus shows up only in the caller's own checks.
        getPeer()->grabFocus();
        krtest::pumpMessagesUntil ([this] { return getPeer()->isFocused(); }, 5000);
        krtest::pumpMessagesFor (50);
    }

    LookAndFeel_KR lookAndFeel;
    // Takes positions in the window's coordinates: (140, 110) is the centre of a control with
    // bounds (40, 100, 200, 20).
    krtest::PeerMouse mouse { *this };

private:
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};

// The range runs from 0 to steps - 1, so step and value are the same number: with 4 steps the
// values are 0 to 3, and step 2 is labelled "Choice 2". Needs at least two steps for a range that
// is not empty.
std::unique_ptr<PluginParameter> makeChoice (int steps, int initialStep)
{
    auto p = std::make_unique<PluginParameter> ("choice", "Choice", "", (juce::uint16) steps, 0.0f, (float) (steps - 1), 0.0f);
    for (int i = 0; i < steps; ++i)
        p->setValueLabel ("Choice " + juce::String (i), (float) i);
    p->setStepIndex ((juce::uint16) initialStep);
    // Uses up the notification of the initial step now, before a test attaches a control to the
    // parameter.
    p->dispatchPendingMessages();
    return p;
}

struct SelectorOnScreen
{
    SelectorOnScreen()
    {
        window.addAndMakeVisible (selector);
        selector.setBounds (40, 100, 200, 20);
        for (int i = 0; i < 6; ++i)
            selector.setItemText ("Item " + juce::String (i), i);
    }

    Window window;
    // Declared after the window, so it is built with a live popup parent and destroyed before that
    // parent.
    ItemSelector selector { nullptr, &window };
};
} // namespace

TEST (SelectorsOnDisplay, TheItemListFadesOutAndLeavesThePopupParent)
{
    SelectorOnScreen s;
    auto& list = s.selector.getListBox();
    // The yardstick for the counts below: the fade is over when the window is back to this number
    // of children.
    const auto childrenBefore = s.window.getNumChildComponents(); // control and its two arrows

    s.selector.showPopup (true);
    krtest::pumpMessagesFor (50);
    ASSERT_EQ (list.getParentComponent(), &s.window);
    EXPECT_TRUE (list.isShowing());
    // The list and the four sides of its drop shadow.
    EXPECT_EQ (s.window.getNumChildComponents(), childrenBefore + 1 + 4);

    s.selector.showPopup (false);
    EXPECT_FALSE (list.isVisible()) << "hidden at once; an image of it fades";
    EXPECT_EQ (list.getParentComponent(), nullptr);

    // The fade runs on the wall clock; a loaded machine ends it late.
    krtest::pumpMessagesUntil ([&] { return s.window.getNumChildComponents() == childrenBefore; }, 5000);
    EXPECT_FALSE (list.isVisible());
    EXPECT_EQ (list.getParentComponent(), nullptr);
    EXPECT_EQ (s.window.getNumChildComponents(), childrenBefore) << "no proxy and no shadow left";
}

TEST (SelectorsOnDisplay, AClickOpensTheListARowClickSelectsAndCloses)
{
    SelectorOnScreen s;
    s.window.focusWindow();
    auto& list = s.selector.getListBox();

    s.window.mouse.click ({ 140.0f, 110.0f });
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return list.isShowing(); }));
    EXPECT_TRUE (list.hasKeyboardFocus (true)) << "the open list takes the keyboard focus";

    // Row 4 of the list, which opens below the control at y = 128 with 3 px of frame.
    s.window.mouse.click ({ 140.0f, 128.0f + 3.0f + 4 * 28.0f + 14.0f });
    // The click landed at y = 257 (128 + 3 + 112 + 14), the middle of a 28 px row. Selecting and
    // closing are both waited for, so the checks do not depend on which comes first.
    krtest::pumpMessagesUntil ([&] { return s.selector.getSelectedIndex() == 4 && list.getParentComponent() == nullptr; }, 5000);
    EXPECT_EQ (s.selector.getSelectedIndex(), 4);
    EXPECT_EQ (list.getParentComponent(), nullptr) << "closed";

    s.window.mouse.click ({ 140.0f, 110.0f });
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return list.isShowing(); }));
    s.window.mouse.click ({ 140.0f, 110.0f });
    // The fixed time comes first because the wait alone could stop the moment the list is gone,
    // and a reopening by the same click would then go unseen.
    krtest::pumpMessagesFor (300);
    krtest::pumpMessagesUntil ([&] { return list.getParentComponent() == nullptr; }, 5000);
    EXPECT_EQ (list.getParentComponent(), nullptr) << "a second click on the control closes the list";
    EXPECT_EQ (s.selector.getSelectedIndex(), 4);
}

TEST (SelectorsOnDisplay, EscapeOrFocusElsewhereClosesWithoutSelecting)
{
    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "Escape" : "focus elsewhere");
        SelectorOnScreen s;
        juce::TextEditor elsewhere;
        s.window.addAndMakeVisible (elsewhere);
        // Six rows of 28 px opening at y = 128 would end at about y = 302, so a box at y = 360
        // stays clear of the list.
        elsewhere.setBounds (10, 360, 100, 24);
        s.window.focusWindow();
        auto& list = s.selector.getListBox();

        s.selector.showPopup (true);
        krtest::pumpMessagesFor (50);
        ASSERT_TRUE (list.hasKeyboardFocus (true));
        // Sent through the peer, which passes it to the focused component, so the focus check
        // above has to hold first. The highlight moves from row 0 to row 1, which lets the last
        // check tell a dropped highlight from a selection.
        list.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (list.getSelectedRowIndex(), 1) << "the peer's key reached the list's own handler";

        if (escape)
            list.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            elsewhere.grabKeyboardFocus();
        krtest::pumpMessagesFor (300);
        krtest::pumpMessagesUntil ([&] { return list.getParentComponent() == nullptr; }, 5000);

        EXPECT_EQ (list.getParentComponent(), nullptr) << "closed";
        EXPECT_EQ (s.selector.getSelectedIndex(), 0) << "nothing selected";
    }
}

TEST (SelectorsOnDisplay, FocusLossOfTheListSendsOneChangeMessage)
{
    SelectorOnScreen s;
    juce::TextEditor elsewhere;
    s.window.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (10, 360, 100, 24);
    s.window.focusWindow();

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    auto& list = s.selector.getListBox();
    s.selector.showPopup (true);
    krtest::pumpMessagesFor (50);
    // Added only once the list is open and its messages are pumped, so nothing sent by the opening
    // is counted.
    list.addChangeListener (&counter);

    elsewhere.grabKeyboardFocus();
    // No messages are pumped after the focus moves, so the pending change is delivered by hand. A
    // ChangeBroadcaster merges changes that are pending together into one callback.
    list.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    // The counter is declared after the selector and dies before the list, which must not keep a
    // pointer to it.
    list.removeChangeListener (&counter);
}

TEST (SelectorsOnDisplay, FocusElsewhereEndsTypedEntry)
{
    SelectorOnScreen s;
    juce::TextEditor elsewhere;
    s.window.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (10, 360, 100, 24);
    s.window.focusWindow();

    s.selector.enableTextEditing();
    s.selector.setEditing (true);
    ASSERT_TRUE (s.selector.getTextEditor().hasKeyboardFocus (false));
    // With false the text box sends no change notification, so the text is merely sitting there
    // when the focus leaves.
    s.selector.getTextEditor().setText ("Typed", false);

    elsewhere.grabKeyboardFocus();
    krtest::pumpMessagesUntil ([&] { return ! s.selector.isEditing(); }, 5000);
    EXPECT_FALSE (s.selector.isEditing());
    EXPECT_EQ (s.selector.getItemText (0), "Item 0") << "the typed text was dropped";
}

TEST (SelectorsOnDisplay, ARealPopupMenuOpensAndIsDismissedWithoutACrash)
{
    Window window;
    juce::PopupMenu menu;
    // Ids start at 1 because JUCE keeps 0 for a menu closed without a choice. Step n therefore
    // goes with id n + 1: step 1 is id 2, "Step 1".
    for (int i = 0; i < 4; ++i)
        menu.addItem (i + 1, "Step " + juce::String (i));
    auto parameter = makeChoice (4, 1);
    PluginParameterPopupMenu control (parameter.get(), &window, &menu);
    window.addAndMakeVisible (control);
    control.setBounds (40, 300, 150, 20);

    control.showPopup (true);
    krtest::pumpMessagesFor (200);
    control.showPopup (false);
    krtest::pumpMessagesFor (200);
    // dismissAllActiveMenus returns true when it found a menu to close, so false shows that none
    // was open.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu left open";
    EXPECT_EQ (parameter->getStepIndex(), 1) << "a dismissal changes nothing";
    EXPECT_EQ (control.getSelectedItemText(), "Step 1");
}

TEST (SelectorsOnDisplay, AClickWhileAMenuIsOpenOnlyClosesIt)
{
    struct CountingMenu : PluginParameterPopupMenu
    {
        using PluginParameterPopupMenu::PluginParameterPopupMenu;
        // Counts the requests and opens no real menu, so the only menu that can be open in this
        // test is otherMenu. Requests to close are ignored.
        void showPopup (bool show) override
        {
            if (show)
                ++opened;
        }
        int opened = 0;
    };

    Window window;
    juce::PopupMenu menu, otherMenu;
    menu.addItem (1, "One");
    otherMenu.addItem (1, "Other");
    CountingMenu control (nullptr, &window, &menu);
    window.addAndMakeVisible (control);
    control.setBounds (40, 300, 150, 20);

    // A menu is open (before the message loop runs, nothing has dismissed it).
    otherMenu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&window));
    window.mouse.click ({ 115.0f, 310.0f });
    EXPECT_EQ (control.opened, 0) << "the click dismissed the open menu and opened none";
    // Gives the dismissed menu time to go away, since the second click has to find none open.
    krtest::pumpMessagesFor (100);

    window.mouse.click ({ 115.0f, 310.0f });
    EXPECT_EQ (control.opened, 1) << "with no menu open the click opens one";
}

TEST (SelectorsOnDisplay, ASelectorDestroyedWhileItsMenuIsOpen)
{
    Window window;
    juce::PopupMenu menu;
    for (int i = 0; i < 4; ++i)
        menu.addItem (i + 1, "Step " + juce::String (i));
    auto parameter = makeChoice (4, 2);
    auto control = std::make_unique<PluginParameterPopupMenu> (parameter.get(), &window, &menu);
    window.addAndMakeVisible (*control);
    control->setBounds (40, 300, 150, 20);

    control->showPopup (true);
    // No messages are pumped between opening and destroying, so whatever the menu still has to
    // report arrives in the pump below, when the control is already gone.
    control.reset();
    krtest::pumpMessagesFor (300);

    EXPECT_EQ (parameter->getStepIndex(), 2);
    EXPECT_EQ (window.getNumChildComponents(), 0) << "the arrows went with the control";
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST (SelectorsOnDisplay, AProgramLoadSwitchesTheTabAndKeepsTheFocus)
{
    Window window;
    auto parameter = makeChoice (2, 0);
    PluginParameterTabComponent tabs (juce::TabbedButtonBar::TabsAtLeft);
    window.addAndMakeVisible (tabs);
    tabs.setBounds (10, 10, 380, 200);

    // Each page holds a text box, so that showing a page would pull the focus into it.
    juce::OwnedArray<juce::Component> pages;
    for (int i = 0; i < 2; ++i)
    {
        auto* page = pages.add (new PluginParameterTabComponent::ContentComponent());
        // Adding the box to the page does not hand over ownership; it is freed by
        // deleteAllChildren at the end of the test.
        auto* box = new juce::TextEditor();
        page->addAndMakeVisible (box);
        box->setBounds (10, 10, 100, 24);
        // The last argument, false, leaves the page owned by the array and not by the tab.
        tabs.addTab (juce::String (i + 1), juce::Colours::transparentBlack, page, false);
    }
    tabs.setParameter (parameter.get());

    juce::TextEditor beingEdited;
    window.addAndMakeVisible (beingEdited);
    beingEdited.setBounds (10, 300, 200, 24);
    window.focusWindow();
    // Taken after both pages are in place, so the box starts with the focus and only the tab
    // switch could take it away.
    beingEdited.grabKeyboardFocus();
    ASSERT_TRUE (beingEdited.hasKeyboardFocus (false));

    parameter->setStepIndex (1);
    // Delivers the change at once, so the tab has already followed step 0 to step 1 when the
    // checks run.
    parameter->dispatchPendingMessages();

    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    EXPECT_TRUE (beingEdited.hasKeyboardFocus (false)) << "the focus stays with the control being edited";

    for (auto* page : pages)
        page->deleteAllChildren();
    // The array is declared after the tabs and so deletes the pages first. Clearing the tabs
    // before that keeps them from referring to deleted pages.
    tabs.clearTabs();
}

TEST (SelectorsOnDisplay, SheetOfThePopupMenuSelectorWithItsMenuOpen)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        krtest::PngSheet sheet ("selectors-popup-menu-scale-" + juce::String ((int) scale), 2);
        for (const int theme : { 0, 16 })
        {
            Window window;
            window.lookAndFeel.setTheme (theme);
            // The look-and-feel object stays the same and only its theme changes, so the window is
            // told by hand.
            window.sendLookAndFeelChange();

            juce::PopupMenu filters, more;
            filters.addSectionHeader ("Low-pass");
            filters.addItem (1, "LP 12 dB");
            filters.addItem (2, "LP 24 dB");
            filters.addSeparator();
            more.addItem (3, "BP 12 dB");
            more.addItem (4, "Notch");
            filters.addSubMenu ("Band", more);
            filters.addItem (5, "HP 24 dB");
            // Step 2 goes with id 3, "BP 12 dB", which sits in the submenu. Its text is found by
            // id and not by position, as the header and the separator are entries without one.
            auto parameter = makeChoice (5, 2);
            PluginParameterPopupMenu control (parameter.get(), &window, &filters);
            window.addAndMakeVisible (control);
            control.setBounds (120, 330, 160, 20);

            control.showPopup (true);
            krtest::pumpMessagesFor (30);
            // A snapshot draws a component and its children, so the menu shows up only while it is
            // open inside the window. At scale 2 the 400 x 400 window gives an 800 x 800 image.
            const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, scale);
            sheet.add ("theme " + juce::String (theme) + ", scale " + juce::String ((int) scale), image);
            EXPECT_EQ (control.getSelectedItemText(), "BP 12 dB");
            // Closed and pumped before the pass ends, because the control, the menus and the
            // window are all destroyed there.
            control.showPopup (false);
            krtest::pumpMessagesFor (30);
        }
        EXPECT_TRUE (sheet.write().existsAsFile());
    }
}

TEST (SelectorsOnDisplay, AnOpenListSurvivesEitherOrderOfDestruction)
{
    {
        SCOPED_TRACE ("the selector first");
        Window window;
        auto selector = std::make_unique<ItemSelector> (nullptr, &window);
        window.addAndMakeVisible (*selector);
        selector->setBounds (40, 100, 200, 20);
        selector->setItemText ("a", 0);
        selector->setItemText ("b", 1);
        selector->showPopup (true);
        krtest::pumpMessagesFor (50);
        ASSERT_TRUE (selector->getListBox().isShowing());

        // Destroyed with its list still open, so the list and its shadow have to leave a window
        // that lives on.
        selector.reset();
        krtest::pumpMessagesUntil ([&] { return window.getNumChildComponents() == 0; }, 5000);
        EXPECT_EQ (window.getNumChildComponents(), 0) << "no list, shadow or arrow left behind";
    }
    {
        SCOPED_TRACE ("the popup parent first");
        auto window = std::make_unique<Window>();
        auto selector = std::make_unique<ItemSelector> (nullptr, window.get());
        window->addAndMakeVisible (*selector);
        selector->setBounds (40, 100, 200, 20);
        selector->setItemText ("a", 0);
        selector->setItemText ("b", 1);
        selector->showPopup (true);
        krtest::pumpMessagesFor (50);

        // The window only detaches the selector, which lives on with its list open and its popup
        // parent gone.
        window.reset();
        // Work still queued for the open list gets its turn here, while the selector exists
        // without its parent.
        krtest::pumpMessagesFor (300);
        EXPECT_EQ (selector->getListBox().getParentComponent(), nullptr);
        selector.reset();
    }
}
