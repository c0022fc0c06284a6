// Band layout from the unordered crossover slots, and the host response curve.
#include <bandeon/BandeonProcessor.h>

#include <gtest/gtest.h>

namespace
{
// Checks how the processor turns independently switched crossover slots into a list of adjoining
// bands, and how the host's response curve is read from that list. A test switches slots on and
// moves them through the fixture, then queries ranks, slots and band edges; no audio is rendered.
// Ranks count the enabled slots from 1 upwards in frequency while slots and bands count from 0, so
// the crossover of rank 1 separates band 0 from band 1. Each test gets a fresh fixture, and with
// it a processor at its default parameters.
struct LayoutFixture : ::testing::Test
{
    BandeonProcessor processor;

    void enable (int slot, bool on = true) { processor.getCrossoverEnable (slot)->setStepIndex (on ? 1 : 0); }
    // Steps are 1 Hz apart and start at 30 Hz, so a wanted frequency f is step f - 30: step 7970
    // gives 8000 Hz.
    void setFrequencyStep (int slot, int step) { processor.getCrossoverFrequency (slot)->setStepIndex ((juce::uint16) step); }
    // Only the rate and block size are stored here; the layout queries work without prepareToPlay.
    void prepare (double rate) { processor.setRateAndBufferSizeDetails (rate, 512); }
};
} // namespace

TEST_F (LayoutFixture, OneBandWhenEveryCrossoverIsOff)
{
    EXPECT_EQ (processor.getNumBands(), 1);
    EXPECT_EQ (processor.getBandLowerFrequency (0), 0.0f);

    // Before the host sets a rate the top edge is the top of the crossover range.
    EXPECT_EQ (processor.getBandUpperFrequency (0), 15000.0f);

    // The top edge is half the rate but at least 15000 Hz: 44100 gives 22050, while 22050 would
    // give 11025 and is held at 15000.
    const std::pair<double, float> rates[] = { { 44100.0, 22050.0f }, { 48000.0, 24000.0f }, { 22050.0, 15000.0f }, { 192000.0, 96000.0f } };
    for (const auto& [rate, top] : rates)
    {
        prepare (rate);
        EXPECT_EQ (processor.getBandUpperFrequency (0), top) << rate;
    }
}

TEST_F (LayoutFixture, EnabledSlotsSortedByFrequency)
{
    prepare (48000.0);
    enable (4); // 5000 Hz
    enable (1); // 2000 Hz

    EXPECT_EQ (processor.getNumBands(), 3);
    EXPECT_EQ (processor.getCrossoverRank (1), 1);
    EXPECT_EQ (processor.getCrossoverRank (4), 2);
    // A slot that is switched off has no rank, which is reported as -1.
    EXPECT_EQ (processor.getCrossoverRank (0), -1);
    EXPECT_EQ (processor.getCrossoverSlotForRank (1), 1);
    EXPECT_EQ (processor.getCrossoverSlotForRank (2), 4);
    EXPECT_EQ (processor.getCrossoverSlotForRank (3), -1);

    const float edges[][2] = { { 0.0f, 2000.0f }, { 2000.0f, 5000.0f }, { 5000.0f, 24000.0f } };
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_EQ (processor.getBandLowerFrequency (b), edges[b][0]) << b;
        EXPECT_EQ (processor.getBandUpperFrequency (b), edges[b][1]) << b;
    }

    // Dragging slot 1 past slot 4 swaps their places without touching the bands' records.
    setFrequencyStep (1, 8000 - 30);
    // Slot 4 at 5000 Hz now lies below slot 1 at 8000 Hz, so the two ranks change places and the
    // band edges follow.
    EXPECT_EQ (processor.getCrossoverRank (4), 1);
    EXPECT_EQ (processor.getCrossoverRank (1), 2);
    EXPECT_EQ (processor.getBandUpperFrequency (0), 5000.0f);
    EXPECT_EQ (processor.getBandUpperFrequency (1), 8000.0f);
}

TEST_F (LayoutFixture, ArgumentsOutsideTheSlots)
{
    enable (0);
    // Slot -1 yields rank 0, not the -1 that a slot past the end yields; the two ends of the range
    // differ.
    EXPECT_EQ (processor.getCrossoverRank (-1), 0);
    EXPECT_EQ (processor.getCrossoverRank (11), -1);
    EXPECT_EQ (processor.getCrossoverSlotForRank (0), -1);
    EXPECT_EQ (processor.getCrossoverSlotForRank (12), -1);
    EXPECT_EQ (processor.getCrossoverSlotForRank (-3), -1);

    // Band positions beyond the top band end where the top band ends.
    EXPECT_EQ (processor.getBandUpperFrequency (5), 15000.0f);
    // The lower edge does not continue from the top band in the same way: outside the layout it is
    // 0 on both sides.
    EXPECT_EQ (processor.getBandLowerFrequency (5), 0.0f);
    EXPECT_EQ (processor.getBandLowerFrequency (-1), 0.0f);
}

