/*
 * Turns a filter type, frequency, Q and gain into biquad coefficients and runs them over audio in
 * identical series sections. setParameters limits the values and returns early when nothing has
 * changed; otherwise design writes double-precision a and b triples, and setCoefficients divides
 * them by a0 and stores them as the target. The coefficients in use move to that target over a
 * ramp, or jump there when the ramp length is zero or on reset. Processing reads the current set,
 * while the response query reads the target. A new type or section count clears the filter state;
 * other changes keep it, so the signal carries on.
 */
#include "BiquadFilter.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Rounding can push a radicand slightly below zero; it then counts as zero instead of giving NaN.
// A NaN argument also yields zero, because std::max keeps its first argument when the comparison
// fails.
double sqrtPositive (double x) noexcept { return std::sqrt (std::max (0.0, x)); }

// The larger root of t^2 + p t + q, with the radicand kept at or above zero.
float largerRoot (float p, float q) noexcept
{
    // For t^2 - 3t + 2, p = -3 and q = 2 give (sqrt (1) + 3) / 2 = 2.
    return (std::sqrt (std::max (0.0f, p * p - 4.0f * q)) - p) * 0.5f;
}

void setTriple (double* v, double v0, double v1, double v2) noexcept
{
    v[0] = v0;
    v[1] = v1;
    v[2] = v2;
}

void scaleTriple (double* v, double k) noexcept
{
    v[0] *= k;
    v[1] *= k;
    v[2] *= k;
}

// Cookbook angle in float, limited to [lowerLimit, 0.95 pi].
double cookbookAngle (float frequency, float sampleRate, bool zeroLowerLimit) noexcept
{
    float w = (frequency * 6.2831855f) / sampleRate;
    // The upper limit keeps the angle short of pi, where sin (w) vanishes and tan (w / 2) grows
    // without bound. 1 kHz at 48 kHz gives about 0.131 and is not limited.
    w = std::min (w, 2.984513f);
    w = std::max (w, zeroLowerLimit ? 0.0f : 9.99999993922529e-9f);
    return static_cast<double> (w);
}

double matchedAngle (float frequency, float sampleRate, double upperLimit) noexcept
{
    const double w = static_cast<double> (frequency) * 6.2831854820251465 / static_cast<double> (sampleRate);
    // The lower limit keeps sin^2 (w / 2) above zero, which the matched designs divide by.
    return std::clamp (w, 6.283185443839269e-8, upperLimit);
}

struct Cookbook
{
    // w must stay declared first: members are initialised in declaration order, and cosW and sinW
    // are computed from it.
    double w, cosW, sinW;

    Cookbook (float f, float fs, bool zeroLowerLimit)
        : w (cookbookAngle (f, fs, zeroLowerLimit)), cosW (std::cos (w)), sinW (std::sin (w)) {}
};

void designLowPass (const Cookbook& k, double q, double* a, double* b)
{
    // The floor on the divisor prevents a division by zero at q = 0. Both coefficient sums below
    // equal 2 (1 - cosW), so the gain at DC is 1.
    const double alpha = k.sinW / std::max (2.0 * q, 1e-8);
    setTriple (b, (1.0 - k.cosW) * 0.5, 1.0 - k.cosW, (1.0 - k.cosW) * 0.5);
    setTriple (a, 1.0 + alpha, -2.0 * k.cosW, 1.0 - alpha);
}

void designHighPass (const Cookbook& k, double q, double* a, double* b)
{
    const double alpha = k.sinW / std::max (2.0 * q, 1e-8);
    // The numerator sums to zero, which blocks DC. With alternating signs both triples give 2 (1 +
    // cosW), so the gain at Nyquist is 1.
    setTriple (b, (1.0 + k.cosW) * 0.5, -(1.0 + k.cosW), (1.0 + k.cosW) * 0.5);
    setTriple (a, 1.0 + alpha, -2.0 * k.cosW, 1.0 - alpha);
}

void designBandPass16 (const Cookbook& k, float qd, double* a, double* b)
{
    // At the centre angle numerator and denominator both reduce to the same multiple of d, so the
    // peak gain is 1 whatever the Q.
    const double d = std::sin (k.w * 0.5) / qd;
    setTriple (b, d, 0.0, -d);
    setTriple (a, 1.0 + d, -2.0 * k.cosW, 1.0 - d);
}

void designBandPass25 (const Cookbook& k, double q, double* a, double* b)
{
    // Since sin (w) = 2 sin (w / 2) cos (w / 2), this is the same d as in designBandPass16 as long
    // as the floor does not act; here the floor guards the whole product instead of q alone.
    const double d = k.sinW / std::max (1e-8, 2.0 * q * std::cos (k.w * 0.5));
    setTriple (b, d, 0.0, -d);
    setTriple (a, 1.0 + d, -2.0 * k.cosW, 1.0 - d);
}

// Poles by impulse invariance of the analog pair, and the weights the matched
// numerators are solved from.
struct MatchedPoles
{
    double a1 = 0, a2 = 0, phi0 = 0, phi1 = 0, phi2 = 0, A0 = 0, A1 = 0, A2 = 0, S = 0;

    // g is the decay rate of the analog pair. Up to q = 0.5 the poles are real and lie at -g (1 +
    // m) and -g (1 - m), and theta is zero; above it they are conjugate with real part -g and
    // angle theta. The expressions for a1 and a2 then serve both cases. The weights need a1 and
    // a2, so they come last.
    MatchedPoles (double wm, double q, double g)
    {
        double p1, p2, theta;
        if (q <= 0.5)
        {
            const double m = std::sqrt (std::max (0.0, 1.0 - 4.0 * q * q));
            p1 = (-1.0 - m) * g;
            p2 = (m - 1.0) * g;
            theta = 0.0;
        }
        else
        {
            theta = std::sqrt (4.0 * q * q - 1.0) * g;
            p1 = p2 = -g;
        }
        a1 = -std::cos (theta) * (std::exp (p1) + std::exp (p2));
        a2 = std::exp (p1) * std::exp (p2);
        weights (wm);
    }

