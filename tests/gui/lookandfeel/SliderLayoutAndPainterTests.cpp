// LookAndFeel_KR's slider layout, text box and painters.
#include <gui/lookandfeel/AnimatedLabel.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ImageProbe.h"
#include "PeerMouse.h"

#include <gtest/gtest.h>

namespace
{
using Slider = juce::Slider;
using R = juce::Rectangle<int>;

struct LayoutCase
{
    const char* what;
    Slider::SliderStyle style;
    Slider::TextEntryBoxPosition box;
    // Here w and h are the slider's size, tw and th the text box size asked for. The expected box
    // can differ from that request where the slider is too small.
    int w, h, tw, th;
    R expectedBox, expectedSlider;
};

// Rotary sliders use a centred square of the smaller side: 100 x 80 gives side 80 at x (100 - 80)
// / 2 = 10, with the box at that x and at y 80 - 20 = 60. For the 220 pixel bar the box starts at
// 220 - 2 x 50 = 120 and the bar at 120 + 50 + 10 = 180. The first horizontal case has a bottom
// strip of 13 from y 17, inset by 2 to (2, 19, 136, 9). In the degenerate row positions go
// negative while sizes stop at 0.
const LayoutCase layoutCases[] = {
    { "rotary 60 x 80, 100 x 20 box below", Slider::Rotary, Slider::TextBoxBelow, 60, 80, 100, 20, { 0, 60, 100, 20 }, { 0, 0, 60, 60 } },
    { "rotary drag styles alike; wider than high: centred square", Slider::RotaryHorizontalVerticalDrag, Slider::TextBoxBelow, 100, 80, 60, 20, { 10, 60, 60, 20 }, { 10, 0, 80, 80 } },
    { "rotary lower than its box", Slider::RotaryVerticalDrag, Slider::TextBoxBelow, 60, 10, 100, 20, { 25, 0, 100, 10 }, { 25, 0, 10, 10 } },
    { "bar, box left: [name][box][gap H/2][bar]", Slider::LinearBar, Slider::TextBoxLeft, 220, 20, 50, 20, { 120, 0, 50, 20 }, { 180, 0, 40, 20 } },
    { "bar, box left, too narrow for two boxes", Slider::LinearBar, Slider::TextBoxLeft, 60, 20, 50, 20, { 0, 0, 50, 20 }, { 60, 0, 0, 20 } },
    { "bar, box left, box wider than the slider", Slider::LinearBar, Slider::TextBoxLeft, 40, 20, 50, 20, { 0, 0, 40, 20 }, { 40, 0, 0, 20 } },
    { "horizontal, no box, th < H: h1 = 13, m = 2", Slider::LinearHorizontal, Slider::NoTextBox, 140, 30, 50, 14, { 87, 0, 50, 14 }, { 2, 19, 136, 9 } },
    { "horizontal, box above", Slider::LinearHorizontal, Slider::TextBoxAbove, 140, 34, 50, 14, { 87, 0, 50, 14 }, { 2, 19, 136, 13 } },
    { "bar, no box, th >= H: a slider of no height", Slider::LinearBar, Slider::NoTextBox, 120, 24, 50, 30, { 70, 0, 50, 30 }, { 0, 0, 120, 0 } },
    { "horizontal, box above, tiny: m = 0", Slider::LinearHorizontal, Slider::TextBoxAbove, 4, 6, 50, 4, { -47, 0, 50, 4 }, { 0, 5, 4, 1 } },
    { "vertical, box right", Slider::LinearVertical, Slider::TextBoxRight, 90, 120, 40, 16, { 50, 102, 40, 16 }, { 2, 2, 36, 116 } },
    { "vertical bar, box right, no room left of the box", Slider::LinearBarVertical, Slider::TextBoxRight, 40, 100, 40, 16, { 0, 84, 40, 16 }, { 0, 0, 0, 100 } },
    { "vertical bar, box below", Slider::LinearBarVertical, Slider::TextBoxBelow, 50, 120, 40, 16, { 1, 103, 47, 16 }, { 1, 20, 47, 80 } },
    { "vertical bar, box below, degenerate 1 x 10", Slider::LinearBarVertical, Slider::TextBoxBelow, 1, 10, 40, 16, { -1, -7, 0, 16 }, { -1, -10, 0, 0 } },
};

TEST (SliderLayout, Table)
{
    LookAndFeel_KR lf;

    for (const auto& row : layoutCases)
    {
        SCOPED_TRACE (row.what);
        Slider slider (row.style, row.box);
        // The constructor takes the box position alone, so the requested size is passed here. The
        // layout is then asked for directly, without installing the look-and-feel, because it
        // depends on the slider's settings and not on painting.
        slider.setTextBoxStyle (row.box, true, row.tw, row.th);
        slider.setSize (row.w, row.h);
        const auto layout = lf.getSliderLayout (slider);
        EXPECT_EQ (layout.textBoxBounds, row.expectedBox);
        EXPECT_EQ (layout.sliderBounds, row.expectedSlider);
    }
}

TEST (SliderLayout, UnlistedPairsAreLaidOutAsByJuce)
{
    LookAndFeel_KR lf;
    juce::LookAndFeel_V2 juces;

    // These pairs have no layout of their own in LookAndFeel_KR. Giving one of them its own layout
    // makes this test fail, and the pair then belongs in the table above.
    const std::pair<Slider::SliderStyle, Slider::TextEntryBoxPosition> pairs[] = {
        { Slider::LinearHorizontal, Slider::TextBoxLeft },
        { Slider::LinearHorizontal, Slider::TextBoxRight },
        { Slider::LinearHorizontal, Slider::TextBoxBelow },
        { Slider::LinearVertical, Slider::TextBoxBelow },
        { Slider::LinearVertical, Slider::NoTextBox },
        { Slider::Rotary, Slider::NoTextBox },
        { Slider::RotaryHorizontalDrag, Slider::TextBoxAbove },
        { Slider::IncDecButtons, Slider::TextBoxLeft },
        { Slider::TwoValueHorizontal, Slider::NoTextBox },
        { Slider::LinearBar, Slider::TextBoxRight },
    };

    for (const auto& [style, box] : pairs)
    {
        Slider slider (style, box);
        slider.setTextBoxStyle (box, true, 50, 20);
        slider.setSize (160, 90);
        // Both layouts are computed from the same slider, so a difference can come only from the
        // look-and-feel.
        const auto ours = lf.getSliderLayout (slider);
        const auto reference = juces.getSliderLayout (slider);
        EXPECT_EQ (ours.sliderBounds, reference.sliderBounds) << style << " " << box;
        EXPECT_EQ (ours.textBoxBounds, reference.textBoxBounds) << style << " " << box;
    }
}

//==============================================================================
TEST (SliderTextBox, JustificationRuleAndColours)
{
    LookAndFeel_KR lf;

    struct Case
    {
        const char* what;
        Slider::SliderStyle style;
        Slider::TextEntryBoxPosition box;
        int sliderWidth, boxWidth;
        juce::Justification expected;
    };

    // A slider wider than its box aligns the text right if the box is above and left otherwise, as
    // with 200 against 50. If it is no wider, as with 100 against 100 or 60 against 100, the text
    // is centred wherever the box is.
    const Case cases[] = {
        { "wider, box above: right", Slider::LinearHorizontal, Slider::TextBoxAbove, 200, 50, juce::Justification::centredRight },
        { "wider, box left: left", Slider::LinearBar, Slider::TextBoxLeft, 200, 50, juce::Justification::centredLeft },
        { "wider, box below: left", Slider::LinearVertical, Slider::TextBoxBelow, 200, 50, juce::Justification::centredLeft },
        { "wider, box right: left", Slider::LinearVertical, Slider::TextBoxRight, 90, 40, juce::Justification::centredLeft },
        { "as wide as the box: centred", Slider::Rotary, Slider::TextBoxBelow, 100, 100, juce::Justification::centred },
        { "narrower (a knob): centred", Slider::Rotary, Slider::TextBoxBelow, 60, 100, juce::Justification::centred },
        { "narrower, box above: centred", Slider::LinearHorizontal, Slider::TextBoxAbove, 40, 50, juce::Justification::centred },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        Slider slider (row.style, Slider::NoTextBox);
        // This colour is set on the slider and must reach the label's editor background, while the
        // editor's text colour comes from the skin.
        slider.setColour (Slider::textBoxBackgroundColourId, juce::Colour (0xff102030));
        slider.setSize (row.sliderWidth, 120);
        slider.setLookAndFeel (&lf);
        slider.setTextBoxStyle (row.box, true, row.boxWidth, 20);

        // The label is looked up by type among the children, so the test doesn't depend on their
        // order.
        AnimatedLabel* label = nullptr;
        for (auto* child : slider.getChildren())
            if (auto* l = dynamic_cast<AnimatedLabel*> (child))
                label = l;

        ASSERT_NE (label, nullptr) << "the text box is an AnimatedLabel";
        EXPECT_EQ (label->getJustificationType(), row.expected);
        EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0));
        EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff102030));
        EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), lf.findColour (LookAndFeel_KR::secondaryTextColourId));
        slider.setLookAndFeel (nullptr);
    }
}

