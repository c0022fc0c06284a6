// The Bassoria editor off screen: the size rule, the layout in the size unit
// (worked out by hand from the default size 1150 x 430), the unfold requests,
// the tabs' enabled marks, the shortcuts, the keyboard channel, the stored
// preferences and the two popups.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/BassoriaEditor.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>
#include <bassoria/editor/BassoriaTitleBar.h>
#include <bassoria/editor/VCFPanel.h>

#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/keyboard/MidiModulationController.h>
#include <gui/keyboard/PluginParameterMidiKeyboard.h>

#include <PngSheet.h>
#include <common/SteppedUndoClock.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Turns the message loop five times for 5 ms each, about 25 ms in all, so that updates posted to
// the message thread by a parameter change or an undo have run before a test looks at the editor.
void pump()
{
    for (int i = 0; i < 5; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

// Holds one processor per test and an editor that exists only after open(), so a test can set
// parameters and preferences first and then see what the editor makes of them.
class BassoriaEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<BassoriaProcessor>();
        // Set before any editor exists, because the pixel sizes in these tests are worked out for
        // this one scale mode.
        state().setGuiScaleMode (0);
    }
    void TearDown() override
    {
        // The editor was built on a reference to the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    void open() { editor = std::make_unique<BassoriaEditor> (*processor); }
    PluginState& state() { return processor->getPluginState(); }
    // Used with ids that must exist. The check is a non-fatal EXPECT because googletest's fatal
    // assertions cannot stand in a function that returns a value; the id is printed when the
    // lookup fails.
    PluginParameter& param (const char* id)
    {
        auto* p = processor->findParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    std::unique_ptr<BassoriaProcessor> processor;
    std::unique_ptr<BassoriaEditor> editor;
};

//==============================================================================
TEST_F (BassoriaEditorTest, TheSizeRuleKeepsTheHeightBetweenTheDefaultAspectAndNinetyTwoPerCentOfTheWidth)
{
    open();
    // A quarter of the default size, cut to whole pixels: 1150 / 4 = 287.5 gives 287 and 430 / 4 =
    // 107.5 gives 107.
    EXPECT_EQ (editor->getMinimumWidth(), 287);
    EXPECT_EQ (editor->getMinimumHeight(), 107);
    // What can be drawn at scale 1: 16384 x 16384 = 2^28 pixels.
    EXPECT_EQ (editor->getMaximumWidth(), 16384);
    EXPECT_EQ (editor->getMaximumHeight(), 16384);

    // The height may run from w * 430 / 1150 up to 0.92 w, and the width is clamped before that.
    // For 40000 x 40000 the width becomes 16384 first, then 0.92 * 16384 = 15073.28 caps the
    // height at 15073.
    const struct
    {
        juce::Rectangle<int> proposed, expected;
        const char* why;
    } rows[] = {
        { { 0, 0, 1300, 430 }, { 0, 0, 1300, 486 }, "below 1300 x 430 / 1150: grows to int (486.09)" },
        { { 0, 0, 1150, 1200 }, { 0, 0, 1150, 1058 }, "above 0.92 w: shrinks to int (1058.0)" },
        { { 0, 0, 1150, 430 }, { 0, 0, 1150, 430 }, "the default size stays" },
        { { 0, 0, 1150, 700 }, { 0, 0, 1150, 700 }, "between the two bounds stays" },
        { { 0, 0, 100, 20 }, { 0, 0, 287, 107 }, "the smallest: a quarter of the default each way" },
        { { 0, 0, 40000, 40000 }, { 0, 0, 16384, 15073 }, "the largest drawable width, its height at int (0.92 w)" },
    };
    for (const auto& row : rows)
    {
        auto bounds = row.proposed;
        // The last four flags say which edges move: top and left no, bottom and right yes. This is
        // a drag of the bottom right corner, so the origin has to stay at 0, 0.
        editor->checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
        EXPECT_EQ (bounds, row.expected) << row.why;
    }
}

TEST_F (BassoriaEditorTest, AHostResizePassesTheRuleAndStoresTheSize)
{
    open();
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (editor->getConstrainer(), static_cast<juce::ComponentBoundsConstrainer*> (editor.get()));
    // Goes through the constrainer, which is the editor itself, so the height 430 grows to 486
    // before the bounds are set. A plain setBounds would skip the rule, as the next test does on
    // purpose.
    editor->setBoundsConstrained ({ 0, 0, 1300, 430 });
    EXPECT_EQ (editor->getWidth(), 1300);
    EXPECT_EQ (editor->getHeight(), 486);
    EXPECT_EQ (state().getGuiWidth(), 1300);
    EXPECT_EQ (state().getGuiHeight(), 486);
}

TEST_F (BassoriaEditorTest, AWideWindowSetWithoutTheRuleMovesTheWoodInward)
{
    open();
    editor->setBounds (0, 0, 1300, 430); // e = (1300 - 11 * 430 / 4) / 2 = 59
    // The stored width 1300 - 2e = 1182 gives f = min (418 * 1.03 / 430, 1158 / 1150) = 1.0013:
    // u = 19, m = int (26.03 + 0.5) = 26.
    const int m = editor->getSideMargin();
    EXPECT_EQ (m, 26);
    EXPECT_EQ (editor->getLeftWoodPanel()->getBounds(), juce::Rectangle<int> (59, 0, m, 430));
    EXPECT_EQ (editor->getRightWoodPanel()->getBounds(), juce::Rectangle<int> (1300 - m - 59, 0, m, 430));
    // The title bar ignores the 59 pixels of extra margin and starts m from the window's edge,
    // while the wood panels and the columns move inward by that amount.
    EXPECT_EQ (editor->getTitleBar()->getX(), m);
    EXPECT_EQ (editor->getTitleBar()->getRight(), 1300 - m);
    // The column begins u / 2 = 9 pixels after the left wood panel: 59 + 26 + 9 = 94.
    EXPECT_EQ (editor->getLeftColumn()->getX(), 59 + 26 + 19 / 2);
    EXPECT_EQ (state().getGuiWidth(), 1300 - 2 * 59) << "the stored size leaves the margins out";
}

TEST_F (BassoriaEditorTest, TheLayoutFollowsTheSizeUnit)
{
    // f = min ((H - 12) 1.03 / 430, 1126 / 1150) = 0.979 for both heights:
    // u = 19, m = 25, gap 6, closed 28, open 171, inset max (12, 25 + 9) = 34.
    const struct
    {
        int height, k;
        juce::Rectangle<int> left, right, filter, keyboard;
    } rows[] = {
        // k = (430 - 209 - 12) / 190 = 1: columns 4 * 34 + 143 = 279 high.
        { 430, 1, { 34, 76, 475, 279 }, { 774, 76, 342, 279 }, { 515, 76, 253, 273 }, { 25, 356, 1100, 74 } },
        // k = (800 - 221) / 190 = 3: columns 136 + 3 * 143 = 565 high.
        { 800, 3, { 34, 76, 475, 565 }, { 774, 76, 342, 565 }, { 515, 76, 253, 559 }, { 25, 642, 1100, 158 } },
    };
    open();
    // Both heights run on the same editor, so the second row also proves that a resize lays out
    // everything again, with three tabs open in place of one.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.height);
        editor->setSize (1150, row.height);
        EXPECT_EQ (editor->getSizeUnit(), 19);
        EXPECT_EQ (editor->getTitleBar()->getBounds(), juce::Rectangle<int> (25, 0, 1100, 76));
        EXPECT_EQ (editor->getLeftWoodPanel()->getBounds(), juce::Rectangle<int> (0, 0, 25, row.height));
        EXPECT_EQ (editor->getRightWoodPanel()->getBounds(), juce::Rectangle<int> (1125, 0, 25, row.height));
        EXPECT_EQ (editor->getLeftColumn()->getBounds(), row.left);
        EXPECT_EQ (editor->getRightColumn()->getBounds(), row.right);
        EXPECT_EQ (editor->getFilterPanel()->getBounds(), row.filter);
        EXPECT_EQ (editor->getKeyboardStrip()->getBounds(), row.keyboard);
        EXPECT_EQ (editor->getLeftColumn()->getNumOpenTabs(), row.k);
        EXPECT_EQ (editor->getRightColumn()->getNumOpenTabs(), row.k);
        // Nine units, 9 * 19. An open tab adds 171 - 28 = 143 to its column's height, which is the
        // 143 in the sums above.
        EXPECT_EQ (editor->getLeftColumn()->getOpenHeight(), 171);
        EXPECT_EQ (editor->getLeftColumn()->getClosedHeight(), 28);
        EXPECT_EQ (editor->getLeftColumn()->getGap(), 6);
        EXPECT_EQ (editor->getLeftColumn()->getRibbonWidth(), 19);
        EXPECT_EQ (editor->getBassoriaTitleBar()->getSizeUnit(), 19);
        EXPECT_FLOAT_EQ (editor->getKeyboard()->getKeyboard().getKeyWidth(), 49.0f); // int (50 f + 0.5)
        EXPECT_EQ (editor->getTooltipWindow()->getTextHeight(), 18);                 // int (18 f + 0.5)
    }
}

TEST_F (BassoriaEditorTest, WhenNoPanelFitsOpenBothColumnsAreOnlyTheirTabStrips)
{
    open();
    // 600 x 200: f = 188 * 1.03 / 430 = 0.450, u = 9, (200 - 99 - 12) / 90 = 0.
    editor->setBounds (0, 0, 600, 200);
    // The numbers below hold for u = 9 only, so the test stops here if the unit differs.
    ASSERT_EQ (editor->getSizeUnit(), 9);
    for (auto* column : { editor->getLeftColumn(), editor->getRightColumn() })
    {
        // Four closed tabs of 13 with a gap of 3 each: 64 pixels, with nothing added for an open
        // one.
        EXPECT_EQ (column->getHeight(), 4 * (3 + 13));
        EXPECT_EQ (column->getNumOpenTabs(), 0);
    }
}

//==============================================================================
TEST_F (BassoriaEditorTest, UnfoldRequestsOpenTheirColumnsTabs)
{
    open();
    auto* left = editor->getLeftColumn();
    auto* right = editor->getRightColumn();
    // Both columns start with their first tab open and have room for just that one, so each
    // request that succeeds below also folds the tab open before it.
    ASSERT_TRUE (left->isTabOpen (0));
    ASSERT_TRUE (right->isTabOpen (0));

    // The result tells whether the request unfolded something: it is false for an index out of
    // range and for a panel that is already open.
    EXPECT_FALSE (editor->showVcoPanel (3)) << "only three oscillators";
    EXPECT_FALSE (editor->showVcoPanel (-1));
    EXPECT_FALSE (editor->showLfoPanel (2)) << "only two LFOs";
    EXPECT_FALSE (editor->showVcoPanel (0)) << "already open";

    EXPECT_TRUE (editor->showVcoPanel (2));
    EXPECT_TRUE (left->isTabOpen (2));
    EXPECT_FALSE (left->isTabOpen (0)) << "one fits at the default size";
    // The left column holds the three oscillators at 0 to 2 and this panel at 3. With true the
    // request reports false; with false it unfolds the tab.
    EXPECT_FALSE (editor->showVcnPanel (true));
    EXPECT_TRUE (editor->showVcnPanel (false));
    EXPECT_TRUE (left->isTabOpen (3));

    // The right column holds the two LFOs at 0 and 1, then the envelope at 2 and the gate at 3.
    EXPECT_TRUE (editor->showLfoPanel (1));
    EXPECT_TRUE (right->isTabOpen (1));
    EXPECT_FALSE (editor->showEnvPanel (true));
    EXPECT_TRUE (editor->showEnvPanel (false));
    EXPECT_TRUE (right->isTabOpen (2));
    EXPECT_FALSE (editor->showGatePanel (true));
    EXPECT_TRUE (editor->showGatePanel (false));
    EXPECT_TRUE (right->isTabOpen (3));

    // The section links of the modulation sources go through the same requests.
    editor->lfoLink (0)();
    EXPECT_TRUE (right->isTabOpen (0));
}

TEST_F (BassoriaEditorTest, AReleaseOnAFoldedPanelsOwnAreaUnfoldsIt)
{
    open();
    auto* left = editor->getLeftColumn();
    auto* panel = left->getPanel (2);
    ASSERT_FALSE (left->isTabOpen (2));
    const auto now = juce::Time::getCurrentTime();
    // A point 3 pixels in from the panel's top right corner. It serves as both the press and the
    // release position, with no drag, so the event is a plain single click.
    const juce::Point<float> at (panel->getWidth() - 3.0f, 3.0f);
    panel->mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, panel, panel, now, at, now, 1, false));
    EXPECT_TRUE (left->isTabOpen (2));
    // Checked straight after the release without turning the message loop: the unfolded panel must
    // already have its full open height.
    EXPECT_EQ (panel->getHeight(), 9 * 19);
}

