// The band layout edits on a processor alone, at 48 kHz: splitting (where it is
// allowed and where the new crossover lands), the band settings moving with a
// split and a merge, the selection and the audition following, merges of slots
// that automation already switched off, and what the host and the undo history
// see of one edit.
#include <bandeon/BandeonProcessor.h>

#include <core/state/PluginState.h>

#include "BandLayoutTestSupport.h"

#include <common/SteppedUndoClock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
// The crossover parameter's step nearest to a frequency, worked out from its
// definition: 14971 steps from 30 Hz to 15 kHz, 1 Hz apart.
float nearestCrossoverStepHz (float hz)
{
    // Steps are 1 Hz apart from 30 Hz, so rounding the offset finds the nearest one: 282.8427 - 30
    // = 252.8427 rounds to 253, which gives 283 Hz. There is no clamp, so the input has to lie
    // within the parameter's range.
    return 30.0f + std::round (hz - 30.0f);
}

struct LayoutFixture
{
    // Only the rate and block size are set. The layout tests process no audio; they look at
    // parameters alone.
    LayoutFixture() { processor.setRateAndBufferSizeDetails (48000.0, 512); }

    void setCrossovers (std::initializer_list<float> frequencies) { krtest::setCrossovers (processor, frequencies); }
    void markBands() { krtest::markBands (processor); }

    /** Every parameter's step, in the processor's order. */
    std::vector<int> allSteps()
    {
        std::vector<int> steps;
        // The cast to a reference throws if a parameter is of another type, so none can drop out
        // of the list and shift the indexes that are compared with the host's.
        for (auto* parameter : processor.getParameters())
            steps.push_back (dynamic_cast<PluginParameter&> (*parameter).getStepIndex());
        return steps;
    }

    // The steps of every band block, also of those above the current band count, so a stray shift
    // among unused blocks is noticed too.
    std::vector<int> blockSteps()
    {
        std::vector<int> steps;
        for (int b = 0; b < BandeonProcessor::numBands; ++b)
            processor.getBand (b).forEachInBlockOrder ([&] (PluginParameter* p) { steps.push_back (p->getStepIndex()); });
        return steps;
    }

    // Means something only after markBands(), because it subtracts the 100 that markBands() adds
    // to each band's number.
    int makeupMark (int band) { return krtest::makeupMark (processor, band); }
    int selected() { return processor.getSelectedBand()->getStepIndex(); }
    int bands() { return processor.getNumBands(); }

    // Has to stay declared before layout, whose initialiser calls into it.
    BandeonProcessor processor;
    BandLayout& layout = processor.getBandLayout();
};

// The host's view of the processor's parameters: value changes and gestures by index.
struct HostLog : juce::AudioProcessorListener
{
    explicit HostLog (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~HostLog() override { processor.removeListener (this); }

    // Counts calls instead of storing values, so a parameter written twice in one edit shows up as
    // 2.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changed[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begin and end share one counter, so a complete gesture adds 2. The tests only compare it
    // with zero.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    juce::AudioProcessor& processor;
    std::map<int, int> changed;
    int gestures = 0;
};
} // namespace

//==============================================================================
TEST (BandLayout, TwelveBandsCannotSplitAndInsertNothing)
{
    LayoutFixture f;
    f.setCrossovers ({ 100, 200, 400, 800, 1600, 3200, 6400, 8000, 10000, 12000, 14000 });
    f.layout.selectBand (5);

    ASSERT_EQ (f.bands(), 12);
    // Band 5 spans 1600 to 3200 Hz, a full octave and wide enough to split, so the -1 comes from
    // the band count and not from the width.
    EXPECT_EQ (f.layout.getSplitFrequency (f.layout.getSelectedBand()), -1.0f);

    f.markBands();
    EXPECT_EQ (f.layout.splitBand (f.layout.getSelectedBand()), -1);
    // 5000 Hz lies between the crossovers at 3200 and 6400 Hz, so no existing step is hit and
    // again only the full count refuses it.
    EXPECT_EQ (f.layout.splitBandAt (5000.0f), -1);
    EXPECT_EQ (f.bands(), 12);
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ (f.makeupMark (b), b) << "band " << b;
    EXPECT_EQ (f.selected(), 5);
}

