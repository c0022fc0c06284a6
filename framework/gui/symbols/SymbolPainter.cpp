/*
 * Connects style numbers to the functions that draw them. A table with one slot per style is built
 * on first use and then only read; isVectorSymbol checks a number against it, and paint calls the
 * stored function with the caller's frame. The table itself records which styles are symbols,
 * since an empty slot means that the style is not one.
 */
#include <gui/symbols/SymbolPainter.h>

#include <gui/symbols/ArrowSymbols.h>
#include <gui/symbols/EditSymbols.h>
#include <gui/symbols/SignalSymbols.h>
#include <gui/symbols/SymbolStyle.h>

#include <array>

namespace
{
using Painter = void (*) (const SymbolFrame&);

// The table is a function-local static, so it is initialised once, on the first call, even if
// several threads arrive together. Later calls return a reference to the same array.
const std::array<Painter, SymbolPainter::numStyles>& painters()
{
    // The styles that are not vector symbols stay null.
    static const auto table = []
    {
        // The empty braces set every slot to null. Without them, unassigned slots would hold
        // indeterminate pointers and the null test in isVectorSymbol would mean nothing.
        std::array<Painter, SymbolPainter::numStyles> byStyle {};
        // Each entry is indexed by its style name, so the order of these lines does not matter.
        // Renumbering a style moves its painter along with it, and a function with another
        // signature does not compile.
        byStyle[SymbolStyle::play] = ArrowSymbols::play;
        byStyle[SymbolStyle::resetArrow] = ArrowSymbols::resetArrow;
        byStyle[SymbolStyle::chevronsUpDown] = ArrowSymbols::chevronsUpDown;
        byStyle[SymbolStyle::chevronsLeftRight] = ArrowSymbols::chevronsLeftRight;
        byStyle[SymbolStyle::skipToEnd] = ArrowSymbols::skipToEnd;
        byStyle[SymbolStyle::power] = EditSymbols::power;
        byStyle[SymbolStyle::halfFilledCircle] = SignalSymbols::halfFilledCircle;
        byStyle[SymbolStyle::cross] = EditSymbols::cross;
        byStyle[SymbolStyle::gauge] = SignalSymbols::gauge;
        byStyle[SymbolStyle::ringWithCentreDot] = SignalSymbols::ringWithCentreDot;
        // The slots 13 and 14 before this one stay null because they belong to the text styles.
        // One entry serves both toggle states, since the painter can read the state from the
        // frame.
        byStyle[SymbolStyle::doubleChevronRight] = ArrowSymbols::doubleChevronRight;
        byStyle[SymbolStyle::headphones] = SignalSymbols::headphones;
        byStyle[SymbolStyle::eighthNote] = SignalSymbols::eighthNote;
        byStyle[SymbolStyle::eject] = ArrowSymbols::eject;
        byStyle[SymbolStyle::pin] = EditSymbols::pin;
        byStyle[SymbolStyle::speakerWithSparkles] = SignalSymbols::speakerWithSparkles;
        byStyle[SymbolStyle::copy] = EditSymbols::copy;
        byStyle[SymbolStyle::paste] = EditSymbols::paste;
        byStyle[SymbolStyle::undoArrow] = ArrowSymbols::undoArrow;
        byStyle[SymbolStyle::redoArrow] = ArrowSymbols::redoArrow;
        byStyle[SymbolStyle::cropFrame] = EditSymbols::cropFrame;
        byStyle[SymbolStyle::trianglesAtHorizontalLine] = EditSymbols::trianglesAtHorizontalLine;
        byStyle[SymbolStyle::valve] = SignalSymbols::valve;
        byStyle[SymbolStyle::doubleChevronDown] = ArrowSymbols::doubleChevronDown;
        byStyle[SymbolStyle::magnifier] = EditSymbols::magnifier;
        byStyle[SymbolStyle::curveInFrame] = SignalSymbols::curveInFrame;
        byStyle[SymbolStyle::sineWave] = SignalSymbols::sineWave;
        byStyle[SymbolStyle::triangleWave] = SignalSymbols::triangleWave;
        byStyle[SymbolStyle::squareWave] = SignalSymbols::squareWave;
        byStyle[SymbolStyle::risingSawtooth] = SignalSymbols::risingSawtooth;
        byStyle[SymbolStyle::fallingSawtooth] = SignalSymbols::fallingSawtooth;
        byStyle[SymbolStyle::noise] = SignalSymbols::noise;
        byStyle[SymbolStyle::noiseWithArrow] = SignalSymbols::noiseWithArrow;
        byStyle[SymbolStyle::trianglesAtVerticalLine] = EditSymbols::trianglesAtVerticalLine;
        byStyle[SymbolStyle::loop] = ArrowSymbols::loop;
        byStyle[SymbolStyle::lightning] = SignalSymbols::lightning;
        byStyle[SymbolStyle::mutedSpeaker] = SignalSymbols::mutedSpeaker;
        byStyle[SymbolStyle::snowflake] = SignalSymbols::snowflake;
        byStyle[SymbolStyle::battery] = EditSymbols::battery;
        byStyle[SymbolStyle::die] = EditSymbols::die;
        byStyle[SymbolStyle::openPadlock] = EditSymbols::openPadlock;
        byStyle[SymbolStyle::share] = EditSymbols::share;
        byStyle[SymbolStyle::compass] = EditSymbols::compass;
        byStyle[SymbolStyle::risingStep] = SignalSymbols::risingStep;
        byStyle[SymbolStyle::lowPassCurve] = SignalSymbols::lowPassCurve;
        byStyle[SymbolStyle::caret] = ArrowSymbols::caret;
        byStyle[SymbolStyle::highPassCurve] = SignalSymbols::highPassCurve;
        byStyle[SymbolStyle::smallTrianglesAtVerticalLine] = EditSymbols::smallTrianglesAtVerticalLine;
        byStyle[SymbolStyle::cornerBrackets] = EditSymbols::cornerBrackets;
        byStyle[SymbolStyle::boxBetweenBars] = EditSymbols::boxBetweenBars;
        byStyle[SymbolStyle::stepWithBaseLine] = SignalSymbols::stepWithBaseLine;
        byStyle[SymbolStyle::fourBars] = EditSymbols::fourBars;
        byStyle[SymbolStyle::folder] = EditSymbols::folder;
        byStyle[SymbolStyle::pianoKeyboard] = SignalSymbols::pianoKeyboard;
        byStyle[SymbolStyle::overlappingRings] = SignalSymbols::overlappingRings;
        byStyle[SymbolStyle::levelBarsWithCaps] = EditSymbols::levelBarsWithCaps;
        byStyle[SymbolStyle::triangleUp] = ArrowSymbols::triangleUp;
        byStyle[SymbolStyle::triangleDown] = ArrowSymbols::triangleDown;
        byStyle[SymbolStyle::twoHorizontalLines] = SignalSymbols::twoHorizontalLines;
        byStyle[SymbolStyle::notchCurve] = SignalSymbols::notchCurve;
        byStyle[SymbolStyle::zigzag] = SignalSymbols::zigzag;
        byStyle[SymbolStyle::kneeCurve] = SignalSymbols::kneeCurve;
        byStyle[SymbolStyle::screenOnBaseLine] = EditSymbols::screenOnBaseLine;
        byStyle[SymbolStyle::trianglesUpDown] = ArrowSymbols::trianglesUpDown;
        byStyle[SymbolStyle::triangleLeft] = ArrowSymbols::triangleLeft;
        byStyle[SymbolStyle::triangleRight] = ArrowSymbols::triangleRight;
        // This is slot 71, the last one of the 72. A style with a higher number needs
        // SymbolStyle::numStyles raised first, or the assignment would write past the end of the
        // array.
        byStyle[SymbolStyle::pencil] = EditSymbols::pencil;
        return byStyle;
    }();

    // Returning a reference is sound because the static array lives until the program ends.
    return table;
}
} // namespace

bool SymbolPainter::isVectorSymbol (int style) noexcept
{
    // The range tests must come first: -1 cast to size_t would become a huge index, and 72 is
    // already one past the end. Style 13 passes the range but finds null, so the result is false.
    return style >= 0 && style < numStyles && painters()[(size_t) style] != nullptr;
}

bool SymbolPainter::paint (int style, const SymbolFrame& frame)
{
    // Stops both a number out of range and a null slot, so the call below has a real function to
    // go to. The false result lets the caller draw such a style in another way.
    if (! isVectorSymbol (style))
        return false;

    // The painter draws straight into the graphics context held by the frame, so its colour and
    // clipping at this moment apply.
    painters()[(size_t) style] (frame);
    return true;
}
