/*
 * Designs filters by type number and compares their coefficients, or the gain in dB worked out
 * from them, with targets from theory, published figures or a sibling type. No audio runs here:
 * sectionDb evaluates one section's transfer function from getTarget, and responseDb scales it to
 * the whole filter. The first test walks responseCases at three sample rates; the ones after it
 * pin down frequency limits, gain handling, section compensation and response modes. The last test
 * calls the static design function directly and sweeps types 0 to 38 for finite, stable results.
 * Filters are built inside the test that uses them, so no state passes between tests.
 */
#include <dsp/filters/BiquadFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using Complex = std::complex<double>;

// |H(e^jw)| in dB of one section, evaluated directly from the polynomials.
double sectionDb (const BiquadFilter::CoefficientSet& c, double frequency, double sampleRate)
{
    // The angle runs from 0 at DC, where z1 is 1, to pi at half the sample rate, where z1 is -1.
    const double w = 2.0 * M_PI * frequency / sampleRate;
    const Complex z1 = std::polar (1.0, -w), z2 = z1 * z1;
    // The denominator starts with a literal 1, so the set must already be divided by a0, as
    // getTarget's is.
    const Complex h = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
    // The floor turns an exact zero of the response into -600 dB instead of minus infinity, so
    // differences and comparisons stay finite.
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-30));
}

// Sections in series are identical, so their dB values add up to a plain multiplication. The gain
// comes from the target set, not from a ramp's current one, and uses the sample rate the filter
// stored, so setParameters has to come first.
double responseDb (const BiquadFilter& filter, double frequency)
{
    return filter.getNumSections() * sectionDb (filter.getTarget(), frequency, filter.getParameters().sampleRate);
}

// Takes an amplitude ratio above zero: 0.5 gives -6.02 dB and sqrt(0.5) gives -3.01 dB.
double toDb (double linear) { return 20.0 * std::log10 (linear); }

struct ResponseCase
{
    int type;
    float frequency, q, gainDb;
    double at;       // evaluation frequency in Hz; negative: as a fraction of fs
    // A value below -150 marks a zero of the response; the test then only asks for less than -60
    // dB and does not use the tolerance.
    double expected; // dB
    // Allowed distance from expected in dB. Above 1e6 the row is not compared at all.
    double tolerance;
    const char* why;
};

