#pragma once

#include <dsp/CpuDispatch.h>

#include <dsp/filters/EllipticFilter.h>

#include <cstdint>
#include <vector>

/** The running part of the engine's decimation filter: the transposed direct form of an
    EllipticFilter design, in double, with the same arithmetic in the same order as
    EllipticFilter::processSample, so its output is bit for bit that of the design's own filter.

    Holding the state itself lets a whole run of one channel go through with the state in
    registers, the loop unrolled for the orders the engine uses. The design is copied in with
    copyDesign after every change of the filter's parameters; like EllipticFilter, a new design
    keeps the state and only reset clears it. Allocates only at construction.
*/
class OversamplingDecimator
{
public:
    OversamplingDecimator (int maxChannels, int capacity);

    /** Takes the coefficients of the filter's present design. */
    void copyDesign (const EllipticFilter& filter) noexcept;
    void reset() noexcept;

    /** One sample of one channel, as EllipticFilter::processSample. */
    float processSample (float x, int channel) noexcept;

    /** Runs numOutputs x factor samples of one channel (input[j x factor + sub]) and writes the
        output of the last sample of each group of factor to output[j]. */
    void decimate (const float* input, float* output, int numOutputs, int factor, int channel) noexcept;

    /** decimate for two channels at once (both channels' states move together). */
    void decimateStereo (const float* input0, const float* input1, float* output0, float* output1, int numOutputs,
                         int factor) noexcept;

    /** True when nothing has run since the last reset: every state value is zero, so a zero
        input gives zeros out and leaves the state as it is. */
    bool isClear() const noexcept { return clear; }
    bool channelsEqual (int a, int b) const noexcept;
    void copyChannelState (int from, int to) noexcept;

    int getNumCoefficients() const noexcept { return numCoefficients; }

private:
    template <int Count>
    KR_AVX2_CLONES void decimateFixed (const float* input, float* output, int numOutputs, int factor, int channel) noexcept;
    template <int Count>
    KR_AVX2_CLONES void decimateFixedStereo (const float* input0, const float* input1, float* output0, float* output1, int numOutputs,
                              int factor) noexcept;
    double* channelState (int channel) noexcept { return state.data() + (size_t) channel * (size_t) capacity; }
    const double* channelState (int channel) const noexcept { return state.data() + (size_t) channel * (size_t) capacity; }

    int capacity;
    int maxChannels;
    bool clear = true;
    // Set where the channels' states are known to be equal (after a reset or a copy).
    bool statesMatch = true;
    int numCoefficients = 0;
    std::vector<double> a, b, state;
};
