/*
 * Designs an elliptic low-pass of a given order as one pair of direct-form polynomials and runs it
 * per channel. Changed parameters pass from setParameters through redesign to designElliptic,
 * which builds the polynomials in workA and workB and hands them to setCoefficients. Settings
 * without a usable design end in setIdentity, whose zero coefficient count makes process copy its
 * input. A redesign leaves the running state as it is; reset and a changed channel count clear it.
 */
#include "EllipticFilter.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Multiplies the polynomial p (in z^-1, degree held by length) by a section.
void multiply (std::vector<double>& p, int& length, const double* section, int sectionLength)
{
    // Built apart because p is still being read. With at most 31 slots, the final length n + 1
    // stays within these 32 places.
    double product[32] = {};
    for (int i = 0; i < length; ++i)
        for (int j = 0; j < sectionLength; ++j)
            product[i + j] += p[static_cast<size_t> (i)] * section[j];
    length += sectionLength - 1;
    for (int i = 0; i < length; ++i)
        p[static_cast<size_t> (i)] = product[i];
}

// The nome of the modulus whose selectivity is k (k limited to [0.001, 1]).
double nomeFor (double k)
{
    // The result runs from about 6.25e-8 at 0.001 to about 0.61 at 1, so its logarithm is negative
    // and never zero.
    k = std::clamp (k, 0.001, 1.0);
    const double kp = std::pow (1.0 - k * k, 0.25);
    const double q0 = (1.0 - kp) / (2.0 * (1.0 + kp));
    return q0 + 2.0 * std::pow (q0, 5) + 15.0 * std::pow (q0, 9) + 150.0 * std::pow (q0, 13);
}
} // namespace

EllipticFilter::EllipticFilter (int channels, int maxChannelCount, int coefficientSlots)
    : maxChannels (static_cast<uint8_t> (std::clamp (maxChannelCount, 0, 255)))
    , numChannels (static_cast<uint8_t> (std::clamp (channels, 0, static_cast<int> (maxChannels))))
    , capacity (static_cast<uint8_t> (std::clamp (coefficientSlots, 1, 31)))
{
    // Order n needs n + 1 slots, so 31 slots reach order 30. setIdentity needs at least one.
    a.assign (capacity, 0.0);
    b.assign (capacity, 0.0);
    workA.assign (capacity, 0.0);
    workB.assign (capacity, 0.0);
    state.assign (static_cast<size_t> (maxChannels) * capacity, 0.0);
    setIdentity();
}

void EllipticFilter::setIdentity() noexcept
{
    std::fill (a.begin(), a.end(), 0.0);
    std::fill (b.begin(), b.end(), 0.0);
    a[0] = 1.0;
    b[0] = 1.0;
    numCoefficients = 0;
    order = 0;
    type = 0;
}

void EllipticFilter::setParameters (int newType, float newRipple, float newAttenuation, float newCutoff, int newOrder)
{
    const auto t = static_cast<uint8_t> (std::clamp (newType, 0, 255));
    const auto n = static_cast<uint8_t> (std::clamp (newOrder, 0, 255));
    if (t == type && n == order && kr::approximatelyEqual (newRipple, ripple)
        && kr::approximatelyEqual (newAttenuation, attenuation) && kr::approximatelyEqual (newCutoff, cutoff))
        return;

    type = t;
    ripple = newRipple;
    attenuation = newAttenuation;
    cutoff = newCutoff;
    order = n;
    redesign();
}

void EllipticFilter::redesign()
{
    if (type == 1)
        designElliptic();
    else
        setIdentity();
}

