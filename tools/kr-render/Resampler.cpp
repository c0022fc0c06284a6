/*
 * Converts audio between sample rates with a Kaiser-windowed sinc filter. The kernel is tabulated
 * once and shared by later calls; each output sample is a weighted sum of the input samples around
 * its position, with weights interpolated from the table.
 */
#include "Resampler.h"

#include <cmath>
#include <vector>

namespace kr::render
{
namespace
{
constexpr int zeroCrossings = 64;
constexpr int tableResolution = 512; // kernel values per zero crossing
constexpr double kaiserBeta = 10.0;
constexpr double passBandFraction = 0.95;

double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1.0e-17)
            break;
    }
    return sum;
}

// sinc(d) * kaiser(d / zeroCrossings) for d = 0 .. zeroCrossings, in steps of
// 1 / tableResolution, with one guard value for the interpolation.
const std::vector<float>& kernelTable()
{
    static const std::vector<float> table = []
    {
        // 64 * 512 + 2 = 32770 entries: index 32768 is the window's end, where the loop stops, so
        // it and the guard after it stay 0.
        std::vector<float> values ((size_t) (zeroCrossings * tableResolution + 2), 0.0f);
        const double norm = besselI0 (kaiserBeta);
        for (size_t i = 0; i + 1 < values.size(); ++i)
        {
            const double d = (double) i / tableResolution;
            const double u = d / zeroCrossings;
            if (u >= 1.0)
                break;
            const double sinc = d == 0.0 ? 1.0 : std::sin (juce::MathConstants<double>::pi * d) / (juce::MathConstants<double>::pi * d);
            values[i] = (float) (sinc * besselI0 (kaiserBeta * std::sqrt (1.0 - u * u)) / norm);
        }
        return values;
    }();
    return table;
}
} // namespace

juce::AudioBuffer<float> Resampler::resample (const juce::AudioBuffer<float>& input, double inputRate, double outputRate)
{
    if (inputRate <= 0.0 || outputRate <= 0.0 || inputRate == outputRate)
        return input;

    const double ratio = outputRate / inputRate;
    // Going down in rate, the filter must also remove what the new rate cannot hold: 96000 to
    // 48000 gives 0.95 * 0.5 = 0.475 and a reach of about 135 samples.
    const double cutoff = passBandFraction * juce::jmin (1.0, ratio); // in input Nyquist units
    const double reach = zeroCrossings / cutoff;                     // kernel half-width in input samples
    const int inputLength = input.getNumSamples();
    const int outputLength = (int) std::ceil (inputLength * ratio);
    const auto& table = kernelTable();

    juce::AudioBuffer<float> output (input.getNumChannels(), outputLength);
    output.clear();

    for (int n = 0; n < outputLength; ++n)
    {
        const double t = n / ratio;
        // Positions outside the input are skipped, which treats them as silence.
        const int first = juce::jmax (0, (int) std::ceil (t - reach));
        const int last = juce::jmin (inputLength - 1, (int) std::floor (t + reach));

        for (int c = 0; c < input.getNumChannels(); ++c)
        {
            const float* x = input.getReadPointer (c);
            double sum = 0.0;
            for (int k = first; k <= last; ++k)
            {
                const double position = std::abs (t - k) * cutoff * tableResolution;
                const auto index = (size_t) position;
                // Interpolation reads index + 1 as well, so a position at the table's very end is
                // left out.
                if (index + 1 >= table.size())
                    continue;
                const double fraction = position - (double) index;
                const double weight = table[index] + fraction * (table[index + 1] - table[index]);
                sum += x[k] * weight;
            }
            // Stretching the kernel by 1 / cutoff raises the sum of its weights by the same
            // factor; this brings the gain back to about 1.
            output.setSample (c, n, (float) (sum * cutoff));
        }
    }
    return output;
}
} // namespace kr::render
