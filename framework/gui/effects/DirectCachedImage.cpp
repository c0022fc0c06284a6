/*
 * Keeps a component's rendered image together with the area of it that is still up to date.
 * Invalidation only shrinks that area; the next paint renders what is missing and then draws the
 * whole image. The area is in component units, the image in physical pixels.
 */
#include "DirectCachedImage.h"

#include "SoftwareRendererTarget.h"

DirectCachedImage::DirectCachedImage (juce::Component& c) noexcept : owner (c)
{
}

void DirectCachedImage::bufferToImage (juce::Component& component)
{
    // A component that already has this kind of cache keeps it, and its picture with it.
    if (dynamic_cast<DirectCachedImage*> (component.getCachedComponentImage()) == nullptr)
        component.setCachedComponentImage (new DirectCachedImage (component));
}

void DirectCachedImage::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto imageBounds = bounds * scale;

    if (image.isNull() || image.getBounds() != imageBounds)
    {
        image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, juce::jmax (1, imageBounds.getWidth()),
                             juce::jmax (1, imageBounds.getHeight()), ! owner.isOpaque());
        validArea.clear();
    }

    if (! validArea.containsRectangle (bounds))
    {
        juce::Graphics imageGraphics (image);
        auto& context = imageGraphics.getInternalContext();
        context.addTransform (juce::AffineTransform::scale (scale));
        // Leaves only the outdated parts in the clip, so the valid pixels are neither erased nor
        // painted again.
        for (const auto& valid : validArea)
            context.excludeClipRectangle (valid);
        if (! owner.isOpaque())
        {
            context.setFill (juce::Colours::transparentBlack);
            // Replaces the old pixels instead of blending; otherwise translucent content would
            // build up over its earlier self.
            context.fillRect (bounds, true);
            context.setFill (juce::Colours::black);
        }
        // The component's alpha is left out here and applied once, when the image is drawn below.
        owner.paintEntireComponent (imageGraphics, true);
    }
    validArea = bounds;

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    // The image has whole pixels, so the true size ratio is used rather than 1 / scale.
    const auto toBounds = juce::AffineTransform::scale ((float) bounds.getWidth() / (float) imageBounds.getWidth(),
                                                        (float) bounds.getHeight() / (float) imageBounds.getHeight());
    SoftwareRendererTarget::drawImage (g, image, toBounds);
}

bool DirectCachedImage::invalidateAll()
{
    validArea.clear();
    return true;
}

bool DirectCachedImage::invalidate (const juce::Rectangle<int>& area)
{
    validArea.subtract (area);
    return true;
}

void DirectCachedImage::releaseResources()
{
    // The valid area may stay: paint clears it when it finds no image.
    image = juce::Image();
}