    // Splits the squared magnitude of the denominator at an angle into three parts: A0 is its
    // value at DC, A1 its value at Nyquist, and A2 the weight of the sin^2 (angle) term. S is
    // their sum at this angle. The designs write the numerator power in the same basis and solve
    // for its three parts. May be called again for another angle, as the poles do not depend on
    // it.
    void weights (double angle)
    {
        const double s = std::sin (angle * 0.5);
        phi1 = s * s;
        phi0 = 1.0 - phi1;
        phi2 = 4.0 * phi0 * phi1;
        A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
        A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
        A2 = -4.0 * a2;
        S = A0 * phi0 + A1 * phi1 + A2 * phi2;
    }

    void denominator (double* a) const { setTriple (a, 1.0, a1, a2); }
};

void designMatchedLowPass (double wm, double q, double* a, double* b)
{
    MatchedPoles m (wm, q, wm / (2.0 * q));
    m.denominator (a);
    // The numerator takes A0 at DC, giving unity gain there, and B1 is chosen so that the power at
    // wm is q^2, the analog gain at that frequency. If that would need a negative B1 it is taken
    // as zero, and the gain at wm no longer matches.
    const double B1 = (m.S * q * q - m.A0 * m.phi0) / m.phi1;
    const double b0 = (sqrtPositive (m.A0) + sqrtPositive (B1)) * 0.5;
    setTriple (b, b0, sqrtPositive (m.A0) - b0, 0.0);
}

void designMatchedHighPass (double wm, double q, double* a, double* b)
{
    MatchedPoles m (wm, q, wm / (2.0 * q));
    m.denominator (a);
    // A numerator b0 (1, -2, 1) has power 16 b0^2 phi1^2 at wm; setting that equal to q^2 S gives
    // this b0, so the gain at wm is q.
    const double b0 = sqrtPositive (m.S) * q / (4.0 * m.phi1);
    setTriple (b, b0, -2.0 * b0, b0);
}

void designMatchedBandPass (double wm, double q, double* a, double* b)
{
    MatchedPoles m (wm, q, wm / (2.0 * q));
    m.denominator (a);
    // R2 is the slope of the denominator power with respect to phi1. Giving the numerator the same
    // value S and the same slope at wm puts a gain of 1 there with a level top. Its DC part is
    // zero, so the three coefficients sum to zero.
    const double R2 = -m.A0 + m.A1 + 4.0 * (m.phi0 - m.phi1) * m.A2;
    const double B2 = (m.S - R2 * m.phi1) / (4.0 * m.phi1 * m.phi1);
    const double B1 = R2 + 4.0 * (m.phi1 - m.phi0) * B2;
    const double b1 = -sqrtPositive (B1) * 0.5;
    const double b0 = (sqrtPositive (b1 * b1 + B2) - b1) * 0.5;
    setTriple (b, b0, b1, -b0 - b1);
}

void designMatchedNotch (double wm, double q, double* a, double* b)
{
    MatchedPoles m (wm, q, wm / (2.0 * q));
    m.denominator (a);
    // X and Y are the Nyquist and sin^2 parts of the numerator power. They make that power and its
    // slope zero at wm while the DC gain stays 1. At a quarter of the sample rate phi1 = 0.5 and W
    // = 0, so X = A0, Y = -A0 and b becomes sqrt (A0) / 2 times (1, 0, 1), whose zeros lie exactly
    // at that frequency.
    const double W = (4.0 - 8.0 * m.phi1) / m.phi2;
    const double X = (W * m.phi0 + 1.0) * m.A0 / (1.0 - W * m.phi1);
    const double Y = (-m.A0 * m.phi0 - X * m.phi1) / m.phi2;
    const double h = (sqrtPositive (X) + sqrtPositive (m.A0)) * 0.5;
    const double b0 = (sqrtPositive (h * h + Y) + h) * 0.5;
    const double b1 = (sqrtPositive (m.A0) - sqrtPositive (X)) * 0.5;
    setTriple (b, b0, b1, Y / (-4.0 * b0));
}

