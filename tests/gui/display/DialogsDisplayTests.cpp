// The dialogs where they need a real (virtual) display: their fades draw proxy
// images of the desktop's component animator, and keyboard focus needs a
// focused peer.
#include <gui/controls/PluginParameterPopupSlider.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/dialogs/MessageBox.h>
#include <gui/dialogs/PopupPanel.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/ProgressBlinker.h>
#include <gui/meters/VuMeter.h>

#include <MessageLoop.h>
#include <PeerMouse.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The desktop's animator looks a fade up by the component it was started for, so this is true even
// while a proxy image is what gets drawn.
bool isAnimating (juce::Component& c)
{
    return juce::Desktop::getInstance().getAnimator().isAnimating (&c);
}

/** A window on the virtual display painted through our look-and-feel. */
class Window : public juce::Component
{
public:
    Window()
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*this, juce::Rectangle<int> (40, 40, 1000, 600));
        krtest::pumpMessagesFor (50);
    }

    ~Window() override
    {
        desktop.reset();
        // Detaches the children without deleting them; they belong to the tests.
        removeAllChildren();
        // Must come before the lookAndFeel member is destroyed, which happens after this body.
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (LookAndFeel_KR::backgroundColourId)); }

    LookAndFeel_KR lookAndFeel;

private:
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};
} // namespace

TEST (DialogsOnDisplay, AClickedMessageBoxFadesOutDetachedAndStaysOwned)
{
    Window window;
    std::unique_ptr<MessageBox> box = std::make_unique<MessageBox> ("Import programs", "12 programs were imported.", 20, &window, true, "");
    // Nothing has added the box to the window, so its constructor must have done so with the
    // parent it was given.
    ASSERT_TRUE (box->isShowing());
    int ok = 0;
    box->onOk = [&] { ++ok; };
    {
        krtest::PeerMouse mouse (*box->getOkButton());
        mouse.click (mouse.centre());
    }
    EXPECT_EQ (ok, 1);
    EXPECT_EQ (box->getParentComponent(), nullptr) << "removed at once; a proxy fades in its place";
    EXPECT_FALSE (box->isVisible());
    krtest::pumpMessagesFor (400);
    // Still 1 after 400 ms: the end of the fade must not call onOk a second time.
    EXPECT_EQ (ok, 1);
    // The box took itself off the window but did not delete itself, so the owner does it here. The
    // pump afterwards lets messages still queued arrive while the test is running.
    box.reset();
    krtest::pumpMessagesFor (50);
}

TEST (DialogsOnDisplay, ACallbackReplacingItsBoxOnADisplayLeavesTheNextOneUp)
{
    Window window;
    std::unique_ptr<MessageBox> box = std::make_unique<MessageBox> ("Delete program", "Delete \"Bass 1\"?", 20, &window, true, "");
    // The new box is built completely before the assignment deletes the old one, and with it the
    // callback that is running. The old box's click handling therefore has to cope with being
    // destroyed inside onOk, and the lambda does nothing after the assignment.
    box->onOk = [&] { box = std::make_unique<MessageBox> ("Protected content", "The factory library cannot be changed.", 20, &window, false, ""); };
    {
        krtest::PeerMouse mouse (*box->getOkButton());
        mouse.click (mouse.centre());
    }
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), &window);
    EXPECT_TRUE (box->isShowing());
    // Gives anything left over from the first box's closing time to arrive; it must not take the
    // second box down.
    krtest::pumpMessagesFor (300);
    EXPECT_TRUE (box->isShowing());
    box.reset();
}

TEST (DialogsOnDisplay, ThePanelFadesInAndOutAndToggleIsRefusedDuringAFade)
{
    Window window;
    PopupPanel panel (true);
    // Added hidden, so that showPanel is what brings it up.
    window.addChildComponent (panel);
    panel.setSizeUnit (20);
    int closed = 0;
    panel.onClose = [&] { ++closed; };

    // The fade in runs on a proxy: the panel itself shows when it ends.
    panel.showPanel (true);
    EXPECT_TRUE (isAnimating (panel)) << "a 150 ms fade in";
    // togglePanel returns false both when it refuses and when it hides the panel, so the return
    // value alone proves little. The close count, 0 here and 1 after the real hide, tells the two
    // apart.
    EXPECT_FALSE (panel.togglePanel()) << "refused during the fade";
    EXPECT_EQ (closed, 0);
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return ! isAnimating (panel); }, 5000));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f);

    EXPECT_FALSE (panel.togglePanel()) << "hides a visible panel";
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closed, 1);
    EXPECT_TRUE (isAnimating (panel)) << "a 300 ms fade out";
    // Without this wait the next toggle would fall into the fade-out and be refused.
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return ! isAnimating (panel); }, 5000));
    EXPECT_TRUE (panel.togglePanel()) << "shows it again once the fade-out is over";
    EXPECT_TRUE (panel.isVisible());
    window.removeChildComponent (&panel);
}

TEST (DialogsOnDisplay, FocusMovingToAForeignComponentClosesAnAutoClosePanel)
{
    Window window;
    PopupPanel panel (true);
    juce::TextButton foreign ("foreign");
    window.addAndMakeVisible (foreign);
    foreign.setBounds (10, 10, 80, 30);
    foreign.setWantsKeyboardFocus (true);
    window.addChildComponent (panel);
    panel.setSizeUnit (20);
    // Keyboard focus moves between components only when the window's peer has the focus, so that
    // is requested and waited for before the panel opens.
    window.getPeer()->grabFocus();
    krtest::runMessageLoopUntil ([&] { return window.getPeer()->isFocused(); }, 5000);
    krtest::pumpMessagesFor (50);

    panel.showPanel (false);
    krtest::pumpMessagesFor (50);
    ASSERT_TRUE (panel.isVisible());
    // The only trigger in this test: no click and no toggle touches the panel, so its closing must
    // come from the focus change.
    foreign.grabKeyboardFocus();
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return ! panel.isVisible(); }, 5000));
    window.removeChildComponent (&panel);
}

