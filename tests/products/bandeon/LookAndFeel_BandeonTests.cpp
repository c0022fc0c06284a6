// The band look-and-feel: the accent colour rule of each band, the slider
// layouts as tables, and painting checked by pixel probes.
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <ImageProbe.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// HSV to RGB written out by hand (hue in turns), as the reference for the
// accent rule.
juce::Colour referenceHsv (float hue, float saturation, float value, juce::uint8 alpha)
{
    // Wraps the hue into one turn, since callers add band offsets that can pass 1: 1.3 becomes
    // 0.3, and -0.25 becomes 0.75.
    hue -= std::floor (hue);
    const float h = hue * 6.0f;
    // The modulo sends a hue that rounds up to a full turn (h = 6) back to sector 0.
    const int sector = (int) h % 6;
    const float f = h - std::floor (h);
    // Within a sector one channel stays at the value, one at the floor p, and the third moves
    // between them, falling as q or rising as t. Hue 0.25 at full saturation and value gives h =
    // 1.5, sector 1, f = 0.5, p = 0 and q = 0.5, hence red 0.5, green 1, blue 0.
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    // These starting values are already the answer for sector 0, which is why the switch has no
    // case for it.
    float r = value, g = t, b = p;
    switch (sector)
    {
        case 1: r = q; g = value; b = p; break;
        case 2: r = p; g = value; b = t; break;
        case 3: r = p; g = q; b = value; break;
        case 4: r = t; g = p; b = value; break;
        case 5: r = value; g = p; b = q; break;
        default: break;
    }
    const auto byte = [] (float x) { return (juce::uint8) juce::roundToInt (x * 255.0f); };
    return juce::Colour (byte (r), byte (g), byte (b), alpha);
}

// Builds the expected accent in two stages. The theme's accent first gets the new hue and a
// saturation held within 0.2 to 1, keeping its brightness and alpha. Each channel is then moved
// towards white in a dark theme or towards black in a light one, and truncated: channel 0 becomes
// 72 in a dark theme (255 - 182.14), and channel 255 becomes 212 in a light one (212.5 cut down).
juce::Colour expectedBandAccent (const juce::Colour themeAccent, float hue, bool dark)
{
    // The same limits are passed to setAccentHue in the test below; changing them in one place
    // only makes the two disagree.
    const float s = juce::jlimit (0.2f, 1.0f, themeAccent.getSaturation());
    const auto c = referenceHsv (hue, s, themeAccent.getBrightness(), themeAccent.getAlpha());
    const auto shade = [dark] (juce::uint8 x)
    { return (juce::uint8) (dark ? (int) (255.0f - (255.0f - (float) x) * 0.71428573f) : (int) ((float) x * 0.8333333f)); };
    return juce::Colour (shade (c.getRed()), shade (c.getGreen()), shade (c.getBlue()), c.getAlpha());
}

TEST (LookAndFeel_Bandeon, BandAccentFollowsTheHueRuleInDarkAndLightThemes)
{
    struct Row { int theme; bool dark; };
    // Theme indices with the darkness each is expected to have. The dark flag also picks the
    // shading branch of the reference, so it is asserted before any colour is compared.
    const Row themes[] = { { 0, true }, { 5, true }, { 13, false } };

    // Band 5 adds 5 x 0.2 = 1, a whole turn, so it must arrive at the hue of band 0 again and
    // exercises the wrap.
    for (const auto& row : themes)
        for (int band : { 0, 1, 5 })
        {
            LookAndFeel_Bandeon lf;
            lf.setTheme (row.theme);
            ASSERT_EQ (lf.isDarkTheme(), row.dark) << "theme " << row.theme;
            const auto themeAccent = LookAndFeel_KR::getThemeColours (row.theme).accent;
            // Left unwrapped on purpose of the check: both the look-and-feel and the reference
            // receive the raw sum, which can exceed 1.
            const float hue = themeAccent.getHue() + 0.2f * (float) band;

            // Twice: the rule starts from the theme's accent every time.
            lf.setAccentHue (hue, 0.2f, 1.0f);
            lf.setAccentHue (hue, 0.2f, 1.0f);

            // A tolerance of 1 absorbs channels that the two conversions round differently before
            // truncating.
            EXPECT_TRUE (krtest::coloursMatch (lf.findColour (LookAndFeel_KR::accentColourId),
                                               expectedBandAccent (themeAccent, hue, row.dark), 1))
                << "theme " << row.theme << " band " << band;
        }
}

