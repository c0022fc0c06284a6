/*
 * Paints rotary sliders through the two Larynth look-and-feels into images and probes single
 * pixels, alongside direct checks of layout, theme colours and colour arithmetic. Knob holds a
 * slider in a fixed 90 x 90 setup, and onArc turns a clock angle into a pixel on its value arc.
 * The last test repaints one long-lived slider through a chain of changes and compares it with a
 * newly built one, so that kept pictures which are out of date show up. Probe positions assume a
 * scale of 1 and a dial centred in the image.
 */
#include <larynth/editor/LookAndFeel_Larynth_ButtonArea.h>
#include <larynth/editor/LookAndFeel_Larynth_DisplayArea.h>

#include <gui/effects/CachedPathPicture.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Rect = juce::Rectangle<int>;

// A 90 x 90 knob with a 90 x 18 text box below: the mix knob at u = 18.
struct Knob
{
    // Fixes the style, range and bounds that the probe coordinates rely on. The value is set
    // without notification, and the look-and-feel is attached by pointer, so it must outlive the
    // knob: declare it first.
    Knob (juce::LookAndFeel& lookAndFeel, double minimum, double maximum, double value)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 18);
        slider.setRange (minimum, maximum);
        slider.setValue (value, juce::dontSendNotification);
        slider.setName ("Mix");
        slider.setLookAndFeel (&lookAndFeel);
        slider.setBounds (0, 0, 90, 90);
    }
    // Detaches the look-and-feel before the slider goes, so the slider never refers to one that
    // has been destroyed.
    ~Knob() { slider.setLookAndFeel (nullptr); }

    juce::Image paint (juce::LookAndFeel& lookAndFeel)
    {
        // The start and end angles come from the slider itself, and the position is the value's
        // share of the range: 6 in -12..12 gives 0.75.
        const auto params = slider.getRotaryParameters();
        const auto position = (float) slider.valueToProportionOfLength (slider.getValue());
        return krtest::paintToImage (90, 90, 1.0f, [&] (juce::Graphics& g)
        {
            // The returned layout is dropped here; the drawing call below gets the full 90 x 90
            // area, not the layout's slider bounds.
            lookAndFeel.getSliderLayout (slider);
            dynamic_cast<juce::Slider::LookAndFeelMethods&> (lookAndFeel)
                .drawRotarySlider (g, 0, 0, 90, 90, position, params.startAngleRadians, params.endAngleRadians, slider);
        });
    }

    juce::Slider slider;
};

// A point on the value arc's circle (radius 0.75 r = 33.75 around (45, 45)),
// angle clockwise from twelve o'clock, pushed outward by extra pixels.
juce::Colour onArc (const juce::Image& image, float angle, float extra = 0.0f)
{
    // Sine goes to x and negated cosine to y because image y grows downward: angle 0 gives (45,
    // 11.25), the top of the circle, and 0.5 pi gives (78.75, 45), its right side.
    const float radius = 33.75f + extra;
    return krtest::probe (image, 45.0f + radius * std::sin (angle), 45.0f - radius * std::cos (angle));
}

constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
TEST (LarynthDisplayAreaLookAndFeel, KnobLayoutPutsTheValueInsideTheCircle)
{
    // The expected figures match whole-number division: 3 x 90 / 4 is 67, less 9 is 58, and 54 / 5
    // is 10, so the name starts at 45 - 10 = 35.
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    Knob knob (lookAndFeel, 0.0, 100.0, 50.0);
    const auto layout = lookAndFeel.getSliderLayout (knob.slider);
    EXPECT_EQ (layout.sliderBounds, Rect (0, 0, 90, 90));
    EXPECT_EQ (layout.textBoxBounds, Rect (0, 58, 90, 18)); // 3 x 90 / 4 - 9
    EXPECT_EQ (LookAndFeel_Larynth_DisplayArea::getNameArea (layout), Rect (0, 35, 90, 18)); // 45 - 54 / 5

    // Text box above, or a linear slider: the framework's layout.
    LookAndFeel_KR framework;
    for (auto style : { juce::Slider::LinearHorizontal })
    {
        knob.slider.setSliderStyle (style);
        // The slider wears the framework's look while the expected layout is taken, then gets the
        // tested one back, so both layouts come from the same slider state.
        knob.slider.setLookAndFeel (&framework);
        const auto expected = framework.getSliderLayout (knob.slider);
        knob.slider.setLookAndFeel (&lookAndFeel);
        EXPECT_EQ (lookAndFeel.getSliderLayout (knob.slider).textBoxBounds, expected.textBoxBounds);
    }
}

