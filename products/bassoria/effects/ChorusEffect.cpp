/*
 * Renders the chorus one sample frame at a time: ramps and LFO advance once, each channel's tap is
 * read from its ring, then the filtered input is stored and the dry input plus the scaled tap is
 * sent out. All channels share one writeIndex, which always points at the next slot to fill.
 * Setters change targets or filter parameters, and those that would make the stored audio stale
 * call reset(), which clears the rings and ends running ramps. While disabled, process() only
 * copies, so the rings are not fed.
 */
#include "ChorusEffect.h"

#include "EffectMath.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/filters/BiquadType.h>
#include <dsp/LfoWave.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float sqrtHalf = 0.70710677f;

// Channel counts are stored in a std::uint8_t, hence the limit of 255; at least one channel is
// allocated even if 0 is asked for.
int clampMaxChannels (int n)
{
    return std::clamp (n, 1, 255);
}
} // namespace

// wet is sized from the member maxChannels, not the argument, so maxChannels must stay declared
// before wet. The line gets a ring for every possible channel, whatever the starting count.
ChorusEffect::ChorusEffect (int numChannels, int maxChannelsToAllocate)
    : line (clampMaxChannels (maxChannelsToAllocate), static_cast<int> (lineLength))
    , lowPass (std::clamp (numChannels, 0, clampMaxChannels (maxChannelsToAllocate)), clampMaxChannels (maxChannelsToAllocate))
    , highPass (std::clamp (numChannels, 0, clampMaxChannels (maxChannelsToAllocate)), clampMaxChannels (maxChannelsToAllocate))
    , channels (static_cast<std::uint8_t> (std::clamp (numChannels, 0, clampMaxChannels (maxChannelsToAllocate))))
    , maxChannels (static_cast<std::uint8_t> (clampMaxChannels (maxChannelsToAllocate)))
    , wet (maxChannels, 0.0f)
{
    delay.setTarget (0.02f);
    lfo.setFrequency (0.4f);
    lfo.setType (LfoWave::triangle);
    setRampLength (256);
    updateFilters();
    reset();
}

void ChorusEffect::setEnabled (bool on) noexcept
{
    if (on == enabled)
        return;

    enabled = on;

    // The rings kept their old audio while the effect was off; without this it would sound again
    // on switching on.
    if (on)
        reset();
}

void ChorusEffect::setNumChannels (int n) noexcept
{
    if (n == channels || n < 0 || n > maxChannels)
        return;

    channels = static_cast<std::uint8_t> (n);
    // A channel that comes back must not replay what its ring held before.
    line.fill (0.0f);
    lowPass.setNumChannels (std::min (n, lowPass.getMaxChannels()));
    highPass.setNumChannels (std::min (n, highPass.getMaxChannels()));
}

void ChorusEffect::setSampleRate (float newSampleRate) noexcept
{
    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return;

    sampleRate = std::max (1.0f, newSampleRate);
    updateFilters();
    reset();
}

void ChorusEffect::setRampLength (int numSamples) noexcept
{
    // A negative length must become 0 before the cast, or -1 would turn into 4294967295.
    const auto samples = static_cast<std::uint32_t> (std::max (numSamples, 0));
    lowPass.setRampLength (samples);
    highPass.setRampLength (samples);
    level.setRampLength (numSamples);
    delay.setRampLength (numSamples);
}

void ChorusEffect::setLevel (float x) noexcept
{
    const float previous = level.getTarget();
    level.setTarget (x);

    // Only the change to 0 clears; setting 0 again does nothing. Because reset() jumps the ramps
    // to their targets, the wet signal stops at once instead of fading.
    if (x == 0.0f && level.getTarget() != previous)
        reset();
}

void ChorusEffect::setDelay (float seconds) noexcept
{
    // A negative delay would read ahead of the write position, which in a ring
    // means the oldest samples; zero is the shortest meaningful tap.
    delay.setTarget (std::clamp (seconds, 0.0f, maxTime));
}

void ChorusEffect::setDepth (float seconds) noexcept
{
    depth = std::clamp (seconds, 0.0f, maxTime);
}

