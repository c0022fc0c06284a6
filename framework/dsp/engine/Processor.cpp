/*
 * Passes audio through with a latency-aligned bypass and supplies the building blocks that derived
 * engines use for their own processing. processBlock cuts long host blocks and hands them to the
 * virtual process; the base version stores the input in the dry rings, copies it to the outputs
 * and lets applyBypassCrossfade mix in the delayed dry signal. The rings share one write index,
 * which storeDryInput moves past the block before the crossfade reads back from it. Changes of
 * rate or layout set prepareNeeded, which reset or the next block that is not bypassed resolves
 * through prepare.
 */
#include "Processor.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>

namespace CDSP
{
Processor::Processor (uint8_t ins, uint8_t outs, uint8_t maxIns, uint8_t maxOuts)
    : maxInputs (maxIns), maxOutputs (maxOuts), numInputs (ins), numOutputs (outs)
{
    // Only channels present at both ends have a dry path, so the smaller maximum is enough.
    const auto rings = static_cast<size_t> (std::min (maxInputs, maxOutputs));
    dryRings.assign (rings, std::vector<float> (ringSize, 0.0f));
    clearRings();
}

Processor::~Processor()
{
    prepareNeeded = false;
    numInputs = 0;
    numOutputs = 0;
}

bool Processor::setSampleRate (float fs)
{
    const float rate = std::max (1.0f, fs);
    if (kr::approximatelyEqual (rate, sampleRate))
        return false;
    sampleRate = rate;
    prepareNeeded = true;
    return true;
}

void Processor::clearRings() noexcept
{
    // getNumCommonChannels is virtual, so the number of rings bounds what an override may report.
    const auto common = std::min (static_cast<size_t> (getNumCommonChannels()), dryRings.size());
    for (size_t c = 0; c < common; ++c)
        std::fill (dryRings[c].begin(), dryRings[c].end(), 0.0f);
    ringWriteIndex = 0;
}

void Processor::reset()
{
    clearRings();
    if (prepareNeeded)
        prepare();
}

void Processor::prepare()
{
    prepareNeeded = false;
}

// A change runs reset, and with it prepare, at once in the calling thread, whereas setSampleRate
// leaves prepare pending.
void Processor::setNumChannels (uint8_t newNumInputs, uint8_t newNumOutputs)
{
    const auto ins = std::min (newNumInputs, maxInputs);
    const auto outs = std::min (newNumOutputs, maxOutputs);
    if (ins == numInputs && outs == numOutputs)
        return;
    numInputs = ins;
    numOutputs = outs;
    prepareNeeded = true;
    reset();
}

// After a block is stored, the crossfade reads up to latency + block length samples back, which
// must not exceed the ring. A latency of 1000 allows 16384 - 1000 = 15384. The clamp keeps the
// result at 1 or more, so the loops that cut blocks always advance.
uint32_t Processor::getMaxSubBlockSize() const
{
    const int latency = std::clamp (getLatencySamples(), 0, static_cast<int> (ringSize) - 1);
    return ringSize - static_cast<uint32_t> (latency);
}

void Processor::processBlock (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass,
                              int numInputPointers)
{
    const uint32_t maxBlock = getMaxSubBlockSize();
    if (numSamples <= maxBlock)
    {
        process (inputs, outputs, numSamples, bypass);
        return;
    }

    // Bounds the counts to the pointer arrays on the stack. A negative numInputPointers stands for
    // numInputs; a larger explicit count also moves the extra input pointers along with each
    // sub-block.
    const int inputCount = std::clamp (numInputPointers < 0 ? static_cast<int> (numInputs) : numInputPointers, 0, maxPointers);
    const int outputCount = std::min (static_cast<int> (numOutputs), maxPointers);
    const float* subInputs[maxPointers];
    float* subOutputs[maxPointers];

    for (uint32_t done = 0; done < numSamples;)
    {
        // The latency may change from one sub-block to the next (a prepare).
        const uint32_t n = std::min (numSamples - done, getMaxSubBlockSize());
        for (int c = 0; c < inputCount; ++c)
            subInputs[c] = inputs[c] != nullptr ? inputs[c] + done : nullptr;
        for (int c = 0; c < outputCount; ++c)
            subOutputs[c] = outputs[c] != nullptr ? outputs[c] + done : nullptr;
        process (subInputs, subOutputs, n, bypass);
        done += n;
    }
}

void Processor::process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass)
{
    if (numSamples == 0)
        return;

    // The channel counts are uint8_t, at most 255, so they fit the 256 entries.
    const float* subInputs[maxPointers];
    float* subOutputs[maxPointers];
    for (uint32_t done = 0; done < numSamples;)
    {
        const uint32_t n = std::min (numSamples - done, getMaxSubBlockSize());
        for (int c = 0; c < numInputs; ++c)
            subInputs[c] = inputs[c] != nullptr ? inputs[c] + done : nullptr;
        for (int c = 0; c < numOutputs; ++c)
            subOutputs[c] = outputs[c] != nullptr ? outputs[c] + done : nullptr;
        processPassThrough (subInputs, subOutputs, n, bypass);
        done += n;
    }
}

