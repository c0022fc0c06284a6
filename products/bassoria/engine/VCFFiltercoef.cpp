/*
 * Works out filter coefficients from tables of analog second-order sections, p^2, p and constant,
 * normalised so that p = j is the cutoff. The first half generates those tables from a few
 * constants per section, once, on first use. For audio, a caller sets type and supercharge in a
 * VcfOperatingPoint, lets computeOperatingPoint fill in cutoff and rows, then asks
 * computeStageCoefficients for the biquad of each stage. For display, getResponseDb reads the same
 * tables but evaluates the analog sections directly, with no sample rate involved. Both paths
 * interpolate between two resonance rows and may blend the denominator towards a limit, so a
 * change to one usually has to be mirrored in the other.
 */
#include "VCFFiltercoef.h"

#include <dsp/FastMath.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>

namespace CDSP
{
namespace
{
// Fills the unused slots of typeTable; the negative numerator is what stageExists tests for.
constexpr VcfStageRecord none{ -1, -1, 0 };

// Each stage triple holds numerator index, denominator index and the descriptive flag. In "LPF12
// x4B Clean", for example, group 0 runs sections 0/0 and 4/5, then group 1 runs 7/8 and 8/6. The
// coefficient code uses these indices without clamping, so they must stay below numNumerators and
// numDenominators. The position of a row is the type number callers pass in.
constexpr VcfTypeRecord typeTable[VCFFiltercoef::numTypes] = {
    { "Passthrough", 1, 0, { { 0, 1, { none, none } }, { 0, 1, { none, none } } } },
    { "LPF12 Clean", 1, 1, { { 1, 1, { { 0, 0, 1 }, none } }, { 0, 1, { none, none } } } },
    { "LPF18 Clean", 1, 1, { { 2, 1, { { 1, 1, 0 }, { 2, 2, 1 } } }, { 0, 1, { none, none } } } },
    { "LPF24 Clean", 1, 1, { { 3, 1, { { 1, 3, 0 }, { 3, 4, 1 } } }, { 0, 1, { none, none } } } },
    { "LPF12 x2 Clean", 1, 1, { { 1, 1, { { 0, 0, 1 }, { 4, 5, 1 } } }, { 0, 1, { none, none } } } },
    { "LPF12 x3 Clean", 1, 1, { { 1, 1, { { 0, 0, 1 }, { 4, 5, 1 } } }, { 1, 1, { { 5, 6, 1 }, none } } } },
    { "LPF12 x4A Clean", 1, 1, { { 1, 1, { { 0, 0, 1 }, { 4, 5, 1 } } }, { 1, 1, { { 5, 6, 1 }, { 6, 7, 1 } } } } },
    { "LPF12 x4B Clean", 1, 1, { { 1, 1, { { 0, 0, 1 }, { 4, 5, 1 } } }, { 1, 1, { { 7, 8, 0 }, { 8, 6, 1 } } } } },
    { "LPF12 x4C Clean", 1, 1, { { 1, 1, { { 9, 9, 0 }, { 10, 0, 1 } } }, { 1, 1, { { 7, 8, 0 }, { 11, 5, 1 } } } } },
    { "BPF6u6d Clean", 1, 1, { { 7, 1, { { 12, 10, 1 }, none } }, { 0, 1, { none, none } } } },
    { "BPF12u12d Clean", 1, 1, { { 10, 1, { { 13, 11, 0 }, { 14, 12, 1 } } }, { 0, 1, { none, none } } } },
    { "BPF6u6d x2 Clean", 1, 1, { { 7, 0, { { 12, 10, 1 }, { 15, 13, 1 } } }, { 0, 1, { none, none } } } },
    { "BPF6u6d x3 Clean", 0, 1, { { 7, 0, { { 12, 10, 1 }, { 15, 13, 1 } } }, { 7, 1, { { 16, 14, 1 }, none } } } },
    { "BPF6u6d x4 Clean", 0, 1, { { 7, 0, { { 12, 10, 1 }, { 15, 13, 1 } } }, { 7, 0, { { 16, 14, 1 }, { 17, 15, 1 } } } } },
    { "Notch Clean", 1, 0, { { 13, 1, { { 18, 16, 0 }, none } }, { 0, 1, { none, none } } } },
    { "Notch x2 Clean", 1, 0, { { 13, 1, { { 18, 16, 0 }, { 19, 17, 0 } } }, { 0, 1, { none, none } } } },
    { "Notch x3 Clean", 1, 0, { { 13, 1, { { 18, 16, 0 }, { 19, 17, 0 } } }, { 13, 1, { { 20, 18, 0 }, none } } } },
    { "Notch x4 Clean", 1, 0, { { 13, 1, { { 18, 16, 0 }, { 19, 17, 0 } } }, { 13, 1, { { 20, 18, 0 }, { 21, 19, 0 } } } } },
    { "HPF12 Clean", 1, 1, { { 4, 1, { { 22, 20, 1 }, none } }, { 0, 1, { none, none } } } },
    { "HPF18 Clean", 1, 1, { { 5, 1, { { 23, 21, 0 }, { 24, 22, 1 } } }, { 0, 1, { none, none } } } },
    { "HPF24 Clean", 1, 1, { { 6, 1, { { 25, 23, 0 }, { 26, 24, 1 } } }, { 0, 1, { none, none } } } },
};

// The curve builders below write rows 18 and 36 as literals, as do the resonance scalings, so
// numRows cannot change on its own.
constexpr int rows = VCFFiltercoef::numRows;
constexpr int lastRow = rows - 1;

using Triple = std::array<double, 3>;
using PrototypeRows = std::array<Triple, rows>;

// A coefficient given at rows 0, 18 and 36 only: a monotone cubic Hermite curve through the three
// points, drawn on the logarithm so that every row stays positive (and every section stable).
// Where the middle value is an extremum the curve is flat there, so each half stays monotone.
std::array<double, rows> throughThreeRows (double first, double middle, double last)
{
    // The three values must be all zero or all positive, because the curve is drawn on their
    // logarithms.
    std::array<double, rows> out{};
    // A term that is absent from a section, such as p^2 in denominators 1 and 21, stays exactly
    // zero; its logarithm would be minus infinity.
    if (first == 0.0 && middle == 0.0 && last == 0.0)
        return out;

    const double y0 = std::log (first), y1 = std::log (middle), y2 = std::log (last);
    const double h = 18.0;
    // Slopes of the two halves, in log units per row.
    const double s0 = (y1 - y0) / h, s1 = (y2 - y1) / h;
    // The harmonic mean leans towards the flatter half: slopes 0.1 and 0.3 give 0.15, not 0.2.
    // Testing the product first also keeps a zero slope out of the divisions, as with the constant
    // p^2 term of denominator 11.
    const double mMid = (s0 * s1 <= 0.0) ? 0.0 : 2.0 / (1.0 / s0 + 1.0 / s1);
    // End slopes of the three-point monotone scheme, limited so that no half overshoots.
    auto endSlope = [] (double sNear, double sFar)
    {
        // One-sided three-point slope estimate for equal spacing. With sNear = 1 and sFar = 5 it
        // gives -1, which points the wrong way and becomes 0; with sFar = -5 it gives 4, which is
        // cut to 3.
        double m = (3.0 * sNear - sFar) * 0.5;
        if (m * sNear <= 0.0)
            m = 0.0;
        else if (sNear * sFar < 0.0 && std::abs (m) > 3.0 * std::abs (sNear))
            m = 3.0 * sNear;
        return m;
    };
    // The nearer half goes first, so the arguments swap at the far end.
    const double m0 = endSlope (s0, s1);
    const double m2 = endSlope (s1, s0);

    auto hermite = [] (double ya, double yb, double ma, double mb, double t, double width)
    {
        // Cubic Hermite basis with t running from 0 to 1 across one half; the slopes are per row,
        // hence the factor width.
        const double t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * ya + (t3 - 2 * t2 + t) * width * ma + (-2 * t3 + 3 * t2) * yb + (t3 - t2) * width * mb;
    };

    for (int k = 0; k < rows; ++k)
    {
        double y;
        if (k == 0)
            y = y0;
        else if (k == 18)
            y = y1;
        else if (k == lastRow)
            y = y2;
        else if (k < 18)
            y = hermite (y0, y1, m0, mMid, k / h, h);
        else
            y = hermite (y1, y2, mMid, m2, (k - 18) / h, h);
        // The three given rows are copied through, so they carry no rounding from the log and exp
        // round trip.
        out[(size_t) k] = (k == 0) ? first : (k == 18 ? middle : (k == lastRow ? last : std::exp (y)));
    }
    return out;
}

PrototypeRows squareLaw (double c2, double c1First, double c1Last)
{
    PrototypeRows r{};
    for (int k = 0; k < rows; ++k)
    {
        const double u = 1.0 - k / 36.0;
        r[(size_t) k] = { c2, c1Last + (c1First - c1Last) * u * u, 1.0 };
    }
    return r;
}

// Denominators given by the p^2 term (a) and the p term (b) at rows 0, 18 and 36; the constant
// term is fixed at 1.
PrototypeRows tabulatedDenominator (double a0, double a18, double a36, double b0, double b18, double b36)
{
    const auto p2 = throughThreeRows (a0, a18, a36);
    const auto p1 = throughThreeRows (b0, b18, b36);
    PrototypeRows r{};
    for (int k = 0; k < rows; ++k)
        r[(size_t) k] = { p2[(size_t) k], p1[(size_t) k], 1.0 };
    return r;
}

// The values index a Triple, so they must follow its order of p^2, p, constant.
enum Term
{
    p2Term = 0,
    p1Term = 1,
    constantTerm = 2
};

// Numerators with a single non-zero term that changes by a fixed factor per row. Numerator 0 falls
// from 1 to about 0.26 at row 36, lowering the gain as resonance rises; a ratio of 1 keeps the
// term constant.
PrototypeRows geometric (Term term, double first, double ratio)
{
    PrototypeRows r{};
    for (int k = 0; k < rows; ++k)
    {
        r[(size_t) k] = { 0.0, 0.0, 0.0 };
        r[(size_t) k][(size_t) term] = first * std::pow (ratio, (double) k);
    }
    return r;
}

// As geometric, but the single term follows the curve through three given rows.
PrototypeRows tabulatedNumerator (Term term, double v0, double v18, double v36)
{
    const auto v = throughThreeRows (v0, v18, v36);
    PrototypeRows r{};
    for (int k = 0; k < rows; ++k)
    {
        r[(size_t) k] = { 0.0, 0.0, 0.0 };
        r[(size_t) k][(size_t) term] = v[(size_t) k];
    }
    return r;
}

// Both terms shrink by the same factor, so the gain drops with resonance while the zero stays put
// at 1 / sqrt(p2First) times the cutoff. A p2First near 0.25 puts the notch at about twice the
// cutoff, and 0.0625 at about four times.
PrototypeRows notchNumerator (double p2First)
{
    constexpr double ratio = 0.990708629601;
    PrototypeRows r{};
    for (int k = 0; k < rows; ++k)
    {
        const double g = std::pow (ratio, (double) k);
        r[(size_t) k] = { p2First * g, 0.0, g };
    }
    return r;
}

// Denominators and numerators are indexed by section, then by row; limits has one triple per
// denominator, under the same index.
struct PrototypeTables
{
    std::array<PrototypeRows, VCFFiltercoef::numDenominators> denominators;
    std::array<PrototypeRows, VCFFiltercoef::numNumerators> numerators;
    std::array<Triple, VCFFiltercoef::numDenominators> limits;
};

PrototypeTables makeTables()
{
    // Entry numbers are what typeTable refers to, so inserting or reordering entries means
    // renumbering the stages there.
    PrototypeTables t;
    auto& d = t.denominators;
    d[0] = squareLaw (0.9998848768, 1.999884873, 0.01588487348);
    d[1] = tabulatedDenominator (0.0, 0.0, 0.0, 1.711607, 0.6122213, 0.5750479);
    d[2] = tabulatedDenominator (2.92964, 1.206125, 0.9998807, 3.423239, 0.1439317, 0.01374306);
    d[3] = tabulatedDenominator (0.9856819, 0.216404, 0.1988569, 1.98563, 0.8386746, 0.7982713);
    d[4] = tabulatedDenominator (0.9861959, 1.146856, 0.9998603, 1.986148, 0.1753748, 0.01411943);
    d[5] = squareLaw (0.2499712192, 0.9999424367, 0.007942436742);
    d[6] = squareLaw (0.0624928048, 0.4999712184, 0.003971218371);
    d[7] = squareLaw (0.0156232012, 0.2499856092, 0.001985609185);
    d[8] = squareLaw (0.1113495194, 0.6673815082, 0.005300940551);
    d[9] = squareLaw (0.4453980775, 1.334763016, 0.0106018811);
    d[10] = squareLaw (1.000023026, 2.000023026, 0.0640230261);
    d[11] = tabulatedDenominator (0.9999539, 0.9999539, 0.9999539, 1.999954, 3.704287, 3.967948);
    d[12] = tabulatedDenominator (0.999954, 0.9999539, 0.9999539, 1.999954, 0.2956212, 0.03196005);
    d[13] = squareLaw (0.2500057566, 1.000011513, 0.03201151305);
    d[14] = squareLaw (0.06250143914, 0.5000057565, 0.01600575652);
    d[15] = squareLaw (0.01562535978, 0.2500028783, 0.008002878262);
    d[16] = squareLaw (1.000023026, 2.000023026, 0.0160230261);
    d[17] = squareLaw (0.2500057566, 1.000011513, 0.008011513049);
    d[18] = squareLaw (0.06250143914, 0.5000057565, 0.004005756525);
    d[19] = squareLaw (0.01562535978, 0.2500028783, 0.002002878262);
    d[20] = squareLaw (1.000161195, 2.000161188, 0.01616118826);
    d[21] = tabulatedDenominator (0.0, 0.0, 0.0, 1.696009, 0.6103684, 0.5734265);
    d[22] = tabulatedDenominator (2.876506, 1.206058, 1.000561, 3.392053, 0.1573802, 0.0249578);
    d[23] = tabulatedDenominator (1.014406, 4.620991, 5.028756, 2.014354, 3.875491, 4.01429);
    d[24] = tabulatedDenominator (1.014024, 0.8719736, 1.000174, 2.013975, 0.1528388, 0.01403985);

    // Entries with a zero p term have no damping left. The others repeat row 36 of their own
    // denominator in rounded form, so for them the blend merely pulls towards the highest
    // resonance. The flag in typeTable marks the stages of the first kind.
    t.limits = { {
        { 1, 0, 1 },
        { 0, 0.5750479, 1 },
        { 1, 0, 1 },
        { 0.1988569, 0.7982713, 1 },
        { 1, 0, 1 },
        { 0.25, 0, 1 },
        { 0.0625, 0, 1 },
        { 0.015625, 0, 1 },
        { 0.1113495, 0.005300941, 1 },
        { 0.4453981, 0.01060188, 1 },
        { 1, 0, 1 },
        { 0.9999539, 3.967948, 1 },
        { 1, 0, 1 },
        { 0.25, 0, 1 },
        { 0.0625, 0, 1 },
        { 0.015625, 0, 1 },
        { 1.000023, 0.01602303, 1 },
        { 0.2500058, 0.008011513, 1 },
        { 0.06250144, 0.004005757, 1 },
        { 0.01562536, 0.002002878, 1 },
        { 1, 0, 1 },
        { 0, 0.5734265, 1 },
        { 1, 0, 1 },
        { 5.028756, 4.01429, 1 },
        { 1, 0, 1 },
    } };

    auto& n = t.numerators;
    n[0] = geometric (constantTerm, 1.0, 0.963349294762);
    n[1] = geometric (constantTerm, 1.0, 1.0);
    n[2] = geometric (constantTerm, 1.0, 0.963349294701);
    n[3] = geometric (constantTerm, 1.0, 0.963349294762);
    n[4] = geometric (constantTerm, 1.0, 0.988313880461);
    n[5] = geometric (constantTerm, 1.0, 0.994655463915);
    n[6] = geometric (constantTerm, 1.0, 1.00103773857);
    n[7] = tabulatedNumerator (constantTerm, 1.0, 0.4948615, 0.01588964);
    n[8] = tabulatedNumerator (constantTerm, 1.0, 1.86953, 53.86646);
    n[9] = tabulatedNumerator (constantTerm, 1.0, 0.4948615, 0.01588965);
    n[10] = tabulatedNumerator (constantTerm, 1.0, 0.7442735, 8.537252);
    n[11] = tabulatedNumerator (constantTerm, 1.0, 1.485021, 33.98744);
    n[12] = geometric (p1Term, 2.000023026, 0.945530790044);
    n[13] = tabulatedNumerator (p1Term, 1.999954, 3.704287, 3.967948);
    n[14] = tabulatedNumerator (p1Term, 1.999954, 0.5513705, 0.2628393);
    n[15] = geometric (p1Term, 1.000011513, 0.945530790044);
    n[16] = geometric (p1Term, 0.5000057565, 0.945530790044);
    n[17] = geometric (p1Term, 0.2500028783, 0.945530790044);
    n[18] = notchNumerator (1.000023026);
    n[19] = notchNumerator (0.2500057566);
    n[20] = notchNumerator (0.06250143914);
    n[21] = notchNumerator (0.01562535978);
    n[22] = geometric (p2Term, 1.000161195, 0.963349294762);
    n[23] = tabulatedNumerator (p1Term, 1.696009, 0.6103684, 0.5734265);
    n[24] = tabulatedNumerator (p2Term, 2.876506, 0.6158517, 0.2608914);
    n[25] = tabulatedNumerator (p2Term, 1.014406, 4.620991, 5.028756);
    n[26] = tabulatedNumerator (p2Term, 1.014024, 0.4452577, 0.2607906);
    return t;
}

const PrototypeTables& tables()
{
    // Built by whichever call comes first, which therefore pays for the log, exp and pow work; the
    // language makes that initialisation thread-safe. Afterwards the tables are read only, and
    // pointers into them stay valid.
    static const PrototypeTables t = makeTables();
    return t;
}

// Pi rounded to single precision but used in double arithmetic, so it differs from the double
// value from about the eighth digit.
constexpr double singlePrecisionPi = 3.1415927410125732;

struct ComplexF
{
    float re, im;
};

ComplexF operator* (ComplexF a, ComplexF b) noexcept { return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re }; }
ComplexF operator+ (ComplexF a, ComplexF b) noexcept { return { a.re + b.re, a.im + b.im }; }

// N / D with the divisor scaled by its larger part; any non-finite or zero divisor gives NaN.
ComplexF divide (ComplexF n, ComplexF d) noexcept
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    if (! std::isfinite (d.re) || ! std::isfinite (d.im))
        return { nan, nan };

