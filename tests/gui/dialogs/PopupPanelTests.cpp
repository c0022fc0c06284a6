/*
 * Checks where a PopupPanel places itself, when it opens and closes, and which focus changes close
 * it, without putting a window on the desktop. Each test builds an Editor, a 1000 by 600 parent
 * with the panel added hidden, and sets a size unit where placement matters. Focus changes and the
 * double click are passed straight to the panel's handlers, so no real focus or mouse is needed.
 * Only the close button's click goes through the message loop.
 */
#include <gui/dialogs/PopupPanel.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/selectors/PluginParameterListBox.h>

#include "ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
// Members are destroyed in reverse order: the panel leaves its parent first, then the window goes,
// and the look-and-feel they draw with dies last. Keep it declared first when adding members.
struct Editor
{
    LookAndFeel_KR lookAndFeel;
    juce::Component window;
    PopupPanel panel;

    explicit Editor (bool autoClose)
        : panel (autoClose)
    {
        window.setLookAndFeel (&lookAndFeel);
        window.setSize (1000, 600);
        // addChildComponent leaves the panel hidden, so a test starts from the closed state. The
        // window itself is never shown, which is why the tests ask isVisible() and not
        // isShowing().
        window.addChildComponent (panel);
    }
    ~Editor() { window.setLookAndFeel (nullptr); }
};
} // namespace

TEST (PopupPanel, DefaultPlaceIsTheParentsBottomRightCorner)
{
    Editor editor (true);
    editor.panel.setSizeUnit (20);

    // With u = 20 the panel is 10u by 11u and sits u/2 from the right edge and 3u/2 from the
    // bottom: x = 1000 - 10 - 200 = 790, y = 600 - 30 - 220 = 350.
    EXPECT_EQ (editor.panel.getBounds(), juce::Rectangle<int> (790, 350, 200, 220));
    EXPECT_EQ (editor.panel.getCloseButton().getBounds(), juce::Rectangle<int> (165, 15, 20, 20));
    ASSERT_NE (editor.panel.getPinButton(), nullptr);
    EXPECT_EQ (editor.panel.getPinButton()->getBounds(), juce::Rectangle<int> (165, 40, 20, 20));
    EXPECT_EQ (editor.panel.getCloseButton().getTooltip(), "Close this window");
    EXPECT_EQ (editor.panel.getPinButton()->getTooltip(), "Pin this window");

    // The gaps stay the same in the smaller parent: 800 - 10 - 200 = 590 and 500 - 30 - 220 = 250.
    editor.window.setSize (800, 500);
    EXPECT_EQ (editor.panel.getPosition(), juce::Point<int> (590, 250)) << "re-placed on parent resize";
}

TEST (PopupPanel, UnitsRoundDownAndSizeUnitZeroGivesAnEmptyPanel)
{
    Editor editor (false);
    editor.panel.setSizeUnit (7); // u/2 = 3, 3u/2 = 10
    EXPECT_EQ (editor.panel.getBounds(), juce::Rectangle<int> (1000 - 3 - 70, 600 - 10 - 77, 70, 77));
    // The inset is 3u/4, here 21 / 4 = 5 in whole pixels, so the button starts 7 + 5 = 12 left of
    // the panel's right edge.
    EXPECT_EQ (editor.panel.getCloseButton().getBounds(), juce::Rectangle<int> (70 - 12, 5, 7, 7));
    EXPECT_EQ (editor.panel.getPinButton(), nullptr) << "no pin without auto-close";

    // No size unit is set on this one, so showing it must cope with a panel that has no area.
    Editor fresh (true);
    fresh.panel.showPanel (false);
    EXPECT_TRUE (fresh.panel.getBounds().isEmpty());
}

TEST (PopupPanel, ShowRunsOnOpenOnceAndOnlyReplacesAVisiblePanel)
{
    Editor editor (false);
    editor.panel.setSizeUnit (20);
    int opened = 0;
    editor.panel.onOpen = [&] { ++opened; };

    editor.panel.showPanel (true);
    EXPECT_TRUE (editor.panel.isVisible());
    EXPECT_EQ (opened, 1);

    // Moved off its place first, otherwise the second showPanel could do nothing and still pass
    // the position check.
    editor.panel.setTopLeftPosition (10, 10);
    editor.panel.showPanel (false);
    EXPECT_EQ (opened, 1) << "already visible and opaque";
    EXPECT_EQ (editor.panel.getPosition(), juce::Point<int> (790, 350)) << "but re-placed";
}

TEST (PopupPanel, ToggleShowsAHiddenPanelAndHidesAVisibleOne)
{
    Editor editor (false);
    editor.panel.setSizeUnit (20);
    int closed = 0;
    editor.panel.onClose = [&] { ++closed; };

    EXPECT_TRUE (editor.panel.togglePanel());
    EXPECT_TRUE (editor.panel.isVisible());
    EXPECT_FALSE (editor.panel.togglePanel());
    EXPECT_FALSE (editor.panel.isVisible());
    EXPECT_EQ (closed, 1);
}

