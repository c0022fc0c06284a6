/*
 * Shifts pitch by cutting the input into overlapping grains that are read from a ring at a
 * different speed. For each sample, process stores the filtered input, plays one value of the
 * output ring through the high-pass and the equaliser, adds the dry tap and advances the LFO.
 * After riseLength samples synthesizeGrain settles ratio and delay, lets alignGrain find a
 * matching read position and builds the grain; overlapAddGrain then lays it into the output ring
 * from readPos on. Changes of rate, channel count or latency mode run configure and then reset,
 * while a new ratio runs configure alone.
 */
#include "PitchShiftEngine.h"

#include "FormantEnvelope.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// ringSize is a power of two, so a bitwise and replaces the modulo. It also brings unsigned
// differences below zero back into the ring: (2 - 5) & ringMask is 65533.
constexpr std::uint32_t ringMask = PitchShiftEngine::ringSize - 1;
constexpr float butterworthQ = 0.70710677f;
constexpr int highPassType = 3;
constexpr int lowShelfType = 4;
constexpr int highShelfType = 5;
constexpr int peakType = 8;
constexpr int ellipticLowPass = 1;

// Thirty milliseconds in samples, rounded to the nearest: 44100 Hz gives 1323.
std::uint32_t rampLengthFor (float sampleRate) noexcept
{
    return static_cast<std::uint32_t> (sampleRate * 0.03f + 0.5f);
}

// One block holds the channels back to back and the table points into it, so resizing the storage
// afterwards would leave the pointers dangling.
void assignChannels (std::vector<float>& storage, std::vector<float*>& channels, size_t numChannels, size_t length)
{
    storage.assign (numChannels * length, 0.0f);
    channels.resize (numChannels);
    for (size_t ch = 0; ch < numChannels; ++ch)
        channels[ch] = storage.data() + ch * length;
}
} // namespace

// Initialisation follows the declaration order in the class: the channel counts come before the
// filters that take them, and antiImagingFilter before antiImagingRun, which needs its capacity.
// The infinite threshold keeps the LFO from freezing the section until another one is set.
PitchShiftEngine::PitchShiftEngine (std::uint8_t numChannelsToUse, std::uint8_t maxChannelsToAllocate)
    : numChannels (std::min (numChannelsToUse, maxChannelsToAllocate))
    , maxChannels (maxChannelsToAllocate)
    , lfoFreezeThreshold (std::numeric_limits<float>::infinity())
    , antiImagingFilter (numChannels, maxChannels)
    , antiImagingRun (maxChannels, antiImagingFilter.getCapacity())
    , highPass (numChannels, maxChannels, 1)
    , equaliser (numChannels, maxChannels, 3)
{
    // The section LFO: a free-running interpolated sine at 1 Hz.
    lfo.setSampleRate (sampleRate);
    lfo.setType (1);
    lfo.setFrequency (1.0f);
    lfo.updateCoefficients();

    const auto channels = static_cast<size_t> (std::max<std::uint8_t> (1, maxChannels));
    assignChannels (inputStorage, inputRing, channels, ringSize);
    assignChannels (frozenStorage, frozenRing, channels, ringSize);
    assignChannels (outputStorage, outputRing, channels, GrainConfiguration::maxGrainSize);
    assignChannels (grainStorage, grainBuffers, channels, GrainConfiguration::maxGrainSize);
    window.assign (GrainConfiguration::maxGrainSize, 0.0f);
    spectralEnvelope.assign (GrainConfiguration::maxGrainSize / 2, 0.0f);
    tailBuffer.assign (GrainConfiguration::maxCorrelationSize, 0.0f);
    searchBuffer.assign (GrainConfiguration::maxCorrelationSize, 0.0f);

    for (size_t i = 0; i < ffts.size(); ++i)
        ffts[i] = std::make_unique<IppRealFft> (1024 << i);

    // The order matters: reset clears by the grain and correlation sizes and takes over the hop,
    // which configure sets.
    configure();
    reset();
}

PitchShiftEngine::~PitchShiftEngine() = default;

IppRealFft& PitchShiftEngine::fftOfSize (std::uint32_t size) noexcept
{
    for (auto& fft : ffts)
        if (fft->getSize() == size)
            return *fft;
    return *ffts.back();
}