    const float scale = std::max (std::abs (d.re), std::abs (d.im));
    if (! (scale > 0.0f) || ! std::isfinite (scale))
        return { nan, nan };

    const float dr = d.re / scale, di = d.im / scale;
    // This is |d|^2 / scale, which cancels the scale still missing from the numerators below.
    // Working with the scaled parts avoids squaring very large or very small floats.
    const float norm = (dr * dr + di * di) * scale;
    if (! std::isfinite (norm) || norm == 0.0f)
        return { nan, nan };

    return { (n.re * dr + n.im * di) / norm, (n.im * dr - n.re * di) / norm };
}
} // namespace

//==============================================================================
double floorAsDouble (double x) noexcept
{
    // For -1.3, trunc gives -1, which lies above the argument, so the result is -2. Values already
    // whole are returned unchanged.
    double t = std::trunc (x);
    if (t > x)
        t -= 1.0;
    return t;
}

void scalePrototypeSection (double x, double numerator[3], double denominator[3]) noexcept
{
    // Replaces p by p / x, moving the corner of a normalised section from 1 to x. The constant
    // terms are unaffected; x must not be zero.
    numerator[0] /= x * x;
    numerator[1] /= x;
    denominator[0] /= x * x;
    denominator[1] /= x;
}

void bilinearTransformSection (const double a[3], const double b[3], double K, double num[3], double den[3]) noexcept
{
    constexpr double tiny = 1e-14;
    // The order is judged on numerator and denominator together: a constant numerator over a
    // second-order denominator still needs the full mapping.
    const bool noSquare = std::abs (a[0]) < tiny && std::abs (b[0]) < tiny;
    const bool noLinear = std::abs (a[1]) < tiny && std::abs (b[1]) < tiny;

    if (noSquare && noLinear)
    {
        // A pure gain, where K drops out.
        num[0] = a[2] / b[2];
        num[1] = num[2] = 0.0;
        den[0] = 1.0;
        den[1] = den[2] = 0.0;
    }
    else if (noSquare)
    {
        // First-order sections get their own formulas. The second-order ones would leave a common
        // factor (1 + 1/z) in both polynomials, that is, a pole on the unit circle cancelled only
        // by an equal zero.
        const double m = b[1] * K + b[2];
        num[0] = (a[1] * K + a[2]) / m;
        num[1] = (a[2] - a[1] * K) / m;
        num[2] = 0.0;
        den[0] = 1.0;
        den[1] = (b[2] - b[1] * K) / m;
        den[2] = 0.0;
    }
    else
    {
        const double K2 = K * K;
        // The denominator's z^0 term after multiplying through by (1 + 1/z)^2; dividing everything
        // by it makes a0 equal to 1.
        const double m = b[0] * K2 + b[1] * K + b[2];
        num[0] = (a[0] * K2 + a[1] * K + a[2]) / m;
        num[1] = (2.0 * a[2] - 2.0 * a[0] * K2) / m;
        num[2] = (a[0] * K2 - a[1] * K + a[2]) / m;
        den[0] = 1.0;
        den[1] = (2.0 * b[2] - 2.0 * b[0] * K2) / m;
        den[2] = (b[0] * K2 - b[1] * K + b[2]) / m;
    }
}

