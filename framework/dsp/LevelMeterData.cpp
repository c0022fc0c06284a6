/*
 * Accumulates peaks, minimums and smoothed power into per-channel atomics that a polling meter
 * reads. Each of process, processSample and pushLevel first asks startNewReadingIfConsumed whether
 * the reader has taken the last reading; if so they start over from the default level, otherwise
 * they go on from the published values. In process the power smoother keeps its own memory in
 * powerState, so a poll does not disturb it. A change through setMode or setNumChannels ends in
 * reset, which clears every allocated channel and drops a pending consumed mark.
 */
#include "LevelMeterData.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace
{
// Smoothed squares below this are flushed: -300 dB, far above the denormal range.
constexpr float flushPower = 1e-30f;

// In silence the smoothed power shrinks by a constant factor per sample and would drift into
// denormals, which many processors handle slowly.
inline float flushTiny (float x) noexcept
{
    return x < flushPower ? 0.0f : x;
}

// The largest (Larger) or smallest of v and every abs (x[i]); a NaN sample leaves it as std::max
// and std::min do. The extreme of a set does not depend on the order it is taken in, so the
// lanes give the same value.
template <bool Larger>
float extremeMagnitude (float v, const float* x, int numSamples) noexcept
{
    // A tie or a NaN in a makes the comparison false and keeps b, so the running value has to be
    // passed second. On vector operands the conditional selects lane by lane, which lets one
    // lambda serve floats and quads.
    const auto pick = [] (auto a, auto b) noexcept { return Larger ? (a > b ? a : b) : (a < b ? a : b); };
    int i = 0;
#if defined(__GNUC__) && ! defined(__clang__)
    typedef float FloatQuad __attribute__ ((vector_size (16)));
    typedef int IntQuad __attribute__ ((vector_size (16)));
    // With 19 samples the quads take 0 to 15 and the scalar loop the last three; below 8 the
    // scalar loop does it all.
    if (numSamples >= 8)
    {
        // Clearing the sign bit is abs for a whole quad: -0.5f (0xbf000000) becomes 0.5f
        // (0x3f000000).
        const IntQuad magnitudeBits = { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff };
        FloatQuad m0 = { v, v, v, v }, m1 = m0;
        for (; i + 8 <= numSamples; i += 8)
        {
            FloatQuad a, b;
            // Copied rather than read through a cast pointer, because x need not be 16-byte
            // aligned.
            __builtin_memcpy (&a, x + i, sizeof (a));
            __builtin_memcpy (&b, x + i + 4, sizeof (b));
            m0 = pick ((FloatQuad) ((IntQuad) a & magnitudeBits), m0);
            m1 = pick ((FloatQuad) ((IntQuad) b & magnitudeBits), m1);
        }
        for (int lane = 0; lane < 4; ++lane)
            v = pick (pick (m0[lane], m1[lane]), v);
    }
#endif
    for (; i < numSamples; ++i)
        v = pick (std::abs (x[i]), v);
    return v;
}
} // namespace

// The other sizes depend on maxChannels, which the header declares first and which is therefore
// initialised first. It is at least 1, so the index 0 used by the single-value calls exists even
// with no channel in use.
LevelMeterData::LevelMeterData (int numChannelsToUse, int maxChannelsToAllocate, int modeToUse)
    : maxChannels (static_cast<std::uint8_t> (std::clamp (maxChannelsToAllocate, 1, 255)))
    , numChannels (static_cast<std::uint8_t> (std::clamp (numChannelsToUse, 0, static_cast<int> (maxChannels))))
    , mode (static_cast<std::uint8_t> (std::clamp (modeToUse, 0, 255)))
    , defaultLevel (modeToUse == minimumMode ? 1.0f : 0.0f)
    , peak (new std::atomic<float>[maxChannels])
    , power (new std::atomic<float>[maxChannels])
    , powerState (new float[maxChannels]())
{
    updatePowerCoefficient();
    // Gives the atomics in the two arrays their first values.
    reset();
}

