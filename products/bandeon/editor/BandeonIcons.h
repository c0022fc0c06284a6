#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The multiband compressor's two drawn icons, kept as SVG text in the program
    and turned into drawables on request. Both are grey (128, 128, 128); the
    buttons that show them recolour them as they like. Message thread only (the
    SVG parser builds components). */
namespace BandeonIcons
{
/** A seven-tooth gear wheel with a round hole, filled, in a 318 x 312 view box;
    null when the SVG cannot be read. */
std::unique_ptr<juce::Drawable> createGearIcon();

/** A chain link of three strokes with rounded caps (two open loops and the bar
    that joins them, on the rising diagonal), in a 400 x 400 view box; null when
    the SVG cannot be read. */
std::unique_ptr<juce::Drawable> createLinkIcon();

/** The SVG texts the two icons are made from. */
const char* getGearSvg() noexcept;
const char* getLinkSvg() noexcept;
} // namespace BandeonIcons