TEST (DialogsOnDisplay, ThePopupSliderWindowFadesOutAndLeavesItsParent)
{
    Window window;
    PluginParameter main ("Tune", "Tune", "", 201, -1.0f, 1.0f, 0.0f), extra ("Amt", "Amount", "", 201, -1.0f, 1.0f, 0.0f);
    PluginParameterPopupSlider knob (&main, "Tune", &window, true, false);
    window.addAndMakeVisible (knob);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 60, 16);
    // In a window 1000 wide the knob's centre is at x = 730, in the right half. The popup then
    // opens leftwards and its right edge meets the knob's left edge at 700.
    knob.setBounds (700, 100, 60, 76);
    knob.addPopupSlider (&extra, "Amount", true);

    {
        krtest::PeerMouse mouse (knob);
        mouse.press (mouse.centre(), juce::ModifierKeys::rightButtonModifier);
        mouse.release (mouse.centre());
    }
    krtest::pumpMessagesFor (50);
    ASSERT_TRUE (knob.isPopupOpen());
    EXPECT_EQ (knob.getPopupWindow()->getRight(), 700) << "opened to the left of a knob in the right half";
    EXPECT_TRUE (knob.getPopupWindow()->getBackdrop().isValid());

    knob.showPopup (false);
    // The knob still hands out its popup window after closing: the window is detached and hidden,
    // not deleted.
    EXPECT_EQ (knob.getPopupWindow()->getParentComponent(), nullptr);
    EXPECT_FALSE (knob.getPopupWindow()->isVisible());
    krtest::pumpMessagesFor (300);
    window.removeChildComponent (&knob);
}

TEST (DialogsOnDisplay, ATipFadesInOverTheRealMouseSourceAndOutWhenSwitchedOff)
{
    Window window;
    LocalTooltipWindow tip (&window);
    struct Client : juce::Component, juce::SettableTooltipClient
    {
    } client;
    window.addAndMakeVisible (client);
    client.setBounds (100, 100, 200, 100);
    client.setTooltip ("A tip");

    // Starts from the real environment and replaces five of its functions, so clock, pointer and
    // foreground state no longer depend on the machine.
    auto environment = LocalTooltipWindow::systemEnvironment();
    juce::uint32 now = 5000;
    // Captured by reference: time passes for the tip only when the test adds to now.
    environment.nowMs = [&] { return now; };
    environment.componentUnderMouse = [&] { return &client; };
    environment.isOverOrInside = [] (juce::Component*) { return true; };
    environment.isForegroundProcess = [] { return true; };
    environment.mousePosition = [&] { return client.getScreenPosition().toFloat() + juce::Point<float> (20.0f, 20.0f); };
    tip.setEnvironment (environment);

    // The first call finds the client at 5000 and the second at 6600, so the pointer has rested
    // there for 1600 ms when the tip is expected.
    tip.timerCallback();
    now += 1600;
    tip.timerCallback();
    ASSERT_TRUE (tip.isTipShown());
    EXPECT_TRUE (tip.isVisible());
    krtest::pumpMessagesFor (300);

    tip.setTooltipsEnabled (false);
    EXPECT_FALSE (tip.isVisible()) << "faded out through a proxy";
    EXPECT_FALSE (tip.isPolling());
    krtest::pumpMessagesFor (300);
}

TEST (DialogsOnDisplay, AShownMeterPollsFastAndAHiddenOneSlowly)
{
    Window window;
    LevelMeterData data (1, 1, 1);
    VuMeter meter (&data, -60.0f, 0.0f, 2);
    window.addAndMakeVisible (meter);
    meter.setBounds (10, 10, 60, 200);
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return meter.getTimerInterval() == VuMeter::fastIntervalMs; }, 5000));

    meter.setVisible (false);
    // A hidden meter keeps polling, only more slowly, and so can notice when it is shown again.
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return meter.getTimerInterval() == VuMeter::slowIntervalMs; }, 5000));
    window.removeChildComponent (&meter);
}

TEST (DialogsOnDisplay, TheLampBlinksOnTheWindowsVerticalBlanks)
{
    Window window;
    ProgressBlinker lamp (0.3f);
    window.addAndMakeVisible (lamp);
    lamp.setBounds (10, 10, 20, 20);
    EXPECT_TRUE (lamp.isPollingOnVerticalBlank()) << "no timer of its own to wake the message thread";
    float phase = 0.1f;
    // Reads phase through a reference, so assigning it later is enough to move the lamp. 0.1 lies
    // below the 0.3 given to the constructor and lights it; 0.6 lies above and turns it off.
    lamp.getProgress = [&] { return phase; };
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return lamp.isLit(); }, 5000));
    EXPECT_EQ (lamp.getTimerInterval(), 40);
    phase = 0.6f;
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return ! lamp.isLit(); }, 5000));
    // Only the parent is disabled. JUCE counts a child of a disabled parent as disabled too, and
    // the lamp's interval rises from 40 to 120.
    window.setEnabled (false);
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return lamp.getTimerInterval() == 120; }, 5000));
    window.removeChildComponent (&lamp);
}
