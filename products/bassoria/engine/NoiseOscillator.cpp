/*
 * Produces one noise sample per channel for each render call: a uniform random draw passes through
 * the filter cascade and is scaled by the burst gain. The setters do the costly work beforehand,
 * turning type, note and resonance into filter coefficients, and burst amount and sample rate into
 * a trigger probability. They return early when nothing changes, which leaves the filter state and
 * a running burst undisturbed.
 */
#include "NoiseOscillator.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

namespace
{
// sqrt12 * u - sqrt3 spreads a uniform u in 0..1 over -1.732..1.732, which has mean 0 and variance
// 1.
constexpr float sqrt12 = 3.4641016f;
constexpr float sqrt3 = 1.7320508f;
constexpr float butterworthQ = 0.70710677f;
} // namespace

NoiseOscillator::NoiseOscillator (int channels, int maximumChannels, uint32_t seed)
    : numChannels ((uint8_t) std::min (channels, maximumChannels))
    , maxChannels ((uint8_t) maximumChannels)
    , filters (std::min (channels, maximumChannels), maximumChannels, 2)
    , output ((size_t) std::max (maximumChannels, 1), 0.0f)
    , random (seed)
{
    updateBurstProbability();
    clear();
}

void NoiseOscillator::clear() noexcept
{
    filters.reset();
    std::fill (output.begin(), output.end(), 0.0f);
    burstCounter = 0;
    currentGain = baseGain();
}

void NoiseOscillator::updateBurstProbability() noexcept
{
    filters.setRampLength (32);
    const float b = std::abs (burst);
    // Dividing by the rate keeps the bursts per second independent of it. At 44100 Hz an amount of
    // 1 gives 1 / 222.7 = 0.0045 per sample, about 198 per second; 0.5 gives a sixteenth of that.
    burstProbability = (b * b * b * b) / (sampleRate * 0.00505f);
}

void NoiseOscillator::setType (int typeId)
{
    if (typeId == type || typeId < 0 || typeId > 255)
        return;

    type = (uint8_t) typeId;
    clear();
    designFilters();
}

void NoiseOscillator::setStereo (bool shouldBeStereo)
{
    const uint8_t flag = shouldBeStereo ? 1 : 0;
    if (flag == stereo)
        return;

    stereo = flag;
    // Mono runs channel 0's filter only, so without this the other channels would return to stereo
    // with stale filter state.
    clear();
}

void NoiseOscillator::setBurst (float amount)
{
    if (amount == burst || kr::approximatelyEqual (amount, burst))
        return;

    burst = amount;
    updateBurstProbability();
}

void NoiseOscillator::setNoteAndQ (float note, float q)
{
    const float factor = std::min (1.0f, std::max (0.0f, q)) * 15.0f + 1.0f;
    if ((note == filterNote || kr::approximatelyEqual (note, filterNote)) && (factor == resonanceFactor || kr::approximatelyEqual (factor, resonanceFactor)))
        return;

    filterNote = note;
    resonanceFactor = factor;
    designFilters();
}

void NoiseOscillator::setSampleRate (float rate)
{
    // The negated comparison turns NaN away along with zero and negative rates, which would spoil
    // the division in updateBurstProbability.
    if (kr::approximatelyEqual (rate, sampleRate) || ! (rate > 0.0f))
        return;

    sampleRate = rate;
    updateBurstProbability();
    clear();
}

void NoiseOscillator::setNumChannels (int n)
{
    if (n == numChannels || n < 0 || n > maxChannels)
        return;

    numChannels = (uint8_t) n;
    filters.setNumChannels (n);
}

void NoiseOscillator::designFilters()
{
    // Note 69 is 440 Hz and 12 notes make an octave, so note 40 gives about 82.4 Hz. The clamp
    // bounds the exponent for extreme notes.
    const float f = 440.0f * fastExp2 (std::clamp ((filterNote - 69.0f) / 12.0f, -30.0f, 30.0f));
    const float fs = sampleRate;
    const float q = resonanceFactor;

    switch (type)
    {
        case 0:
        case 1:
        case 8: filters.setSingleFilter (fs, 0, 100.0f, butterworthQ, 1.0f, 0.0f); break;
        case 2: filters.setSingleFilter (fs, 16, f, q, q, 0.0f); break;
        case 3:
            filters.setFilterParameters (0, fs, 3, f, q, 1.0f, 0.0f);
            filters.setFilterParameters (1, fs, 5, 16.5f * f, 0.24f, 1.0f, -23.3f);
            break;
        case 4:
            filters.setFilterParameters (0, fs, 3, f, q, 1.0f, 0.0f);
            filters.setFilterParameters (1, fs, 10, f, butterworthQ, 1.0f, 0.0f);
            break;
        case 5:
            filters.setFilterParameters (0, fs, 16, f, q, q, 0.0f);
            filters.setFilterParameters (1, fs, 16, f, q, 1.0f, 0.0f);
            break;
        case 6: filters.setSingleFilter (fs, 2, f, q, 1.0f, 0.0f); break;
        case 7: filters.setSingleFilter (fs, 3, f, q, 1.0f, 0.0f); break;
        default: break;
    }
}

void NoiseOscillator::render() noexcept
{
    if (burst != 0.0f)
    {
        // The draw also happens during a burst, so a new trigger can replace a running one.
        if (random.nextUniform() < burstProbability)
        {
            const float length = random.nextUniform();
            // Squaring favours short bursts: at 44100 Hz a draw of 0.5 gives 109 samples, and the
            // longest is 436.
            burstCounter = (int32_t) (length * length * sampleRate * 0.0099f + 0.0001f);
            currentGain = 1.0f + 3.0f * random.nextUniform();
        }
    }

    // Tests the count from before the decrement, so a burst of 3 sounds for exactly 3 samples.
    // Resetting to 0 below stops the counter from running ever further negative.
    const int32_t previous = burstCounter--;
    if (previous <= 0 || burst == 0.0f)
    {
        currentGain = baseGain();
        burstCounter = 0;
    }

    const int channels = numChannels;
    if (stereo != 0)
    {
        for (int c = 0; c < channels; ++c)
        {
            const float x = sqrt12 * random.nextUniform() - sqrt3;
            output[(size_t) c] = filters.processSample (x, c) * currentGain;
        }
    }
    else if (channels > 0)
    {
        const float x = sqrt12 * random.nextUniform() - sqrt3;
        const float y = filters.processSample (x, 0) * currentGain;
        for (int c = 0; c < channels; ++c)
            output[(size_t) c] = y;
    }

    // Stepped once per sample, after the channel loop, so that the channels share the same
    // coefficients.
    filters.advanceCoefficientRamps();
}
