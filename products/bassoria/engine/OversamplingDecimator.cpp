/*
 * Runs a recursive low-pass filter over one or more channels and keeps one output per group of
 * input samples. A channel owns capacity doubles in state, with the delays in slots 1 and up and
 * the last output in slot 0. copyDesign has to supply the coefficients; before that the count is 0
 * and samples pass through unfiltered. The one-sample and block routines work on the same stored
 * state, so calls of either kind may follow each other on a channel. The flags clear and
 * statesMatch record what is known about the states, so that callers can skip work.
 */
#include "OversamplingDecimator.h"

#include <algorithm>

// The header declares capacity before a, b and state, whose sizes read it, so that order has to
// stay. With 2 channels and 11 slots, state holds 22 doubles and channel 1 starts at index 11.
OversamplingDecimator::OversamplingDecimator (int channels, int slots)
    : capacity (std::max (1, slots))
    , maxChannels (std::max (1, channels))
    , a ((size_t) capacity, 0.0)
    , b ((size_t) capacity, 0.0)
    , state ((size_t) capacity * (size_t) std::max (1, channels), 0.0)
{
}

// Only coefficients are replaced; the delays carry on under the new design. The count is limited
// to capacity, which keeps the later loops inside the vectors.
void OversamplingDecimator::copyDesign (const EllipticFilter& filter) noexcept
{
    numCoefficients = std::min (filter.getNumCoefficients(), capacity);
    std::copy (filter.getDenominator(), filter.getDenominator() + numCoefficients, a.begin());
    std::copy (filter.getNumerator(), filter.getNumerator() + numCoefficients, b.begin());
}

void OversamplingDecimator::reset() noexcept
{
    std::fill (state.begin(), state.end(), 0.0);
    clear = true;
    statesMatch = true;
}

float OversamplingDecimator::processSample (float x, int channel) noexcept
{
    const int count = numCoefficients;
    clear = false;
    statesMatch = false;
    // Without coefficients the sample passes unchanged. With a single one the filter is a plain
    // gain and has no delay slot to read.
    if (count == 0)
        return x;
    const double in = x;
    double* s = state.data() + (size_t) channel * (size_t) capacity;
    if (count == 1)
        return (float) (b[0] * in);
    const int m = count - 1;
    // y uses s[1] as the previous sample left it. The loop then goes upwards, because s[k] takes
    // s[k + 1] before that slot is overwritten. With three coefficients, s[1] becomes s[2] + b[1]
    // * in - a[1] * y, and then s[2] becomes b[2] * in - a[2] * y. a[0] is not read, so the design
    // has to be scaled to a[0] = 1.
    const double y = s[1] + b[0] * in;
    for (int k = 1; k < m; ++k)
        s[k] = s[k + 1] + b[(size_t) k] * in - a[(size_t) k] * y;
    s[m] = b[(size_t) m] * in - a[(size_t) m] * y;
    s[0] = y;
    return (float) y;
}

template <int Count>
void OversamplingDecimator::decimateFixed (const float* input, float* output, int numOutputs, int factor, int channel) noexcept
{
    constexpr int m = Count - 1;
#if defined(__GNUC__) && ! defined(__clang__)
    if constexpr (m % 2 == 0)
    {
        // The states 1..m as pairs of doubles (GCC's portable vector type): each pair's update
        // is the scalar one lane by lane, s[k + 1] taken from the pair and the next one, and
        // after s[m] a -0, which adds nothing (-0 + x is x, signed zeros too).
        typedef double DoublePair __attribute__ ((vector_size (16)));
        typedef long long IndexPair __attribute__ ((vector_size (16)));
        // Count 11 has ten delays and so five pairs: slots 1 and 2, 3 and 4, up to 9 and 10.
        constexpr int numPairs = m / 2;
        DoublePair pa[numPairs], pb[numPairs], ps[numPairs + 1];
        double* stored = channelState (channel);
        const double b0 = b[0];
        for (int j = 0; j < numPairs; ++j)
        {
            pa[j] = DoublePair { a[(size_t) (2 * j + 1)], a[(size_t) (2 * j + 2)] };
            pb[j] = DoublePair { b[(size_t) (2 * j + 1)], b[(size_t) (2 * j + 2)] };
            ps[j] = DoublePair { stored[2 * j + 1], stored[2 * j + 2] };
        }
        ps[numPairs] = DoublePair { -0.0, -0.0 };
        double y = stored[0];
        for (int j = 0; j < numOutputs; ++j)
        {
            for (int sub = 0; sub < factor; ++sub)
            {
                const double in = input[j * factor + sub];
                y = ps[0][0] + b0 * in;
                const DoublePair ins = { in, in }, ys = { y, y };
                for (int p = 0; p < numPairs; ++p)
                {
                    // Index 1 picks the upper lane of this pair and index 2 the lower lane of the
                    // next, so the pair holding s[1], s[2] receives s[2], s[3]. Going up in p
                    // reads ps[p + 1] before this sample changes it.
                    const DoublePair ahead = __builtin_shuffle (ps[p], ps[p + 1], IndexPair { 1, 2 });
                    ps[p] = ahead + pb[p] * ins - pa[p] * ys;
                }
            }
            output[j] = (float) y;
        }
        stored[0] = y;
        for (int j = 0; j < numPairs; ++j)
        {
            stored[2 * j + 1] = ps[j][0];
            stored[2 * j + 2] = ps[j][1];
        }
        return;
    }
#endif
    // The run works on local copies; the loop at the end writes the state back, or the next block
    // would start from old delays.
    double ka[Count], kb[Count], s[Count];
    double* stored = state.data() + (size_t) channel * (size_t) capacity;
    for (int k = 0; k < Count; ++k)
    {
        ka[k] = a[(size_t) k];
        kb[k] = b[(size_t) k];
        s[k] = stored[k];
    }

    for (int j = 0; j < numOutputs; ++j)
    {
        double y = 0.0;
        for (int sub = 0; sub < factor; ++sub)
        {
            const double in = input[j * factor + sub];
            y = s[1] + kb[0] * in;
            for (int k = 1; k < m; ++k)
                s[k] = s[k + 1] + kb[k] * in - ka[k] * y;
            s[m] = kb[m] * in - ka[m] * y;
            s[0] = y;
        }
        output[j] = (float) y;
    }

    for (int k = 0; k < Count; ++k)
        stored[k] = s[k];
}