void EllipticFilter::designElliptic()
{
    const int n = order;
    // Order 0, an order beyond the slots, a cutoff outside the open band and a
    // stopband not below the passband ripple have no elliptic design; they pass.
    if (n < 1 || n + 1 > capacity || ! (cutoff > 0.0f && cutoff < 0.5f) || ! (ripple > 0.0f) || ! (attenuation > ripple))
    {
        // An order beyond the slots is stored as type 0, order 0, so repeating the request is
        // judged again. Other rejected settings keep type and order, and repeating them returns
        // early in setParameters.
        const auto keptType = n + 1 > capacity ? 0 : type;
        const auto keptOrder = order;
        setIdentity();
        type = static_cast<uint8_t> (keptType);
        order = n + 1 > capacity ? 0 : keptOrder;
        return;
    }

    const double t = static_cast<double> (std::tan (static_cast<float> (M_PI) * cutoff));
    const double D = (std::pow (10.0, attenuation / 10.0) - 1.0) / (std::pow (10.0, ripple / 10.0) - 1.0);
    const auto orderFor = [D] (double k) { return -std::log (16.0 * D) / std::log (nomeFor (k)); };

    // Selectivity for which the order comes out exactly n.
    double k = 0.0, step = 0.5, found = 0.0;
    // The order rises with k. A move up halves the step, a move down does not: going from 0 to 0.5
    // leaves a step of 0.25, and an order that is too high then tries 0.25 and 0. Two moves down
    // at most return to a k known to be too low, so k stays within 0..1.
    for (;;)
    {
        if (std::abs (found - n) <= 1e-8 || step <= 1e-8)
            break;
        found = orderFor (k);
        // nomeFor limits k to 0.001, so a lower k cannot reduce the order. Order 1 with 1 dB
        // ripple and 80 dB attenuation gives about 1.36 at k = 0 and stops here.
        if (found > n && k < 0.001)
        {
            k = 0.001;
            break;
        }
        if (found < n)
        {
            k += step;
            step *= 0.5;
        }
        else
        {
            k -= step;
        }
    }

    const double q = nomeFor (k);
    // Enough terms for q^(terms^2) to fall to about 1e-16: q = 0.01 gives sqrt(8), about 2.83,
    // hence 3.
    const int terms = static_cast<int> (std::ceil (std::sqrt (std::log (1e-16) / std::log (std::max (1e-8, q)))));
    const double q4 = std::pow (q, 0.25);

    const double v = std::pow (10.0, ripple / 20.0);
    const double w = std::log ((v + 1.0) / (v - 1.0)) / (2.0 * n);
    double S = 0.0, C = 0.0;
    for (int i = 0; i <= terms; ++i)
        S += std::pow (q, i * (i + 1)) * ((i & 1) ? -1.0 : 1.0) * std::sinh ((2 * i + 1) * w);
    for (int i = 1; i <= terms; ++i)
        C += std::pow (q, i * i) * ((i & 1) ? -1.0 : 1.0) * std::cosh (2 * i * w);
    const double p0 = std::abs (q4 * S / (C + 0.5));

    const double W = (1.0 + k * p0 * p0) * (1.0 + p0 * p0 / k);
    const double Dk = 2.0 * t / std::sqrt (k);

    std::fill (workA.begin(), workA.end(), 0.0);
    std::fill (workB.begin(), workB.end(), 0.0);
    workA[0] = workB[0] = 1.0;
    int lengthA = 1, lengthB = 1;

    for (int i = 1; i <= n / 2; ++i)
    {
        // Order 4 uses 0.5 and 1.5; order 5 uses 1 and 2 and leaves its real pole to the
        // first-order section after the loop.
        const double mu = (n % 2 == 0) ? i - 0.5 : static_cast<double> (i);
        double Sn = 0.0, Cn = 0.0;
        for (int j = 0; j <= terms; ++j)
            Sn += std::pow (q, j * (j + 1)) * ((j & 1) ? -1.0 : 1.0) * std::sin ((2 * j + 1) * mu * M_PI / n);
        for (int j = 1; j <= terms; ++j)
            Cn += std::pow (q, j * j) * ((j & 1) ? -1.0 : 1.0) * std::cos (2 * j * mu * M_PI / n);
        const double omega = 2.0 * q4 * Sn / (2.0 * Cn + 1.0);
        const double omega2 = omega * omega;
        // Rounding can push the product just below zero, where the root would be NaN.
        const double V = std::sqrt (std::max (0.0, (1.0 - omega2 / k) * (1.0 - omega2 * k)));
        const double M = Dk * Dk / std::max (1e-16, omega2);
        // Bilinear form of a zero pair on the imaginary axis, M (1 + z^-1)^2 + 4 (1 - z^-1)^2. The
        // equal outer coefficients keep the zeros on the unit circle.
        const double numerator[3] = { M + 4.0, 2.0 * M - 8.0, M + 4.0 };
        const double E = 1.0 + p0 * p0 * omega2;
        const double J = (p0 * p0 * V * V + omega2 * W) / (E * E) * Dk * Dk;
        const double L = 2.0 * p0 * V / E * Dk;
        const double denominator[3] = { J + 2.0 * L + 4.0, 2.0 * J - 8.0, J - 2.0 * L + 4.0 };
        multiply (workB, lengthB, numerator, 3);
        multiply (workA, lengthA, denominator, 3);
    }

    if (n % 2 == 1)
    {
        const double numerator[2] = { Dk, Dk };
        const double denominator[2] = { Dk * p0 + 2.0, Dk * p0 - 2.0 };
        multiply (workB, lengthB, numerator, 2);
        multiply (workA, lengthA, denominator, 2);
    }

    // At DC z^-1 is 1, so each sum is its polynomial's value there. For even orders DC is a ripple
    // minimum, so unity gain there puts the ripple peaks above 0 dB.
    double sumA = 0.0, sumB = 0.0;
    for (int i = 0; i <= n; ++i)
    {
        sumA += workA[static_cast<size_t> (i)];
        sumB += workB[static_cast<size_t> (i)];
    }
    // DC gain exactly 1. The small offsets only guard a zero sum: at low cutoffs
    // both sums are far below them and would bias the gain.
    const auto g = static_cast<float> (sumB != 0.0 ? sumA / sumB : (1e-8 + sumA) / (1e-8 + sumB));
    if (! kr::approximatelyEqual (g, 1.0f))
        for (int i = 0; i <= n; ++i)
            workB[static_cast<size_t> (i)] *= g;

    bool finite = workA[0] != 0.0;
    for (int i = 0; i <= n; ++i)
        finite = finite && std::isfinite (workA[static_cast<size_t> (i)]) && std::isfinite (workB[static_cast<size_t> (i)]);
    if (! finite)
    {
        // Restored after setIdentity so that unchanged parameters do not repeat the failed design.
        const auto keptOrder = order;
        setIdentity();
        type = 1;
        order = keptOrder;
        return;
    }

    const auto keptType = type;
    const auto keptOrder = order;
    setCoefficients (workA.data(), workB.data(), n + 1);
    type = keptType;
    order = keptOrder;
}

