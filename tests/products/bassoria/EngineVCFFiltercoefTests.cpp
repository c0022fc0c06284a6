/*
 * Checks the filter's tables and coefficient calculation against values the tests work out
 * themselves with complex arithmetic. The static response function takes frequencies relative to
 * the cutoff, so w = 1 is the cutoff itself and no sample rate is involved. The digital path runs
 * in a fixed order: set the sample rate, fill in the type and supercharge of an operating point,
 * let computeOperatingPoint add the cutoff and table rows, then ask for each stage's b and a. The
 * tests compare both paths with the analog model and with each other.
 */
#include <bassoria/engine/VCFFiltercoef.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using CDSP::VCFFiltercoef;
using CDSP::VcfOperatingPoint;

namespace
{
using cd = std::complex<double>;

// An analog section c2 p^2 + c1 p + c0 at p = j w.
cd poly (double c2, double c1, double c0, double w) { return cd (c0 - c2 * w * w, c1 * w); }

// Taking 10 log10 of |h|^2 equals 20 log10 of |h|, so h = 0.5 gives -6.02 dB. The 1e-12 puts a
// floor of -120 dB under a zero response instead of minus infinity.
double db (cd h) { return 10.0 * std::log10 (std::norm (h) + 1e-12); }

// Asks the array interface for a single point: w is passed as an array of one, relative to the
// cutoff.
float responseAt (int type, float resonance, bool supercharge, float w)
{
    float out = 0.0f;
    VCFFiltercoef::getResponseDb (type, resonance, supercharge, &w, 1, &out);
    return out;
}
} // namespace

TEST (EngineVCFFiltercoef, WorkedResponseValues)
{
    // -6.02 dB is a gain of one half, what two equal real poles give at the cutoff: |1 / (1 +
    // j)^2| = 1/2.
    EXPECT_NEAR (responseAt (1, 0.0f, false, 1.0f), -6.02f, 0.01f);
    EXPECT_NEAR (responseAt (1, 1.0f, false, 1.0f), 24.30f, 0.01f);

    // The outputs start at -1, so an entry the call skipped would fail the comparison with 0 dB.
    // Type 0 has to stay flat even with resonance and supercharge set.
    std::vector<float> w{ 0.01f, 0.5f, 1.0f, 3.0f, 100.0f };
    std::vector<float> out (w.size(), -1.0f);
    VCFFiltercoef::getResponseDb (0, 0.7f, true, w.data(), (int) w.size(), out.data());
    for (float v : out)
        EXPECT_NEAR (v, 0.0f, 1e-6f);

    // A count of 0 or less writes nothing.
    float untouched = 123.0f;
    VCFFiltercoef::getResponseDb (1, 0.0f, false, w.data(), 0, &untouched);
    VCFFiltercoef::getResponseDb (1, 0.0f, false, w.data(), -3, &untouched);
    EXPECT_EQ (untouched, 123.0f);
}