bool LevelMeterData::startNewReadingIfConsumed() noexcept
{
    // Reading and clearing in one step means a mark starts one new reading only; a mark set just
    // afterwards waits for the next call.
    if (consumed.exchange (0) == 0)
        return false;

    // The channels in use start from the default level inside the call that
    // follows, without publishing it first: a reader polling in between would
    // otherwise see a reading that covers no samples at all.
    const float startLevel = getDefaultLevel();

    for (int c = getNumChannels(); c < maxChannels; ++c)
    {
        power[c].exchange (0.0f);
        peak[c].exchange (startLevel);
    }

    return true;
}

void LevelMeterData::process (const float* const* channels, int numSamples) noexcept
{
    const bool fresh = startNewReadingIfConsumed();
    const int activeChannels = getNumChannels();
    const float startLevel = getDefaultLevel();

    if (channels == nullptr || numSamples <= 0)
    {
        // The mark is already used up at this point, so an empty block has to publish the fresh
        // start itself, or the next block would add to the old reading.
        if (fresh)
            for (int c = 0; c < activeChannels; ++c)
            {
                power[c].exchange (0.0f);
                peak[c].exchange (startLevel);
            }
        return;
    }

    // The loop is chosen once per block.
    switch (getMode())
    {
        case peakMode:
            for (int c = 0; c < activeChannels; ++c)
            {
                const float* x = channels[c];
                // Taking the default level into the maximum makes it the floor of the reading,
                // also when it was raised in the middle of one.
                const float v = fresh ? startLevel : std::max (startLevel, peak[c].load());
                peak[c].exchange (extremeMagnitude<true> (v, x, numSamples));
            }
            break;

        case minimumMode:
            for (int c = 0; c < activeChannels; ++c)
            {
                const float* x = channels[c];
                // Here the default level is the upper limit: from 1, gains of 0.7, 0.4 and 0.9
                // leave 0.4, and a later block that only falls to 0.6 does not change it.
                const float v = fresh ? startLevel : std::min (startLevel, peak[c].load());
                peak[c].exchange (extremeMagnitude<false> (v, x, numSamples));
            }
            break;

        case peakAndPowerMode:
            for (int c = 0; c < activeChannels; ++c)
            {
                const float* x = channels[c];
                float v = fresh ? startLevel : std::max (startLevel, peak[c].load());
                // Only the maximum starts over with a new reading; the smoother goes on from
                // powerState.
                float p = fresh ? 0.0f : power[c].load();
                float state = powerState[c];
                for (int i = 0; i < numSamples; ++i)
                {
                    const float square = x[i] * x[i];
                    v = std::max (v, std::abs (x[i]));
                    // A one-pole step towards the square: with a coefficient of 0.9, state 0 and a
                    // steady square of 1, the state becomes 0.1, then 0.19.
                    state = flushTiny ((state - square) * powerCoeff + square);
                    p = std::max (p, state);
                }
                powerState[c] = state;
                peak[c].exchange (v);
                power[c].exchange (p);
            }
            break;

        // Off and unknown modes measure nothing, but a consumed reading still goes back to its
        // start.
        default:
            if (fresh)
                for (int c = 0; c < activeChannels; ++c)
                {
                    power[c].exchange (0.0f);
                    peak[c].exchange (startLevel);
                }
            break;
    }
}

void LevelMeterData::processSample (float x) noexcept
{
    const bool fresh = startNewReadingIfConsumed();

    if (getNumChannels() == 0)
        return;

    const float magnitude = std::abs (x);
    const float startLevel = getDefaultLevel();
    const float previous = fresh ? startLevel : peak[0].load();

    switch (getMode())
    {
        case peakMode:
            peak[0].exchange (std::max (std::max (startLevel, previous), magnitude));
            break;

        case minimumMode:
            peak[0].exchange (std::min (std::min (startLevel, previous), magnitude));
            break;

        case peakAndPowerMode:
        {
            peak[0].exchange (std::max (std::max (startLevel, previous), magnitude));
            const float square = x * x;
            const float previousPower = fresh ? 0.0f : power[0].load();
            // The published power serves as the filter memory here, and powerState receives the
            // same value, so a following process call continues from it.
            powerState[0] = flushTiny ((previousPower - square) * powerCoeff + square);
            power[0].exchange (powerState[0]);
            break;
        }

        default:
            if (fresh)
            {
                peak[0].exchange (startLevel);
                power[0].exchange (0.0f);
            }
            break;
    }
}

