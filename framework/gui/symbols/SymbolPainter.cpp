#include <gui/symbols/SymbolPainter.h>

#include <gui/symbols/ArrowSymbols.h>
#include <gui/symbols/EditSymbols.h>
#include <gui/symbols/SignalSymbols.h>

#include <array>

namespace
{
using Painter = void (*) (const SymbolFrame&);

const std::array<Painter, SymbolPainter::numStyles>& painters()
{
    static const std::array<Painter, SymbolPainter::numStyles> table {
        nullptr,                                     //  0 standard toggle
        nullptr,                                     //  1 label only
        nullptr,                                     //  2 drawable
        ArrowSymbols::play,                          //  3
        ArrowSymbols::resetArrow,                    //  4
        ArrowSymbols::chevronsUpDown,                //  5
        ArrowSymbols::chevronsLeftRight,             //  6
        ArrowSymbols::skipToEnd,                     //  7
        EditSymbols::power,                          //  8
        SignalSymbols::halfFilledCircle,             //  9
        EditSymbols::cross,                          // 10
        SignalSymbols::gauge,                        // 11
        SignalSymbols::ringWithCentreDot,            // 12
        nullptr,                                     // 13 centred text
        nullptr,                                     // 14 smaller centred text
        ArrowSymbols::doubleChevronRight,            // 15
        SignalSymbols::headphones,                   // 16
        SignalSymbols::eighthNote,                   // 17
        ArrowSymbols::eject,                         // 18
        EditSymbols::pin,                            // 19
        SignalSymbols::speakerWithSparkles,          // 20
        EditSymbols::copy,                           // 21
        EditSymbols::paste,                          // 22
        ArrowSymbols::undoArrow,                     // 23
        ArrowSymbols::redoArrow,                     // 24
        EditSymbols::cropFrame,                      // 25
        EditSymbols::trianglesAtHorizontalLine,      // 26
        SignalSymbols::valve,                        // 27
        ArrowSymbols::doubleChevronDown,             // 28
        EditSymbols::magnifier,                      // 29
        SignalSymbols::curveInFrame,                 // 30
        SignalSymbols::sineWave,                     // 31
        SignalSymbols::triangleWave,                 // 32
        SignalSymbols::squareWave,                   // 33
        SignalSymbols::risingSawtooth,               // 34
        SignalSymbols::fallingSawtooth,              // 35
        SignalSymbols::noise,                        // 36
        SignalSymbols::noiseWithArrow,               // 37
        EditSymbols::trianglesAtVerticalLine,        // 38
        ArrowSymbols::loop,                          // 39
        SignalSymbols::lightning,                    // 40
        SignalSymbols::mutedSpeaker,                 // 41
        SignalSymbols::snowflake,                    // 42
        EditSymbols::battery,                        // 43
        EditSymbols::die,                            // 44
        EditSymbols::openPadlock,                    // 45
        EditSymbols::share,                          // 46
        EditSymbols::compass,                        // 47
        SignalSymbols::risingStep,                   // 48
        SignalSymbols::lowPassCurve,                 // 49
        ArrowSymbols::caret,                         // 50
        SignalSymbols::highPassCurve,                // 51
        EditSymbols::smallTrianglesAtVerticalLine,   // 52
        EditSymbols::cornerBrackets,                 // 53
        EditSymbols::boxBetweenBars,                 // 54
        SignalSymbols::stepWithBaseLine,             // 55
        EditSymbols::fourBars,                       // 56
        EditSymbols::folder,                         // 57
        SignalSymbols::pianoKeyboard,                // 58
        SignalSymbols::overlappingRings,             // 59
        EditSymbols::levelBarsWithCaps,              // 60
        ArrowSymbols::triangleUp,                    // 61
        ArrowSymbols::triangleDown,                  // 62
        SignalSymbols::twoHorizontalLines,           // 63
        SignalSymbols::notchCurve,                   // 64
        SignalSymbols::zigzag,                       // 65
        SignalSymbols::kneeCurve,                    // 66
        EditSymbols::screenOnBaseLine,               // 67
        ArrowSymbols::trianglesUpDown,               // 68
        ArrowSymbols::triangleLeft,                  // 69
        ArrowSymbols::triangleRight,                 // 70
        EditSymbols::pencil,                         // 71
    };

    return table;
}
} // namespace

bool SymbolPainter::isVectorSymbol (int style) noexcept
{
    return style >= 0 && style < numStyles && painters()[(size_t) style] != nullptr;
}

bool SymbolPainter::paint (int style, const SymbolFrame& frame)
{
    if (! isVectorSymbol (style))
        return false;

    painters()[(size_t) style] (frame);
    return true;
}
