/*
 * Checks a menu-backed selector control by driving it directly and reading back the ticks in the
 * juce::PopupMenu it was given, its selected text and the step of the bound parameter. MenuFixture
 * hands the control pointers to its own window and menu, so ticksOf on that menu shows what the
 * control changed in place. Menu results go straight to the static menuFinished, which needs no
 * open popup. Item identifiers are one above the step, so item 3 stands for step 2.
 */
#include "SelectorTestSupport.h"

#include <gui/selectors/PluginParameterPopupMenu.h>

#include <gtest/gtest.h>

#include <map>

using namespace selectortest;

namespace
{
/** Steps 0..3 as items 1..4 in one flat menu. */
juce::PopupMenu makeFlatMenu()
{
    juce::PopupMenu menu;
    for (int step = 0; step < 4; ++step)
        menu.addItem (step + 1, "Step " + juce::String (step));
    return menu;
}

/** Item 1, a header and a separator, then "More" with items 2 and 3 and
    "Deeper" (item 4) inside it, then item 5 at the top level. */
juce::PopupMenu makeNestedMenu()
{
    // Built from the inside out: addSubMenu takes the submenu by value, so an item added to deeper
    // after that call would be absent from more. Read depth first, the leaves come out as 1, 2, 3,
    // 4, 5.
    juce::PopupMenu deeper;
    deeper.addItem (4, "Four");

    juce::PopupMenu more;
    more.addItem (2, "Two");
    more.addItem (3, "Three");
    more.addSubMenu ("Deeper", deeper);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Header");
    menu.addItem (1, "One");
    menu.addSeparator();
    menu.addSubMenu ("More", more);
    menu.addItem (5, "Five");
    return menu;
}

/** Every entry's tick by its text, at any depth. */
std::map<juce::String, bool> ticksOf (const juce::PopupMenu& menu)
{
    std::map<juce::String, bool> ticks;
    int separators = 0;
    // The recursive iterator yields an entry that opens a submenu as well as the entries inside
    // it, so "More" gets its own key. Entries with equal text would share one key and the last
    // would win; separators carry no text and are numbered for that reason.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        ticks[item.isSeparator ? "separator " + juce::String (separators++) : item.text] = item.isTicked;
    }
    return ticks;
}

/** Counts the menus it would open instead of opening them (no display here). */
class CountingPopupMenu : public PluginParameterPopupMenu
{
public:
    using PluginParameterPopupMenu::PluginParameterPopupMenu;
    void showPopup (bool show) override { (show ? opened : closed)++; }
    int opened = 0;
    int closed = 0;
};

struct MenuFixture
{
    // The control is made in the body, when window and menu already exist, since it gets a pointer
    // to each. Without a parameter, selections act on the menu alone.
    explicit MenuFixture (juce::PopupMenu m, PluginParameter* p = nullptr) : menu (std::move (m))
    {
        control = std::make_unique<PluginParameterPopupMenu> (p, &window, &menu);
        window.addAndMakeVisible (*control);
        control->setBounds (40, 300, 150, 20);
    }

    // The control goes first, while the window and menu it points to are still alive.
    ~MenuFixture() { control.reset(); }

    TestWindow window { 400, 400, false };
    juce::PopupMenu menu;
    std::unique_ptr<PluginParameterPopupMenu> control;
};
} // namespace

TEST (PluginParameterPopupMenu, NextAndPreviousWalkTheLeavesAndWrap)
{
    struct Case
    {
        int ticked; // identifier, 0 for none
        bool next;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        { 4, true, 1, "next after the last step wraps to step 0" },
        { 4, false, 3, "previous of step 3 is step 2" },
        { 1, false, 4, "previous of the first wraps to the last" },
        { 2, true, 3, "next of step 1 is step 2" },
        { 0, true, 1, "nothing ticked: next is the first leaf" },
        { 0, false, 4, "nothing ticked: previous is the last leaf" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 0);
        MenuFixture f (makeFlatMenu(), parameter.get());
        // Binding at step 0 has already ticked item 1, so 0 must clear that tick: if it stayed,
        // next would land on item 2 and not on the expected 1.
        f.control->selectItem (c.ticked);
        if (c.next)
            f.control->selectNextItem();
        else
            f.control->selectPreviousItem();

        EXPECT_EQ (f.control->getSelectedItemText(), "Step " + juce::String (c.expected - 1));
        EXPECT_EQ ((int) parameter->getStepIndex(), c.expected - 1);
    }
}

