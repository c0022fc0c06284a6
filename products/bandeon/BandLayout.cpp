#include "BandLayout.h"

#include "BandeonProcessor.h"

#include <algorithm>
#include <cmath>

BandLayout::BandLayout (BandeonProcessor& owner) noexcept
    : processor (owner)
{
}

int BandLayout::getSelectedBand() const noexcept
{
    return std::max (0, std::min ((int) processor.getSelectedBand()->getStepIndex(), processor.getNumBands() - 1));
}

bool BandLayout::selectBand (int band)
{
    band = std::max (0, std::min (band, processor.getNumBands() - 1));

    auto* selected = processor.getSelectedBand();
    if (selected->getStepIndex() == band)
        return false;
    selected->setStepIndex ((juce::uint16) band);
    if (selected->getStepIndex() != band)
        return false;

    auto* audition = processor.getAudition();
    if (audition->getStepIndex() != 0)
        audition->setStepIndex ((juce::uint16) (selected->getStepIndex() + 1));

    return true;
}

int BandLayout::splitBandAt (float frequency)
{
    if (! std::isfinite (frequency))
        return -1;

    int freeSlot = -1;
    for (int slot = 0; slot < BandeonProcessor::numCrossovers; ++slot)
        if (processor.getCrossoverEnable (slot)->getStepIndex() == 0)
        {
            freeSlot = slot;
            break;
        }
    if (freeSlot < 0)
        return -1;

    // Two crossovers on one step would make a band of zero width.
    auto* frequencyParameter = processor.getCrossoverFrequency (freeSlot);
    const auto step = frequencyParameter->getStepForRealValue (
        juce::jlimit (frequencyParameter->getMinimum(), frequencyParameter->getMaximum(), frequency));
    for (int slot = 0; slot < BandeonProcessor::numCrossovers; ++slot)
        if (processor.getCrossoverEnable (slot)->getStepIndex() != 0
            && processor.getCrossoverFrequency (slot)->getStepIndex() == step)
            return -1;

    frequencyParameter->setStepIndex (step);
    processor.getCrossoverEnable (freeSlot)->setStepIndex (1);

    const int rank = processor.getCrossoverRank (freeSlot);
    const int bands = processor.getNumBands();
    if (rank <= 0 || rank >= BandeonProcessor::numBands || bands <= 0)
        return -1;

    // Room for the new band: the split band's settings are copied up into it,
    // the bands above move up by one.
    for (int k = bands - 1; k >= rank; --k)
        processor.getBand (k).copyFrom (processor.getBand (k - 1));

    selectBand (rank);
    return rank;
}

float BandLayout::getSplitFrequency (int band) const noexcept
{
    const int bands = processor.getNumBands();
    if (bands >= BandeonProcessor::numBands || ! juce::isPositiveAndBelow (band, bands))
        return -1.0f;

    const float lower = processor.getBandLowerFrequency (band);
    const float upper = processor.getBandUpperFrequency (band);
    const float lo = juce::jlimit (lowestCentreEdgeHz, highestCentreEdgeHz, lower);
    const float hi = juce::jlimit (lowestCentreEdgeHz, highestCentreEdgeHz, upper);
    if (hi < lo * minimumSplitRatio)
        return -1.0f;

    const float centre = std::sqrt (lo * hi);

    // Where the crossover would actually land: clamped to its range and
    // quantised. A band at the end of that range cannot be split.
    auto* frequencyParameter = processor.getCrossoverFrequency (0);
    const float landed = frequencyParameter->getRealValueForStep (frequencyParameter->getStepForRealValue (
        juce::jlimit (frequencyParameter->getMinimum(), frequencyParameter->getMaximum(), centre)));
    if (! (landed > lower && landed < upper))
        return -1.0f;

    return centre;
}

int BandLayout::splitBand (int band)
{
    const float frequency = getSplitFrequency (band);
    return frequency > 0.0f ? splitBandAt (frequency) : -1;
}

bool BandLayout::mergeBandsAt (int slot)
{
    if (! juce::isPositiveAndBelow (slot, BandeonProcessor::numCrossovers))
        return false;

    // A slot already switched off (by automation, say) has no band to merge:
    // shifting the blocks then would lose a band's settings.
    auto* enable = processor.getCrossoverEnable (slot);
    if (enable->getStepIndex() == 0)
        return false;

    const int rank = processor.getCrossoverRank (slot);
    const int selected = processor.getSelectedBand()->getStepIndex();
    const int bands = processor.getNumBands();
    if (rank <= 0)
        return false;

    for (int k = rank; k <= bands - 2; ++k)
        processor.getBand (k).copyFrom (processor.getBand (k + 1));

    enable->setStepIndex (0);

    // The selection stays on the same settings: the merged band when the upper
    // of the two was selected, a band above one lower.
    if (selected >= rank)
        selectBand (selected == 0 ? 0 : std::min (selected, bands) - 1);

    return true;
}
