// Graph sliders that fade: the proxy fade-out needs a window on a real
// (virtual) display.
#include <gui/graphs/DataGraph.h>
#include <gui/graphs/XYGraphHorizontalSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <PeerMouse.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

namespace
{
// Runs the message loop on the calling thread for the given time, so that callbacks posted by a
// parameter change are delivered before the test looks at the slider.
void dispatchMessages (int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

struct FadingSliderFixture
{
    // Declared before the graph, so it is destroyed after it: members go in reverse order.
    LookAndFeel_KR lookAndFeel;
    PluginParameter value { "Value", "Value", "", 1001, 0.0f, 100.0f, 50.0f };
    PluginParameter present { "Present", "Present", "", 2, 0.0f, 1.0f, 1.0f };
    PluginParameter enable { "Enable", "Enable", "", 2, 0.0f, 1.0f, 1.0f };
    DataGraph graph { 0.0f, 100.0f, 0.0f, 100.0f, XYGraph::linear };
    // Holds pointers to the three parameters above, so it must stay declared after them.
    XYGraphHorizontalSlider slider { &value, &enable, &present };
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;

    FadingSliderFixture()
    {
        graph.setLookAndFeel (&lookAndFeel);
        graph.addAndMakeVisible (slider);
        // The slider already has its parent here, and updatePosition() follows once the graph has
        // been handed its 400 by 200 rectangle.
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (graph, juce::Rectangle<int> (40, 40, 400, 200));
        slider.updatePosition();
    }

    ~FadingSliderFixture()
    {
        // Taken off the desktop first, so the graph has no window any more when its look and feel
        // is cleared.
        onDesktop.reset();
        graph.setLookAndFeel (nullptr);
    }
};
} // namespace

TEST (XYGraphSliderOnDisplay, RemovingFadesOutAndBringingBackShowsAtFullOpacity)
{
    FadingSliderFixture f;
    ASSERT_TRUE (f.slider.isShowing());

    // The fade runs on the wall clock: the proxy is asserted to be there only
    // when the probe came well within its 200 ms, and its end is waited for.
    const auto removedAt = juce::Time::getMillisecondCounterHiRes();
    f.present.setStepIndex (0);
    dispatchMessages();
    // Includes the 30 ms of dispatching. On a loaded machine it can pass 150 ms, and then the
    // child count is not checked rather than failing by chance.
    const double probedAfter = juce::Time::getMillisecondCounterHiRes() - removedAt;
    EXPECT_FALSE (f.slider.isVisible()) << "hidden at once, a proxy fades in its place";
    EXPECT_FALSE (f.slider.isEnabled());
    if (probedAfter < 150.0)
        EXPECT_EQ (f.graph.getNumChildComponents(), 2) << "the slider and its fading proxy after " << probedAfter << " ms";

    // Gives up after 5 seconds, so the count is asserted again below to turn a timeout into a
    // failure.
    krtest::pumpMessagesUntil ([&] { return f.graph.getNumChildComponents() == 1; }, 5000);
    EXPECT_EQ (f.graph.getNumChildComponents(), 1) << "the proxy is gone";

    f.present.setStepIndex (1);
    dispatchMessages();
    EXPECT_TRUE (f.slider.isVisible());
    EXPECT_TRUE (f.slider.isEnabled());
    EXPECT_EQ (f.slider.getAlpha(), 1.0f);
}

TEST (XYGraphSliderOnDisplay, EnablingBringsARemovedSliderBack)
{
    FadingSliderFixture f;
    f.slider.removeSlider();
    EXPECT_EQ (f.enable.getStepIndex(), 0) << "the base class's remove action switches the slider off";
    f.present.setStepIndex (0);
    // 300 ms outlasts the 200 ms fade, so the slider is brought back from a finished removal.
    dispatchMessages (300);
    ASSERT_FALSE (f.slider.isVisible());

    f.enable.setStepIndex (1);
    // The first round lets enabling set the remove parameter, the second lets that change reach
    // the slider.
    dispatchMessages();
    EXPECT_EQ (f.present.getStepIndex(), 1) << "enabling sets the remove parameter to 1";
    dispatchMessages();
    EXPECT_TRUE (f.slider.isVisible());
    EXPECT_EQ (f.slider.getAlpha(), 1.0f);
}