TEST (PluginParameterPopupMenu, NextAndPreviousCrossSubmenus)
{
    MenuFixture f (makeNestedMenu());
    f.control->selectItem (1);
    f.control->selectNextItem();
    EXPECT_EQ (f.control->getSelectedItemText(), "Two") << "into the submenu";
    // Jumps to the last leaf of the innermost menu, so one step onward has to climb out of two
    // levels to reach item 5.
    f.control->selectItem (4);
    f.control->selectNextItem();
    EXPECT_EQ (f.control->getSelectedItemText(), "Five") << "out of the nested submenu";
    f.control->selectPreviousItem();
    EXPECT_EQ (f.control->getSelectedItemText(), "Four");
}

TEST (PluginParameterPopupMenu, AnItemInASubmenuTicksTheEntriesThatOpenIt)
{
    MenuFixture f (makeNestedMenu());
    f.control->selectItem (4);

    const std::map<juce::String, bool> expected {
        { "Header", false }, { "One", false }, { "separator 0", false }, { "More", true },
        { "Two", false },    { "Three", false }, { "Deeper", true },     { "Four", true }, { "Five", false },
    };
    EXPECT_EQ (ticksOf (f.menu), expected);
    EXPECT_EQ (f.control->getSelectedItemText(), "Four");

    f.control->selectItem (2);
    const auto ticks = ticksOf (f.menu);
    EXPECT_TRUE (ticks.at ("More"));
    EXPECT_FALSE (ticks.at ("Deeper")) << "the nested submenu no longer holds the choice";
    EXPECT_FALSE (ticks.at ("Four"));
}

TEST (PluginParameterPopupMenu, ADismissalChangesNothing)
{
    auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 2);
    MenuFixture f (makeFlatMenu(), parameter.get());
    const auto before = ticksOf (f.menu);

    // 0 is JUCE's result for a menu closed without a choice; a negative one must be ignored in the
    // same way.
    for (const int result : { 0, -1 })
    {
        PluginParameterPopupMenu::menuFinished (result, f.control.get());
        EXPECT_EQ (parameter->getStepIndex(), 2);
        EXPECT_EQ (ticksOf (f.menu), before);
    }

    // The same call with a real identifier does write, 4 giving step 3, so the unchanged state
    // above is not due to a callback that does nothing.
    PluginParameterPopupMenu::menuFinished (4, f.control.get());
    EXPECT_EQ (parameter->getStepIndex(), 3) << "a choice writes its step";
}

TEST (PluginParameterPopupMenu, AResultOutsideTheStepsTicksTheItemOnly)
{
    auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 1);
    auto menu = makeFlatMenu();
    // Identifier 9 would be step 8, while the parameter has only steps 0 to 3.
    menu.addItem (9, "Beyond");
    MenuFixture f (std::move (menu), parameter.get());

    PluginParameterPopupMenu::menuFinished (9, f.control.get());
    EXPECT_TRUE (ticksOf (f.menu).at ("Beyond"));
    EXPECT_FALSE (ticksOf (f.menu).at ("Step 1"));
    EXPECT_EQ (f.control->getSelectedItemText(), "Beyond");
    EXPECT_EQ (parameter->getStepIndex(), 1);
}

TEST (PluginParameterPopupMenu, AParameterChangeElsewhereMovesTheTickAndTheText)
{
    auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 0);
    MenuFixture f (makeFlatMenu(), parameter.get());
    EXPECT_EQ (f.control->getSelectedItemText(), "Step 0") << "binding ticks the current step";

    parameter->setStepIndex (2);
    // Delivers the pending change at once, so the control can follow without a running message
    // loop.
    parameter->dispatchPendingMessages();
    EXPECT_EQ (f.control->getSelectedItemText(), "Step 2");
    EXPECT_TRUE (ticksOf (f.menu).at ("Step 2"));
    EXPECT_FALSE (ticksOf (f.menu).at ("Step 0"));
}

