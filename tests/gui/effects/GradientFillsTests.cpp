/*
 * Checks fillRectWithGradient against juce's own gradient fill, pixel by pixel, and checks that it
 * leaves the graphics context usable afterwards. The first test paints each case twice through one
 * helper, which sets up the same image, transform and clip both times and differs only in the fill
 * call, then compares the two images. The gradient helpers derive their end points from the filled
 * rectangle, so a gradient and its area have to be built from the same rectangle to count as
 * vertical or centred. The second test draws with the caller's state after the fills and probes
 * single pixels.
 */
#include <gui/effects/GradientFills.h>

#include <gtest/gtest.h>

namespace
{
// How the graphics context is set up before the fill: a device transform (a
// HiDPI scale, a cached component image, a child's origin at an odd place),
// then a clip in user space and an optional hole in it.
struct Context
{
    // Applied before the clip, so the clip and the hole are in user units: at scale 2.5 a clip of
    // 130 by 90 covers 325 by 225 device pixels.
    juce::AffineTransform transform;
    // An empty rectangle stands for no clip or no hole, which is what a case gets by leaving them
    // out.
    juce::Rectangle<int> clip, hole;
};

// The fill painted by juce itself (setGradientFill + fillRect) or by
// fillRectWithGradient into an image of the given kind over a dark fill.
juce::Image paint (bool ours, const juce::ColourGradient& gradient, juce::Rectangle<int> area, juce::Image::PixelFormat format,
                   const Context& context)
{
    // A software image, so both fills go through juce's software renderer and their pixels can be
    // compared exactly.
    juce::Image image (format, 420, 300, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // Filled before the transform and the clip are set, so the whole image has a known background
    // and a fill that strays outside its area or clip shows up as a difference.
    g.fillAll (juce::Colour (0xff102030));
    g.addTransform (context.transform);
    // The guard matters: reducing the clip to an empty rectangle would leave nothing to paint, and
    // both images would match without testing anything.
    if (! context.clip.isEmpty())
        g.reduceClipRegion (context.clip);
    if (! context.hole.isEmpty())
        g.excludeClipRegion (context.hole);
    if (ours)
    {
        fillRectWithGradient (g, gradient, area);
    }
    else
    {
        g.setGradientFill (gradient);
        g.fillRect (area);
    }
    return image;
}

struct Difference
{
    // The worst channel decides whether a case passes; the number of differing pixels only goes
    // into the failure message.
    int maxChannel = 0, pixels = 0;
};

// Walks the size of the first image, so both must have the same size, as the images from paint()
// do.
Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int channel = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                            std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            d.maxChannel = juce::jmax (d.maxChannel, channel);
            d.pixels += channel > 0 ? 1 : 0;
        }
    return d;
}

// Both end points have x = 0, so the colour depends on y alone. For the area (10, 6, 140, 76) it
// runs from y = 6 to y = 82, with the added middle colour at y = 44.
juce::ColourGradient vertical (juce::Rectangle<int> area)
{
    juce::ColourGradient gradient (juce::Colour (0xff202020), 0.0f, (float) area.getY(), juce::Colour (0xff181818), 0.0f, (float) area.getBottom(), false);
    gradient.addColour (0.5, juce::Colour (0xff60a030));
    return gradient;
}

// The second point is the bottom right corner, so the radius is half the diagonal and the last
// colour is reached just at the corners. For the area (10, 6, 140, 76) the centre is (80, 44) and
// the radius about 79.7. An odd size puts the centre on a half: 137 by 77 at (11, 5) gives (79.5,
// 43.5).
juce::ColourGradient centredRadial (juce::Rectangle<int> area, juce::uint8 alpha = 255)
{
    const auto c = area.toFloat().getCentre();
    return juce::ColourGradient (juce::Colour (0xff80a0c0).withAlpha (alpha), c.x, c.y,
                                 juce::Colour (0xff302010).withAlpha (alpha), (float) area.getRight(), (float) area.getBottom(), true);
}

// The offset is scaled too: scale (1.5f, 7.0f, 3.0f) moves the origin to the device position
// (10.5, 4.5).
juce::AffineTransform scale (float s, float x = 0.0f, float y = 0.0f)
{
    // A child's origin in user space, then the scale, as a component paint does.
    return juce::AffineTransform::translation (x, y).scaled (s);
}
} // namespace

