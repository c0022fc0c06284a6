/*
 * Renders a component or a drawing function into a software image and reads its pixels back for
 * tests. The component overload hands its painting to the function overload, so both share the
 * rounding, the background and the scaling. Probing multiplies logical coordinates by the same
 * scale, so a test must pass probe the scale it painted with. The pixel matcher chains probe and
 * coloursMatch, and the remaining helpers scan whole images.
 */
#include "ImageProbe.h"

namespace krtest
{
juce::Image paintToImage (juce::Component& component, float scale)
{
    return paintToImage (component.getWidth(), component.getHeight(), scale,
                         [&component] (juce::Graphics& g)
                         { component.paintEntireComponent (g, true); });
}

juce::Image paintToImage (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint,
                          juce::Colour background)
{
    // Rounds to whole pixels, so 33 logical pixels at scale 1.5 give 50. The minimum of 1 keeps an
    // image to draw into when the component has no size.
    const int w = juce::jmax (1, juce::roundToInt ((float) width * scale));
    const int h = juce::jmax (1, juce::roundToInt ((float) height * scale));
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (! background.isTransparent())
        g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

juce::Colour probe (const juce::Image& image, float x, float y, float scale)
{
    // Floor, not a plain cast: -0.5 becomes -1, which lies outside the image and reads as
    // transparent, where a cast would give pixel 0.
    return image.getPixelAt ((int) std::floor (x * scale), (int) std::floor (y * scale));
}

juce::String argbText (juce::Colour colour)
{
    return colour.toDisplayString (true).toLowerCase();
}

::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto near = [tolerance] (int a, int b)
    { return std::abs (a - b) <= tolerance; };
    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << argbText (actual) << ", expected " << argbText (expected)
                                         << " (tolerance " << tolerance << ")";
}

::testing::AssertionResult pixelMatches (const juce::Image& image, float x, float y, juce::Colour expected,
                                         int tolerance, float scale)
{
    auto result = coloursMatch (probe (image, x, y, scale), expected, tolerance);
    // Adds the place to a failure; a success is returned without text.
    if (! result)
        result << " at (" << x << ", " << y << ") scale " << scale;
    return result;
}

bool isOneColour (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Needs an image of at least one pixel, since (0, 0) is the reference.
    const auto first = data.getPixelColour (0, 0);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (data.getPixelColour (x, y) != first)
                return false;
    return true;
}

int largestChannelDifference (const juce::Image& a, const juce::Image& b, bool includeAlpha)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // The channels widen to int before subtraction, so a difference may be negative until
            // abs.
            for (int d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(),
                           includeAlpha ? p.getAlpha() - q.getAlpha() : 0 })
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}

bool hasInk (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}
} // namespace krtest
