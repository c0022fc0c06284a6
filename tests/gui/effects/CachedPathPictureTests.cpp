#include <gui/effects/CachedPathPicture.h>

#include <gtest/gtest.h>

namespace
{
// A knob's value arc as a filled outline, with a vertical gradient over it.
struct Arc
{
    Arc()
    {
        juce::Path centre;
        centre.addCentredArc (30.0f, 30.0f, 22.0f, 22.0f, 0.0f, -2.4f, 1.1f, true);
        juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, centre);
    }
    juce::Path outline;
    juce::ColourGradient fill { juce::Colour (0xffd0e0a0), 0.0f, 8.0f, juce::Colour (0xff507020), 0.0f, 52.0f, false };
};

enum class Way
{
    juceFill,       // the reference: the path filled by juce in the scaled context
    draw,           // CachedPathPicture::draw
    stretchedPicture // a one-pixel-per-unit picture drawn at the origin
};

juce::Image paint (Way way, juce::Component& holder, const Arc& arc, float scale, juce::Point<int> origin, juce::MemoryBlock& work)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (80 * scale), juce::roundToInt (80 * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff141810));
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setOrigin (origin);
    static const juce::Identifier name ("testArc");
    switch (way)
    {
        case Way::juceFill:
            g.setGradientFill (arc.fill);
            g.fillPath (arc.outline);
            break;
        case Way::draw:
            CachedPathPicture::draw (g, holder, name, arc.outline, arc.fill, 60, 60, 0, work);
            break;
        case Way::stretchedPicture:
            g.drawImageAt (CachedPathPicture::get (holder, name, arc.outline, arc.fill, 60, 60, 0, work), 0, 0);
            break;
    }
    return image;
}

int maxChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
        }
    return largest;
}
} // namespace

TEST (CachedPathPicture, DrawsAtTheContextsPixelScale)
{
    // Made at the context's pixels, the picture matches juce's own fill of the
    // path up to the rounding of blending it in two steps; a one-unit picture
    // stretched to the scale blurs the arc's edges far beyond that.
    struct Case
    {
        float scale;
        juce::Point<int> origin;
        bool stretchingShows; // at scale 1 both ways are the same picture
    } cases[] = {
        { 1.0f, { 3, 5 }, false },
        { 1.5f, { 0, 0 }, true },
        { 1.5f, { 2, 4 }, true },
        { 2.0f, { 3, 7 }, true },
        { 3.0f, { 1, 0 }, true },
    };
    for (const auto& c : cases)
    {
        Arc arc;
        juce::Component drawn, stretched;
        juce::MemoryBlock work;
        const auto reference = paint (Way::juceFill, drawn, arc, c.scale, c.origin, work);
        EXPECT_LE (maxChannelDifference (paint (Way::draw, drawn, arc, c.scale, c.origin, work), reference), 2) << c.scale;
        const int stretchedDifference = maxChannelDifference (paint (Way::stretchedPicture, stretched, arc, c.scale, c.origin, work), reference);
        if (c.stretchingShows)
            EXPECT_GT (stretchedDifference, 20) << c.scale;
    }
}

TEST (CachedPathPicture, KeepsOnePictureForTheScaleItLastDrewAt)
{
    Arc arc;
    juce::Component holder;
    juce::MemoryBlock work;
    struct Step
    {
        const char* why;
        float scale;
        int made;
    } steps[] = {
        { "the first paint makes one", 2.0f, 1 },
        { "the same scale again makes none", 2.0f, 0 },
        { "another scale makes one", 1.5f, 1 },
        { "and keeps it", 1.5f, 0 },
        { "back at 1 makes one", 1.0f, 1 },
        { "and keeps it", 1.0f, 0 },
    };
    for (const auto& step : steps)
    {
        const int before = CachedPathPicture::getMadeCount();
        paint (Way::draw, holder, arc, step.scale, {}, work);
        EXPECT_EQ (CachedPathPicture::getMadeCount() - before, step.made) << step.why;
    }
}