// Rise and fall lengths stay as they are even if the hop changes here. synthesizeGrain notices the
// difference and moves to the new hop over two grains, so that running cross-fades still match.
void PitchShiftEngine::configure()
{
    const auto config = GrainConfiguration::compute (sampleRate, pitchRatio, lowLatency);
    oversampling = config.oversampling;
    grainSize = config.grainSize;
    correlationSize = config.correlationSize;
    hop = config.hop;

    antiImagingFilter.setParameters (ellipticLowPass, 0.1f, 80.0f, config.antiImagingCutoff, config.antiImagingOrder);
    antiImagingRun.copyDesign (antiImagingFilter);
    if (antiImagingFilter.getNumChannels() != numChannels)
    {
        // The filter clears its state on a new channel count; so does the running copy.
        antiImagingFilter.setNumChannels (numChannels);
        antiImagingRun.reset();
    }

    const auto rampLength = rampLengthFor (sampleRate);
    highPass.setRampLength (rampLength);
    highPass.setNumChannels (numChannels);
    highPass.setParameters (sampleRate, highPassType, GrainConfiguration::highPassFrequency (pitchRatio),
                            butterworthQ, 1.0f, 0.0f, 0, 1);

    equaliser.setRampLength (rampLength);
    for (int i = 0; i < equaliser.getNumFilters(); ++i)
    {
        auto& band = equaliser.getFilter (i);
        const auto p = band.getParameters();
        // A band keeps the rate it was last designed for. On a rate change its own parameters are
        // handed back with the new rate, so frequency, Q and gain from setEqBand survive.
        if (! kr::approximatelyEqual (p.sampleRate, sampleRate))
            band.setParameters (std::max (1.0f, sampleRate), p.type, p.frequency, p.q, p.gain, p.gainDb,
                                p.responseMode, p.numSections);
    }
    equaliser.setNumChannels (numChannels);

    dryLevel.setRampLength (static_cast<int> (rampLength));

    if (! kr::approximatelyEqual (lfo.getSampleRate(), sampleRate))
    {
        lfo.setSampleRate (sampleRate);
        lfo.updateCoefficients();
    }

    grainFft = &fftOfSize (grainSize);
    correlationFft = &fftOfSize (correlationSize);

    // The dry tap lies one grain back at the oversampled rate, or at the newest
    // sample when the section reports no latency.
    dryTapDistance = lowLatency ? 1u : oversampling * grainSize - 1u;
}

void PitchShiftEngine::reset()
{
    // A follower that shares this section's input goes on alone from the state shared so far.
    for (auto* follower : inputFollowers)
        if (follower->followingLeader)
        {
            // This copy must come before antiImagingRun is cleared below, or the follower would go
            // on from an empty filter in the middle of its signal.
            follower->antiImagingRun.copyStateFrom (antiImagingRun);
            follower->followingLeader = false;
        }
    followingLeader = false;
    samplesSinceReset = 0;

    antiImagingFilter.reset();
    antiImagingRun.reset();
    highPass.reset();
    equaliser.reset();
    dryLevel.jumpToTarget();
    lfo.reset();

    // Clearing the active channels is enough for the input rings, because setNumChannels stores
    // the new count before it resets.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        std::fill_n (inputRing[static_cast<size_t> (ch)], ringSize, 0.0f);
        std::fill_n (frozenRing[static_cast<size_t> (ch)], ringSize, 0.0f);
    }
    for (size_t ch = 0; ch < outputRing.size(); ++ch)
    {
        std::fill_n (outputRing[ch], grainSize, 0.0f);
        std::fill_n (grainBuffers[ch], grainSize, 0.0f);
    }
    std::fill_n (spectralEnvelope.begin(), grainSize / 2, 0.0f);
    std::fill_n (tailBuffer.begin(), correlationSize, 0.0f);
    std::fill_n (searchBuffer.begin(), correlationSize, 0.0f);

    writePos = frozenWritePos = readPos = grainCounter = 0;
    outputChainSilent = false;
    grainsCleared = false;
    readOffset = delaySeconds * sampleRate;
    riseLength = fallLength = hop;
    // With this flag set, alignGrain takes the target delay as it is, since there is no earlier
    // grain to match.
    silent = true;
    buildWindow();
}

void PitchShiftEngine::prepare()
{
    configure();
    reset();
}