// Matched high shelf of dB value D: D < 0 cuts above f, D > 0 is the inverted cut.
void designMatchedHighShelf (double wm, double q, float dB, double* a, double* b)
{
    const double pi = 3.141592653589793;
    // The absolute value gives a cut and a boost of equal size the same pair here; the swap at the
    // end makes them exact inverses. For 20 dB, h is about 0.562.
    const float hFloat = std::pow (10.0f, -std::abs (dB) / 80.0f);
    const double h = hFloat;
    MatchedPoles m (wm, q, h * wm / (2.0 * q));
    m.denominator (a);
    if (dB == 0.0f)
    {
        // Must return before the solve: with h = 1 both P0 and P1 are zero and their quotient is
        // undefined. Equal numerator and denominator give a flat response.
        setTriple (b, a[0], a[1], a[2]);
        return;
    }

    // H is 10^(-|dB| / 40), so H^4 is the full cut in power: for 20 dB, H is about 0.316 and H^4
    // is 0.01.
    const double H = h * h;
    const double P0 = 2.0 - 2.0 * H * H * H * H;
    const double Qc = std::max (q, 0.708);
    const double P1 = (H / (Qc * Qc) - 2.0 * H) * (1.0 - H * H);
    const double Dq = sqrtPositive (P0 * P0 - 4.0 * P1 * P1);
    // F and G are the two angles at which the digital response is fitted to the analog one, each
    // limited to pi because nothing above Nyquist can be matched.
    const double F = std::min (sqrtPositive ((Dq - P0) / (2.0 * P1)) * wm, pi);
    const double G = std::min (sqrtPositive ((-P0 - Dq) / (2.0 * P1)) * wm, pi);
    const double I = 1.0 / (wm * wm);
    const double K = 1.0 / (q * q);

    // Power of the analog shelf at angle x: 1 at x = 0 and approaching H^4 for large x.
    const auto shelfPower = [H, I, K] (double x) {
        const double x2 = x * x;
        const double u = 1.0 - x2 * H * I;
        const double v = H - x2 * I;
        return H * H * (u * u + x2 * H * I * K) / (v * v + x2 * H * I * K);
    };

    const double J = shelfPower (G);
    // The weights move from wm to F here; the poles stay. The phi values read below therefore
    // belong to F.
    m.weights (F);
    const double phi1 = m.phi1, phi0 = m.phi0, A0 = m.A0, A1 = m.A1, A2 = m.A2;
    const double P = 4.0 * phi0;
    // R and E play the parts of B1 and B2 in the band-pass: the numerator power at Nyquist and the
    // weight of its sin^2 term. R starts at the value that gives power J at Nyquist. The DC part
    // is fixed at A0 for unity gain.
    double R = J * A1;
    const double S = P - 4.0;
    const double V = J * A2 * P;
    const double W = R * S + S * V;
    const double Y = phi0 * A0;
    // The numerator power needed at F: the analog power there times the denominator power. Every
    // branch below satisfies Y + R phi1 + 4 phi0 phi1 E = hF.
    const double hF = shelfPower (F) * (phi1 * A1 + Y + 4.0 * phi1 * phi0 * A2);
    const double Z = (hF - Y) / phi1;
    const double Q2 = A0 * A0 * J * J * P - (2.0 * A0 * P + W - S * Z) * A0 * J + (P * A0 + W - S * Z) * A0;

    double E = 0.0;
    bool solved = false;
    if (Q2 >= 0.0)
    {
        // x is the squared half-angle sine of the point where the response touches the level J
        // with zero slope. A negative Q2 means that there is no such point.
        const double x = (2.0 * (J * A0 - A0) - std::sqrt (Q2)) / (2.0 * (J * A0 - R - V - A0 + Z));
        if (x > 0.0 && x < 1.0)
        {
            R = -(((V - Z) * 8.0 * x + J * A0 * P - R * P - 4.0 * A2 * J * P - P * A0 + 4.0 * Z) / (8.0 * x + P - 4.0));
            E = (Z - R) / P;
            solved = true;
        }
        else if (x >= 1.0)
        {
            // The touching point would lie at or beyond Nyquist, so R keeps its start value, power
            // J at Nyquist, and E follows from the fit at F.
            E = (hF - Y - R * phi1) / (4.0 * phi1 * phi0);
            solved = true;
        }
    }
    if (! solved)
    {
        const double sg = std::sin (G * 0.5);
        const double psi = sg * sg;
        // Otherwise the response is made to pass through the analog power at both F and G, which
        // is a linear system in R and E.
        E = (hF - Y) / ((psi - phi1) * 4.0 * phi1)
            - ((4.0 * psi * (1.0 - psi) * A2 + psi * A1 + (1.0 - psi) * A0) * J - (1.0 - psi) * A0) / (4.0 * psi * (psi - phi1));
        R = (hF - Y) / phi1 - P * E;
    }

    // Back from powers to coefficients: m0 + m1 + m2 = sqrt (A0), m0 - m1 + m2 = sqrt (R) and -4
    // m0 m2 = E.
    const double s = (sqrtPositive (R) + sqrtPositive (A0)) * 0.5;
    const double m0 = (sqrtPositive (s * s + E) + s) * 0.5;
    const double m1 = (sqrtPositive (A0) - sqrtPositive (R)) * 0.5;
    const double m2 = E / (-4.0 * m0);

    if (dB < 0.0f)
    {
        setTriple (b, m0, m1, m2);
    }
    else
    {
        // A boost swaps numerator and denominator of the cut. The new a[0] is then m0 and in
        // general not 1; setCoefficients divides it out.
        setTriple (b, a[0], a[1], a[2]);
        setTriple (a, m0, m1, m2);
    }
}