TEST (LarynthDisplayAreaLookAndFeel, SecondaryIsTheAccentAtNinetyPercentAndPanelIsBackgroundInEveryTheme)
{
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    for (int theme = 0; theme < LookAndFeel_KR::numThemes; ++theme)
    {
        lookAndFeel.setTheme (theme);
        const auto accent = LookAndFeel_KR::getThemeColours (theme).accent;
        // Only red and alpha are compared with the accent. The alpha is scaled by 0.9, rounded and
        // capped at 255; the theme index is streamed so that a failure names its theme.
        const auto secondary = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
        EXPECT_EQ (secondary.getRed(), accent.getRed()) << theme;
        EXPECT_EQ ((int) secondary.getAlpha(), juce::jmin (255, juce::roundToInt (accent.getAlpha() * 0.9f))) << theme;
        EXPECT_EQ (lookAndFeel.findColour (LookAndFeel_KR::panelColourId).getARGB(),
                   lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId).getARGB()) << theme;
    }
}

TEST (LarynthDisplayAreaLookAndFeel, ValueArcStartsAtTwelveForSymmetricRangesAndAtTheStartOtherwise)
{
    // A light theme keeps the dark themes' glow out of the alpha readings. The assertion stops the
    // test if the lookup gives a negative index.
    const int light = krtest::firstTheme (false);
    ASSERT_GE (light, 0);
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    lookAndFeel.setTheme (light);

    // Default rotary angles 1.2 pi .. 2.8 pi: twelve o'clock is the middle.
    struct Row
    {
        // With the 1.6 pi sweep, +6 in -12..12 sits at 0.75, which is 1.2 pi + 1.2 pi = 2.4 pi, or
        // 0.4 pi past twelve. The lit probe at 0.2 pi lies half-way along that arc and the unlit
        // one mirrors it. For 0..100 at 50 the arc ends at 2 pi, so 1.4 pi is lit and 0.2 pi, just
        // past twelve, is not.
        const char* what;
        double minimum, maximum, value;
        float litAngle, unlitAngle;
    } rows[] = {
        { "-12..12 at +6 lights 12 to 2 o'clock", -12.0, 12.0, 6.0, 0.2f * pi, -0.2f * pi },
        { "-12..12 at -6 lights 10 to 12 o'clock", -12.0, 12.0, -6.0, -0.2f * pi, 0.2f * pi },
        { "0..100 at 50 lights from the start", 0.0, 100.0, 50.0, 1.4f * pi, 0.2f * pi },
    };
    for (const auto& row : rows)
    {
        Knob knob (lookAndFeel, row.minimum, row.maximum, row.value);
        const auto image = knob.paint (lookAndFeel);
        EXPECT_GT (onArc (image, row.litAngle).getAlpha(), 200) << row.what;
        // The unlit limit is above zero because the track is drawn there too; at alpha 0.3 it
        // reaches about 76 of 255, well under 100.
        EXPECT_LT (onArc (image, row.unlitAngle).getAlpha(), 100) << row.what;
    }
}

TEST (LarynthDisplayAreaLookAndFeel, DisabledKnobShowsOnlyItsTrack)
{
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    lookAndFeel.setTheme (krtest::firstTheme (false));
    // At the maximum the value arc covers the whole sweep, so twelve o'clock is lit when enabled
    // and any arc left on the disabled knob would show there.
    Knob knob (lookAndFeel, 0.0, 100.0, 100.0);
    const auto enabled = knob.paint (lookAndFeel);
    knob.slider.setEnabled (false);
    const auto disabled = knob.paint (lookAndFeel);

    EXPECT_GT (onArc (enabled, 0.0f).getAlpha(), 200);
    // The track: secondary at alpha 0.3, times 0.25.
    EXPECT_GT (onArc (disabled, 0.0f).getAlpha(), 0);
    // 0.3 x 0.25 x 255 is about 19, so the limit of 40 admits the faint track but not a lit arc.
    EXPECT_LT (onArc (disabled, 0.0f).getAlpha(), 40);
    // No name: the middle of the name row stays clear.
    bool namePixel = false;
    // The name row covers y 35 to 52, so y = 44 is its middle; the scan takes the central third of
    // the width, where a centred name would leave pixels.
    for (int x = 30; x < 60; ++x)
        namePixel = namePixel || disabled.getPixelAt (x, 44).getAlpha() > 0;
    EXPECT_FALSE (namePixel);
}