void LevelMeterData::pushLevel (float x) noexcept
{
    const bool fresh = startNewReadingIfConsumed();
    const int activeChannels = getNumChannels();

    if (activeChannels == 0)
        return;

    const float v = std::abs (x);
    const int currentMode = getMode();
    const float startLevel = getDefaultLevel();

    // Only channel 0 takes the value; the others start over like a reset.
    if (fresh)
        for (int c = 0; c < activeChannels; ++c)
        {
            power[c].exchange (0.0f);
            // In the three measuring modes channel 0 is left out, because its peak is written once
            // below and a reader should not see the bare start level in between.
            if (c > 0 || (currentMode != peakMode && currentMode != peakAndPowerMode && currentMode != minimumMode))
                peak[c].exchange (startLevel);
        }

    const float previous = fresh ? startLevel : peak[0].load();

    if (currentMode == peakMode || currentMode == peakAndPowerMode)
        peak[0].exchange (std::max (v, std::max (startLevel, previous)));
    else if (currentMode == minimumMode)
        peak[0].exchange (std::min (v, std::min (startLevel, previous)));
}

void LevelMeterData::setSampleRate (float newSampleRate) noexcept
{
    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return;

    // The 1 Hz floor keeps the divisor in updatePowerCoefficient positive.
    sampleRate = std::max (1.0f, newSampleRate);
    updatePowerCoefficient();
}

void LevelMeterData::setReleaseTime (float seconds) noexcept
{
    // Zero or negative times would give an infinite decay rate to the display.
    const float t = std::max (1e-4f, seconds);

    // Compares the limited time, so repeated calls with 0 stop here once 1e-4 is stored.
    if (kr::approximatelyEqual (t, releaseTime))
        return;

    releaseTime = t;
    updatePowerCoefficient();
}

void LevelMeterData::updatePowerCoefficient() noexcept
{
    // At 44100 Hz and 0.3 s this is exp (-2 / 13231), about 0.99985 per sample. The added 1 keeps
    // the divisor above 1 for the shortest times.
    powerCoeff = std::exp (-2.0f / (sampleRate * releaseTime + 1.0f));
}

void LevelMeterData::setNumChannels (int n) noexcept
{
    const auto count = static_cast<std::uint8_t> (std::clamp (n, 0, static_cast<int> (maxChannels)));

    if (count == numChannels.load())
        return;

    numChannels.store (count);
    reset();
}

void LevelMeterData::setMode (int newMode) noexcept
{
    const auto m = static_cast<std::uint8_t> (std::clamp (newMode, 0, 255));

    // An unchanged mode also leaves a level given to setDefaultLevel in place; a real change
    // overwrites it, so a custom level has to be set after the mode.
    if (m == mode.load())
        return;

    mode.store (m);
    // Must come before reset, which fills the peaks from it.
    defaultLevel.store (m == minimumMode ? 1.0f : 0.0f);
    reset();
}

void LevelMeterData::reset() noexcept
{
    // Covers all allocated channels, so that one brought into use later holds no old values.
    for (int c = 0; c < maxChannels; ++c)
    {
        powerState[c] = 0.0f;
        power[c].exchange (0.0f);
        peak[c].exchange (getDefaultLevel());
    }

    // The values just stored are already a new start, so an outstanding mark has nothing left to
    // do.
    consumed.exchange (0);
}

void LevelMeterData::resetReadings() noexcept
{
    const float startLevel = getDefaultLevel();

    for (int c = 0; c < maxChannels; ++c)
    {
        power[c].exchange (0.0f);
        peak[c].exchange (startLevel);
    }

    consumed.exchange (0);
}

float LevelMeterData::getPeak (int channel) const noexcept
{
    return channel >= 0 && channel < getNumChannels() ? peak[channel].load() : getDefaultLevel();
}

float LevelMeterData::getPower (int channel) const noexcept
{
    // In modes 1 and 2 the stored power stays at the 0 that reset left.
    return channel >= 0 && channel < getNumChannels() && getMode() != off ? power[channel].load() : 0.0f;
}
