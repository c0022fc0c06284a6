/*
 * Turns a stream of samples into exponentially averaged power per FFT bin for several channels at
 * once. process filters, decimates and stores into a ring per channel; whenever the write position
 * reaches a multiple of the hop it calls prepareFftInput, which unrolls and windows the rings, and
 * calculate, which transforms the frames and averages their power. updateSettings derives the
 * decimation, bin count and averaging coefficient this path works with from the stored settings.
 * The averages are relaxed atomics, and newData, raised after they are stored, tells a reader that
 * there is something to fetch.
 */
#include "PowerSpectrum.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace CDSP
{
namespace
{
// Rounds up to a power of two between 4 and 2^24: 4096 stays 4096, 5000 becomes 8192. The hop
// handling in process relies on this, because a power-of-two hop then divides the size.
uint32_t nextPowerOfTwo (int n)
{
    uint32_t size = 4;
    while (size < static_cast<uint32_t> (n) && size < (1u << 24))
        size <<= 1;
    return size;
}
} // namespace

// The half-sample offset makes the window symmetric: values[i] equals values[count - 1 - i]. From
// four points up the cosine terms cancel over the window, so the weights add up to about 2 *
// 0.35875 = 0.7175 whatever the count, and levels stay comparable between frame sizes.
void PowerSpectrum::fillBlackmanHarrisWindow (float* values, int count)
{
    const double n = count;
    for (int i = 0; i < count; ++i)
    {
        const double x = 2.0 * M_PI * (i + 0.5) / n;
        values[i] = static_cast<float> ((2.0 / n) * (0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x) - 0.01168 * std::cos (3.0 * x)));
    }
}

PowerSpectrum::PowerSpectrum (int channels, int maxChannelCount, int size, FftEngine engine)
    : fftSize (nextPowerOfTwo (size))
    , maxChannels (static_cast<uint8_t> (std::clamp (maxChannelCount, 0, 255)))
    , decimator (std::clamp (channels, 0, std::clamp (maxChannelCount, 0, 255)), std::clamp (maxChannelCount, 0, 255), 7)
{
    // Set before updateSettings below, which puts the hop into the averaging coefficient. Half a
    // frame makes consecutive frames overlap by 50 %.
    hopSize = fftSize / 2;
    numChannels = std::clamp (channels, 0, static_cast<int> (maxChannels));
    const size_t half = fftSize / 2;
    averagedPower = std::make_unique<std::atomic<float>[]> (half * maxChannels);
    for (size_t i = 0; i < half * maxChannels; ++i)
        averagedPower[i].store (0.0f, std::memory_order_relaxed);
    inputRing.assign (static_cast<size_t> (fftSize) * maxChannels, 0.0f);
    fftBuffer.assign (static_cast<size_t> (fftSize) * maxChannels, 0.0f);
    window.resize (fftSize);
    fillBlackmanHarrisWindow (window.data(), static_cast<int> (fftSize));

    // Just one of the two transforms is created; performFft picks the engine by testing which
    // pointer is set.
    if (engine == FftEngine::builtIn)
        ownTransform = std::make_unique<RealFft> (static_cast<int> (fftSize));
    else
        fftwTransform = std::make_unique<IppRealFft> (static_cast<int> (fftSize));

    PowerSpectrum::updateSettings();
    PowerSpectrum::reset();
}

PowerSpectrum::~PowerSpectrum() = default;

void PowerSpectrum::reset()
{
    std::fill (inputRing.begin(), inputRing.end(), 0.0f);
    std::fill (fftBuffer.begin(), fftBuffer.end(), 0.0f);
    // Covers the rows of all maxChannels channels, not just the active ones, so channels switched
    // on later start from zero too.
    const size_t count = static_cast<size_t> (fftSize / 2) * maxChannels;
    for (size_t i = 0; i < count; ++i)
        averagedPower[i].store (0.0f, std::memory_order_relaxed);
    decimator.reset();
    writePosition = 0;
    decimationCounter = 0;
    silent = true;
    newData = true;
}