TEST (EngineVCFFiltercoef, ResponseMatchesTheAnalogPrototypesWorkedByHand)
{
    // Each row: the analog model from the prototype values at rows 0, 18 and 36, written out.
    struct Case
    {
        int type;
        float resonance;
        // Frequency relative to the cutoff, with 1 at the cutoff.
        double w;
        cd expected;
        const char* why;
    };
    // The low-pass numerator shrinks by a constant factor per row. Eighteen rows give about
    // 0.5106, the square root of the 0.2607 reached at row 36.
    const double g18 = std::pow (0.963349294762, 18.0);
    // The band-pass numerator starts at 2.000023 and falls by its own ratio, to about 0.730 at row
    // 18.
    const double bp18 = 2.000023026 * std::pow (0.945530790044, 18.0);
    // Products are stages in series, sums are stages in parallel. With p = j w a band-pass
    // numerator c p becomes the imaginary value c w, and a high-pass numerator c p^2 becomes the
    // real value -c w^2, hence the -0.2608 * 0.25 at w = 0.5.
    const Case cases[] = {
        { 1, 0.5f, 0.7, g18 / poly (0.9998848768, 0.5118849, 1, 0.7), "12 dB low-pass at row 18" },
        { 2, 0.0f, 2.0, 1.0 / poly (0, 1.711607, 1, 2.0) / poly (2.92964, 3.423239, 1, 2.0), "18 dB: first order then second" },
        { 3, 1.0f, 1.0, (1.0 / poly (0.1988569, 0.7982713, 1, 1.0)) * (0.2607451363 / poly (0.9998603, 0.01411943, 1, 1.0)), "24 dB at row 36" },
        { 9, 0.5f, 1.3, cd (0, bp18 * 1.3) / poly (1.000023026, 0.548023, 1, 1.3), "band-pass, p numerator" },
        { 18, 1.0f, 0.5, cd (-0.260787167 * 0.25, 0) / poly (1.000161195, 0.01616118826, 1, 0.5), "12 dB high-pass at row 36" },
        { 11, 0.0f, 1.5, cd (0, 2.000023026 * 1.5) / poly (1.000023026, 2.000023026, 1, 1.5) + cd (0, 1.000011513 * 1.5) / poly (0.2500057566, 1.000011513, 1, 1.5), "two band-passes summed" },
        { 14, 0.0f, 2.0, poly (1.000023026, 0, 1, 2.0) / poly (1.000023026, 2.000023026, 1, 2.0), "notch zero at the natural frequency" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (responseAt (c.type, c.resonance, false, (float) c.w), db (c.expected), 0.01) << c.why;

    // Parallel groups add: type 12 = (S0.0 + S0.1) + S1.0.
    const double w = 0.8;
    // The sections are added as complex numbers before the conversion to dB, because their phases
    // differ. The leading coefficients 1, 1/4 and 1/16 put the natural frequencies at 1, 2 and 4
    // times the cutoff.
    const cd type12 = cd (0, 2.000023026 * w) / poly (1.000023026, 2.000023026, 1, w)
                      + cd (0, 1.000011513 * w) / poly (0.2500057566, 1.000011513, 1, w)
                      + cd (0, 0.5000057565 * w) / poly (0.06250143914, 0.5000057565, 1, w);
    EXPECT_NEAR (responseAt (12, 0.0f, false, (float) w), db (type12), 0.01);
}

TEST (EngineVCFFiltercoef, SuperchargeBlendsTowardsTheLimitsWhereAllowed)
{
    // Type 1 at resonance 1 with supercharge: the denominator becomes p^2 + 1, lossless.
    const float w = 0.5f;
    // At w = 0.5 the lossless denominator is 1 - 0.25 = 0.75, so the gain is 0.2607 / 0.75 =
    // 0.348, about -9.2 dB.
    const double expected = db (0.2607451363 / poly (1.0, 0.0, 1.0 + 1e-6, w));
    EXPECT_NEAR (responseAt (1, 1.0f, true, w), expected, 0.01);
    // At w = 1 the denominator p^2 + 1 is zero, so the function has to keep the result finite
    // while still showing a peak above 100 dB.
    EXPECT_TRUE (std::isfinite (responseAt (1, 1.0f, true, 1.0f)));
    EXPECT_GT (responseAt (1, 1.0f, true, 1.0f), 100.0f);

    // Halfway: half the row-18 denominator plus half the limit.
    const double c1 = 0.5 * 0.5118849;
    // The resonance is the blend weight: 0.5 gives c2 = 0.99994 and halves c1 to 0.2559. The
    // numerator stays at its plain row-18 value.
    const double c2 = 0.5 * 0.9998848768 + 0.5;
    EXPECT_NEAR (responseAt (1, 0.5f, true, 0.9f), db (std::pow (0.963349294762, 18.0) / poly (c2, c1, 1, 0.9)), 0.01);

    // Notch types do not allow it in the response.
    for (int type : { 14, 15, 16, 17 })
        EXPECT_EQ (responseAt (type, 0.8f, true, 1.3f), responseAt (type, 0.8f, false, 1.3f)) << type;
}

// Resonance is limited to 0..1 and scaled by 36 to find a row, and the cutoff is limited to 30
// Hz..fs / 2.
TEST (EngineVCFFiltercoef, OperatingPointCutoffAndRows)
{
    VCFFiltercoef engine;
    engine.setSampleRate (48000.0f);
    VcfOperatingPoint point;

    struct Case
    {
        double note, resonance, cutoff;
        int rowLow, rowHigh;
        double fraction;
        const char* why;
    };
    // For 0.1 the position is 3.6: rows 3 and 4 with weight 0.6. Resonance 0 and -0.2 both read
    // row 0, but the first names row 1 as its upper neighbour with no weight, while the second
    // names row 0 twice. Note 0 would be 8.18 Hz and note 150 about 47 kHz without the limits.
    const Case cases[] = {
        { 69, 0.0, 440.0, 0, 1, 0.0, "A4 is 440 Hz; resonance 0 uses row 0 (weight 0 on row 1)" },
        { 81, 1.0, 880.0, 36, 36, 0.0, "resonance 1 uses row 36 only" },
        { 57, 0.5, 220.0, 18, 19, 0.0, "resonance 0.5 is row 18 exactly" },
        { 45, 0.25, 110.0, 9, 10, 0.0, "a quarter is row 9" },
        { 33, 0.1, 55.0, 3, 4, 0.6, "between rows" },
        { 0, 1.5, 30.0, 36, 36, 0.0, "low notes stop at 30 Hz; resonance above 1 is row 36" },
        { 150, -0.2, 24000.0, 0, 0, 0.0, "above Nyquist: fs / 2; negative resonance is row 0" },
    };
    for (const auto& c : cases)
    {
        // The low row is returned as well as stored in the point, and both must agree. The same
        // point serves each case, so leftovers from the previous one would show.
        EXPECT_EQ (engine.computeOperatingPoint (c.note, c.resonance, point), c.rowLow) << c.why;
        EXPECT_DOUBLE_EQ (point.cutoffHz, c.cutoff) << c.why;
        EXPECT_EQ (point.rowLow, c.rowLow) << c.why;
        EXPECT_EQ (point.rowHigh, c.rowHigh) << c.why;
        EXPECT_NEAR (point.rowFraction, c.fraction, 1e-9) << c.why;
    }
    // Rounds towards minus infinity; truncation would turn -1.5 into -1.
    EXPECT_EQ (CDSP::floorAsDouble (-1.5), -2.0);
    EXPECT_EQ (CDSP::floorAsDouble (2.0), 2.0);
}

TEST (EngineVCFFiltercoef, StageCoefficientsArePrewarpedAtTheCutoff)
{
    VCFFiltercoef engine;
    const float fs = 44100.0f;
    engine.setSampleRate (fs);
    VcfOperatingPoint point;
    double b[3], a[3];

    // Type 0: identity; out-of-range stage: silence.
    point.typeIndex = 0;
    engine.computeOperatingPoint (69, 0.3, point);
    engine.computeStageCoefficients (0, 0, point, b, a);
    EXPECT_EQ (b[0], 1.0);
    EXPECT_EQ (b[1], 0.0);
    EXPECT_EQ (a[1], 0.0);
    // There is no group 2, and the answer is a numerator of 0 over a[0] = 1. That differs from
    // type 0, whose b[0] = 1 passes the signal.
    engine.computeStageCoefficients (2, 0, point, b, a);
    EXPECT_EQ (b[0], 0.0);
    EXPECT_EQ (a[0], 1.0);

    // The digital response at the cutoff equals the analog model at p = j.
    for (int type : { 1, 9, 18, 3 })
        for (double note : { 45.0, 81.0, 105.0 })
        {
            point.typeIndex = (uint8_t) type;
            engine.computeOperatingPoint (note, 0.4, point);
            cd total (1.0);
            // The cutoff as an angle per sample: 880 Hz at 44.1 kHz is about 0.125 radians. z1 is
            // then the unit delay z^-1 at that frequency.
            const double w = 2.0 * 3.14159265358979 * point.cutoffHz / fs;
            const cd z1 = std::exp (cd (0, -w));
            // Multiplying the stages of group 0 gives the whole response only because the chosen
            // types have no parallel branches.
            for (int stage = 0; stage < 2; ++stage)
            {
                if (! VCFFiltercoef::stageExists (type, 0, stage))
                    continue;
                engine.computeStageCoefficients (0, stage, point, b, a);
                total *= (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
            }
            EXPECT_NEAR (db (total), responseAt (type, 0.4f, false, 1.0f), 0.01) << type << " " << note;
        }

    // First-order stages give b2 = a2 = 0.
    point.typeIndex = 2;
    // Stage 0 of type 2 has no p^2 term, so the second-order coefficients must be exactly 0, while
    // a nonzero a[1] shows that a pole remains.
    engine.computeOperatingPoint (60, 0.3, point);
    engine.computeStageCoefficients (0, 0, point, b, a);
    EXPECT_EQ (b[2], 0.0);
    EXPECT_EQ (a[2], 0.0);
    EXPECT_NE (a[1], 0.0);
}

TEST (EngineVCFFiltercoef, EveryStageIsStableAndSuperchargeReachesTheUnitCircle)
{
    VCFFiltercoef engine;
    for (float fs : { 22050.0f, 44100.0f, 384000.0f })
    {
        engine.setSampleRate (fs);
        for (int type = 0; type < VCFFiltercoef::numTypes; ++type)
            for (double note : { 0.0, 40.0, 80.0, 120.0, 160.0 })
                for (int k = 0; k <= 72; ++k)
                {
                    // Steps of 1/72 are half a row: even k lands on a row, odd k midway between
                    // two, so interpolated denominators are tested too.
                    VcfOperatingPoint point;
                    point.typeIndex = (uint8_t) type;
                    engine.computeOperatingPoint (note, k / 72.0, point);
                    double b[3], a[3];
                    for (int g = 0; g < 2; ++g)
                        for (int s = 0; s < 2; ++s)
                        {
                            engine.computeStageCoefficients (g, s, point, b, a);
                            for (double v : { b[0], b[1], b[2], a[1], a[2] })
                                ASSERT_TRUE (std::isfinite (v));
                            // Poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2.
                            ASSERT_LT (std::abs (a[2]), 1.0) << type << " " << note << " " << k;
                            // The small allowance covers rounding where poles lie close to z = 1
                            // or z = -1 and the two sides almost meet.
                            ASSERT_LT (std::abs (a[1]), 1.0 + a[2] + 1e-12) << type << " " << note << " " << k;
                        }
                }
    }

    // With supercharge at resonance 1 the lossless stages have their poles on the unit circle.
    engine.setSampleRate (44100.0f);
    for (int type = 0; type < VCFFiltercoef::numTypes; ++type)
        for (int g = 0; g < 2; ++g)
            for (int s = 0; s < 2; ++s)
            {
                const auto& stage = VCFFiltercoef::typeRecord (type).group[g].stage[s];
                if (stage.numerator < 0 || stage.oscillatesUnderSupercharge == 0)
                    continue;
                VcfOperatingPoint point;
                point.typeIndex = (uint8_t) type;
                point.supercharge = 1;
                engine.computeOperatingPoint (60, 1.0, point);
                double b[3], a[3];
                engine.computeStageCoefficients (g, s, point, b, a);
                // Without a p term the transformed denominator has equal first and last
                // coefficients, so a[2] is 1 after normalising. It is also the product of the
                // conjugate poles, which puts both at radius 1.
                EXPECT_NEAR (a[2], 1.0, 1e-12) << type << " " << g << s;
                // These limits place the ringing at 1, 2, 4 or 8 times the cutoff, since the
                // natural frequency is 1 / sqrt (c2).
                const double c2 = VCFFiltercoef::superchargeLimit (stage.denominator)[0];
                EXPECT_TRUE (c2 == 1.0 || c2 == 0.25 || c2 == 0.0625 || c2 == 0.015625) << type;
            }
}

TEST (EngineVCFFiltercoef, TabulatedRowsPassTheGivenValuesAndStayMonotoneInEachHalf)
{
    struct Case
    {
        int denominator, term;
        double row0, row18, row36;
    };
    const Case cases[] = {
        { 1, 1, 1.711607, 0.6122213, 0.5750479 },
        { 2, 0, 2.92964, 1.206125, 0.9998807 },
        { 4, 0, 0.9861959, 1.146856, 0.9998603 },
        { 11, 1, 1.999954, 3.704287, 3.967948 },
        { 24, 1, 2.013975, 0.1528388, 0.01403985 },
    };
    for (const auto& c : cases)
    {
        auto value = [&] (int row)
        { return VCFFiltercoef::denominatorPrototype (c.denominator, row)[c.term]; };
        EXPECT_NEAR (value (0), c.row0, 1e-12);
        EXPECT_NEAR (value (18), c.row18, 1e-12);
        EXPECT_NEAR (value (36), c.row36, 1e-12);
        for (int half = 0; half < 2; ++half)
        {
            // The sign of the whole half's change makes one test fit rising and falling terms.
            // Denominator 4, term 0 rises from 0.986 to 1.147 and then falls to 0.99986, so each
            // half needs its own direction.
            const double direction = value (18 * half + 18) - value (18 * half);
            for (int row = 18 * half; row < 18 * half + 18; ++row)
                EXPECT_GE ((value (row + 1) - value (row)) * direction, 0.0) << c.denominator << " row " << row;
        }
    }
    // Square law: c1 (k) = c1 (36) + (c1 (0) - c1 (36)) (1 - k/36)^2.
    EXPECT_NEAR (VCFFiltercoef::denominatorPrototype (0, 18)[1], 0.5118849, 1e-6);
    // At row 18 the squared factor is 1/4, so c1 is a quarter of its row-0 value plus three
    // quarters of its row-36 value.
    EXPECT_NEAR (VCFFiltercoef::denominatorPrototype (16, 18)[1], 0.512023, 1e-6);
    // Geometric numerators reach their row-36 values.
    EXPECT_NEAR (VCFFiltercoef::numeratorPrototype (0, 36)[2], 0.2607451363, 1e-9);
    // Numerator 18 has both a p^2 term (index 0) and a constant (index 2), and each ends at its
    // own value.
    EXPECT_NEAR (VCFFiltercoef::numeratorPrototype (18, 36)[0], 0.7146017149, 1e-9);
    EXPECT_NEAR (VCFFiltercoef::numeratorPrototype (18, 36)[2], 0.7145852607, 1e-9);
}

TEST (EngineVCFFiltercoef, TableAccessors)
{
    EXPECT_STREQ (VCFFiltercoef::typeRecord (8).name, "LPF12 x4C Clean");
    // An index past the end still yields a record here, whereas the yes/no queries below answer
    // false for type 21 or group 2.
    EXPECT_STREQ (VCFFiltercoef::typeRecord (99).name, "HPF24 Clean");
    EXPECT_TRUE (VCFFiltercoef::stageExists (6, 1, 1));
    EXPECT_FALSE (VCFFiltercoef::stageExists (5, 1, 1));
    EXPECT_FALSE (VCFFiltercoef::stageExists (21, 0, 0));
    EXPECT_TRUE (VCFFiltercoef::groupExists (12, 1));
    EXPECT_FALSE (VCFFiltercoef::groupExists (4, 1));
    EXPECT_FALSE (VCFFiltercoef::groupsInSeries (12));
    EXPECT_TRUE (VCFFiltercoef::groupsInSeries (11));
    // Type 11 adds its two stages inside group 0, while type 12 above adds its groups.
    EXPECT_FALSE (VCFFiltercoef::stagesInSeries (11, 0));
    EXPECT_FALSE (VCFFiltercoef::stagesInSeries (1, 2));
    EXPECT_FALSE (VCFFiltercoef::superchargeAllowed (14));
    EXPECT_TRUE (VCFFiltercoef::superchargeAllowed (20));
    EXPECT_FALSE (VCFFiltercoef::superchargeAllowed (21));
}
