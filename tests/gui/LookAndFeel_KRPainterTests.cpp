// Box painters and gradients, checked by probing painted images at named points.
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
using krtest::pixelMatches;
using krtest::probe;

// The largest channel serves as a simple measure for lighter and darker comparisons. Alpha is
// ignored, so it only makes sense for pixels painted over an opaque colour.
int brightness (juce::Colour c)
{
    return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
}

juce::Colour theme (LookAndFeel_KR& lf, int id)
{
    return lf.findColour (id);
}

// Starts from the theme's background colour instead of a transparent image, so a shadow shows up
// as a darker pixel and an untouched pixel equals the background exactly.
juce::Image paintOnBackground (LookAndFeel_KR& lf, int w, int h, const std::function<void (juce::Graphics&)>& paint)
{
    return krtest::paintToImage (w, h, 1.0f, paint, theme (lf, LookAndFeel_KR::backgroundColourId));
}

// The expected geometry is written out per size instead of being computed, so the test does not
// repeat the painter's arithmetic.
struct ShadowedBoxCase
{
    int size;
    int inset;
    int radius;
    bool roundCorner; // corner 0.2 x size: visibly round from 6 px on
};
} // namespace

TEST (LookAndFeel_KRPainters, ShadowedBoxInsetRadiusAndCornerFollowTheSize)
{
    // In these rows c is 0.4 x size. Size 9 separates the two roundings: 3.6 becomes an inset of 4
    // but a radius of 3. Sizes 30 and 1 reach the upper and lower limit of the radius.
    const ShadowedBoxCase cases[] = {
        { 30, 12, 10, true }, // c = 12: inset 12, radius limited to 10, corner 6
        { 1, 0, 1, false },   // c = 0.4: inset 0, radius at least 1, corner 0.2
        { 10, 4, 4, false },  // c = 4: corner 2
        { 9, 4, 3, false },   // c = 3.6: the inset rounds up to 4, the radius truncates to 3
    };

    krtest::PngSheet sheet ("lookandfeel-shadowed-box");
    // One dark and one light theme, because the body gradient below is expected to have a
    // different mid colour in each.
    for (int themeIndex : { 0, 14 })
        for (const auto& box : cases)
        {
            SCOPED_TRACE (juce::String ("theme ") + juce::String (themeIndex) + ", size " + juce::String (box.size));
            LookAndFeel_KR lf;
            lf.setTheme (themeIndex);
            // The margin of 20 px leaves room for the shadow and the probe beyond it. The leftmost
            // probe is at x = 18, for size 1: 20 + 0 - 1 - 1.
            const juce::Rectangle<int> area (20, 20, 120, 80);
            const auto image = paintOnBackground (lf, 160, 120, [&] (juce::Graphics& g)
                                                  { lf.drawShadowedBox (g, area, box.size); });
            sheet.add ("theme " + juce::String (themeIndex) + " size " + juce::String (box.size), image);

            const auto bg = theme (lf, LookAndFeel_KR::backgroundColourId);
            const auto p = theme (lf, LookAndFeel_KR::panelColourId).brighter (0.1f);
            const auto outline = p.darker (1.0f);
            // For size 30 the box starts at x = 20 + 12 = 32. The left edge is probed at half
            // height, y = 60, far from both corners.
            const int innerX = area.getX() + box.inset;
            const int middleY = area.getCentreY();

            EXPECT_TRUE (pixelMatches (image, (float) innerX, (float) middleY, outline, 3)) << "outline on the inset edge";
            EXPECT_FALSE (pixelMatches (image, (float) innerX - 1, (float) middleY, outline, 3)) << "nothing of the box before it";
            // Three pixels in is past the outline, and at half height the gradient is near its
            // middle. The tolerance of 8 allows for the remaining distance from the exact mid
            // colour.
            EXPECT_TRUE (pixelMatches (image, (float) innerX + 3, (float) middleY, p.darker (themeIndex == 0 ? 0.5f : 0.1f), 8))
                << "body gradient around its mid colour";

            // The shadow reaches radius pixels beyond the box and no further.
            EXPECT_TRUE (pixelMatches (image, (float) (innerX - box.radius - 1), (float) middleY, bg, 0)) << "beyond the shadow";
            // Together with the probe before it this brackets the shadow: for size 30, x = 21 is
            // still pure background while x = 31 is darkened.
            EXPECT_LT (brightness (probe (image, (float) (innerX - 1), (float) middleY)), brightness (bg)) << "shadow next to the box";

            // A round corner cuts the outline near the corner; a sharp one keeps it.
            const int innerY = area.getY() + box.inset;
            // One pixel below the top of the left edge, a 6 px corner has moved the outline about
            // 2 px to the right, so the probe misses it. A 2 px corner moves it by less than a
            // tenth of a pixel, so the probe still hits.
            const bool cornerIsOutline = (bool) pixelMatches (image, (float) innerX, (float) innerY + 1, outline, 12);
            EXPECT_EQ (cornerIsOutline, ! box.roundCorner);
            // Eight pixels down is beyond the largest corner in the table, 6 px, so the outline
            // must be back on the edge for every size.
            EXPECT_TRUE (pixelMatches (image, (float) innerX, (float) innerY + 8, outline, 3)) << "straight edge after the corner";
        }
    // Written once, after both themes have added their four boxes, so all eight images end up on
    // one sheet.
    sheet.write();
}

