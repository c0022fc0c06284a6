/*
 * Exercises the horizontal and vertical graph sliders from pointer event to parameter value and
 * painted pixel. Most tests build a SliderFixture, which puts a graph with one slider on the
 * desktop, because mouse events travel through the window's peer. They then press, drag or type
 * and read back the parameter, the slider's bounds or an image of the graph. A test that changes a
 * bound parameter in code runs the message loop before it examines the slider. Expected positions
 * are worked out from the graph's size, 400 x 200 in the fixture.
 */
#include <gui/graphs/DataGraph.h>
#include <gui/graphs/XYGraphHorizontalSlider.h>
#include <gui/graphs/XYGraphVerticalSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

namespace
{
// Runs the message loop for 30 ms so that queued updates and callbacks are handled before a test
// goes on. JUCE offers this call only in builds that permit modal loops.
void dispatchMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// A press and release 20 ms apart through the component's peer. (A press held
// longer than 300 ms counts as a drag in JUCE, so the harness's one-second event
// steps would turn every click into a drag.)
void quickClick (juce::Component& target, juce::Point<float> position)
{
    // Static, so time keeps rising across calls. The start lies far ahead of the real clock, and
    // the 2000 ms added per call keep two clicks from being taken for a double click.
    static juce::int64 time = juce::Time::currentTimeMillis() + 100'000'000;
    auto* peer = target.getPeer();
    // ASSERT_NE returns from this helper alone: without a peer the test is marked as failed, but
    // the caller carries on.
    ASSERT_NE (peer, nullptr);
    // Peer events use the coordinates of the peer's own component, here the graph, not those of
    // the target.
    const auto at = peer->getComponent().getLocalPoint (&target, position);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // Three events make the click: a move without buttons brings the pointer over the target, the
    // press follows 10 ms later and the release 20 ms after that. The global modifiers are changed
    // along with them, so code that asks JUCE for the current state sees the same button as the
    // event.
    peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, time += 2000);
    juce::ModifierKeys::currentModifiers = left;
    peer->handleMouseEvent (mouse, at, left, juce::MouseInputSource::defaultPressure, 0.0f, time += 10);
    juce::ModifierKeys::currentModifiers = {};
    peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
}

// Begins and ends are counted apart, so that a gesture left open or closed twice shows up in the
// numbers.
struct GestureRecorder : public juce::AudioProcessorParameter::Listener
{
    int begins = 0, ends = 0;
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
};

// A crossover-like slider that records its remove action instead of merging bands.
template <typename Base>
struct RecordingSlider : public Base
{
    using Base::Base;
    int removeCalls = 0;
    // Counts the call and still runs the base action, so a test also sees what the base class does
    // on removal.
    void removeSlider() override
    {
        ++removeCalls;
        Base::removeSlider();
    }
};

// A linear graph 0..100 (x) by 0..100 (y), 400 x 200 on the desktop, with one
// slider on a 0..100 value of 1001 steps (0.1 each).
template <typename Slider>
struct SliderFixture
{
    // The order of the members matters: they are destroyed in reverse, so the slider goes before
    // the graph, the parameters it points to and the look-and-feel.
    LookAndFeel_KR lookAndFeel;
    PluginParameter value { "Value", "Value", "", 1001, 0.0f, 100.0f, 50.0f };
    PluginParameter present { "Present", "Present", "", 2, 0.0f, 1.0f, 1.0f };
    PluginParameter enable { "Enable", "Enable", "", 2, 0.0f, 1.0f, 1.0f };
    DataGraph graph { 0.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear };
    RecordingSlider<Slider> slider;
    GestureRecorder gestures;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;

    // Without the enable button the slider gets a null pointer, which also changes the layout: the
    // remaining parts move up by one button place.
    explicit SliderFixture (bool withEnable = false)
        : slider (&value, withEnable ? &enable : nullptr, &present)
    {
        graph.setLookAndFeel (&lookAndFeel);
        graph.addAndMakeVisible (slider);
        value.addListener (&gestures);
        // Held by pointers because these steps must follow the setup: the window gives the graph
        // its size, updatePosition needs that size, and the mouse needs a slider with a peer.
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (graph, juce::Rectangle<int> (40, 40, 400, 200));
        slider.updatePosition();
        mouse = std::make_unique<krtest::PeerMouse> (slider);
    }

