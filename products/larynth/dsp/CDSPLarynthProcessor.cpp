#include "CDSPLarynthProcessor.h"

#include <algorithm>

namespace CDSP
{
CDSPLarynthProcessor::CDSPLarynthProcessor (uint8_t ins, uint8_t outs, uint8_t maxIns, uint8_t maxOuts, int sectionCount)
    : Processor (std::min (ins, maxIns), std::min (outs, maxOuts), maxIns, maxOuts)
{
    const auto maxCommon = std::min (maxInputs, maxOutputs);
    const auto common = getNumCommonChannels();

    for (int s = 0; s < std::max (1, sectionCount); ++s)
        sections.push_back (std::make_unique<PitchShiftEngine> (common, maxCommon));
    // Every section filters the same input the same way: the later ones reuse the first's.
    for (size_t s = 1; s < sections.size(); ++s)
        sections[s]->followInputOf (*sections.front());

    const auto slots = static_cast<size_t> (std::max<uint8_t> (1, maxCommon));
    inputSlots.assign (slots, 0.0f);
    outputSlots.assign (slots, 0.0f);
    for (size_t c = 0; c < slots; ++c)
    {
        inputSlotPointers.push_back (&inputSlots[c]);
        outputSlotPointers.push_back (&outputSlots[c]);
    }
    subInputs.assign (std::max<size_t> (1, maxInputs), nullptr);
    subOutputs.assign (std::max<size_t> (1, maxOutputs), nullptr);

    prepare();
    Processor::reset();
    for (auto& section : sections)
        section->reset();
}

CDSPLarynthProcessor::~CDSPLarynthProcessor()
{
    sections.clear();
}

void CDSPLarynthProcessor::prepare()
{
    prepareNeeded = false;
    // The sections clamp the rate and ignore an unchanged one; a change
    // reconfigures and clears them.
    for (auto& section : sections)
        section->setSampleRate (sampleRate);
}

void CDSPLarynthProcessor::reset()
{
    Processor::reset();
    for (auto& section : sections)
        section->reset();
}

void CDSPLarynthProcessor::setNumChannels (uint8_t newNumInputs, uint8_t newNumOutputs)
{
    const auto ins = std::min (newNumInputs, maxInputs);
    const auto outs = std::min (newNumOutputs, maxOutputs);
    if (ins != numInputs || outs != numOutputs)
    {
        numInputs = ins;
        numOutputs = outs;
        prepareNeeded = true;
        reset();
    }

    // The clamped counts: a request beyond the maxima must not look like a
    // change at every call and clear the sections again and again.
    const int n = std::min (ins, outs);
    for (auto& section : sections)
        if (n != section->getNumChannels())
            section->setNumChannels (std::min (n, section->getMaxChannels()));
}

int CDSPLarynthProcessor::getLatencySamples() const
{
    return static_cast<int> (sections.front()->getLatencySamples());
}

void CDSPLarynthProcessor::process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass)
{
    saveAndSetDenormalBits();

    // Cut so that the dry signal delayed by the latency is always still in the
    // dry ring; a prepare in the first cut may change the latency.
    uint32_t done = 0;
    do
    {
        const uint32_t n = std::min (numSamples - done, getMaxSubBlockSize());
        for (int c = 0; c < numInputs; ++c)
            subInputs[static_cast<size_t> (c)] = inputs != nullptr && inputs[c] != nullptr ? inputs[c] + done : nullptr;
        for (int c = 0; c < numOutputs; ++c)
            subOutputs[static_cast<size_t> (c)] = outputs != nullptr && outputs[c] != nullptr ? outputs[c] + done : nullptr;

        storeDryInput (subInputs.data(), n);
        if (prepareNeeded)
            prepare();
        processSubBlock (subInputs.data(), subOutputs.data(), n);
        spreadOutputChannels (subOutputs.data(), n);
        applyBypassCrossfade (subOutputs.data(), n, bypass);
        done += n;
    } while (done < numSamples);

    restoreDenormalBits();
}

void CDSPLarynthProcessor::processSubBlock (const float* const* inputs, float* const* outputs, uint32_t numSamples) noexcept
{
    const int n = getNumCommonChannels();
    PitchShiftEngine& first = *sections.front();
    const auto numSections = sections.size();
    const float* const* inSlots = inputSlotPointers.data();
    float* const* outSlots = outputSlotPointers.data();

    for (uint32_t i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < n; ++c)
            inputSlots[static_cast<size_t> (c)] = inputs[c] != nullptr ? inputs[c][i] : 0.0f;

        first.processSample (inSlots, outSlots);
        for (size_t s = 1; s < numSections; ++s)
            sections[s]->processSampleAdding (inSlots, outSlots);

        for (int c = 0; c < n; ++c)
            if (outputs[c] != nullptr)
                outputs[c][i] = outputSlots[static_cast<size_t> (c)];
    }
}
} // namespace CDSP