void PowerSpectrum::updateSettings()
{
    const float fs = sampleRate.load();
    const float maxHz = maxFrequency.load();
    uint32_t factor = 1;
    // The factor is how many whole times maxHz fits into half the rate, at least 1. At 44100 Hz a
    // limit of 5000 Hz gives 22050 / 5000 = 4.41, so 4; 20000 Hz gives 1. A limit of 0 or less
    // means no decimation and all bins.
    if (maxHz > 0.0f)
        factor = std::max (1u, static_cast<uint32_t> (fs * 0.5f / maxHz));
    decimation = factor;

    if (factor > 1)
        decimator.setParameters (1, 0.5f, 80.0f, 0.4875f / static_cast<float> (factor), 6);
    else
        decimator.setParameters (0, 1.0f, 1.0f, 0.5f, 0);

    const uint32_t half = fftSize / 2;
    // Counts the bins up to maxHz at the decimated rate, rounded to nearest. With 4096 points,
    // 5000 Hz, factor 4 and 44100 Hz this is 4096 * 5000 * 4 / 44100 = 1857.6, so 1858 of the 2048
    // bins.
    if (maxHz <= 0.0f)
        numBins = half;
    else
        numBins = std::min (half, static_cast<uint32_t> (static_cast<float> (fftSize) * maxHz * static_cast<float> (factor) / std::max (1.0f, fs) + 0.5f));

    // Weight of the old average per frame. Hop and factor are part of the exponent, so the decay
    // takes the same time in seconds whatever they are: about exp(-2) = 0.135 remains after
    // averagingTime. Hop 2048, factor 1, 44100 Hz and 0.3 s give exp(-4096 / 13231) = 0.734. The +
    // 1 keeps the divisor above zero.
    averagingCoeff = averagingTime > 0.0f
                         ? std::exp (-2.0f * static_cast<float> (hopSize.load()) * static_cast<float> (factor) / (fs * averagingTime + 1.0f))
                         : 0.0f;
}

bool PowerSpectrum::setSampleRate (float fs)
{
    const float rate = std::max (1.0f, fs);
    if (kr::approximatelyEqual (rate, sampleRate.load()))
        return false;
    sampleRate = rate;
    // The rings hold samples taken at the old rate and the averages use its bin spacing, so both
    // are cleared once the settings are derived anew.
    updateSettings();
    reset();
    return true;
}

bool PowerSpectrum::setEnabled (bool on)
{
    if (on == active.load())
        return on;
    active = on;
    if (on)
    {
        // Picks up a maximum frequency that setMaxFrequency only stored while the analyzer was
        // inactive.
        updateSettings();
        reset();
    }
    else
    {
        reset();
        newData = true;
    }
    return on;
}

void PowerSpectrum::setNumChannels (int n)
{
    const int count = std::clamp (n, 0, static_cast<int> (maxChannels));
    numChannels = count;
    decimator.setNumChannels (count);
}

// The hop has to divide the frame size: process wraps writePosition only when it is a multiple of
// the hop, and with another hop it could run past the end of a channel's ring.
void PowerSpectrum::setHopSize (int n)
{
    if (n <= 0 || (n & (n - 1)) != 0 || static_cast<uint32_t> (n) > fftSize || static_cast<uint32_t> (n) == hopSize.load())
        return;
    hopSize = static_cast<uint32_t> (n);
    updateSettings();
}

void PowerSpectrum::setMaxFrequency (float hz)
{
    if (kr::approximatelyEqual (hz, maxFrequency.load()))
        return;
    maxFrequency = hz;
    if (active.load())
    {
        updateSettings();
        reset();
    }
}

// Without a reset the averages carry on from their present values and merely move at the new
// speed.
void PowerSpectrum::setAveragingTime (float seconds)
{
    if (kr::approximatelyEqual (seconds, averagingTime))
        return;
    averagingTime = seconds;
    updateSettings();
}

float PowerSpectrum::getFrameInterval() const noexcept
{
    if (! active.load())
        return -1.0f;
    // Factor 4 and hop 2048 at 44100 Hz give 8192 / 44100 = 0.186 s.
    return static_cast<float> (std::max (1u, decimation.load())) * static_cast<float> (hopSize.load()) / sampleRate.load();
}

// Expects a readable pointer for each active channel. Write position and decimation counter
// persist between calls, so frames do not depend on how the host cuts its blocks.
void PowerSpectrum::process (const float* const* channels, int numSamples)
{
    const int count = numChannels.load();
    if (! active.load() || count <= 0 || numSamples <= 0)
        return;

    const uint32_t factor = decimation.load();
    const uint32_t n = fftSize;
    const uint32_t hop = hopSize.load();
    for (int i = 0; i < numSamples; ++i)
    {
        if (factor > 1)
        {
            // The filter has to run on every input sample, but the slot is overwritten until the
            // counter reaches the factor: with factor 4, only the fourth output stays in the ring.
            for (int c = 0; c < count; ++c)
                inputRing[static_cast<size_t> (c) * n + writePosition] = decimator.processSample (channels[c][i], c);
            if (++decimationCounter < factor)
                continue;
            decimationCounter = 0;
        }
        else
        {
            for (int c = 0; c < count; ++c)
                inputRing[static_cast<size_t> (c) * n + writePosition] = channels[c][i];
        }

        ++writePosition;
        if (writePosition % hop == 0)
        {
            writePosition %= n;
            prepareFftInput();
            calculate();
        }
    }
}

