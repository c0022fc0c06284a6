/*
 * Runs one ring per channel with filtered feedback. For each frame, processMode1() advances the
 * ramps, reads the taps, writes the output, then stores the input plus feedback at writeIndex,
 * which moves on after the last channel. The stored frequencies let setSampleRate() set the
 * filters up again. Changes of rate, length or enabled state go through reset(), so echoes
 * recorded under old settings are not replayed.
 */
#include "DelayEffect.h"

#include "EffectMath.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/filters/BiquadType.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float sqrtHalf = 0.70710677f;

int clampMaxChannels (int n)
{
    return std::clamp (n, 1, 255);
}
} // namespace

// maxChannels is declared last and therefore not yet set while line and filters are built; they
// work out the limit from the argument, and only the body may read the member.
DelayEffect::DelayEffect (int numChannels, int maxChannelsToAllocate)
    : line (clampMaxChannels (maxChannelsToAllocate), static_cast<int> (maxDelayLength))
    , filters (std::clamp (numChannels, 0, clampMaxChannels (maxChannelsToAllocate)), clampMaxChannels (maxChannelsToAllocate), 2)
    , maxChannels (static_cast<std::uint8_t> (clampMaxChannels (maxChannelsToAllocate)))
{
    // Every channel is allocated up front so that a later channel change only
    // clears, never allocates.
    line.setNumChannels (std::clamp (numChannels, 0, static_cast<int> (maxChannels)));
    setRampLength (256);
    reset();
}

void DelayEffect::allocateDelayLine()
{
    line.setNumSamples (static_cast<int> (maxDelayLength));
}

void DelayEffect::setEnabled (bool on) noexcept
{
    if (on == enabled)
        return;

    enabled = on;

    if (on)
        reset();
}

void DelayEffect::setNumChannels (int n) noexcept
{
    if (n < 0 || n > maxChannels)
        return;

    // The filters follow only when the line's call returns true, so their channel count is left
    // alone otherwise.
    if (line.setNumChannels (n))
        filters.setNumChannels (n);
}

void DelayEffect::setSampleRate (float newSampleRate) noexcept
{
    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return;

    sampleRate = std::max (1.0f, newSampleRate);

    // The feedback filters keep their corners at the new rate.
    if (highPassFrequency > 0.0f)
        setHighPassFrequency (highPassFrequency);

    if (lowPassFrequency > 0.0f)
        setLowPassFrequency (lowPassFrequency);

    reset();
}

void DelayEffect::setLength (float samples) noexcept
{
    // At the limit of 1048575 the tap is the slot about to be overwritten, the oldest in the ring.
    // The fraction is then 0, so the neighbour read beside it has no weight.
    const float limited = std::clamp (samples, 0.0f, static_cast<float> (getLineLength() - 1));

    if (kr::approximatelyEqual (limited, length))
        return;

    length = limited;

    // While off, clearing can wait: setEnabled (true) resets anyway.
    if (enabled)
        reset();
}

void DelayEffect::setRampLength (int numSamples) noexcept
{
    level.setRampLength (numSamples);
    feedback.setRampLength (numSamples);
    filters.setRampLength (static_cast<std::uint32_t> (std::max (numSamples, 0)));
}

void DelayEffect::setHighPassFrequency (float hz)
{
    highPassFrequency = hz;
    filters.setFilterParameters (0, sampleRate, BiquadType::firstOrderHighPass, hz, sqrtHalf, 1.0f, 0.0f);
}

void DelayEffect::setLowPassFrequency (float hz)
{
    lowPassFrequency = hz;
    filters.setFilterParameters (1, sampleRate, BiquadType::firstOrderLowPass, hz, sqrtHalf, 1.0f, 0.0f);
}

void DelayEffect::reset() noexcept
{
    line.fill (0.0f);
    writeIndex = 0;
    // Jumping to the targets makes the emptied line start at its final gains, not partway through
    // an old ramp.
    level.jumpToTarget();
    feedback.jumpToTarget();
    filters.reset();
}

void DelayEffect::process (const float* const* in, float* const* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! enabled)
    {
        for (int c = 0; c < line.getNumChannels(); ++c)
            if (in[c] != out[c])
                std::copy (in[c], in[c] + numSamples, out[c]);

        return;
    }

    // Mode 1 (ping-pong) is the one routine the synthesizer uses; every mode renders it.
    processMode1 (in, out, numSamples);
}

float DelayEffect::readTap (const float* ring, float t) const noexcept
{
    // Wrapping with length - 1 works because the line length is a power of two, 2^20.
    const std::uint32_t mask = getLineLength() - 1;
    const float whole = std::floor (t);
    const float fraction = t - whole;
    const std::uint32_t position = writeIndex - 1u - static_cast<std::uint32_t> (whole);
    const float a = ring[position & mask];
    const float b = ring[(position - 1u) & mask];
    return a + (b - a) * fraction;
}

void DelayEffect::processMode1 (const float* const* in, float* const* out, int numSamples) noexcept
{
    const int n = line.getNumChannels();
    const std::uint32_t mask = getLineLength() - 1;
    auto& highPass = filters.getFilter (0);
    auto& lowPass = filters.getFilter (1);
    // An unset low-pass is skipped, while the high-pass is run for every sample.
    const bool useLowPass = lowPass.getType() != BiquadType::pass;
    const float halfLength = 0.5f * length;

    for (int sample = 0; sample < numSamples; ++sample)
    {
        const float echoGain = level.advance();
        const float feedbackGain = feedback.advance();
        filters.advanceCoefficientRamps();

        for (int c = 0; c < n; ++c)
        {
            float* ring = line.getChannel (c);
            const float x = in[c][sample];
            const float fullTap = readTap (ring, length);
            // Channel 0 hears the full tap, the others the half tap, but all feed back the full
            // one. With a length of 20000, an impulse returns on channel 0 after about 20000 and
            // 40000 samples, and on channel 1 after about 10000, 30000 and 50000.
            const float echo = c == 0 ? fullTap : readTap (ring, halfLength);
            out[c][sample] = flushTiny (x + echoGain * echo);

            // Feedback takes the tap before echoGain, so the level changes how loud the echoes
            // are, not how fast they decay. The input is filtered here too, so even the first echo
            // has passed the filters once.
            float fed = highPass.processSample (x + feedbackGain * fullTap, c);

            if (useLowPass)
                fed = lowPass.processSample (fed, c);

            ring[writeIndex] = flushTiny (fed);
        }

        // Moves on only after every channel has stored its sample, because they all share this
        // index.
        writeIndex = (writeIndex + 1) & mask;
    }
}
