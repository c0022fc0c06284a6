#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The loudness button's icon: three round-capped bars and a rising curve,
    stroked in the grey 0xff808080 that SymbolStyle::drawable recolours. Kept as an
    SVG document in the product's resources and embedded here. */
namespace LoudnessIcon
{
/** The embedded SVG text. */
const char* getSvgText() noexcept;

/** A new drawable parsed from it (null only if the document were broken). */
std::unique_ptr<juce::Drawable> createDrawable();
} // namespace LoudnessIcon
