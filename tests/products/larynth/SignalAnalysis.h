#pragma once

// Test signals and measurements for the pitch shifter, written independently of
// the engine: direct DFT sums, time-domain autocorrelation and cross-correlation.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace larynthtest
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<float> sine (double frequency, double sampleRate, size_t length, double amplitude = 0.5)
{
    std::vector<float> s (length);
    for (size_t i = 0; i < length; ++i)
        s[i] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (i) / sampleRate));
    return s;
}

inline std::vector<float> whiteNoise (size_t length, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> s (length);
    for (auto& v : s)
        v = distribution (generator);
    return s;
}

/** White noise through two one-pole low-passes at about 3 kHz: broadband and
    aperiodic, so a cross-correlation has one sharp peak, yet well inside every
    passband of the section. */
inline std::vector<float> softNoise (size_t length, unsigned seed, double sampleRate)
{
    auto s = whiteNoise (length, seed, 1.0f);
    const auto c = std::exp (-2.0 * pi * 3000.0 / sampleRate);
    double a = 0.0, b = 0.0;
    for (auto& v : s)
    {
        a = v + c * (a - v);
        b = a + c * (b - a);
        v = static_cast<float> (2.0 * b);
    }
    return s;
}

inline std::vector<float> square (double frequency, double sampleRate, size_t length)
{
    std::vector<float> s (length);
    for (size_t i = 0; i < length; ++i)
        s[i] = std::fmod (frequency * static_cast<double> (i) / sampleRate, 1.0) < 0.5 ? 1.0f : -1.0f;
    return s;
}

/** Two-pole resonator with unity gain at its centre frequency. */
struct Resonator
{
    Resonator (double centre, double bandwidth, double sampleRate)
    {
        const auto r = std::exp (-pi * bandwidth / sampleRate);
        a1 = 2.0 * r * std::cos (2.0 * pi * centre / sampleRate);
        a2 = -r * r;
        gain = 1.0 - r;
    }

    double process (double x)
    {
        const auto y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    double a1 = 0, a2 = 0, gain = 1, y1 = 0, y2 = 0;
};

/** A synthetic vowel: a pulse train at f0 through two formant resonators in parallel. */
inline std::vector<float> vowel (double f0, double formant1, double formant2, double sampleRate, size_t length)
{
    Resonator first (formant1, 90.0, sampleRate), second (formant2, 120.0, sampleRate);
    std::vector<float> s (length);
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i)
    {
        double pulse = 0.0;
        phase += f0 / sampleRate;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            pulse = 1.0;
        }
        s[i] = static_cast<float> (2.0 * first.process (pulse) + 1.5 * second.process (pulse));
    }
    return s;
}

/** Magnitude of a Hann-windowed direct DFT sum at one frequency. The DFT kernel
    and the window advance by complex rotation, renormalised now and then, which
    keeps them accurate to about 1e-12 over a second of samples. */
inline double magnitudeAt (const float* x, size_t length, double frequency, double sampleRate)
{
    const auto w = 2.0 * pi * frequency / sampleRate;
    const auto v = 2.0 * pi / static_cast<double> (length - 1);
    const double stepRe = std::cos (w), stepIm = -std::sin (w);
    const double windowStepRe = std::cos (v), windowStepIm = std::sin (v);
    double kernelRe = 1.0, kernelIm = 0.0, windowRe = 1.0, windowIm = 0.0;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < length; ++i)
    {
        const auto sample = (0.5 - 0.5 * windowRe) * x[i];
        re += sample * kernelRe;
        im += sample * kernelIm;

        const auto nextRe = kernelRe * stepRe - kernelIm * stepIm;
        kernelIm = kernelRe * stepIm + kernelIm * stepRe;
        kernelRe = nextRe;
        const auto nextWindowRe = windowRe * windowStepRe - windowIm * windowStepIm;
        windowIm = windowRe * windowStepIm + windowIm * windowStepRe;
        windowRe = nextWindowRe;

        if ((i & 1023) == 1023)
        {
            const auto k = 1.0 / std::sqrt (kernelRe * kernelRe + kernelIm * kernelIm);
            kernelRe *= k;
            kernelIm *= k;
            const auto h = 1.0 / std::sqrt (windowRe * windowRe + windowIm * windowIm);
            windowRe *= h;
            windowIm *= h;
        }
    }
    return std::sqrt (re * re + im * im);
}

/** The frequency of the strongest spectral peak in [low, high] Hz: a 2 Hz scan,
    then a 0.05 Hz scan around the best candidate. */
