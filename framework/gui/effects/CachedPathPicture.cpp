/*
 * Keeps one rendered glow per component and name, and renders it again only when its inputs
 * change. draw turns the shape into device pixels and hands it to get, which looks up, compares
 * and if need be repaints the picture. A change of display scale therefore reaches get as a
 * different path, size or radius and needs no check of its own.
 */
#include "CachedPathPicture.h"

#include "ImageEffects.h"

#include <cmath>

namespace
{
int madeCount = 0;
}

const juce::Image& CachedPathPicture::get (juce::Component& component, const juce::Identifier& name, const juce::Path& path,
                                           const juce::ColourGradient& fill, int width, int height, int blurRadius,
                                           juce::MemoryBlock& blurWork)
{
    auto& properties = component.getProperties();
    // A missing property and an object of another type both give null here and are replaced. The
    // property holds the reference that keeps the new object alive.
    auto* picture = dynamic_cast<CachedPathPicture*> (properties[name].getObject());
    if (picture == nullptr)
    {
        picture = new CachedPathPicture();
        properties.set (name, juce::var (picture));
    }

    width = juce::jmax (1, width);
    height = juce::jmax (1, height);
    auto& image = picture->image;
    // The cheap comparisons come first; the path, compared element by element, comes last.
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height
        && picture->blurRadius == blurRadius && picture->fill == fill && picture->path == path)
        return image;

    // An image of the right size is reused, but must be emptied first because the fill blends over
    // what is there.
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height)
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        g.setGradientFill (fill);
        g.fillPath (path);
    }
    if (blurRadius > 0)
        blurImage (image, blurRadius, BlurKind::box, &blurWork);

    picture->path = path;
    picture->fill = fill;
    picture->blurRadius = blurRadius;
    ++madeCount;
    return image;
}

void CachedPathPicture::draw (juce::Graphics& g, juce::Component& component, const juce::Identifier& name, const juce::Path& path,
                              const juce::ColourGradient& fill, int width, int height, int blurRadius, juce::MemoryBlock& blurWork)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (std::abs (scale - 1.0f) < 1.0e-4f || ! std::isfinite (scale) || scale <= 0.0f)
    {
        g.drawImageAt (get (component, name, path, fill, width, height, blurRadius, blurWork), 0, 0);
        return;
    }

    const auto toDevice = juce::AffineTransform::scale (scale);
    juce::Path devicePath (path);
    devicePath.applyTransform (toDevice);
    auto deviceFill = fill;
    deviceFill.point1.applyTransform (toDevice);
    deviceFill.point2.applyTransform (toDevice);
    // A small scale must not round a wanted blur down to none: radius 1 at scale 0.25 stays 1. At
    // scale 1.5, a 41 x 41 picture with radius 4 becomes 62 x 62 with radius 6.
    const int deviceRadius = blurRadius > 0 ? juce::jmax (1, juce::roundToInt ((float) blurRadius * scale)) : 0;
    const auto& image = get (component, name, devicePath, deviceFill, (int) std::ceil ((float) width * scale),
                             (int) std::ceil ((float) height * scale), deviceRadius, blurWork);
    // Cancels the context's own scale, so one image pixel lands on one device pixel.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

int CachedPathPicture::getMadeCount() noexcept
{
    return madeCount;
}