void PitchShiftEngine::setSampleRate (float newRate)
{
    // A NaN rate would poison every coefficient and position; it is ignored.
    if (std::isnan (newRate))
        return;
    // Limiting comes before the comparison, so a repeated request for 8000 Hz, held to 11025 Hz,
    // does not clear the section again.
    newRate = std::clamp (newRate, 11025.0f, 384000.0f);
    if (kr::approximatelyEqual (newRate, sampleRate))
        return;
    sampleRate = newRate;
    configure();
    reset();
}

void PitchShiftEngine::setNumChannels (int n)
{
    if (n == numChannels)
        return;
    numChannels = static_cast<std::uint8_t> (std::clamp (n, 0, static_cast<int> (maxChannels)));
    configure();
    reset();
}

bool PitchShiftEngine::setLowLatency (bool shouldBeLowLatency)
{
    if (shouldBeLowLatency == lowLatency)
        return false;
    lowLatency = shouldBeLowLatency;
    configure();
    reset();
    return true;
}

// Unlike rate, channel count and latency mode, a new ratio clears no audio, so it can change while
// sound is running. The range is two octaves each way.
void PitchShiftEngine::setPitchRatio (float ratio)
{
    if (std::isnan (ratio))
        return;
    ratio = std::clamp (ratio, 0.25f, 4.0f);
    if (kr::approximatelyEqual (ratio, pitchRatio))
        return;
    pitchRatio = ratio;
    configure();
}

// Takes effect at the next grain, where the LFO part is added and the sum is limited to what the
// ring can hold. A non-finite value leaves the old delay in place.
void PitchShiftEngine::setDelay (float seconds) noexcept
{
    if (std::isfinite (seconds) && ! kr::approximatelyEqual (seconds, delaySeconds))
        delaySeconds = seconds;
}

void PitchShiftEngine::setDryLevel (float gain) noexcept
{
    dryLevel.setTarget (gain);
}

void PitchShiftEngine::setEqBand (int band, bool enabled, float frequency, float q, float gainDb)
{
    static constexpr int enabledTypes[] = { lowShelfType, peakType, highShelfType };
    if (band < 0 || band > 2)
        return;
    equaliser.setFilterParameters (band, sampleRate, enabled ? enabledTypes[band] : 0, frequency, q, 1.0f, gainDb, 0, 1);
}

void PitchShiftEngine::setLfo (int wave, float rateHz, float phaseOffsetCycles)
{
    // The table regenerates only on a new wave; the wave decides between linear
    // interpolation and the nearest entry. The increment is capped at half a table.
    lfo.setType (wave >= 0 && wave <= 29 ? wave : 0);
    lfo.setFrequency (rateHz);
    lfo.setPhaseOffset (phaseOffsetCycles);
}

void PitchShiftEngine::setLfoPosition (double cycles) noexcept
{
    lfo.setPosition (cycles);
}

float PitchShiftEngine::getLfoPhase() const noexcept
{
    return lfo.getNormalisedPhase();
}

float PitchShiftEngine::getLfoOutput() const noexcept
{
    return lfo.getOutput();
}

bool PitchShiftEngine::isFrozen() const noexcept
{
    return freeze || (lfo.getType() != 0 && lfo.getOutput() > lfoFreezeThreshold);
}

void PitchShiftEngine::processSample (const float* const* inputs, float* const* outputs) noexcept
{
    process<false> (inputs, outputs);
}

void PitchShiftEngine::processSampleAdding (const float* const* inputs, float* const* outputs) noexcept
{
    process<true> (inputs, outputs);
}

// The first leader stays; later calls are ignored. Both sections keep plain pointers to each other
// and the destructor removes neither, so neither may be processed or reset once the other is gone.
void PitchShiftEngine::followInputOf (PitchShiftEngine& leader)
{
    if (&leader == this || inputLeader != nullptr)
        return;
    inputLeader = &leader;
    leader.inputFollowers.push_back (this);
    followingLeader = false;
}

// writeInput raises the count at its end, so at this moment the leader stands at 1 and this
// section still at 0. A later start is refused, as the filter states and write positions could
// differ by then.
bool PitchShiftEngine::canFollowLeader() const noexcept
{
    // Both were reset before the same sample and the leader has just run it.
    const auto& l = *inputLeader;
    return samplesSinceReset == 0 && l.samplesSinceReset == 1 && l.numChannels == numChannels
           && l.oversampling == oversampling && l.lowLatency == lowLatency && l.sampleRate == sampleRate;
}

