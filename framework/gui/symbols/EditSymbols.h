#pragma once

#include <gui/symbols/SymbolFrame.h>

/** Painters of the symbols for editing and window actions (close, pin, copy,
    paste, search, select, edit, folder) and of object pictograms (power,
    padlock, battery, die, compass, share, layout marks). */
struct EditSymbols
{
    static void power (const SymbolFrame&);
    static void cross (const SymbolFrame&);
    static void pin (const SymbolFrame&);
    static void copy (const SymbolFrame&);
    static void paste (const SymbolFrame&);
    static void cropFrame (const SymbolFrame&);
    static void trianglesAtHorizontalLine (const SymbolFrame&);
    static void magnifier (const SymbolFrame&);
    static void trianglesAtVerticalLine (const SymbolFrame&);
    static void battery (const SymbolFrame&);
    static void die (const SymbolFrame&);
    static void openPadlock (const SymbolFrame&);
    static void share (const SymbolFrame&);
    static void compass (const SymbolFrame&);
    static void smallTrianglesAtVerticalLine (const SymbolFrame&);
    static void cornerBrackets (const SymbolFrame&);
    static void boxBetweenBars (const SymbolFrame&);
    static void fourBars (const SymbolFrame&);
    static void folder (const SymbolFrame&);
    static void levelBarsWithCaps (const SymbolFrame&);
    static void screenOnBaseLine (const SymbolFrame&);
    static void pencil (const SymbolFrame&);
};