// Design targets that follow from each type's definition, independent of the
// coefficient formulas: cookbook and bilinear designs are exact at f (the angle
// is prewarped), shelves have their full gain at one end and half (in dB) at f.
const ResponseCase responseCases[] = {
    { 2, 1000, 0.70710677f, 0, 1000, toDb (0.70710677), 0.01, "low-pass: |H(f)| = Q" },
    { 2, 1000, 4.0f, 0, 1000, toDb (4.0), 0.01, "resonant low-pass: |H(f)| = Q" },
    { 2, 1000, 0.70710677f, 0, 0, 0.0, 1e-6, "low-pass: unity at DC" },
    { 3, 2500, 0.5f, 0, 2500, toDb (0.5), 0.01, "high-pass: |H(f)| = Q" },
    { 3, 2500, 0.5f, 0, -0.5, 0.0, 1e-6, "high-pass: unity at Nyquist" },
    { 4, 300, 0.70710677f, 12, 0, 12.0, 1e-6, "low shelf: full gain at DC" },
    { 4, 300, 0.70710677f, 12, 300, 6.0, 0.01, "low shelf: half the dB gain at f" },
    { 4, 300, 0.70710677f, 12, -0.5, 0.0, 1e-6, "low shelf: unity at Nyquist" },
    { 5, 4000, 0.70710677f, -9, -0.5, -9.0, 1e-6, "high shelf: full gain at Nyquist" },
    { 5, 4000, 0.70710677f, -9, 4000, -4.5, 0.01, "high shelf: half the dB gain at f" },
    { 5, 4000, 0.70710677f, -9, 0, 0.0, 1e-6, "high shelf: unity at DC" },
    { 6, 1000, 2.0f, 6, 1000, 6.0, 0.01, "peak: full gain at f" },
    { 6, 1000, 2.0f, 6, 0, 0.0, 1e-6, "peak: unity at DC" },
    { 6, 1000, 2.0f, 6, -0.5, 0.0, 1e-6, "peak: unity at Nyquist" },
    { 7, 3000, 1.0f, -15, 3000, -15.0, 0.01, "constant-skirt peak: full gain at f" },
    { 8, 1000, 1.0f, 10, 1000, 10.0, 0.01, "Nyquist-matched peak: full gain at f" },
    { 8, 1000, 1.0f, 10, 0, 0.0, 1e-4, "Nyquist-matched peak: unity at DC" },
    { 9, 2000, 0.7f, 0, 2000, toDb (std::sqrt (0.5)), 0.01, "one-pole low-pass: exactly -3 dB at f" },
    { 9, 2000, 0.7f, 0, 0, 0.0, 1e-6, "one-pole low-pass: unity at DC" },
    { 10, 800, 0.7f, 0, 800, toDb (std::sqrt (0.5)), 0.01, "first-order low-pass: -3 dB at f" },
    { 10, 800, 0.7f, 0, -0.5, -300.0, 1e9, "first-order low-pass: (any value at the Nyquist zero)" },
    { 11, 800, 0.7f, 0, 800, toDb (0.5), 0.01, "squared first-order low-pass: -6 dB at f" },
    { 12, 800, 0.7f, 0, 800, toDb (std::sqrt (0.5)), 0.01, "first-order high-pass: -3 dB at f" },
    { 12, 800, 0.7f, 0, -0.5, 0.0, 1e-6, "first-order high-pass: unity at Nyquist" },
    { 13, 800, 0.7f, 0, 800, toDb (0.5), 0.01, "squared first-order high-pass: -6 dB at f" },
    { 16, 1500, 3.0f, 0, 1500, 0.0, 0.01, "band-pass: 0 dB at f" },
    { 17, 1500, 3.0f, 0, 1500, -200.0, 140.0, "notch: a zero at f" },
    { 17, 1500, 3.0f, 0, 0, 0.0, 1e-6, "notch: unity at DC" },
    { 21, 200, 0.70710677f, -6, 0, -6.0, 1e-6, "low shelf from LP: full gain at DC" },
    { 21, 200, 0.70710677f, -6, -0.5, 0.0, 1e-6, "low shelf from LP: unity at Nyquist" },
    { 22, 5000, 0.70710677f, 9, -0.5, 9.0, 1e-6, "high shelf from HP: full gain at Nyquist" },
    { 22, 5000, 0.70710677f, 9, 0, 0.0, 1e-6, "high shelf from HP: unity at DC" },
    { 25, 700, 2.0f, 0, 700, 0.0, 0.01, "band-pass: 0 dB at f" },
    { 29, 1000, 0.70710677f, 0, 1000, toDb (0.70710677), 0.05, "matched low-pass: -3 dB at f" },
    { 29, 1000, 0.70710677f, 0, 0, 0.0, 1e-6, "matched low-pass: unity at DC" },
    { 32, 1000, 0.70710677f, 0, 1000, toDb (0.70710677), 0.05, "matched high-pass: -3 dB at f" },
    { 34, 1000, 0.70710677f, 0, 1000, 0.0, 0.05, "matched band-pass: 0 dB at f" },
    { 36, 1000, 0.70710677f, 0, 1000, -200.0, 140.0, "matched notch: a zero at f" },
    { 36, 1000, 0.70710677f, 0, 0, 0.0, 0.1, "matched notch: 0 dB at DC" },
    { 38, 1000, 0.70710677f, 12, 1000, 6.0, 0.1, "matched high shelf: half the dB gain at f" },
    { 38, 1000, 0.70710677f, 12, 0, 0.0, 0.01, "matched high shelf: unity at DC" },
    { 37, 1000, 0.70710677f, 12, 1000, 6.0, 0.1, "matched low shelf: half the dB gain at f" },
    { 37, 1000, 0.70710677f, 12, 0, 12.0, 0.01, "matched low shelf: full gain at DC" },
    { 38, 1000, 0.70710677f, 12, -0.5, 12.0, 0.05, "matched high shelf: full gain at Nyquist" },
    { 38, 1000, 0.70710677f, -12, -0.5, -12.0, 0.05, "matched high shelf cut: full cut at Nyquist" },
    { 37, 1000, 0.70710677f, 12, -0.5, 0.0, 0.05, "matched low shelf: unity at Nyquist" },
};
} // namespace