    // Undoes the setup backwards, the mouse before the window it acts on. The listener must be
    // removed here, since gestures is destroyed before value and would leave a dangling pointer in
    // its list.
    ~SliderFixture()
    {
        mouse.reset();
        onDesktop.reset();
        value.removeListener (&gestures);
        graph.setLookAndFeel (nullptr);
    }
};

using HorizontalFixture = SliderFixture<XYGraphHorizontalSlider>;
using VerticalFixture = SliderFixture<XYGraphVerticalSlider>;
} // namespace

TEST (XYGraphSlider, HorizontalSliderStandsAtItsValue)
{
    HorizontalFixture f;
    // Column of 50 on a 400-px plot: 199.5, rounded up to 200; the bar is 36 wide.
    EXPECT_EQ (f.slider.getBounds(), juce::Rectangle<int> (200 - 18, 0, 36, 200));

    f.value.setRealValue (0.0f);
    dispatchMessages();
    // The centre, not the left edge, stands for the value: at 0 the bar begins at -18 and half of
    // it lies outside the graph.
    EXPECT_EQ (f.slider.getX() + f.slider.getWidth() / 2, 0) << "at the graph's left end";

    // The value stays at 0, now below the range. The position is updated by hand because the
    // graph's range changed, not the parameter.
    f.graph.setRange (30.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear);
    f.slider.updatePosition();
    EXPECT_EQ (f.slider.getX() + f.slider.getWidth() / 2, 0) << "a value left of the range stands at its left end";
}

// With a unit of 12 a button takes up 16 rows, and the line starts 8 below the last one: 16 + 8 =
// 24 with one button, 32 + 8 = 40 with two. The enable button has the top place and moves the
// remove button down to row 16. The x of 18 - 6 = 12 centres a button in the 36-wide bar.
TEST (XYGraphSlider, HorizontalLayoutOfButtonsAndLabel)
{
    struct Case
    {
        bool withEnable;
        int removeY, lineTop;
    };
    for (const auto& c : { Case { false, 0, 16 + 8 }, Case { true, 16, 32 + 8 } })
    {
        HorizontalFixture f (c.withEnable);
        f.slider.setUnitSize (12);
        ASSERT_NE (f.slider.getRemoveButton(), nullptr);
        EXPECT_EQ (f.slider.getRemoveButton()->getBounds(), juce::Rectangle<int> (18 - 6, c.removeY, 12, 12));
        EXPECT_EQ (f.slider.getLineTop(), c.lineTop) << "with enable button: " << c.withEnable;
        EXPECT_EQ (f.slider.getValueLabel().getBounds(), juce::Rectangle<int> (0, 200 - 12 - 1, 36, 12));
        EXPECT_EQ (f.slider.getRemoveButton()->getTooltip(), "Remove this slider");
        if (c.withEnable)
            EXPECT_EQ (f.slider.getEnableButton()->getBounds(), juce::Rectangle<int> (12, 0, 12, 12));
    }
}

// With Shift, 100 pixels add 0.05 to the normalised value, here 50 to 55; the pointer itself
// covers about 25. The tolerance is half of one step of 0.001. The whole drag must be one gesture,
// with a single begin and end.
TEST (XYGraphSlider, ShiftDragOfAHundredPixelsAddsAFiftieth)
{
    HorizontalFixture f;
    const float before = f.value.getValue();
    f.mouse->keyModifiers = juce::ModifierKeys::shiftModifier;
    const auto centre = f.mouse->centre();
    f.mouse->press (centre);
    f.mouse->dragTo (centre + juce::Point<float> (100.0f, 0.0f));
    f.mouse->release (centre + juce::Point<float> (100.0f, 0.0f));
    EXPECT_NEAR (f.value.getValue() - before, 0.05f, 0.0005f);
    EXPECT_EQ (f.gestures.begins, 1);
    EXPECT_EQ (f.gestures.ends, 1);
}