TEST (SliderTextBox, EditorTakesBorderBoundsIndentsJustificationAndDecimalKeyboard)
{
    LookAndFeel_KR lf;

    struct Case
    {
        const char* what;
        Slider::TextEntryBoxPosition box;
        juce::Justification justification;
        int expectedWidth;
    };

    // The box is 50 wide and the editor differs from it by 2 pixels on the right side alone, since
    // its x stays 0: 50 + 2 = 52 or 50 - 2 = 48.
    const Case cases[] = {
        { "right-justified: 2 px wider than the label", Slider::TextBoxAbove, juce::Justification::centredRight, 52 },
        { "left-justified: 2 px narrower", Slider::TextBoxRight, juce::Justification::centredLeft, 48 },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        Slider slider (Slider::LinearHorizontal, Slider::NoTextBox);
        slider.setSize (200, 40);
        slider.setLookAndFeel (&lf);
        // The box must not be read-only here, because showTextBox needs an editable one.
        slider.setTextBoxStyle (row.box, false, 50, 20);
        // Opening the editor takes the keyboard focus, which JUCE expects of a component that is
        // showing.
        krtest::ScopedOnDesktop onDesktop (slider, { 100, 100, 200, 40 });
        slider.showTextBox();

        auto* label = dynamic_cast<AnimatedLabel*> (slider.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        auto* editor = label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (label->getJustificationType(), row.justification);
        EXPECT_EQ (editor->getBounds(), R (0, 0, row.expectedWidth, 20));
        EXPECT_EQ (editor->getBorder(), juce::BorderSize<int> (0));
        EXPECT_EQ (editor->getLeftIndent(), 0);
        EXPECT_EQ (editor->getTopIndent(), 0);
        EXPECT_EQ (editor->getJustificationType(), row.justification);
        EXPECT_EQ (editor->getKeyboardType(), juce::TextInputTarget::decimalKeyboard);
        // The editor is closed without keeping its text before the look-and-feel changes, as that
        // change rebuilds the box. The label and editor pointers are not to be used after this.
        slider.hideTextBox (true);
        slider.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// Painters, by probes into images painted on a transparent background.

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // Alpha counts like the colour channels, so a faint pixel of the right hue doesn't match. The
    // channel values are promoted to int before subtracting, so a negative difference doesn't
    // wrap.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// Sets up one slider under a skin and paints it once at construction. The image is a snapshot: a
// test that changes the slider later has to paint it again itself.
struct Painted
{
    Painted (Slider::SliderStyle style, Slider::TextEntryBoxPosition box, int w, int h, int tw, int th,
             double minimum, double maximum, double value, bool enabled = true, int theme = 0)
        : slider (style, box)
    {
        lf.setTheme (theme);
        // The range comes before the value because setValue clips to the current range. Under
        // JUCE's default of 0 to 10 a value of 18 would end up as 10.
        slider.setRange (minimum, maximum, 0.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setSize (w, h);
        slider.setLookAndFeel (&lf);
        // The text box is styled after the look-and-feel is installed and before painting, so the
        // image shows the skin's own box in the requested size.
        slider.setTextBoxStyle (box, true, tw, th);
        slider.setEnabled (enabled);
        image = krtest::paintToImage (slider);
    }

    ~Painted() { slider.setLookAndFeel (nullptr); }

    juce::Colour at (float x, float y) const { return krtest::probe (image, x, y); }
    juce::Colour accent() const { return lf.findColour (LookAndFeel_KR::accentColourId); }

    LookAndFeel_KR lf;
    Slider slider;
    juce::Image image;
};

TEST (SliderPainters, BarWithBoxLeftFillsFromTheCentreWhenTheRangeIsSymmetric)
{
    // 220 x 20 with a 50 px box: the bar area is x 180..220, centre 200; the value
    // 75 % along puts the pointer at 210.
    struct Case
    {
        const char* what;
        double minimum, maximum, value;
        bool enabled;
        bool filledLeftOfCentre, filledRightOfCentre, filledBeyondValue;
    };

    // At +6 the pointer is at 180 + 40 x 18/24 = 210 and the fill runs from 200 to 210. At -6 it
    // is at 190 and the fill runs from 190 to 200. A range of 0 to 24 isn't symmetric, so it fills
    // from 180 to 210. The probes at 193, 205 and 215 fall left of the centre, right of it and
    // beyond the value.
    const Case cases[] = {
        { "-12..+12 at +6: centre to value", -12.0, 12.0, 6.0, true, false, true, false },
        { "-12..+12 at -6: value to centre", -12.0, 12.0, -6.0, true, true, false, false },
        { "0..24 at 18: from the left", 0.0, 24.0, 18.0, true, true, true, false },
        { "disabled: no bar at all", 0.0, 24.0, 18.0, false, false, false, false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        Painted p (Slider::LinearBar, Slider::TextBoxLeft, 220, 20, 50, 20, row.minimum, row.maximum, row.value, row.enabled);
        // Hue and opacity are judged apart: alpha is forced to 255 for a loose colour match, then
        // the real alpha must exceed 200, so a translucent trace of the accent isn't taken for the
        // bar.
        const auto isBar = [&] (float x)
        { return near (p.at (x, 10.0f).withAlpha ((juce::uint8) 255), p.accent(), 40)
                 && p.at (x, 10.0f).getAlpha() > 200; };
        EXPECT_EQ (isBar (193.0f), row.filledLeftOfCentre);
        EXPECT_EQ (isBar (205.0f), row.filledRightOfCentre);
        EXPECT_EQ (isBar (215.0f), row.filledBeyondValue);
    }
}

TEST (SliderPainters, DisabledSlidersShowNoValuePart)
{
    // Horizontal, no box, 140 x 30: track (2, 19, 136, 9), the value at 0.6 ends at x 84.
    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        Painted p (Slider::LinearHorizontal, Slider::NoTextBox, 140, 30, 50, 14, 0.0, 1.0, 0.6, enabled);
        // The value ends at 2 + 0.6 x 136 = 83.6, so x 40 is inside the filled part and x 110 is
        // on the empty track. The height 23.5 is the middle of the track, 19 + 9 / 2.
        const auto inValue = p.at (40.0f, 23.5f);
        const auto panel = p.lf.findColour (LookAndFeel_KR::panelColourId);
        // Comparing the match with the flag tests both directions: the accent has to be there when
        // enabled and absent when disabled.
        EXPECT_EQ (near (inValue, p.accent(), 30), enabled) << krtest::argbText (inValue);
        EXPECT_TRUE (near (p.at (110.0f, 23.5f), enabled ? panel.darker (0.3f) : panel, 3)) << "the inner track";
    }

    // Vertical, box right, 90 x 120: track (2, 2, 36, 116), value 0.7 from the bottom.
    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "vertical enabled" : "vertical disabled");
        Painted p (Slider::LinearVertical, Slider::TextBoxRight, 90, 120, 40, 16, 0.0, 1.0, 0.7, enabled);
        // The value part reaches up from 118 to 118 - 0.7 x 116 = 36.8, so y 100 is well inside
        // it.
        EXPECT_EQ (near (p.at (20.0f, 100.0f), p.accent(), 30), enabled);
    }

    // A rotary knob at its maximum: the arc passes the top of the ring (at 12
    // o'clock, 0.88 r from the centre) only when enabled.
    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "rotary enabled" : "rotary disabled");
        Painted p (Slider::RotaryHorizontalVerticalDrag, Slider::TextBoxBelow, 60, 80, 100, 20, 0.0, 1.0, 1.0, enabled);
        // The two angles lie evenly around a full turn, (4.241 + 8.325) / 2 = 6.283, so 12 o'clock
        // is the middle of the travel and an arc at the maximum passes it. The constructor painted
        // before these angles were set, hence the new image on the next line.
        p.slider.setRotaryParameters (4.2411504f, 8.325221f, true);
        p.image = krtest::paintToImage (p.slider);
        // The arc is shaded from top to bottom, so the expected colour is taken from the same
        // gradient at the probe's height: 30 - 0.88 x 30 = 3.6 of 60 pixels.
        const auto arcColour = p.lf.createVerticalGradient (p.accent(), { 0, 0, 60, 60 }, 0.9f)
                                   .getColourAtPosition (3.6 / 60.0);
        EXPECT_EQ (near (p.at (30.0f, 3.6f), arcColour, 12), enabled) << krtest::argbText (p.at (30.0f, 3.6f));
        // The knob body is there either way.
        EXPECT_EQ (p.at (30.0f, 30.0f).getAlpha(), 255);
    }
}

