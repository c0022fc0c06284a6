#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace krtest
{
/** Paints a component (and its children) into a new ARGB image of its size
    times scale, on a transparent background. No display needed. A buffered
    component repaints itself when painted this way: paint its parent to catch
    a missing repaint(). */
juce::Image paintToImage (juce::Component& component, float scale = 1.0f);

/** Paints with a function into a new ARGB image of width x height logical
    pixels times scale; the function draws in logical coordinates. */
juce::Image paintToImage (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint,
                          juce::Colour background = juce::Colours::transparentBlack);

/** The (unpremultiplied) colour of the image pixel that covers the logical
    point (x, y) at the given scale. */
juce::Colour probe (const juce::Image& image, float x, float y, float scale = 1.0f);

/** Success when every channel (alpha included) of actual is within tolerance
    of expected; the message names both colours as ARGB. */
::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2);

/** coloursMatch on the pixel under a logical point, naming the point. */
::testing::AssertionResult pixelMatches (const juce::Image& image, float x, float y, juce::Colour expected,
                                         int tolerance = 2, float scale = 1.0f);

/** True when every pixel of the image has the same colour. */
bool isOneColour (const juce::Image& image);

/** The largest difference in one channel between the (unpremultiplied)
    colours of two images of the same size, alpha included unless told not to. */
int largestChannelDifference (const juce::Image& a, const juce::Image& b, bool includeAlpha = true);

/** True when some pixel of the image is not fully transparent. */
bool hasInk (const juce::Image& image);

/** ARGB text of a colour, as "ff161610". */
juce::String argbText (juce::Colour colour);
} // namespace krtest
