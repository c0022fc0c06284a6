/*
 * Checks the four-pad selector alone, for its layout, and inside a real editor, for what drops and
 * clicks do to the processor's snapshot parameters. The fixture builds a processor and then an
 * editor on it, and the tests call the drag and click handlers directly, with drag details made by
 * hand. Results are read back from the parameters and from the pads' own state. The snapshot index
 * changes within the click call, but the mix knob's move to another parameter is awaited on the
 * message loop.
 */
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/LarynthEditor.h>
#include <larynth/editor/SnapshotSelector.h>

#include <MessageLoop.h>

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

TEST (LarynthSnapshotSelector, FourPadsLayOutByAspect)
{
    // The layout runs with a null first argument, so it needs nothing from an editor.
    SnapshotSelector selector (nullptr, 4);
    struct Row
    {
        const char* what;
        int width, height, rows;
        // First and last pad pin both ends of the grid. Pad 3 also proves the spacing: in one row
        // it starts at 2 + 3 * 74 = 224, in one column at 2 + 3 * 99 = 299.
        Rect pad0, pad3;
    } rows[] = {
        // W = 2H < 8H/3: two rows of two; (W - 2) / 2 = 99, (H - 2) / 2 = 49
        { "2 x 2 at W = 2H", 200, 100, 2, { 1, 1, 99, 49 }, { 100, 50, 99, 49 } },
        // W = 3H >= 8H/3: one row; (298 / 4 = 74, 298 mod 4 = 2 -> x0 = 2)
        { "one row at W = 3H", 300, 100, 1, { 2, 1, 74, 98 }, { 224, 1, 74, 98 } },
        // H = 4W: one column; (398 / 4 = 99, 398 mod 4 = 2 -> y0 = 2)
        { "one column at H = 4W", 100, 400, 4, { 1, 2, 98, 99 }, { 1, 299, 98, 99 } },
        // the editor's 228 x 198 at u = 18: 2 x 2
        { "the editor's area", 228, 198, 2, { 1, 1, 113, 98 }, { 114, 99, 113, 98 } },
    };
    for (const auto& row : rows)
    {
        // One selector takes each size in turn, so the row count has to be worked out afresh: 2,
        // 1, 4, then 2 again.
        selector.setSize (row.width, row.height);
        EXPECT_EQ (selector.getNumRows(), row.rows) << row.what;
        EXPECT_EQ (selector.getPad (0).getBounds(), row.pad0) << row.what;
        EXPECT_EQ (selector.getPad (3).getBounds(), row.pad3) << row.what;
    }
}

class LarynthSnapshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<LarynthProcessor>();
        editor = std::make_unique<LarynthEditor> (*processor);
    }

    void TearDown() override
    {
        // The editor was built on a reference to the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    juce::DragAndDropTarget::SourceDetails dragOf (int padIndex)
    {
        auto& pad = editor->getSnapshotSelector().getPad (padIndex);
        // The pad index is the description and the pad itself the source; the position stays at
        // its default.
        return { juce::var (padIndex), &pad, {} };
    }

    std::unique_ptr<LarynthProcessor> processor;
    std::unique_ptr<LarynthEditor> editor;
};

TEST_F (LarynthSnapshotTest, DroppingPadOneOnPadThreeCopiesTheSnapshot)
{
    // Snapshot 1 gets steps unlike snapshot 3's defaults.
    for (int offset = 0; offset < LarynthProcessor::parametersPerSnapshot; ++offset)
    {
        auto* p = processor->getSnapshotParameter (0, offset);
        // Adding the offset gives neighbouring parameters different shifts, and the modulo keeps
        // the step in range: default 2 of 5 steps at offset 1 becomes 4. The jmax keeps the
        // divisor from being 0.
        p->setStepIndex ((juce::uint16) ((p->getDefaultStepIndex() + 1 + offset) % juce::jmax (1, (int) p->numSteps)));
    }
    auto& selector = editor->getSnapshotSelector();
    auto& target = selector.getPad (2);
    ASSERT_TRUE (target.isInterestedInDragSource (dragOf (0)));
    target.itemDragMove (dragOf (0));
    EXPECT_TRUE (target.isDragHover());
    target.itemDropped (dragOf (0));
    EXPECT_FALSE (target.isDragHover());

    for (int offset = 0; offset < LarynthProcessor::parametersPerSnapshot; ++offset)
        EXPECT_EQ (processor->getSnapshotParameter (2, offset)->getStepIndex(),
                   processor->getSnapshotParameter (0, offset)->getStepIndex()) << offset;
    // The copy changes neither the selection nor the index.
    EXPECT_EQ (processor->getSnapshotIndexParameter()->getStepIndex(), 0);
    EXPECT_TRUE (selector.getPad (0).isSelected());
    EXPECT_FALSE (target.isSelected());
}

TEST_F (LarynthSnapshotTest, APadRefusesItselfAndWhatIsNotAPad)
{
    auto& pad = editor->getSnapshotSelector().getPad (1);
    EXPECT_FALSE (pad.isInterestedInDragSource (dragOf (1)));
    juce::Component stranger;
    // The description is a valid pad index, so the source component alone must cause the refusal.
    EXPECT_FALSE (pad.isInterestedInDragSource ({ juce::var (0), &stranger, {} }));
}

TEST_F (LarynthSnapshotTest, AClickSelectsAtOnceAndTheParameterFollows)
{
    auto& selector = editor->getSnapshotSelector();
    selector.padClicked (selector.getPad (3));
    EXPECT_EQ (processor->getSnapshotIndexParameter()->getStepIndex(), 3);
    const auto* expected = processor->getSnapshotParameter (3, LarynthProcessor::dryWetMix);
    // The knob follows later than the index, so the loop runs until it holds snapshot 4's mix
    // parameter.
    ASSERT_TRUE (krtest::runMessageLoopUntil ([&] { return editor->getMixKnob().getParameter() == expected; }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (selector.getPad (i).isSelected(), i == 3) << i;
}
} // namespace