//==============================================================================
const VcfTypeRecord& VCFFiltercoef::typeRecord (int index) noexcept
{
    // Out-of-range types are clamped here, whereas the predicates below answer false for them. The
    // default typeIndex of 255 therefore selects the last type, 20.
    return typeTable[std::clamp (index, 0, numTypes - 1)];
}

bool VCFFiltercoef::stageExists (int type, int group, int stage) noexcept
{
    if (type < 0 || type >= numTypes || group < 0 || group > 1 || stage < 0 || stage > 1)
        return false;
    // Checking the numerator alone is enough because typeTable sets both indices to -1 or neither.
    return typeTable[type].group[group].stage[stage].numerator >= 0;
}

bool VCFFiltercoef::groupExists (int type, int group) noexcept
{
    return stageExists (type, group, 0) || stageExists (type, group, 1);
}

bool VCFFiltercoef::groupsInSeries (int type) noexcept
{
    return type >= 0 && type < numTypes && typeTable[type].groupsInSeries != 0;
}

bool VCFFiltercoef::stagesInSeries (int type, int group) noexcept
{
    return type >= 0 && type < numTypes && group >= 0 && group <= 1 && typeTable[type].group[group].stagesInSeries != 0;
}

bool VCFFiltercoef::superchargeAllowed (int type) noexcept
{
    return type >= 0 && type < numTypes && typeTable[type].superchargeAllowed != 0;
}

