// The product look-and-feel: knob geometry through a recording renderer, the
// button body rules by pixel probes, a band painted only in part, the bar
// slider fill and the vertical bar layout.
#include "PanelTestSupport.h"

#include <bassoria/editor/LookAndFeel_Bassoria.h>
#include <gui/buttons/CustomToggleButton.h>

#include <ImageProbe.h>

namespace
{
/** Renders into an image and keeps the bounds and colour of every filled path
    (strokes, lines, ellipses and circles all arrive here). */
struct RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
    struct Fill
    {
        juce::Rectangle<float> bounds;
        juce::Colour colour;
    };

    explicit RecordingRenderer (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void setFill (const juce::FillType& f) override
    {
        currentFill = f;
        juce::LowLevelGraphicsSoftwareRenderer::setFill (f);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        fills.push_back ({ path.getBoundsTransformed (t), currentFill.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }

    juce::FillType currentFill;
    std::vector<Fill> fills;
};

struct Knob
{
    std::vector<RecordingRenderer::Fill> fills;
};

Knob paintKnob (LookAndFeel_Bassoria& lf, int size, float position)
{
    juce::Slider slider;
    slider.setLookAndFeel (&lf);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setSize (size, size);
    juce::Image image (juce::Image::ARGB, size, size, true);
    RecordingRenderer renderer (image);
    {
        juce::Graphics g (renderer);
        lf.drawRotarySlider (g, 0, 0, size, size, position, -2.5f, 2.5f, slider);
    }
    slider.setLookAndFeel (nullptr);
    return { renderer.fills };
}

bool near (float a, float b, float tolerance = 0.06f)
{
    return std::abs (a - b) <= tolerance;
}
} // namespace

TEST (LookAndFeel_Bassoria, FortyPixelKnobGeometry)
{
    LookAndFeel_Bassoria lf;
    const auto knob = paintKnob (lf, 40, 0.5f);
    ASSERT_GE (knob.fills.size(), 10u);

    // First the range arc: radius 0.95 * 20 - 2 = 17, stroke 1, so its top edge at 20 - 17.5.
    const auto& arc = knob.fills.front();
    EXPECT_EQ (arc.colour.getAlpha(), 153);
    EXPECT_TRUE (near (arc.bounds.getY(), 2.5f)) << arc.bounds.toString();

    // The cap: a filled circle of radius 0.63 * 20 = 12.6.
    const auto cap = std::find_if (knob.fills.begin(), knob.fills.end(), [] (const auto& f)
                                   { return near (f.bounds.getWidth(), 25.2f) && near (f.bounds.getHeight(), 25.2f); });
    EXPECT_NE (cap, knob.fills.end()) << "no circle of radius 12.6";

    // The pointer, last: straight up at position 0.5, from 1.77 to 11.21 pixels off the centre, 1.4 thick.
    const auto& pointer = knob.fills.back();
    EXPECT_TRUE (near (pointer.bounds.getWidth(), 1.4f)) << pointer.bounds.toString();
    EXPECT_TRUE (near (pointer.bounds.getY(), 20.0f - 11.21f)) << pointer.bounds.toString();
    EXPECT_TRUE (near (pointer.bounds.getBottom(), 20.0f - 1.77f)) << pointer.bounds.toString();
}

TEST (LookAndFeel_Bassoria, KnobBelowFivePixelsRadiusHasNoArc)
{
    LookAndFeel_Bassoria lf;
    const auto small = paintKnob (lf, 9, 0.5f);   // R = 4.5
    const auto large = paintKnob (lf, 10, 0.5f);  // R = 5
    ASSERT_FALSE (small.fills.empty());
    EXPECT_NE (small.fills.front().colour.getAlpha(), 153) << "the base comes first without an arc";
    EXPECT_EQ (large.fills.size(), small.fills.size() + 1);
}

TEST (LookAndFeel_Bassoria, ButtonBodyRules)
{
    LookAndFeel_Bassoria lf;
    lf.setTheme (0);
    ASSERT_TRUE (lf.isDarkTheme());

    CustomToggleButton button ("x", 1);
    button.setLookAndFeel (&lf);
    button.setOpaque (false);
    button.setSize (40, 40);
    const auto accent = lf.findColour (LookAndFeel_KR::accentColourId);

    struct Case
    {
        const char* why;
        bool toggled;
        juce::uint8 mode;
        float level;
        bool drawsAnything;
        int centreAlpha; // -1: not checked
    };
    const Case cases[] = {
        { "mode 1 untoggled draws nothing", false, 1, 1.0f, false, -1 },
        { "mode 1 untoggled at rest draws nothing", false, 1, 0.0f, false, -1 },
        { "mode 2 toggled at level 1 glows at 0.15 * 255 = 38", true, 2, 1.0f, true, 38 },
        { "mode 2 untoggled draws nothing", false, 2, 1.0f, false, -1 },
        { "mode 0 draws the body at any toggle", false, 0, 1.0f, true, -1 },
    };

    for (const auto& c : cases)
    {
        button.setToggleState (c.toggled, juce::dontSendNotification);
        const auto image = krtest::paintToImage (40, 40, 1.0f, [&] (juce::Graphics& g)
                                                 { lf.drawButtonShape (g, { 0, 0, 40, 40 }, button, c.mode, c.level); });
        EXPECT_EQ (! krtest::isOneColour (image) || image.getPixelAt (20, 20).getAlpha() != 0, c.drawsAnything) << c.why;
        if (c.centreAlpha >= 0)
        {
            const auto centre = image.getPixelAt (20, 20);
            EXPECT_NEAR (centre.getAlpha(), c.centreAlpha, 2) << c.why;
            EXPECT_TRUE (krtest::coloursMatch (centre.withAlpha ((juce::uint8) 255), accent.withAlpha ((juce::uint8) 255), 8)) << c.why;
        }
    }
    button.setLookAndFeel (nullptr);
}

TEST (LookAndFeel_Bassoria, SymmetricBarSliderFillsFromTheCentre)
{
    LookAndFeel_Bassoria lf;
    juce::Slider slider;
    slider.setLookAndFeel (&lf);
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 20, 20);
    slider.setRange (-24.0, 24.0, 1.0);
    slider.setSize (200, 20);
    const auto accent = lf.findColour (LookAndFeel_KR::accentColourId);

    // Value +12 at x = 150: the bar runs from the centre (100) to 150, nothing left of the centre.
    const auto image = krtest::paintToImage (200, 20, 1.0f, [&] (juce::Graphics& g)
                                             { lf.drawLinearSlider (g, 0, 0, 200, 20, 150.0f, 0.0f, 200.0f, juce::Slider::LinearBar, slider); });
    EXPECT_GT (image.getPixelAt (125, 10).getAlpha(), 200);
    EXPECT_LT (std::abs (image.getPixelAt (125, 10).getHue() - accent.getHue()), 0.05f);
    EXPECT_EQ (image.getPixelAt (80, 10).getAlpha(), 0) << "nothing between the start and the centre";
    EXPECT_EQ (image.getPixelAt (170, 10).getAlpha(), 0) << "nothing past the value";
    slider.setLookAndFeel (nullptr);
}

TEST (LookAndFeel_Bassoria, VerticalBarLayout)
{
    LookAndFeel_Bassoria lf;
    juce::Slider slider;
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 20);
    slider.setSize (50, 200);
    const auto layout = lf.getSliderLayout (slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (20, 25, 10, 150));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (1, 179, 47, 20));
}