TEST (BandLayout, SplitFrequencyByBandWidth)
{
    struct Row
    {
        std::initializer_list<float> crossovers;
        int band;
        float expectedHz; // -1: no split
        const char* why;
    };
    // Half an octave is a ratio of about 1.414: 250 / 200 = 1.25 is below it, 284 / 200 = 1.42
    // just above, with its centre at sqrt (200 * 284) = 238.33 Hz. At the ends the clamp to 30
    // Hz..15 kHz decides: sqrt (15000 * 22000) is about 18166 Hz and clamps to 15000, while sqrt
    // (20 * 30) is about 24.5 Hz and clamps to 30. Both land on an edge the band already has.
    const Row rows[] = {
        { { 200, 250 }, 1, -1.0f, "200..250 Hz is narrower than half an octave" },
        { { 200, 400 }, 1, 282.8427f, "200..400 Hz splits at its geometric centre" },
        { { 200, 284 }, 1, 238.33f, "just over half an octave still splits" },
        { { 1000 }, 0, std::sqrt (20.0f * 1000.0f), "the lowest band starts at the graph's 20 Hz" },
        { { 15000 }, 1, -1.0f, "a top band from 15 kHz: its centre clamps onto its own lower edge" },
        { { 10000 }, 1, std::sqrt (10000.0f * 22000.0f), "the top band ends at the graph's 22 kHz" },
        { { 31 }, 0, std::sqrt (20.0f * 31.0f), "20..31 Hz splits; the crossover then clamps to 30 Hz" },
        { { 30 }, 0, -1.0f, "20..30 Hz: its centre clamps onto the band's upper edge" },
    };

    for (const auto& row : rows)
    {
        LayoutFixture f;
        f.setCrossovers (row.crossovers);
        f.processor.getSelectedBand()->setStepIndex ((juce::uint16) row.band);
        ASSERT_EQ (f.layout.getSelectedBand(), row.band) << row.why;
        // The -1 is a marker and is compared exactly. A real frequency may be off by a thousandth,
        // about 0.24 Hz at 238.33 Hz. For the 31 Hz row that is the centre before clamping, about
        // 24.9 Hz.
        if (row.expectedHz < 0.0f)
            EXPECT_EQ (f.layout.getSplitFrequency (row.band), -1.0f) << row.why;
        else
            EXPECT_NEAR (f.layout.getSplitFrequency (row.band), row.expectedHz, row.expectedHz * 1e-3f) << row.why;
    }

    // Two crossovers make bands 0 to 2, so 3 is the first index past the end.
    LayoutFixture f;
    f.setCrossovers ({ 200, 400 });
    for (int band : { -1, 3, 12 })
        EXPECT_EQ (f.layout.getSplitFrequency (band), -1.0f) << "band " << band << " does not exist";
}

TEST (BandLayout, SplitLandsOnTheNearestStepAndSelectsTheNewBand)
{
    LayoutFixture f;
    f.setCrossovers ({ 200, 400 });
    f.layout.selectBand (1);
    // Band 1 (200 to 400 Hz) becomes bands 1 and 2; the return value is the index of the upper
    // half.
    EXPECT_EQ (f.layout.splitBand (f.layout.getSelectedBand()), 2);

    ASSERT_EQ (f.bands(), 4);
    EXPECT_EQ (f.processor.getCrossoverEnable (2)->getStepIndex(), 1) << "the first free slot";
    EXPECT_NEAR (f.processor.getCrossoverFrequency (2)->getRealValue(), nearestCrossoverStepHz (282.8427f), 0.01f);
    // The literal repeats the expectation without the helper, so a mistake in the helper's
    // rounding cannot hide one in the processor.
    EXPECT_NEAR (f.processor.getCrossoverFrequency (2)->getRealValue(), 283.0f, 0.01f);
    // Ranks go by frequency and count from 1: 200, 283, 400 Hz puts slot 2 second, although it is
    // the last slot in use.
    EXPECT_EQ (f.processor.getCrossoverRank (2), 2);
    EXPECT_EQ (f.selected(), 2) << "the upper half is the new band";
}

