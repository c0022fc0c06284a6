#include <gui/effects/CachedDropShadow.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

namespace
{
juce::Path notchedOutline (float width)
{
    juce::Path outline;
    outline.startNewSubPath (0.0f, 0.0f);
    outline.lineTo (width, 0.0f);
    outline.lineTo (width, 30.0f);
    outline.lineTo (width * 0.6f, 30.0f);
    outline.cubicTo (width * 0.55f, 30.0f, width * 0.55f, 45.0f, width * 0.5f, 45.0f);
    outline.lineTo (0.0f, 45.0f);
    outline.closeSubPath();
    return outline;
}

juce::Image drawWith (const std::function<void (juce::Graphics&)>& paint, int w = 240, int h = 110)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

// Points in the shadow's core, on its soft edge, in its far fade, beside the
// notch and outside it.
const juce::Point<int> probes[] = { { 60, 50 }, { 20, 50 }, { 120, 60 }, { 200, 38 }, { 150, 44 }, { 60, 80 }, { 235, 100 }, { 5, 105 }, { 130, 52 } };
} // namespace

TEST (CachedDropShadow, DrawsWhatJuceDrawsWithTheWholeShadowInTheClip)
{
    const juce::DropShadow shadow (juce::Colours::black.withAlpha ((juce::uint8) 178), 12, { 0, 9 });
    const auto path = notchedOutline (200.0f);
    const auto expected = drawWith ([&] (juce::Graphics& g) { shadow.drawForPath (g, path); });
    CachedDropShadow cached (shadow);
    const auto first = drawWith ([&] (juce::Graphics& g) { cached.drawForPath (g, path); });
    const auto second = drawWith ([&] (juce::Graphics& g) { cached.drawForPath (g, path); });
    for (auto p : probes)
    {
        EXPECT_EQ (first.getPixelAt (p.x, p.y).getARGB(), expected.getPixelAt (p.x, p.y).getARGB()) << p.toString();
        EXPECT_EQ (second.getPixelAt (p.x, p.y).getARGB(), expected.getPixelAt (p.x, p.y).getARGB()) << p.toString();
    }
    EXPECT_GT (expected.getPixelAt (60, 50).getAlpha(), 100) << "the probes reach into the shadow";
    EXPECT_EQ (cached.getMaskCount(), 1) << "the second draw reuses the mask";
}

TEST (CachedDropShadow, FollowsEveryChangeOfPathColourOrShape)
{
    const juce::DropShadow shadow (juce::Colours::black.withAlpha ((juce::uint8) 178), 12, { 0, 9 });
    CachedDropShadow cached (shadow);
    drawWith ([&] (juce::Graphics& g) { cached.drawForPath (g, notchedOutline (200.0f)); });

    struct Case
    {
        const char* why;
        juce::DropShadow shadow;
        juce::Path path;
        int masks; // masks blurred after the step
    } cases[] = {
        { "a wider outline moves the notch", shadow, notchedOutline (230.0f), 2 },
        { "a new colour keeps the mask", juce::DropShadow (juce::Colour (0xc0203040), 12, { 0, 9 }), notchedOutline (230.0f), 2 },
        { "a new radius blurs again", juce::DropShadow (juce::Colour (0xc0203040), 6, { 0, 9 }), notchedOutline (230.0f), 3 },
        { "a new offset blurs again", juce::DropShadow (juce::Colour (0xc0203040), 6, { 4, 2 }), notchedOutline (230.0f), 4 },
        { "the first outline again", shadow, notchedOutline (200.0f), 5 },
    };
    for (auto& c : cases)
    {
        cached.setShadow (c.shadow);
        const auto actual = drawWith ([&] (juce::Graphics& g) { cached.drawForPath (g, c.path); });
        const auto expected = drawWith ([&] (juce::Graphics& g) { c.shadow.drawForPath (g, c.path); });
        for (auto p : probes)
            EXPECT_EQ (actual.getPixelAt (p.x, p.y).getARGB(), expected.getPixelAt (p.x, p.y).getARGB()) << c.why << " at " << p.toString();
        EXPECT_EQ (cached.getMaskCount(), c.masks) << c.why;
    }
}

TEST (CachedDropShadow, ASmallClipGetsTheFullShadowCutToIt)
{
    // juce blurs a mask cut to the clip, which shades the clip's edges
    // differently; the cached shadow keeps the unclipped picture.
    const juce::DropShadow shadow (juce::Colours::black, 12, {});
    const auto path = notchedOutline (200.0f);
    const auto whole = drawWith ([&] (juce::Graphics& g) { shadow.drawForPath (g, path); });
    CachedDropShadow cached (shadow);
    const auto clipped = drawWith ([&] (juce::Graphics& g) {
        g.reduceClipRegion (100, 40, 30, 20);
        cached.drawForPath (g, path);
    });
    EXPECT_EQ (clipped.getPixelAt (110, 50).getARGB(), whole.getPixelAt (110, 50).getARGB());
    EXPECT_EQ (clipped.getPixelAt (129, 59).getARGB(), whole.getPixelAt (129, 59).getARGB());
    EXPECT_EQ (clipped.getPixelAt (90, 50).getAlpha(), 0) << "nothing outside the clip";
}

