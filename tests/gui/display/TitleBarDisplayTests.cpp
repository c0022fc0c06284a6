// The title bar on a (virtual) display, driven through the peer's mouse: the
// configuration drop-down opening and closing, the preset selector's delayed
// click and double click, the state toggler's clicks and the flash of the
// shortcut operations.
#include "../../chrome/TitleBarTestSupport.h"

#include <chrome/ConfigMenu.h>
#include <chrome/PresetSelector.h>
#include <chrome/ProgramToggler.h>

#include <ManualClock.h>
#include <PeerMouse.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

using namespace titlebartest;

namespace
{
/** The fixture's editor inside a window on the display, as a host holds it,
    with a mouse. */
struct OnScreen
{
    explicit OnScreen (int numPrograms = 2)
        : f (numPrograms)
    {
        window.setOpaque (true);
        window.addAndMakeVisible (f.editor);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (window, juce::Rectangle<int> (20, 20, 1150, 430));
        krtest::pumpMessagesFor (50);
        window.getPeer()->grabFocus();
        // The X server focuses the new window some time later.
        krtest::pumpMessagesUntil ([this] { return window.getPeer()->isFocused(); }, 5000);
        krtest::pumpMessagesFor (150);
    }

    ~OnScreen()
    {
        mouse.reset();
        desktop.reset();
        window.removeAllChildren();
    }

    /** A point of a bar control in the editor's coordinates. */
    juce::Point<float> centreOf (juce::Component& c) const
    {
        return f.editor.getLocalArea (c.getParentComponent(), c.getBounds()).getCentre().toFloat();
    }

    Fixture f;
    juce::Component window;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
    std::unique_ptr<krtest::PeerMouse> mouse = std::make_unique<krtest::PeerMouse> (f.editor);
};
} // namespace

//==============================================================================
TEST (TitleBarOnDisplay, ConfigMenuOpensOnAClickAndASecondClickClosesIt)
{
    OnScreen s;
    auto& menu = *s.f.bar->getConfigMenu();
    auto& dropDown = menu.getDropDown();

    s.mouse->click (s.centreOf (menu));
    krtest::pumpMessagesFor (50);
    ASSERT_TRUE (menu.isDropDownShowing());
    EXPECT_EQ (dropDown.getParentComponent(), &s.f.editor);
    EXPECT_EQ (dropDown.getBounds().getTopRight(), juce::Point<int> (1138, 27));

    s.mouse->click (s.centreOf (menu));
    krtest::pumpMessagesFor (50);
    EXPECT_FALSE (menu.isDropDownShowing());
    EXPECT_EQ (dropDown.getParentComponent(), nullptr);
}

TEST (TitleBarOnDisplay, ConfigMenuClosesWhenTheFocusGoesElsewhere)
{
    OnScreen s;
    auto& menu = *s.f.bar->getConfigMenu();
    juce::TextEditor elsewhere;
    s.f.editor.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (100, 200, 200, 24);

    s.mouse->click (s.centreOf (menu));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return menu.isDropDownShowing() && menu.getDropDown().hasKeyboardFocus (true); }));

    s.mouse->click ({ 200.0f, 212.0f });
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! menu.isDropDownShowing(); }));
    s.f.editor.removeChildComponent (&elsewhere);
}

TEST (TitleBarOnDisplay, ConfigMenuClosesWhenTheEditorIsResized)
{
    OnScreen s;
    auto& menu = *s.f.bar->getConfigMenu();
    s.mouse->click (s.centreOf (menu));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return menu.isDropDownShowing(); }));

    s.f.editor.setSize (1200, 450);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! menu.getDropDown().isVisible(); }));
}

TEST (TitleBarOnDisplay, AMenuEntryRunsItsActionAndClosesTheDropDown)
{
    OnScreen s;
    auto& menu = *s.f.bar->getConfigMenu();
    s.mouse->click (s.centreOf (menu));
    krtest::pumpMessagesFor (50);
    auto& entry = menu.getDropDown().getEntry (PluginTitleBar::ConfigMenu::DropDownMenu::saveProgram);
    ASSERT_TRUE (entry.isShowing());

    s.mouse->click (s.centreOf (entry));
    krtest::pumpMessagesUntil ([&] { return ! s.f.browsers.modes.empty() && ! menu.isDropDownShowing(); });
    EXPECT_EQ (s.f.browsers.modes, (std::vector<int> { 1 }));
    EXPECT_FALSE (menu.isDropDownShowing());
}