TEST (XYGraphSlider, WithoutShiftTheCentreFollowsThePointer)
{
    HorizontalFixture f;
    const auto centre = f.mouse->centre();
    f.mouse->press (centre);
    f.mouse->dragTo (centre + juce::Point<float> (40.0f, 0.0f));
    f.mouse->dragTo (centre + juce::Point<float> (400.0f, 0.0f));
    EXPECT_FLOAT_EQ (f.value.getRealValue(), 100.0f) << "past the end: the maximum";
    f.mouse->release (centre + juce::Point<float> (400.0f, 0.0f));

    // A new fixture, because the first one now stands at its maximum. The centre goes from column
    // 200 to 240, and the tolerance is just over half a step of 0.1, as the value snaps to its
    // steps.
    HorizontalFixture g;
    const auto start = g.mouse->centre();
    g.mouse->press (start);
    g.mouse->dragTo (start + juce::Point<float> (40.0f, 0.0f));
    g.mouse->release (start + juce::Point<float> (40.0f, 0.0f));
    EXPECT_NEAR (g.value.getRealValue(), g.graph.pixelToX (240.0f), 0.051f);
}

// Return takes over the typed text, rounded to a step and limited to the range; Escape or closing
// by other means leaves the initial 50. In all cases the editor must be closed and the label
// hidden again.
TEST (XYGraphSlider, ClickTypeAndReturnSetsTheValue)
{
    enum Close
    {
        returnKey,
        closedElsewhere,
        escapeKey
    };
    struct Case
    {
        const char* typed;
        Close close;
        float expected;
    };
    const Case cases[] = {
        { "25.55", returnKey, 25.6f },      // rounded to the nearest step
        { "250", returnKey, 100.0f },       // clamped to the range
        { "25.55", closedElsewhere, 50.0f }, // not confirmed: nothing
        { "25.55", escapeKey, 50.0f },
    };
    for (const auto& c : cases)
    {
        HorizontalFixture f;
        quickClick (f.slider, f.mouse->centre());
        ASSERT_TRUE (f.slider.isEditingValue()) << "a click without drag opens the editor";
        // Belongs to the label and exists only while it is being edited, so the pointer must not
        // be used after the step that closes the editor.
        auto* editor = f.slider.getValueLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), f.value.getCurrentValueAsText());

        // A text change without keyboard focus (there is none here) closes the
        // editor the way a loss of focus does.
        editor->setText (c.typed, c.close == closedElsewhere);
        if (c.close == returnKey)
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else if (c.close == escapeKey)
            editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        dispatchMessages();

        EXPECT_FALSE (f.slider.isEditingValue());
        EXPECT_FALSE (f.slider.getValueLabel().isVisible()) << "the label hides again";
        EXPECT_NEAR (f.value.getRealValue(), c.expected, 1.0e-4f) << c.typed << " closed by " << (int) c.close;
    }
}

// Starts from 70 so that a reset to the default of 50 can be told from a double click that does
// nothing.
TEST (XYGraphSlider, DoubleClickResetsUnlessSwitchedOff)
{
    for (bool reset : { true, false })
    {
        HorizontalFixture f;
        f.value.setRealValue (70.0f);
        dispatchMessages();
        f.slider.setResetOnDoubleClick (reset);
        f.mouse->doubleClick (f.mouse->centre());
        EXPECT_FLOAT_EQ (f.value.getRealValue(), reset ? 50.0f : 70.0f) << "reset " << reset;
    }
}

// The recording slider passes the call on, so this also shows that the base action leaves the
// parameter at 1 and the slider visible.
TEST (XYGraphSlider, RemoveButtonCallsRemoveSliderWithoutToggling)
{
    HorizontalFixture f;
    auto* button = f.slider.getRemoveButton();
    ASSERT_NE (button, nullptr);
    krtest::PeerMouse buttonMouse (*button);
    buttonMouse.click (buttonMouse.centre());
    dispatchMessages();
    EXPECT_EQ (f.slider.removeCalls, 1);
    EXPECT_EQ (f.present.getStepIndex(), 1) << "the remove parameter is the owner's to switch off";
    EXPECT_TRUE (f.slider.isVisible());
}