void PitchShiftEngine::writeInput (const float* const* inputs, bool frozen) noexcept
{
    const int channels = numChannels;
    const auto steps = oversampling;

    if (inputLeader != nullptr && ! followingLeader && canFollowLeader())
        followingLeader = true;

    if (followingLeader)
    {
        // The leader has just filtered the same input into the same positions of its ring.
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* source = inputLeader->inputRing[static_cast<size_t> (ch)];
            // The copy goes into this section's own ring because its grains, its frozen ring and
            // its dry tap read from there.
            float* ring = inputRing[static_cast<size_t> (ch)];
            for (std::uint32_t step = 0; step < steps; ++step)
            {
                const auto position = (writePos + step) & ringMask;
                ring[position] = source[position];
            }
        }
    }
    else
    {
        // The input held for K steps through the anti-imaging filter, channel by channel (the
        // channels' states are independent, so the order between them does not matter).
        for (int ch = 0; ch < channels; ++ch)
            antiImagingRun.processHeld (*inputs[ch], ch, static_cast<int> (steps), inputRing[static_cast<size_t> (ch)], writePos, ringMask);
    }

    // Freezing stops only this copy; inputRing goes on filling, so live sound is at hand when the
    // freeze ends. frozenWritePos names the newest value and writePos the next position to fill:
    // starting at 0 with K = 3, positions 0, 1 and 2 are written, leaving 2 and 3.
    if (! frozen)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* source = inputRing[static_cast<size_t> (ch)];
            float* frozenCopy = frozenRing[static_cast<size_t> (ch)];
            for (std::uint32_t step = 0; step < steps; ++step)
            {
                const auto position = (writePos + step) & ringMask;
                frozenCopy[position] = source[position];
            }
        }
        frozenWritePos = (writePos + steps - 1u) & ringMask;
    }
    writePos = (writePos + steps) & ringMask;
    ++samplesSinceReset;
}

// The flag selects at compile time between writing and adding the wet signal. Input is stored
// first, so that the dry tap and a grain made at this sample can already use it. A new grain comes
// last and starts at the position played next.
template <bool adding>
void PitchShiftEngine::process (const float* const* inputs, float* const* outputs) noexcept
{
    const int channels = numChannels;
    const bool frozen = isFrozen();

    writeInput (inputs, frozen);

    if (outputChainSilent)
    {
        // Zeros through filters at rest give +0 exactly: the same result without the work.
        for (int ch = 0; ch < channels; ++ch)
        {
            // Adding zero is not idle: it turns a -0 in the output into +0, just as adding the
            // filters' +0 would.
            if constexpr (adding)
                *outputs[ch] += 0.0f;
            else
                *outputs[ch] = 0.0f;
        }
    }
    else
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto y = equaliser.processSample (highPass.processSample (outputRing[static_cast<size_t> (ch)][readPos], ch), ch);

            if constexpr (adding)
                *outputs[ch] += y;
            else
                *outputs[ch] = y;
        }
    }

    // The mask needs grainSize to be a power of two. Played values stay in the ring until
    // overlapAddGrain overwrites them.
    readPos = (readPos + 1) & (grainSize - 1);

    // A ramp that has ended has nothing to advance.
    if (highPass.getRampRemaining() != 0)
        highPass.advanceCoefficientRamp();
    for (int i = 0; i < equaliser.getNumFilters(); ++i)
        if (equaliser.getFilter (i).getRampRemaining() != 0)
            equaliser.getFilter (i).advanceCoefficientRamp();
    const auto dry = dryLevel.advance();

    lfo.advance (1.0f);

    if (dry > 0.0f)
    {
        // writePos is already past the newest value, so a distance of 1 means the newest. With K =
        // 3 and a grain of 2048 the distance is 6143.
        const auto tap = (writePos - dryTapDistance) & ringMask;
        for (int ch = 0; ch < channels; ++ch)
            *outputs[ch] += inputRing[static_cast<size_t> (ch)][tap] * dry;
    }

    // The next grain is due when the current one begins to fall, hence riseLength and not hop; the
    // two can differ while a hop change is under way. The check for rest scans whole buffers, so
    // it is left to grain boundaries and to silent grains.
    if (++grainCounter >= riseLength)
    {
        grainCounter = 0;
        synthesizeGrain();
        overlapAddGrain();
        outputChainSilent = silent && isOutputChainAtRest();
    }
}