TEST_F (BassoriaEditorTest, TheTabMarksFollowTheSectionSwitchesAlsoThroughUndo)
{
    // Switched before the editor opens, so the first two checks show that the marks are right from
    // the start and not just after a change.
    param ("V1VCO2Enabl").setStepIndex (1);
    param ("Gat1Enable").setStepIndex (0);
    open();
    auto* vco2 = editor->getLeftColumn()->getRibbon (1);
    auto* gate = editor->getRightColumn()->getRibbon (3);
    EXPECT_TRUE (vco2->hasEnabledMark());
    EXPECT_FALSE (gate->hasEnabledMark());

    // A change opens an undo step after 151 quiet milliseconds.
    krtest::SteppedUndoClock clock (state());
    clock.passThePause();
    param ("V1VCO2Enabl").setStepIndex (0);
    param ("Gat1Enable").setStepIndex (1);
    state().processPendingChanges();
    pump();
    EXPECT_FALSE (vco2->hasEnabledMark());
    EXPECT_TRUE (gate->hasEnabledMark());

    ASSERT_TRUE (state().canUndo());
    // Both switches were changed within one undo step, so a single undo has to bring both marks
    // back.
    state().undo();
    pump();
    EXPECT_TRUE (vco2->hasEnabledMark());
    EXPECT_FALSE (gate->hasEnabledMark());
}