// Built without the fixture because the graph must not be on a desktop. Hiding and returning then
// have to be complete after one short run of the message loop, including an alpha of exactly 1 and
// not some value on the way there.
TEST (XYGraphSlider, HidesAtOnceWhenNotShowing)
{
    LookAndFeel_KR lookAndFeel;
    PluginParameter value ("V", "V", "", 101, 0.0f, 100.0f, 50.0f);
    PluginParameter present ("P", "P", "", 2, 0.0f, 1.0f, 1.0f);
    DataGraph graph (0.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear);
    graph.setLookAndFeel (&lookAndFeel);
    graph.setSize (300, 100);
    XYGraphHorizontalSlider slider (&value, nullptr, &present);
    graph.addAndMakeVisible (slider);

    present.setStepIndex (0);
    dispatchMessages();
    EXPECT_FALSE (slider.isVisible());
    EXPECT_FALSE (slider.isEnabled());

    present.setStepIndex (1);
    dispatchMessages();
    EXPECT_TRUE (slider.isVisible());
    EXPECT_TRUE (slider.isEnabled());
    EXPECT_EQ (slider.getAlpha(), 1.0f);
    graph.setLookAndFeel (nullptr);
}

TEST (XYGraphSlider, HoverShowsTheValueBoxThroughTheParent)
{
    HorizontalFixture f;
    const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const float boxY = 200.0f - 12.0f - 1.0f + 6.0f;
    const float lineX = 200.0f;

    auto rest = krtest::paintToImage (f.graph);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (rest, lineX, 60.0f), background)) << "the dashed line";
    // With one button the line starts at row 24 and the triangle's base is 8 above it, at row 16,
    // so row 17 is just inside the triangle.
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (rest, lineX, 17.0f), background)) << "the triangle";
    // The label's place in graph coordinates: 200 - 18 = 182 across and 200 - 12 - 1 = 187 down.
    EXPECT_TRUE (krtest::isOneColour (rest.getClippedImage ({ 182, 187, 36, 12 }))) << "no value box at rest";

    f.mouse->moveTo (f.mouse->centre());
    auto hovered = krtest::paintToImage (f.graph);
    EXPECT_FALSE (krtest::isOneColour (hovered.getClippedImage ({ 182, 187, 36, 12 }))) << "the value text while hovered";
    (void) boxY;

    f.enable.setStepIndex (0); // not bound in this fixture: nothing changes
    f.slider.setEnabled (false);
    auto disabled = krtest::paintToImage (f.graph);
    EXPECT_NE (krtest::probe (disabled, lineX, 60.0f), krtest::probe (rest, lineX, 60.0f)) << "dimmed";
}

TEST (XYGraphSlider, VerticalSliderMovesUpward)
{
    VerticalFixture f;
    // Row of 50 on a 200-px graph: 99.5, rounded to 100; the bar is 2u + 2 = 26 high.
    EXPECT_EQ (f.slider.getBounds(), juce::Rectangle<int> (0, 100 - 13, 400, 26));

    const auto centre = f.mouse->centre();
    f.mouse->press (centre);
    f.mouse->dragTo (centre - juce::Point<float> (0.0f, 40.0f));
    f.mouse->release (centre - juce::Point<float> (0.0f, 40.0f));
    // Pixel rows grow downward, so 40 pixels up from row 100 is row 60, a value near 70.
    EXPECT_NEAR (f.value.getRealValue(), f.graph.pixelToY (100.0f - 40.0f), 0.051f) << "up is more";

    VerticalFixture g;
    g.mouse->keyModifiers = juce::ModifierKeys::shiftModifier;
    const float before = g.value.getValue();
    g.mouse->press (g.mouse->centre());
    g.mouse->dragTo (g.mouse->centre() + juce::Point<float> (0.0f, 100.0f));
    g.mouse->release (g.mouse->centre() + juce::Point<float> (0.0f, 100.0f));
    // The same 0.05 per 100 pixels as on the horizontal slider, though this graph is 200 high and
    // not 400 wide: a Shift drag depends on the pixels moved, not on the graph's size.
    EXPECT_NEAR (g.value.getValue() - before, -0.05f, 0.0005f) << "down with Shift: a fiftieth less";
}