TEST (GradientFills, PaintWhatJucePaintsAtAnyScale)
{
    // The odd values make edges fall inside device pixels under fractional scales: x = 11 lands on
    // 16.5 at scale 1.5. The third rectangle is taller than it is wide, so the radial is also
    // tried with its longer side upright.
    const juce::Rectangle<int> even (10, 6, 140, 76), odd (11, 5, 137, 77), tall (3, 4, 61, 131);
    struct Case
    {
        const char* why;
        juce::ColourGradient gradient;
        juce::Rectangle<int> area;
        juce::Image::PixelFormat format;
        Context context;
        // 0 demands identical pixels. The cases with 1 are opaque centred radials under a scale,
        // where each channel may be one level off.
        int allowed; // the largest channel difference allowed anywhere
    } cases[] = {
        { "vertical, three colours, ARGB", vertical (even), even, juce::Image::ARGB, {}, 0 },
        { "vertical into RGB", vertical (odd), odd, juce::Image::RGB, {}, 0 },
        { "vertical at scale 2", vertical (even), even, juce::Image::ARGB, { scale (2.0f) }, 0 },
        { "vertical at scale 1.5, odd size, odd origin", vertical (odd), odd, juce::Image::RGB, { scale (1.5f, 7.0f, 3.0f) }, 0 },
        { "vertical at scale 1.25, device edges inside pixels", vertical (tall), tall, juce::Image::ARGB, { scale (1.25f, 1.0f, 1.0f) }, 0 },
        { "vertical at scale 2.5 under a clip with a hole", vertical (even), even, juce::Image::RGB, { scale (2.5f), { 0, 0, 130, 90 }, { 40, 30, 20, 15 } }, 0 },
        { "vertical, x and y scaled apart", vertical (odd), odd, juce::Image::ARGB, { juce::AffineTransform::scale (2.0f, 1.5f) }, 0 },
        { "centred radial, even size", centredRadial (even), even, juce::Image::RGB, {}, 0 },
        { "centred radial, odd size", centredRadial (odd), odd, juce::Image::ARGB, {}, 0 },
        { "centred radial under a clip over most of it", centredRadial (even), even, juce::Image::RGB, { {}, { 0, 0, 120, 90 } }, 0 },
        { "centred radial under a clip with a hole", centredRadial (even), even, juce::Image::RGB, { {}, {}, { 30, 20, 17, 9 } }, 0 },
        { "centred radial at scale 2", centredRadial (even), even, juce::Image::ARGB, { scale (2.0f) }, 1 },
        { "centred radial at scale 2, odd size, odd origin", centredRadial (odd), odd, juce::Image::RGB, { scale (2.0f, 5.0f, 9.0f) }, 1 },
        { "centred radial at scale 1.5, even size", centredRadial (even), even, juce::Image::ARGB, { scale (1.5f) }, 1 },
        { "centred radial at scale 1.5, odd size: edges inside pixels", centredRadial (odd), odd, juce::Image::RGB, { scale (1.5f) }, 1 },
        { "centred radial at scale 1.5, odd origin: edges inside pixels", centredRadial (even), even, juce::Image::RGB, { scale (1.5f, 1.0f, 0.0f) }, 1 },
        { "centred radial at scale 1.25, tall", centredRadial (tall), tall, juce::Image::ARGB, { scale (1.25f, 1.0f, 0.0f) }, 1 },
        { "centred radial at scale 3, under a clip with a hole", centredRadial (even), even, juce::Image::RGB, { scale (3.0f), { 0, 0, 110, 90 }, { 50, 40, 9, 9 } }, 1 },
        { "centred radial, x and y scaled apart", centredRadial (even), even, juce::Image::RGB, { juce::AffineTransform::scale (2.0f, 1.5f) }, 1 },
        { "vertical under a small clip", vertical (odd), odd, juce::Image::RGB, { scale (1.5f), { 30, 20, 10, 10 } }, 0 },
        { "vertical with the clip outside it", vertical (odd), odd, juce::Image::ARGB, { scale (2.0f), { 0, 100, 10, 10 } }, 0 },
        { "a radial under a small clip: juce paints it", centredRadial (even), even, juce::Image::RGB, { scale (2.0f), { 30, 20, 10, 10 } }, 0 },
        { "translucent colours: juce paints them", centredRadial (even, 128), even, juce::Image::ARGB, { scale (2.0f) }, 0 },
        { "rotated: juce paints it", centredRadial (even), even, juce::Image::ARGB, { juce::AffineTransform::rotation (0.3f).translated (60.0f, 0.0f) }, 0 },
        { "an off-centre radial: juce paints it", juce::ColourGradient (juce::Colours::white, 30.0f, 20.0f, juce::Colours::black, 90.0f, 70.0f, true), even, juce::Image::RGB, { scale (1.5f) }, 0 },
        { "a diagonal linear: juce paints it", juce::ColourGradient (juce::Colours::white, 10.0f, 6.0f, juce::Colours::black, 150.0f, 82.0f, false), even, juce::Image::ARGB, { scale (2.0f) }, 0 },
    };
    for (auto& c : cases)
    {
        // Both calls get the same context, so rounding of edges and clips by the transform applies
        // to both images alike.
        const auto expected = paint (false, c.gradient, c.area, c.format, c.context);
        const auto actual = paint (true, c.gradient, c.area, c.format, c.context);
        const auto d = compare (actual, expected);
        EXPECT_LE (d.maxChannel, c.allowed) << c.why << " (" << d.pixels << " pixels differ)";
    }
}