// Runs the whole table at three rates, so a target that held only for one ratio of f to the sample
// rate would fail at another.
TEST (BiquadDesign, ClosedFormTargetsAtSeveralRates)
{
    for (float fs : { 44100.0f, 96000.0f, 384000.0f })
        for (const auto& c : responseCases)
        {
            BiquadFilter filter (1, 1);
            // The argument order is sample rate, type, frequency, Q, linear gain, gain in dB. The
            // linear gain stays at 1 so that it cannot shift a target.
            filter.setParameters (fs, c.type, c.frequency, c.q, 1.0f, c.gainDb);
            // A negative position scales with the rate: -0.5 becomes 22050 Hz at 44100 and 48000
            // Hz at 96000, which is Nyquist in both cases.
            const double at = c.at < 0 ? -c.at * fs : c.at;
            const double db = responseDb (filter, at);
            if (c.tolerance > 1e6)
                continue;
            // How deep a computed zero gets depends on rounding in the coefficients, so only an
            // upper bound is stable across rates.
            if (c.expected < -150.0)
                EXPECT_LT (db, -60.0) << c.why << " at " << fs << " Hz";
            else
                EXPECT_NEAR (db, c.expected, c.tolerance) << c.why << " at " << fs << " Hz";
        }
}

// Compares bilinear and matched designs at one rate, where they agree at f but part ways near
// Nyquist.
TEST (BiquadDesign, WorkedValuesAt48k)
{
    const float fs = 48000.0f;
    BiquadFilter lp (1, 1), mlp (1, 1), mbp (1, 1), notch (1, 1);
    lp.setParameters (fs, 2, 1000, 0.7071f, 1, 0);
    mlp.setParameters (fs, 29, 1000, 0.7071f, 1, 0);
    mbp.setParameters (fs, 34, 1000, 0.7071f, 1, 0);
    notch.setParameters (fs, 36, 1000, 0.7071f, 1, 0);

    // At f the gain equals Q, and 0.7071 is -3.01 dB, inside both tolerances.
    EXPECT_NEAR (responseDb (lp, 1000), -3.0, 0.02);
    EXPECT_NEAR (responseDb (mlp, 1000), -3.0, 0.05);
    // At 24000 Hz z1 is -1, and the bilinear numerator in the ratio 1 : 2 : 1 sums to 1 - 2 + 1 =
    // 0, leaving only rounding. An analog two-pole low-pass would be about 1/576 there, 24 times
    // above f, or -55 dB, which is the region the matched type is held to.
    EXPECT_LT (responseDb (lp, 24000), -150.0) << "bilinear low-pass has its zero at Nyquist";
    // The matched low-pass keeps a finite gain near the analog prototype's there.
    EXPECT_NEAR (responseDb (mlp, 24000), -52.0, 0.5);
    EXPECT_NEAR (responseDb (mbp, 1000), 0.0, 0.02);
    EXPECT_LT (responseDb (notch, 1000), -60.0);
    // Away from its centre the notch must return to unity. An analog notch with this Q is still
    // 0.09 dB down at ten times its centre, which fits the 0.1 dB allowed.
    EXPECT_NEAR (responseDb (notch, 0), 0.0, 0.1);
    EXPECT_NEAR (responseDb (notch, 10000), 0.0, 0.1);
}