// The two variants draw the same handle turned by a quarter: the triangle by the
// buttons, the dashed line across the graph, the value box at the bar's end.
// Their alphas differ: the horizontal handle is drawn at full alpha, the
// vertical one at 0.8; both at 0.3 while switched off.
namespace
{
// Compares the triangle's pixel with the content colour blended over the background at the
// expected alpha. The background is taken from the same image at 390, 5, a spot that neither
// slider's bar covers. The fixture has its enable button, because the second pass switches the
// slider off through that parameter.
template <typename Fixture>
void expectTriangleAlphas (juce::Point<float> inTriangle, float enabledAlpha, const char* variant)
{
    Fixture f (true);
    for (bool enabled : { true, false })
    {
        f.enable.setStepIndex (enabled ? 1 : 0);
        dispatchMessages();
        const auto image = krtest::paintToImage (f.graph);
        const auto background = krtest::probe (image, 390.0f, 5.0f);
        const auto content = f.lookAndFeel.getContentColourFor (f.slider, false);
        const auto expected = background.overlaidWith (content.withMultipliedAlpha (enabled ? enabledAlpha : 0.3f));
        EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, inTriangle.x, inTriangle.y), expected))
            << variant << (enabled ? ", on" : ", off");
    }
}
} // namespace

// Both probes sit half a pixel inside the triangle's base, where it is widest, so that its slanted
// edges do not mix into the colour.
TEST (XYGraphSlider, EachVariantDrawsItsTriangleAtItsOwnAlpha)
{
    // Horizontal, u = 12 with both buttons: line top 2 x 16 + 8 = 40, the
    // triangle between rows 32 (base) and 36 (tip) around column 200.
    expectTriangleAlphas<HorizontalFixture> ({ 200.0f, 32.5f }, 1.0f, "horizontal");
    // Vertical: line start 4 + 36 + 16 + 16 + 8 = 80, the triangle pointing left
    // from column 76 (base) to 72 (tip) around row 100.
    expectTriangleAlphas<VerticalFixture> ({ 75.5f, 100.0f }, 0.8f, "vertical");
}

TEST (XYGraphSlider, VerticalHandleRunsFromItsButtonsToTheRightInset)
{
    VerticalFixture f;
    // The right inset of 100 ends the line at column 300; the empty area is checked from 302, two
    // pixels clear of that end.
    f.slider.setLineInsets (0, 100);

    // Remove button only: line start 4 + 36 + 16 + 8 = 64, its end 400 - 100.
    auto rest = krtest::paintToImage (f.graph);
    // Eighty columns are longer than a single probe needs, so the result does not depend on
    // whether a given column falls on a dash or a gap.
    EXPECT_FALSE (krtest::isOneColour (rest.getClippedImage ({ 64, 99, 80, 3 }))) << "the dashed line";
    EXPECT_TRUE (krtest::isOneColour (rest.getClippedImage ({ 302, 90, 98, 20 }))) << "nothing right of the inset";
    // The triangle reaches from 64 - 8 = 56 at its tip to 64 - 4 = 60 at its base.
    EXPECT_FALSE (krtest::isOneColour (rest.getClippedImage ({ 56, 94, 5, 12 }))) << "the triangle left of the line";
    // This area lies inside the 36 columns that start at 4, the place kept for the value box ahead
    // of the buttons.
    EXPECT_TRUE (krtest::isOneColour (rest.getClippedImage ({ 6, 93, 30, 14 }))) << "no value box at rest";

    f.mouse->moveTo (f.mouse->centre());
    auto hovered = krtest::paintToImage (f.graph);
    EXPECT_FALSE (krtest::isOneColour (hovered.getClippedImage ({ 6, 93, 30, 14 })))
        << "the value box at the bar's left end while hovered";
}
