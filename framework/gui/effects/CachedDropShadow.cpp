#include "CachedDropShadow.h"

#include <cmath>

CachedDropShadow::CachedDropShadow (juce::DropShadow shadowToUse)
    : shadow (shadowToUse)
{
}

void CachedDropShadow::setShadow (const juce::DropShadow& newShadow)
{
    if (newShadow.radius != shadow.radius || newShadow.offset != shadow.offset)
        clear();
    shadow = newShadow;
}

void CachedDropShadow::clear()
{
    mask = {};
    maskPath.clear();
    picture = {};
}

void CachedDropShadow::drawForPath (juce::Graphics& g, const juce::Path& path)
{
    if (shadow.radius <= 0)
        return;

    if (! mask.isValid() || path != maskPath)
    {
        mask = {};
        maskPath = path;
        const auto area = (path.getBounds().getSmallestIntegerContainer() + shadow.offset).expanded (shadow.radius + 1);
        if (area.getWidth() <= 2 || area.getHeight() <= 2)
            return;

        // juce's own shadow, drawn in white onto an empty mask that covers the
        // whole shadow, is the blurred coverage itself.
        mask = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        {
            auto placed = path;
            placed.applyTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
            juce::Graphics maskGraphics (mask);
            juce::DropShadow (juce::Colours::white, shadow.radius, shadow.offset).drawForPath (maskGraphics, placed);
        }
        maskOrigin = area.getPosition();
        picture = {};
        ++maskCount;
    }

    if (! mask.isValid())
        return;
    g.setColour (shadow.colour);

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (std::abs (scale - 1.0f) < 1.0e-4f || ! (scale > 0.0f))
    {
        g.drawImageAt (mask, maskOrigin.x, maskOrigin.y, true);
        return;
    }

    // Where the mask's corner falls in device pixels (relative to the
    // context's device origin): a whole part to blit at and the fraction that
    // the stretched picture carries inside it.
    const auto devicePosition = maskOrigin.toFloat() * scale;
    const juce::Point<int> whole ((int) std::floor (devicePosition.x), (int) std::floor (devicePosition.y));
    const auto fraction = devicePosition - whole.toFloat();

    if (! picture.isValid() || pictureScale != scale || pictureFraction != fraction || pictureColour != shadow.colour)
    {
        // The colour drawn through the stretched mask onto a transparent
        // picture keeps the premultiplied pixels juce's stretched draw would
        // blend, so blitting the picture blends the same pixels.
        picture = juce::Image (juce::Image::ARGB,
                               (int) std::ceil ((float) mask.getWidth() * scale + fraction.x) + 1,
                               (int) std::ceil ((float) mask.getHeight() * scale + fraction.y) + 1,
                               true, juce::SoftwareImageType());
        {
            juce::Graphics pictureGraphics (picture);
            pictureGraphics.setColour (shadow.colour);
            pictureGraphics.drawImageTransformed (mask, juce::AffineTransform::scale (scale).translated (fraction), true);
        }
        pictureScale = scale;
        pictureFraction = fraction;
        pictureColour = shadow.colour;
        ++pictureCount;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setOpacity (1.0f);
    g.drawImageAt (picture, whole.x, whole.y);
}
