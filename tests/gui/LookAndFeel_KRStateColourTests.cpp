// State colours by widget state. Over and down come from mouse events through a
// desktop peer; levels from a widget that carries the hover animator.
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/MouseEventAnimator.h>

#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Where the mouse is put before the colour is read. StateFixture::setPointer turns the value into
// peer events.
enum class Pointer
{
    away,
    over,
    down
};
// Selects which of the three state colour methods a row calls, and with it what the row's flag
// means.
enum class Kind
{
    fill,
    content,
    panel
};

// Expected colours worked out with a separate script of JUCE 7.0.5's colour
// arithmetic (interpolatedWith on premultiplied pixels, brighter, darker).
struct StateRow
{
    const char* why;
    Kind kind;
    int theme;
    bool toggled;
    bool enabled;
    Pointer pointer;
    // Empty and 0 are different cases. Empty builds a button without an animator, whose colour
    // follows the mouse; 0 builds an animated one, which gives the rest colour even while hovered.
    std::optional<float> level; // set: the widget has an animator at this level
    // Panel rows do not use it, since getPanelColourFor takes only the widget.
    bool flag;                  // fill: clearAtRest; content: ignoreToggleState
    juce::uint32 expected;
};

// Rows with a level blend between neighbouring rows. Level 0.5 lies halfway from rest 3d3d37 to
// hover 72726b: (0x3d + 0x72) / 2 gives 0x57, as in 575751. From a clear rest only the alpha is
// halved, to 7f, while the colour stays close to the hover colour.
const StateRow stateTable[] = {
    { "idle untoggled: sec 70 % toward bg", Kind::fill, 0, false, true, Pointer::away, {}, false, 0xff3d3d37 },
    { "idle untoggled, clear at rest: fully transparent", Kind::fill, 0, false, true, Pointer::away, {}, true, 0x003d3d37 },
    { "hovered untoggled, clear at rest: opaque", Kind::fill, 0, false, true, Pointer::over, {}, true, 0xff72726b },
    { "pressed untoggled: accent 60 % toward bg", Kind::fill, 0, false, true, Pointer::down, {}, false, 0xff555b42 },
    { "toggled idle: accent halfway to bg", Kind::fill, 0, true, true, Pointer::away, {}, false, 0xff656c4f },
    { "toggled hovered", Kind::fill, 0, true, true, Pointer::over, {}, false, 0xffa4b181 },
    { "toggled pressed", Kind::fill, 0, true, true, Pointer::down, {}, false, 0xff26271c },
    { "disabled toggled hovered: as disabled idle", Kind::fill, 0, true, false, Pointer::over, {}, false, 0xff3d3d37 },
    { "disabled toggled at level 1", Kind::fill, 0, true, false, Pointer::away, 1.0f, false, 0xff3d3d37 },
    { "level 0.5 untoggled, halfway to hover although pressed", Kind::fill, 0, false, true, Pointer::down, 0.5f, false, 0xff575751 },
    { "level -0.5 untoggled, halfway to pressed", Kind::fill, 0, false, true, Pointer::away, -0.5f, false, 0xff494c3c },
    { "level 0 hovered: the rest colour", Kind::fill, 0, false, true, Pointer::over, 0.0f, false, 0xff3d3d37 },
    { "level 0.5 from a clear rest", Kind::fill, 0, false, true, Pointer::away, 0.5f, true, 0x7f72726a },
    { "light theme idle", Kind::fill, 14, false, true, Pointer::away, {}, false, 0xffb6b8b5 },
    { "light theme toggled hovered", Kind::fill, 14, true, true, Pointer::over, {}, false, 0xff6d792d },
    { "derived accent (theme 15) toggled", Kind::fill, 15, true, true, Pointer::away, {}, false, 0xff94a4c9 },

    { "content idle: sec", Kind::content, 0, false, true, Pointer::away, {}, false, 0xff999992 },
    { "content hovered: text", Kind::content, 0, false, true, Pointer::over, {}, false, 0xffe3e3e2 },
    { "content pressed: accent", Kind::content, 0, false, true, Pointer::down, {}, false, 0xffb5c38e },
    { "content toggled idle: accent", Kind::content, 0, true, true, Pointer::away, {}, false, 0xffb5c38e },
    { "content toggled hovered: text", Kind::content, 0, true, true, Pointer::over, {}, false, 0xffe3e3e2 },
    { "content toggled, toggle ignored: sec", Kind::content, 0, true, true, Pointer::away, {}, true, 0xff999992 },
    { "content disabled toggled: sec at alpha 0.3", Kind::content, 0, true, false, Pointer::over, {}, false, 0x4c999992 },
    { "content toggled at level 0.5", Kind::content, 0, true, true, Pointer::away, 0.5f, false, 0xffccd3b8 },
    { "content light idle", Kind::content, 14, false, true, Pointer::away, {}, false, 0xff3d4338 },
    { "content light disabled", Kind::content, 14, false, false, Pointer::away, {}, false, 0x4c3d4338 },

    { "panel dark idle: darker 0.3", Kind::panel, 0, false, true, Pointer::away, {}, false, 0xff23231f },
    { "panel dark hovered: brighter 0.05", Kind::panel, 0, false, true, Pointer::over, {}, false, 0xff373733 },
    { "panel dark pressed: darker 0.1", Kind::panel, 0, false, true, Pointer::down, {}, false, 0xff292925 },
    { "panel light idle: brighter 0.3", Kind::panel, 14, false, true, Pointer::away, {}, false, 0xffe7e7e7 },
    { "panel light hovered: darker 0.05", Kind::panel, 14, false, true, Pointer::over, {}, false, 0xffd5d5d5 },
    { "panel light pressed: brighter 0.1", Kind::panel, 14, false, true, Pointer::down, {}, false, 0xffe2e2e2 },
    { "panel disabled: the panel colour", Kind::panel, 0, false, false, Pointer::over, {}, false, 0xff2e2e29 },
    { "panel at level 0.5", Kind::panel, 0, false, true, Pointer::away, 0.5f, false, 0xff2d2d29 },
    { "panel of the mid-grey light theme 20", Kind::panel, 20, false, true, Pointer::away, {}, false, 0xffcbc9c6 },
};