TEST (LarynthDisplayAreaLookAndFeel, DarkThemeAddsTheGlowJustOutsideTheArc)
{
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    Knob knob (lookAndFeel, 0.0, 100.0, 100.0);
    // One knob is painted under both themes with its value and size unchanged, so the theme is the
    // only difference between the two images.
    lookAndFeel.setTheme (krtest::firstTheme (false));
    const auto light = knob.paint (lookAndFeel);
    lookAndFeel.setTheme (krtest::firstTheme (true));
    const auto dark = knob.paint (lookAndFeel);

    // Arc thickness 2.25: 4 px outside its centre line is past the stroke.
    EXPECT_EQ (onArc (light, 0.0f, 4.0f).getAlpha(), 0);
    // The stroke reaches only 1.125 px from its centre line, so a non-zero alpha at 4 px can't
    // come from the arc itself.
    EXPECT_GT (onArc (dark, 0.0f, 4.0f).getAlpha(), 0);

    // The sheet is there to be looked at; no expectation depends on it.
    krtest::PngSheet sheet ("larynth-display-knobs", 2);
    sheet.add ("light", light);
    sheet.add ("dark", dark);
    sheet.write();
}

//==============================================================================
TEST (LarynthButtonAreaLookAndFeel, ColourOperations)
{
    // The alpha of 77 is neither zero nor full, so an operation that altered it would show: it
    // must pass through unchanged.
    const juce::Colour c ((juce::uint8) 10, (juce::uint8) 100, (juce::uint8) 200, (juce::uint8) 77);
    // Halving the distance to white takes 10 to 255 - 245 x 0.5 = 132.5, cut to 132, where
    // rounding would give 133. Scaling 100 by 0.625 gives 62.5, cut to 62. A lightening factor of
    // 1 returns the colour as it was.
    struct Row
    {
        juce::Colour got, expected;
    } rows[] = {
        // trunc (255 - (255 - v) x f)
        { LookAndFeel_Larynth_ButtonArea::lightened (c, 0.5f), juce::Colour ((juce::uint8) 132, (juce::uint8) 177, (juce::uint8) 227, (juce::uint8) 77) },
        { LookAndFeel_Larynth_ButtonArea::lightened (c, 1.0f), c },
        // trunc (v x f)
        { LookAndFeel_Larynth_ButtonArea::scaled (c, 0.625f), juce::Colour ((juce::uint8) 6, (juce::uint8) 62, (juce::uint8) 125, (juce::uint8) 77) },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.got.getARGB(), row.expected.getARGB());
}

TEST (LarynthButtonAreaLookAndFeel, DarkThemeGlowsAndLightThemeDoesNot)
{
    LookAndFeel_Larynth_ButtonArea lookAndFeel;
    Knob knob (lookAndFeel, 0.0, 100.0, 100.0);
    // Removes the text box that Knob sets up, so that no room is kept for it below the dial.
    knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    lookAndFeel.setTheme (krtest::firstTheme (false));
    const auto light = knob.paint (lookAndFeel);
    lookAndFeel.setTheme (krtest::firstTheme (true));
    const auto dark = knob.paint (lookAndFeel);

    // The value arc at radius 0.72 r = 32.4, twelve o'clock, in the accent.
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    const auto lit = krtest::probe (dark, 45.0f, 45.0f - 32.4f);
    // The tolerance is wide, and only red is compared, because the probed pixel need not be the
    // pure accent once it is blended with what is drawn around it.
    EXPECT_NEAR (lit.getRed(), accent.getRed(), 60);
    // Light: the shadow (alpha 80) is the only thing 0.86 r out at three o'clock.
    EXPECT_LT (krtest::probe (light, 45.0f + 36.0f, 45.0f).getAlpha(), 80);

    krtest::PngSheet sheet ("larynth-button-knobs", 2);
    sheet.add ("light", light);
    sheet.add ("dark", dark);
    sheet.write();
}

//==============================================================================
// The arcs and glows are kept on each knob: after any change a knob that was
// painted before must look like one painted for the first time.
int secondDarkTheme()
{
    // Searches above the first dark theme for another dark one with a different accent. The accent
    // has to differ, or a picture kept from the first theme would look right under the second and
    // prove nothing.
    const int first = krtest::firstTheme (true);
    for (int theme = first + 1; theme < LookAndFeel_KR::numThemes; ++theme)
    {
        LookAndFeel_KR a, b;
        a.setTheme (first);
        b.setTheme (theme);
        if (b.isDarkTheme() && a.findColour (LookAndFeel_KR::accentColourId) != b.findColour (LookAndFeel_KR::accentColourId))
            return theme;
    }
    // Callers must check for -1 before using the result as a theme index.
    return -1;
}

// Unlike Knob::paint, this takes the image and dial size from the slider, so it still fits after
// the slider has been resized.
juce::Image paintKnob (juce::LookAndFeel& lookAndFeel, juce::Slider& slider)
{
    const auto params = slider.getRotaryParameters();
    const auto position = (float) slider.valueToProportionOfLength (slider.getValue());
    const int w = slider.getWidth(), h = slider.getHeight();
    return krtest::paintToImage (w, h, 1.0f, [&] (juce::Graphics& g) {
        dynamic_cast<juce::Slider::LookAndFeelMethods&> (lookAndFeel)
            .drawRotarySlider (g, 0, 0, w, h, position, params.startAngleRadians, params.endAngleRadians, slider);
    });
}

