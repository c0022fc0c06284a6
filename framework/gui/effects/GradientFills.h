#pragma once

#include <juce_graphics/juce_graphics.h>

/** Gradient fills that paint what juce::Graphics::setGradientFill and fillRect
    paint, for less work where the gradient allows it:
    - a vertical linear gradient is one colour per device row, so juce works it
      out for one column and each row is written as one colour;
    - a radial gradient centred on the area is mirror-symmetric about the
      area's middle row and column, so one quadrant is worked out the way
      juce's software renderer does it and the other three are mirrored.
    The shortcuts work in device pixels under any transform that only scales
    (the same or differently in x and y) and translates, on juce's software
    renderer, with opaque colours; the radial one needs the area's device
    edges on pixel edges and most of the area inside the clip. Anything else
    is filled by juce directly. Vertical fills are pixel-identical with juce's;
    radial ones are too at scale 1 and 2 and differ by at most 1 in a channel
    where the mirrored pixel centres round differently (a few pixels at 1.5).
    The graphics context's fill, transform and clip are as they were
    afterwards. Message thread only. */
void fillRectWithGradient (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area);