TEST (LookAndFeel_KRPainters, PanelBackgroundHasFramesHeaderAndFooterBands)
{
    for (int themeIndex : { 0, 14 })
    {
        SCOPED_TRACE (themeIndex);
        LookAndFeel_KR lf;
        lf.setTheme (themeIndex);
        const bool dark = lf.isDarkTheme();
        const auto panel = theme (lf, LookAndFeel_KR::panelColourId);
        const auto bg = theme (lf, LookAndFeel_KR::backgroundColourId);
        const auto sec = theme (lf, LookAndFeel_KR::secondaryTextColourId);
        // The band colours are mixed from the current theme's own colours: the header goes 10 % of
        // the way to the secondary text, the footer 15 % of the way to the background.
        const auto header = panel.interpolatedWith (sec, 0.1f);
        const auto footer = panel.interpolatedWith (bg, 0.15f);

        // Area (0, 0, 100, 80): header rows 2..19 with its line at row 19, footer rows 64..77.
        const auto image = krtest::paintToImage (100, 80, 1.0f, [&] (juce::Graphics& g)
                                                 { lf.drawPanelBackground (g, { 0, 0, 100, 80 }, 20, 16); });
        EXPECT_TRUE (pixelMatches (image, 50, 40, panel, 0)) << "body";
        EXPECT_TRUE (pixelMatches (image, 0, 40, bg.darker (1.5f), 0)) << "outer frame";
        EXPECT_TRUE (pixelMatches (image, 1, 40, panel.brighter (0.25f), 0)) << "inner frame";
        EXPECT_TRUE (pixelMatches (image, 50, 10, header, 0)) << "header band";
        // The lines are translucent black or white laid over what is beneath, so the expected
        // colour is blended from the band. The tolerance of 2 absorbs rounding, while the flat
        // areas must match exactly.
        EXPECT_TRUE (pixelMatches (image, 50, 19, header.overlaidWith (juce::Colour (0x50000000)), 2)) << "header line";
        EXPECT_TRUE (pixelMatches (image, 50, 20, dark ? panel.overlaidWith (juce::Colour (0x90000000)) : panel, 2))
            << "the second header line only in a dark theme";
        // Row 20 carries the second header line in a dark theme, yet at x = 1 the inner frame must
        // still show unchanged.
        EXPECT_TRUE (pixelMatches (image, 1, 20, panel.brighter (0.25f), 0)) << "it stops 2 px short of the edges";
        EXPECT_TRUE (pixelMatches (image, 50, 64, footer.overlaidWith (juce::Colour (0x50000000)), 2)) << "footer line";
        EXPECT_TRUE (pixelMatches (image, 50, 65, footer.overlaidWith (juce::Colour (0x20ffffff)), 2)) << "footer highlight";
        EXPECT_TRUE (pixelMatches (image, 50, 70, footer, 0)) << "footer band";

        const auto plain = krtest::paintToImage (100, 80, 1.0f, [&] (juce::Graphics& g)
                                                 { lf.drawPanelBackground (g, { 0, 0, 100, 80 }, 0, 0); });
        // The same rows that held bands and lines in the first image. With both heights at 0 even
        // the lines must vanish, while the two frames checked below stay.
        for (float y : { 10.0f, 19.0f, 20.0f, 40.0f, 64.0f, 65.0f, 70.0f })
            EXPECT_TRUE (pixelMatches (plain, 50, y, panel, 0)) << "no header or footer: panel only";
        EXPECT_TRUE (pixelMatches (plain, 0, 40, bg.darker (1.5f), 0));
        EXPECT_TRUE (pixelMatches (plain, 1, 40, panel.brighter (0.25f), 0));
    }
}