TEST (SliderPainters, OpaqueSlidersFillTheirBackgroundFirst)
{
    LookAndFeel_KR lf;
    Slider slider (Slider::LinearHorizontal, Slider::NoTextBox);
    slider.setSize (140, 30);
    slider.setLookAndFeel (&lf);
    // An opaque component has to cover all of its area. The probes are therefore taken where no
    // slider part is drawn, above the track here and in the corner outside the knob below.
    slider.setOpaque (true);
    auto image = krtest::paintToImage (slider);
    EXPECT_TRUE (krtest::pixelMatches (image, 70.0f, 2.0f, lf.findColour (LookAndFeel_KR::backgroundColourId)));

    // The same slider is switched to a knob, whose fill uses the Slider background colour and not
    // the skin's general background as for the linear style.
    slider.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
    image = krtest::paintToImage (slider);
    EXPECT_TRUE (krtest::pixelMatches (image, 1.0f, 1.0f, lf.findColour (Slider::backgroundColourId)));
    slider.setLookAndFeel (nullptr);
}
} // namespace

namespace
{
// A rotary slider 60 x 80 whose text box is hidden, so that only the knob paints.
struct BareKnob
{
    // The children are hidden last because setTextBoxStyle is what creates the box. Left visible,
    // it would cover the area from y 60 down, where the tests probe the shade.
    BareKnob()
    {
        slider.setSize (60, 80);
        slider.setLookAndFeel (&lf);
        slider.setTextBoxStyle (Slider::TextBoxBelow, true, 100, 20);
        slider.setRotaryParameters (4.2411504f, 8.325221f, true);
        // The value stays in the lower half of the range, so the arc ends before 12 o'clock and
        // the ring can be probed there.
        slider.setValue (0.3, juce::dontSendNotification);

        for (auto* child : slider.getChildren())
            child->setVisible (false);
    }

