/*
 * Covers a knob that can open a small window of extra sliders beside itself, and the widget that
 * wraps such a knob. Editor builds a parent window, the knob and up to three extra parameters; the
 * tests open the popup with showPopup or through input and look at its layout, painting and
 * closing rules. Tests that send mouse or pen events first put the window on the desktop, because
 * those events travel through its peer. Changes from another thread and clicks made with
 * triggerClick arrive later, so the message loop has to run before their result is checked.
 */
#include <gui/controls/PluginParameterPopupSlider.h>
#include <gui/controls/PluginParameterPopupSliderWidget.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ImageProbe.h"
#include "MessageLoop.h"
#include "PeerMouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using InputType = juce::MouseInputSource::InputSourceType;

PluginParameter makeParameter (const char* id, float defaultValue = 0.0f)
{
    return PluginParameter (id, id, "", 201, -1.0f, 1.0f, defaultValue);
}

// An editor holding one popup knob with three extra parameters.
struct Editor
{
    // Members are destroyed in reverse order, so the look-and-feels, the window and the
    // parameters, which the knob is given by pointer or takes from its parent, outlive the knob
    // declared last.
    LookAndFeel_KR krLook;
    juce::LookAndFeel_V4 plainLook;
    juce::Component window;
    PluginParameter main{ "Tune", "Tune", "", 201, -1.0f, 1.0f, 0.0f };
    PluginParameter extra1{ "A", "A", "", 201, -1.0f, 1.0f, 0.0f };
    PluginParameter extra2{ "B", "B", "", 201, -1.0f, 1.0f, 0.0f };
    // The non-zero default matters twice: this slider is left out of the dot's count, and a reset
    // must bring it back to 0.5 rather than to 0.
    PluginParameter extra3{ "C", "C", "", 201, -1.0f, 1.0f, 0.5f };
    PluginParameterPopupSlider knob;

    explicit Editor (int extras = 3, juce::Rectangle<int> knobBounds = { 20, 20, 60, 60 }, int windowHeight = 120,
                     bool blurred = false, bool kr = true)
        : knob (&main, "Tune", &window, blurred, false)
    {
        window.setLookAndFeel (kr ? static_cast<juce::LookAndFeel*> (&krLook) : &plainLook);
        window.setSize (400, windowHeight);
        window.addAndMakeVisible (knob);
        // The text box height of 16 also enters the size of the dot: 2 x 16 / 5 caps it at 6 in
        // integers.
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, knobBounds.getWidth(), 16);
        knob.setBounds (knobBounds);
        PluginParameter* extras_[] = { &extra1, &extra2, &extra3 };
        // The last argument says whether a slider counts for the dot, so extra3 (index 2) does
        // not.
        for (int i = 0; i < extras; ++i)
            knob.addPopupSlider (extras_[i], juce::String ("extra ") + juce::String (i), i != 2);
    }

    // Closes the popup and detaches the look-and-feel while the members still exist; a JUCE
    // look-and-feel must not be destroyed while a component still uses it.
    ~Editor()
    {
        knob.showPopup (false);
        window.setLookAndFeel (nullptr);
    }

    // Usable while the popup is closed as well: an Editor's knob has its window object from the
    // start, whereas the knob of a caption-only widget returns null here.
    PluginParameterPopupSlider::PopupWindow& popup() { return *knob.getPopupWindow(); }
};
} // namespace

TEST (PluginParameterPopupSlider, AKnobWithoutExtraSlidersOpensNoWindowAndDrawsNoDot)
{
    Editor editor (0);
    // A request to open is ignored when there is nothing to show: the window object exists but
    // gets no parent.
    editor.knob.showPopup (true);
    EXPECT_FALSE (editor.knob.isPopupOpen());
    EXPECT_EQ (editor.popup().getParentComponent(), nullptr);
    EXPECT_FALSE (editor.knob.showsDot());

    // The corner looks the same as that of a knob with its popup switched off.
    Editor withSliders (1);
    const auto dot = withSliders.knob.getDotBounds().getCentre().toFloat();
    const auto plain = krtest::paintToImage (editor.knob);
    withSliders.knob.setPopupEnabled (false);
    const auto disabled = krtest::paintToImage (withSliders.knob);
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (plain, dot.x, dot.y), krtest::probe (disabled, dot.x, dot.y)));
}

