#pragma once

#include <juce_core/juce_core.h>

/** The symbol styles of CustomToggleButton by name, carrying the style numbers
    that buttons store and program code has always used.

    Not vector symbols: standardToggle (the standard toggle look), label (text
    only, no body), drawable (a supplied drawable, recoloured), centredText and
    smallCentredText (text only). Every other name is a vector symbol drawn by
    SymbolPainter. A number at or above numStyles paints as standardToggle.

    Used as `CustomToggleButton (text, SymbolStyle::cross)`: the names convert to
    the juce::uint8 the buttons take. */
struct SymbolStyle
{
    enum : juce::uint8
    {
        standardToggle = 0,
        label = 1,
        drawable = 2,
        play = 3,
        resetArrow = 4,
        chevronsUpDown = 5,
        chevronsLeftRight = 6,
        skipToEnd = 7,
        power = 8,
        halfFilledCircle = 9,
        cross = 10,
        gauge = 11,
        ringWithCentreDot = 12,
        centredText = 13,
        smallCentredText = 14,
        doubleChevronRight = 15, // left while toggled on
        headphones = 16,
        eighthNote = 17,
        eject = 18,
        pin = 19,
        speakerWithSparkles = 20,
        copy = 21,
        paste = 22,
        undoArrow = 23,
        redoArrow = 24,
        cropFrame = 25,
        trianglesAtHorizontalLine = 26,
        valve = 27,
        doubleChevronDown = 28, // up while toggled on
        magnifier = 29,
        curveInFrame = 30,
        sineWave = 31,
        triangleWave = 32,
        squareWave = 33,
        risingSawtooth = 34,
        fallingSawtooth = 35,
        noise = 36,
        noiseWithArrow = 37,
        trianglesAtVerticalLine = 38,
        loop = 39,
        lightning = 40,
        mutedSpeaker = 41,
        snowflake = 42,
        battery = 43,
        die = 44,
        openPadlock = 45,
        share = 46,
        compass = 47,
        risingStep = 48,
        lowPassCurve = 49,
        caret = 50,
        highPassCurve = 51,
        smallTrianglesAtVerticalLine = 52,
        cornerBrackets = 53,
        boxBetweenBars = 54,
        stepWithBaseLine = 55,
        fourBars = 56,
        folder = 57,
        pianoKeyboard = 58,
        overlappingRings = 59,
        levelBarsWithCaps = 60,
        triangleUp = 61,
        triangleDown = 62,
        twoHorizontalLines = 63,
        notchCurve = 64,
        zigzag = 65,
        kneeCurve = 66,
        screenOnBaseLine = 67,
        trianglesUpDown = 68,
        triangleLeft = 69,
        triangleRight = 70,
        pencil = 71
    };

    static constexpr int numStyles = 72;

    /** The text-only styles, which draw no symbol and no label beside it. */
    static constexpr bool isText (int style) noexcept { return style == centredText || style == smallCentredText; }
};

/** When a button body is drawn: the background mode of CustomToggleButton and
    PluginParameterTextButton, which is also the fill mode they hand to
    LookAndFeel_KR::drawButtonShape. Any other value draws no body. */
struct BackgroundMode
{
    enum : juce::uint8
    {
        always = 0,
        whileToggledOn = 1,
        never = 2
    };
};
