#pragma once

#include "AllpassStage.h"

#include <array>
#include <cstdint>

// The diffuser in front of the reverb's feedback network: five allpass stages
// whose delays fall geometrically (ratio 3^(-1/5)) from one base length, then a
// pre-delay line. Capacities are fixed at construction; no call allocates and
// no read or write leaves a ring whatever the delays asked for.
class EarlyReflections
{
public:
    static constexpr int numStages = 5;

    EarlyReflections (int numChannels, int maxChannels, int preDelayCapacity, int stageCapacity);

    // Zeroes every ring and write position.
    void clear() noexcept;

    // Stage i delay = round(base x fraction_i), kept within [1, length - 1].
    void setStageDelays (int baseSamples) noexcept;

    // The pre-delay in whole samples, kept within [0, length - 1].
    void setPreDelaySamples (int numSamples) noexcept;

    // Every stage's coefficient, kept in [-1, 1].
    void setCoefficient (float g) noexcept;

    void setNumChannels (int n) noexcept;

    // One sample of one channel through the five stages and the pre-delay. The
    // write positions stay; call advance() once after the last channel. With
    // negativeSign the stages use -g (+g on odd channels when a stage inverts
    // them). Channels beyond a line's active count pass that line unchanged.
    template <bool negativeSign>
    float processChannel (int channel, float x) noexcept
    {
        for (auto& stage : stages)
        {
            if (channel >= stage.line.getNumChannels())
                continue;

            float k = stage.getCoefficient();

            if constexpr (negativeSign)
                if (! (stage.invertOddChannels && (channel & 1) != 0))
                    k = -k;

            x = stage.process (channel, x, k);
        }

        if (channel < preDelayLine.getNumChannels())
        {
            preDelayLine.write (channel, flushTiny (x));
            x = preDelayLine.readInteger (channel, static_cast<std::uint32_t> (preDelayLine.getDelay()));
        }

        return x;
    }

    void advance() noexcept
    {
        for (auto& stage : stages)
            stage.line.advanceWriteIndex();

        preDelayLine.advanceWriteIndex();
    }

    int getStageDelay (int stage) const noexcept { return stages[static_cast<size_t> (stage)].line.getDelay(); }
    int getPreDelaySamples() const noexcept { return preDelayLine.getDelay(); }
    float getCoefficient() const noexcept { return stages[0].getCoefficient(); }
    float getFraction (int stage) const noexcept { return fractions[static_cast<size_t> (stage)]; }
    std::uint32_t getStageLength() const noexcept { return stages[0].line.getLength(); }
    std::uint32_t getPreDelayLength() const noexcept { return preDelayLine.getLength(); }

private:
    std::uint8_t maxChannels;
    DelayLine preDelayLine;
    std::array<AllpassStage, numStages> stages;
    std::array<float, numStages> fractions{};
};