TEST (BandLayout, SplittingBandTwoOfFourShiftsTheBlocksUp)
{
    LayoutFixture f;
    f.setCrossovers ({ 100, 1000, 8000 });
    f.markBands();
    f.layout.selectBand (2);
    EXPECT_EQ (f.layout.splitBand (2), 3);

    ASSERT_EQ (f.bands(), 5);
    EXPECT_EQ (f.processor.getCrossoverRank (3), 3) << "the new crossover in slot 3 ranks third";
    // Both halves carry the settings of old band 2, and old band 3 moves up to position 4. The
    // blocks have to move along with the new crossover, or the top band would play with its
    // neighbour's settings.
    const int expected[] = { 0, 1, 2, 2, 3 };
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (f.makeupMark (b), expected[b]) << "band " << b << " holds the settings of old band " << expected[b];
    EXPECT_EQ (f.selected(), 3);
}

TEST (BandLayout, MergeMovesTheBlocksDownAndKeepsTheSelectionOnItsSettings)
{
    struct Row
    {
        int selectedBefore;
        int selectedAfter;
        const char* why;
    };
    // Crossover slot 1 (1000 Hz) separates bands 1 and 2 of 4.
    const Row rows[] = {
        { 2, 1, "the upper of the merged bands selected: the merged band" },
        { 1, 1, "the lower of the merged bands stays selected" },
        { 3, 2, "a band above moves down with its settings" },
        { 0, 0, "a band below is untouched" },
    };

    for (const auto& row : rows)
    {
        LayoutFixture f;
        f.setCrossovers ({ 100, 1000, 8000 });
        f.markBands();
        f.processor.getSelectedBand()->setStepIndex ((juce::uint16) row.selectedBefore);
        // The argument is a crossover slot, not a band. The frequencies were set in ascending
        // order, so slot 1 is also the border between bands 1 and 2.
        EXPECT_TRUE (f.layout.mergeBandsAt (1)) << row.why;

        ASSERT_EQ (f.bands(), 3) << row.why;
        EXPECT_EQ (f.processor.getCrossoverEnable (1)->getStepIndex(), 0);
        // The merged band keeps the lower band's settings, those of old band 2 are dropped, and
        // old band 3 moves down to position 2.
        const int expected[] = { 0, 1, 3 };
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (f.makeupMark (b), expected[b]) << row.why << ", band " << b;
        EXPECT_EQ (f.makeupMark (3), 3) << "the top block keeps its old values";
        EXPECT_EQ (f.selected(), row.selectedAfter) << row.why;
    }
}

TEST (BandLayout, RemovingADisabledSlotChangesNoBand)
{
    LayoutFixture f;
    f.setCrossovers ({ 100, 1000, 8000 });
    f.markBands();
    f.processor.getSelectedBand()->setStepIndex (2);

    // Automation switched slot 1 off first; a late merge request must not
    // shift the blocks again.
    f.processor.getCrossoverEnable (1)->setStepIndex (0);
    // Taken after the switch-off, so the comparison below sees only what the merge requests do.
    const auto before = f.blockSteps();

    // Slot 1 was just switched off and slot 5 was never on; -1 and 11 are the indexes just outside
    // the eleven slots that twelve bands need.
    for (int slot : { 1, 5, -1, 11 })
        EXPECT_FALSE (f.layout.mergeBandsAt (slot)) << "slot " << slot;

    EXPECT_EQ (f.blockSteps(), before);
    EXPECT_EQ (f.processor.getCrossoverEnable (1)->getStepIndex(), 0) << "not switched back on";
    EXPECT_EQ (f.bands(), 3);
    EXPECT_EQ (f.selected(), 2);
}

TEST (BandLayout, AuditionFollowsTheSelection)
{
    LayoutFixture f;
    f.setCrossovers ({ 100, 200, 400, 800, 1600, 3200 });
    f.processor.getSelectedBand()->setStepIndex (3);
    // The audition step is the band number plus one, with 0 for off, so 4 means the selected band
    // 3.
    f.processor.getAudition()->setStepIndex (4);

    EXPECT_TRUE (f.layout.selectBand (5));
    EXPECT_EQ (f.selected(), 5);
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 6);

    // Six crossovers make bands 0 to 6, so 40 clamps to 6. The result is true because the
    // selection still moves from 5 to 6.
    EXPECT_TRUE (f.layout.selectBand (40));
    EXPECT_EQ (f.selected(), 6) << "clamped to the last band";
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 7);
    EXPECT_FALSE (f.layout.selectBand (6)) << "already selected";

    f.processor.getAudition()->setStepIndex (0);
    f.layout.selectBand (2);
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 0) << "audition off stays off";
}