    ~BareKnob() { slider.setLookAndFeel (nullptr); }

    // Paints the knob anew on each call, so changes to the theme or the enabled state show in the
    // next image.
    juce::Image paint (float scale = 1.0f) { return krtest::paintToImage (slider, scale); }

    LookAndFeel_KR lf;
    Slider slider { Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox };
};

TEST (SliderPainters, TheKnobShadeReachesBelowItsSquareAtEveryScale)
{
    // The shade ellipse runs from 0.9 r above to 1.1 r below the centre: at
    // (30, 62) it is below the 60 x 60 knob square and still shaded.
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        BareKnob knob;
        const auto image = knob.paint (scale);
        // With r = 30 and the centre at y 30 the ellipse ends at 30 + 1.1 x 30 = 63. So y 62 must
        // be shaded and y 64.5 fully clear, also at the fractional scale 1.5. A layer cut off at
        // the knob square's edge at 60 would lose the first probe.
        EXPECT_GT (krtest::probe (image, 30.0f, 62.0f, scale).getAlpha(), 60) << "scale " << scale;
        EXPECT_EQ (krtest::probe (image, 30.0f, 64.5f, scale).getAlpha(), 0) << "scale " << scale;
    }
}

TEST (SliderPainters, RepaintedKnobsFollowThemeAndState)
{
    // Knob centre, ring (at 12 o'clock, outside the value arc at 0.3) and shade.
    const juce::Point<float> points[] = { { 30.0f, 30.0f }, { 30.0f, 2.5f }, { 30.0f, 62.0f } };

    BareKnob switched;
    // This knob is painted before the theme changes, so any layer kept from the first paint would
    // show up after the switch. The knob called fresh has its own skin that never painted in the
    // first theme and gives the reference.
    const auto dark = switched.paint();
    switched.lf.setTheme (16);
    const auto afterSwitch = switched.paint();

    BareKnob fresh;
    fresh.lf.setTheme (16);
    const auto light = fresh.paint();

    for (const auto& p : points)
    {
        // The tolerance is 0 because both knobs have the same size, value and theme, so a
        // remaining difference means that something old was reused.
        EXPECT_TRUE (krtest::coloursMatch (krtest::probe (afterSwitch, p.x, p.y), krtest::probe (light, p.x, p.y), 0))
            << p.toString();
    }

    // This makes sure the comparison above has meaning: if both themes gave the same body colour,
    // a stale image would pass unnoticed.
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (dark, 30.0f, 30.0f), krtest::probe (light, 30.0f, 30.0f), 8));

    // A disabled knob's ring takes the plain panel colour, and back.
    fresh.slider.setEnabled (false);
    const auto disabled = fresh.paint();
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (disabled, 30.0f, 2.5f), krtest::probe (light, 30.0f, 2.5f), 2));
    fresh.slider.setEnabled (true);
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (fresh.paint(), 30.0f, 2.5f), krtest::probe (light, 30.0f, 2.5f), 0));
}
} // namespace

