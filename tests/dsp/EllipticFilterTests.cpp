/*
 * Measures an elliptic low-pass in two ways: its frequency response is evaluated from the
 * coefficients, and its output is compared with a plain difference equation or with a second
 * filter fed sample by sample. Frequencies are fractions of the sample rate, so 0.5 is Nyquist.
 * Settings that cannot be designed must leave zero coefficients, which means the input passes
 * through unchanged. Other tests cover when the filter state survives a call and when it is
 * cleared.
 */
#include <dsp/filters/EllipticFilter.h>

#include "EllipticReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// Evaluates the numerator and denominator polynomials on the unit circle and returns the size of
// their quotient. z1 is a delay of one sample at the given frequency, and zk collects its powers,
// so coefficient k is weighted by z1 to the power k. At fraction 0 every power is 1 and the result
// is the ratio of the two coefficient sums. A filter without coefficients passes its input, hence
// 1.
double magnitude (const EllipticFilter& filter, double fraction)
{
    const int count = filter.getNumCoefficients();
    if (count == 0)
        return 1.0;
    const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * fraction);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (int k = 0; k < count; ++k)
    {
        num += filter.getNumerator()[k] * zk;
        den += filter.getDenominator()[k] * zk;
        zk *= z1;
    }
    return std::abs (num / den);
}

// The lower limit turns a response of exactly zero into -600 dB instead of minus infinity, which
// keeps differences and comparisons finite.
double db (double linear) { return 20.0 * std::log10 (std::max (linear, 1e-30)); }

// Repeatable noise from a linear congruential generator that relies on unsigned wraparound.
// Dropping the low 8 bits, the least random ones in such a generator, leaves 24 bits, which a
// float holds exactly. Dividing by 2^23 and subtracting 1 maps them to [-1, 1): 0 gives -1 and
// 2^23 gives 0.
std::vector<float> noise (int n, unsigned seed)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}
} // namespace

TEST (EllipticFilter, MatchesTheIndependentReferenceDesigns)
{
    for (const auto& d : ellipticref::designs)
    {
        EllipticFilter filter (1, 1);
        filter.setParameters (1, d.ripple, d.attenuation, d.cutoff, d.order);
        ASSERT_EQ (filter.getNumCoefficients(), d.order + 1) << d.purpose;
        // An attenuation of 80 dB gives 1e-4, so the absolute tolerance further down is 5e-6 plus
        // 1 % of the reference value. Decibels would not work there, because near a zero of the
        // response a tiny difference in level becomes an enormous one in dB.
        const double stopbandLevel = std::pow (10.0, -d.attenuation / 20.0);
        for (int i = 0; i < d.numPoints; ++i)
        {
            const auto& p = d.points[i];
            const double ours = magnitude (filter, p.fraction);
            if (p.magnitude > 0.01)
                EXPECT_NEAR (db (ours), db (p.magnitude), 0.1) << d.purpose << " at " << p.fraction;
            else // deep in the stopband: compare levels relative to the attenuation
                EXPECT_NEAR (ours, p.magnitude, 0.05 * stopbandLevel + 0.01 * p.magnitude) << d.purpose << " at " << p.fraction;
        }
    }
}

TEST (EllipticFilter, AnalyserDecimationByTwo)
{
    // Seven slots are just enough for order 6, which needs one coefficient more than its order.
    EllipticFilter filter (1, 1, 7);
    filter.setParameters (1, 0.5f, 80.0f, 0.24375f, 6);
    EXPECT_NEAR (db (magnitude (filter, 0.0)), 0.0, 1e-6);
    EXPECT_NEAR (db (magnitude (filter, 0.24375)), 0.0, 0.1);
    // The gain is 0 dB at DC and the 0.5 dB ripple rises above that level, so the passband is
    // bounded by 0 and +0.5 dB, with 0.01 dB of slack on either side.
    for (double f = 0.0; f <= 0.24375; f += 0.0005)
    {
        EXPECT_GT (db (magnitude (filter, f)), -0.01) << f;
        EXPECT_LT (db (magnitude (filter, f)), 0.51) << f;
    }
    EXPECT_NEAR (db (magnitude (filter, 0.25)), -3.0, 0.3);
    EXPECT_NEAR (db (magnitude (filter, 0.3)), -39.0, 0.5);
    for (double f = 0.4; f <= 0.5; f += 0.001)
        EXPECT_LT (db (magnitude (filter, f)), -79.5) << f;
}