TEST (PluginParameterPopupSlider, TheWidgetWithACaptionOnlyHasNoWindowAndNoDot)
{
    PluginParameter p = makeParameter ("Gain");
    PluginParameterPopupSliderWidget widget (&p, "Gain");
    EXPECT_EQ (widget.getKnob().getPopupWindow(), nullptr);
    EXPECT_EQ (widget.addPopupSlider (&p, "x", true), nullptr);
    EXPECT_FALSE (widget.getKnob().showsDot());
    EXPECT_EQ (widget.getLabelHeight(), 0);
    EXPECT_EQ (widget.getKnob().getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // Start with the opposite of the expected values, so the checks fail if the call leaves them
    // untouched.
    bool self = true, children = false;
    widget.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    // Widget layout: knob side c = min(height - 9h/4, width), top at 5h/4.
    widget.setSize (80, 120);
    // h = 16 gives a top of 20; c is min(120 - 36, 80) = 80, and the text box height is added to
    // it: 80 + 16 = 96. The size was set first, so the label height must trigger a new layout by
    // itself.
    widget.setLabelHeight (16);
    EXPECT_EQ (widget.getKnob().getBounds(), juce::Rectangle<int> (0, 20, 80, 16 + 80));
    widget.setSize (60, 140);
    EXPECT_EQ (widget.getKnob().getBounds(), juce::Rectangle<int> (0, 20, 60, 76));
    EXPECT_EQ (widget.getKnob().getTextBoxHeight(), 16);
}

TEST (PluginParameterPopupSlider, ThreeSlidersIn120PixelsMakeATwoByTwoGrid)
{
    Editor editor (3);
    editor.knob.showPopup (true);
    ASSERT_TRUE (editor.knob.isPopupOpen());

    auto& popup = editor.popup();
    EXPECT_EQ (popup.getColumns(), 2);
    EXPECT_EQ (popup.getRows(), 2);
    EXPECT_EQ (popup.getWidth(), 264);
    EXPECT_EQ (popup.getHeight(), 104);
    EXPECT_EQ (popup.getParentComponent(), &editor.window);

    // Left of the knob at x = 20 < 200: the window opens to its right.
    EXPECT_EQ (popup.getPosition(), juce::Point<int> (80, 0));
    EXPECT_EQ (popup.getArrowSide(), 1);
    // Centred on the knob the window would start at 50 - 52 = -2. It is pushed down to 0, and the
    // arrow moves up by the same 2 px to keep pointing at the knob's centre at y = 50.
    EXPECT_EQ (popup.getArrowY(), 50);

    // Grid: slider i in column i / rows, row i % rows; buttons on the arrow side.
    EXPECT_EQ (popup.getSlider (0)->getBounds(), juce::Rectangle<int> (24, 16, 104, 24));
    EXPECT_EQ (popup.getSlider (1)->getBounds(), juce::Rectangle<int> (24, 56, 104, 24));
    EXPECT_EQ (popup.getSlider (2)->getBounds(), juce::Rectangle<int> (24 + 104 + 24, 16, 104, 24));
    EXPECT_EQ (popup.getPinButton().getBounds(), juce::Rectangle<int> (0, 0, 16, 16));
    EXPECT_EQ (popup.getResetButton().getBounds(), juce::Rectangle<int> (0, 88, 16, 16));
    EXPECT_EQ (popup.getSlider (0)->getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_EQ (popup.getSlider (0)->getTextBoxHeight(), 16);
}

TEST (PluginParameterPopupSlider, AKnobInTheRightHalfOpensItsWindowToTheLeft)
{
    Editor editor (3, { 300, 30, 60, 60 });
    editor.knob.showPopup (true);
    auto& popup = editor.popup();
    EXPECT_EQ (popup.getX(), 300 - 264);
    // There is room for y = 8, so nothing is clamped and the arrow stays in the middle, at 104 / 2
    // = 52.
    EXPECT_EQ (popup.getY(), 30 + 30 - 52) << "centred on the knob";
    EXPECT_EQ (popup.getArrowSide(), 2);
    EXPECT_EQ (popup.getArrowY(), 52);
    EXPECT_EQ (popup.getPinButton().getX(), 264 - 16);
    EXPECT_EQ (popup.getSlider (0)->getX(), 24 - 16);

    // The arrow: a strip and a triangle on the right edge in the secondary text colour.
    const auto image = krtest::paintToImage (popup);
    const auto panel = editor.krLook.findColour (LookAndFeel_KR::panelColourId);
    // The strip at alpha 76 under the triangle at alpha 204: 1 - (1 - 76/255)(1 - 204/255) of the way.
    const auto arrow = panel.interpolatedWith (editor.krLook.findColour (LookAndFeel_KR::secondaryTextColourId), 0.86f);
    EXPECT_TRUE (krtest::pixelMatches (image, 264.0f - 6.0f, 44.0f, arrow, 12)) << "the triangle near its tip";
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, 6.0f, 44.0f), arrow, 12)) << "nothing on the left edge";
}

