#pragma once

#include <dsp/filters/EllipticFilter.h>

#include <cstdint>
#include <vector>

/** The running part of a section's anti-imaging filter: the transposed direct form of an
    EllipticFilter design in double, fed one input sample held for K steps. Its arithmetic is
    that of EllipticFilter::processSample in the same order, so the output is bit for bit the
    design's own, while the state of a channel stays in registers over the K steps and the loop
    is unrolled for the orders the sections use.

    The design is copied in with copyDesign after every change of the filter's parameters; like
    EllipticFilter, a new design keeps the state and only reset clears it. Allocates only at
    construction.
*/
class HeldInputLowPass
{
public:
    HeldInputLowPass (int maxChannels, int capacity);

    void copyDesign (const EllipticFilter& filter) noexcept;
    void reset() noexcept;
    /** Takes another filter's state (the same channel and coefficient capacity). */
    void copyStateFrom (const HeldInputLowPass& other) noexcept;

    /** Filters x held for steps samples on one channel, writing the outputs to
        ring[(position + step) & mask]. */
    void processHeld (float x, int channel, int steps, float* ring, std::uint32_t position, std::uint32_t mask) noexcept;

private:
    template <int Count>
    void processFixed (float x, int channel, int steps, float* ring, std::uint32_t position, std::uint32_t mask) noexcept;

    int capacity;
    int numCoefficients = 0;
    std::vector<double> a, b, state;
};
