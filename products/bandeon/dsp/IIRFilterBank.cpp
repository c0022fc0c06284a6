/*
 * Splits an audio block into bands from the bottom up: the first crossover divides the input into
 * a low and a high part, and each later one divides the high part left by the one before.
 * Saturation sits between the two filter sections of a branch, so the second section also filters
 * the harmonics it adds. After the splitting, the lower bands run through allpasses that give them
 * the phase shift of the crossovers they skipped. No band exists until setCrossovers() has run;
 * before that, process() returns at once and setSaturation() ignores its call.
 */
#include "IIRFilterBank.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

namespace CDSP
{
namespace
{
// 1 / sqrt (2), the Q of a second-order Butterworth section. Two such sections in series are 6 dB
// down at the crossover frequency, as a fourth-order Linkwitz-Riley slope needs.
constexpr float butterworthQ = 0.70710677f;

enum DesignType : int
{
    passType = 0,
    butterworthLowPass = 2,
    butterworthHighPass = 3,
    firstOrderLowPass = 10,
    firstOrderHighPass = 12
};

constexpr int normalMode = 0;
constexpr int allpassMode = 2;
} // namespace

IIRFilterBank::CrossoverStage::CrossoverStage (uint8_t channels, uint8_t maxCh)
    : lowSection1 (channels, maxCh)
    , lowSection2 (channels, maxCh)
    , highSection1 (channels, maxCh)
    , highSection2 (channels, maxCh)
{
}

IIRFilterBank::IIRFilterBank (uint8_t channels, uint8_t maxCh, uint8_t bands)
    : maxChannels (maxCh)
    , maxBands (std::max<uint8_t> (bands, 1))
    , numChannels (std::min (channels, maxCh))
{
    // At least one stage: it also holds band 0's saturation in a bank of one band.
    for (int i = 0; i < std::max (1, maxBands - 1); ++i)
        crossovers.push_back (std::make_unique<CrossoverStage> (numChannels, maxChannels));

    // A triangle of filters: band j needs one for each crossover above its own. With maxBands = 4,
    // band 0 gets two and band 1 gets one; the top two bands leave the same last crossover and
    // need none.
    for (int j = 0; j + 2 < maxBands; ++j)
    {
        compensation.emplace_back();
        for (int k = 0; k < maxBands - j - 2; ++k)
            compensation.back().push_back (std::make_unique<BiquadFilter> (numChannels, maxChannels));
    }

    reset();
}

IIRFilterBank::~IIRFilterBank() = default;

template <typename Function>
void IIRFilterBank::forEachFilter (Function&& function)
{
    for (auto& stage : crossovers)
    {
        function (stage->lowSection1);
        function (stage->lowSection2);
        function (stage->highSection1);
        function (stage->highSection2);
    }

    for (auto& cascade : compensation)
        for (auto& filter : cascade)
            function (*filter);
}

void IIRFilterBank::reset()
{
    forEachFilter ([] (BiquadFilter& f) { f.reset(); });
}

void IIRFilterBank::setSampleRate (float newSampleRate)
{
    newSampleRate = std::max (1.0f, newSampleRate);
    if (kr::approximatelyEqual (sampleRate, newSampleRate))
        return;

    sampleRate = newSampleRate;
    if (numBands > 0)
        design();
}

void IIRFilterBank::setNumChannels (uint8_t newNumChannels)
{
    numChannels = std::min (newNumChannels, maxChannels);
    forEachFilter ([this] (BiquadFilter& f) { f.setNumChannels (numChannels); });
}

void IIRFilterBank::setRampLength (uint32_t samples)
{
    forEachFilter ([samples] (BiquadFilter& f) { f.setRampLength (samples); });
}

void IIRFilterBank::setCrossovers (float newSampleRate, const float* newFrequencies, uint8_t count, uint8_t type)
{
    newSampleRate = std::max (1.0f, newSampleRate);
    // Surplus frequencies are dropped before the sort, so the first ones in the caller's order are
    // kept, not the lowest.
    const auto newCount = std::min<uint8_t> (count, (uint8_t) (maxBands - 1));

    std::array<float, 256> sorted {};
    for (int i = 0; i < newCount; ++i)
        sorted[(size_t) i] = newFrequencies[i];

    // Insertion sort: at most eleven values, no allocation.
    for (int i = 1; i < newCount; ++i)
        for (int j = i; j > 0 && sorted[(size_t) j] < sorted[(size_t) j - 1]; --j)
            std::swap (sorted[(size_t) j], sorted[(size_t) j - 1]);

    // The processor applies its parameters every block: an unchanged setting
    // returns before touching a filter.
    bool unchanged = numBands > 0 && newCount == numFrequencies && type == crossoverType
                     && kr::approximatelyEqual (newSampleRate, sampleRate);
    for (int i = 0; unchanged && i < newCount; ++i)
        unchanged = kr::approximatelyEqual (sorted[(size_t) i], frequencies[(size_t) i]);
    if (unchanged)
        return;

    sampleRate = newSampleRate;
    crossoverType = type;
    numFrequencies = newCount;
    // Frequencies at or above half the rate stay in the list, so that a later, higher rate can
    // bring their crossovers back.
    frequencies = sorted;
    design();
}

void IIRFilterBank::design()
{
    int n = 0;
    // The list is sorted, so counting may stop at the first frequency that is too high. At 48000
    // Hz, the frequencies 200, 2000 and 30000 give n = 2 and therefore three bands.
    while (n < numFrequencies && frequencies[(size_t) n] < sampleRate * 0.5f)
        ++n;

    const auto newNumBands = (uint8_t) (n + 1);
    const bool bandCountChanged = newNumBands != numBands;
    numBands = newNumBands;

    const bool steep = crossoverType == fourthOrder;
    const int lowType = steep ? butterworthLowPass : firstOrderLowPass;
    const int highType = steep ? butterworthHighPass : firstOrderHighPass;

    for (int j = 0; j < n; ++j)
    {
        auto& stage = *crossovers[(size_t) j];
        const float f = frequencies[(size_t) j];
        stage.lowSection1.setParameters (sampleRate, lowType, f, butterworthQ, 1.0f, 0.0f, normalMode);
        stage.lowSection2.setParameters (sampleRate, lowType, f, butterworthQ, 1.0f, 0.0f, normalMode);
        stage.highSection1.setParameters (sampleRate, highType, f, butterworthQ, 1.0f, 0.0f, normalMode);
        // The second-order crossover needs its high branch inverted to sum to an allpass.
        stage.highSection2.setParameters (sampleRate, highType, f, butterworthQ, steep ? 1.0f : -1.0f, 0.0f, normalMode);
    }

    for (int j = 0; j < n && j < (int) compensation.size(); ++j)
    {
        auto& cascade = compensation[(size_t) j];
        for (int k = 0; k < (int) cascade.size(); ++k)
        {
            // Band j leaves the chain at crossover j, so the first phase it lacks is that of
            // crossover j + 1. With n = 3, band 0 takes crossovers 1 and 2 and band 1 takes
            // crossover 2; a slot beyond the last crossover is set to pass and process() skips it.
            const int crossover = j + 1 + k;
            if (crossover < n)
                cascade[(size_t) k]->setParameters (sampleRate, lowType, frequencies[(size_t) crossover],
                                                    butterworthQ, 1.0f, 0.0f, allpassMode);
            else
                cascade[(size_t) k]->setParameters (sampleRate, passType, 100.0f, butterworthQ, 1.0f, 0.0f, normalMode);
        }
    }

    // A new count makes filters start or stop running, so old states no longer fit the signal.
    // With the same count the states stay and the sound continues.
    if (bandCountChanged)
        reset();
}

void IIRFilterBank::setSaturation (uint8_t band, float amount, float drive)
{
    // Values for a band that does not exist at the moment are not kept for later, so the
    // crossovers have to be set first.
    if (band >= numBands)
        return;

    if (band == 0)
    {
        crossovers[0]->lowSaturationAmount = amount;
        crossovers[0]->lowSaturationDrive = drive;
    }
    else
    {
        crossovers[(size_t) band - 1]->highSaturationAmount = amount;
        crossovers[(size_t) band - 1]->highSaturationDrive = drive;
    }
}

float IIRFilterBank::getSaturationAmount (uint8_t band) const noexcept
{
    if (band >= numBands)
        return 0.0f;

    return band == 0 ? crossovers[0]->lowSaturationAmount
                     : crossovers[(size_t) band - 1]->highSaturationAmount;
}

void IIRFilterBank::saturateBlock (float* const* channels, uint8_t channelCount,
                                   float amount, float drive, uint32_t numSamples) noexcept
{
    if (numSamples == 0 || std::abs (amount) <= 1.0e-8f || drive <= 1.0e-8f)
        return;

    const float inverseDrive = 1.0f / drive;

    for (int c = 0; c < channelCount; ++c)
    {
        float* samples = channels[c];
        for (uint32_t i = 0; i < numSamples; ++i)
        {
            const float v = drive * samples[i];
            // amount blends from the dry sample at 0 to the clipped one at 1, and the division
            // takes the drive gain out again. With drive 2, amount 0.5 and a sample of 0.5, v is 1
            // and the result is (1 + 0.5 (softClip (1) - 1)) / 2.
            samples[i] = (v + amount * (softClip (v) - v)) * inverseDrive;
        }
    }
}

void IIRFilterBank::process (float* const* input, BandBuffers& bands, uint32_t numSamples)
{
    if (numBands == 0 || numSamples == 0)
        return;

    if (numBands == 1)
    {
        auto* const* band0 = bands.getBand (0);
        for (int c = 0; c < numChannels; ++c)
            std::copy (input[c], input[c] + numSamples, band0[c]);

        const auto& stage = *crossovers.front();
        saturateBlock (band0, numChannels, stage.lowSaturationAmount, stage.lowSaturationDrive, numSamples);
        return;
    }

    for (int i = 0; i + 1 < numBands; ++i)
    {
        auto& stage = *crossovers[(size_t) i];
        float* const* source = i == 0 ? input : bands.getBand (i);
        float* const* low = bands.getBand (i);
        float* const* high = bands.getBand (i + 1);

        // The high branch has to come first: from the second crossover on, source and low are the
        // same buffer, and filtering the low branch would overwrite the input that the high branch
        // still needs.
        stage.highSection1.processBlock (source, high, numSamples);
        saturateBlock (high, numChannels, stage.highSaturationAmount, stage.highSaturationDrive, numSamples);
        stage.highSection2.processBlock (high, numSamples);

        stage.lowSection1.processBlock (source, low, numSamples);
        saturateBlock (low, numChannels, stage.lowSaturationAmount, stage.lowSaturationDrive, numSamples);
        stage.lowSection2.processBlock (low, numSamples);
    }

    // This waits until the splitting is over, because band j is also the source of crossover j: a
    // phase shift put in before that split would spread to the bands above.
    for (int j = 0; j + 2 < numBands; ++j)
        for (auto& filter : compensation[(size_t) j])
            if (filter->getType() != passType)
                filter->processBlock (bands.getBand (j), numSamples);
}
} // namespace CDSP
