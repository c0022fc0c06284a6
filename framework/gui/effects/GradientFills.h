#pragma once

#include <juce_graphics/juce_graphics.h>

/** Gradient fills that paint exactly what juce::Graphics::setGradientFill and
    fillRect paint, for less work where the gradient allows it:
    - a vertical linear gradient is one colour per row, so it is worked out for
      one column and each row drawn as a solid rectangle;
    - a radial gradient centred on the area is mirror-symmetric, so juce paints
      one quadrant and the other three are mirrored copies of it.
    The shortcuts apply at a physical pixel scale of 1, with opaque colours and
    most of the area inside the clip; anything else is filled by juce directly.
    The graphics context's fill and clip are as they were afterwards. Message
    thread only. */
void fillRectWithGradient (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area);
