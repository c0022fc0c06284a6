#include "CachedPathPicture.h"

#include "ImageEffects.h"

namespace
{
int madeCount = 0;
}

const juce::Image& CachedPathPicture::get (juce::Component& component, const juce::Identifier& name, const juce::Path& path,
                                           const juce::ColourGradient& fill, int width, int height, int blurRadius,
                                           juce::MemoryBlock& blurWork)
{
    auto& properties = component.getProperties();
    auto* picture = dynamic_cast<CachedPathPicture*> (properties[name].getObject());
    if (picture == nullptr)
    {
        picture = new CachedPathPicture();
        properties.set (name, juce::var (picture));
    }

    width = juce::jmax (1, width);
    height = juce::jmax (1, height);
    auto& image = picture->image;
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height
        && picture->blurRadius == blurRadius && picture->fill == fill && picture->path == path)
        return image;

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

int CachedPathPicture::getMadeCount() noexcept
{
    return madeCount;
}