// newA and newB must not point into a or b, which are zeroed before the copy.
void EllipticFilter::setCoefficients (const double* newA, const double* newB, int count)
{
    if (count > capacity || count < 0)
    {
        setIdentity();
        return;
    }

    std::fill (a.begin(), a.end(), 0.0);
    std::fill (b.begin(), b.end(), 0.0);
    for (int i = 0; i < count; ++i)
    {
        a[static_cast<size_t> (i)] = newA[i];
        b[static_cast<size_t> (i)] = newB[i];
    }
    numCoefficients = static_cast<uint8_t> (count);

    if (count > 0 && ! kr::approximatelyEqual (a[0], 1.0) && a[0] != 0.0)
    {
        // Taken once, because the first pass overwrites a[0]. With a = {2, 1} and b = {4, 2} the
        // result is {1, 0.5} and {2, 1}.
        const double scale = 1.0 / a[0];
        for (int i = 0; i < count; ++i)
        {
            a[static_cast<size_t> (i)] *= scale;
            b[static_cast<size_t> (i)] *= scale;
        }
    }
    if (count == 0)
    {
        a[0] = 1.0;
        b[0] = 1.0;
    }
}

void EllipticFilter::setNumChannels (int n) noexcept
{
    const auto count = static_cast<uint8_t> (std::clamp (n, 0, static_cast<int> (maxChannels)));
    if (count == numChannels)
        return;
    numChannels = count;
    reset();
}

void EllipticFilter::reset() noexcept
{
    // Covers inactive channels too, so a channel enabled later starts from silence.
    std::fill (state.begin(), state.end(), 0.0);
}

void EllipticFilter::process (const float* const* inputs, float* const* outputs, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* in = inputs[ch];
        float* out = outputs[ch];
        // Either condition bypasses: a rejected design can keep type 1 without coefficients, and
        // coefficients set directly run only while type is nonzero.
        if (numCoefficients == 0 || type == 0)
        {
            if (in != out)
                std::copy (in, in + numSamples, out);
            continue;
        }
        for (int i = 0; i < numSamples; ++i)
            out[i] = processSample (in[i], ch);
    }
}
