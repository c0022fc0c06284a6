#pragma once

#include <gui/symbols/SymbolFrame.h>
#include <gui/symbols/SymbolStyle.h>

/** The table of the 67 vector symbols of the symbol buttons, by SymbolStyle.
    The other styles (the standard toggle, the label, the drawable and the two
    text styles, and numbers from numStyles up) are not symbols. */
struct SymbolPainter
{
    static constexpr int numStyles = SymbolStyle::numStyles;

    /** True for the styles drawn as vector symbols. */
    static bool isVectorSymbol (int style) noexcept;

    /** Paints the symbol of a style in the frame; false, painting nothing, when
        the style is not a vector symbol. */
    static bool paint (int style, const SymbolFrame& frame);
};