TEST (BandLayout, InsertingOnAnEnabledCrossoverStepDoesNothing)
{
    LayoutFixture f;
    f.setCrossovers ({ 15000 });
    f.markBands();

    EXPECT_EQ (f.layout.splitBandAt (18000.0f), -1); // clamps to 15 kHz
    EXPECT_EQ (f.layout.splitBandAt (15000.0f), -1);
    // NaN compares false with everything, so a range check alone may let it through; it has to be
    // refused without touching a band.
    EXPECT_EQ (f.layout.splitBandAt (std::nanf ("")), -1);
    EXPECT_EQ (f.bands(), 2);
    EXPECT_EQ (f.makeupMark (1), 1);

    // 30 Hz becomes the lowest crossover, and the band above it, 30 Hz to 15 kHz, is the new band
    // 1. It uses slot 1 because slot 0 holds the 15 kHz crossover.
    EXPECT_EQ (f.layout.splitBandAt (10.0f), 1); // clamps to 30 Hz, a new step
    EXPECT_EQ (f.bands(), 3);
    EXPECT_NEAR (f.processor.getCrossoverFrequency (1)->getRealValue(), 30.0f, 1e-3f);
    EXPECT_EQ (f.selected(), 1);
}

//==============================================================================
TEST (BandLayout, AnEditTellsTheHostOfEachChangedParameterOnceAndIsOneUndoStep)
{
    struct Row
    {
        const char* what;
        bool split;
    };
    const Row rows[] = { { "splitting band 2 of 4", true }, { "merging bands 1 and 2 of 4", false } };

    for (const auto& row : rows)
    {
        LayoutFixture f;
        auto& state = f.processor.getPluginState();
        krtest::SteppedUndoClock clock (state);
        f.setCrossovers ({ 100, 1000, 8000 });
        f.markBands();
        f.processor.getSelectedBand()->setStepIndex (2);
        f.processor.getAudition()->setStepIndex (3);
        // Settles the changes made by the setup before the undo steps are counted; otherwise they
        // could be counted with the edit.
        state.processPendingChanges();
        const int stepsBefore = state.getNumUndoSteps();
        const auto before = f.allSteps();

        clock.passThePause();
        {
            // Attached only after the setup, so the log holds nothing but the edit. The inner
            // scope detaches it again before the undo below writes the parameters back.
            HostLog host (f.processor);
            if (row.split)
                ASSERT_EQ (f.layout.splitBand (2), 3) << row.what;
            else
                ASSERT_TRUE (f.layout.mergeBandsAt (1)) << row.what;

            // Independently of the code: the parameters whose steps differ now.
            const auto after = f.allSteps();
            // Each parameter that differs is expected exactly once. One that was written without
            // changing, or written twice, makes the maps differ.
            std::map<int, int> expected;
            for (size_t i = 0; i < before.size(); ++i)
                if (after[i] != before[i])
                    expected[(int) i] = 1;
            // The split moves the selection from 2 to 3 and the audition from 3 to 4; the merge
            // moves them to 1 and 2. With the crossover's switch and at least one makeup step,
            // that makes four or more.
            EXPECT_GE (expected.size(), 4u) << row.what << ": crossover, blocks, selection and audition";
            EXPECT_EQ (host.changed, expected) << row.what << ": each changed parameter is told once";
            EXPECT_EQ (host.gestures, 0) << row.what << ": written at once, as single edits, without a gesture";
        }

        state.processPendingChanges();
        EXPECT_EQ (state.getNumUndoSteps(), stepsBefore + 1) << row.what;
        ASSERT_EQ (state.undo(), 0);
        EXPECT_EQ (f.allSteps(), before) << row.what << ": one undo restores every band, crossover and the selection";
    }
}