//==============================================================================
TEST_F (BassoriaEditorTest, ShortcutsTakeCtrlWithZYCOrVOnly)
{
    open();
    int downKey = 0;
    bool ctrl = true;
    // Replaces the real keyboard with two local variables. The lambdas capture by reference, so
    // assigning downKey or ctrl is enough to press another key or let go of Ctrl.
    editor->setKeyState ({ [&] (int key) { return key == downKey; }, [&] { return ctrl; } });
    auto& level = param ("MasterLevel");
    const int before = level.getStepIndex();

    ASSERT_FALSE (state().clipboardHasProgram());
    downKey = 'v';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get())) << "an empty clipboard still consumes Ctrl+V";
    EXPECT_EQ (level.getStepIndex(), before);
    downKey = 'x';
    EXPECT_FALSE (editor->keyStateChanged (true, editor.get()));
    // A capital Z here and a small one further down: the shortcut has to work for both key codes.
    downKey = 'Z';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get())) << "nothing to undo, still consumed";
    EXPECT_FALSE (editor->keyStateChanged (false, editor.get())) << "a key going up";
    ctrl = false;
    EXPECT_FALSE (editor->keyStateChanged (true, editor.get())) << "no Ctrl";
    ctrl = true;

    // Undo and redo a parameter change.
    krtest::SteppedUndoClock clock (state());
    clock.passThePause();
    // The cast is needed because before + 7 is an int. The level needs at least seven steps of
    // room above its starting value.
    level.setStepIndex ((juce::uint16) (before + 7));
    state().processPendingChanges();
    downKey = 'z';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    EXPECT_EQ (level.getStepIndex(), before);
    downKey = 'y';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    EXPECT_EQ (level.getStepIndex(), before + 7);

    // Copy, change, paste back.
    downKey = 'c';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    EXPECT_TRUE (state().clipboardHasProgram());
    // Moved back to the old value first, so that only a paste which really loads the copied
    // program can return it to before + 7.
    level.setStepIndex ((juce::uint16) before);
    downKey = 'v';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    EXPECT_EQ (level.getStepIndex(), before + 7);
}

