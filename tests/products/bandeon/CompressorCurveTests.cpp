/*
 * Checks the compressor's gain curve against hand-worked numbers, on two levels: evaluate maps
 * input dB to output dB, while getGain takes a linear level and returns a linear gain. One table
 * of points feeds both, the first tightly and the second within half a percent. The other tests
 * read the fields derived by setParameters and setUpward, and cover the knees, depth mixing, the
 * upward form and ratios or knees outside the useful range. Curves are set up before they are
 * read, as the derived fields change only with the parameters.
 */
#include <bandeon/dsp/CompressorCurve.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
float dbToGain (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

// The order is knee, ratio, threshold, depth, range, as in setParameters. The defaults give full
// depth and a range of 100 dB, wide enough not to matter at ordinary levels.
CompressorCurve makeCurve (float knee, float ratio, float threshold, float depth = 1.0f, float range = 100.0f)
{
    CompressorCurve curve;
    curve.setParameters (knee, ratio, threshold, depth, range, 0.0f);
    return curve;
}

struct CurvePoint
{
    float knee, ratio, threshold, range;
    float inputDb, expectedOutputDb;
    const char* why;
};

// The gain change stops growing at threshold + range / (1 - 1 / ratio). In the last row that is
// -20 + 12 / 0.5 = 4 dB, so 10 dB in loses the full 12 dB. In the middle of the 10 dB knee the
// loss is 0.025 * 5 * 5 = 0.625 dB.
const CurvePoint curvePoints[] = {
    { 0.0f, 4.0f, -20.0f, 100.0f, -10.0f, -17.5f, "hard knee ratio 4: 10 dB over gives 2.5 dB over" },
    { 0.0f, 4.0f, -20.0f, 100.0f, -20.0f, -20.0f, "at the threshold of a hard knee" },
    { 0.0f, 4.0f, -20.0f, 100.0f, 300.0f, 200.0f, "far above the range end the gain change is the range" },
    { 10.0f, 2.0f, -20.0f, 100.0f, -25.0f, -25.0f, "start of the knee is unity" },
    { 10.0f, 2.0f, -20.0f, 100.0f, -20.0f, -20.625f, "middle of the knee" },
    { 10.0f, 2.0f, -20.0f, 100.0f, -15.0f, -17.5f, "end of the knee meets the straight segment" },
    { 10.0f, 2.0f, -20.0f, 100.0f, 0.0f, -10.0f, "straight segment of ratio 2" },
    { 0.0f, 2.0f, -20.0f, 12.0f, 10.0f, -2.0f, "a range of 12 dB limits the gain change" },
};
} // namespace

TEST (CompressorCurve, DefaultsAreUnity)
{
    CompressorCurve curve;
    EXPECT_TRUE (std::isinf (curve.rangeEnd));
    // Compared exactly, and from zero level upwards: an unset curve must return 1 itself, not a
    // value close to it.
    for (float level : { 0.0f, 1.0e-9f, 0.01f, 0.5f, 1.0f, 10.0f, 1000.0f })
        EXPECT_EQ (curve.getGain (level), 1.0f) << level;
}

TEST (CompressorCurve, DerivedFields)
{
    const auto curve = makeCurve (10.0f, 2.0f, -20.0f);
    EXPECT_FLOAT_EQ (curve.slope, 0.5f);
    // -(1 - slope) / (2 * knee) = -0.5 / 20. The factor applies to the square of the distance from
    // the knee's start, so after 10 dB the loss is 2.5 dB, just what ratio 2 takes 5 dB above the
    // threshold.
    EXPECT_FLOAT_EQ (curve.kneeCoefficient, -0.025f);
    EXPECT_FLOAT_EQ (curve.rangeEnd, 180.0f);
    EXPECT_FLOAT_EQ (curve.effectiveKnee, 10.0f);
    EXPECT_NEAR (curve.kneeStartLevel, dbToGain (-25.0f), 1.0e-6f);

    // The knee is limited to the span between threshold and range end.
    const auto narrow = makeCurve (30.0f, 2.0f, -20.0f, 1.0f, 10.0f);
    // 10 / 0.5 = 20 dB above the threshold, which leaves only 20 dB for the requested knee of 30.
    EXPECT_FLOAT_EQ (narrow.rangeEnd, 0.0f);
    EXPECT_FLOAT_EQ (narrow.effectiveKnee, 20.0f);
}