bool PitchShiftEngine::isOutputChainAtRest() noexcept
{
    // Every value of the output ring and every state of the high-pass and the equaliser is +0
    // (a -0 or a NaN counts as not at rest).
    const auto isPositiveZero = [] (float v) noexcept
    {
        // The bits are compared because -0 == 0 holds for floats.
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        return bits == 0u;
    };
    const auto filterAtRest = [&] (BiquadFilter& filter)
    {
        auto* state = filter.getState();
        if (state == nullptr)
            return true;
        for (int s = 0; s < state->getNumSections(); ++s)
            for (int ch = 0; ch < state->getNumChannels(); ++ch)
            {
                const float* pair = state->getPair (s, ch);
                if (! isPositiveZero (pair[0]) || ! isPositiveZero (pair[1]))
                    return false;
            }
        return true;
    };

    if (! filterAtRest (highPass))
        return false;
    for (int i = 0; i < equaliser.getNumFilters(); ++i)
        if (! filterAtRest (equaliser.getFilter (i)))
            return false;

    const int channels = numChannels;
    for (int ch = 0; ch < channels; ++ch)
    {
        const float* ring = outputRing[static_cast<size_t> (ch)];
        // Or-ing the bit patterns finds anything other than +0 without a branch per value.
        std::uint32_t any = 0;
        for (std::uint32_t i = 0; i < grainSize; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, ring + i, sizeof bits);
            any |= bits;
        }
        if (any != 0u)
            return false;
    }
    return true;
}

// The window is applied twice, so its square is what counts: i / rise going up and 1 - j / fall
// going down. With both lengths 4, the rise gives 0, 0.25, 0.5, 0.75 and the fall 1, 0.75, 0.5,
// 0.25, which add up to 1. This holds only if a grain rises over the length in which the previous
// one falls.
void PitchShiftEngine::buildWindow() noexcept
{
    // At least 1 avoids a division by zero, and at most half a grain keeps rise plus fall inside
    // the buffer.
    riseLength = std::max (1u, std::min (riseLength, grainSize / 2));
    fallLength = std::max (1u, std::min (fallLength, grainSize / 2));

    const auto rise = static_cast<float> (riseLength);
    const auto fall = static_cast<float> (fallLength);
    for (std::uint32_t i = 0; i < riseLength; ++i)
        window[i] = std::sqrt (static_cast<float> (i) / rise);
    for (std::uint32_t j = 0; j < fallLength; ++j)
        window[riseLength + j] = std::sqrt (1.0f - static_cast<float> (j) / fall);
    std::fill (window.begin() + riseLength + fallLength, window.begin() + grainSize, 0.0f);
}

float PitchShiftEngine::maximumDelay (float d) const noexcept
{
    // A grain reaches up to N x max(1, d) input samples behind its read offset, so
    // that much is kept free: the oldest sample it reads is always still in the ring.
    const auto ringLimit = static_cast<float> ((ringSize - 2 * hop) / oversampling) - 1.0f;
    // With K = 3, a hop of 551 and a grain of 2048, ringLimit is 21478 - 1 = 21477. That leaves
    // 19429 input samples of delay for ratios up to 1, and 17381 at ratio 2.
    return std::max (0.0f, ringLimit - static_cast<float> (grainSize) * std::max (1.0f, d));
}

// For two channels the gains are 2(1 - p) and 2p, so they add up to 2: p = 0.5 gives 1 and 1, p =
// 0.75 gives 0.5 and 1.5. Any other channel count is not panned.
float PitchShiftEngine::panGain (int channel, float lfoOut) const noexcept
{
    if (numChannels != 2)
        return 1.0f;
    auto p = lfoOut * lfoPanDepth + pan;
    p = p > 0.0f ? std::min (p, 1.0f) : 0.0f;
    const auto c = static_cast<float> (channel);
    return 2.0f * ((1.0f - c) * (1.0f - p) + c * p);
}