TEST (BiquadDesign, KWeightingStagesMatchTheBroadcastStandardAt48k)
{
    // Published 48 kHz coefficients of the two K-weighting stages (the standard's
    // high-pass sits at 38.1 Hz, this one at 38 Hz, hence the looser a1, a2).
    BiquadFilter shelf (1, 1), highPass (1, 1);
    // The frequency, Q and dB values passed here have nothing to do with the two stages. The
    // checks below hold only if types 14 and 15 ignore them and use fixed settings of their own.
    shelf.setParameters (48000, 14, 1234, 3.0f, 1.0f, 7.0f);
    highPass.setParameters (48000, 15, 1234, 3.0f, 1.0f, -7.0f);
    const auto& s = shelf.getTarget();
    EXPECT_NEAR (s.b0, 1.53512485958697, 2e-3);
    EXPECT_NEAR (s.b1, -2.69169618940638, 2e-3);
    EXPECT_NEAR (s.b2, 1.19839281085285, 2e-3);
    EXPECT_NEAR (s.a1, -1.69065929318241, 2e-3);
    EXPECT_NEAR (s.a2, 0.73248077421585, 2e-3);
    const auto& h = highPass.getTarget();
    // The numerator is exactly (1 - z1) squared, a double zero at DC, and is not scaled to unity
    // in the passband: at Nyquist the gain is 4 / 3.98, about 0.04 dB.
    EXPECT_NEAR (h.b0, 1.0, 1e-12);
    EXPECT_NEAR (h.b1, -2.0, 1e-12);
    EXPECT_NEAR (h.b2, 1.0, 1e-12);
    EXPECT_NEAR (h.a1, -1.99004745483398, 1e-4);
    EXPECT_NEAR (h.a2, 0.99007225036621, 1e-4);

    // The published shelf coefficients give 0 dB at DC and 5.425 / 3.423 = 1.585 at Nyquist, which
    // is the 4 dB plateau expected here.
    EXPECT_NEAR (responseDb (shelf, 10000), 4.0, 0.1);
    EXPECT_NEAR (responseDb (highPass, 38), -6.0, 0.1);
}

// Rebuilds the analog peak's magnitude at the angle pi and expects the digital filter to have the
// same gain at half the sample rate, where the plain peak of type 6 is back at 0 dB.
TEST (BiquadDesign, NyquistMatchedPeakFollowsTheAnalogPrototypeAtNyquist)
{
    for (float fs : { 44100.0f, 96000.0f })
    {
        const float f = 8000.0f, q = 1.0f, gainDb = 12.0f;
        BiquadFilter peak (1, 1);
        peak.setParameters (fs, 8, f, q, 1.0f, gainDb);
        // Analog peak with its bandwidth taken at the geometric mid gain sqrt(G).
        const double G = std::pow (10.0, gainDb / 20.0);
        const double w0 = 2.0 * M_PI * f / fs;
        // The fraction under the root reduces to 1 / G, so 12 dB (G = 3.98) scales the bandwidth
        // by 0.501; at 44100 Hz w0 = 1.140 gives alpha = 0.571. At 0 dB the expression would be 0
        // / 0, so the gain here must not be zero.
        const double alpha = (w0 / q) * std::sqrt ((G - 1.0) / (G * G - G));
        const double m = M_PI * M_PI - w0 * w0;
        // This is the analog magnitude at w = pi, with m as the real part and alpha * pi as the
        // imaginary one, multiplied by G in the numerator. It comes to about 2.1 dB at 44100 Hz
        // and 0.45 dB at 96000 Hz.
        const double analog = std::sqrt ((m * m + G * G * alpha * alpha * M_PI * M_PI) / (m * m + alpha * alpha * M_PI * M_PI));
        EXPECT_NEAR (responseDb (peak, fs * 0.5), toDb (analog), 0.05) << fs;
        EXPECT_NEAR (responseDb (peak, f), gainDb, 0.05) << fs;
    }
}

