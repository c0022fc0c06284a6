/*
 * Sums averaged FFT bin powers into display bands, weights them and converts them to dB. Setters
 * that affect the bands only store a value and raise mappingDirty; the work happens when the
 * reader asks for centres or levels. A levels request first refreshes the mapping, then carries
 * out a pending clear, then recomputes the levels if newData is set. That order matters, because
 * the level pass relies on the bin ranges, weights and band count left by the mapping pass.
 */
#include "FFTAnalyzer.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

namespace CDSP
{
FFTAnalyzer::FFTAnalyzer (int channels, int maxChannelCount, int size, FftEngine engine)
    : PowerSpectrum (channels, maxChannelCount, size, engine)
{
    bandCentres.assign (fftSize, 0.0f);
    bandWeights.assign (fftSize, 0.0f);
    // One row of fftSize entries per channel; getBandLevels and computeBandLevels both rely on
    // this stride.
    bandLevels.assign (static_cast<size_t> (fftSize) * maxChannels, -160.0f);
    bandFirstBin.assign (fftSize / 2 + 1, 0);
    bandEndBin.assign (fftSize / 2 + 1, 0);
    updateBandMapping();
}

void FFTAnalyzer::reset()
{
    readerClearPending = true;
    PowerSpectrum::reset();
}

void FFTAnalyzer::updateSettings()
{
    PowerSpectrum::updateSettings();
    mappingDirty = true;
}

bool FFTAnalyzer::setSampleRate (float fs)
{
    // Compared before the base call, while the previous rate is still stored.
    if (! kr::approximatelyEqual (std::max (1.0f, fs), sampleRate.load()))
        mappingDirty = true;
    return PowerSpectrum::setSampleRate (fs);
}

void FFTAnalyzer::setBandType (int type)
{
    // Types above 2 are accepted but match no mapping, which leaves zero bands.
    const auto t = static_cast<uint8_t> (std::clamp (type, 0, 255));
    if (t == bandType)
        return;
    bandType = t;
    mappingDirty = true;
}

void FFTAnalyzer::setBandQ (float q)
{
    if (kr::approximatelyEqual (q, bandQ.load()))
        return;
    bandQ = std::max (1e-8f, q);
    mappingDirty = true;
}

void FFTAnalyzer::setTilt (float dbPerOctave)
{
    if (kr::approximatelyEqual (dbPerOctave, tilt.load()))
        return;
    tilt = dbPerOctave;
    mappingDirty = true;
}

void FFTAnalyzer::setPerChannel (bool on)
{
    if (on == perChannel)
        return;
    perChannel = on;
    // Row 0 switches between the sum of all channels and channel 0 alone, so old levels must not
    // survive, above all as held peaks.
    readerClearPending = true;
}

void FFTAnalyzer::updateBandMapping()
{
    // The flag is taken before the work, so a setting changed during the computation raises it
    // again for the next request.
    if (! mappingDirty.exchange (false))
        return;
    computeBandMapping();
}

void FFTAnalyzer::updateBands()
{
    // Clearing comes first; the other way round it would wipe levels just computed.
    if (takeReaderClear())
        clearReaderResults();
    if (newData.exchange (false))
        computeBandLevels();
}

void FFTAnalyzer::clearReaderResults()
{
    std::fill (bandLevels.begin(), bandLevels.end(), -160.0f);
}

const float* FFTAnalyzer::getBandLevels (int channel)
{
    updateBandMapping();
    updateBands();
    const int c = std::clamp (channel, 0, std::max (0, static_cast<int> (maxChannels) - 1));
    return bandLevels.data() + static_cast<size_t> (c) * fftSize;
}

const float* FFTAnalyzer::getBandCentres()
{
    updateBandMapping();
    return bandCentres.data();
}

float FFTAnalyzer::getMaxLevelDb (int channel)
{
    if (channel < 0 || channel >= getNumChannels() || ! isEnabled())
        return -160.0f;
    const float* levels = getBandLevels (channel);
    float highest = -160.0f;
    for (uint32_t b = 0; b < numBands; ++b)
        highest = std::max (highest, levels[b]);
    return highest;
}

void FFTAnalyzer::computeBandMapping()
{
    const double fs = sampleRate.load();
    const double factor = std::max (1u, decimation.load());
    const double n = fftSize;
    const double binHz = fs / (factor * n);
    const uint32_t half = fftSize / 2;
    const float maxHz = maxFrequency.load();
    // Bins from last upwards are left out. With 4096 points at 48 kHz, no decimation and a limit
    // of 20 kHz, last is 1706.
    const uint32_t last = maxHz > 0.0f ? std::min (half, static_cast<uint32_t> (n * maxHz * factor / std::max (1.0, fs))) : half;

    uint32_t count = 0;
    const auto addBand = [&] (uint32_t first, uint32_t end, double centre, double weight) {
        bandFirstBin[count] = first;
        bandEndBin[count] = end;
        bandCentres[count] = static_cast<float> (centre);
        bandWeights[count] = static_cast<float> (weight);
        ++count;
    };

    const int type = bandType.load();
    if (type == 0)
    {
        for (uint32_t u = 0; u < last; ++u)
            addBand (u, u + 1, std::max (static_cast<double> (u), 0.5) * binHz, 1.0);
    }
    else if (type == 1)
    {
        const double q = bandQ.load();
        const double s = std::sqrt (1.0 / (4.0 * q * q) + 1.0);
        const double v = 1.0 / (2.0 * q);
        // Upper over lower edge of a band with quality q: the edges lie at s + v and s - v times
        // the centre, which differ by centre / q. For q = 1 the ratio is about 2.618.
        const double ratio = (v + s) / (s - v);
        uint32_t w = 0;
        while (last > 0 && count < half + 1)
        {
            const double edge = ratio * w;
            const uint32_t end = std::min (last, std::max (w + 1, static_cast<uint32_t> (edge + 0.5)));
            const double centre = std::max (0.5, std::sqrt (static_cast<double> (w) * (end - 1.0))) * binHz;
            const double width = (end == w ? 1.0 : static_cast<double> (end - w)) * binHz;
            // Ideal bandwidth over the width in whole bins, which evens out the rounding of the
            // edges.
            addBand (w, end, centre, (centre / q) / width);
            if (end >= last)
                break;
            // Moves to the middle of the band, so neighbours overlap by about half: with q = 1, a
            // band from bin 10 ends before 26 and the next starts at 18. The minimum of 1 gets the
            // loop away from bin 0.
            w += std::max (1u, static_cast<uint32_t> ((edge + w) / 2.0 - w));
        }
    }
    else if (type == 2)
    {
        const double u = 1.0 / std::max (1u, last);
        uint32_t v = 0;
        while (last > 0 && count < half + 1)
        {
            // The width grows from 1 bin at the bottom: a quarter of the way up it is 4, and the
            // next band starts 3 bins on. The weight makes each band a mean of its bins.
            const uint32_t width = static_cast<uint32_t> (6.0 * std::sqrt (v * u)) + 1;
            const uint32_t end = std::min (v + width, last);
            const double centre = std::max (0.5, (end + v - 1.0) / 2.0) * binHz;
            addBand (v, end, centre, 1.0 / std::max (1u, end - v));
            if (end >= last)
                break;
            v += std::max (1u, static_cast<uint32_t> (0.75 * width + 0.5));
        }
    }

    const float tiltDb = tilt.load();
    if (tiltDb != 0.0f)
    {
        // Chosen so that doubling the frequency changes the power by tiltDb. The pivot is 100 Hz:
        // at 3 dB per octave, 200 Hz gains 3 dB and 400 Hz 6 dB. Centres below 20 Hz count as 20.
        const double exponent = tiltDb / (10.0 * std::log10 (2.0));
        for (uint32_t b = 0; b < count; ++b)
            bandWeights[b] = static_cast<float> (bandWeights[b] * std::pow (std::max (static_cast<double> (bandCentres[b]), 20.0) / 100.0, exponent));
    }

    numBands = count;
}

void FFTAnalyzer::computeBandLevels()
{
    const int channels = getNumChannels();
    const bool separate = perChannel.load();
    const bool hold = peakHold.load();
    const int outputs = separate ? channels : (channels > 0 ? 1 : 0);
    for (int out = 0; out < outputs; ++out)
    {
        float* levels = bandLevels.data() + static_cast<size_t> (out) * fftSize;
        for (uint32_t b = 0; b < numBands; ++b)
        {
            double sum = 0.0;
            const int fromChannel = separate ? out : 0;
            const int toChannel = separate ? out + 1 : channels;
            for (int c = fromChannel; c < toChannel; ++c)
                for (uint32_t k = bandFirstBin[b]; k < bandEndBin[b]; ++k)
                    sum += getAveragedPower (c, static_cast<int> (k));
            const auto weighted = static_cast<float> (sum * bandWeights[b]);
            // 1e-16 in power is -160 dB, so the logarithm never sees zero.
            if (weighted > 1e-16f)
            {
                const float level = fastLog2 (weighted) * 0.30103f * 10.0f;
                levels[b] = hold ? std::max (levels[b], level) : level;
            }
            else
            {
                levels[b] = -160.0f;
            }
        }
    }
}
} // namespace CDSP