//==============================================================================
TEST_F (BassoriaEditorTest, TheKeyboardPlaysAndShowsTheMidiChannel)
{
    open();
    auto& keys = editor->getKeyboard()->getKeyboard();
    // Step 0 shows all sixteen channels and plays on channel 1. Step n shows and plays channel n
    // alone, with mask bit n - 1: step 5 gives 1 << 4 = 0x0010. The last row returns to step 0 to
    // show that the full mask comes back.
    const struct
    {
        int step, channel, mask;
    } rows[] = {
        { 0, 1, 0xFFFF }, // all channels shown, played on channel 1
        { 1, 1, 0x0001 },
        { 5, 5, 0x0010 },
        { 16, 16, 0x8000 },
        { 0, 1, 0xFFFF },
    };
    for (const auto& row : rows)
    {
        param ("MidiChannel").setStepIndex ((juce::uint16) row.step);
        pump();
        EXPECT_EQ (keys.getMidiChannel(), row.channel) << "step " << row.step;
        EXPECT_EQ (keys.getMidiInChannelMask(), row.mask) << "step " << row.step;
        EXPECT_EQ (editor->getKeyboard()->getController().midiChannel, row.channel) << "the wheels follow";
    }
}

TEST_F (BassoriaEditorTest, AChannelChangeReleasesAHeldKeyFirst)
{
    open();
    auto& keys = editor->getKeyboard()->getKeyboard();
    // A computer key holds a note ('a' plays the keyboard's key 72).
    bool aDown = true;
    // The key stays down for the whole test, so the release checked below can only come from the
    // channel change. The modifiers are fixed to none so that the real keyboard cannot interfere.
    keys.isKeyCodeDown = [&] (int code) { return aDown && code == 'a'; };
    keys.currentModifiers = [] { return juce::ModifierKeys(); };
    keys.keyStateChanged (true);
    const int note = 72;
    ASSERT_TRUE (processor->keyboardState.isNoteOn (1, note));

    param ("MidiChannel").setStepIndex (3);
    pump();
    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, note)) << "released on the old channel";
    EXPECT_FALSE (processor->keyboardState.isNoteOn (3, note)) << "not carried over";
    EXPECT_EQ (keys.getMidiChannel(), 3);
}