// Needs writePosition below the frame size, which the wrap in process provides. That slot is the
// next to be overwritten and so holds the oldest sample; at 2048 of 4096 the frame is slots 2048
// to 4095 followed by 0 to 2047.
void PowerSpectrum::prepareFftInput()
{
    const int count = numChannels.load();
    const uint32_t n = fftSize;
    // A threshold of 0 or less turns the silence test off, and every frame counts as loud.
    const bool testSilence = silenceThreshold > 0.0f;
    bool anyLoud = ! testSilence;
    for (int c = 0; c < count; ++c)
    {
        const float* ring = inputRing.data() + static_cast<size_t> (c) * n;
        float* out = frame (c);
        const uint32_t firstPart = n - writePosition;
        for (uint32_t j = 0; j < firstPart; ++j)
            out[j] = ring[writePosition + j] * window[j];
        for (uint32_t j = firstPart; j < n; ++j)
            out[j] = ring[j - firstPart] * window[j];
        // The test sees windowed samples, whose weight peaks near 2 / N. For N = 4096 a threshold
        // of 1e-8 therefore matches an input of about 2e-5 mid-frame. One loud sample in one
        // channel makes the frame loud for all of them.
        if (! anyLoud)
            for (uint32_t j = 0; j < n; ++j)
                if (std::abs (out[j]) >= silenceThreshold)
                {
                    anyLoud = true;
                    break;
                }
    }
    silent = ! anyLoud;
}

// Transforms in place, so fftBuffer holds spectra afterwards. For a silent frame it still holds
// windowed samples, which updateAverages then must not read as bins.
void PowerSpectrum::performFft()
{
    if (silent)
        return;
    const int count = numChannels.load();
    for (int c = 0; c < count; ++c)
    {
        if (fftwTransform != nullptr)
            fftwTransform->forward (frame (c));
        else
            ownTransform->perform (frame (c));
    }
}

void PowerSpectrum::updateAverages()
{
    const int count = numChannels.load();
    const uint32_t bins = numBins.load();
    const uint32_t half = fftSize / 2;
    const float a = averagingCoeff;
    for (int c = 0; c < count; ++c)
    {
        auto* power = powerRow (c);
        if (silent)
        {
            // Decaying values are flushed long before they could turn denormal.
            for (uint32_t k = 0; k < bins; ++k)
            {
                const float v = power[k].load (std::memory_order_relaxed) * a;
                power[k].store (v < 1e-30f ? 0.0f : v, std::memory_order_relaxed);
            }
        }
        else
        {
            const float* x = frame (c);
            if (bins > 0)
            {
                const float p0 = x[0] * x[0];
                // The form (old - p) * a + p equals a * old + (1 - a) * p with one multiplication.
                // With a = 0.734 and a constant p of 1, an average starting at 0 goes to 0.266 and
                // then 0.461.
                power[0].store ((power[0].load (std::memory_order_relaxed) - p0) * a + p0, std::memory_order_relaxed);
            }
            for (uint32_t k = 1; k < bins; ++k)
            {
                const float re = x[2 * k], im = x[2 * k + 1];
                // Doubled because a real signal has the same power again in the mirrored bin N -
                // k.
                const float p = 2.0f * (re * re + im * im);
                power[k].store ((power[k].load (std::memory_order_relaxed) - p) * a + p, std::memory_order_relaxed);
            }
        }
        // Clears bins that were in use before the maximum frequency was lowered.
        for (uint32_t k = bins; k < half; ++k)
            power[k].store (0.0f, std::memory_order_relaxed);
    }
}

bool PowerSpectrum::calculate()
{
    performFft();
    updateAverages();
    // Raised only after the averages are stored, so a reader that takes the flag sees at least
    // this frame. A returned true means the previous data had not been taken yet.
    return newData.exchange (true);
}
} // namespace CDSP
