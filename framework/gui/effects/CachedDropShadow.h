#pragma once

#include <juce_graphics/juce_graphics.h>

/** A drop shadow for a path that keeps its blurred mask until the path or the
    shadow changes, so a repaint of an unchanged shape costs one image draw
    instead of a blur. Colour changes need no new mask.

    It draws what juce::DropShadow::drawForPath draws when the clip holds the
    whole shadow; under a smaller clip it draws the same pixels cut to the clip
    (juce's own version would blur a mask cut to the clip, shading its edges
    differently). Message thread only.

    Under a context that scales (a HiDPI display, an editor scale), juce
    stretches the 1x mask to the device pixels on every draw, which costs
    more than the rest of a title bar's paint. This one stretches it once
    into a device-resolution picture in the shadow's colour and then only
    blits it; the picture is made again when the mask, the colour, the
    scale or the mask's sub-pixel position on the device grid changes. The
    pixels are within 2 levels a channel of juce's stretched draw (the colour
    is blended once into the picture, then the picture over the image), a
    few more where the context's own origin lies between device pixels. It
    assumes the transform only scales uniformly and translates (what
    component painting uses). */
class CachedDropShadow
{
public:
    explicit CachedDropShadow (juce::DropShadow shadowToUse = {});

    /** Draws the shadow of the path, blurring a new mask only when the path,
        the radius or the offset differ from the last call's. */
    void drawForPath (juce::Graphics& g, const juce::Path& path);

    /** A changed radius or offset drops the mask; a changed colour keeps it. */
    void setShadow (const juce::DropShadow& newShadow);
    const juce::DropShadow& getShadow() const noexcept { return shadow; }

    /** Forgets the mask; the next draw blurs again. */
    void clear();

    /** How many masks have been blurred so far. */
    int getMaskCount() const noexcept { return maskCount; }

    /** How many device-resolution pictures have been made so far. */
    int getPictureCount() const noexcept { return pictureCount; }

private:
    juce::DropShadow shadow;
    juce::Path maskPath;
    juce::Image mask;
    juce::Point<int> maskOrigin;
    int maskCount = 0;

    juce::Image picture;
    float pictureScale = 0.0f;
    juce::Point<float> pictureFraction;
    juce::Colour pictureColour;
    int pictureCount = 0;
};
