/*
 * Tests the rules that set a single parameter at random, on small parameters made for the purpose.
 * Fixed seeds make the runs repeatable; hard limits are checked on each draw, while averages and
 * odds are checked over thousands of draws with some tolerance. The returned normalised value and
 * the step left in the parameter are both looked at.
 */
#include <bassoria/PatchRandomizerRules.h>

#include <gtest/gtest.h>

#include <memory>

using namespace PatchRandomizerRules;

namespace
{
// 101 steps over 0 to 100 make the step equal to the percentage, and one step is 0.01 of the
// normalised range.
std::unique_ptr<PluginParameter> percent (float defaultValue = 50.0f)
{
    return std::make_unique<PluginParameter> ("Level", "Level", "%", 101, 0.0f, 100.0f, defaultValue);
}

// 201 steps from -100 to 100, so step 100 is the real value 0.
std::unique_ptr<PluginParameter> pan()
{
    return std::make_unique<PluginParameter> ("Pan", "Pan", "%", 201, -100.0f, 100.0f, 0.0f);
}

std::unique_ptr<PluginParameter> toggle()
{
    return std::make_unique<PluginParameter> ("On", "On", "", 2, 0.0f, 1.0f, 0.0f);
}
} // namespace

TEST (PatchRandomizerRules, DoItFalseGivesTheDefault)
{
    CDSP::NoiseGenerator random (3);
    auto p = percent (30.0f);
    p->setStepIndex (90);

    for (int mode : { uniformMode, gaussianMode, shapedMode })
    {
        // Set again for each mode, because the previous pass left the default behind and a mode
        // that did nothing would then pass.
        p->setStepIndex (90);
        randomizeParameter (random, p.get(), false, 0.9f, 0.5f, mode);
        EXPECT_EQ (p->getStepIndex(), 30) << "mode " << mode;
    }
}

TEST (PatchRandomizerRules, UniformAndGaussianStayInsideTheBoundsAndLowWins)
{
    CDSP::NoiseGenerator random (11);
    auto p = percent();

    for (int mode : { uniformMode, gaussianMode })
    {
        for (int i = 0; i < 2000; ++i)
        {
            // The wide spread of 3 pushes many draws against the bounds. 0.2 and 0.7 fall exactly
            // on steps 20 and 70, so rounding to a step can't carry a value past them and the
            // tolerance just covers float error.
            const float v = randomizeParameter (random, p.get(), true, 0.5f, 3.0f, mode, 0.2f, 0.7f);
            ASSERT_GE (v, 0.2f - 1e-6f);
            ASSERT_LE (v, 0.7f + 1e-6f);
        }

        // Crossed bounds: the low bound wins.
        randomizeParameter (random, p.get(), true, 0.5f, 0.1f, mode, 0.8f, 0.3f);
        EXPECT_EQ (p->getStepIndex(), 80) << "mode " << mode;
    }
}

TEST (PatchRandomizerRules, AroundDefaultCentresOnTheDefaultPlusOffset)
{
    CDSP::NoiseGenerator random (5);
    auto p = percent (50.0f);

    struct Case
    {
        float offset, width;
    };

    for (const auto& c : { Case { 0.0f, 0.1f }, Case { -0.25f, 0.1f }, Case { 0.1f, 0.3f } })
    {
        double sum = 0.0;
        float lowest = 1.0f, highest = 0.0f;
        const int draws = 4000;

        for (int i = 0; i < draws; ++i)
        {
            const float v = randomizeAroundDefault (random, p.get(), true, 0.0f, c.width, c.offset, c.width);
            sum += v;
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);
        }

        // The expected averages are 0.5, 0.25 and 0.6 for the three cases. The range checks below
        // show that the draws stay within 0 to 1 once the offset is added.
        EXPECT_NEAR (sum / draws, 0.5 + c.offset, 0.05) << "offset " << c.offset;
        EXPECT_LT (lowest, highest) << "the draws spread";
        EXPECT_GE (lowest, 0.0f);
        EXPECT_LE (highest, 1.0f);
    }
}

TEST (PatchRandomizerRules, BetweenTwoRealValuesOfOneStepAlwaysGivesThatStep)
{
    CDSP::NoiseGenerator random (9);
    auto p = pan();

    for (int i = 0; i < 500; ++i)
    {
        // Starts from a different step each time, so the result can't depend on where the
        // parameter stood before.
        p->setStepIndex ((juce::uint16) (i % 201));
        // The steps of this parameter are 1 apart, so real values from 0 to 0.1 all round to 0,
        // which is step 100.
        randomizeBetween (random, p.get(), 0.0f, 0.1f);
        ASSERT_EQ (p->getStepIndex(), 100);
    }

    // A wide span covers it evenly.
    double sum = 0.0;
    for (int i = 0; i < 4000; ++i)
        sum += randomizeBetween (random, p.get(), -50.0f, 100.0f);
    // The middle of -50 and 100 is 25, which is (25 + 100) / 200 = 0.625 as a normalised value.
    EXPECT_NEAR (sum / 4000.0, p->getNormalisedValueForRealValue (25.0f), 0.02);
}

TEST (PatchRandomizerRules, BooleanAndShortTimeFollowTheirOdds)
{
    CDSP::NoiseGenerator random (21);
    auto t = toggle();

    int on = 0;
    for (int i = 0; i < 10000; ++i)
        on += randomizeBoolean (random, t.get(), 0.0f, 0.3f, 0.9f) ? 1 : 0;
    // At 0 the first of the two odds applies, and at 1 the second. 10000 draws at 0.3 scatter by
    // about 46 around 3000, so a margin of 200 leaves ample room.
    EXPECT_NEAR (on, 3000, 200);

    on = 0;
    for (int i = 0; i < 10000; ++i)
        on += randomizeBoolean (random, t.get(), 1.0f, 0.3f, 0.9f) ? 1 : 0;
    EXPECT_NEAR (on, 9000, 200);

    auto time = std::make_unique<PluginParameter> ("T", "T", "ms", 200, 1.0f, 200.0f, 15.0f);
    int minimum = 0;
    for (int i = 0; i < 4000; ++i)
    {
        // At most 0.1 before the value is taken to its nearest step.
        const float v = randomizeShortTime (random, time.get());
        // With 200 steps, neighbours are 1/199 apart and rounding adds at most half of that. A
        // draw of 0.1 is step 19.9, which becomes step 20 and reads back as about 0.1005.
        ASSERT_LE (v, 0.1f + 0.5f / 199.0f + 1e-6f);
        minimum += time->getStepIndex() == 0 ? 1 : 0;
    }
    // About half of the draws must end at the shortest time.
    EXPECT_NEAR (minimum, 2000, 200);
}

TEST (PatchRandomizerRules, ResetAndMinimumAndNullParameters)
{
    CDSP::NoiseGenerator random (1);
    auto p = percent (40.0f);
    p->setStepIndex (99);
    resetParameterToDefaultValue (p.get());
    EXPECT_EQ (p->getStepIndex(), 40);
    setParameterToMinimum (p.get());
    EXPECT_EQ (p->getStepIndex(), 0);

    // Null parameters are ignored and leave the generator as it was.
    const auto seed = random.getSeed();
    randomizeParameter (random, nullptr, true, 0.5f, 0.2f, shapedMode);
    randomizeBoolean (random, nullptr, 0.0f, 0.5f, 0.5f);
    randomizeShortTime (random, nullptr);
    resetParameterToDefaultValue (nullptr);
    setParameterToMinimum (nullptr);
    // A skipped parameter must not use up a random number, or the draws for the parameters after
    // it would shift.
    EXPECT_EQ (random.getSeed(), seed);
}
