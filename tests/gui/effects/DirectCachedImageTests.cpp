#include <gui/effects/DirectCachedImage.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

namespace
{
// A child with translucent, opaque and clear parts (all covered when it is
// opaque, as an opaque component must be), that counts its paints.
struct Picture : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        if (isOpaque())
            g.fillAll (juce::Colour (0xff303840));
        g.setColour (juce::Colour (0x80e04020).withRotatedHue (shade));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (3.0f), 6.0f);
        g.setColour (juce::Colours::white);
        g.drawLine (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 2.0f);
        g.fillRect (getWidth() / 2, 4, 5, getHeight() - 8);
    }
    float shade = 0.0f;
    int paints = 0;
};

// The parent a window paints: a gradient, the child over it.
struct Window : juce::Component
{
    Window()
    {
        addAndMakeVisible (child);
        child.setBounds (13, 9, 61, 37);
    }
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff102030), 0.0f, 0.0f, juce::Colour (0xff90a0b0), 100.0f, 60.0f, false));
        g.fillAll();
    }
    Picture child;
};

// Strips, as a window's repaint region after a frame of scattered changes.
juce::RectangleList<int> strips()
{
    juce::RectangleList<int> list;
    for (int x = 0; x < 100; x += 7)
        list.addWithoutMerging ({ x, (x * 3) % 20, 4, 25 + x % 30 });
    list.addWithoutMerging ({ 0, 55, 100, 5 });
    return list;
}

juce::Image paintWindow (Window& window, float scale, const juce::RectangleList<int>& clip)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (100 * scale), juce::roundToInt (60 * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (clip);
    window.paintEntireComponent (g, false);
    return image;
}

void buffer (Window& window, bool ours)
{
    if (ours)
        DirectCachedImage::bufferToImage (window.child);
    else
        window.child.setBufferedToImage (true);
}
} // namespace

// Against juce's own buffered image: the same pixels and the same paints of
// the child, first, again with nothing changed, after a part of it changed,
// under a clip of many strips, at scale 1 and 2, see-through and opaque, and
// at half opacity (which juce's renderer does not copy pixel for pixel).
TEST (DirectCachedImage, PaintsAndRepaintsAsJucesBufferedImage)
{
    struct Case
    {
        const char* name;
        float scale;
        bool opaque;
        float alpha;
        bool wholeWindow;
    };
    const Case cases[] = {
        { "scale 1, strips", 1.0f, false, 1.0f, false },   { "scale 2, strips", 2.0f, false, 1.0f, false },
        { "scale 1, whole window", 1.0f, false, 1.0f, true }, { "opaque child", 1.0f, true, 1.0f, false },
        { "opaque child at scale 2", 2.0f, true, 1.0f, false }, { "half opacity", 1.0f, false, 0.5f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Window juces, ours;
        for (auto* w : { &juces, &ours })
        {
            w->child.setOpaque (c.opaque);
            w->child.setAlpha (c.alpha);
            buffer (*w, w == &ours);
        }
        const auto clip = c.wholeWindow ? juce::RectangleList<int> ({ 0, 0, 100, 60 }) : strips();

        EXPECT_EQ (krtest::largestChannelDifference (paintWindow (ours, c.scale, clip), paintWindow (juces, c.scale, clip)), 0);
        EXPECT_EQ (ours.child.paints, juces.child.paints);

        // Nothing changed: the picture is drawn again, the child not painted.
        const int before = ours.child.paints;
        EXPECT_EQ (krtest::largestChannelDifference (paintWindow (ours, c.scale, clip), paintWindow (juces, c.scale, clip)), 0);
        EXPECT_EQ (ours.child.paints, before);

        // A part of the child changed.
        for (auto* w : { &juces, &ours })
        {
            w->child.shade = 0.3f;
            w->child.repaint (5, 5, 20, 12);
        }
        EXPECT_EQ (krtest::largestChannelDifference (paintWindow (ours, c.scale, clip), paintWindow (juces, c.scale, clip)), 0);
        EXPECT_EQ (ours.child.paints, juces.child.paints);
        EXPECT_GT (ours.child.paints, before);
    }
}

TEST (DirectCachedImage, BufferingTwiceKeepsOnePicture)
{
    Window window;
    DirectCachedImage::bufferToImage (window.child);
    auto* first = window.child.getCachedComponentImage();
    DirectCachedImage::bufferToImage (window.child);
    EXPECT_EQ (window.child.getCachedComponentImage(), first);
    ASSERT_NE (dynamic_cast<DirectCachedImage*> (first), nullptr);
}
