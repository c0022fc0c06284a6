/*
 * Spreads one base length over five allpass delays and passes shared settings on to the stages and
 * the pre-delay line. The constructor fixes each stage's share, with the shares adding up to one,
 * so the base given to setStageDelays is the total of the five delays and not the longest one.
 * Later calls work inside rings of fixed size.
 */
#include "EarlyReflections.h"

#include <algorithm>
#include <cmath>

namespace
{
int bitsFor (int capacity)
{
    // Zero or less counts as one, since a negative capacity would become a huge unsigned value in
    // the cast.
    return DelayLine::ceilLog2 (static_cast<std::uint32_t> (std::max (capacity, 1)));
}
} // namespace

EarlyReflections::EarlyReflections (int numChannels, int maxChannelsToAllocate, int preDelayCapacity, int stageCapacity)
    : maxChannels (static_cast<std::uint8_t> (std::clamp (maxChannelsToAllocate, 1, 255)))
    , preDelayLine (numChannels, maxChannels, bitsFor (preDelayCapacity))
    , stages{ AllpassStage (numChannels, maxChannels, bitsFor (stageCapacity)),
              AllpassStage (numChannels, maxChannels, bitsFor (stageCapacity)),
              AllpassStage (numChannels, maxChannels, bitsFor (stageCapacity)),
              AllpassStage (numChannels, maxChannels, bitsFor (stageCapacity)),
              AllpassStage (numChannels, maxChannels, bitsFor (stageCapacity)) }
{
    double sum = 0.0;

    for (int i = 0; i < numStages; ++i)
        sum += std::pow (3.0, -i / 5.0);

    // The powers 1, 0.803, 0.644, 0.517 and 0.415 sum to 3.380, which gives shares of about 0.296,
    // 0.238, 0.191, 0.153 and 0.123.
    for (int i = 0; i < numStages; ++i)
        fractions[static_cast<size_t> (i)] = static_cast<float> (std::pow (3.0, -i / 5.0) / (1.0e-8 + sum));

    setStageDelays (0);
}

void EarlyReflections::clear() noexcept
{
    for (auto& stage : stages)
        stage.line.clear();

    preDelayLine.clear();
}

void EarlyReflections::setStageDelays (int baseSamples) noexcept
{
    for (int i = 0; i < numStages; ++i)
    {
        auto& line = stages[static_cast<size_t> (i)].line;
        // Adding 0.5 before floor rounds to the nearest sample: a base of 3308 gives 979, 786,
        // 631, 506 and 406.
        const auto wanted = static_cast<int> (std::floor (static_cast<float> (std::max (baseSamples, 0)) * fractions[static_cast<size_t> (i)] + 0.5f));
        // The stage reads before it writes: a delay of 0 would reach back a whole
        // ring instead of none, so one sample is the shortest stage.
        line.setDelay (std::max (wanted, 1));
    }
}

void EarlyReflections::setPreDelaySamples (int numSamples) noexcept
{
    preDelayLine.setDelay (numSamples);
}

void EarlyReflections::setCoefficient (float g) noexcept
{
    for (auto& stage : stages)
        stage.setCoefficient (g);
}

void EarlyReflections::setNumChannels (int n) noexcept
{
    for (auto& stage : stages)
        stage.line.setNumChannels (n);

    preDelayLine.setNumChannels (n);
}
