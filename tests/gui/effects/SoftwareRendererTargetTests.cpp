/*
 * Draws the same picture twice over the same background, once through SoftwareRendererTarget and
 * once with juce's own drawImageTransformed, and demands a difference of zero. A table of contexts
 * says for each case whether the blit must take it or turn it down; after a refusal juce draws
 * instead, so the pixels must match either way. One test reads the target's clip and offset
 * directly, and another repeats the table with an opaque picture.
 */
#include <gui/effects/SoftwareRendererTarget.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

namespace
{
// A picture with every kind of pixel: opaque, translucent and transparent
// ones in an ARGB picture, seeded noise in an RGB one.
juce::Image makeSource (juce::Image::PixelFormat format)
{
    // The fixed seed gives the same picture for each call with the same format, so a failure can
    // be repeated.
    juce::Image image (format, 37, 23, true, juce::SoftwareImageType());
    juce::Random random (11);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Columns run in groups of five: x = 0, 5, 10 are transparent, x = 1, 6, 11 opaque,
            // and the other three draw a random alpha. Both extremes thus occur in each row
            // whatever the generator gives.
            const auto alpha = (juce::uint8) (x % 5 == 0 ? 0 : (x % 5 == 1 ? 255 : random.nextInt (256)));
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                  (juce::uint8) random.nextInt (256), alpha));
        }
    return image;
}

// The context before the draw: a device transform (a scale, a child's
// origin), a clip made of several rectangles, the colour and quality.
struct Context
{
    juce::AffineTransform device;
    juce::Rectangle<int> clip, hole;
    juce::Colour colour = juce::Colours::black;
    bool lowQuality = false;
    bool pathClip = false;
};

juce::Image paint (bool ours, juce::Image::PixelFormat targetFormat, const juce::Image& source, const juce::AffineTransform& transform,
                   const Context& context, bool* drawnDirectly = nullptr)
{
    juce::Image image (targetFormat, 120, 90, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // The background is drawn before the transform and the clip are set, so it fills all 120 x 90
    // pixels. Blending errors and writes outside the clip show up against it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff204060), 0.0f, 0.0f, juce::Colour (0xffc08040), 120.0f, 90.0f, false));
    g.fillAll();
    g.addTransform (context.device);
    // The clip follows the transform and is moved and scaled by it: under a scale of 2, { 1, 1,
    // 50, 40 } becomes { 2, 2, 100, 80 } in device pixels.
    g.reduceClipRegion (context.clip);
    if (! context.hole.isEmpty())
        g.excludeClipRegion (context.hole);
    if (context.pathClip)
    {
        juce::Path diamond;
        diamond.addTriangle (0.0f, 0.0f, 60.0f, 10.0f, 10.0f, 60.0f);
        g.reduceClipRegion (diamond);
    }
    g.setColour (context.colour);
    if (context.lowQuality)
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    if (ours)
    {
        // The target is made only once transform, clip, colour and quality are set on g, since the
        // answer depends on all four.
        const bool direct = SoftwareRendererTarget (g).blitImage (source, transform);
        if (drawnDirectly != nullptr)
            *drawnDirectly = direct;
        // A refused blit must leave the image untouched: juce now draws over it, and translucent
        // pixels blended twice would differ from the reference.
        if (! direct)
            g.drawImageTransformed (source, transform);
    }
    else
    {
        g.drawImageTransformed (source, transform);
    }
    return image;
}

struct BlitCase
{
    const char* name;
    Context context;
    juce::AffineTransform transform;
    bool direct; // whether juce copies the picture pixel for pixel here
};

// The picture's transform applies first, the device transform second. In the second case 4 + 7 and
// 3 + 5 put the picture at (11, 8); in the fourth, scaling by 0.5 and then 2 gives size 1 and the
// move (3, 2) becomes (6, 4), so pixels still map one to one.
const BlitCase blitCases[] = {
    { "at the origin", { {}, { 0, 0, 120, 90 } }, {}, true },
    { "moved by whole pixels, clip with a hole", { juce::AffineTransform::translation (7, 5), { 3, 2, 80, 60 }, { 10, 8, 9, 6 } },
      juce::AffineTransform::translation (4, 3), true },
    { "off the image's edges", { juce::AffineTransform::translation (100, -10), { -20, -20, 200, 200 } }, {}, true },
    { "drawn back at half size under a scale of 2", { juce::AffineTransform::scale (2.0f), { 1, 1, 50, 40 }, { 6, 6, 5, 5 } },
      juce::AffineTransform::scale (0.5f).translated (3.0f, 2.0f), true },
    { "a tenth of a pixel off, rounded as juce rounds", { juce::AffineTransform::translation (0.1f, 0.06f), { 0, 0, 120, 90 } }, {}, true },
    { "half a pixel off at low quality", { juce::AffineTransform::translation (0.5f, 1.5f), { 0, 0, 120, 90 }, {}, juce::Colours::black, true },
      {}, true },
    { "half a pixel off: juce filters", { juce::AffineTransform::translation (0.5f, 0.0f), { 0, 0, 120, 90 } }, {}, false },
    { "stretched: juce resamples", { {}, { 0, 0, 120, 90 } }, juce::AffineTransform::scale (1.01f), false },
    { "a path clip", { {}, { 0, 0, 120, 90 }, {}, juce::Colours::black, false, true }, {}, false },
    { "a translucent colour", { {}, { 0, 0, 120, 90 }, {}, juce::Colours::black.withAlpha (0.5f) }, {}, false },
};
} // namespace

