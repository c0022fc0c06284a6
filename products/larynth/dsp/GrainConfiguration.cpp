/*
 * Turns sample rate, pitch ratio and latency mode into the sizes a section works with. The rate
 * band fixes oversampling and correlation size, and with the latency switch the grain size; the
 * hop and filter cutoff then follow from those.
 */
#include "GrainConfiguration.h"

#include <algorithm>
#include <cmath>

GrainConfiguration GrainConfiguration::compute (float sampleRate, float pitchRatio, bool lowLatency) noexcept
{
    GrainConfiguration c;

    if (sampleRate > 150000.0f)
    {
        c.oversampling = 1;
        c.grainSize = lowLatency ? 2048 : maxGrainSize;
        c.correlationSize = maxCorrelationSize;
    }
    else if (sampleRate > 75000.0f)
    {
        c.oversampling = 2;
        c.grainSize = lowLatency ? 2048 : 4096;
        c.correlationSize = 8192;
    }
    else
    {
        c.oversampling = 3;
        c.grainSize = lowLatency ? 1024 : 2048;
        c.correlationSize = 4096;
    }

    // Must come after the branches, because the grain size limits the hop.
    c.hop = computeHop (sampleRate, pitchRatio, c.grainSize);
    c.antiImagingCutoff = std::min (0.45f, 19000.0f / (static_cast<float> (c.oversampling) * sampleRate));
    c.antiImagingOrder = lowLatency ? 4 : 6;
    return c;
}

std::uint32_t GrainConfiguration::computeHop (float sampleRate, float pitchRatio, std::uint32_t grainSize) noexcept
{
    // 48 kHz at ratio 1 gives 600 samples; ratio 0.5 gives 1200, which a 2048 grain limits to
    // 1024.
    const auto period = std::trunc (sampleRate / (pitchRatio * 80.0f) + 0.5f);
    const auto half = grainSize / 2;
    // The negated test also sends NaN and infinity to half a grain.
    if (! (period < static_cast<float> (half)))
        return half;
    return period < 1.0f ? 1u : static_cast<std::uint32_t> (period);
}

GrainConfiguration::Band GrainConfiguration::correlationBand (std::uint32_t correlationSize, float ratio, float sampleRate) noexcept
{
    const auto m = static_cast<float> (correlationSize);
    const auto index = [&] (float hz)
    {
        // With 4096 points, ratio 1 and 48 kHz, 80 Hz gives 3 and index 6; 12 kHz gives 512 and
        // index 1024. The lower limit of 2 skips the DC and Nyquist pair.
        const auto bin = std::trunc (m * 0.5f * hz * ratio / sampleRate);
        const auto twice = 2.0f * (bin > 0.0f ? bin : 0.0f);
        return std::max (2u, static_cast<std::uint32_t> (std::min (twice, m)));
    };

    return { index (80.0f), index (12000.0f) };
}
