#include "CachedDropShadow.h"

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
        ++maskCount;
    }

    if (! mask.isValid())
        return;
    g.setColour (shadow.colour);
    g.drawImageAt (mask, maskOrigin.x, maskOrigin.y, true);
}