// Runs all eight combinations of hole, saved state and scale, each on a fresh image. The probes
// lie outside the filled 30 by 30 area, where the image is still clear, so their alpha comes from
// the later drawing alone.
TEST (GradientFills, LeaveTheGraphicsStateAsTheyFoundIt)
{
    // The shortcuts write rows and quadrants straight into the image, or (under
    // a clip with a hole) draw them in device space. Afterwards an image drawn
    // with the caller's colour keeps that colour's opacity, and a fill lands
    // where the caller's transform puts it, also when the caller had saved a
    // state just before (juce::Graphics makes that save only on the next change).
    for (bool hole : { false, true })
        for (bool callerSaved : { false, true })
            for (float s : { 1.0f, 2.0f })
            {
                juce::Image image (juce::Image::ARGB, 80, 80, true);
                juce::Image dot (juce::Image::ARGB, 1, 1, true);
                dot.setPixelAt (0, 0, juce::Colours::white);
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (s));
                // Lies inside the filled area, so the fills have to work around it, while the
                // later probes stay clear of it.
                if (hole)
                    g.excludeClipRegion ({ 10, 10, 3, 3 });
                const juce::Rectangle<int> area (0, 0, 30, 30);
                // Set before the optional save, so restoring the state brings this colour back and
                // the same checks hold with and without the save.
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                if (callerSaved)
                    g.saveState();
                // Both kinds of gradient are filled before anything is checked, so a state change
                // left behind by either one can show in the probes.
                fillRectWithGradient (g, centredRadial (area), area);
                fillRectWithGradient (g, vertical (area), area);
                if (callerSaved)
                    g.restoreState();
                const auto why = juce::String (hole ? "hole, " : "") + (callerSaved ? "saved, " : "") + "scale " + juce::String (s);
                g.drawImageAt (dot, 35, 35);
                // A white, opaque dot drawn at half opacity onto clear pixels leaves an alpha of
                // about 128; the tolerance of 1 takes up rounding. At scale 2 the dot starts at
                // device pixel (70, 70).
                EXPECT_NEAR (image.getPixelAt ((int) (35 * s), (int) (35 * s)).getAlpha(), 128, 1) << why;
                g.setColour (juce::Colours::red);
                g.fillRect (36, 30, 2, 2);
                // The probe is the rectangle's last user unit, (37, 31). At scale 2 the rectangle
                // covers device x 72 to 75 and y 60 to 63, and the probe reads (74, 62).
                EXPECT_EQ (image.getPixelAt ((int) (37 * s), (int) (31 * s)).getARGB(), juce::Colours::red.getARGB()) << why;
                // Two user units further right, past the rectangle's edge: x = 39 at scale 1 and x
                // = 78 at scale 2, still inside the 80 pixel image. A fill drawn too large or too
                // far right would colour it.
                EXPECT_EQ (image.getPixelAt ((int) (37 * s) + 2 * (int) s, (int) (31 * s)).getAlpha(), 0) << why << ": only the rectangle";
            }
}
