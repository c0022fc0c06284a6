#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** What a juce::Graphics on juce's software renderer draws into, for code that
    writes pixels straight into the context's image the way juce would have
    written them, without juce building edge tables from the clip for every
    call: the image, the clip as a list of device rectangles, the transform, and
    where juce blits an image drawn through a transform without resampling it.

    Valid only while the graphics context's current state is not changed:
    make one per drawing call. Message thread only. */
class SoftwareRendererTarget
{
public:
    using SavedState = juce::RenderingHelpers::SoftwareRendererSavedState;

    /** The renderer's current state, or nullptr when the context is not juce's
        software renderer. */
    static SavedState* currentState (juce::LowLevelGraphicsContext& context);

    explicit SoftwareRendererTarget (juce::Graphics& g);

    /** True when the context is the software renderer and its clip is a list
        of rectangles: then juce fills the whole of each rectangle's pixels, and
        writing them is what drawing with juce does. */
    bool isDirect() const noexcept { return clipRectangles != nullptr; }

    /** The image drawn into, and the clip in its pixels (only when isDirect). */
    juce::Image& getImage() const noexcept { return state->image; }
    const juce::RectangleList<int>& getClip() const noexcept { return *clipRectangles; }

    /** Where juce draws the top left pixel of an image drawn through this
        transform (in user space) when it copies the image pixel for pixel: the
        whole transform must be a translation within juce's tolerance, and
        either a whole number of pixels or meant for low resampling quality.
        Nothing when juce would resample the image. */
    std::optional<juce::Point<int>> getBlitOffset (const juce::AffineTransform& transform) const noexcept;

    /** Draws an RGB or ARGB image through the transform as juce's
        drawImageTransformed does, straight into the context's image, when juce
        would blit it at full opacity (isDirect, a blit offset and an opaque
        fill colour); false (and nothing drawn) otherwise. */
    bool blitImage (const juce::Image& source, const juce::AffineTransform& transform) const;

    /** As blitImage, for a source whose every pixel is opaque, which the caller
        guarantees (an RGB picture converted to ARGB): blending an opaque pixel
        is copying it, so rows of the same format are copied as they are. */
    bool blitOpaqueImage (const juce::Image& source, const juce::AffineTransform& transform) const;

    /** g.drawImageTransformed (source, transform), through blitImage where it
        applies: the same pixels. */
    static void drawImage (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& transform);

private:
    bool blit (const juce::Image& source, const juce::AffineTransform& transform, bool opaque) const;

    SavedState* state = nullptr;
    const juce::RectangleList<int>* clipRectangles = nullptr;
};
