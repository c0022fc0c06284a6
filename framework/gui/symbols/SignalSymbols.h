/*
 * Declares stateless painters that share one signature, so SymbolPainter can keep them as plain
 * function pointers in its table. A painter added here is reached through SymbolPainter::paint
 * only once it also has a number in SymbolStyle and an entry in that table.
 */
#pragma once

#include <gui/symbols/SymbolFrame.h>

/** Painters of the symbols for audio matters: oscillator waveforms, filter and
    dynamics curves, level and meter pictograms, speakers, headphones, note,
    keyboard, valve, drive and freeze. */
struct SignalSymbols
{
    static void halfFilledCircle (const SymbolFrame&);
    static void gauge (const SymbolFrame&);
    static void ringWithCentreDot (const SymbolFrame&);
    static void headphones (const SymbolFrame&);
    static void eighthNote (const SymbolFrame&);
    static void speakerWithSparkles (const SymbolFrame&);
    static void valve (const SymbolFrame&);
    static void curveInFrame (const SymbolFrame&);
    /* From here to noiseWithArrow the line width has no lower bound in pixels, so these symbols
       grow fainter on very small buttons than the others do. */
    static void sineWave (const SymbolFrame&);
    static void triangleWave (const SymbolFrame&);
    static void squareWave (const SymbolFrame&);
    static void risingSawtooth (const SymbolFrame&);
    static void fallingSawtooth (const SymbolFrame&);
    static void noise (const SymbolFrame&);
    static void noiseWithArrow (const SymbolFrame&);
    static void lightning (const SymbolFrame&);
    static void mutedSpeaker (const SymbolFrame&);
    static void snowflake (const SymbolFrame&);
    static void risingStep (const SymbolFrame&);
    static void lowPassCurve (const SymbolFrame&);
    static void highPassCurve (const SymbolFrame&);
    static void stepWithBaseLine (const SymbolFrame&);
    static void pianoKeyboard (const SymbolFrame&);
    static void overlappingRings (const SymbolFrame&);
    static void twoHorizontalLines (const SymbolFrame&);
    static void notchCurve (const SymbolFrame&);
    static void zigzag (const SymbolFrame&);
    static void kneeCurve (const SymbolFrame&);
};
