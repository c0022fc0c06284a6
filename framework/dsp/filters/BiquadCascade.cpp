/*
 * Runs audio through a row of filters in series and spreads settings, ramp steps and resets over
 * them. Parameter calls go to a single filter by index or rewrite the whole row, and block
 * processing hands the same channel buffers from one filter to the next, so each filter works on
 * the previous one's output.
 */
#include "BiquadCascade.h"

#include <algorithm>

BiquadCascade::BiquadCascade (int numChannels, int maxChannels, int count)
{
    // A cascade always holds at least one filter, so filter 0 can always run.
    const int n = std::clamp (count, 1, 255);
    filters.reserve (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        filters.push_back (std::make_unique<BiquadFilter> (numChannels, maxChannels));
    reset();
}

void BiquadCascade::setFilterParameters (int index, float sampleRate, int type, float frequency, float q, float gain,
                                         float gainDb, int responseMode, int order)
{
    // With four filters the accepted indices are 0 to 3; a negative index is dropped too.
    if (index < 0 || index >= getNumFilters())
        return;
    filters[static_cast<size_t> (index)]->setParameters (sampleRate, type, frequency, q, gain, gainDb, responseMode, order);
}

void BiquadCascade::setSingleFilter (float sampleRate, int type, float frequency, float q, float gain, float gainDb)
{
    // The constructor guarantees that this element exists, so no check for an empty list is
    // needed.
    filters[0]->setParameters (sampleRate, type, frequency, q, gain, gainDb);
    // The no-change test leaves a filter that is already a pass alone; a changed
    // type or section count resets it.
    for (size_t i = 1; i < filters.size(); ++i)
        filters[i]->setParameters (std::max (1.0f, sampleRate), 0, 100.0f, 0.70710677f, 1.0f, 0.0f, 0, 1);
}

void BiquadCascade::setNumChannels (int n) noexcept
{
    for (auto& f : filters)
        f->setNumChannels (n);
}

void BiquadCascade::setRampLength (uint32_t samples) noexcept
{
    for (auto& f : filters)
        f->setRampLength (samples);
}

void BiquadCascade::reset() noexcept
{
    for (auto& f : filters)
        f->reset();
}

void BiquadCascade::advanceCoefficientRamps() noexcept
{
    for (auto& f : filters)
        f->advanceCoefficientRamp();
}

void BiquadCascade::processBlock (float* const* channels, int numSamples) noexcept
{
    filters[0]->processBlock (channels, numSamples);
    // Type 0 designs an identity and ignores its gain, so skipping such a filter leaves the signal
    // unchanged.
    for (size_t i = 1; i < filters.size(); ++i)
        if (filters[i]->getType() != 0)
            filters[i]->processBlock (channels, numSamples);
}