const double* VCFFiltercoef::denominatorPrototype (int index, int row) noexcept
{
    // Index and row are both clamped, so the pointer refers to a valid triple for any arguments.
    return tables().denominators[(size_t) std::clamp (index, 0, numDenominators - 1)][(size_t) std::clamp (row, 0, lastRow)].data();
}

const double* VCFFiltercoef::numeratorPrototype (int index, int row) noexcept
{
    return tables().numerators[(size_t) std::clamp (index, 0, numNumerators - 1)][(size_t) std::clamp (row, 0, lastRow)].data();
}

const double* VCFFiltercoef::superchargeLimit (int index) noexcept
{
    return tables().limits[(size_t) std::clamp (index, 0, numDenominators - 1)].data();
}

//==============================================================================
int VCFFiltercoef::computeOperatingPoint (double note, double resonance, VcfOperatingPoint& point) const noexcept
{
    // Note 69 is the 440 Hz reference with twelve notes to the octave, so note 81 gives an
    // exponent of 1.
    const float exponent = (float) (note - 69.0) / 12.0f;
    const float f = 440.0f * fastExp2 (exponent);
    // The cutoff is held between 30 Hz and half the sample rate; computeStageCoefficients lowers
    // the upper bound a little further.
    point.cutoffHz = f <= 30.0f ? 30.0 : (double) std::min (f, sampleRate * 0.5f);

    const double r = resonance * 36.0;
    const double whole = floorAsDouble (r);
    // The range is limited while the value is still a double, since converting one that does not
    // fit an int is undefined.
    const int i = whole < 0.0 ? -1 : (whole >= 36.0 ? 36 : (int) whole);

    if (i < 0 || ! (r == r))
    {
        point.rowLow = point.rowHigh = 0;
        point.rowFraction = 0.0;
    }
    else if (i >= lastRow)
    {
        // Full resonance uses row 36 twice with fraction 0, so rowHigh never runs past the table.
        point.rowLow = point.rowHigh = lastRow;
        point.rowFraction = 0.0;
    }
    else
    {
        // A resonance of 0.51 gives r = 18.36, hence rows 18 and 19 with fraction 0.36.
        point.rowLow = i;
        point.rowHigh = i + 1;
        point.rowFraction = r - whole;
    }
    return point.rowLow;
}