TEST (PluginParameterPopupMenu, ALateResultForADeletedControlDoesNothing)
{
    auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 0);
    MenuFixture f (makeFlatMenu(), parameter.get());
    // A SafePointer turns null when its component is deleted, which is how the callback can tell
    // that the control has gone. menuFinished is static, so it can still be called then.
    juce::Component::SafePointer<PluginParameterPopupMenu> safe (f.control.get());
    f.control.reset();

    PluginParameterPopupMenu::menuFinished (3, safe);
    EXPECT_EQ (parameter->getStepIndex(), 0);
    EXPECT_FALSE (ticksOf (f.menu).at ("Step 2"));
}

TEST (PluginParameterPopupMenu, TheMenuOptionsFollowTheControl)
{
    MenuFixture f (makeFlatMenu());
    f.control->setSize (150, 20);
    auto options = f.control->getMenuOptions();
    EXPECT_EQ (options.getTargetComponent(), f.control.get());
    EXPECT_EQ (options.getParentComponent(), &f.window);
    // Both checked heights are 1.4 times the control's: 20 gives 28 and, further down, 25 gives
    // 35.
    EXPECT_EQ (options.getStandardItemHeight(), 28);
    EXPECT_EQ (options.getMinimumWidth(), 150);
    EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::upwards);

    f.control->setSize (90, 25);
    f.control->setPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards);
    options = f.control->getMenuOptions();
    EXPECT_EQ (options.getStandardItemHeight(), 35);
    EXPECT_EQ (options.getMinimumWidth(), 90);
    EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);
}

TEST (PluginParameterPopupMenu, AClickOpensTheMenuUnlessDisabled)
{
    TestWindow window;
    auto menu = makeFlatMenu();
    auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 0);
    CountingPopupMenu control (parameter.get(), &window, &menu);
    window.addAndMakeVisible (control);
    control.setBounds (40, 100, 150, 20);
    control.closed = 0;

    window.click ({ 115, 110 });
    EXPECT_EQ (control.opened, 1) << "no menu was open, so the click opens one";

    control.setEnabled (false);
    window.click ({ 115, 110 });
    EXPECT_EQ (control.opened, 1) << "a disabled control opens nothing";
}

TEST (PluginParameterPopupMenu, BindingEnablesAndUnbindingDisables)
{
    auto parameter = makeLabelledParameter ({ "a", "b", "c", "d" }, 3);
    MenuFixture f (makeFlatMenu(), parameter.get());
    EXPECT_TRUE (f.control->isEnabled());
    EXPECT_EQ (f.control->getSelectedItemText(), "Step 3");

    // Unbinding disables, whereas a control that never had a parameter starts enabled, as the
    // second fixture shows.
    f.control->setParameter (nullptr);
    EXPECT_FALSE (f.control->isEnabled());
    EXPECT_EQ (f.control->getSelectedItemText(), "") << "unbinding clears the ticks";

    MenuFixture free (makeFlatMenu());
    EXPECT_TRUE (free.control->isEnabled()) << "made without a parameter: enabled";
    free.control->selectItem (2);
    EXPECT_EQ (free.control->getSelectedItemText(), "Step 1") << "selections only move the ticks";
}

TEST (PluginParameterPopupMenu, HidingTheControlHidesItsArrows)
{
    MenuFixture f (makeFlatMenu());
    ASSERT_TRUE (f.control->getDecrementButton().isVisible());
    f.control->setVisible (false);
    // isVisible reports a component's own flag and ignores its parents, so these read false only
    // if the arrows themselves were hidden along with the control.
    EXPECT_FALSE (f.control->getDecrementButton().isVisible());
    EXPECT_FALSE (f.control->getIncrementButton().isVisible());
}

TEST (PluginParameterPopupMenu, AnEmptyMenuSelectsNothing)
{
    // The extra parentheses keep this from being parsed as the declaration of a function named f.
    MenuFixture f ((juce::PopupMenu()));
    f.control->selectNextItem();
    f.control->selectPreviousItem();
    EXPECT_EQ (f.control->getSelectedItemText(), "");

    // A null parameter, window and menu must be accepted too, with an empty text as the result.
    PluginParameterPopupMenu noMenu (nullptr, nullptr, nullptr);
    noMenu.selectNextItem();
    EXPECT_EQ (noMenu.getSelectedItemText(), "");
}