TEST (EllipticFilter, ProcessingIsTheTransposedDirectFormOfItsCoefficients)
{
    EllipticFilter filter (2, 2, 9);
    filter.setParameters (1, 0.1f, 80.0f, 0.1134f, 8);
    const int count = filter.getNumCoefficients();
    ASSERT_EQ (count, 9);

    // Reference: the difference equation y[n] = sum b x - sum a y, in double.
    const auto input = noise (3000, 21);
    std::vector<double> x (input.begin(), input.end()), y (x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
    {
        double acc = 0.0;
        // The limit on k treats input and output before the first sample as zero, matching a
        // filter with cleared state. No division by a[0] is needed, as the stored denominator is
        // normalised to start with 1.
        for (int k = 0; k < count && k <= static_cast<int> (n); ++k)
        {
            acc += filter.getNumerator()[k] * x[n - static_cast<size_t> (k)];
            if (k > 0)
                acc -= filter.getDenominator()[k] * y[n - static_cast<size_t> (k)];
        }
        y[n] = acc;
    }
    for (size_t n = 0; n < x.size(); ++n)
    {
        ASSERT_NEAR (filter.processSample (input[n], 0), y[n], 1e-5) << n;
        // Channel 1 gets silence between the noise samples of channel 0, so any state shared
        // between them would show up here as a nonzero output.
        ASSERT_EQ (filter.processSample (0.0f, 1), 0.0f) << "channels keep their own state";
    }
}

TEST (EllipticFilter, BlockProcessEqualsSampleProcessing)
{
    for (int blockSize : { 1, 5, 64, 1000 })
    {
        EllipticFilter block (2, 2), single (2, 2);
        block.setParameters (1, 0.5f, 80.0f, 0.2f, 6);
        single.setParameters (1, 0.5f, 80.0f, 0.2f, 6);
        auto left = noise (1000, 1), right = noise (1000, 2);
        std::vector<float> outLeft (1000), outRight (1000);
        for (int pos = 0; pos < 1000; pos += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 64 make 15 full blocks and
            // one of 40. Each call gets pointers to its own block, and the filter state has to
            // carry over between calls for the results to match exactly.
            const int n = std::min (blockSize, 1000 - pos);
            const float* ins[] = { left.data() + pos, right.data() + pos };
            float* outs[] = { outLeft.data() + pos, outRight.data() + pos };
            block.process (ins, outs, n);
        }
        for (size_t i = 0; i < 1000; ++i)
        {
            ASSERT_EQ (outLeft[i], single.processSample (left[i], 0)) << blockSize;
            ASSERT_EQ (outRight[i], single.processSample (right[i], 1)) << blockSize;
        }
    }
}

TEST (EllipticFilter, PassThroughCases)
{
    struct Case
    {
        int type;
        float ripple, attenuation, cutoff;
        int order;
        const char* why;
    };
    const Case cases[] = {
        { 0, 0.5f, 80.0f, 0.2f, 6, "type 0 passes" },
        { 3, 0.5f, 80.0f, 0.2f, 6, "any type but 1 passes" },
        { 1, 0.5f, 80.0f, 0.2f, 0, "order 0 passes" },
        { 1, 0.5f, 80.0f, 0.2f, 15, "an order above 14 passes" },
        { 1, 0.0f, 80.0f, 0.2f, 4, "no ripple: the formulas divide by zero" },
        { 1, 0.5f, 0.0f, 0.2f, 4, "no attenuation" },
        { 1, 0.5f, 80.0f, 0.0f, 4, "cutoff 0" },
        { 1, 0.5f, 80.0f, 0.5f, 4, "cutoff at Nyquist" },
        { 1, 0.5f, 80.0f, -0.1f, 4, "negative cutoff" },
        { 1, -1.0f, 80.0f, 0.2f, 4, "negative ripple" },
    };
    const auto input = noise (256, 4);
    for (const auto& c : cases)
    {
        EllipticFilter filter (1, 1);
        filter.setParameters (c.type, c.ripple, c.attenuation, c.cutoff, c.order);
        for (float x : input)
        {
            const float y = filter.processSample (x, 0);
            ASSERT_TRUE (std::isfinite (y)) << c.why;
            ASSERT_EQ (y, x) << c.why;
        }
        std::vector<float> out (input.size());
        const float* ins[] = { input.data() };
        float* outs[] = { out.data() };
        // The same filter can be used again without a reset, since passing samples through leaves
        // no history that could alter the output.
        filter.process (ins, outs, static_cast<int> (input.size()));
        EXPECT_EQ (out, input) << c.why;
    }

    EllipticFilter tooLong (1, 1);
    tooLong.setParameters (1, 0.5f, 80.0f, 0.2f, 15);
    EXPECT_EQ (tooLong.getType(), 0) << "an order beyond the slots clears the type";
    EllipticFilter sevenSlots (1, 1, 7);
    // Order 7 would need eight coefficients and is turned down; order 6 then fits, which shows
    // that a rejected design does not block a later valid one.
    sevenSlots.setParameters (1, 0.5f, 80.0f, 0.2f, 7);
    EXPECT_EQ (sevenSlots.getNumCoefficients(), 0);
    sevenSlots.setParameters (1, 0.5f, 80.0f, 0.2f, 6);
    EXPECT_EQ (sevenSlots.getNumCoefficients(), 7);
}

TEST (EllipticFilter, EveryOrderAndSettingIsFiniteAndUnityAtDc)
{
    for (int order = 1; order <= 14; ++order)
        for (float ripple : { 0.01f, 0.1f, 0.5f, 3.0f })
            for (float attenuation : { 20.0f, 60.0f, 80.0f, 120.0f })
                for (float cutoff : { 0.01f, 0.05f, 0.2f, 0.45f, 0.499f })
                {
                    EllipticFilter filter (1, 1);
                    filter.setParameters (1, ripple, attenuation, cutoff, order);
                    for (int k = 0; k < filter.getNumCoefficients(); ++k)
                        ASSERT_TRUE (std::isfinite (filter.getNumerator()[k]) && std::isfinite (filter.getDenominator()[k]))
                            << order << " " << ripple << " " << attenuation << " " << cutoff;
                    // Below 0.05 fs high orders in direct form lose the precision to
                    // show it (their poles crowd at z = 1); the uses here stay above.
                    if (filter.getNumCoefficients() > 0 && cutoff >= 0.05f)
                        EXPECT_NEAR (db (magnitude (filter, 0.0)), 0.0, order <= 10 ? 1e-3 : 0.05) << order << " " << ripple << " " << attenuation << " " << cutoff;
                }
}

TEST (EllipticFilter, UnchangedParametersKeepTheState)
{
    EllipticFilter filter (1, 1);
    filter.setParameters (1, 0.5f, 80.0f, 0.2f, 6);
    for (float x : noise (100, 3))
        filter.processSample (x, 0);
    filter.setParameters (1, 0.5f, 80.0f, 0.2f, 6);
    // With silence at the input, a nonzero output can only come from stored state. A call that
    // cleared it would give exactly 0, as reset() does below.
    EXPECT_NE (filter.processSample (0.0f, 0), 0.0f);

    filter.setNumChannels (1);
    EXPECT_NE (filter.processSample (0.0f, 0), 0.0f) << "the same channel count keeps the state";
    filter.reset();
    EXPECT_EQ (filter.processSample (0.0f, 0), 0.0f);
}

TEST (EllipticFilter, SetCoefficientsNormalisesAndRejectsTooMany)
{
    EllipticFilter filter (1, 1, 3);
    // The denominator is passed first. Dividing everything by a[0] = 2 gives the denominator 1,
    // 0.5, 0.25 and the numerator 0.5, 1, 0.5.
    const double a[3] = { 2.0, 1.0, 0.5 }, b[3] = { 1.0, 2.0, 1.0 };
    filter.setCoefficients (a, b, 3);
    EXPECT_EQ (filter.getNumCoefficients(), 3);
    EXPECT_EQ (filter.getDenominator()[0], 1.0);
    EXPECT_EQ (filter.getDenominator()[2], 0.25);
    EXPECT_EQ (filter.getNumerator()[1], 1.0);

    // Four coefficients exceed the three slots, so the previous set is dropped as well. These
    // values describe a filter that changes nothing, so it is the count of 0 that shows the
    // rejection, not the output sample.
    const double a4[4] = { 1, 0, 0, 0 }, b4[4] = { 1, 0, 0, 0 };
    filter.setCoefficients (a4, b4, 4);
    EXPECT_EQ (filter.getNumCoefficients(), 0);
    EXPECT_EQ (filter.processSample (0.75f, 0), 0.75f);
}
