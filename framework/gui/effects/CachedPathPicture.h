#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture of a path filled with a gradient into a transparent ARGB image,
    box-blurred when a radius is given: a knob's glow. It is kept on the
    component that shows it (in its properties, so it goes with the component)
    and made again only when the path, the gradient, the size or the radius
    differ from the ones it was made from; a look-and-feel that draws glows on
    many components keeps one per component. Message thread only. */
class CachedPathPicture : public juce::ReferenceCountedObject
{
public:
    /** The picture of (path, fill, width x height, blur radius) kept on the
        component under the name, made first when missing or different; the
        blur's running sums live in blurWork. */
    static const juce::Image& get (juce::Component& component, const juce::Identifier& name, const juce::Path& path,
                                   const juce::ColourGradient& fill, int width, int height, int blurRadius,
                                   juce::MemoryBlock& blurWork);

    /** Draws the picture of (path, fill, width x height, blur radius) at the
        origin at the context's physical pixel scale: above or below 1 (a HiDPI
        display, a 2x render) the picture is made with that many pixels per
        unit, the blur radius scaled alike, and drawn back pixel for pixel
        instead of stretched from one pixel per unit. At scale 1 it is get()
        drawn at the origin. */
    static void draw (juce::Graphics& g, juce::Component& component, const juce::Identifier& name, const juce::Path& path,
                      const juce::ColourGradient& fill, int width, int height, int blurRadius, juce::MemoryBlock& blurWork);

    /** How many pictures have been made so far, in every component. */
    static int getMadeCount() noexcept;

private:
    juce::Path path;
    juce::ColourGradient fill;
    int blurRadius = 0;
    juce::Image image;
};