void ChorusEffect::setLowPassFrequency (float hz) noexcept
{
    if (kr::approximatelyEqual (hz, lowPassFrequency))
        return;

    lowPassFrequency = hz;
    updateFilters();
}

void ChorusEffect::setHighPassFrequency (float hz) noexcept
{
    if (kr::approximatelyEqual (hz, highPassFrequency))
        return;

    highPassFrequency = hz;
    updateFilters();
}

void ChorusEffect::updateFilters()
{
    if (! lfo.setSampleRate (sampleRate))
        lfo.updateCoefficients();

    lfo.setType (LfoWave::triangle);
    lowPass.setParameters (sampleRate, BiquadType::firstOrderLowPass, lowPassFrequency, sqrtHalf, 1.0f, 0.0f);
    highPass.setParameters (sampleRate, BiquadType::firstOrderHighPass, highPassFrequency, sqrtHalf, 1.0f, 0.0f);
}

void ChorusEffect::reset() noexcept
{
    line.fill (0.0f);
    writeIndex = 0;
    lfo.reset();
    lowPass.reset();
    highPass.reset();
    level.jumpToTarget();
    delay.jumpToTarget();
    std::fill (wet.begin(), wet.end(), 0.0f);
}

void ChorusEffect::process (const float* const* in, float* const* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (! enabled)
    {
        for (int c = 0; c < channels; ++c)
            if (in[c] != out[c])
                std::copy (in[c], in[c] + numSamples, out[c]);

        return;
    }

    // Mode 0 is the one routine the synthesizer uses; every mode renders it.
    processMode0 (in, out, numSamples);
}

// Interpolates between two neighbouring samples. With writeIndex 10 and t = 2.25, position is 10 -
// 1 - 2 = 7, and the result lies a quarter of the way from ring[7] to ring[6]. Unsigned wrap plus
// the mask handles the ring's start: writeIndex 0 and t = 0 give slot 65535. The mask needs
// lineLength to be a power of two.
float ChorusEffect::readTap (int channel, float t) const noexcept
{
    constexpr std::uint32_t mask = lineLength - 1;
    const float whole = std::floor (t);
    const float fraction = t - whole;
    const std::uint32_t position = writeIndex - 1u - static_cast<std::uint32_t> (whole);
    const float* ring = line.getChannel (channel);
    const float a = ring[position & mask];
    const float b = ring[(position - 1u) & mask];
    return a + (b - a) * fraction;
}

void ChorusEffect::processMode0 (const float* const* in, float* const* out, int numSamples) noexcept
{
    const int n = channels;
    const float fs = sampleRate;

    for (int sample = 0; sample < numSamples; ++sample)
    {
        lowPass.advanceCoefficientRamp();
        highPass.advanceCoefficientRamp();
        const float gain = level.advance();
        const float shortest = delay.advance();

        // Maps an LFO value in -1..1 to 0..1. With depth and shortest both 0.02 s at 44100 Hz, e =
        // 1 puts the odd tap at 1764 samples and the even tap at 882; at e = 0 they swap.
        const float e = 0.5f * lfo.advance (1.0f) + 0.5f;
        const float sweepOdd = (depth * e + shortest) * fs;
        const float sweepEven = (depth * (1.0f - e) + shortest) * fs;

        // The taps are read before this frame is stored, so t = 0 means the sample of the previous
        // frame.
        for (int c = 0; c < n; ++c)
            wet[static_cast<size_t> (c)] = readTap (c, (c & 1) != 0 ? sweepOdd : sweepEven);

        for (int c = 0; c < n; ++c)
        {
            // Taken before out is written, since both may be the same buffer. Only the stored copy
            // is filtered; the dry path uses x as it is.
            const float x = in[c][sample];
            line.getChannel (c)[writeIndex] = flushTiny (highPass.processSample (lowPass.processSample (x, c), c));
            out[c][sample] = flushTiny (x + wet[static_cast<size_t> (c)] * gain);
        }

        writeIndex = (writeIndex + 1) & (lineLength - 1);
    }
}
