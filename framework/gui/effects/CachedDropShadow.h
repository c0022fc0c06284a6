#pragma once

#include <juce_graphics/juce_graphics.h>

/** A drop shadow for a path that keeps its blurred mask until the path or the
    shadow changes, so a repaint of an unchanged shape costs one image draw
    instead of a blur. Colour changes need no new mask.

    It draws what juce::DropShadow::drawForPath draws when the clip holds the
    whole shadow; under a smaller clip it draws the same pixels cut to the clip
    (juce's own version would blur a mask cut to the clip, shading its edges
    differently). Message thread only. */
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

private:
    juce::DropShadow shadow;
    juce::Path maskPath;
    juce::Image mask;
    juce::Point<int> maskOrigin;
    int maskCount = 0;
};
