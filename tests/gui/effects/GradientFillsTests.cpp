#include <gui/effects/GradientFills.h>

#include <gtest/gtest.h>

namespace
{
// The fill painted by juce itself and by fillRectWithGradient into two images
// of the same kind; each case names where its probes look.
juce::Image paint (bool ours, const juce::ColourGradient& gradient, juce::Rectangle<int> area, juce::Image::PixelFormat format,
                   float scale, juce::Rectangle<int> clip)
{
    juce::Image image (format, juce::roundToInt (160 * scale), juce::roundToInt (90 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (juce::Colour (0xff102030));
    if (! clip.isEmpty())
        g.reduceClipRegion (clip);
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

juce::ColourGradient vertical (juce::Rectangle<int> area)
{
    juce::ColourGradient gradient (juce::Colour (0xff202020), 0.0f, (float) area.getY(), juce::Colour (0xff181818), 0.0f, (float) area.getBottom(), false);
    gradient.addColour (0.5, juce::Colour (0xff60a030));
    return gradient;
}

juce::ColourGradient centredRadial (juce::Rectangle<int> area, juce::uint8 alpha = 255)
{
    const auto c = area.toFloat().getCentre();
    return juce::ColourGradient (juce::Colour (0xff80a0c0).withAlpha (alpha), c.x, c.y,
                                 juce::Colour (0xff302010).withAlpha (alpha), (float) area.getRight(), (float) area.getBottom(), true);
}
} // namespace

TEST (GradientFills, PaintExactlyWhatJucePaints)
{
    const juce::Rectangle<int> even (10, 6, 140, 76), odd (11, 5, 137, 77);
    struct Case
    {
        const char* why;
        juce::ColourGradient gradient;
        juce::Rectangle<int> area;
        juce::Image::PixelFormat format;
        float scale;
        juce::Rectangle<int> clip;
    } cases[] = {
        { "vertical, three colours, ARGB", vertical (even), even, juce::Image::ARGB, 1.0f, {} },
        { "vertical into RGB", vertical (odd), odd, juce::Image::RGB, 1.0f, {} },
        { "centred radial, even size", centredRadial (even), even, juce::Image::RGB, 1.0f, {} },
        { "centred radial, odd size", centredRadial (odd), odd, juce::Image::ARGB, 1.0f, {} },
        { "centred radial under a clip over most of it", centredRadial (even), even, juce::Image::RGB, 1.0f, { 0, 0, 120, 90 } },
        { "a small clip: juce paints it", centredRadial (even), even, juce::Image::RGB, 1.0f, { 30, 20, 10, 10 } },
        { "translucent colours: juce paints them", centredRadial (even, 128), even, juce::Image::ARGB, 1.0f, {} },
        { "scale 2: juce paints it", centredRadial (even), even, juce::Image::ARGB, 2.0f, {} },
        { "an off-centre radial: juce paints it", juce::ColourGradient (juce::Colours::white, 30.0f, 20.0f, juce::Colours::black, 90.0f, 70.0f, true), even, juce::Image::RGB, 1.0f, {} },
        { "a diagonal linear: juce paints it", juce::ColourGradient (juce::Colours::white, 10.0f, 6.0f, juce::Colours::black, 150.0f, 82.0f, false), even, juce::Image::ARGB, 1.0f, {} },
    };
    for (auto& c : cases)
    {
        const auto expected = paint (false, c.gradient, c.area, c.format, c.scale, c.clip);
        const auto actual = paint (true, c.gradient, c.area, c.format, c.scale, c.clip);
        // Corners, the centre and its neighbours, the mirrored pairs of each
        // quadrant, points along the middle row and column, and outside.
        std::vector<juce::Point<int>> points;
        const auto a = c.area;
        for (int x : { a.getX(), a.getX() + 1, a.getCentreX() - 1, a.getCentreX(), a.getCentreX() + 1, a.getRight() - 2, a.getRight() - 1 })
            for (int y : { a.getY(), a.getY() + 1, a.getCentreY() - 1, a.getCentreY(), a.getCentreY() + 1, a.getBottom() - 2, a.getBottom() - 1 })
                points.push_back ({ x, y });
        for (int i = 0; i < 20; ++i)
        {
            points.push_back ({ a.getX() + i * a.getWidth() / 20, a.getCentreY() + 7 });
            points.push_back ({ a.getCentreX() - 5, a.getY() + i * a.getHeight() / 20 });
        }
        points.push_back ({ 2, 2 });
        points.push_back ({ 155, 88 });
        for (auto p : points)
        {
            const int x = juce::roundToInt ((float) p.x * c.scale), y = juce::roundToInt ((float) p.y * c.scale);
            EXPECT_EQ (actual.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << c.why << " at " << p.toString();
        }
    }
}

TEST (GradientFills, LeaveTheGraphicsStateAsTheyFoundIt)
{
    // The shortcuts draw images and rows; a later image drawn with the
    // caller's colour must keep that colour's opacity.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Image dot (juce::Image::ARGB, 1, 1, true);
    dot.setPixelAt (0, 0, juce::Colours::white);
    juce::Graphics g (image);
    const juce::Rectangle<int> area (0, 0, 30, 30);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    fillRectWithGradient (g, centredRadial (area), area);
    g.drawImageAt (dot, 35, 35);
    EXPECT_NEAR (image.getPixelAt (35, 35).getAlpha(), 128, 1);
}