void VCFFiltercoef::computeStageCoefficients (int group, int stage, const VcfOperatingPoint& point,
                                              double numerator[3], double denominator[3]) const noexcept
{
    if (group < 0 || group >= 2 || stage < 0 || stage >= 2)
    {
        // A position outside the 2 by 2 grid yields a silent section, unlike the empty slot
        // handled next.
        numerator[0] = numerator[1] = numerator[2] = 0.0;
        denominator[0] = 1.0;
        denominator[1] = denominator[2] = 0.0;
        return;
    }

    const auto& record = typeRecord (point.typeIndex).group[group].stage[stage];
    if (record.numerator < 0 || record.denominator < 0)
    {
        // An empty slot yields a unity section. In typeTable the empty slots sit in series chains,
        // where multiplying by one changes nothing.
        numerator[0] = 1.0;
        numerator[1] = numerator[2] = 0.0;
        denominator[0] = 1.0;
        denominator[1] = denominator[2] = 0.0;
        return;
    }

    const double fs = (double) sampleRate;
    // The tangent below grows without bound at half the sample rate, so the cutoff stops short of
    // it: 21609 Hz at 44100 Hz.
    const double fc = std::min (point.cutoffHz, 0.49 * fs);
    const double pi = singlePrecisionPi;
    // Reduces to fc / tan(pi * fc / fs), about 14014 for 1000 Hz at 44100 Hz. With it the digital
    // frequency fc lands on p = j * fc, so the peak or notch stays at the cutoff despite the
    // warping of the bilinear transform.
    const double K = (fs / pi) / (std::tan (pi * fc / fs) * 2.0 * fs / (2.0 * pi * fc));

    const auto& t = tables();
    // Clamped again because point is a plain struct that a caller can fill by hand.
    const int low = std::clamp ((int) point.rowLow, 0, lastRow);
    const int high = std::clamp ((int) point.rowHigh, 0, lastRow);
    const double fraction = point.rowFraction;
    const auto& numLow = t.numerators[(size_t) record.numerator][(size_t) low];
    const auto& numHigh = t.numerators[(size_t) record.numerator][(size_t) high];
    const auto& denLow = t.denominators[(size_t) record.denominator][(size_t) low];
    const auto& denHigh = t.denominators[(size_t) record.denominator][(size_t) high];

    double n[3], d[3];
    for (int k = 0; k < 3; ++k)
    {
        // Linear interpolation; a fraction of 0 returns the low row unchanged.
        n[k] = (numHigh[(size_t) k] - numLow[(size_t) k]) * fraction + numLow[(size_t) k];
        d[k] = (denHigh[(size_t) k] - denLow[(size_t) k]) * fraction + denLow[(size_t) k];
    }

    // This depends on point.supercharge alone; the type's superchargeAllowed flag is consulted in
    // getResponseDb but not here.
    if (point.supercharge != 0)
    {
        const double position = low + fraction;
        const auto& limit = t.limits[(size_t) record.denominator];
        // The limit's weight grows with resonance, from none at row 0 to full at row 36.
        // Denominator 5 at row 18 has a p term of 0.2559, which is halved to 0.128 because its
        // limit there is 0. At row 36 the p term vanishes, a2 becomes 1 and the poles reach the
        // unit circle. Numerators are left as they are.
        for (int k = 0; k < 3; ++k)
            d[k] = (position / 36.0) * limit[(size_t) k] + d[k] * (36.0 - position) / 36.0;
    }

    // Comes after interpolation and blending, because the tables and limits are in units of the
    // cutoff. Scaling by fc in Hz matches K, which is in Hz too.
    scalePrototypeSection (fc, n, d);
    bilinearTransformSection (n, d, K, numerator, denominator);
}

