#pragma once

#include <gui/symbols/SymbolFrame.h>

/** The table of the 67 vector symbols of the symbol buttons, by style number:
    3 to 12 and 15 to 71. The other style numbers (0 the standard toggle, 1 a
    label, 2 a drawable, 13 and 14 text, above 71 unused) are not symbols. */
struct SymbolPainter
{
    static constexpr int numStyles = 72;

    /** True for the styles drawn as vector symbols. */
    static bool isVectorSymbol (int style) noexcept;

    /** Paints the symbol of a style in the frame; false, painting nothing, when
        the style is not a vector symbol. */
    static bool paint (int style, const SymbolFrame& frame);
};
