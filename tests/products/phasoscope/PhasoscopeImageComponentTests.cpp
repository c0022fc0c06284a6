/*
 * Paints PhasoscopeEditor::ImageComponent off screen and compares its pixels with the same picture
 * drawn by juce alone. The fixture works on a tiny picture whose stretched pixels are easy to
 * probe: shown() paints the component, reference() draws what it must equal, both over black. A
 * second pair of helpers makes a 300 x 300 picture and paints it through a clip of several
 * rectangles, once as rectangles and once as a path, and the two windows must agree exactly. The
 * component is given only the address of its picture, so a picture has to outlive the component
 * that shows it.
 */
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/PhasoscopeEditorImageComponent.h>

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

namespace
{
// A 4 x 2 coverage picture: full on the left half, a quarter on the right.
juce::Image makeCoverage()
{
    juce::Image image (juce::Image::SingleChannel, 4, 2, true);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            *pixels.getPixelPointer (x, y) = (juce::uint8) (x < 2 ? 255 : 64);
    return image;
}

struct ImageComponentFixture : public ::testing::Test
{
    void SetUp() override
    {
        // The tests compare against this look-and-feel's accent colour, so the component has to be
        // tied to it before the first paint.
        component.setLookAndFeel (&lookAndFeel);
        // 40 x 20 over a 4 x 2 picture gives each picture pixel a 10 x 10 square, so the step from
        // full to quarter coverage falls at x = 20.
        component.setBounds (0, 0, 40, 20);
    }
    void TearDown() override { component.setLookAndFeel (nullptr); }

    // What juce draws: the picture stretched (nearest pixel) as an alpha mask
    // filled with the accent colour, over the same background.
    juce::Colour reference (juce::Colour accent, float x, float y, float scale) const
    {
        const auto image = krtest::paintToImage (component.getWidth(), component.getHeight(), scale, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colours::black);
            g.setColour (accent);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImage (coverage, 0, 0, component.getWidth(), component.getHeight(), 0, 0, coverage.getWidth(), coverage.getHeight(), true);
        });
        return krtest::probe (image, x, y, scale);
    }

    juce::Colour shown (float x, float y, float scale)
    {
        // The component paints at its own origin, so probe coordinates are the component's own, in
        // unscaled units.
        const auto image = krtest::paintToImage (component.getWidth(), component.getHeight(), scale, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colours::black);
            component.paintEntireComponent (g, false);
        });
        return krtest::probe (image, x, y, scale);
    }

    // Declared before the component, as the picture is, because members are destroyed in reverse
    // order and the component refers to both.
    LookAndFeel_KR lookAndFeel;
    juce::Image coverage = makeCoverage();
    PhasoscopeEditor::ImageComponent component { &coverage };
};
} // namespace

TEST_F (ImageComponentFixture, StretchesAndTintsThePictureAsJuceDoes)
{
    // The two middle points, x = 19 and x = 21, sit just either side of the coverage step, and the
    // outer two sit near opposite corners, so a stretch shifted by a pixel or two shows up.
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    for (float scale : { 1.0f, 2.0f })
        for (auto p : { juce::Point<float> (1, 1), juce::Point<float> (19, 10), juce::Point<float> (21, 10), juce::Point<float> (39, 19) })
            EXPECT_TRUE (krtest::coloursMatch (shown (p.x, p.y, scale), reference (accent, p.x, p.y, scale), 2))
                << "scale " << scale << " at " << p.toString();
}

TEST_F (ImageComponentFixture, FollowsTheThemeThePictureAndTheSize)
{
    // Paint once, then change what the reused screen-sized image was made
    // from: each change shows at the next paint.
    shown (1, 1, 1.0f);

    // Point (5, 5) lies in picture pixel (0, 0), which still has full coverage here, so it shows
    // the new accent at full strength.
    lookAndFeel.setTheme (15);
    component.sendLookAndFeelChange();
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    EXPECT_TRUE (krtest::coloursMatch (shown (5, 5, 1.0f), reference (accent, 5, 5, 1.0f), 2)) << "new theme";

    {
        // The inner block ends the write access before the component reads the picture again.
        const juce::Image::BitmapData pixels (coverage, juce::Image::BitmapData::writeOnly);
        *pixels.getPixelPointer (0, 0) = 0;
    }
    // Zero coverage lets the black background through, so the old tint would fail here.
    EXPECT_TRUE (krtest::coloursMatch (shown (5, 5, 1.0f), juce::Colours::black, 1)) << "new picture";

    component.setBounds (0, 0, 80, 30);
    EXPECT_TRUE (krtest::coloursMatch (shown (79, 29, 1.0f), reference (accent, 79, 29, 1.0f), 2)) << "new size";
    // At 80 x 30 a picture pixel covers 20 x 15, so x = 30 falls in column 1, with full coverage.
    // At the old width it fell in column 3, with a quarter, so a stale stretch is told apart. It
    // also avoids pixel (0, 0), which is now empty.
    EXPECT_TRUE (krtest::coloursMatch (shown (30, 5, 1.0f), reference (accent, 30, 5, 1.0f), 2)) << "new size, left half";
}