//==============================================================================
TEST (TitleBarOnDisplay, PresetSelectorOpensItsListThreeHundredMillisecondsAfterTheClick)
{
    OnScreen s (3);
    auto& selector = *s.f.bar->getPresetSelector();
    const auto clickedAt = juce::Time::getMillisecondCounterHiRes();
    s.mouse->click (s.centreOf (selector));
    EXPECT_TRUE (selector.isLongPressPending());
    EXPECT_FALSE (selector.isPopupOpen());

    // The delay is a real timer: "not yet" holds only for a probe that
    // really came before 300 ms, which a loaded machine may overrun.
    krtest::pumpMessagesFor (150);
    const double probedAfter = juce::Time::getMillisecondCounterHiRes() - clickedAt;
    if (probedAfter < 290.0)
        EXPECT_FALSE (selector.isPopupOpen()) << "not before 300 ms (probed after " << probedAfter << " ms)";
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return selector.isPopupOpen(); }));
    EXPECT_FALSE (selector.isLongPressPending());

    // A click while the list is open closes it.
    s.mouse->click (s.centreOf (selector));
    krtest::pumpMessagesFor (50);
    EXPECT_FALSE (selector.getListBox().isVisible());
    EXPECT_EQ (s.f.browsers.created, 0);
}

TEST (TitleBarOnDisplay, WithOneProgramTheClickOpensTheBrowserAndADoubleClickRenames)
{
    OnScreen s (1);
    auto& selector = *s.f.bar->getPresetSelector();

    s.mouse->click (s.centreOf (selector));
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return s.f.browsers.created == 1; }));
    EXPECT_EQ (s.f.browsers.modes.front(), 0);

    s.mouse->doubleClick (s.centreOf (selector));
    krtest::pumpMessagesUntil ([&] { return selector.isEditing() && ! selector.isLongPressPending(); });
    krtest::pumpMessagesFor (400); // time for a wrongly left click timer to open a second browser
    EXPECT_TRUE (selector.isEditing());
    EXPECT_EQ (s.f.browsers.created, 1) << "the double click renames instead";
    EXPECT_FALSE (selector.isLongPressPending());
}

//==============================================================================
TEST (TitleBarOnDisplay, EachTogglerClickStoresIntoTheSlotBeingLeftAndSwitches)
{
    OnScreen s;
    auto& toggler = *s.f.bar->getProgramToggler();
    auto& state = s.f.state();
    auto* gain = s.f.processor.gain();
    HostRecorder host (s.f.processor);

    gain->setStepIndex (20);
    s.mouse->click (s.centreOf (toggler));
    EXPECT_EQ (state.getCurrentStateSlot(), 1);
    ASSERT_TRUE (state.stateSlotHasProgram (0));
    EXPECT_EQ (gain->getStepIndex(), 20) << "an empty slot keeps the settings";

    gain->setStepIndex (70);
    // Wherever the click lands, with two slots it goes to the other one.
    s.mouse->click (s.centreOf (toggler) - juce::Point<float> (15.0f, 0.0f));
    EXPECT_EQ (state.getCurrentStateSlot(), 0);
    EXPECT_EQ (gain->getStepIndex(), 20);

    s.mouse->click (s.centreOf (toggler));
    EXPECT_EQ (state.getCurrentStateSlot(), 1);
    EXPECT_EQ (gain->getStepIndex(), 70);
    krtest::pumpMessagesUntil ([&] { return host.programChanges >= 3; });
    EXPECT_GE (host.programChanges, 3);
}

//==============================================================================
TEST (TitleBarOnDisplay, ShortcutOperationsFlashTheirButtons)
{
    OnScreen s;
    krtest::ManualClock clock;
    auto& copy = *s.f.bar->getCopyButton();
    ASSERT_TRUE (s.f.bar->isShowing());

    s.f.bar->copyProgram();
    // Pressed at once; the fade's first 40 ms step may already have run.
    EXPECT_LE (copy.getAnimationValue(), -0.9f);

    clock.advance (250);
    copy.timerCallback();
    EXPECT_GT (copy.getAnimationValue(), -1.0f);
    EXPECT_LT (copy.getAnimationValue(), 0.0f);

    clock.advance (260);
    copy.timerCallback();
    EXPECT_FLOAT_EQ (copy.getAnimationValue(), 0.0f);

    // Paste flashes once the clipboard holds a program; undo without a step does not.
    krtest::pumpMessagesFor (50);
    s.f.bar->pasteProgram();
    EXPECT_LE (s.f.bar->getPasteButton()->getAnimationValue(), -0.9f);
    s.f.bar->undo();
    EXPECT_FLOAT_EQ (s.f.bar->getUndoButton()->getAnimationValue(), 0.0f);
}