TEST (LookAndFeel_KRPainters, ButtonShapeDrawsABodyOnlyWhenItsModeAndAlphaSaySo)
{
    struct Row
    {
        const char* why;
        juce::uint8 fillMode;
        bool toggled;
        float alpha;
        bool bodyDrawn;
    };
    // Each row that draws nothing isolates one cause. The alpha row, for instance, uses mode 0 and
    // a toggled button, which would draw if alpha were not 0.
    const Row rows[] = {
        { "mode 0 always draws", 0, false, 1.0f, true },
        { "mode 1 untoggled draws nothing", 1, false, 1.0f, false },
        { "mode 1 toggled draws", 1, true, 1.0f, true },
        { "mode 2 draws nothing, toggled or not", 2, true, 1.0f, false },
        { "alpha 0 draws nothing", 0, true, 0.0f, false },
    };

    for (bool opaque : { true, false })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.why) + (opaque ? ", opaque" : ", transparent"));
            LookAndFeel_KR lf;
            juce::TextButton button;
            // The colour rules count a toggle only on a button that toggles on click, so this is
            // switched on before the state is set.
            button.setClickingTogglesState (true);
            button.setToggleState (row.toggled, juce::dontSendNotification);
            button.setOpaque (opaque);
            const auto image = krtest::paintToImage (80, 30, 1.0f, [&] (juce::Graphics& g)
                                                     { lf.drawButtonShape (g, { 0, 0, 80, 30 }, button, row.fillMode, row.alpha); });
            const auto bg = theme (lf, LookAndFeel_KR::backgroundColourId);
            // An opaque button has to cover its whole area, so the background colour is expected
            // where no body is drawn. A transparent one must leave the image as it was, fully
            // transparent.
            const auto untouched = opaque ? bg : juce::Colours::transparentBlack;

            if (row.bodyDrawn)
            {
                EXPECT_FALSE (pixelMatches (image, 40, 15, untouched, 4)) << "a body in the middle";
            }
            else
            {
                // Once the image is known to be a single colour, one probe in the middle is enough
                // to settle which colour it is.
                EXPECT_TRUE (krtest::isOneColour (image)) << "nothing but the background";
                EXPECT_TRUE (pixelMatches (image, 40, 15, untouched, 0));
            }
        }
}

TEST (LookAndFeel_KRPainters, ButtonShapeOfAnOpaqueButtonHasSquareCornersAndARim)
{
    LookAndFeel_KR lf;
    juce::TextButton button;
    button.setOpaque (true);
    const auto image = krtest::paintToImage (80, 30, 1.0f, [&] (juce::Graphics& g)
                                             { lf.drawButtonShape (g, { 0, 0, 80, 30 }, button, 0, 1.0f); });
    const auto bg = theme (lf, LookAndFeel_KR::backgroundColourId);
    // Square: the corner pixel is shadow, not background.
    EXPECT_LT (brightness (probe (image, 0, 0)), brightness (bg));
    // The rim (fill brightened) is lighter than the body next to it.
    EXPECT_GT (brightness (probe (image, 1, 15)), brightness (probe (image, 3, 15)));

    // Left at JUCE's default, not opaque. No background is passed to the image, so the alpha of a
    // pixel shows directly how much of it the shape covers.
    juce::TextButton round;
    const auto rounded = krtest::paintToImage (80, 30, 1.0f, [&] (juce::Graphics& g)
                                               { lf.drawButtonShape (g, { 0, 0, 80, 30 }, round, 0, 1.0f); });
    EXPECT_LT (probe (rounded, 0, 0).getAlpha(), 40) << "a transparent button gets rounded corners";
    EXPECT_EQ (probe (rounded, 40, 15).getAlpha(), 255);
}