namespace
{
TEST (SliderPainters, CachedKnobLayersLookLikeDirectPainting)
{
    // Up to scale 8 the ring, shade and body come from cached images; at 9 they
    // are painted directly. Points in the body away from texts, on the ring at
    // 12 o'clock and in the shade below the knob must agree.
    for (const int theme : { 0, 16 })
        for (const bool textBox : { true, false })
            for (const bool enabled : { true, false })
                for (const float scale : { 1.0f, 1.5f, 2.0f })
                {
                    SCOPED_TRACE (juce::String ("theme ") + juce::String (theme) + (textBox ? ", box" : ", no box")
                                  + (enabled ? ", enabled" : ", disabled") + ", scale " + juce::String (scale));
                    LookAndFeel_KR lf;
                    lf.setTheme (theme);
                    Slider knob (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox);
                    knob.setName ("Cutoff");
                    // With a box the knob square fills the top 60 of 80 pixels and its centre is
                    // at y 30. Without one it is centred in the height of 76, which puts the
                    // centre at 38.
                    knob.setSize (60, textBox ? 80 : 76);
                    knob.setLookAndFeel (&lf);
                    knob.setTextBoxStyle (textBox ? Slider::TextBoxBelow : Slider::NoTextBox, true,
                                          textBox ? 100 : 60, textBox ? 20 : 16);
                    knob.setEnabled (enabled);

                    const auto cached = krtest::paintToImage (knob, scale);
                    // Scale 9 lies above the limit for cached images, so this picture is the
                    // reference. The probes take points in slider coordinates plus the scale, so
                    // the same point can be compared across images of different sizes.
                    const auto direct = krtest::paintToImage (knob, 9.0f);
                    const auto centreY = textBox ? 30.0f : 38.0f;
                    // The ring probe is 27.5 above the centre, about 0.92 r. The knob keeps its
                    // lowest value, so no value arc covers the ring there.
                    std::vector<juce::Point<float>> points { { 30.0f, centreY + 17.0f }, { 30.0f, centreY - 27.5f } };

                    if (textBox) // without one, the name row covers the shade's lower edge
                        points.push_back ({ 30.0f, centreY + 31.5f });

                    for (const auto& p : points)
                        EXPECT_TRUE (krtest::coloursMatch (krtest::probe (cached, p.x, p.y, scale),
                                                           krtest::probe (direct, p.x, p.y, 9.0f), 8))
                            << p.toString();

                    knob.setLookAndFeel (nullptr);
                }
}
} // namespace