void OversamplingDecimator::decimate (const float* input, float* output, int numOutputs, int factor, int channel) noexcept
{
    if (numOutputs <= 0 || factor <= 0)
        return;
    clear = false;
    statesMatch = false;

    switch (numCoefficients)
    {
        // 11 and 3 coefficients belong to the orders 10 and 2 that SynthEngine::updateRates asks
        // for. Other counts go through the sample-by-sample loop below.
        case 11: decimateFixed<11> (input, output, numOutputs, factor, channel); return;
        case 3: decimateFixed<3> (input, output, numOutputs, factor, channel); return;
        default: break;
    }

    for (int j = 0; j < numOutputs; ++j)
    {
        float y = 0.0f;
        for (int sub = 0; sub < factor; ++sub)
            y = processSample (input[j * factor + sub], channel);
        // The recursion needs all inputs, but only the last output of a group is kept: with factor
        // 4, inputs 0 to 3 give output[0].
        output[j] = y;
    }
}

template <int Count>
void OversamplingDecimator::decimateFixedStereo (const float* input0, const float* input1, float* output0, float* output1,
                                                 int numOutputs, int factor) noexcept
{
    // The two channels side by side in every operation, so that each step is one operation on
    // a pair: the same arithmetic per channel as decimateFixed.
    constexpr int m = Count - 1;
    double ka[Count], kb[Count], s[Count][2];
    double* stored0 = channelState (0);
    double* stored1 = channelState (1);
    for (int k = 0; k < Count; ++k)
    {
        ka[k] = a[(size_t) k];
        kb[k] = b[(size_t) k];
        s[k][0] = stored0[k];
        s[k][1] = stored1[k];
    }

    for (int j = 0; j < numOutputs; ++j)
    {
        double y[2] = { 0.0, 0.0 };
        for (int sub = 0; sub < factor; ++sub)
        {
            const double in[2] = { input0[j * factor + sub], input1[j * factor + sub] };
            for (int c = 0; c < 2; ++c)
                y[c] = s[1][c] + kb[0] * in[c];
            for (int k = 1; k < m; ++k)
                for (int c = 0; c < 2; ++c)
                    s[k][c] = s[k + 1][c] + kb[k] * in[c] - ka[k] * y[c];
            for (int c = 0; c < 2; ++c)
            {
                s[m][c] = kb[m] * in[c] - ka[m] * y[c];
                s[0][c] = y[c];
            }
        }
        output0[j] = (float) y[0];
        output1[j] = (float) y[1];
    }

    for (int k = 0; k < Count; ++k)
    {
        stored0[k] = s[k][0];
        stored1[k] = s[k][1];
    }
}

void OversamplingDecimator::decimateStereo (const float* input0, const float* input1, float* output0, float* output1,
                                            int numOutputs, int factor) noexcept
{
    if (numOutputs <= 0 || factor <= 0)
        return;
    clear = false;
    statesMatch = false;
    if (maxChannels >= 2)
    {
        switch (numCoefficients)
        {
            case 11: decimateFixedStereo<11> (input0, input1, output0, output1, numOutputs, factor); return;
            case 3: decimateFixedStereo<3> (input0, input1, output0, output1, numOutputs, factor); return;
            default: break;
        }
    }
    decimate (input0, output0, numOutputs, factor, 0);
    decimate (input1, output1, numOutputs, factor, 1);
}

bool OversamplingDecimator::channelsEqual (int x, int y) const noexcept
{
    // For up to two channels the flag is enough, since one copy makes the whole set equal. With
    // three, a copy from 0 to 1 says nothing about 2, so the stored values are compared, over all
    // capacity slots.
    return (statesMatch && maxChannels <= 2) || std::equal (channelState (x), channelState (x) + capacity, channelState (y));
}

void OversamplingDecimator::copyChannelState (int from, int to) noexcept
{
    std::copy (channelState (from), channelState (from) + capacity, channelState (to));
    statesMatch = maxChannels <= 2;
}