TEST (PluginParameterPopupSlider, RightClickAndCtrlClickToggleTheWindow)
{
    // The plain look-and-feel: closing on the desktop is then an immediate hide.
    Editor editor (3, { 20, 20, 60, 60 }, 120, false, false);
    krtest::ScopedOnDesktop onDesktop (editor.window, { 0, 0, 400, 120 });
    krtest::PeerMouse mouse (editor.knob);

    mouse.press (mouse.centre(), juce::ModifierKeys::rightButtonModifier);
    mouse.release (mouse.centre());
    EXPECT_TRUE (editor.knob.isPopupOpen()) << "right-click opens";
    mouse.press (mouse.centre(), juce::ModifierKeys::rightButtonModifier);
    mouse.release (mouse.centre());
    EXPECT_FALSE (editor.knob.isPopupOpen()) << "and closes";

    // Stays set for later events until it is replaced, so both clicks below carry Ctrl.
    mouse.keyModifiers = juce::ModifierKeys::ctrlModifier;
    mouse.click (mouse.centre());
    EXPECT_TRUE (editor.knob.isPopupOpen()) << "Ctrl-click opens";
    mouse.click (mouse.centre());
    EXPECT_FALSE (editor.knob.isPopupOpen());

    mouse.keyModifiers = {};
    mouse.click (mouse.centre());
    EXPECT_FALSE (editor.knob.isPopupOpen()) << "a plain click does not";
}

TEST (PluginParameterPopupSlider, APenTapThatMovesAtMostTwoPixelsTogglesTheWindow)
{
    struct Case
    {
        juce::int64 pressMs;
        float distance;
        bool opens;
        const char* why;
    };
    // The rows sit on both limits: 300 ms is long enough and 299 is not, 2 px count as staying put
    // and 3 px do not. Both conditions must hold for the window to open.
    const Case cases[] = {
        { 300, 2.0f, true, "a long press that stayed put" },
        { 300, 3.0f, false, "moved 3 px" },
        { 299, 0.0f, false, "too short" },
        { 1000, 0.0f, true, "long" },
    };

    for (auto& c : cases)
    {
        Editor editor (3);
        editor.knob.handleTapRelease (InputType::pen, c.pressMs, c.distance);
        EXPECT_EQ (editor.knob.isPopupOpen(), c.opens) << c.why;
        // Sent in whichever state the pen left behind: a mouse release must neither close an open
        // window nor open a closed one, because the mouse toggles with a right-click or Ctrl-click
        // instead.
        editor.knob.handleTapRelease (InputType::mouse, c.pressMs, 0.0f);
        EXPECT_EQ (editor.knob.isPopupOpen(), c.opens) << c.why << ": a mouse release changes nothing";
    }

    Editor editor (3);
    editor.knob.showPopup (true);
    // 10 ms would be too short to open; the minimum duration applies to opening alone.
    editor.knob.handleTapRelease (InputType::touch, 10, 1.0f);
    EXPECT_FALSE (editor.knob.isPopupOpen()) << "a short tap closes an open window";

    // Through the peer: the peer's events lie a second apart, a long press.
    for (auto [moveBy, opens] : { std::pair<float, bool> { 2.0f, true }, { 3.0f, false } })
    {
        Editor onPeer (3, { 20, 20, 60, 60 }, 120, false, false);
        krtest::ScopedOnDesktop onDesktop (onPeer.window, { 0, 0, 400, 120 });
        krtest::PeerMouse pen (onPeer.knob, InputType::pen);
        pen.press ({ 30.0f, 30.0f });
        pen.dragTo ({ 30.0f + moveBy, 30.0f });
        pen.release ({ 30.0f + moveBy, 30.0f });
        EXPECT_EQ (onPeer.knob.isPopupOpen(), opens) << moveBy << " px";
    }
}

