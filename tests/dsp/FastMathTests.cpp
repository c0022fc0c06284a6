/*
 * Compares fast approximations of logarithm, exponential, power, sine and cosine with the standard
 * library, and checks a soft clipper and a wrapping function against known values. A table pins
 * single inputs, including limits, infinity and NaN, while sweeps look for the worst error in
 * between. Several sweeps also demand a minimum worst error, so a change of the approximation
 * itself is noticed, not just a loss of accuracy.
 */
#include <dsp/FastMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ExactCase
{
    const char* name;
    float (*function) (float);
    // A tolerance of exactly 0 selects an equality check instead of a near comparison.
    float input, expected, tolerance;
};

const ExactCase exactCases[] = {
    { "fastLog2(1) is 0", fastLog2, 1.0f, 0.0f, 0.0f },
    { "fastLog2(2) is 1", fastLog2, 2.0f, 1.0f, 0.0f },
    { "fastLog2(0.5) is -1", fastLog2, 0.5f, -1.0f, 0.0f },
    { "fastLog2(1024) is 10", fastLog2, 1024.0f, 10.0f, 0.0f },
    { "fastLog2(1e-30) is limited to -60", fastLog2, 1e-30f, -60.0f, 0.0f },
    { "fastLog2(0) is -60", fastLog2, 0.0f, -60.0f, 0.0f },
    { "fastLog2(-5) is -60", fastLog2, -5.0f, -60.0f, 0.0f },
    { "fastLog2(1e30) is limited to 60", fastLog2, 1e30f, 60.0f, 0.0f },
    { "fastLog2(+inf) is 60", fastLog2, std::numeric_limits<float>::infinity(), 60.0f, 0.0f },
    { "fastLog2(NaN) stays finite", fastLog2, std::numeric_limits<float>::quiet_NaN(), -30.0f, 0.0f },
    { "fastLog2Limited(1e-12) is -30", fastLog2Limited, 1e-12f, -30.0f, 0.0f },
    { "fastLog2Limited(1e12) is 30", fastLog2Limited, 1e12f, 30.0f, 0.0f },
    { "fastLog2Limited(0.25) is -2", fastLog2Limited, 0.25f, -2.0f, 0.0f },
    { "fastExp2(0) is 1", fastExp2, 0.0f, 1.0f, 0.0f },
    { "fastExp2(1) is 2", fastExp2, 1.0f, 2.0f, 0.0f },
    { "fastExp2(-1) is 0.5", fastExp2, -1.0f, 0.5f, 0.0f },
    { "fastExp2(10) is 1024", fastExp2, 10.0f, 1024.0f, 0.0f },
    { "fastExp2(100) is limited to 2^60", fastExp2, 100.0f, 0x1.0p60f, 0.0f },
    { "fastExp2(-100) is limited to 2^-60", fastExp2, -100.0f, 0x1.0p-60f, 0.0f },
    { "fastExp2(NaN) is 2^-60", fastExp2, std::numeric_limits<float>::quiet_NaN(), 0x1.0p-60f, 0.0f },
    { "fastDecibels(1) is 0 dB", fastDecibels, 1.0f, 0.0f, 0.0f },
    { "fastDecibels(100) is 20 dB", fastDecibels, 100.0f, 20.0f, 0.03f },
    { "fastDecibels(0) is the -180.6 dB floor", fastDecibels, 0.0f, -180.618f, 0.001f },
    { "fastLog10(1000) is 3", fastLog10, 1000.0f, 3.0f, 0.003f },
    { "parabolicSine(0) is 0", parabolicSine, 0.0f, 0.0f, 0.0f },
    { "parabolicSine(pi/2) is 1", parabolicSine, 1.5707964f, 1.0f, 1e-6f },
    { "parabolicSine(pi) is 0", parabolicSine, 3.1415927f, 0.0f, 1e-6f },
    { "parabolicSine(3 pi/2) is -1", parabolicSine, 4.712389f, -1.0f, 1e-6f },
    { "parabolicSine(-pi/2) is -1", parabolicSine, -1.5707964f, -1.0f, 1e-6f },
    { "parabolicCosine(0) is 1", parabolicCosine, 0.0f, 1.0f, 0.0f },
    { "parabolicCosine(pi/2) is 0", parabolicCosine, 1.5707964f, 0.0f, 1e-6f },
    { "parabolicCosine(pi) is -1", parabolicCosine, 3.1415927f, -1.0f, 1e-6f },
    { "softClip(0) is 0", softClip, 0.0f, 0.0f, 0.0f },
    { "softClip(1) is 0.75", softClip, 1.0f, 0.75f, 0.0f },
    { "softClip(-1) is -0.75", softClip, -1.0f, -0.75f, 0.0f },
    { "softClip(2) is 1", softClip, 2.0f, 1.0f, 0.0f },
    { "softClip(1.999) is just below 1", softClip, 1.999f, 0.99999975f, 1e-6f },
    { "softClip(-3) is -1", softClip, -3.0f, -1.0f, 0.0f },
    { "softClip(1e9) is 1", softClip, 1e9f, 1.0f, 0.0f },
};

