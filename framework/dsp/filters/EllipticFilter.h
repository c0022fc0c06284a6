#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** Multi-channel elliptic (Cauer) low-pass of up to (coefficient slots - 1) order,
    designed from passband ripple, stopband attenuation, passband edge (a fraction
    of the sample rate) and order, run as a transposed direct form in double.

    The design is normalised to exactly 0 dB at DC, also for even orders. Any other
    type than 1, an order of 0, an order above the slots, a cutoff outside (0, 0.5)
    or a design that does not come out finite gives a pass-through: the filter
    never produces NaN. All memory is allocated at construction.
*/
class EllipticFilter
{
public:
    EllipticFilter (int numChannels, int maxChannels, int coefficientSlots = 15);

    /** Redesigns only when something changed (floats compared with a relative
        float-epsilon test); an unchanged call keeps the state. */
    void setParameters (int type, float ripple, float attenuation, float cutoff, int order);

    /** count coefficients of each polynomial; normalised by a[0]. More than the
        slots gives the pass-through. */
    void setCoefficients (const double* a, const double* b, int count);

    void setNumChannels (int n) noexcept;
    void reset() noexcept;

    float processSample (float x, int channel) noexcept
    {
        const int count = numCoefficients;
        if (count == 0)
            return x;
        const double in = x;
        double* s = state.data() + static_cast<std::size_t> (channel) * capacity;
        if (count == 1)
            return static_cast<float> (b[0] * in);
        const int m = count - 1;
        const double y = s[1] + b[0] * in;
        for (int k = 1; k < m; ++k)
            s[k] = s[k + 1] + b[static_cast<std::size_t> (k)] * in - a[static_cast<std::size_t> (k)] * y;
        s[m] = b[static_cast<std::size_t> (m)] * in - a[static_cast<std::size_t> (m)] * y;
        s[0] = y;
        return static_cast<float> (y);
    }

    /** Every active channel from inputs to outputs (which may be the same). */
    void process (const float* const* inputs, float* const* outputs, int numSamples) noexcept;

    int getType() const noexcept { return type; }
    int getOrder() const noexcept { return order; }
    int getNumCoefficients() const noexcept { return numCoefficients; }
    int getCapacity() const noexcept { return capacity; }
    int getNumChannels() const noexcept { return numChannels; }
    const double* getDenominator() const noexcept { return a.data(); }
    const double* getNumerator() const noexcept { return b.data(); }

private:
    void redesign();
    void designElliptic();
    void setIdentity() noexcept;

    std::vector<double> a, b, workA, workB, state;
    uint8_t maxChannels = 0;
    uint8_t numChannels = 0;
    uint8_t capacity = 15;
    uint8_t numCoefficients = 0;
    uint8_t type = 0;
    float ripple = 0.0f;
    float attenuation = 0.0f;
    float cutoff = 0.0f;
    uint8_t order = 0;
};