TEST (PluginParameterPopupSlider, FocusKeepsTheWindowOnTheKnobTheWindowOrTheKeyboard)
{
    // Declared before the editor, so they outlive the window that holds them; JUCE parents do not
    // own children added this way.
    juce::Component keyboardStrip, keyInside, elsewhere;
    // The knob recognises the keyboard by this property, not by type. keyInside does not carry it,
    // so its row shows that parents are searched too.
    keyboardStrip.getProperties().set (PluginParameterPopupSlider::onScreenKeyboardProperty, true);
    keyboardStrip.addAndMakeVisible (keyInside);

    Editor editor (3, { 20, 20, 60, 60 }, 120, false, false);
    editor.window.addAndMakeVisible (keyboardStrip);
    editor.window.addAndMakeVisible (elsewhere);
    krtest::ScopedOnDesktop onDesktop (editor.window, { 0, 0, 400, 120 });

    struct Step
    {
        juce::Component* focus;
        bool openAfter;
        const char* why;
    };
    editor.knob.showPopup (true);
    // The steps share one open window and run in order: nullptr closes it and must stay last,
    // since nothing reopens it between rows.
    const Step steps[] = {
        { &editor.knob, true, "the knob" },
        { &editor.popup(), true, "the window" },
        { editor.popup().getSlider (1), true, "a slider in the window" },
        { &keyboardStrip, true, "the on-screen keyboard" },
        { &keyInside, true, "a key inside the keyboard" },
        { nullptr, false, "no focused component" },
    };
    for (auto& step : steps)
    {
        editor.knob.globalFocusChanged (step.focus);
        EXPECT_EQ (editor.knob.isPopupOpen(), step.openAfter) << step.why;
    }

    editor.knob.showPopup (true);
    editor.knob.globalFocusChanged (&elsewhere);
    EXPECT_FALSE (editor.knob.isPopupOpen()) << "focus elsewhere";

    // Pinned, it stays; un-pinning by the user closes it.
    editor.knob.showPopup (true);
    // Sets the state without running the button's click handling, so what follows depends on the
    // pinned state alone.
    editor.popup().getPinButton().setToggleState (true, juce::dontSendNotification);
    editor.knob.globalFocusChanged (&elsewhere);
    EXPECT_TRUE (editor.knob.isPopupOpen()) << "pinned";

    // The click is posted to the message queue, so the window is still open when this returns and
    // closes once the loop runs.
    editor.popup().getPinButton().triggerClick();
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] { return ! editor.knob.isPopupOpen(); }, 1000)) << "unpinning closes";

    editor.knob.showPopup (true);
    EXPECT_FALSE (editor.popup().getPinButton().getToggleState()) << "opening always starts unpinned";
    EXPECT_FALSE (editor.popup().wasUnpinned());
}

TEST (PluginParameterPopupSlider, TheDotLightsWhenACountedParameterLeavesZero)
{
    Editor editor (3);
    ASSERT_TRUE (editor.knob.showsDot());
    const auto dot = editor.knob.getDotBounds();
    EXPECT_EQ (dot, juce::Rectangle<int> (60 - 6 - 1, 1, 6, 6)) << "e = min(round(0.12 x 60), 2 x 16 / 5)";

    const auto panel = editor.krLook.findColour (LookAndFeel_KR::panelColourId);
    const auto lit = editor.krLook.findColour (LookAndFeel_KR::accentColourId).interpolatedWith (panel, 0.15f);
    const auto dim = editor.krLook.findColour (LookAndFeel_KR::secondaryTextColourId).interpolatedWith (panel, 0.5f);
    const auto centre = dot.getCentre().toFloat();

    // Adds up the channel differences and asks which of two colours is closer, so edge smoothing
    // and rounding do not spoil the comparison.
    auto nearer = [&] (juce::Colour c, juce::Colour a, juce::Colour b)
    {
        auto d = [] (juce::Colour x, juce::Colour y)
        { return std::abs (x.getRed() - y.getRed()) + std::abs (x.getGreen() - y.getGreen()) + std::abs (x.getBlue() - y.getBlue()); };
        return d (c, a) < d (c, b);
    };

    // extra3 stands at 0.5 but does not count for the dot.
    EXPECT_FALSE (editor.knob.isPopupActive());
    EXPECT_TRUE (nearer (krtest::probe (krtest::paintToImage (editor.knob), centre.x, centre.y), dim, lit)) << "dim";

    // A change from another thread reaches the knob through the message loop.
    std::thread ([&] { editor.extra2.setRealValue (0.25f); }).join();
    // isPopupActive follows the value at once; the picture follows later, which is why it is
    // polled for below.
    EXPECT_TRUE (editor.knob.isPopupActive());
    EXPECT_TRUE (krtest::runMessageLoopUntil ([&] {
        return nearer (krtest::probe (krtest::paintToImage (editor.window), 20.0f + centre.x, 20.0f + centre.y), lit, dim);
    })) << "lit after the message loop ran";

    editor.extra2.setRealValue (0.0f);
    editor.extra2.dispatchPendingMessages();
    EXPECT_TRUE (nearer (krtest::probe (krtest::paintToImage (editor.window), 20.0f + centre.x, 20.0f + centre.y), dim, lit)) << "dim again";
}