//==============================================================================
TEST_F (BassoriaEditorTest, StoredPreferencesApplyAtOpeningAndOnTheProcessorsBroadcast)
{
    const int light = krtest::firstTheme (false);
    ASSERT_GE (light, 0);
    state().setGuiColourTheme (light);
    state().setGuiTooltip (false);
    // Inside the size rule for this width, which allows heights from 486 to 1196, so the stored
    // size must come back unaltered.
    state().setGuiSize (1300, 600);
    open();
    EXPECT_EQ (editor->getBassoriaLookAndFeel().getTheme(), light);
    EXPECT_FALSE (editor->getBassoriaLookAndFeel().isDarkTheme());
    EXPECT_FALSE (editor->getTooltipWindow()->areTooltipsEnabled());
    EXPECT_EQ (editor->getWidth(), 1300);
    EXPECT_EQ (editor->getHeight(), 600);

    // A settings-file load changes the preferences and the processor broadcasts.
    state().setGuiColourTheme (0);
    state().setGuiTooltip (true);
    state().setGuiSize (1150, 430);
    // The synchronous form calls the listeners before it returns, so the new values can be checked
    // without pump().
    processor->sendSynchronousChangeMessage();
    EXPECT_EQ (editor->getBassoriaLookAndFeel().getTheme(), 0);
    EXPECT_TRUE (editor->getTooltipWindow()->areTooltipsEnabled());
    EXPECT_EQ (editor->getWidth(), 1150);
    EXPECT_EQ (editor->getHeight(), 430);
}

//==============================================================================
TEST_F (BassoriaEditorTest, ThePopupsSitUnderTheTitleBarAndBetweenTheWoodAndOnlyOneIsOpen)
{
    open();
    auto* settings = editor->getSettingsPanel();
    auto* arp = editor->getArpeggiatorPanel();
    EXPECT_FALSE (settings->isVisible());
    EXPECT_FALSE (arp->isVisible());

    editor->toggleSettingsPopup();
    EXPECT_TRUE (settings->isVisible());
    // 54u x 18u centred, directly under the 4u title bar: ((1150 - 1026) / 2, 76).
    EXPECT_EQ (settings->getBounds(), juce::Rectangle<int> (62, 76, 1026, 342));

    editor->toggleArpeggiatorPopup();
    EXPECT_TRUE (arp->isVisible());
    // In numbers, the left edge is 25 + 38 = 63, the right edge 1125 - 38 = 1087 and the bottom
    // 356 - 9 = 347, which gives 1024 x 271.
    EXPECT_FALSE (settings->isVisible()) << "at most one popup";
    // From the wood panels (25 and 1125) 2u inward, from the bar to u/2 above the keyboard (356).
    EXPECT_EQ (arp->getBounds(), juce::Rectangle<int> (63, 76, 1024, 356 - 9 - 76));

    editor->toggleSettingsPopup();
    EXPECT_TRUE (settings->isVisible());
    EXPECT_FALSE (arp->isVisible());
    // A second toggle of the open popup closes it and must not bring the other one back.
    editor->toggleSettingsPopup();
    EXPECT_FALSE (settings->isVisible());
    EXPECT_FALSE (arp->isVisible());

    // The title bar's buttons carry the same actions.
    editor->getBassoriaTitleBar()->getArpButton()->onClick();
    EXPECT_TRUE (arp->isVisible());

    // A dragged popup goes back to its place when the size unit changes.
    arp->setTopLeftPosition (200, 150);
    editor->setSize (1400, 600); // f = min (1.4, 1.2) -> u = 23
    ASSERT_EQ (editor->getSizeUnit(), 23);
    EXPECT_EQ (arp->getX(), editor->getLeftWoodPanel()->getRight() + 2 * 23);
    EXPECT_EQ (arp->getY(), editor->getTitleBar()->getBottom());
    // Integer half of the unit, 11 pixels above the keyboard. Together with the two checks before
    // it, this shows that the dragged position 200, 150 was dropped.
    EXPECT_EQ (arp->getBottom(), editor->getKeyboardStrip()->getY() - 23 / 2);
}
} // namespace