// Relates the two matched shelves to each other, and checks that a shelf of 0 dB cancels itself
// out.
TEST (BiquadDesign, ShelfMirrorsAndUnity)
{
    const float fs = 48000.0f;
    BiquadFilter low (1, 1), high (1, 1), flat (1, 1);
    low.setParameters (fs, 37, 1000, 0.70710677f, 1, 9);
    high.setParameters (fs, 38, 1000, 0.70710677f, 1, 9);
    flat.setParameters (fs, 38, 1000, 0.70710677f, 1, 0);

    // With f at 1000 Hz the mirrored points run from 6667 Hz (for 150) down to 167 Hz (for 6000),
    // all well below the 24000 Hz limit.
    for (double hz : { 150.0, 300.0, 1000.0, 3000.0, 6000.0 })
    {
        // Mirror: the low shelf at f^2/x equals the high shelf at x (far from Nyquist).
        EXPECT_NEAR (responseDb (low, 1000.0 * 1000.0 / hz), responseDb (high, hz), 0.35) << hz;
        EXPECT_NEAR (responseDb (flat, hz), 0.0, 1e-9) << hz;
    }
    const auto& t = flat.getTarget();
    // With a0 at 1, numerator and denominator must be the same numbers to the last bit, so poles
    // and zeros cancel exactly and not just to within rounding.
    EXPECT_EQ (t.b0, 1.0);
    EXPECT_EQ (t.b1, t.a1);
    EXPECT_EQ (t.b2, t.a2);
}

// Passes a linear gain of 2 and 12 dB together to show which one counts: type 0 takes neither,
// type 1 takes the linear one (12 dB would give 3.98). Number 60, above the types swept below,
// gives the same b0 as type 1.
TEST (BiquadDesign, TypeZeroAndOneAndGainSteps)
{
    BiquadFilter pass (1, 1), gainOnly (1, 1), beyond (1, 1);
    pass.setParameters (44100, 0, 1000, 1, 2.0f, 12.0f);
    gainOnly.setParameters (44100, 1, 1000, 1, 2.0f, 12.0f);
    beyond.setParameters (44100, 60, 1000, 1, 2.0f, 12.0f);
    EXPECT_EQ (pass.getTarget().b0, 1.0);
    EXPECT_EQ (pass.getTarget().b1, 0.0);
    EXPECT_EQ (pass.getTarget().a1, 0.0);
    EXPECT_EQ (gainOnly.getTarget().b0, 2.0);
    EXPECT_EQ (gainOnly.getTarget().b1, 0.0);
    EXPECT_EQ (gainOnly.getTarget().a2, 0.0);
    EXPECT_EQ (beyond.getTarget().b0, 2.0);
}

TEST (BiquadDesign, GainCarryingTypesAndThoseThatIgnoreDb)
{
    const float fs = 48000.0f;
    struct Pair
    {
        int withDb, withoutDb;
    };
    // The first type of a pair applies the dB gain; the second has the same shape without it.
    for (const auto& p : { Pair { 23, 18 }, Pair { 24, 20 }, Pair { 27, 26 } })
        for (int sections : { 1, 3 })
        {
            // The third constructor argument is the section capacity. Without it, the request for
            // three sections could be clamped.
            BiquadFilter carrying (1, 1, 4), plain (1, 1, 4);
            carrying.setParameters (fs, p.withDb, 1000, 1.0f, 1, 6.0f, 0, sections);
            plain.setParameters (fs, p.withoutDb, 1000, 1.0f, 1, 6.0f, 0, sections);
            // The 6 dB is the total for the filter, however many sections it has. As responseDb
            // multiplies by the section count, each of three sections may add only 2 dB.
            for (double hz : { 100.0, 1000.0, 5000.0 })
                EXPECT_NEAR (responseDb (carrying, hz) - responseDb (plain, hz), 6.0, 1e-3) << p.withDb << " at " << hz;
        }

    for (int type : { 18, 20, 26 })
    {
        BiquadFilter zero (1, 1), twelve (1, 1);
        zero.setParameters (fs, type, 1000, 1.0f, 1, 0.0f);
        twelve.setParameters (fs, type, 1000, 1.0f, 1, 12.0f);
        // Exact equality shows that the dB value does not enter these designs at all.
        EXPECT_EQ (zero.getTarget().b0, twelve.getTarget().b0) << type;
        EXPECT_EQ (zero.getTarget().a1, twelve.getTarget().a1) << type;
    }
}

