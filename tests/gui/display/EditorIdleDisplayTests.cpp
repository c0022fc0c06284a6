// Every product editor left alone in a window: no audio processed, the pointer
// outside, nothing hovered or selected. Once the opening has settled (first
// paints, fades), a quiet editor asks for no repaint and paints nothing at all
// for seconds, whatever its timers do; the failure lists the components that
// still repainted, by class.
#include <bandeon/BandeonProcessor.h>
#include <bassoria/BassoriaProcessor.h>
#include <larynth/LarynthProcessor.h>
#include <phasoscope/PhasoscopeProcessor.h>

#include <core/state/PluginState.h>

#include <IdlePaintCounter.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
struct IdleCase
{
    const char* product;
    std::function<std::unique_ptr<PluginProcessor>()> makeProcessor;
};

constexpr int settleMs = 1500;
constexpr int quietMs = 3000;

struct QuietCounts
{
    int repaintRequests = 0, paints = 0;
    unsigned long xRequests = 0;
    juce::String report;
};

QuietCounts measureQuiet (juce::Component& component)
{
    krtest::IdlePaintWindow window (component);
    window.measure (settleMs, quietMs);
    return { window.repaintRequests(), window.paints(), window.xRequests(), window.report() };
}

QuietCounts measureQuietEditor (PluginProcessor& processor)
{
    processor.getPluginState().setGuiScaleMode (0);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    if (editor == nullptr)
    {
        ADD_FAILURE() << "no editor";
        return {};
    }
    const auto counts = measureQuiet (*editor);
    processor.editorBeingDeleted (editor.get());
    return counts;
}

/** Products whose own widgets still ask the window server something on
    every tick while nothing changes (their timers test Component::isShowing,
    a round trip on X11): their window-server case is skipped until they stop. */
const char* productWidgetsThatQueryTheServer (const std::string&)
{
    return nullptr;
}

class EditorIdle : public ::testing::TestWithParam<IdleCase>
{
};

TEST_P (EditorIdle, AQuietEditorPaintsNothing)
{
    auto processor = GetParam().makeProcessor();
    const auto counts = measureQuietEditor (*processor);
    EXPECT_EQ (counts.repaintRequests, 0) << counts.report;
    EXPECT_EQ (counts.paints, 0) << counts.report;
}

// Over the quiet stretch the editor's window sends the X server what an
// empty component of the same size sends, plus the tooltip window's pointer
// query every 100 ms.
TEST_P (EditorIdle, AQuietEditorAsksTheWindowServerNoMoreThanAnEmptyWindowAndThePointerPoll)
{
    if (const char* widgets = productWidgetsThatQueryTheServer (GetParam().product))
        GTEST_SKIP() << widgets;

    auto processor = GetParam().makeProcessor();
    const auto counts = measureQuietEditor (*processor);

    juce::Component empty;
    empty.setSize (processor->getPluginState().getDefaultGuiWidth(), processor->getPluginState().getDefaultGuiHeight());
    const auto emptyCounts = measureQuiet (empty);

    const unsigned long pointerPolls = quietMs / 100 + 2;
    EXPECT_LE (counts.xRequests, emptyCounts.xRequests + pointerPolls)
        << "empty window: " << emptyCounts.xRequests << " requests";
}

INSTANTIATE_TEST_SUITE_P (
    Products, EditorIdle,
    ::testing::Values (IdleCase { "Bassoria", [] { return std::unique_ptr<PluginProcessor> (new BassoriaProcessor()); } },
                       IdleCase { "Larynth", [] { return std::unique_ptr<PluginProcessor> (new LarynthProcessor()); } },
                       IdleCase { "Bandeon", [] { return std::unique_ptr<PluginProcessor> (new BandeonProcessor()); } },
                       IdleCase { "Phasoscope", [] { return std::unique_ptr<PluginProcessor> (new PhasoscopeProcessor()); } }),
    [] (const ::testing::TestParamInfo<IdleCase>& info) { return std::string (info.param.product); });
} // namespace

namespace
{
/** A child that asks for a repaint of a small area on every tick. */
struct TickingChild : public juce::Component, public juce::Timer
{
    TickingChild() { startTimer (20); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    void timerCallback() override { repaint (0, 0, 4, 4); }
};

struct QuietParent : public juce::Component
{
    QuietParent()
    {
        setSize (200, 100);
        child.setBounds (10, 10, 50, 50);
        addAndMakeVisible (child);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    TickingChild child;
};
} // namespace

TEST (IdlePaintCounter, CountsTheRepaintsAtTheComponentThatAsksAndThePaintsTheyCause)
{
    QuietParent parent;
    parent.child.setBufferedToImage (true);
    {
        krtest::IdlePaintWindow window (parent);
        window.measure (200, 500);
        EXPECT_GT (window.repaintRequests(), 10);
        EXPECT_GT (window.paints(), 5);
        const auto report = window.report();
        EXPECT_TRUE (report.contains ("TickingChild")) << report;
        // The parent asked for nothing: it is only painted under the child.
        EXPECT_TRUE (report.contains ("QuietParent in krtest::IdlePaintWindow::Host: 0 repaint requests")) << report;
    }
    // Buffered before, buffered after.
    EXPECT_NE (parent.child.getCachedComponentImage(), nullptr);
    EXPECT_EQ (parent.getCachedComponentImage(), nullptr);

    parent.child.stopTimer();
    krtest::IdlePaintWindow quiet (parent);
    quiet.measure (200, 500);
    EXPECT_EQ (quiet.repaintRequests(), 0) << quiet.report();
    EXPECT_EQ (quiet.paints(), 0) << quiet.report();
}