void Processor::processPassThrough (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass)
{
    saveAndSetDenormalBits();

    // While bypassed the prepare stays pending, and the first block without bypass runs it. It
    // comes before the crossfade reads the latency, which a prepare may change.
    if (prepareNeeded && ! bypass)
        prepare();

    // Must come before anything writes to the outputs: they may be the same buffers as the inputs,
    // and the dry signal would be lost.
    storeDryInput (inputs, numSamples);

    const int common = getNumCommonChannels();
    for (int c = 0; c < common; ++c)
        if (inputs[c] != nullptr && outputs[c] != nullptr && inputs[c] != outputs[c])
            std::copy (inputs[c], inputs[c] + numSamples, outputs[c]);
    for (int c = common; c < numOutputs; ++c)
        if (outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + numSamples, 0.0f);

    applyBypassCrossfade (outputs, numSamples, bypass);

    restoreDenormalBits();
}

void Processor::storeDryInput (const float* const* inputs, uint32_t numSamples) noexcept
{
    const int common = std::min (static_cast<int> (getNumCommonChannels()), static_cast<int> (dryRings.size()));
    // The mask replaces a modulo and works because ringSize is a power of two.
    constexpr uint32_t mask = ringSize - 1;
    for (int c = 0; c < common; ++c)
    {
        float* ring = dryRings[static_cast<size_t> (c)].data();
        const float* in = inputs[c];
        if (in == nullptr)
        {
            // A missing input is stored as silence; otherwise the bypass would replay whatever the
            // ring held from its previous pass.
            for (uint32_t k = 0; k < numSamples; ++k)
                ring[(ringWriteIndex + k) & mask] = 0.0f;
            continue;
        }
        for (uint32_t k = 0; k < numSamples; ++k)
            ring[(ringWriteIndex + k) & mask] = in[k];
    }
    // Moved once after all channels, since they share the index. It now points just past the
    // block, which applyBypassCrossfade relies on.
    ringWriteIndex = (ringWriteIndex + numSamples) & mask;
}

void Processor::spreadOutputChannels (float* const* outputs, uint32_t numSamples) noexcept
{
    if (numInputs == 1 && numOutputs == 2)
    {
        if (outputs[0] == nullptr)
            return;
        // Scales by 1 / sqrt(2) because the signal is about to appear twice: 2 * 0.5 = 1 keeps the
        // total power.
        for (uint32_t i = 0; i < numSamples; ++i)
            outputs[0][i] *= 0.70710677f;
        if (outputs[1] != nullptr && outputs[1] != outputs[0])
            std::copy (outputs[0], outputs[0] + numSamples, outputs[1]);
        return;
    }
    for (int c = getNumCommonChannels(); c < numOutputs; ++c)
        if (outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + numSamples, 0.0f);
}

// Call it after storeDryInput with the same numSamples, once the wet signal is in the outputs.
// With bypass off and the fade finished it leaves the outputs untouched.
void Processor::applyBypassCrossfade (float* const* outputs, uint32_t numSamples, bool bypass) noexcept
{
    if (! bypass && bypassMix <= 0.0f)
        return;

    // At 44100 Hz this is 1 / 221.5, so a full fade takes 222 samples, just over 5 ms. bypassMix
    // persists between blocks, and a fade reversed halfway continues from its current value.
    const float step = 1.0f / (sampleRate * 0.005f + 1.0f);
    const auto latency = static_cast<uint32_t> (std::clamp (getLatencySamples(), 0, static_cast<int> (ringSize) - 1));
    constexpr uint32_t mask = ringSize - 1;
    const int common = std::min (static_cast<int> (getNumCommonChannels()), static_cast<int> (dryRings.size()));

    for (uint32_t i = 0; i < numSamples; ++i)
    {
        if (bypass && bypassMix < 1.0f)
            bypassMix = std::min (1.0f, bypassMix + step);
        else if (! bypass && bypassMix > 0.0f)
            bypassMix = std::max (0.0f, bypassMix - step);

        // Steps back over the block just stored and then the latency. The unsigned subtraction may
        // wrap, which the mask absorbs: index 100, latency 0 and 256 samples give 16228 for i = 0,
        // or 156 slots before the end of the ring.
        const uint32_t dryPosition = (ringWriteIndex - latency - numSamples + i) & mask;
        const float wet = 1.0f - bypassMix;
        for (int c = 0; c < common; ++c)
            if (outputs[c] != nullptr)
                outputs[c][i] = bypassMix * dryRings[static_cast<size_t> (c)][dryPosition] + wet * outputs[c][i];
        // Outputs beyond the common channels have no dry ring, so they fade to silence.
        for (int c = common; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
                outputs[c][i] *= wet;
    }
}
} // namespace CDSP
