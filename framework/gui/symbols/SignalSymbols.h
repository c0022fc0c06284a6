#pragma once

#include <gui/symbols/SymbolFrame.h>

/** Painters of the symbols for audio matters: oscillator waveforms, filter and
    dynamics curves, level and meter pictograms, speakers, headphones, note,
    keyboard, valve, drive and freeze. */
struct SignalSymbols
{
    static void halfFilledCircle (const SymbolFrame&);    // style 9
    static void gauge (const SymbolFrame&);               // style 11
    static void ringWithCentreDot (const SymbolFrame&);   // style 12
    static void headphones (const SymbolFrame&);          // style 16
    static void eighthNote (const SymbolFrame&);          // style 17
    static void speakerWithSparkles (const SymbolFrame&); // style 20
    static void valve (const SymbolFrame&);               // style 27
    static void curveInFrame (const SymbolFrame&);        // style 30
    static void sineWave (const SymbolFrame&);            // style 31
    static void triangleWave (const SymbolFrame&);        // style 32
    static void squareWave (const SymbolFrame&);          // style 33
    static void risingSawtooth (const SymbolFrame&);      // style 34
    static void fallingSawtooth (const SymbolFrame&);     // style 35
    static void noise (const SymbolFrame&);               // style 36
    static void noiseWithArrow (const SymbolFrame&);      // style 37
    static void lightning (const SymbolFrame&);           // style 40
    static void mutedSpeaker (const SymbolFrame&);        // style 41
    static void snowflake (const SymbolFrame&);           // style 42
    static void risingStep (const SymbolFrame&);          // style 48
    static void lowPassCurve (const SymbolFrame&);        // style 49
    static void highPassCurve (const SymbolFrame&);       // style 51
    static void stepWithBaseLine (const SymbolFrame&);    // style 55
    static void pianoKeyboard (const SymbolFrame&);       // style 58
    static void overlappingRings (const SymbolFrame&);    // style 59
    static void twoHorizontalLines (const SymbolFrame&);  // style 63
    static void notchCurve (const SymbolFrame&);          // style 64
    static void zigzag (const SymbolFrame&);              // style 65
    static void kneeCurve (const SymbolFrame&);           // style 66
};
