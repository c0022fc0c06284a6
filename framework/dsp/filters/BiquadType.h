/*
 * Gives the design numbers 0..38 names that convert to int without a cast, because the enum is
 * unscoped and the namespace alone keeps the names apart. Each value is written out, since the
 * number itself selects the design: renumbering an entry would make its callers run another
 * filter.
 */
#pragma once

/** The design numbers of BiquadFilter::setParameters, by name. The numbers are
    what the filter stores and compares; these names only spell them. */
namespace BiquadType
{
enum : int
{
    pass = 0,
    gainOnly = 1,
    lowPass = 2,
    highPass = 3,
    lowShelf = 4,
    highShelf = 5,
    peak = 6,
    peakConstantSkirt = 7,
    peakMatchedNyquist = 8,
    onePoleLowPass = 9,
    firstOrderLowPass = 10,
    firstOrderLowPassSquared = 11,
    firstOrderHighPass = 12,
    firstOrderHighPassSquared = 13,
    kWeightingShelf = 14,
    kWeightingHighPass = 15,
    bandPassUnityPeak = 16,
    notch = 17,
    compensatedLowPass = 18,
    compensatedHighPass = 19,
    compensatedBandPass = 20,
    additiveLowShelf = 21,
    additiveHighShelf = 22,
    compensatedLowPassWithGain = 23,
    compensatedBandPassWithGain = 24,
    bandPass = 25,
    compensatedBandPassNoGain = 26,
    compensatedBandPassGain = 27,
    matchedFirstOrderLowPass = 28,
    matchedLowPass = 29,
    matchedCompensatedLowPass = 30,
    matchedFirstOrderHighPass = 31,
    matchedHighPass = 32,
    matchedCompensatedHighPass = 33,
    matchedBandPass = 34,
    matchedCompensatedBandPass = 35,
    matchedNotch = 36,
    matchedLowShelf = 37,
    matchedHighShelf = 38,
    // A count, not a design: one past the last type, so it moves up whenever a type is appended.
    numTypes = 39
};
} // namespace BiquadType
