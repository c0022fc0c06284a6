// The equaliser's lasso in the whole Larynth editor on a desktop peer: a group
// keeps its lasso around its nodes wherever they move other than by the group
// drag (a snapshot pad rebinding the nodes, host automation), and the next
// group drag moves each node by the pointer's travel from where it now is.
// Gains are checked against the graph's linear dB axis worked out by hand.
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/EQGraph.h>
#include <larynth/editor/LarynthEditor.h>
#include <larynth/editor/SnapshotSelector.h>

#include <core/state/PluginState.h>

#include <ImageProbe.h>
#include <MessageLoop.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Point = juce::Point<float>;

enum Band
{
    lowShelf = 0,
    peak = 1,
    highShelf = 2
};

class LarynthEditorLassoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<LarynthProcessor>();
        processor->getPluginState().setGuiScaleMode (0);
        editor = std::make_unique<LarynthEditor> (*processor);
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (*editor, juce::Rectangle<int> (100, 100, 900, 600));
        mouse = std::make_unique<krtest::PeerMouse> (*editor);
        mouse->stepMs = 15;
        pump();
    }

    void TearDown() override
    {
        mouse.reset();
        onDesktop.reset();
        editor.reset();
        processor.reset();
    }

    static void pump() { krtest::pumpMessagesFor (30); }

    EQGraph& graph() const { return editor->getEqualiser(); }
    DraggerLasso& lasso() const { return graph().getLasso(); }
    PluginParameterDragger& node (int band) const { return *graph().getDragger (band); }

    PluginParameter* gain (int snapshot, int band) const
    {
        const int offsets[] = { LarynthProcessor::eqLshGain, LarynthProcessor::eqPeqGain, LarynthProcessor::eqHshGain };
        return processor->getSnapshotParameter (snapshot, offsets[band]);
    }

    // The graph's y axis runs linearly from +30 dB at row 0 to -30 dB at the
    // last row.
    float decibelsPerPixel() const { return 60.0f / (float) (graph().getHeight() - 1); }
    float rowOf (float db) const { return (30.0f - db) / decibelsPerPixel(); }

    Point inEditor (juce::Component& component, Point p) const { return editor->getLocalPoint (&component, p); }
    Point nodeCentre (int band) const { return inEditor (graph(), node (band).getBounds().toFloat().getCentre()); }
    Point lassoCentre() const { return inEditor (graph(), lasso().getBounds().toFloat().getCentre()); }

    juce::Rectangle<int> squaresOf (std::initializer_list<int> bands) const
    {
        juce::Rectangle<int> united;
        for (int band : bands)
            united = united.isEmpty() ? node (band).getNodeSquare() : united.getUnion (node (band).getNodeSquare());
        return united;
    }

    // A rubber band on empty space around the peak and the high shelf, leaving
    // out the low shelf to their left.
    void lassoPeakAndHighShelf()
    {
        const auto from = nodeCentre (peak) - Point (15.0f, 20.0f);
        const auto to = nodeCentre (highShelf) + Point (15.0f, 20.0f);
        ASSERT_LT (nodeCentre (lowShelf).x, from.x);
        mouse->press (from);
        mouse->dragTo ((from + to) * 0.5f);
        mouse->dragTo (to);
        mouse->release (to);
        pump();
        ASSERT_EQ (lasso().getSelection().size(), 2u);
        ASSERT_TRUE (lasso().isSelected (&node (peak)));
        ASSERT_TRUE (lasso().isSelected (&node (highShelf)));
    }

    // Presses the lasso in its middle and drags it vertically in two steps.
    void dragLasso (float dy)
    {
        const auto grip = lassoCentre();
        mouse->press (grip);
        mouse->dragTo (grip + Point (0.0f, dy * 0.5f));
        mouse->dragTo (grip + Point (0.0f, dy));
        mouse->release (grip + Point (0.0f, dy));
        pump();
    }

    bool boundTo (int snapshot) const
    {
        for (int band : { lowShelf, peak, highShelf })
            if (node (band).getYParameter() != gain (snapshot, band))
                return false;
        return true;
    }

    std::unique_ptr<LarynthProcessor> processor;
    std::unique_ptr<LarynthEditor> editor;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;
};

// A node sits up to a pixel from its exact row, and the gain is stepped in 0.1 dB.
constexpr float pixelAndStep = 0.05f;