// Peak whose gain at Nyquist matches the analog prototype.
void designNyquistMatchedPeak (double wc, float qd, float gainDb, double* a, double* b)
{
    const double pi2 = 9.86960506439209; // pi^2 of the float pi
    // At exactly 0 dB, G2 - GB2 and G2 - 1 would be zero and are divided by below, so gains within
    // 0.0001 dB of zero are replaced by a tiny boost.
    const double G = std::abs (gainDb) < 1e-4f ? std::pow (10.0, 0.000005) : std::pow (10.0, gainDb / 20.0);
    // The squared gain at the band edges equals G, which is half the peak's dB value. With G = 4,
    // F is sqrt (3 / 12) = 0.5.
    const double GB2 = std::sqrt (G) * std::sqrt (G);
    const double G2 = G * G;
    const double F = sqrtPositive ((GB2 - 1.0) / (G2 - GB2));
    const double dw = wc / qd;
    const double l = F * dw;
    const double m = pi2 - wc * wc;
    // Gain of the analog peak at the angle pi; the digital filter is made to have the same gain at
    // Nyquist.
    const double G1 = sqrtPositive (((G * l) * (G * l) * pi2 + m * m) / (l * l * pi2 + m * m));
    const double tanHalf = std::tan (wc * 0.5);
    const double T = tanHalf * tanHalf;
    const double W2 = sqrtPositive ((G2 - G1 * G1) / (G2 - 1.0)) * T;
    // The inner expression is the lower band edge: the two edges are dw apart and their product is
    // wc^2. V and T are the squared half-angle tangents of that edge and of the centre.
    const double tv = std::tan (((std::sqrt (4.0 * wc * wc + dw * dw) - dw) * 0.5) * 0.5);
    const double V = tv * tv;
    // X is the square of B, solved from two conditions together: power G2 at T and power GB2 at V.
    // C then follows from the condition at T.
    const double X = ((V - W2) * (V - W2) * G2 * GB2 - (V * G1 - W2) * (V * G1 - W2) * G2) / ((G2 - GB2) * V)
                     - (G2 * GB2 * (T - W2) * (T - W2) - GB2 * (T * G1 - W2) * (T * G1 - W2)) / ((G2 - GB2) * T);
    const double B = sqrtPositive (X);
    const double C = sqrtPositive ((X * T + (T * G1 - W2) * (T * G1 - W2) - G2 * (T - W2) * (T - W2)) / (G2 * T));
    // Both triples sum to 4 W2, so the DC gain is 1; with alternating signs they give 4 G1 and 4,
    // so the Nyquist gain is G1.
    setTriple (b, W2 + G1 + B, -2.0 * (G1 - W2), G1 - B + W2);
    setTriple (a, W2 + 1.0 + C, -2.0 * (1.0 - W2), W2 + 1.0 - C);
}

// Frequency and Q of one of N identical sections whose series response keeps the
// single section's gain at f and its peak.
struct SectionCompensation
{
    float frequency;
    float q;
};

SectionCompensation compensateSections (float f, float q, int n, bool highPassKind)
{
    const float nf = static_cast<float> (n);
    float qs, r;
    if (q > 0.70710677f)
    {
        // Above 0.7071 a section has a resonant peak. k is the squared peak each section may have,
        // the nth root of the whole, and the larger root of c^2 - k c + k / 4 is the squared
        // section Q with that peak.
        const float k = std::pow (q * q / std::sqrt (q * q - 0.25f), 2.0f / nf);
        const float c = std::max (1e-8f, largerRoot (-k, k * 0.25f));
        qs = std::sqrt (c);
        // r is the squared frequency, relative to the section's own, at which one section's power
        // is q^(2 / n), so that n of them give q at f.
        r = largerRoot (1.0f / c - 2.0f, 1.0f - std::pow (q, -2.0f / nf));
    }
    else
    {
        qs = std::pow (q * 1.4142135f, 1.0f / nf) * 0.70710677f;
        r = largerRoot (1.0f / (qs * qs) - 2.0f, 1.0f - std::pow (q, -2.0f / nf));
    }
    const float ratio = std::sqrt (std::max (1e-8f, r));
    // For n = 2, q = 0.7071 and f = 1000 Hz, qs stays 0.7071 and ratio is about 0.802: low-pass
    // sections move up to about 1247 Hz, high-pass sections down to about 802 Hz.
    return { highPassKind ? f * ratio : f / ratio, qs };
}

float compensateBandPassQ (float q, int n)
{
    // Series band-passes get narrower, so each section is made wider to keep the half-power
    // bandwidth. One section leaves q unchanged; two sections multiply it by about 0.644.
    return q * std::sqrt (std::pow (2.0f, 1.0f / static_cast<float> (n)) - 1.0f);
}

double powerAt (const double* a, const double* b, double x, float fs)
{
    // x is in Hz, and values above half the sample rate are read at Nyquist. Both powers are
    // floored below, so a zero of the response gives a small positive number instead of zero.
    const double s = 2.0 * std::sin (std::min (x / std::max (1.0, static_cast<double> (fs)), 0.5) * M_PI);
    const double v = s * s;
    const double num = (b[0] * b[2] * v - ((b[0] + b[2]) * b[1] + 4.0 * b[0] * b[2])) * v + (b[0] + b[1] + b[2]) * (b[0] + b[1] + b[2]);
    const double den = (a[0] * a[2] * v - ((a[0] + a[2]) * a[1] + 4.0 * a[0] * a[2])) * v + (a[0] + a[1] + a[2]) * (a[0] + a[1] + a[2]);
    return std::max (1e-16, num) / std::max (1e-16, den);
}

// The gain that brings the response's mean of |H|^(1/2) over half-ERB steps back to 1.
double loudnessCompensation (const double* a, const double* b, float fs, float f, int n)
{
    const double top = std::min (18000.0, 0.45 * fs);
    const double weight = std::pow (1000.0, 0.25);
    // powerAt is |H|^2 of one section, so its power n / 4 is |H|^(1/2) of all n sections together.
    const double exponent = n / 4.0;
    double count = 0.0, total = 0.0;

    const auto accumulate = [&] (double x) {
        count += weight;
        total += weight * std::pow (std::max (0.001, powerAt (a, b, x, fs)), exponent);
    };

    // At 1 kHz a step is about 66 Hz. Starting at min (f, top) ensures at least one sample, so the
    // mean is never taken over nothing; the second loop goes down from half a step below f to 50
    // Hz.
    for (double x = std::min (static_cast<double> (f), top); x <= top; x += (x / 9.265 + 24.7) * 0.5)
        accumulate (x);
    for (double x = std::min (top, f - (f / 9.265 + 24.7) * 0.5); x >= 50.0; x -= (x / 9.265 + 24.7) * 0.5)
        accumulate (x);

    double factor = (count + 1e-8) / (total + 1e-8);
    // The mean is of square roots of gain, so the correction is squared: a mean of 0.5 gives a
    // factor of 4. With two sections each one then gets 2.
    factor = std::clamp (factor * factor, 0.1, 10.0);
    return n >= 2 ? std::pow (factor, 1.0 / n) : factor;
}
} // namespace