TEST (CachedDropShadow, EmptyPathsAndNoRadiusDrawNothing)
{
    CachedDropShadow none (juce::DropShadow (juce::Colours::black, 0, {}));
    const auto a = drawWith ([&] (juce::Graphics& g) { none.drawForPath (g, notchedOutline (200.0f)); });
    EXPECT_TRUE (krtest::isOneColour (a));
    CachedDropShadow empty (juce::DropShadow (juce::Colours::black, 5, {}));
    const auto b = drawWith ([&] (juce::Graphics& g) { empty.drawForPath (g, juce::Path()); });
    EXPECT_TRUE (krtest::isOneColour (b));
}

namespace
{
/** The largest difference in any premultiplied channel between two images
    of one size, over a grid of every second pixel (a shadow has no text to
    differ). Premultiplied, as the image stores them: a faint pixel's
    unpremultiplied colour jumps with each level of its alpha. */
int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2)
        {
            const auto p = a.getPixelAt (x, y).getPixelARGB(), q = b.getPixelAt (x, y).getPixelARGB();
            for (auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                largest = std::max (largest, std::abs (d));
        }
    return largest;
}
} // namespace

TEST (CachedDropShadow, UnderAScaleDrawsWhatJuceStretchesFromItsMask)
{
    // juce blurs the mask at 1x and stretches it to the device pixels; the
    // cached picture is that stretch made once. Origins whose device position
    // is whole, and ones that put the mask between device pixels. The colour
    // is blended into the picture first and the picture over the image, where
    // juce blends the colour at each pixel's level: a level or two of
    // rounding apart.
    const juce::DropShadow shadow (juce::Colour (0xb2102030), 12, { 0, 9 });
    const auto path = notchedOutline (200.0f);
    struct Case
    {
        float scale;
        juce::Point<float> origin;
        int tolerance;
    } cases[] = {
        { 1.5f, {}, 2 },              { 2.0f, {}, 2 },          { 1.25f, { 4.0f, 8.0f }, 2 }, { 3.0f, { 1.0f, 2.0f }, 2 },
        { 1.5f, { 2.0f, 6.0f }, 2 },  { 1.75f, { 4.0f, 0.0f }, 2 },
        // The context's origin itself between device pixels: the picture is
        // blitted with a sub-pixel shift, a second resampling.
        { 1.5f, { 1.0f, 3.0f }, 3 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE ("x" + juce::String (c.scale) + " at " + c.origin.toString());
        CachedDropShadow cached (shadow);
        const auto draw = [&] (const std::function<void (juce::Graphics&)>& paint)
        {
            return krtest::paintToImage (240, 110, c.scale, [&] (juce::Graphics& g) {
                g.addTransform (juce::AffineTransform::translation (c.origin));
                paint (g);
            });
        };
        const auto expected = draw ([&] (juce::Graphics& g) { shadow.drawForPath (g, path); });
        const auto first = draw ([&] (juce::Graphics& g) { cached.drawForPath (g, path); });
        const auto second = draw ([&] (juce::Graphics& g) { cached.drawForPath (g, path); });
        EXPECT_LE (largestChannelDifference (first, expected), c.tolerance);
        EXPECT_LE (largestChannelDifference (second, expected), c.tolerance);
        EXPECT_GT (krtest::probe (expected, 60.0f + c.origin.x, 50.0f + c.origin.y, c.scale).getAlpha(), 100) << "the shadow is in the image";
        EXPECT_EQ (cached.getMaskCount(), 1);
        EXPECT_EQ (cached.getPictureCount(), 1) << "the second draw blits the same picture";
    }
}

TEST (CachedDropShadow, ANewScaleColourOrPathMakesANewPicture)
{
    const juce::DropShadow shadow (juce::Colours::black.withAlpha ((juce::uint8) 178), 12, { 0, 9 });
    CachedDropShadow cached (shadow);
    struct Case
    {
        const char* why;
        float scale;
        juce::Colour colour;
        float width;
        int masks, pictures; // counts after the step
    } cases[] = {
        { "scale 2", 2.0f, shadow.colour, 200.0f, 1, 1 },
        { "scale 1 draws the mask itself", 1.0f, shadow.colour, 200.0f, 1, 1 },
        { "scale 1.5 needs its own picture", 1.5f, shadow.colour, 200.0f, 1, 2 },
        { "a new colour keeps the mask", 1.5f, juce::Colour (0xc0402010), 200.0f, 1, 3 },
        { "a wider path blurs a new mask", 1.5f, juce::Colour (0xc0402010), 230.0f, 2, 4 },
        { "back to scale 2", 2.0f, juce::Colour (0xc0402010), 230.0f, 2, 5 },
    };
    for (auto& c : cases)
    {
        const juce::DropShadow now (c.colour, 12, { 0, 9 });
        cached.setShadow (now);
        const auto path = notchedOutline (c.width);
        const auto actual = krtest::paintToImage (240, 110, c.scale, [&] (juce::Graphics& g) { cached.drawForPath (g, path); });
        const auto expected = krtest::paintToImage (240, 110, c.scale, [&] (juce::Graphics& g) { now.drawForPath (g, path); });
        EXPECT_LE (largestChannelDifference (actual, expected), 2) << c.why;
        EXPECT_EQ (cached.getMaskCount(), c.masks) << c.why;
        EXPECT_EQ (cached.getPictureCount(), c.pictures) << c.why;
    }
}