TEST_F (LayoutFixture, EqualFrequenciesPutTheHigherSlotFirst)
{
    enable (2);
    enable (5);
    setFrequencyStep (2, 1500);
    setFrequencyStep (5, 1500);
    // Both slots sit at 1530 Hz, so only the tie rule decides the order. Rank and slot lookup must
    // apply the same rule, or they would stop being inverses of each other.
    EXPECT_EQ (processor.getCrossoverRank (5), 1);
    EXPECT_EQ (processor.getCrossoverRank (2), 2);
    EXPECT_EQ (processor.getCrossoverSlotForRank (1), 5);
    EXPECT_EQ (processor.getCrossoverSlotForRank (2), 2);
}

TEST_F (LayoutFixture, AllElevenCrossoversGiveTwelveContiguousBands)
{
    prepare (96000.0);
    // Enabled in a scrambled order with descending frequencies by slot.
    for (int slot : { 7, 0, 10, 3, 5, 1, 9, 2, 8, 4, 6 })
    {
        enable (slot);
        // Slot 0 lands at 12030 Hz and slot 10 at 2030 Hz, so rank 1 belongs to slot 10 and rank
        // 11 to slot 0.
        setFrequencyStep (slot, 12000 - 1000 * slot);
    }
    ASSERT_EQ (processor.getNumBands(), 12);
    for (int rank = 1; rank <= 11; ++rank)
        EXPECT_EQ (processor.getCrossoverSlotForRank (rank), 11 - rank);

    EXPECT_EQ (processor.getBandLowerFrequency (0), 0.0f);
    // Stops at band 10 because band 11 has no upper neighbour; its edge is half the rate, checked
    // below.
    for (int b = 0; b < 11; ++b)
    {
        EXPECT_EQ (processor.getBandUpperFrequency (b), processor.getBandLowerFrequency (b + 1));
        EXPECT_LT (processor.getBandLowerFrequency (b), processor.getBandUpperFrequency (b));
    }
    EXPECT_EQ (processor.getBandUpperFrequency (11), 48000.0f);
}

TEST_F (LayoutFixture, ResponseCurveFollowsTheMakeupOfTheBandHoldingTheFrequency)
{
    prepare (48000.0);
    enable (1); // 2000 Hz
    enable (4); // 5000 Hz
    processor.getBand (0).makeup->setRealValue (-6.0f);
    processor.getBand (1).makeup->setRealValue (4.5f);
    processor.getBand (2).makeup->setRealValue (20.0f);

    const auto curve = processor.getResponseCurve (juce::AudioProcessor::CurveData::Type::EQ);
    ASSERT_TRUE (curve.curve != nullptr);
    EXPECT_EQ (curve.xRange, juce::Range<float> (20.0f, 20000.0f));
    EXPECT_EQ (curve.yRange, juce::Range<float> (-45.0f, 25.0f));
    EXPECT_TRUE (curve.xMeterID.isEmpty());
    EXPECT_TRUE (curve.yMeterID.isEmpty());

    // An edge belongs to the band above it: 1999 Hz still reads band 0, 2000 Hz already band 1.
    // 30000 Hz lies beyond the top edge of 24000 Hz and reads 0 dB.
    const std::pair<float, float> points[] = { { 20.0f, -6.0f }, { 1999.0f, -6.0f }, { 2000.0f, 4.5f }, { 4999.0f, 4.5f }, { 5000.0f, 20.0f }, { 19000.0f, 20.0f }, { 30000.0f, 0.0f } };
    for (const auto& [frequency, gain] : points)
        EXPECT_FLOAT_EQ (curve.curve (frequency), gain) << frequency << " Hz";

    // The function reads the parameters when called, not when made.
    processor.getBand (1).enable->setStepIndex (0);
    // A disabled band reads 0 dB in place of its 4.5 dB makeup, while its neighbours keep theirs.
    EXPECT_FLOAT_EQ (curve.curve (3000.0f), 0.0f);
    EXPECT_FLOAT_EQ (curve.curve (100.0f), -6.0f);

    processor.getBand (0).makeup->setRealValue (-40.0f);
    EXPECT_FLOAT_EQ (curve.curve (100.0f), -40.0f);

    processor.getBypass()->setStepIndex (1);
    for (const auto& [frequency, gain] : points)
        EXPECT_FLOAT_EQ (curve.curve (frequency), 0.0f) << frequency << " Hz";
}

TEST_F (LayoutFixture, ResponseCurveRangesAndOtherTypes)
{
    using Type = juce::AudioProcessor::CurveData::Type;

    auto before = processor.getResponseCurve (Type::EQ);
    EXPECT_EQ (before.xRange, juce::Range<float> (20.0f, 20.0f));

    // The curve ends at half the rate but no higher than 20000 Hz: 96000 is capped, 32000 gives
    // 16000.
    const std::pair<double, float> ends[] = { { 96000.0, 20000.0f }, { 32000.0, 16000.0f }, { 22050.0, 11025.0f } };
    for (const auto& [rate, end] : ends)
    {
        prepare (rate);
        EXPECT_EQ (processor.getResponseCurve (Type::EQ).xRange.getEnd(), end) << rate;
    }

    for (auto type : { Type::Dynamics, Type::GainReduction, Type::Unknown })
    {
        const auto data = processor.getResponseCurve (type);
        EXPECT_TRUE (data.curve == nullptr);
        EXPECT_TRUE (data.xRange.isEmpty() && data.xRange.getStart() == 0.0f);
        EXPECT_TRUE (data.yRange.isEmpty() && data.yRange.getStart() == 0.0f);
    }
}