//==============================================================================
bool BiquadFilter::CoefficientSet::isIdentity() const noexcept
{
    return kr::approximatelyEqual (c0, 1.0f) && kr::approximatelyEqual (c1, 0.0f) && kr::approximatelyEqual (c2, 0.0f)
           && kr::approximatelyEqual (c3, 0.0f) && kr::approximatelyEqual (c4, 0.0f);
}

//==============================================================================
void BiquadFilter::design (const DesignParameters& p, double* a, double* b)
{
    // Type 0 and the default case rely on this identity, since they write no coefficients of their
    // own. Type 0 returns before the gain steps, so it also ignores the gain.
    setTriple (a, 1.0, 0.0, 0.0);
    setTriple (b, 1.0, 0.0, 0.0);

    const int type = p.type;
    if (type == 0)
        return;

    const float fs = p.sampleRate;
    const float f = p.frequency;
    const float q = p.q;
    const float qd = std::max (q, 1e-8f);
    const int n = std::max (1, p.numSections);
    const bool zeroLowerLimit = type == 16 || type == 17 || type == 20 || type == 24 || type == 25 || type == 26 || type == 27;
    const auto cookbook = [&] (float frequency) { return Cookbook (frequency, fs, zeroLowerLimit); };
    // The two matched shelves may go up to 0.98 pi, the other matched types up to 0.9 pi.
    const auto matched = [&] (float frequency) { return matchedAngle (frequency, fs, (type == 37 || type == 38) ? 3.0787608861923217 : 2.827433466911316); };

    switch (type)
    {
        case 2:
            designLowPass (cookbook (f), q, a, b);
            break;
        case 3:
            designHighPass (cookbook (f), q, a, b);
            break;
        case 4:
        case 5:
        {
            const Cookbook k = cookbook (f);
            // A is the square root of the linear gain. The shelf reaches A^2 at DC for type 4 and
            // at Nyquist for type 5, and 1 at the opposite end.
            const double A = std::pow (10.0, p.gainDb / 40.0);
            const double alpha = k.sinW / (2.0 * qd);
            const double s = 2.0 * std::sqrt (A) * alpha;
            if (type == 4)
            {
                setTriple (b, A * ((A + 1) - (A - 1) * k.cosW + s), 2 * A * ((A - 1) - (A + 1) * k.cosW), A * ((A + 1) - (A - 1) * k.cosW - s));
                setTriple (a, (A + 1) + (A - 1) * k.cosW + s, -2 * ((A - 1) + (A + 1) * k.cosW), (A + 1) + (A - 1) * k.cosW - s);
            }
            else
            {
                setTriple (b, A * ((A + 1) + (A - 1) * k.cosW + s), -2 * A * ((A - 1) + (A + 1) * k.cosW), A * ((A + 1) + (A - 1) * k.cosW - s));
                setTriple (a, (A + 1) - (A - 1) * k.cosW + s, 2 * ((A - 1) - (A + 1) * k.cosW), (A + 1) - (A - 1) * k.cosW - s);
            }
            break;
        }
        case 6:
        case 7:
        {
            const Cookbook k = cookbook (f);
            const double A = std::pow (10.0, p.gainDb / 40.0);
            // At the centre the gain is d A / (d / A) = A^2. Type 7 uses the band-pass d, sin (w /
            // 2) / q, which is larger than the alpha of type 6 for the same q.
            const double d = type == 6 ? k.sinW / (2.0 * qd) : k.sinW / std::max (1e-8, 2.0 * q * std::cos (k.w * 0.5));
            setTriple (b, 1.0 + d * A, -2.0 * k.cosW, 1.0 - d * A);
            setTriple (a, 1.0 + d / A, -2.0 * k.cosW, 1.0 - d / A);
            break;
        }
        case 8:
            designNyquistMatchedPeak (cookbook (f).w, qd, p.gainDb, a, b);
            break;
        case 9:
        {
            const double c = 2.0 * cookbook (f).cosW;
            // The root inside the unit circle of p^2 - (4 - c) p + 1, which puts half power
            // exactly at f. At a quarter of the sample rate c = 0 and the pole is about 0.268.
            const double pole = (4.0 - c - std::sqrt ((c - 4.0) * (c - 4.0) - 4.0)) * 0.5;
            setTriple (b, 1.0 - pole, 0.0, 0.0);
            setTriple (a, 1.0, -pole, 0.0);
            break;
        }
        case 10:
        case 11:
        case 12:
        case 13:
        {
            const double K = std::tan (cookbook (f).w * 0.5);
            // This is the a1 coefficient, so the pole itself has the opposite sign. Types 11 and
            // 13 are the squares of the first-order types 10 and 12 and have half the amplitude at
            // f, not half the power. At a quarter of the sample rate K = 1 and this value is zero.
            const double pole = (K - 1.0) / (K + 1.0);
            if (type == 10)
            {
                setTriple (b, K / (K + 1.0), K / (K + 1.0), 0.0);
                setTriple (a, 1.0, pole, 0.0);
            }
            else if (type == 11)
            {
                const double d = (K / (K + 1.0)) * (K / (K + 1.0));
                setTriple (b, d, 2.0 * d, d);
                setTriple (a, 1.0, 2.0 * pole, pole * pole);
            }
            else if (type == 12)
            {
                setTriple (b, (1.0 - pole) * 0.5, -(1.0 - pole) * 0.5, 0.0);
                setTriple (a, 1.0, pole, 0.0);
            }
            else
            {
                const double c = ((1.0 - pole) * 0.5) * ((1.0 - pole) * 0.5);
                setTriple (b, c, -2.0 * c, c);
                setTriple (a, 1.0, 2.0 * pole, pole * pole);
            }
            break;
        }
        case 14:
        {
            const double V = std::pow (10.0, 0.2);
            // Frequency, Q and gainDb play no part here; the sample rate alone sets K, which keeps
            // the corner fixed in Hz. The gain is 1 at DC and V, or 4 dB, at Nyquist.
            const double K = std::tan (5284.158990383148 / fs);
            const double k = K / 0.7071067690849304;
            setTriple (b, K * K + std::sqrt (V) * k + V, 2.0 * (K * K - V), K * K - std::sqrt (V) * k + V);
            setTriple (a, K * K + k + 1.0, 2.0 * (K * K - 1.0), K * K - k + 1.0);
            break;
        }
        case 15:
        {
            const double K = std::tan (119.38052415847778 / fs);
            const double c = K * K + 2.0 * K + 1.0;
            // The numerator is left unscaled, so the gain at Nyquist is (1 + K)^2, slightly above
            // 1 at audio rates.
            setTriple (b, 1.0, -2.0, 1.0);
            setTriple (a, 1.0, 2.0 * (K * K - 1.0) / c, (K * K - 2.0 * K + 1.0) / c);
            break;
        }
        case 16:
            designBandPass16 (cookbook (f), qd, a, b);
            break;
        case 17:
        {
            const Cookbook k = cookbook (f);
            const double d = std::sin (k.w * 0.5) / qd;
            // The zeros lie on the unit circle at the centre angle, while the gain stays 1 at both
            // DC and Nyquist.
            setTriple (b, 1.0, -2.0 * k.cosW, 1.0);
            setTriple (a, 1.0 + d, -2.0 * k.cosW, 1.0 - d);
            break;
        }
        case 18:
        case 19:
        case 23:
        {
            const bool highPass = type == 19;
            // One section needs no correction. With more, each gets a shifted frequency and its
            // own Q so that the series still has the gain q at f.
            const auto comp = n > 1 ? compensateSections (f, q, n, highPass) : SectionCompensation { f, q };
            if (highPass)
                designHighPass (cookbook (comp.frequency), comp.q, a, b);
            else
                designLowPass (cookbook (comp.frequency), comp.q, a, b);
            break;
        }
        case 20:
        case 24:
            designBandPass16 (cookbook (f), std::max (compensateBandPassQ (q, n), 1e-8f), a, b);
            break;
        case 21:
        case 22:
        {
            const Cookbook k = cookbook (f);
            const double G = std::pow (10.0, p.gainDb / 20.0);
            const double alpha = k.sinW / (2.0 * qd);
            setTriple (a, 1.0 + alpha, -2.0 * k.cosW, 1.0 - alpha);
            if (type == 21)
            {
                // The numerator is the denominator plus (G - 1) times the low-pass numerator, so
                // the response is 1 + (G - 1) times a low-pass. Type 22 does the same with the
                // high-pass.
                const double e = (G - 1.0) * (1.0 - k.cosW);
                setTriple (b, a[0] + e * 0.5, e - 2.0 * k.cosW, a[2] + e * 0.5);
            }
            else
            {
                const double e = (G - 1.0) * (1.0 + k.cosW);
                setTriple (b, a[0] + e * 0.5, -2.0 * k.cosW - e, a[2] + e * 0.5);
            }
            break;
        }
        case 25:
            designBandPass25 (cookbook (f), q, a, b);
            break;
        case 26:
        case 27:
            designBandPass25 (cookbook (f), compensateBandPassQ (q, n), a, b);
            break;
        case 28:
        case 31:
        {
            const double wm = matched (f);
            // A single pole at e^-wm. Both numerators are solved for half power at wm, type 28
            // with unity gain at DC and type 31 with a zero there.
            const double c = std::exp (-wm);
            const double sh = std::sin (wm * 0.5);
            const double phi1 = sh * sh;
            setTriple (a, 1.0, -c, 0.0);
            if (type == 28)
            {
                const double E = (1.0 - c) * (1.0 - c) * (1.0 - phi1);
                const double K = (((1.0 + c) * (1.0 + c) * phi1 + E) * 0.5 - E) / phi1;
                const double b0 = (sqrtPositive (K) + std::abs (1.0 - c)) * 0.5;
                setTriple (b, b0, std::abs (1.0 - c) - b0, 0.0);
            }
            else
            {
                const double F = sqrtPositive (((1.0 - c) * (1.0 - c) * (1.0 - phi1) + (1.0 + c) * (1.0 + c) * phi1) * 0.5 / phi1);
                setTriple (b, F * 0.5, -F * 0.5, 0.0);
            }
            break;
        }
        case 29:
            designMatchedLowPass (matched (f), q, a, b);
            break;
        case 30:
        {
            const auto comp = n > 1 ? compensateSections (f, q, n, false) : SectionCompensation { f, q };
            designMatchedLowPass (matched (comp.frequency), comp.q, a, b);
            break;
        }
        case 32:
            designMatchedHighPass (matched (f), q, a, b);
            break;
        case 33:
        {
            const auto comp = n > 1 ? compensateSections (f, q, n, true) : SectionCompensation { f, q };
            designMatchedHighPass (matched (comp.frequency), comp.q, a, b);
            break;
        }
        case 34:
            designMatchedBandPass (matched (f), q, a, b);
            break;
        case 35:
            designMatchedBandPass (matched (f), compensateBandPassQ (q, n), a, b);
            break;
        case 36:
            designMatchedNotch (matched (f), q, a, b);
            break;
        case 37:
        {
            // A low shelf is a high shelf of opposite sign, scaled as a whole: for +6 dB the highs
            // are cut by 6 dB and everything is then raised by about 1.995, which leaves the highs
            // at 1.
            designMatchedHighShelf (matched (f), q, -p.gainDb, a, b);
            const float k = std::pow (10.0f, p.gainDb / 20.0f);
            if (! kr::approximatelyEqual (k, 1.0f))
                scaleTriple (b, k);
            break;
        }
        case 38:
            designMatchedHighShelf (matched (f), q, p.gainDb, a, b);
            break;
        default: // 1 and every type above 38: identity with the gain steps below
            break;
    }

    if (p.responseMode == 1 && type >= 2)
    {
        // Runs before the gain steps below, so the requested gain is not averaged away.
        const double k = loudnessCompensation (a, b, fs, f, n);
        if (! kr::approximatelyEqual (k, 1.0))
            scaleTriple (b, k);
    }

    if (p.responseMode == 2)
    {
        // Reversing the denominator gives an all-pass with the same poles. The order is taken from
        // the coefficients that are not zero; reversing all three for a first-order filter would
        // add a sample of delay.
        if (kr::approximatelyEqual (a[1], 0.0) && kr::approximatelyEqual (a[2], 0.0))
            setTriple (b, a[0], 0.0, 0.0);
        else if (kr::approximatelyEqual (a[2], 0.0))
            setTriple (b, a[1], a[0], 0.0);
        else
            setTriple (b, a[2], a[1], a[0]);
    }

    // A negative gain spread over several sections keeps its sign (an odd count
    // gives the sign back exactly; the fractional power of a negative is undefined).
    const float gain = p.gain;
    // A gain of -8 over three sections becomes -2 in each.
    const float sectionGain = n < 2 ? gain : std::copysign (std::pow (std::abs (gain), 1.0f / static_cast<float> (n)), gain);
    if (! kr::approximatelyEqual (sectionGain, 1.0f))
        scaleTriple (b, sectionGain);

    if (type == 23 || type == 24 || type == 27)
    {
        // For these types gainDb is a plain output gain, shared equally in dB: 12 dB over two
        // sections is 6 dB, about 1.995, in each.
        const float k = std::pow (10.0f, p.gainDb * 0.05f / static_cast<float> (n));
        if (! kr::approximatelyEqual (k, 1.0f))
            scaleTriple (b, k);
    }
}