// Adds the animator base that the test reaches through a dynamic_cast to set a level. Deriving
// from TextButton lets the fixture hold either kind through one pointer.
class AnimatedButton : public juce::TextButton, public MouseEventAnimator
{
};

// A window on the desktop holding one button, so that peer events set the
// mouse source's over and down state.
class StateFixture
{
public:
    explicit StateFixture (bool withAnimator)
    {
        button = withAnimator ? std::make_unique<AnimatedButton>() : std::make_unique<juce::TextButton>();
        // Set on the window only; the button finds it through its parent.
        window.setLookAndFeel (&lookAndFeel);
        window.addAndMakeVisible (*button);
        button->setBounds (20, 20, 80, 30);
        button->setClickingTogglesState (true);
        // The window goes on the desktop after the button is in place, and the mouse is made last
        // because its events travel through the window's peer.
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (window, juce::Rectangle<int> (50, 50, 200, 100));
        mouse = std::make_unique<krtest::PeerMouse> (*button);
    }

    // Undoes the constructor in reverse: first the mouse aimed at the button, then the desktop
    // window, and last the link to the look-and-feel, which must not be destroyed while in use.
    ~StateFixture()
    {
        mouse.reset();
        onDesktop.reset();
        window.setLookAndFeel (nullptr);
    }

    // For away no event is sent, so the state relies on a newly built fixture; calling this with
    // away after over would not move the pointer off the button.
    void setPointer (Pointer pointer)
    {
        if (pointer == Pointer::over)
            mouse->moveTo (mouse->centre());
        else if (pointer == Pointer::down)
            mouse->press (mouse->centre());
    }

    // Declared first and therefore destroyed last, after the window and the button that draw on
    // it.
    LookAndFeel_KR lookAndFeel;
    juce::Component window;
    std::unique_ptr<juce::TextButton> button;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;
};
} // namespace