TEST (LookAndFeel_KRPainters, VerticalGradientRunsFromLightToDarkOrTheOtherWay)
{
    LookAndFeel_KR lf;
    const juce::Colour colour (0xff607080);
    // The area covers rows 10 to 59, which are the first and last rows probed below. Starting at
    // 10 instead of 0 shows that the gradient is placed by the area and not by the image.
    const juce::Rectangle<int> area (0, 10, 40, 50);

    const auto flat = lf.createVerticalGradient (colour, area, 0.0f);
    EXPECT_EQ (flat.getColourAtPosition (0.0), colour);
    EXPECT_EQ (flat.getColourAtPosition (1.0), colour);

    const auto paint = [&] (float contrast)
    {
        return krtest::paintToImage (40, 70, 1.0f, [&] (juce::Graphics& g)
                                     {
            g.setGradientFill (lf.createVerticalGradient (colour, area, contrast));
            g.fillRect (area); });
    };
    // Clipped to the area first, because the rows above and below it stay transparent and would
    // count as a second colour.
    EXPECT_TRUE (krtest::isOneColour (paint (0.0f).getClippedImage (area))) << "contrast 0: one colour";

    const auto falling = paint (0.4f);
    // The contrast is split evenly between the ends: 0.4 gives brighter (0.2) at one and darker
    // (0.2) at the other. A pixel centre lies half a pixel inside the end of the gradient, hence
    // the small tolerance.
    EXPECT_TRUE (pixelMatches (falling, 20, 10, colour.brighter (0.2f), 2)) << "light at the top";
    EXPECT_TRUE (pixelMatches (falling, 20, 59, colour.darker (0.2f), 2)) << "dark at the bottom";

    const auto rising = paint (-0.4f);
    EXPECT_TRUE (pixelMatches (rising, 20, 10, colour.darker (0.2f), 2)) << "contrast -0.4: the top is the darker end";
    EXPECT_TRUE (pixelMatches (rising, 20, 59, colour.brighter (0.2f), 2));
}

TEST (LookAndFeel_KRPainters, HorizontalGradientIsDarkOnTheLeftForPositiveContrast)
{
    LookAndFeel_KR lf;
    const juce::Colour colour (0xff607080);
    // Columns 10 to 59 are painted, so the probes below sit on the outermost columns.
    const juce::Rectangle<int> area (10, 0, 50, 20);
    for (float contrast : { 0.4f, -0.4f })
    {
        const auto image = krtest::paintToImage (70, 20, 1.0f, [&] (juce::Graphics& g)
                                                 {
            g.setGradientFill (lf.createHorizontalGradient (colour, area, contrast));
            g.fillRect (area); });
        // Positive contrast starts with the dark end here, whereas the vertical gradient starts
        // with the light one. Both signs are tested so that a swap of the two ends cannot go
        // unnoticed.
        const auto left = contrast > 0 ? colour.darker (0.2f) : colour.brighter (0.2f);
        const auto right = contrast > 0 ? colour.brighter (0.2f) : colour.darker (0.2f);
        EXPECT_TRUE (pixelMatches (image, 10, 10, left, 2)) << contrast;
        EXPECT_TRUE (pixelMatches (image, 59, 10, right, 2)) << contrast;
    }
}

TEST (LookAndFeel_KRPainters, RoundedAreaAndOutlineUseAFifteenPercentCorner)
{
    LookAndFeel_KR lf;
    // 100 x 40: corner 6 px; the outline of thickness 4 lies inside the area.
    const auto image = krtest::paintToImage (100, 40, 1.0f, [&] (juce::Graphics& g)
                                             {
        g.setColour (juce::Colours::white);
        // The corner follows the shorter side: 0.15 x 40 = 6. With the longer side it would be 15,
        // and the pixel at x = 6 would not be fully covered.
        lf.fillRoundedArea (g, { 0, 0, 100, 40 }); });
    EXPECT_LT (probe (image, 0, 0).getAlpha(), 60) << "the corner is cut";
    EXPECT_EQ (probe (image, 6, 0).getAlpha(), 255) << "the straight edge starts after the corner";
    EXPECT_EQ (probe (image, 50, 20).getAlpha(), 255);

    const auto outline = krtest::paintToImage (100, 40, 1.0f, [&] (juce::Graphics& g)
                                               {
        g.setColour (juce::Colours::white);
        lf.drawRoundedOutline (g, { 0, 0, 100, 40 }, 4.0f); });
    // A 4 px stroke centred on the edge would show only rows 0 and 1. Full coverage at rows 0 and
    // 3 and none at row 4 puts the whole stroke inside the area.
    EXPECT_EQ (probe (outline, 50, 0).getAlpha(), 255) << "the stroke starts at the edge";
    EXPECT_EQ (probe (outline, 50, 3).getAlpha(), 255);
    EXPECT_EQ (probe (outline, 50, 4).getAlpha(), 0) << "and is 4 px thick";
    EXPECT_EQ (probe (outline, 50, 20).getAlpha(), 0);
}
