// The voice pitch shifter's snapshot pads on a desktop peer under a display:
// a press travels up to 10 px without starting a drag and starts one at 11 px;
// dropping pad 1 on pad 3 runs the processor's real snapshot copy; dropping a
// pad on itself does nothing.
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/SnapshotSelector.h>

#include <MessageLoop.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

namespace
{
// Fixture joining a real processor to a pad selector on a desktop window. A drop calls onCopy,
// which notes the pair of pads and passes it on to the processor, so a test can check both the
// request and its effect on the parameters.
class LarynthSnapshotDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<LarynthProcessor>();
        selector = std::make_unique<SnapshotSelector> (processor->getSnapshotIndexParameter(), 4);
        selector->onCopy = [this] (const int& source, const int& destination)
        {
            copies.push_back ({ source, destination });
            processor->copySnapshot (source, destination);
        };
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (*selector, juce::Rectangle<int> (100, 100, 228, 198));
    }

    // The selector was built on a parameter that belongs to the processor, and the desktop wrapper
    // works on the selector, so each goes before what it uses.
    void TearDown() override
    {
        onDesktop.reset();
        selector.reset();
        processor.reset();
    }

    // Pad bounds are used directly as selector coordinates, which holds as long as the pads are
    // direct children of the selector.
    juce::Point<float> padCentre (int index) const
    {
        return selector->getPad (index).getBounds().getCentre().toFloat();
    }

    std::unique_ptr<LarynthProcessor> processor;
    std::unique_ptr<SnapshotSelector> selector;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    // Source and destination of each copy in order of arrival, as indices from 0: pad 1 dropped on
    // pad 3 is (0, 2).
    std::vector<std::pair<int, int>> copies;
};

TEST_F (LarynthSnapshotDrag, TenPixelsIsAClickElevenStartADrag)
{
    krtest::PeerMouse mouse (*selector);
    mouse.stepMs = 15;
    const auto start = padCentre (0);
    mouse.press (start);
    EXPECT_EQ (processor->getSnapshotIndexParameter()->getStepIndex(), 0);
    mouse.dragTo (start + juce::Point<float> (10.0f, 0.0f));
    EXPECT_FALSE (selector->isDragAndDropActive()) << "10 px";
    // The distance counts from the press, not from the last move: this step is only 1 px, yet the
    // total of 11 starts the drag.
    mouse.dragTo (start + juce::Point<float> (11.0f, 0.0f));
    EXPECT_TRUE (selector->isDragAndDropActive()) << "11 px";
    mouse.release (start + juce::Point<float> (11.0f, 0.0f));
    EXPECT_TRUE (copies.empty()) << "released over its own pad";
}

TEST_F (LarynthSnapshotDrag, DroppingPadOneOnPadThreeCopiesTheSnapshot)
{
    for (int offset = 0; offset < LarynthProcessor::parametersPerSnapshot; ++offset)
    {
        auto* p = processor->getSnapshotParameter (0, offset);
        // One step off the default, wrapping at the end, so that a missing copy would show: with 2
        // steps and a default of 1, (1 + 1) % 2 gives 0. The jmax keeps the divisor from being 0.
        p->setStepIndex ((juce::uint16) ((p->getDefaultStepIndex() + 1) % juce::jmax (1, (int) p->numSteps)));
    }
    krtest::PeerMouse mouse (*selector);
    mouse.stepMs = 15;
    mouse.press (padCentre (0));
    mouse.dragTo (padCentre (0) + juce::Point<float> (20.0f, 20.0f));
    ASSERT_TRUE (selector->isDragAndDropActive());
    // The path first crosses the pad at index 3, so the drop has to follow the pad under the mouse
    // at release, not the first one entered.
    mouse.dragTo (padCentre (3) - juce::Point<float> (1.0f, 1.0f));
    mouse.dragTo (padCentre (2));
    EXPECT_TRUE (selector->getPad (2).isDragHover());
    mouse.release (padCentre (2));
    // The result is not used: if the wait times out, the size check below reports it.
    krtest::runMessageLoopUntil ([this] { return ! copies.empty(); }, 5000);

    ASSERT_EQ (copies.size(), 1u);
    EXPECT_EQ (copies[0], std::make_pair (0, 2));
    for (int offset = 0; offset < LarynthProcessor::parametersPerSnapshot; ++offset)
        EXPECT_EQ (processor->getSnapshotParameter (2, offset)->getStepIndex(),
                   processor->getSnapshotParameter (0, offset)->getStepIndex()) << offset;
    // The copy leaves the selection on the source pad; the drop target does not become the current
    // snapshot.
    EXPECT_EQ (processor->getSnapshotIndexParameter()->getStepIndex(), 0);
    EXPECT_FALSE (selector->getPad (2).isDragHover());
}
} // namespace