TEST (LookAndFeel_Bandeon, AccentSaturationIsLimitedToTheGivenBounds)
{
    // In a light theme the darkening scales every channel alike, which keeps
    // the saturation (up to rounding), so the limits show directly.
    LookAndFeel_Bandeon lf;
    lf.setTheme (13);
    const float themeSaturation = LookAndFeel_KR::getThemeColours (13).accent.getSaturation();
    // The theme's own saturation has to lie strictly between the limits tried below; otherwise a
    // minimum of 0.9 or a maximum of 0.1 would change nothing and those checks would prove
    // nothing.
    ASSERT_GT (themeSaturation, 0.15f);
    ASSERT_LT (themeSaturation, 0.85f);

    lf.setAccentHue (0.3f, 0.9f, 1.0f);
    EXPECT_NEAR (lf.findColour (LookAndFeel_KR::accentColourId).getSaturation(), 0.9f, 0.02f) << "raised to the minimum";
    lf.setAccentHue (0.3f, 0.0f, 0.1f);
    EXPECT_NEAR (lf.findColour (LookAndFeel_KR::accentColourId).getSaturation(), 0.1f, 0.02f) << "capped at the maximum";
    lf.setAccentHue (0.3f, 0.0f, 1.0f);
    EXPECT_NEAR (lf.findColour (LookAndFeel_KR::accentColourId).getSaturation(), themeSaturation, 0.02f) << "inside: kept";
    EXPECT_NEAR (lf.findColour (LookAndFeel_KR::accentColourId).getHue(), 0.3f, 0.01f);
}

//==============================================================================
struct LayoutRow
{
    juce::Slider::SliderStyle style;
    juce::Slider::TextEntryBoxPosition box;
    // Slider size, then the text box size requested through setTextBoxStyle.
    int w, h, tbw, tbh;
    juce::Rectangle<int> slider, textBox;
    // Printed when a row fails, to tell the rows apart.
    const char* why;
};