TEST (BiquadDesign, OneSectionCompensationEqualsThePlainType)
{
    struct Pair
    {
        int compensated, plain;
    };
    // With a single section there is nothing to compensate, so the coefficients must match bit for
    // bit; even a correction that only rounds differently would fail.
    for (const auto& p : { Pair { 18, 2 }, Pair { 19, 3 }, Pair { 20, 16 }, Pair { 26, 25 }, Pair { 30, 29 }, Pair { 33, 32 } })
        for (float q : { 0.3f, 0.70710677f, 3.0f })
        {
            BiquadFilter a (1, 1), b (1, 1);
            a.setParameters (44100, p.compensated, 1234, q, 1, 0);
            b.setParameters (44100, p.plain, 1234, q, 1, 0);
            const auto &x = a.getTarget(), &y = b.getTarget();
            EXPECT_EQ (x.b0, y.b0) << p.compensated;
            EXPECT_EQ (x.b1, y.b1) << p.compensated;
            EXPECT_EQ (x.b2, y.b2) << p.compensated;
            EXPECT_EQ (x.a1, y.a1) << p.compensated;
            EXPECT_EQ (x.a2, y.a2) << p.compensated;
        }
}

TEST (BiquadDesign, CompensatedSectionsKeepTheSingleSectionGainAtF)
{
    // N identical sections together reach the single section's analog gain at f
    // (Q) and, for resonant settings, its peak.
    const float fs = 96000.0f, f = 500.0f;
    for (int type : { 18, 19, 30, 33 })
        for (float q : { 0.5f, 0.70710677f, 2.0f })
            for (int n : { 2, 3, 4 })
            {
                BiquadFilter filter (1, 1, 4);
                filter.setParameters (fs, type, f, q, 1, 0, 0, n);
                // This stops the test if the count was clamped, because responseDb multiplies by
                // it and the following figures would mean something else.
                ASSERT_EQ (filter.getNumSections(), n);
                // For Q 2 and four sections the total is 6.02 dB, so a section carries only 1.5 dB
                // at f.
                EXPECT_NEAR (responseDb (filter, f), toDb (q), 0.1) << type << " Q " << q << " N " << n;
                // A two-pole low-pass or high-pass peaks above its passband only for Q over
                // 0.7071, so of the listed values just 2.0 is scanned.
                if (q > 0.8f)
                {
                    double peak = -1e9;
                    // Steps of 0.2 % from 125 to 2000 Hz make about 1390 points, fine enough not
                    // to step over the top of the peak.
                    for (double hz = f / 4; hz < f * 4; hz *= 1.002)
                        peak = std::max (peak, responseDb (filter, hz));
                    // This is the analog peak gain: Q 2 gives 4 / sqrt(3.75) = 2.066, or 6.3 dB.
                    // The root needs Q above 0.5.
                    EXPECT_NEAR (peak, toDb (q * q / std::sqrt (q * q - 0.25)), 0.15) << type << " N " << n;
                }
            }
}

TEST (BiquadDesign, FrequencyLimits)
{
    const float fs = 48000.0f;
    // Cookbook types design at most at 0.475 fs, matched ones at 0.45 fs, the
    // matched shelves at 0.49 fs.
    struct Limit
    {
        int type;
        float limitFraction;
    };
    for (const auto& l : { Limit { 2, 0.475f }, Limit { 6, 0.475f }, Limit { 29, 0.45f }, Limit { 32, 0.45f }, Limit { 38, 0.49f } })
    {
        BiquadFilter atLimit (1, 1), above (1, 1);
        // At 48000 Hz the limits are 22800, 21600 and 23520 Hz, while the other filter asks for
        // 28800 Hz, beyond Nyquist. Equal coefficients mean that the request was pulled back to
        // the limit.
        atLimit.setParameters (fs, l.type, fs * l.limitFraction, 1.0f, 1, 6);
        above.setParameters (fs, l.type, fs * 0.6f, 1.0f, 1, 6);
        EXPECT_NEAR (atLimit.getTarget().a1, above.getTarget().a1, 1e-6) << l.type;
        EXPECT_NEAR (atLimit.getTarget().b0, above.getTarget().b0, 1e-6) << l.type;
    }
}