void PitchShiftEngine::synthesizeGrain() noexcept
{
    const auto lfoOut = lfo.getOutput();
    const bool lfoActive = lfo.getType() != 0;

    auto d = pitchRatio;
    const bool modulated = lfoActive && lfoTuneDepth != 0.0f;
    // The depth is in semitones: a depth of 12 with the LFO at 1 doubles the ratio, before the
    // result is held to the range of setPitchRatio.
    if (modulated)
        d = std::clamp (std::exp2 (lfoTuneDepth * lfoOut / 12.0f) * pitchRatio, 0.25f, 4.0f);

    // Counted in input samples. In low-latency mode one grain length is taken off: 4410 samples
    // with a grain of 1024 become 3386, and a delay shorter than the grain ends at 0.
    auto targetDelay = (lfoOut * lfoDelayDepth + delaySeconds) * sampleRate
                       - (lowLatency ? static_cast<float> (grainSize) : 0.0f);
    targetDelay = targetDelay > 0.0f ? std::min (targetDelay, maximumDelay (d)) : 0.0f;

    bool forced;
    // A new hop arrives in two steps. Going from 551 to 600, the first grain rises over 551,
    // matching the fall already playing, and falls over 600; the next one uses 600 for both.
    if (riseLength != fallLength || fallLength != hop)
    {
        riseLength = fallLength;
        fallLength = hop;
        buildWindow();
        forced = true;
    }
    else
    {
        // The drift rule in alignGrain assumes an equal ratio from grain to grain and a write
        // position that moves on. Tune modulation breaks the first and a freeze the second, so
        // these cases search each time.
        forced = modulated || freeze || (lfoActive && lfoOut > lfoFreezeThreshold);
    }

    // Must run before the buffers are refilled, because the search reads the previous grain from
    // them.
    alignGrain (d, targetDelay, forced);

    const int channels = numChannels;
    if (level == 0.0f)
    {
        if (! grainsCleared)
            for (int ch = 0; ch < channels; ++ch)
                std::fill_n (grainBuffers[static_cast<size_t> (ch)], grainSize, 0.0f);
        grainsCleared = true;
        silent = true;
        return;
    }
    grainsCleared = false;

    const bool frozen = isFrozen();
    const auto& ring = frozen ? frozenRing : inputRing;
    const auto w = frozen ? frozenWritePos : writePos;

    const auto k = static_cast<float> (oversampling);
    const auto length = riseLength + fallLength;
    // This term makes the end of the window fall N - length + readOffset input samples back,
    // whatever the ratio. With N = 2048, length 1102, d = 2 and readOffset 0, the grain runs from
    // 3150 to 946 samples back: 2204 input samples squeezed into 1102.
    const auto g = static_cast<float> (grainSize - length) * (d - 1.0f);
    const auto offset = k * readOffset - k * g;

    float windowEnergy = 0.0f, grainEnergy = 0.0f;
    for (std::uint32_t i = 0; i < length; ++i)
    {
        const auto position = static_cast<float> (oversampling * (grainSize - i)) * d + offset;
        const auto whole = static_cast<std::int64_t> (position);
        const auto frac = position - static_cast<float> (whole);
        // The fraction leans towards the older neighbour: at 0.25 the value is 0.75 of newer plus
        // 0.25 of older. The wrap of the unsigned subtraction is harmless, as the mask takes it
        // back into the ring.
        const auto newer = (w - static_cast<std::uint32_t> (whole) + 1u) & ringMask;
        const auto older = (w - static_cast<std::uint32_t> (whole)) & ringMask;
        const auto wi = window[i];
        windowEnergy += wi * wi;

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* source = ring[static_cast<size_t> (ch)];
            const auto value = (wi * source[newer] * (1.0f - frac) + wi * source[older] * frac) * level;
            grainBuffers[static_cast<size_t> (ch)][i] = value;
            grainEnergy += value * value;
        }
    }
    // The rest still holds the previous grain, and the formant transform runs over the full grain
    // size.
    for (int ch = 0; ch < channels; ++ch)
        std::fill (grainBuffers[static_cast<size_t> (ch)] + length, grainBuffers[static_cast<size_t> (ch)] + grainSize, 0.0f);

    // The negated comparison also counts a non-finite grain as silent.
    silent = ! (windowEnergy * silenceThreshold < grainEnergy);
    // The faint grain may stay in the buffers: overlapAddGrain writes zeros in its place, and the
    // next alignGrain skips its search.
    if (silent)
        return;

    correctFormants (d);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* grain = grainBuffers[static_cast<size_t> (ch)];
        // The second windowing covers the whole grain, as the formant correction can spread energy
        // past the fall; the window is zero there.
        for (std::uint32_t i = 0; i < grainSize; ++i)
            grain[i] *= window[i];
    }
}

