#pragma once

#include <gui/symbols/SymbolFrame.h>

/** Painters of the symbols for editing and window actions (close, pin, copy,
    paste, search, select, edit, folder) and of object pictograms (power,
    padlock, battery, die, compass, share, layout marks). */
struct EditSymbols
{
    static void power (const SymbolFrame&);                       // style 8
    static void cross (const SymbolFrame&);                       // style 10
    static void pin (const SymbolFrame&);                         // style 19
    static void copy (const SymbolFrame&);                        // style 21
    static void paste (const SymbolFrame&);                       // style 22
    static void cropFrame (const SymbolFrame&);                   // style 25
    static void trianglesAtHorizontalLine (const SymbolFrame&);   // style 26
    static void magnifier (const SymbolFrame&);                   // style 29
    static void trianglesAtVerticalLine (const SymbolFrame&);     // style 38
    static void battery (const SymbolFrame&);                     // style 43
    static void die (const SymbolFrame&);                         // style 44
    static void openPadlock (const SymbolFrame&);                 // style 45
    static void share (const SymbolFrame&);                       // style 46
    static void compass (const SymbolFrame&);                     // style 47
    static void smallTrianglesAtVerticalLine (const SymbolFrame&);// style 52
    static void cornerBrackets (const SymbolFrame&);              // style 53
    static void boxBetweenBars (const SymbolFrame&);              // style 54
    static void fourBars (const SymbolFrame&);                    // style 56
    static void folder (const SymbolFrame&);                      // style 57
    static void levelBarsWithCaps (const SymbolFrame&);           // style 60
    static void screenOnBaseLine (const SymbolFrame&);            // style 67
    static void pencil (const SymbolFrame&);                      // style 71
};