// A band (a panel header) repainted only in part, as a live display over it
// repaints, shows there what a whole paint shows: inside its middle, at the
// rim and over a corner, at the scales a host uses, in a dark and a light
// theme (within 2 levels: JUCE's renderer leaves a trace of a path that goes
// on past a clip in the clip's last column); the strokes of its outline are
// left out only where they cannot be seen.
TEST (LookAndFeel_Bassoria, ABandPaintedInPartShowsWhatAWholePaintShowsThere)
{
    for (const bool dark : { true, false })
    {
        LookAndFeel_Bassoria lf;
        for (int theme = 0; theme < 33; ++theme)
        {
            lf.setTheme (theme);
            if (lf.isDarkTheme() == dark)
                break;
        }
        juce::Component proxy;
        proxy.setLookAndFeel (&lf);
        const auto background = lf.findColour (LookAndFeel_KR::backgroundColourId);

        struct Case
        {
            juce::Rectangle<int> band, clip;
        };
        const Case cases[] = {
            { { 0, 0, 317, 28 }, { 298, 4, 9, 19 } },  // an indicator inside the band
            { { 0, 0, 317, 28 }, { 298, 10, 9, 5 } },  // a few rows of it
            { { 0, 0, 317, 28 }, { 298, 1, 9, 19 } },  // touching the rim
            { { 0, 0, 317, 28 }, { 310, 4, 7, 19 } },  // over the right corners
            { { 0, 0, 317, 28 }, { 0, 0, 317, 28 } },  // the whole band
            { { 0, 0, 40, 12 }, { 10, 3, 20, 6 } },    // a small band
        };
        for (const float scale : { 1.0f, 1.5f, 2.0f })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (dark ? "dark " : "light ") + c.clip.toString() + " x" + juce::String (scale));
                const auto paint = [&] (juce::Rectangle<int> clip) {
                    juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) c.band.getWidth() * scale),
                                       (int) std::ceil ((float) c.band.getHeight() * scale), true);
                    juce::Graphics g (image);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    g.reduceClipRegion (clip);
                    g.fillAll (background);
                    lf.drawButtonShape (g, c.band, proxy, BackgroundMode::always, 0.9f);
                    return image;
                };
                const auto whole = paint (c.band);
                // The whole band has its dark outline at the rim.
                const auto rim = krtest::probe (whole, (float) c.band.getCentreX(), 0.3f, scale);
                const auto within = krtest::probe (whole, (float) c.band.getCentreX(), (float) c.band.getHeight() * 0.5f, scale);
                EXPECT_LT (rim.getBrightness(), within.getBrightness() - 0.02f) << krtest::argbText (rim) << " " << krtest::argbText (within);
                const auto part = paint (c.clip);
                const auto inside = (c.clip.toFloat() * scale).getSmallestIntegerContainer();
                for (int y = inside.getY(); y < inside.getBottom(); ++y)
                    for (int x = inside.getX(); x < inside.getRight(); ++x)
                        ASSERT_TRUE (krtest::coloursMatch (part.getPixelAt (x, y), whole.getPixelAt (x, y), 2))
                            << "pixel " << x << ", " << y;
            }
        proxy.setLookAndFeel (nullptr);
    }
}