//==============================================================================
BiquadFilter::BiquadFilter (int channels, int maxChannelCount, int maxSectionCount)
    : maxChannels (static_cast<uint8_t> (std::clamp (maxChannelCount, 0, 255)))
    , maxSections (static_cast<uint8_t> (std::clamp (maxSectionCount, 0, 255)))
    , numChannels (static_cast<uint8_t> (std::clamp (channels, 0, static_cast<int> (maxChannels))))
    , numSections (maxSections)
{
    // Without channels or sections no state exists, and processBlock then just copies its input.
    if (maxChannels > 0 && maxSections > 0)
        state = std::make_unique<BiquadState> (maxChannels, maxSections);
    reset();
    setParameters (44100.0f, 0, 100.0f, 0.70710677f, 1.0f, 0.0f);
    reset();
}

void BiquadFilter::setParameters (float sampleRate, int type, float frequency, float q, float gain, float gainDb,
                                  int responseMode, int order)
{
    // The comparison below uses the limited values, so asking for 2 Hz when 5 Hz is already set
    // counts as no change.
    const float fs = std::max (1.0f, sampleRate);
    const float f = std::max (5.0f, frequency);
    const float qq = std::max (0.01f, q);
    const auto sections = static_cast<uint8_t> (std::clamp (std::min (order, static_cast<int> (maxSections)), 0, 255));

    // Callers may repeat the same settings every block: returning here leaves a running ramp
    // undisturbed and saves the design work.
    if (designed && kr::approximatelyEqual (fs, params.sampleRate) && kr::approximatelyEqual (f, params.frequency)
        && kr::approximatelyEqual (qq, params.q) && kr::approximatelyEqual (gainDb, params.gainDb)
        && std::abs (gain - params.gain) <= 1e-8f && responseMode == params.responseMode && type == params.type
        && sections == numSections)
        return;

    // Must be worked out before params and numSections are overwritten below, or no change would
    // be seen. State left by another type or section count does not fit the new filter.
    const bool resetDue = ! designed || type != params.type || sections != numSections;
    designed = true;

    params.sampleRate = fs;
    params.frequency = f;
    params.q = qq;
    params.gain = gain;
    params.gainDb = gainDb;
    params.type = type;
    params.responseMode = responseMode;
    numSections = sections;
    // Zero sections without state keeps processFixed from using a null pointer.
    processedSections = state != nullptr ? numSections : 0;
    // design reads this to split the gain and correct Q per section, so it has to be set before
    // updateCoefficients.
    params.numSections = numSections;

    updateCoefficients();

    if (resetDue)
        reset();
}