TEST (LookAndFeel_KRStateColours, EveryStateGivesItsColour)
{
    for (const auto& row : stateTable)
    {
        SCOPED_TRACE (row.why);
        // A new fixture for each row keeps hover, press and toggle states from leaking into the
        // next one.
        StateFixture fixture (row.level.has_value());
        auto& lf = fixture.lookAndFeel;
        auto& button = *fixture.button;
        lf.setTheme (row.theme);
        button.setToggleState (row.toggled, juce::dontSendNotification);
        fixture.setPointer (row.pointer);
        // Disabled only after the pointer events, so that the rows for a disabled, hovered widget
        // start from a button the mouse has already reached.
        button.setEnabled (row.enabled);
        // Set after the pointer events, so that the level read below is the row's own. The row
        // pressed at level 0.5 depends on both being present at once.
        if (row.level)
            dynamic_cast<MouseEventAnimator&> (button).animationValue = *row.level;

        // Without these checks a lost mouse event would look like a wrong colour. An assertion
        // ends the whole test, so later rows are not run after such a failure.
        if (row.pointer == Pointer::over && row.enabled)
            ASSERT_TRUE (button.isMouseOverOrDragging());
        if (row.pointer == Pointer::down && row.enabled)
            ASSERT_TRUE (button.isMouseButtonDown());

        juce::Colour actual;
        switch (row.kind)
        {
            case Kind::fill: actual = lf.getFillColourFor (button, false, row.flag); break;
            case Kind::content: actual = lf.getContentColourFor (button, row.flag); break;
            case Kind::panel: actual = lf.getPanelColourFor (button); break;
        }
        // Tolerance 0: the table holds exact values, so a change in rounding fails as well.
        EXPECT_TRUE (krtest::coloursMatch (actual, juce::Colour (row.expected), 0));
    }
}

TEST (LookAndFeel_KRStateColours, ShowAsOnFillsAnUntoggledWidgetAsToggled)
{
    StateFixture fixture (false);
    // The value is the one of the toggled idle row in the table, although the button is off. Clear
    // at rest is also requested but has no effect, as the widget is shown as on.
    EXPECT_EQ (fixture.lookAndFeel.getFillColourFor (*fixture.button, true, true).getARGB(), 0xff656c4fu);
}

TEST (LookAndFeel_KRStateColours, AToggledButtonThatDoesNotToggleOnClickIsNotOn)
{
    StateFixture fixture (false);
    // Reverses what the fixture switched on. The toggle state is still set, yet both colours must
    // equal the idle untoggled rows of the table.
    fixture.button->setClickingTogglesState (false);
    fixture.button->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (fixture.lookAndFeel.getFillColourFor (*fixture.button, false, false).getARGB(), 0xff3d3d37u);
    EXPECT_EQ (fixture.lookAndFeel.getContentColourFor (*fixture.button, false).getARGB(), 0xff999992u);
}

TEST (LookAndFeel_KRStateColours, AWidgetsOwnAccentAndPanelReplaceTheThemeOnlyForIt)
{
    StateFixture fixture (false);
    auto& lf = fixture.lookAndFeel;
    // Has no parent and no overrides of its own. It is passed to the same look-and-feel, so a
    // change that leaked out of the fixture's button would show in its colours.
    juce::TextButton other;
    other.setClickingTogglesState (true);
    other.setToggleState (true, juce::dontSendNotification);
    fixture.button->setToggleState (true, juce::dontSendNotification);
    fixture.button->setColour (LookAndFeel_KR::accentColourId, juce::Colour (0xff2080ff));
    fixture.button->setColour (LookAndFeel_KR::panelColourId, juce::Colour (0xff2080ff));

    EXPECT_EQ (lf.getFillColourFor (*fixture.button, false, false).getARGB(), 0xff1b4b87u);
    EXPECT_EQ (lf.getContentColourFor (*fixture.button, false).getARGB(), 0xff2080ffu);
    // The idle panel of a dark theme is darker (0.3), and JUCE divides each channel by 1.3: 0x20
    // becomes 0x18, 0x80 becomes 0x62 and 0xff becomes 0xc4.
    EXPECT_EQ (lf.getPanelColourFor (*fixture.button).getARGB(), 0xff1862c4u);
    EXPECT_EQ (lf.getFillColourFor (other, false, false).getARGB(), 0xff656c4fu) << "others keep the theme accent";
    EXPECT_EQ (lf.getContentColourFor (other, false).getARGB(), 0xffb5c38eu);

    // The hovered fill must be derived from the button's own accent too, not just the idle one.
    fixture.mouse->moveTo (fixture.mouse->centre());
    EXPECT_EQ (lf.getFillColourFor (*fixture.button, false, false).getARGB(), 0xff1e75e6u);

    // The override is still set on the button, but a disabled widget takes the theme's panel
    // colour, the same value as the disabled panel row in the table.
    fixture.button->setEnabled (false);
    EXPECT_EQ (lf.getPanelColourFor (*fixture.button).getARGB(), 0xff2e2e29u) << "disabled: the look-and-feel's panel";
}