TEST (CompressorCurve, EvaluateWorkedExamples)
{
    for (const auto& p : curvePoints)
    {
        const auto curve = makeCurve (p.knee, p.ratio, p.threshold, 1.0f, p.range);
        EXPECT_NEAR (curve.evaluate (p.inputDb), p.expectedOutputDb, 1.0e-4f) << p.why;
    }
}

TEST (CompressorCurve, GainMatchesTheCurveWithinHalfAPercent)
{
    for (const auto& p : curvePoints)
    {
        if (p.inputDb > 100.0f)
            continue; // beyond the float range of a linear level
        const auto curve = makeCurve (p.knee, p.ratio, p.threshold, 1.0f, p.range);
        // The curve yields output levels, so the gain is output minus input: -10 in and -17.5 out
        // is -7.5 dB, a factor of 0.42.
        const float expected = dbToGain (p.expectedOutputDb - p.inputDb);
        EXPECT_NEAR (curve.getGain (dbToGain (p.inputDb)), expected, expected * 0.005f) << p.why;
    }
}

TEST (CompressorCurve, FullRangeIsExactlyReachedFarAboveTheRangeEnd)
{
    // Ratio 4 from -20 dB: the 100 dB range is reached at -20 + 133.3 dB.
    const auto curve = makeCurve (0.0f, 4.0f, -20.0f);
    EXPECT_NEAR (curve.rangeEnd, -20.0f + 400.0f / 3.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (curve.evaluate (140.0f) - 140.0f, -100.0f);
    EXPECT_FLOAT_EQ (curve.evaluate (500.0f) - 500.0f, -100.0f);
}

TEST (CompressorCurve, ContinuousAndMonotonicAcrossBothKnees)
{
    // The range ends at -30 + 20 / (2 / 3) = 0 dB, so the knees span -36 to -24 and -6 to 6, and
    // the sweep crosses both.
    const auto curve = makeCurve (12.0f, 3.0f, -30.0f, 1.0f, 20.0f);
    float previous = curve.evaluate (-36.0f);
    for (float x = -35.99f; x < 40.0f; x += 0.01f)
    {
        const float y = curve.evaluate (x);
        EXPECT_GE (y, previous - 1.0e-4f) << x;
        EXPECT_LT (y - previous, 0.0101f + 1.0e-4f) << x; // slope never above 1
        previous = y;
    }
}

TEST (CompressorCurve, DepthMixesTheLinearGainWithUnity)
{
    // Ratio 2, hard knee, threshold -20: -8 dB in is 6.02 dB over the curve, a gain of 0.5.
    const float level = dbToGain (-20.0f + 2.0f * 20.0f * std::log10 (2.0f));
    const auto full = makeCurve (0.0f, 2.0f, -20.0f, 1.0f);
    const auto half = makeCurve (0.0f, 2.0f, -20.0f, 0.5f);
    const auto none = makeCurve (0.0f, 2.0f, -20.0f, 0.0f);
    EXPECT_NEAR (full.getGain (level), 0.5f, 0.5f * 0.005f);
    // The mix is linear: 0.5 * 0.5 + 0.5 * 1 = 0.75. Halving the decibels would give 0.71 instead.
    EXPECT_NEAR (half.getGain (level), 0.75f, 0.75f * 0.005f);
    EXPECT_EQ (none.getGain (level), 1.0f);
}

TEST (CompressorCurve, UpwardExample)
{
    CompressorCurve curve;
    // An upward curve is a downward one with a constant lift. The threshold moves down by 12 / 0.5
    // = 24 dB to -44, the offset adds 12 dB, and the reduction has cancelled it by -20 dB. At -32
    // dB, 12 dB above -44, half the lift is left.
    curve.setUpward (0.0f, 2.0f, -20.0f, 1.0f, 12.0f, 0.0f);
    EXPECT_FLOAT_EQ (curve.threshold, -44.0f);
    EXPECT_FLOAT_EQ (curve.offset, 12.0f);
    EXPECT_FLOAT_EQ (curve.rangeEnd, -20.0f);

    const struct
    {
        float inputDb, boostDb;
    } points[] = { { -60.0f, 12.0f }, { -32.0f, 6.0f }, { -10.0f, 0.0f } };

    for (const auto& p : points)
    {
        const float expected = dbToGain (p.boostDb);
        EXPECT_NEAR (curve.getGain (dbToGain (p.inputDb)), expected, expected * 0.005f) << p.inputDb;
    }

    // Silence is evaluated as -160 dB and gets the full boost.
    EXPECT_NEAR (curve.getGain (0.0f), dbToGain (12.0f), dbToGain (12.0f) * 0.005f);
}

TEST (CompressorCurve, UpwardAtRatioNearOneIsThePlainCurveAndThresholdIsCapped)
{
    CompressorCurve plain;
    // At this ratio the threshold would have to move down by about 12000 dB, so it stays where it
    // is and no offset is added.
    plain.setUpward (0.0f, 1.001f, -20.0f, 1.0f, 12.0f, 0.0f);
    EXPECT_FLOAT_EQ (plain.threshold, -20.0f);
    EXPECT_FLOAT_EQ (plain.offset, 0.0f);

    CompressorCurve capped;
    // 60 - 24 would be 36 dB, which is held at 30.
    capped.setUpward (0.0f, 2.0f, 60.0f, 1.0f, 12.0f, 0.0f);
    EXPECT_FLOAT_EQ (capped.threshold, 30.0f);
}

TEST (CompressorCurve, UnchangedParametersDoNotRecompute)
{
    auto curve = makeCurve (6.0f, 3.0f, -18.0f);
    // A marker value: it survives only if setParameters returns early, and the next call shows
    // that a change of threshold alone derives every field again, slope included.
    curve.slope = 123.0f; // would be overwritten by an update
    EXPECT_FALSE (curve.setParameters (6.0f, 3.0f, -18.0f, 1.0f, 100.0f, 0.0f));
    EXPECT_EQ (curve.slope, 123.0f);
    EXPECT_TRUE (curve.setParameters (6.0f, 3.0f, -18.5f, 1.0f, 100.0f, 0.0f));
    EXPECT_FLOAT_EQ (curve.slope, 1.0f / 3.0f);
}

TEST (CompressorCurve, RatiosAtOrBelowOneDoNotCompress)
{
    // Zero and negative ratios are included since 1 / ratio would be undefined or negative there.
    // The levels run from -60 to +12 dB, on both sides of the threshold.
    for (float ratio : { -2.0f, 0.0f, 0.5f, 1.0f })
    {
        const auto curve = makeCurve (10.0f, ratio, -40.0f);
        EXPECT_EQ (curve.slope, 1.0f) << ratio;
        for (float level : { 0.001f, 0.1f, 1.0f, 4.0f })
            EXPECT_NEAR (curve.getGain (level), 1.0f, 1.0e-6f) << ratio << " " << level;
    }
}

TEST (CompressorCurve, NegativeKneeIsAHardKnee)
{
    const auto curve = makeCurve (-6.0f, 4.0f, -20.0f);
    EXPECT_EQ (curve.effectiveKnee, 0.0f);
    // With no knee the coefficient must be plain zero, as its formula would divide by the knee
    // width.
    EXPECT_EQ (curve.kneeCoefficient, 0.0f);
    EXPECT_NEAR (curve.evaluate (-10.0f), -17.5f, 1.0e-4f);
}