TEST_F (LarynthEditorLassoTest, AfterAPadChangeTheLassoFitsTheNewSnapshotAndMovesItFromWhereItIs)
{
    for (int snapshot : { 0, 1 })
        for (int band : { peak, highShelf })
            ASSERT_FLOAT_EQ (gain (snapshot, band)->getRealValue(), 0.0f) << snapshot << " " << band;

    // Snapshot 1: the peak and the high shelf lassoed and dragged up 30 px.
    lassoPeakAndHighShelf();
    dragLasso (-30.0f);
    const float raised = 30.0f * decibelsPerPixel(); // about +10.4 dB
    const float tolerance = decibelsPerPixel() + pixelAndStep;
    for (int band : { peak, highShelf })
        ASSERT_NEAR (gain (0, band)->getRealValue(), raised, tolerance) << band;

    // Pad 2: the nodes are rebound to snapshot 2, still at 0 dB.
    auto& selector = editor->getSnapshotSelector();
    mouse->click (inEditor (selector, selector.getPad (1).getBounds().toFloat().getCentre()));
    ASSERT_TRUE (krtest::runMessageLoopUntil ([this] { return boundTo (1); }));
    pump();
    for (int band : { peak, highShelf })
        EXPECT_NEAR ((float) node (band).getBounds().getCentreY(), rowOf (0.0f), 1.0f) << band;
    EXPECT_EQ (lasso().getBounds(), squaresOf ({ peak, highShelf })) << "the lasso surrounds snapshot 2's nodes";
    for (const auto& item : lasso().getSelection())
        EXPECT_EQ (item.position, item.node->getPosition());

    // The graph with its lasso after the change, for a person to look at.
    krtest::PngSheet sheet ("larynth-lasso-after-snapshot-change", 2);
    for (bool dark : { true, false })
    {
        processor->getPluginState().setGuiColourTheme (krtest::firstTheme (dark));
        editor->refreshFromState();
        for (float scale : { 1.0f, 2.0f })
        {
            const auto area = (graph().getBounds().toFloat() * scale).getSmallestIntegerContainer();
            sheet.add (juce::String (dark ? "dark" : "light") + " x" + juce::String ((int) scale),
                       krtest::paintToImage (*editor, scale).getClippedImage (area));
        }
    }
    EXPECT_TRUE (sheet.write().existsAsFile());

    // Down 12 px: snapshot 2's nodes go down from 0 dB by what 12 px are worth
    // (about 4.2 dB), and snapshot 1 keeps what the first drag wrote.
    dragLasso (12.0f);
    for (int band : { peak, highShelf })
    {
        EXPECT_NEAR (gain (1, band)->getRealValue(), -12.0f * decibelsPerPixel(), tolerance) << band;
        EXPECT_NEAR (gain (0, band)->getRealValue(), raised, tolerance) << band;
    }
    EXPECT_FLOAT_EQ (gain (1, lowShelf)->getRealValue(), 0.0f);
    EXPECT_EQ (lasso().getBounds(), squaresOf ({ peak, highShelf }));
}

TEST_F (LarynthEditorLassoTest, AutomationOfASelectedNodeRefitsTheLassoAndTheNextDragStartsFromThere)
{
    lassoPeakAndHighShelf();
    const auto highShelfBefore = node (highShelf).getPosition();

    // The host writes the peak's gain from its own thread: +12 dB, step 360
    // of the 481 steps from -24 to +24 dB.
    auto* peakGain = gain (0, peak);
    std::thread ([peakGain] { peakGain->setValue (360.0f / 480.0f); }).join();
    ASSERT_TRUE (krtest::runMessageLoopUntil (
        [this] { return std::abs ((float) node (peak).getBounds().getCentreY() - rowOf (12.0f)) <= 1.0f; }));
    pump();
    EXPECT_EQ (node (highShelf).getPosition(), highShelfBefore);
    EXPECT_EQ (lasso().getBounds(), squaresOf ({ peak, highShelf })) << "the lasso surrounds the moved node";

    // Down 12 px: each node by 12 px from where it is.
    dragLasso (12.0f);
    const float tolerance = decibelsPerPixel() + pixelAndStep;
    EXPECT_NEAR (peakGain->getRealValue(), 12.0f - 12.0f * decibelsPerPixel(), tolerance);
    EXPECT_NEAR (gain (0, highShelf)->getRealValue(), -12.0f * decibelsPerPixel(), tolerance);
    EXPECT_EQ (node (highShelf).getPosition(), highShelfBefore + juce::Point<int> (0, 12));
    EXPECT_EQ (lasso().getBounds(), squaresOf ({ peak, highShelf }));
}
} // namespace