TEST (SoftwareRendererTarget, BlitsPicturesAsJuceDrawsThem)
{
    for (const auto& c : blitCases)
        for (auto sourceFormat : { juce::Image::RGB, juce::Image::ARGB })
            for (auto targetFormat : { juce::Image::RGB, juce::Image::ARGB })
            {
                SCOPED_TRACE (juce::String (c.name) + (sourceFormat == juce::Image::RGB ? ", RGB" : ", ARGB") + " onto "
                              + (targetFormat == juce::Image::RGB ? "RGB" : "ARGB"));
                const auto source = makeSource (sourceFormat);
                bool direct = false;
                const auto ours = paint (true, targetFormat, source, c.transform, c.context, &direct);
                // Checked apart from the pixels: with the fallback in paint, a blitImage that
                // refused each call would still give equal pictures.
                EXPECT_EQ (direct, c.direct);
                EXPECT_EQ (krtest::largestChannelDifference (ours, paint (false, targetFormat, source, c.transform, c.context)), 0);
            }
}

TEST (SoftwareRendererTarget, SeesTheClipAndOffsetJuceUses)
{
    juce::Image image (juce::Image::ARGB, 50, 40, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setOrigin (5, 4);
    g.reduceClipRegion (0, 0, 20, 10);
    // In device pixels the hole is { 7, 6, 3, 3 }, so the point (8, 7) is its centre. It lies
    // inside the clip and leaves the bounds as they were.
    g.excludeClipRegion ({ 2, 2, 3, 3 });
    const SoftwareRendererTarget target (g);
    ASSERT_TRUE (target.isDirect());
    EXPECT_EQ (target.getClip().getBounds(), juce::Rectangle<int> (5, 4, 20, 10));
    EXPECT_FALSE (target.getClip().containsPoint ({ 8, 7 })) << "the hole, in device pixels";
    EXPECT_EQ (target.getBlitOffset ({}), juce::Point<int> (5, 4));
    EXPECT_FALSE (target.getBlitOffset (juce::AffineTransform::rotation (0.1f)).has_value());

    juce::Image single (juce::Image::SingleChannel, 10, 10, true, juce::SoftwareImageType());
    juce::Graphics onSingle (single);
    EXPECT_FALSE (SoftwareRendererTarget (onSingle).isDirect()) << "only RGB and ARGB pictures are written into";
}

TEST (SoftwareRendererTarget, CopiesAnOpaquePictureAsJuceBlendsIt)
{
    // Converting from RGB gives ARGB pixels whose alpha is 255 throughout. Blending such a pixel
    // replaces the one below it, which is why a plain copy can match juce's blend.
    const auto opaque = makeSource (juce::Image::RGB).convertedToFormat (juce::Image::ARGB);
    for (const auto& c : blitCases)
        for (auto targetFormat : { juce::Image::RGB, juce::Image::ARGB })
        {
            SCOPED_TRACE (juce::String (c.name) + (targetFormat == juce::Image::RGB ? " onto RGB" : " onto ARGB"));
            juce::Image ours (targetFormat, 120, 90, true, juce::SoftwareImageType());
            {
                juce::Graphics g (ours);
                // From here to the quality setting the steps must stay the same as in paint, whose
                // output is the reference below.
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff204060), 0.0f, 0.0f, juce::Colour (0xffc08040), 120.0f, 90.0f, false));
                g.fillAll();
                g.addTransform (c.context.device);
                g.reduceClipRegion (c.context.clip);
                if (! c.context.hole.isEmpty())
                    g.excludeClipRegion (c.context.hole);
                if (c.context.pathClip)
                {
                    juce::Path diamond;
                    diamond.addTriangle (0.0f, 0.0f, 60.0f, 10.0f, 10.0f, 60.0f);
                    g.reduceClipRegion (diamond);
                }
                g.setColour (c.context.colour);
                if (c.context.lowQuality)
                    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
                const bool direct = SoftwareRendererTarget (g).blitOpaqueImage (opaque, c.transform);
                EXPECT_EQ (direct, c.direct);
                if (! direct)
                    g.drawImageTransformed (opaque, c.transform);
            }
            EXPECT_EQ (krtest::largestChannelDifference (ours, paint (false, targetFormat, opaque, c.transform, c.context)), 0);
        }
}