void BiquadFilter::updateCoefficients()
{
    double a[3], b[3];
    design (params, a, b);
    setCoefficients (a, b);
}

void BiquadFilter::setCoefficients (const double* a, const double* b)
{
    rampRemaining = 0;
    // Dividing through by a0 leaves the response unchanged; testing for exactly 1 skips the
    // division.
    const double k = a[0] == 1.0 ? 1.0 : 1.0 / a[0];
    target.a0 = 1.0;
    target.a1 = k * a[1];
    target.a2 = k * a[2];
    target.b0 = k * b[0];
    target.b1 = k * b[1];
    target.b2 = k * b[2];
    target.computeStateSpaceCoefficients();

    if (rampLength == 0)
    {
        rampStep = 1.0f;
        current = target;
        return;
    }

    // current may be in the middle of an earlier ramp. Starting from it, not from the previous
    // target, avoids a jump when settings change quickly.
    const auto& start = current;
    if (kr::approximatelyEqual (target.c0, start.c0) && kr::approximatelyEqual (target.c1, start.c1)
        && kr::approximatelyEqual (target.c2, start.c2) && kr::approximatelyEqual (target.c3, start.c3)
        && kr::approximatelyEqual (target.c4, start.c4))
        return;

    // Stored as start minus target, so it is the distance still to cover. With a ramp length of
    // 64, rampStep is 0.015625.
    rampDifference.a1 = start.a1 - target.a1;
    rampDifference.a2 = start.a2 - target.a2;
    rampDifference.b0 = start.b0 - target.b0;
    rampDifference.b1 = start.b1 - target.b1;
    rampDifference.b2 = start.b2 - target.b2;
    rampRemaining = rampLength;
    rampStep = 1.0f / static_cast<float> (rampLength);
}