// Log-spaced sweep over [2^lowExp, 2^highExp] in many steps, non-integer exponents included.
template <typename Check>
void sweepLog (int lowExp, int highExp, Check check)
{
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i)
    {
        // Converting i to double avoids an integer division that would leave only whole exponents,
        // where the approximations are exact and no error would show. Both ends are included; from
        // -60 to 60 the exponent moves by 0.006 per step.
        const double e = lowExp + (highExp - lowExp) * double (i) / steps;
        check (static_cast<float> (std::exp2 (e)));
    }
}
} // namespace

TEST (FastMath, ExactValuesAndLimits)
{
    for (const auto& c : exactCases)
    {
        const float result = c.function (c.input);
        if (c.tolerance == 0.0f)
            EXPECT_EQ (result, c.expected) << c.name;
        else
            EXPECT_NEAR (result, c.expected, c.tolerance) << c.name;
    }
}

TEST (FastMath, Log2IsExactAtPowersOfTwoAndWithinBoundBetween)
{
    // Stops at 59 because 60 is the upper limit, where clamping alone would give the right answer.
    for (int e = -60; e <= 59; ++e)
        EXPECT_EQ (fastLog2 (std::ldexp (1.0f, e)), float (e)) << "2^" << e;

    double worst = 0.0;
    // The sweep stays inside the limits of the function, since beyond them the clamping would be
    // counted as approximation error.
    sweepLog (-60, 60, [&] (float x)
              { worst = std::max (worst, std::abs (double (fastLog2 (x)) - std::log2 (double (x)))); });
    EXPECT_LT (worst, 0.0077);
    // The correction must actually be in use: a plain linear mantissa errs by 0.086.
    EXPECT_GT (worst, 0.004);
}

TEST (FastMath, Log2LimitedStaysInItsRange)
{
    double worst = 0.0;
    sweepLog (-30, 30, [&] (float x)
              { worst = std::max (worst, std::abs (double (fastLog2Limited (x)) - std::log2 (double (x)))); });
    EXPECT_LT (worst, 0.0077);

    for (float x : { 1e-20f, 0.0f, -1.0f })
        EXPECT_EQ (fastLog2Limited (x), -30.0f) << x;
    for (float x : { 1e20f, std::numeric_limits<float>::infinity() })
        EXPECT_EQ (fastLog2Limited (x), 30.0f) << x;
}

TEST (FastMath, Exp2IsExactAtIntegersAndWithinRelativeBoundBetween)
{
    for (int n = -60; n <= 60; ++n)
        EXPECT_EQ (fastExp2 (float (n)), std::ldexp (1.0f, n)) << n;

    double worst = 0.0;
    const int steps = 120000;
    for (int i = 0; i <= steps; ++i)
    {
        // Steps of 0.001 across the whole unclamped range. The error is taken relative to the
        // exact value because the results span 120 powers of two.
        const float x = static_cast<float> (-60.0 + 120.0 * i / steps);
        const double exact = std::exp2 (double (x));
        worst = std::max (worst, std::abs (double (fastExp2 (x)) / exact - 1.0));
    }
    EXPECT_LT (worst, 0.0033);
    EXPECT_GT (worst, 0.001);
}

