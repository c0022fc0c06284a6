/*
 * Runs a recursive low-pass on a sample held for several steps and writes each output into a ring
 * buffer. copyDesign loads the coefficients, and processHeld then picks an unrolled loop for 5 or
 * 7 of them or a general loop for other counts. Both loops share one state array, holding capacity
 * doubles per channel, so consecutive calls continue the same filter.
 */
#include "HeldInputLowPass.h"

#include <algorithm>

// The vectors are sized from capacity, which is declared before them and therefore initialised
// first.
HeldInputLowPass::HeldInputLowPass (int maxChannels, int slots)
    : capacity (std::max (1, slots))
    , a ((size_t) capacity, 0.0)
    , b ((size_t) capacity, 0.0)
    , state ((size_t) capacity * (size_t) std::max (1, maxChannels), 0.0)
{
}

void HeldInputLowPass::copyDesign (const EllipticFilter& filter) noexcept
{
    // Limited to the capacity so the copies stay inside a and b.
    numCoefficients = std::min (filter.getNumCoefficients(), capacity);
    std::copy (filter.getDenominator(), filter.getDenominator() + numCoefficients, a.begin());
    std::copy (filter.getNumerator(), filter.getNumerator() + numCoefficients, b.begin());
}

void HeldInputLowPass::reset() noexcept
{
    std::fill (state.begin(), state.end(), 0.0);
}

void HeldInputLowPass::copyStateFrom (const HeldInputLowPass& other) noexcept
{
    // Copies the shorter length; channels line up only when both filters have the same capacity.
    const auto n = std::min (state.size(), other.state.size());
    std::copy (other.state.begin(), other.state.begin() + (std::ptrdiff_t) n, state.begin());
}

// Count is the number of coefficients, one more than the order. It must equal numCoefficients and
// be at least 2, since s[1] is read.
template <int Count>
void HeldInputLowPass::processFixed (float x, int channel, int steps, float* ring, std::uint32_t position, std::uint32_t mask) noexcept
{
    constexpr int m = Count - 1;
    double* stored = state.data() + (size_t) channel * (size_t) capacity;
    double s[Count];
    for (int k = 0; k < Count; ++k)
        s[k] = stored[k];

    // The input is the same at every step, so are its products with the numerator.
    const double in = x;
    double fed[Count], ka[Count];
    for (int k = 0; k < Count; ++k)
    {
        fed[k] = b[(size_t) k] * in;
        ka[k] = a[(size_t) k];
    }
    for (int step = 0; step < steps; ++step)
    {
        // a[0] is never used, so the recursion takes the denominator as normalised to a leading 1.
        const double y = s[1] + fed[0];
        // Runs upwards so that s[k + 1] still holds the previous step's value when s[k] is
        // replaced.
        for (int k = 1; k < m; ++k)
            s[k] = s[k + 1] + fed[k] - ka[k] * y;
        s[m] = fed[m] - ka[m] * y;
        // Slot 0 merely keeps the latest output; the recursion does not read it back.
        s[0] = y;
        // The mask wraps the index, which requires a ring length that is a power of two and a mask
        // one below it.
        ring[(position + (std::uint32_t) step) & mask] = (float) y;
    }

    for (int k = 0; k < Count; ++k)
        stored[k] = s[k];
}

void HeldInputLowPass::processHeld (float x, int channel, int steps, float* ring, std::uint32_t position, std::uint32_t mask) noexcept
{
    switch (numCoefficients)
    {
        case 7: processFixed<7> (x, channel, steps, ring, position, mask); return;
        case 5: processFixed<5> (x, channel, steps, ring, position, mask); return;
        default: break;
    }

    // Any other design, as EllipticFilter::processSample.
    const int count = numCoefficients;
    double* s = state.data() + (size_t) channel * (size_t) capacity;
    const double in = x;
    for (int step = 0; step < steps; ++step)
    {
        // Without coefficients the input passes unchanged, and a single one is a plain gain. Both
        // are split off because the recursion needs s[1], which a capacity of 1 does not provide
        // for the channel.
        float out;
        if (count == 0)
            out = x;
        else if (count == 1)
            out = (float) (b[0] * in);
        else
        {
            const int m = count - 1;
            const double y = s[1] + b[0] * in;
            for (int k = 1; k < m; ++k)
                s[k] = s[k + 1] + b[(size_t) k] * in - a[(size_t) k] * y;
            s[m] = b[(size_t) m] * in - a[(size_t) m] * y;
            s[0] = y;
            out = (float) y;
        }
        ring[(position + (std::uint32_t) step) & mask] = out;
    }
}