// Finds how far back the next grain is read so that it joins the previous one in phase. Without a
// search the read position simply continues; otherwise the tail of the old grain is correlated
// with the source, and the best lag is added to the target delay. One offset serves all channels,
// which keeps their timing to each other.
void PitchShiftEngine::alignGrain (float d, float targetDelay, bool forced) noexcept
{
    if (silent)
    {
        readOffset = targetDelay;
        return;
    }

    if (! forced)
    {
        // In riseLength output samples the input moves on by riseLength but the reading by
        // riseLength x d. At d = 2 and 551 samples the offset shrinks by 551, and at d = 1 it
        // stays. With this step the new grain continues the old one exactly, so a search is needed
        // only once the offset leaves the range of one rise above the target.
        readOffset -= static_cast<float> (riseLength) * (d - 1.0f);
        if (targetDelay <= readOffset && readOffset < targetDelay + static_cast<float> (riseLength))
            return;
    }

    ++realignmentCount;
    const auto m = correlationSize;
    const auto n = grainSize;
    auto* x = tailBuffer.data();
    auto* y = searchBuffer.data();
    std::fill_n (x, m, 0.0f);
    std::fill_n (y, m, 0.0f);

    // The tail of the previous grain (windowed twice already), weighted by the
    // overlap it will cross-fade with.
    const int channels = numChannels;
    for (std::uint32_t i = 0; i < riseLength; ++i)
    {
        const auto weight = window[i] * window[i] * window[i + fallLength];
        float sum = 0.0f;
        for (int ch = 0; ch < channels; ++ch)
            sum += grainBuffers[static_cast<size_t> (ch)][i + fallLength];
        // Index m - n + i of the search signal is read where grain sample i would be read at the
        // target delay. Starting the tail there makes lag 0 mean exactly that delay.
        x[m - n + i] += weight * sum;
    }

    // The search signal: the source read at the ratio with P = target delay, one
    // grain further back than the grain itself.
    const bool frozen = isFrozen();
    const auto& ring = frozen ? frozenRing : inputRing;
    const auto w = frozen ? frozenWritePos : writePos;
    const auto k = static_cast<float> (oversampling);
    const auto g = static_cast<float> (n - fallLength - riseLength) * (d - 1.0f);
    const auto offset = -k * g + k * targetDelay + 0.5f;
    // The nearest value is enough here, hence the added 0.5 and no interpolation. The factor d and
    // the term g match those in synthesizeGrain; if they differed, the lag found would not fit the
    // grain.
    for (std::uint32_t i = 0; i < m; ++i)
    {
        const auto back = static_cast<std::int64_t> (static_cast<float> (oversampling * (m - i)) * d + offset);
        const auto position = (ringSize + w - static_cast<std::uint32_t> (back)) & ringMask;
        float sum = 0.0f;
        for (int ch = 0; ch < channels; ++ch)
            sum += ring[static_cast<size_t> (ch)][position];
        y[i] = sum;
    }

    correlationFft->forward (x);
    correlationFft->forward (y);

    const auto band = GrainConfiguration::correlationBand (m, d, sampleRate);
    // Values are taken as pairs of real and imaginary part, and x becomes X times the conjugate of
    // Y. Its inverse transform at lag t then tells how well the tail matches the source t steps
    // further back. Bins outside the band are cleared so that they cannot sway the peak.
    for (std::uint32_t i = band.low; i < band.high; i += 2)
    {
        const auto xr = x[i], xi = x[i + 1];
        const auto yr = y[i], yi = y[i + 1];
        x[i] = xr * yr + xi * yi;
        x[i + 1] = xi * yr - xr * yi;
    }
    std::fill (x, x + band.low, 0.0f);
    std::fill (x + band.high, x + m, 0.0f);

    correlationFft->inverse (x);

    // A floor for the peak: if no correlation rises above it, the lag stays 0 and the target delay
    // is used. Among equal peaks the smallest lag wins.
    auto peak = static_cast<float> (m) * 1.0e-8f;
    std::uint32_t lagIndex = 0;
    const auto searchLength = std::min (m / 2, riseLength);
    for (std::uint32_t t = 0; t < searchLength; ++t)
    {
        if (x[t] > peak)
        {
            peak = x[t];
            lagIndex = t;
        }
    }

    // Parabolic refinement; the correlation is circular, so lag M - 1 neighbours lag 0.
    const auto right = std::min (peak, x[lagIndex + 1]);
    const auto left = std::min (peak, x[lagIndex > 0 ? lagIndex - 1 : m - 1]);
    // Neighbours are capped at the peak, which keeps the shift within half a sample either way.
    // For a peak of 1 with 0.6 on the left and 0.8 on the right it is 0.2 / 1.2, about 0.17. The
    // lower bound of the divisor covers a flat top.
    const auto delta = (right - left) / std::max (1.0e-8f, 4.0f * peak - 2.0f * (right + left));
    // At lag 0 a negative shift is dropped, so that the result does not fall below the target
    // delay.
    const auto lag = lagIndex > 0 ? static_cast<float> (lagIndex) + delta : std::max (0.0f, delta);

    // The lag counts grain samples, each worth d input samples: lag 10 at ratio 1.5 adds 15.
    const auto placed = lag * d + targetDelay;
    readOffset = placed > 0.0f ? std::min (placed, maximumDelay (d)) : 0.0f;
}