TEST (FastMath, PowAndDecibelsFollowTheirReferences)
{
    for (float x = 0.01f; x < 100.0f; x *= 1.07f)
    {
        // Steps of 0.25 are exact in binary, so y reaches both 0 and 3 precisely. The largest
        // exponent is about 3 * log2(100) = 20, far from the limit of 60, so clamping plays no
        // part.
        for (float y = -3.0f; y <= 3.0f; y += 0.25f)
        {
            const double exact = std::pow (double (x), double (y));
            // Log error scaled by |y| in the exponent, plus the exp error.
            const double bound = (1.0033 * std::exp2 (std::abs (y) * 0.0077) - 1.0) + 1e-5;
            EXPECT_NEAR (fastPow (x, y) / exact, 1.0, bound) << x << "^" << y;
        }

        EXPECT_NEAR (fastDecibels (x), 10.0 * std::log10 (double (x)), 0.0077 * 3.0103 + 1e-4) << x;
    }
}

TEST (FastMath, ParabolicSineAndCosineTrackTheTrueFunctions)
{
    double worstSine = 0.0, worstCosine = 0.0;
    const double span = 8.0 * 3.14159265358979;
    for (int i = 0; i <= 40000; ++i)
    {
        // Covers -4 pi to 4 pi, four full periods centred on zero, so the wrapping of negative and
        // positive angles is included in the worst error.
        const float x = static_cast<float> (-span / 2 + span * i / 40000);
        worstSine = std::max (worstSine, std::abs (parabolicSine (x) - std::sin (double (x))));
        worstCosine = std::max (worstCosine, std::abs (parabolicCosine (x) - std::cos (double (x))));
        EXPECT_LE (std::abs (parabolicSine (x)), 1.0f);
        EXPECT_LE (std::abs (parabolicCosine (x)), 1.0f);
    }
    // Two parabolas through 0, 1, 0: the largest deviation is 0.056.
    EXPECT_LT (worstSine, 0.057);
    EXPECT_LT (worstCosine, 0.057);
    // A more accurate sine would fail here: the test fixes the parabolic shape, not only an upper
    // bound on the error.
    EXPECT_GT (worstSine, 0.05);

    // Periodic in 2 pi and odd / even.
    for (float x : { 0.3f, 1.1f, 2.7f, 5.9f })
    {
        EXPECT_NEAR (parabolicSine (x + 6.2831855f), parabolicSine (x), 1e-5f);
        EXPECT_NEAR (parabolicSine (-x), -parabolicSine (x), 1e-5f);
        EXPECT_NEAR (parabolicCosine (-x), parabolicCosine (x), 1e-5f);
        // The cosine has to equal the sine a quarter turn further on, even where adding pi/2
        // crosses a period boundary, as it does for 5.9.
        EXPECT_NEAR (parabolicCosine (x), parabolicSine (x + 1.5707964f), 1e-5f);
    }
}

TEST (FastMath, SoftClipIsContinuousAndMonotonic)
{
    // Starts at the first x of the loop, so the first comparison is between equal values. The
    // range passes both points, -2 and 2, where the curve meets its flat ends.
    float previous = softClip (-3.0f);
    for (float x = -3.0f; x <= 3.0f; x += 0.001f)
    {
        const float y = softClip (x);
        EXPECT_GE (y, previous) << x;
        EXPECT_LE (std::abs (y), 1.0f);
        previous = y;
    }
}

TEST (FastMath, WrapPositive)
{
    struct Case
    {
        float x, period, expected;
        const char* why;
    };
    // The expected value is x minus the period times floor(x / period). For -3.5 and period 2 the
    // quotient -1.75 floors to -2, and -3.5 + 4 = 0.5. Truncating toward zero would give -1.5,
    // outside the range. Periods of zero or nearly zero give 0, as the quotient would be infinite
    // or huge.
    const Case cases[] = {
        { -0.25f, 1.0f, 0.75f, "negative values wrap into [0, period)" },
        { 2.5f, 1.0f, 0.5f, "positive values drop whole periods" },
        { 3.0f, 1.0f, 0.0f, "a whole number of periods is 0" },
        { -3.5f, 2.0f, 0.5f, "more than one period negative" },
        { 128.5f, 128.0f, 0.5f, "table-sized periods" },
        { 5.0f, 0.0f, 0.0f, "a zero period gives 0" },
        { 5.0f, 1e-40f, 0.0f, "a period below the tolerance gives 0" },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (wrapPositive (c.x, c.period), c.expected) << c.why;
}