// Returns void because the fatal assertion inside needs that. Such a failure leaves only this
// function, so the caller still goes on to the other look-and-feel.
template <typename LookAndFeelType>
void expectKnobFollowsEveryChange (const char* which)
{
    const int darkA = krtest::firstTheme (true), darkB = secondDarkTheme(), light = krtest::firstTheme (false);
    ASSERT_GE (darkB, 0);
    LookAndFeelType lookAndFeel;
    lookAndFeel.setTheme (darkA);
    Knob reused (lookAndFeel, 0.0, 100.0, 100.0);
    // The image is thrown away: this first paint is there so that the kept pictures exist before
    // the steps begin.
    paintKnob (lookAndFeel, reused.slider);

    // The steps build on one another, so their order matters: after the plain repeat, each row
    // changes one of value, theme or size against the row before. The last returns to the first
    // dark theme after a second dark one and a light one, at a new size, so nothing kept from
    // earlier may be shown unchanged.
    struct Step
    {
        const char* why;
        int theme, size;
        double value;
        bool glows;
    } steps[] = {
        { "the same again", darkA, 90, 100.0, true },
        { "a new value", darkA, 90, 30.0, true },
        { "a dark theme with another accent", darkB, 90, 30.0, true },
        { "a larger knob", darkB, 120, 30.0, true },
        { "a light theme", light, 120, 30.0, false },
        { "dark again", darkA, 120, 30.0, true },
    };
    for (auto& step : steps)
    {
        lookAndFeel.setTheme (step.theme);
        reused.slider.setBounds (0, 0, step.size, step.size);
        reused.slider.setValue (step.value, juce::dontSendNotification);
        // Read just before the reused knob is painted, and compared before the fresh knob is
        // built, so pictures made for the fresh one can't enter the count.
        const int madeBefore = CachedPathPicture::getMadeCount();
        const auto actual = paintKnob (lookAndFeel, reused.slider);
        // This compares pointers, not text: it is true for the first row, whose state equals that
        // of the paint before the loop.
        if (step.why == steps[0].why)
            EXPECT_EQ (CachedPathPicture::getMadeCount(), madeBefore) << which << ": nothing changed, nothing is made";

        // A new look-and-feel and a new slider have nothing kept from earlier steps, so their
        // image serves as the reference. The knob is declared second and so is destroyed first.
        LookAndFeelType freshLookAndFeel;
        freshLookAndFeel.setTheme (step.theme);
        Knob fresh (freshLookAndFeel, 0.0, 100.0, step.value);
        fresh.slider.setBounds (0, 0, step.size, step.size);
        const auto expected = paintKnob (freshLookAndFeel, fresh.slider);

        // On the value arc and just outside it along its whole sweep, from
        // seven o'clock (the start) to five (the end).
        const float c = (float) step.size / 2.0f;
        int glowing = 0;
        // The radii cover the button area's arc (0.72), the display area's arc (0.75) and two
        // points outside. At 90 px that is 32.4, 33.75, 37.75 and 40.75. At value 30 the arc ends
        // 0.32 pi before twelve, so the later angles would catch a longer arc left over from value
        // 100.
        for (float angle = -0.75f * pi; angle <= 0.75f * pi; angle += 0.125f * pi)
            for (float radius : { 0.72f * c, 0.75f * c, 0.75f * c + 4.0f, 0.75f * c + 7.0f })
            {
                const float x = c + radius * std::sin (angle), y = c - radius * std::cos (angle);
                EXPECT_EQ (krtest::probe (actual, x, y).getARGB(), krtest::probe (expected, x, y).getARGB())
                    << which << ", " << step.why << " at angle " << angle << ", radius " << radius;
                // Counts reference pixels with some glow, at the two outer radii only. Without
                // this, two fully transparent pixels would compare equal and the test could pass
                // without ever touching a glow.
                if (radius > 0.75f * c + 3.0f && krtest::probe (expected, x, y).getAlpha() > 0)
                    ++glowing;
            }
        if (step.glows)
            EXPECT_GT (glowing, 0) << which << ", " << step.why << ": the probes reach the glow";
    }
}

TEST (LarynthLookAndFeels, KeptArcsAndGlowsFollowValueThemeAndSize)
{
    expectKnobFollowsEveryChange<LookAndFeel_Larynth_DisplayArea> ("display area");
    expectKnobFollowsEveryChange<LookAndFeel_Larynth_ButtonArea> ("button area");
}
} // namespace
