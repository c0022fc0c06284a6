#pragma once

#include <gui/symbols/SymbolFrame.h>

/** Painters of the symbols that point somewhere: transport triangles, chevrons,
    the undo, redo, reset and loop arrows, and the move and next-program
    triangles. Each draws in the frame's square in the frame's colour. */
struct ArrowSymbols
{
    static void play (const SymbolFrame&);
    static void resetArrow (const SymbolFrame&);
    static void chevronsUpDown (const SymbolFrame&);
    static void chevronsLeftRight (const SymbolFrame&);
    static void skipToEnd (const SymbolFrame&);
    static void doubleChevronRight (const SymbolFrame&); // left while toggled on
    static void eject (const SymbolFrame&);
    static void undoArrow (const SymbolFrame&);
    static void redoArrow (const SymbolFrame&);
    static void doubleChevronDown (const SymbolFrame&); // up while toggled on
    static void loop (const SymbolFrame&);
    static void caret (const SymbolFrame&);
    static void triangleUp (const SymbolFrame&);
    static void triangleDown (const SymbolFrame&);
    static void trianglesUpDown (const SymbolFrame&);
    static void triangleLeft (const SymbolFrame&);
    static void triangleRight (const SymbolFrame&);
};
