#pragma once

#include <gui/symbols/SymbolFrame.h>

/** Painters of the symbols that point somewhere: transport triangles, chevrons,
    the undo, redo, reset and loop arrows, and the move and next-program
    triangles. Each draws in the frame's square in the frame's colour. */
struct ArrowSymbols
{
    static void play (const SymbolFrame&);                 // style 3
    static void resetArrow (const SymbolFrame&);           // style 4
    static void chevronsUpDown (const SymbolFrame&);       // style 5
    static void chevronsLeftRight (const SymbolFrame&);    // style 6
    static void skipToEnd (const SymbolFrame&);            // style 7
    static void doubleChevronRight (const SymbolFrame&);   // style 15, left while toggled on
    static void eject (const SymbolFrame&);                // style 18
    static void undoArrow (const SymbolFrame&);            // style 23
    static void redoArrow (const SymbolFrame&);            // style 24
    static void doubleChevronDown (const SymbolFrame&);    // style 28, up while toggled on
    static void loop (const SymbolFrame&);                 // style 39
    static void caret (const SymbolFrame&);                // style 50
    static void triangleUp (const SymbolFrame&);           // style 61
    static void triangleDown (const SymbolFrame&);         // style 62
    static void trianglesUpDown (const SymbolFrame&);      // style 68
    static void triangleLeft (const SymbolFrame&);         // style 69
    static void triangleRight (const SymbolFrame&);        // style 70
};