TEST (BiquadDesign, ResponseModes)
{
    const float fs = 48000.0f;
    for (int type : { 2, 3, 6, 10, 16 })
    {
        BiquadFilter allpass (1, 1), plain (1, 1);
        // The argument after the dB gain is the response mode: 0 is the plain design, 1 normalises
        // loudness and 2 makes an all-pass. In mode 2 the poles stay and the magnitude becomes 1,
        // so even the 6 dB of the peak type vanishes.
        allpass.setParameters (fs, type, 1000, 0.70710677f, 1, 6, 2);
        plain.setParameters (fs, type, 1000, 0.70710677f, 1, 6, 0);
        EXPECT_EQ (allpass.getTarget().a1, plain.getTarget().a1) << "same poles, type " << type;
        for (double hz : { 20.0, 500.0, 1000.0, 7000.0, 20000.0 })
            EXPECT_NEAR (responseDb (allpass, hz), 0.0, 1e-6) << type << " at " << hz;
    }

    // Loudness normalisation scales a low shelf's numerator down to keep the
    // mean level: the shape stays, the gain falls.
    BiquadFilter shelf (1, 1), normalised (1, 1);
    shelf.setParameters (fs, 4, 1000, 0.70710677f, 1, 12, 0);
    normalised.setParameters (fs, 4, 1000, 0.70710677f, 1, 12, 1);
    const double drop = responseDb (shelf, 100) - responseDb (normalised, 100);
    EXPECT_GT (drop, 0.5);
    // The drop found at 100 Hz must appear again at 5000 Hz, which proves one constant factor and
    // no change of shape.
    EXPECT_NEAR (responseDb (shelf, 5000) - responseDb (normalised, 5000), drop, 1e-6);
}

TEST (BiquadDesign, EveryTypeGivesFiniteStableCoefficientsOverTheWholeRange)
{
    const float rates[] = { 22050, 44100, 48000, 88200, 96000, 192000, 384000 };
    const float qs[] = { 0.01f, 0.1f, 0.5f, 0.70710677f, 1.0f, 4.0f, 20.0f };
    // The tiny cut sits right beside 0 dB, where formulas such as the (G - 1) / (G * G - G) above
    // come close to 0 / 0.
    const float gains[] = { -24.0f, -0.00001f, 0.0f, 6.0f, 24.0f };
    int checked = 0;
    for (float fs : rates)
    {
        // The last two frequencies lie at and above Nyquist, so the sweep also covers the limiting
        // of f.
        const float frequencies[] = { 5.0f, 20.0f, 100.0f, 1000.0f, 10000.0f, 0.3f * fs, 0.45f * fs, 0.5f * fs, 0.6f * fs };
        for (int type = 0; type <= 38; ++type)
            for (float f : frequencies)
                for (float q : qs)
                    for (float g : gains)
                        for (int sections : { 1, 3 })
                        {
                            double a[3], b[3];
                            BiquadFilter::DesignParameters p;
                            p.sampleRate = fs;
                            p.type = type;
                            p.frequency = f;
                            p.q = q;
                            p.gainDb = g;
                            p.numSections = sections;
                            // The raw design output is tested, before any division by a0, so a[0]
                            // has to be non-zero for the normalisation below.
                            BiquadFilter::design (p, a, b);
                            bool finite = std::isfinite (a[0]) && a[0] != 0.0;
                            for (int i = 0; i < 3; ++i)
                                finite = finite && std::isfinite (a[i]) && std::isfinite (b[i]);
                            // The sweep makes 171990 combinations; ASSERT ends it at the first bad
                            // one, with the inputs that reproduce it.
                            ASSERT_TRUE (finite) << "type " << type << " fs " << fs << " f " << f << " Q " << q << " dB " << g;
                            const double a1 = a[1] / a[0], a2 = a[2] / a[0];
                            // Poles strictly inside the unit circle (the stability triangle).
                            ASSERT_LT (std::abs (a2), 1.0) << "type " << type << " fs " << fs << " f " << f << " Q " << q << " dB " << g;
                            // Together with |a2| < 1 this keeps both poles inside the unit circle.
                            // A double pole at 0.9 has a1 = -1.8 and a2 = 0.81, and passes
                            // narrowly with 1.8 < 1.81.
                            ASSERT_LT (std::abs (a1), 1.0 + a2) << "type " << type << " fs " << fs << " f " << f << " Q " << q << " dB " << g;
                            ++checked;
                        }
    }
    EXPECT_GT (checked, 0);
}