TEST (LookAndFeel_Bandeon, SliderLayoutsAsTheTableGivesThem)
{
    using S = juce::Slider;
    // With a 13 px box in a 20 px bar, the track area starts one pixel under the box (13 + 1 =
    // 14), keeps the remaining 6 px, and is inset by 4 px on both sides (60 - 8 = 52). The box
    // ends one pixel short of the right edge: 60 - 26 - 1 = 33. A box as high as the bar leaves no
    // track and sits flush right at 34. Knobs keep a square of the slider's height and are shifted
    // down, so 6 + 80 = 86 runs past the 80 px slider; the box takes the bottom 16 px.
    const LayoutRow rows[] = {
        { S::LinearBar, S::TextBoxAbove, 60, 20, 26, 13, { 4, 14, 52, 6 }, { 33, 0, 26, 13 }, "bar 20 high, 13 px box" },
        { S::LinearBar, S::TextBoxAbove, 60, 16, 26, 16, { 0, 0, 60, 0 }, { 34, 0, 26, 16 }, "box as high as the bar" },
        { S::LinearHorizontal, S::NoTextBox, 40, 20, 20, 13, { 4, 14, 32, 6 }, { 19, 0, 20, 13 }, "horizontal, no box" },
        { S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 80, 80, 80, 16, { 0, 6, 80, 80 }, { 0, 64, 80, 16 }, "knob 80 x 80" },
        { S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 64, 64, 64, 16, { 0, 1, 64, 64 }, { 0, 48, 64, 16 }, "knob 64 x 64" },
        { S::Rotary, S::TextBoxBelow, 100, 80, 60, 16, { 10, 6, 80, 80 }, { 10, 64, 60, 16 }, "wide knob centred" },
    };

    LookAndFeel_Bandeon lf;
    for (const auto& row : rows)
    {
        juce::Slider slider;
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (row.style);
        slider.setTextBoxStyle (row.box, true, row.tbw, row.tbh);
        slider.setSize (row.w, row.h);
        const auto layout = lf.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, row.slider) << row.why;
        EXPECT_EQ (layout.textBoxBounds, row.textBox) << row.why;
        // Detaches the slider while the look-and-feel is still alive, as JUCE requires of a
        // look-and-feel that a component uses.
        slider.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// A slider painted alone through the look-and-feel, text box hidden, on an
// opaque background so that probes read colours as on screen.
struct PaintedSlider
{
    // The two shapes used here are the linear bar and the rotary knob; any style other than
    // LinearBar is set up as a knob with its box below. The text box is a third of the width, and
    // its height decides how much of a bar is left for the track.
    PaintedSlider (int theme, juce::Slider::SliderStyle style, int w, int h, int tbh, double minimum, double maximum, double value)
    {
        lf.setTheme (theme);
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (style);
        // Angles in radians, clockwise from twelve o'clock. The end exceeds a full turn so that it
        // stays greater than the start; the arc spans about 4.08 radians, or 234 degrees.
        slider.setRotaryParameters (4.2411504f, 8.325221f, true);
        const bool rotary = style != juce::Slider::LinearBar;
        slider.setTextBoxStyle (rotary ? juce::Slider::TextBoxBelow : juce::Slider::TextBoxAbove, true, w / 3, tbh);
        // The range goes first because setValue clamps to the current one: with JUCE's default of
        // 0 to 10, a value of 50 would end up as 10.
        slider.setRange (minimum, maximum);
        slider.setValue (value);
        slider.setName ("");
        slider.setSize (w, h);
    }
    ~PaintedSlider() { slider.setLookAndFeel (nullptr); }

    // Calls the slider's own paint directly, which draws no child components; that is what keeps
    // the text box out of the image. The background is filled first because the slider need not
    // cover its whole area.
    juce::Image paint()
    {
        return krtest::paintToImage (slider.getWidth(), slider.getHeight(), 1.0f,
                                     [this] (juce::Graphics& g)
                                     {
                                         g.fillAll (background());
                                         slider.paint (g);
                                     });
    }

    juce::Colour background() const { return lf.findColour (LookAndFeel_KR::backgroundColourId); }
    juce::Colour content() { return lf.getContentColourFor (slider, false); }

    // Declared before the slider so that it is constructed first and destroyed last.
    LookAndFeel_Bandeon lf;
    juce::Slider slider;
};

TEST (LookAndFeel_Bandeon, BarTrackThumbAndValueBarLandWhereTheLayoutPutsThem)
{
    // 20 high with a 13 px box: track t = 2 at y = 15..16, thumb 8 px wide.
    PaintedSlider s (0, juce::Slider::LinearBar, 120, 20, 13, 0.0, 100.0, 50.0);
    const auto image = s.paint();
    // The bare track is the content colour at a quarter of its opacity, blended here over the same
    // background that paint fills in.
    const auto track = s.background().overlaidWith (s.content().withMultipliedAlpha (0.25f));

    const auto layout = s.lf.getSliderLayout (s.slider);
    // With a width of 120 the area is 112 px from x = 4, so the thumb's centre is at 60 and it
    // covers 56 to 64. The probes at 62.5 and 66.5 fall on either side of its right edge.
    const float thumbX = (float) layout.sliderBounds.getX()
                         + 0.5f * (float) layout.sliderBounds.getWidth(); // value 50 %
    EXPECT_TRUE (krtest::pixelMatches (image, 110.5f, 15.5f, track, 3)) << "track right of the value";
    EXPECT_TRUE (krtest::pixelMatches (image, 110.5f, 13.5f, s.background(), 1)) << "nothing above the track";
    EXPECT_TRUE (krtest::pixelMatches (image, 110.5f, 17.5f, s.background(), 1)) << "track is 2 px high";
    EXPECT_TRUE (krtest::pixelMatches (image, 20.5f, 15.5f, s.content(), 3)) << "value bar from the left";
    EXPECT_TRUE (krtest::pixelMatches (image, thumbX + 2.5f, 17.5f, s.content(), 40)) << "inside the 8 px thumb";
    EXPECT_TRUE (krtest::pixelMatches (image, thumbX + 6.5f, 19.5f, s.background(), 1)) << "outside the thumb";
}

TEST (LookAndFeel_Bandeon, BarWhoseBoxIsAsHighAsTheSliderShowsNoTrack)
{
    // Same situation as the second row of the layout table: the track area has height 0.
    PaintedSlider s (0, juce::Slider::LinearBar, 120, 16, 16, 0.0, 100.0, 50.0);
    const auto image = s.paint();
    // Caption is empty, so everything is background.
    EXPECT_TRUE (krtest::isOneColour (image));
}

TEST (LookAndFeel_Bandeon, SymmetricRangeFillsFromTheCentre)
{
    PaintedSlider s (0, juce::Slider::LinearBar, 120, 20, 13, -100.0, 100.0, 50.0);
    const auto image = s.paint();
    const auto track = s.background().overlaidWith (s.content().withMultipliedAlpha (0.25f));
    // The value 50 lies at three quarters of the range, x = 88, and the centre at 60, so 65.5
    // falls in the filled stretch and clear of the thumb.
    EXPECT_TRUE (krtest::pixelMatches (image, 65.5f, 15.5f, s.content(), 3)) << "between centre and value";
    EXPECT_TRUE (krtest::pixelMatches (image, 30.5f, 15.5f, track, 3)) << "left of the centre: track only";

    // 150 of 200 is again three quarters, so the thumb stands in the same place as before and only
    // the symmetry of the range differs.
    PaintedSlider a (0, juce::Slider::LinearBar, 120, 20, 13, 0.0, 200.0, 150.0);
    const auto asymmetric = a.paint();
    EXPECT_TRUE (krtest::pixelMatches (asymmetric, 30.5f, 15.5f, a.content(), 3)) << "asymmetric: from the left";
}

TEST (LookAndFeel_Bandeon, DisabledKnobShowsTrackButNoValueArc)
{
    // Value at the maximum: the value arc covers the whole track. Probed at
    // the top of the arc (radius 0.75 R) and at the dot (end angle).
    int arcDistance[2] {}, dotDistance[2] {};
    for (bool enabled : { true, false })
    {
        // Theme 13 is light, so no glow behind the knob adds to the measured distances.
        PaintedSlider s (13, juce::Slider::RotaryHorizontalVerticalDrag, 80, 80, 16, 0.0, 1.0, 1.0);
        s.slider.setEnabled (enabled);
        const auto image = s.paint();
        const auto sb = s.lf.getSliderLayout (s.slider).sliderBounds;
        // Half of the 80 px knob square; with bounds starting at y = 6 the centre is (40, 46).
        const float cx = (float) sb.getX() + 40.0f, cy = (float) sb.getY() + 40.0f;
        const float r = 0.75f * 40.0f;
        const float end = 8.325221f;
        // Turns a clockwise-from-top angle into pixels, hence sine for x and minus cosine for y.
        // With r = 30 the end angle gives about (66.7, 59.6), so pixel (66, 59) is read.
        const auto dot = image.getPixelAt ((int) (cx + r * std::sin (end)), (int) (cy - r * std::cos (end)));
        const auto top = image.getPixelAt ((int) cx, (int) (cy - r));
        const auto bg = s.background();
        // Sum of the absolute channel differences, from 0 to 765. The 8-bit channels are promoted
        // to int before subtracting, so a negative difference does not wrap.
        const auto distance = [] (juce::Colour a, juce::Colour b)
        { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };
        // Index 0 holds the enabled run and index 1 the disabled one, so that they can be compared
        // after the loop.
        arcDistance[enabled ? 0 : 1] = distance (top, bg);
        dotDistance[enabled ? 0 : 1] = distance (dot, bg);
    }
    EXPECT_GT (arcDistance[0], 150) << "enabled: value arc";
    EXPECT_GT (dotDistance[0], 150) << "enabled: value dot";
    EXPECT_GT (arcDistance[1], 5) << "disabled: the track is still there";
    // Compared with the enabled run instead of a fixed colour: the track may be faint but must
    // differ from the background by less than half as much as the value arc does.
    EXPECT_LT (arcDistance[1] * 2, arcDistance[0]) << "disabled: only the faint track";
    EXPECT_LT (dotDistance[1] * 2, dotDistance[0]) << "disabled: no dot";
}

TEST (LookAndFeel_Bandeon, GlowOnlyInDarkThemes)
{
    // A point inside the arc, away from the caption and the arc itself: the
    // glow behind the knob tints it in a dark theme only.
    for (int theme : { 0, 13 })
    {
        // The value sits at the minimum, so the value arc has no length and cannot reach the
        // probe.
        PaintedSlider s (theme, juce::Slider::RotaryHorizontalVerticalDrag, 80, 80, 16, 0.0, 1.0, 0.0);
        const auto image = s.paint();
        const auto sb = s.lf.getSliderLayout (s.slider).sliderBounds;
        // The point is about 18 px from the centre (12 across, 14 up), well inside the arc's
        // radius of 30.
        const auto probe = krtest::probe (image, (float) sb.getCentreX() - 12.0f, (float) sb.getCentreY() - 14.0f);
        // Tolerance 0 in both branches: a single step of difference counts as glow, and a light
        // theme must leave the pixel exactly at the background.
        if (s.lf.isDarkTheme())
            EXPECT_FALSE (krtest::coloursMatch (probe, s.background(), 0)) << "theme " << theme;
        else
            EXPECT_TRUE (krtest::coloursMatch (probe, s.background(), 0)) << "theme " << theme;
    }
}
} // namespace