void VCFFiltercoef::getResponseDb (int type, float resonance, bool supercharge, const float* relativeFrequency,
                                   int count, float* outDb) noexcept
{
    // With nothing to compute, outDb is left untouched; otherwise both arrays must hold count
    // values.
    if (count <= 0)
        return;

    const auto& record = typeRecord (type);
    const auto& t = tables();

    float c = resonance * 36.0f;
    // Written as a negated comparison so that NaN also ends up at 0.
    if (! (c > 0.0f))
        c = 0.0f;
    c = std::min (c, 36.0f);
    const float whole = std::floor (c);
    const int rowLow = (int) whole;
    // At full resonance the high row is row 36 itself and the fraction is 0.
    const int rowHigh = std::min (rowLow + 1, lastRow);
    const double fraction = (double) (c - whole);
    const bool blend = supercharge && record.superchargeAllowed != 0;

    struct Section
    {
        bool present;
        float n[3], d[3];
    };
    // The sections do not depend on frequency, so they are prepared once and reused for each point
    // of the curve.
    Section sections[2][2]{};

    for (int g = 0; g < 2; ++g)
        for (int s = 0; s < 2; ++s)
        {
            const auto& stage = record.group[g].stage[s];
            auto& section = sections[g][s];
            section.present = stage.numerator >= 0 && stage.denominator >= 0;
            if (! section.present)
                continue;

            const auto& nl = t.numerators[(size_t) stage.numerator][(size_t) rowLow];
            const auto& nh = t.numerators[(size_t) stage.numerator][(size_t) rowHigh];
            const auto& dl = t.denominators[(size_t) stage.denominator][(size_t) rowLow];
            const auto& dh = t.denominators[(size_t) stage.denominator][(size_t) rowHigh];
            const auto& limit = t.limits[(size_t) stage.denominator];
            for (int k = 0; k < 3; ++k)
            {
                section.n[k] = (float) ((nh[(size_t) k] - nl[(size_t) k]) * fraction + nl[(size_t) k]);
                double d = (dh[(size_t) k] - dl[(size_t) k]) * fraction + dl[(size_t) k];
                // Same weighting as in computeStageCoefficients, with c as the position between
                // rows 0 and 36.
                if (blend)
                    d = (c / 36.0) * limit[(size_t) k] + d * (36.0 - c) / 36.0;
                section.d[k] = (float) d;
            }
        }

    // An empty group has to be told apart from one whose response is zero, as it must not multiply
    // or add to the total.
    const bool groupTakesPart[2] = { record.group[0].stage[0].numerator >= 0 || record.group[0].stage[1].numerator >= 0,
                                     record.group[1].stage[0].numerator >= 0 || record.group[1].stage[1].numerator >= 0 };

    for (int i = 0; i < count; ++i)
    {
        const float w = relativeFrequency[i];
        const float w2 = w * w;

        auto stageResponse = [&] (const Section& s) -> ComplexF
        {
            if (! s.present)
                return { 0.0f, 0.0f };
            // Evaluates the section at p = jw, where p^2 becomes -w^2 and the p term turns
            // imaginary. The small offset keeps an undamped denominator from vanishing at w = 1:
            // the peak of "LPF12 Clean" at full resonance with supercharge then comes out finite,
            // somewhat above 100 dB, instead of NaN.
            const ComplexF num{ s.n[2] + 1e-6f - s.n[0] * w2, s.n[1] * w };
            const ComplexF den{ s.d[2] + 1e-6f - s.d[0] * w2, s.d[1] * w };
            return divide (num, den);
        };

        ComplexF groupResponse[2]{};
        for (int g = 0; g < 2; ++g)
        {
            if (! groupTakesPart[g])
                continue;

            const ComplexF h0 = stageResponse (sections[g][0]);
            const ComplexF h1 = stageResponse (sections[g][1]);
            if (record.group[g].stagesInSeries != 0)
                groupResponse[g] = sections[g][1].present ? h0 * h1 : h0;
            else
                groupResponse[g] = h0 + h1;
        }

        // Starting from unity gives the type without any stages a flat 0 dB.
        ComplexF total{ 1.0f, 0.0f };
        if (groupTakesPart[0])
            total = groupResponse[0];
        if (groupTakesPart[1])
            total = record.groupsInSeries != 0 ? total * groupResponse[1] : total + groupResponse[1];

        // The added 1e-12 keeps the logarithm finite and sets a floor of -120 dB, reached where
        // the response is zero.
        outDb[i] = 10.0f * std::log10 (total.re * total.re + total.im * total.im + 1e-12f);
    }
}
} // namespace CDSP