namespace
{
// A 300 x 300 coverage picture with every level, in bands that the stretch to
// the component's pixels skips and repeats.
juce::Image makeScopePicture()
{
    juce::Image image (juce::Image::SingleChannel, 300, 300, true);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    juce::Random random (5);
    // Blocks of 7 x 5 pixels are empty where their index sum divides by 3; elsewhere every
    // eleventh diagonal is full and the rest is random. Pixel (0, 0) gives 0, and pixel (7, 4)
    // gives 255 because 1 % 3 is not 0 and 11 % 11 is.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            *pixels.getPixelPointer (x, y) = (juce::uint8) ((x / 7 + y / 5) % 3 == 0 ? 0 : ((x + y) % 11 == 0 ? 255 : random.nextInt (256)));
    return image;
}

// The component painted over a gradient into a window picture through a clip
// of several rectangles, as a frame's repaint is: as rectangles, or the same
// rectangles made into a path, under which the tint is drawn by juce.
juce::Image paintThroughClip (PhasoscopeEditor::ImageComponent& component, juce::Image::PixelFormat format, float scale, bool asPath)
{
    juce::Image window (format, (int) (120 * scale), (int) (110 * scale), true, juce::SoftwareImageType());
    juce::Graphics g (window);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040), 0.0f, 0.0f, juce::Colour (0xffd0a060), 120.0f, 110.0f, false));
    g.fillAll();
    // The first two rectangles overlap, and the third cuts a hole inside the second. The clip
    // reaches x = 110, past the component's right edge at 103, so the edge of the picture is
    // tested too.
    juce::RectangleList<int> clip ({ 10, 8, 60, 40 });
    clip.add ({ 40, 30, 70, 70 });
    clip.subtract ({ 50, 50, 9, 7 });
    if (asPath)
        g.reduceClipRegion (clip.toPath());
    else
        g.reduceClipRegion (clip);
    // The origin moves only after the clip is set, which keeps the clip in window coordinates.
    g.setOrigin (component.getPosition());
    component.paintEntireComponent (g, false);
    return window;
}
} // namespace

TEST_F (ImageComponentFixture, TintsStraightIntoTheWindowAsJuceDrawsTheTintedPicture)
{
    const auto picture = makeScopePicture();
    PhasoscopeEditor::ImageComponent scope (&picture);
    scope.setLookAndFeel (&lookAndFeel);
    scope.setBounds (7, 5, 96, 96);
    const auto themeAccent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    // The translucent accent makes the tint's own alpha multiply with the coverage, a case the
    // opaque one cannot reach.
    for (auto accent : { themeAccent, themeAccent.withAlpha ((juce::uint8) 140) })
        for (float scale : { 1.0f, 2.0f })
            for (auto format : { juce::Image::ARGB, juce::Image::RGB })
            {
                // A colour set on the component itself takes precedence over the look-and-feel's
                // in findColour.
                scope.setColour (LookAndFeel_KR::accentColourId, accent);
                SCOPED_TRACE (juce::String ("scale ") + juce::String (scale) + (format == juce::Image::RGB ? ", RGB window" : ", ARGB window")
                              + (accent.isOpaque() ? ", opaque accent" : ", translucent accent"));
                const auto straight = paintThroughClip (scope, format, scale, false);
                const auto byJuce = paintThroughClip (scope, format, scale, true);
                // No tolerance is allowed: a frame may repaint part of the picture either way, and
                // any rounding difference would leave a visible seam.
                EXPECT_EQ (krtest::largestChannelDifference (straight, byJuce, false), 0);
            }
    scope.setLookAndFeel (nullptr);
}