void BiquadFilter::processFixed (const float* in, float* out, int channel, int numSamples) noexcept
{
    const float c0 = current.c0, c1 = current.c1, c2 = current.c2, c3 = current.c3, c4 = current.c4;
    for (int s = 0; s < processedSections; ++s)
    {
        float* st = state->getPair (s, channel);
        float s0 = st[0], s1 = st[1];
        // The first section reads the input and later ones read what the previous section wrote to
        // out. in and out may be the same buffer, since each sample is read before it is written.
        const float* source = s == 0 ? in : out;
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = source[i];
            const float y = c0 * x + s0;
            // The new s0 is held back because the s1 line still needs the old one. The state
            // matrix has c3 on its diagonal with 1 and c4 beside it, so the poles are the roots of
            // z^2 - 2 c3 z + c3^2 - c4.
            const float newS0 = c3 * s0 + c1 * x + s1;
            s1 = c4 * s0 + c2 * x + c3 * s1;
            s0 = newS0;
            out[i] = y;
        }
        st[0] = s0;
        st[1] = s1;
    }
    if (processedSections == 0 && in != out)
        std::copy (in, in + numSamples, out);
}

void BiquadFilter::processBlock (float* const* channels, int numSamples) noexcept
{
    processBlock (const_cast<const float* const*> (channels), channels, numSamples);
}

void BiquadFilter::processBlock (const float* const* inputs, float* const* outputs, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // Both sets must be identities: a filter ramping to or from a pass still has to be processed.
    if (state == nullptr || (current.isIdentity() && target.isIdentity()))
    {
        for (int ch = 0; ch < numChannels; ++ch)
            if (inputs[ch] != outputs[ch])
                std::copy (inputs[ch], inputs[ch] + numSamples, outputs[ch]);
        return;
    }

    // While a ramp runs the coefficients change every sample; once it is done the
    // rest of the block runs channel by channel with fixed coefficients.
    int i = 0;
    for (; i < numSamples && rampRemaining > 0; ++i)
    {
        // Advances once per sample and before the channel loop, so all channels use the same
        // coefficients. With 100 ramp samples left and a block of 512, 100 samples run here and
        // 412 in processFixed.
        advanceCoefficientRamp();
        for (int ch = 0; ch < numChannels; ++ch)
            outputs[ch][i] = processSample (inputs[ch][i], ch);
    }

    if (i < numSamples)
        for (int ch = 0; ch < numChannels; ++ch)
            processFixed (inputs[ch] + i, outputs[ch] + i, ch, numSamples - i);
}

void BiquadFilter::setNumChannels (int n) noexcept
{
    const auto count = static_cast<uint8_t> (std::clamp (n, 0, static_cast<int> (maxChannels)));
    // An unchanged count must not clear the state, or a repeated call would interrupt the sound.
    if (count == numChannels)
        return;
    numChannels = count;
    if (state != nullptr)
        state->clear();
}

void BiquadFilter::reset() noexcept
{
    if (state != nullptr)
        state->clear();
    rampRemaining = 0;
    // Drops any ramp, so the next sample already uses the final coefficients.
    current = target;
}

float BiquadFilter::getBiquadPowerResponse (double a0, double a1, double a2, double b0, double b1, double b2,
                                            float frequencyFraction) noexcept
{
    // The frequency is a fraction of the sample rate, limited to 0.5, which is Nyquist. At 0 the
    // result is the squared ratio of the coefficient sums.
    const double s = std::sin (M_PI * std::min (static_cast<double> (frequencyFraction), 0.5));
    const double p = 4.0 * s * s;
    const double num = (b0 + b1 + b2) * (b0 + b1 + b2) + p * (p * b0 * b2 - (b1 * (b0 + b2) + 4.0 * b0 * b2));
    const double den = (a0 + a1 + a2) * (a0 + a1 + a2) + p * (p * a0 * a2 - (a1 * (a0 + a2) + 4.0 * a0 * a2));
    return static_cast<float> (std::max (num, 1e-16) / std::max (den, 1e-16));
}

float BiquadFilter::getPowerResponse (float frequencyFraction) const noexcept
{
    const float single = getBiquadPowerResponse (target.a0, target.a1, target.a2, target.b0, target.b1, target.b2, frequencyFraction);
    // Identical sections in series multiply their powers: three with a power of 0.5 give 0.125,
    // and zero sections give 1.
    return std::pow (single, static_cast<float> (numSections));
}