TEST (PopupPanel, OnCloseRunsAlsoWhenThePanelIsAlreadyHidden)
{
    Editor editor (false);
    int closed = 0;
    editor.panel.onClose = [&] { ++closed; };
    // The panel was never shown here, so an onClose callback must tolerate running for a panel
    // that was not open, and running repeatedly.
    editor.panel.hidePanel();
    editor.panel.hidePanel();
    EXPECT_EQ (closed, 2);
}

TEST (PopupPanel, TheCloseButtonHidesThePanel)
{
    Editor editor (true);
    editor.panel.setSizeUnit (20);
    editor.panel.showPanel (false);
    // triggerClick only posts the click as a message; the panel is still visible until the
    // dispatch loop has run.
    editor.panel.getCloseButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (editor.panel.isVisible());
    EXPECT_FALSE (editor.panel.getCloseButton().getToggleState()) << "clicking does not toggle it";
}

TEST (PopupPanel, FocusChangesCloseAnAutoClosePanelUnlessPinnedOrInAList)
{
    Editor editor (true);
    editor.panel.setSizeUnit (20);
    juce::Component ownChild, foreign, other;
    editor.panel.addAndMakeVisible (ownChild);
    editor.window.addAndMakeVisible (foreign);
    editor.window.addAndMakeVisible (other);
    PluginParameterListBox list;
    editor.window.addAndMakeVisible (list);

    enum Target { child, panelItself, listBox, foreignOne, otherOne, none };
    struct Step
    {
        Target focus;
        bool pinned;
        bool visibleAfter;
        const char* why;
    };
    // The rows run in order against one open panel and depend on each other: focus in the list
    // excuses the next foreign change, so foreignOne leaves the panel open and otherOne, one
    // change later, closes it.
    const Step steps[] = {
        { child, false, true, "its own child" },
        { panelItself, false, true, "the panel itself" },
        { none, false, true, "no focused component" },
        { listBox, false, true, "a drop-down's list" },
        { foreignOne, false, true, "the first change after a list" },
        { otherOne, false, false, "a foreign component closes it" },
    };

    auto componentFor = [&] (Target t) -> juce::Component*
    {
        switch (t)
        {
            case child: return &ownChild;
            case panelItself: return &editor.panel;
            case listBox: return &list;
            case foreignOne: return &foreign;
            case otherOne: return &other;
            case none: return nullptr;
        }
        return nullptr;
    };

    editor.panel.showPanel (false);
    for (auto& step : steps)
    {
        editor.panel.globalFocusChanged (componentFor (step.focus));
        EXPECT_EQ (editor.panel.isVisible(), step.visibleAfter) << step.why;
    }

    // Pinned: a foreign focus leaves it open; the pin survives hiding.
    editor.panel.showPanel (false);
    // No listener is told of this change, so the pin must work from the button's toggle state
    // alone.
    editor.panel.getPinButton()->setToggleState (true, juce::dontSendNotification);
    editor.panel.globalFocusChanged (&other);
    EXPECT_TRUE (editor.panel.isVisible()) << "pinned";
    editor.panel.hidePanel();
    editor.panel.showPanel (false);
    EXPECT_TRUE (editor.panel.isPinned());
    editor.panel.getPinButton()->setToggleState (false, juce::dontSendNotification);
    editor.panel.globalFocusChanged (&other);
    EXPECT_FALSE (editor.panel.isVisible()) << "unpinned";
}

TEST (PopupPanel, WithoutAutoCloseFocusChangesDoNothing)
{
    Editor editor (false);
    editor.panel.setSizeUnit (20);
    juce::Component foreign;
    editor.window.addAndMakeVisible (foreign);
    editor.panel.showPanel (false);
    editor.panel.globalFocusChanged (&foreign);
    EXPECT_TRUE (editor.panel.isVisible());
}

TEST (PopupPanel, DoubleClickPutsItBackHome)
{
    Editor editor (false);
    editor.panel.setSizeUnit (20);
    editor.panel.showPanel (false);
    editor.panel.setTopLeftPosition (5, 5);
    // The 2 is the click count. The panel is both the event component and the original one, as for
    // a click on its bare background.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              &editor.panel, &editor.panel, juce::Time(), {}, juce::Time(), 2, false);
    editor.panel.mouseDoubleClick (e);
    EXPECT_EQ (editor.panel.getPosition(), juce::Point<int> (790, 350));
}

TEST (PopupPanel, PaintsThePanelBackground)
{
    Editor editor (true);
    editor.panel.setSizeUnit (20);
    editor.panel.showPanel (false);
    const auto image = krtest::paintToImage (editor.panel);
    // The point lies left of the buttons, which start at x = 165, so it hits plain background.
    EXPECT_TRUE (krtest::pixelMatches (image, 50.0f, 100.0f, editor.lookAndFeel.findColour (LookAndFeel_KR::panelColourId)));
}