inline double dominantFrequency (const std::vector<float>& x, size_t start, size_t length, double sampleRate, double low, double high)
{
    const float* data = x.data() + start;
    double best = low, bestMagnitude = -1.0;
    for (double f = low; f <= high; f += 2.0)
    {
        const auto m = magnitudeAt (data, length, f, sampleRate);
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best = f;
        }
    }
    const auto centre = best;
    for (double f = centre - 2.0; f <= centre + 2.0; f += 0.05)
    {
        const auto m = magnitudeAt (data, length, f, sampleRate);
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best = f;
        }
    }
    return best;
}

/** Fundamental frequency by normalised autocorrelation: the shortest lag whose
    correlation reaches 90 % of the best one in the range, refined by a parabola. */
inline double autocorrelationPitch (const std::vector<float>& x, size_t start, size_t length, double sampleRate, double lowHz, double highHz)
{
    const auto minLag = static_cast<size_t> (sampleRate / highHz);
    const auto maxLag = static_cast<size_t> (sampleRate / lowHz) + 1;
    std::vector<double> r (maxLag + 2, 0.0);
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0, e0 = 0.0, e1 = 0.0;
        for (size_t i = 0; i < length; ++i)
        {
            const double a = x[start + i], b = x[start + i + lag];
            sum += a * b;
            e0 += a * a;
            e1 += b * b;
        }
        r[lag] = sum / std::sqrt (std::max (1e-30, e0 * e1));
    }

    double best = -2.0;
    for (size_t lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[lag]);

    for (size_t lag = minLag; lag <= maxLag; ++lag)
    {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
        {
            const auto denominator = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
            const auto delta = denominator < 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / denominator : 0.0;
            return sampleRate / (static_cast<double> (lag) + delta);
        }
    }
    return 0.0;
}

struct Correlation
{
    int lag = 0;
    double normalised = 0.0;
};

/** The lag (output behind input) of the largest normalised cross-correlation in
    [minLag, maxLag], over `length` output samples from `start`. */
inline Correlation crossCorrelationLag (const std::vector<float>& input, const std::vector<float>& output,
                                        size_t start, size_t length, int minLag, int maxLag)
{
    Correlation best{ minLag, -2.0 };
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0, ei = 0.0, eo = 0.0;
        for (size_t i = start; i < start + length; ++i)
        {
            const auto j = static_cast<long> (i) - lag;
            const double a = j >= 0 ? input[static_cast<size_t> (j)] : 0.0;
            const double b = output[i];
            sum += a * b;
            ei += a * a;
            eo += b * b;
        }
        const auto r = sum / std::sqrt (std::max (1e-30, ei * eo));
        if (r > best.normalised)
            best = { lag, r };
    }
    return best;
}

/** Peaks of the harmonic envelope: the amplitudes of the harmonics of f0 up to
    maxHz, their local maxima refined by a parabola through log amplitudes. The
    `count` strongest peaks are returned in rising frequency. */
inline std::vector<double> envelopePeaks (const std::vector<float>& x, size_t start, size_t length, double sampleRate,
                                          double f0, double maxHz, size_t count)
{
    std::vector<double> level;
    for (double f = f0; f <= maxHz; f += f0)
        level.push_back (std::log (magnitudeAt (x.data() + start, length, f, sampleRate) + 1e-12));

    struct Peak
    {
        double frequency, level;
    };
    std::vector<Peak> peaks;
    for (size_t k = 1; k + 1 < level.size(); ++k)
    {
        if (level[k] > level[k - 1] && level[k] >= level[k + 1])
        {
            const auto denominator = level[k - 1] - 2.0 * level[k] + level[k + 1];
            const auto delta = denominator < 0.0 ? 0.5 * (level[k - 1] - level[k + 1]) / denominator : 0.0;
            peaks.push_back ({ (static_cast<double> (k) + 1.0 + delta) * f0, level[k] });
        }
    }

    std::sort (peaks.begin(), peaks.end(), [] (const Peak& a, const Peak& b)
               { return a.level > b.level; });
    peaks.resize (std::min (peaks.size(), count));

    std::vector<double> frequencies;
    for (const auto& p : peaks)
        frequencies.push_back (p.frequency);
    std::sort (frequencies.begin(), frequencies.end());
    return frequencies;
}

inline double rms (const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;
    for (size_t i = start; i < start + length && i < x.size(); ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return std::sqrt (sum / static_cast<double> (std::max<size_t> (1, length)));
}
} // namespace larynthtest