TEST (PluginParameterPopupSlider, ResetSetsEveryWindowSliderToItsDefault)
{
    Editor editor (3);
    editor.extra1.setRealValue (0.5f);
    editor.extra3.setRealValue (-0.5f);
    editor.main.setRealValue (0.7f);
    // The popup was not opened: its reset button works while the window is closed.
    editor.popup().getResetButton().triggerClick();
    // triggerClick posts the click, so the loop has to run before the values are checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FLOAT_EQ (editor.extra1.getRealValue(), 0.0f);
    EXPECT_FLOAT_EQ (editor.extra3.getRealValue(), 0.5f);
    EXPECT_FLOAT_EQ (editor.main.getRealValue(), 0.7f) << "the knob's own parameter is not in the window";
}

TEST (PluginParameterPopupSlider, TooltipsAreHiddenBeforeTheBackdropCapture)
{
    // The fourth argument asks for a backdrop, which is captured from the parent window on
    // opening. A tooltip still showing at that moment would end up in the picture.
    Editor editor (3, { 20, 20, 60, 60 }, 120, true);
    juce::Component hovered;
    LocalTooltipWindow tip (&editor.window);
    tip.setVisible (true);
    ASSERT_TRUE (tip.isVisible());

    editor.knob.showPopup (true);
    EXPECT_FALSE (tip.isVisible());
    EXPECT_FALSE (tip.isTipShown());
    const auto& backdrop = editor.popup().getBackdrop();
    ASSERT_TRUE (backdrop.isValid());
    EXPECT_EQ (backdrop.getWidth(), 264 - 4);
    EXPECT_EQ (backdrop.getHeight(), 104 - 4);
    // 255 x 0.4 = 102; the limit leaves two levels for rounding.
    EXPECT_LE (backdrop.getPixelAt (100, 50).getAlpha(), 104) << "alpha scaled by 0.4";

    Editor plain (3);
    plain.knob.showPopup (true);
    EXPECT_FALSE (plain.popup().getBackdrop().isValid()) << "no backdrop without the flag";
}

TEST (PluginParameterPopupSlider, ResizingTheKnobClosesTheWindowAndTheDestructorRemovesIt)
{
    Editor editor (3);
    editor.knob.showPopup (true);
    editor.knob.setSize (70, 70);
    EXPECT_FALSE (editor.knob.isPopupOpen());

    // Lives outside the inner block, so its children can be inspected after the knob has been
    // destroyed with its popup still open.
    auto window = std::make_unique<juce::Component>();
    window->setSize (400, 120);
    PluginParameter p = makeParameter ("p"), q = makeParameter ("q");
    {
        PluginParameterPopupSlider knob (&p, "", window.get(), false, true);
        window->addAndMakeVisible (knob);
        knob.setBounds (10, 10, 50, 50);
        knob.addPopupSlider (&q, "q", true);
        knob.showPopup (true);
        EXPECT_EQ (window->getNumChildComponents() >= 2, true);
    }
    for (auto* child : window->getChildren())
        EXPECT_EQ (dynamic_cast<PluginParameterPopupSlider::PopupWindow*> (child), nullptr);
}
