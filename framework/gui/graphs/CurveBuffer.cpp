/*
 * Holds a zeroed float array and fills it with evenly or logarithmically spaced points, or with
 * one value.
 */
#include "CurveBuffer.h"

#include <cmath>

CurveBuffer::CurveBuffer() : CurveBuffer (512)
{
}

CurveBuffer::CurveBuffer (int count) : numPoints (std::max (0, count))
{
    data.calloc ((size_t) numPoints);
}

void CurveBuffer::fillSpaced (float lo, float hi, int mode)
{
    if (lo > hi || numPoints == 0 || data == nullptr)
        return;

    // A single point would divide by zero; with 1 it simply takes lo.
    const double divisor = numPoints > 1 ? (double) (numPoints - 1) : 1.0;

    if (mode == linearSpacing)
    {
        for (int i = 0; i < numPoints; ++i)
            data[i] = (float) ((double) lo + (double) i * ((double) hi - (double) lo) / divisor);
    }
    else if (mode == logarithmicSpacing)
    {
        // The negated test turns NaN away too, before it reaches the logarithm.
        if (! (lo > 0.0f))
            return;
        const double logLo = std::log ((double) lo), logHi = std::log ((double) hi);
        for (int i = 0; i < numPoints; ++i)
            data[i] = (float) std::exp (logLo + (double) i * (logHi - logLo) / divisor);
    }
}

void CurveBuffer::fill (float value)
{
    for (int i = 0; i < numPoints; ++i)
        data[i] = value;
}