void PitchShiftEngine::overlapAddGrain() noexcept
{
    const int channels = numChannels;
    const auto mask = grainSize - 1;

    if (silent)
    {
        // A ring known to hold only zeros needs none written.
        if (outputChainSilent)
            return;
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* out = outputRing[static_cast<size_t> (ch)];
            // The first riseLength values still carry the fade-out of the previous grain and are
            // kept; the older values behind them have to go.
            for (std::uint32_t k = riseLength; k < grainSize; ++k)
                out[(readPos + k) & mask] = 0.0f;
        }
        return;
    }

    const auto lfoOut = lfo.getOutput();
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto gain = panGain (ch, lfoOut);
        auto* out = outputRing[static_cast<size_t> (ch)];
        const auto* grain = grainBuffers[static_cast<size_t> (ch)];

        // Reading starts at grain sample 1 because sample 0 is zero under the window. This part is
        // added, since the previous grain is fading out in the same place.
        if (gain != 0.0f)
            for (std::uint32_t k = 0; k < riseLength; ++k)
                out[(readPos + k) & mask] += gain * grain[(k + 1) & mask];

        // Here the ring holds values already played or outdated, so they are overwritten, even
        // when the gain is 0.
        for (std::uint32_t k = riseLength; k < grainSize; ++k)
            out[(readPos + k) & mask] = gain * grain[(k + 1) & mask];
    }
}

void PitchShiftEngine::correctFormants (float d) noexcept
{
    grainsCleared = false;
    if (kr::approximatelyEqual (level, 0.0f) || kr::approximatelyEqual (d, 1.0f) || silent
        || kr::approximatelyEqual (formantAmount, 0.0f))
        return;

    const int channels = numChannels;
    // The channels are all transformed first because a single envelope is measured across them.
    for (int ch = 0; ch < channels; ++ch)
        grainFft->forwardScaled (grainBuffers[static_cast<size_t> (ch)]);

    auto* envelope = spectralEnvelope.data();
    FormantEnvelope::measure (grainBuffers.data(), channels, grainSize, envelope);
    FormantEnvelope::smooth (envelope, grainSize / 2, FormantEnvelope::smoothingCoefficient (d, sampleRate, grainSize));
    FormantEnvelope::applyCorrection (grainBuffers.data(), channels, grainSize, envelope, d, formantAmount);

    const auto lfoOut = lfo.getOutput();
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* grain = grainBuffers[static_cast<size_t> (ch)];
        // A channel panned to zero is spared the inverse transform. It is cleared because a
        // spectrum left in the buffer would enter the next search as if it were sound. The LFO has
        // not moved since, so overlapAddGrain sees the same gain.
        if (channels == 2 && panGain (ch, lfoOut) == 0.0f)
            std::fill_n (grain, grainSize, 0.0f);
        else
            grainFft->inverse (grain);
    }
}
