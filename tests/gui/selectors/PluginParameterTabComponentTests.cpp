/*
 * Exercises a tabbed component whose current page and the step of a bound parameter follow each
 * other: binding or a delivered change selects a tab, and a click on a tab writes its index back.
 * TabFixture puts the tabs into a TestWindow that is off the desktop unless asked, because the
 * fade and the mouse input need a window that is on it. A later step change is delivered by
 * dispatchPendingMessages, so a test controls the moment at which the tabs react.
 */
#include "SelectorTestSupport.h"

#include <gui/selectors/PluginParameterTabComponent.h>

#include <ImageProbe.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

using namespace selectortest;

namespace
{
/** Counts the host/listener notifications of a parameter (its writes). */
struct WriteCounter : public juce::AudioProcessorParameter::Listener
{
    // Registers for its own lifetime, so the parameter has to outlive the counter.
    explicit WriteCounter (PluginParameter& p) : parameter (p) { parameter.addListener (this); }
    ~WriteCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}
    PluginParameter& parameter;
    int writes = 0;
};

struct TabFixture
{
    explicit TabFixture (int pages = 3, bool onDesktop = false) : window (400, 300, onDesktop)
    {
        window.addAndMakeVisible (tabs);
        tabs.setBounds (10, 10, 380, 280);
        tabs.setTabBarDepth (30);
        for (int i = 0; i < pages; ++i)
        {
            auto* page = new PluginParameterTabComponent::ContentComponent();
            // The last argument hands the page to the tab component, which deletes it with the
            // tab. JUCE makes the first tab added the current one; with no pages the index stays
            // -1.
            tabs.addTab (juce::String (i + 1), juce::Colours::transparentBlack, page, true);
        }
    }

    juce::Component* page (int index) { return tabs.getTabContentComponent (index); }

    TestWindow window;
    PluginParameterTabComponent tabs { juce::TabbedButtonBar::TabsAtLeft };
};

std::unique_ptr<PluginParameter> makeStepParameter (int steps, int initialStep)
{
    // The range ends at steps - 1, so a real value equals its step: 8 steps run from 0 to 7.
    auto p = std::make_unique<PluginParameter> ("tab", "Tab", "", (juce::uint16) steps, 0.0f, (float) (steps - 1), 0.0f);
    p->setStepIndex ((juce::uint16) initialStep);
    // Clears the notification of the initial step, so that a test sees only its own changes.
    p->dispatchPendingMessages();
    return p;
}
} // namespace

TEST (PluginParameterTabComponent, TheTabIsTheStepLimitedToTheLastTab)
{
    struct Case
    {
        int pages, step, expectedTab, stepAfter;
        const char* why;
    };
    const Case cases[] = {
        { 3, 1, 1, 1, "a step within the tabs" },
        { 3, 0, 0, 0, "step 0" },
        { 3, 6, 2, 2, "a step beyond the last tab selects the last, which the tab change writes" },
        { 0, 2, -1, 2, "no tabs: no current page, nothing written" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        // Eight steps make step 6 valid for the parameter but too high for three tabs: tab 2 is
        // chosen and the parameter is brought down from 6 to 2.
        auto parameter = makeStepParameter (8, c.step);
        TabFixture f (c.pages);
        f.tabs.setParameter (parameter.get());
        EXPECT_EQ (f.tabs.getCurrentTabIndex(), c.expectedTab);
        EXPECT_EQ (f.tabs.getCurrentContentComponent(), c.expectedTab >= 0 ? f.page (c.expectedTab) : nullptr);
        EXPECT_EQ ((int) parameter->getStepIndex(), c.stepAfter);
    }
}

TEST (PluginParameterTabComponent, ChoosingATabWritesItsIndex)
{
    auto parameter = makeStepParameter (4, 0);
    TabFixture f (3, true);
    f.tabs.setParameter (parameter.get());

    auto* button = f.tabs.getTabbedButtonBar().getTabButton (2);
    // Also fails on a null button, which the next line would dereference.
    ASSERT_NE (dynamic_cast<PluginParameterTabComponent::CustomTabButton*> (button), nullptr);
    // The button's bounds are converted to window coordinates, the ones the test mouse works in.
    const auto centre = f.window.getLocalArea (button, button->getLocalBounds()).getCentre();
    f.window.click (centre);

    EXPECT_EQ (f.tabs.getCurrentTabIndex(), 2);
    EXPECT_EQ (parameter->getStepIndex(), 2);
}

TEST (PluginParameterTabComponent, WithoutAParameterATabOnlySwitchesThePage)
{
    TabFixture f (3);
    f.tabs.setCurrentTabIndex (1);
    EXPECT_EQ (f.tabs.getCurrentContentComponent(), f.page (1));
}

TEST (PluginParameterTabComponent, AnExternalChangeSwitchesWritesNothingAndFadesIn)
{
    auto parameter = makeStepParameter (4, 0);
    TabFixture f (3, true);
    f.tabs.setParameter (parameter.get());
    ASSERT_TRUE (f.tabs.isShowing());

    parameter->setStepIndex (1);
    // Attached after the test's own write and before delivery, so a count could only come from the
    // tabs reacting to the change.
    WriteCounter writes (*parameter);
    parameter->dispatchPendingMessages();

    EXPECT_EQ (f.tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ (writes.writes, 0) << "the tab writes nothing back";

    auto* page = f.page (1);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Read before messages are pumped, so the animation has not moved on yet. JUCE keeps a
    // component's alpha in 8 bits, hence the tolerance of one step in 255.
    EXPECT_NEAR (page->getAlpha(), PluginParameterTabComponent::pageFadeStartAlpha, 1.0f / 255.0f);
    EXPECT_TRUE (animator.isAnimating (page));
    EXPECT_EQ (PluginParameterTabComponent::pageFadeMs, 300);

    // The fade runs on the wall clock; a loaded machine ends it late.
    krtest::pumpMessagesUntil ([&] { return ! animator.isAnimating (page); }, 5000);
    EXPECT_FALSE (animator.isAnimating (page));
    EXPECT_FLOAT_EQ (page->getAlpha(), 1.0f);
}

TEST (PluginParameterTabComponent, AResizeDuringAFadeEndsAtFullOpacity)
{
    auto parameter = makeStepParameter (4, 0);
    TabFixture f (3, true);
    f.tabs.setParameter (parameter.get());
    parameter->setStepIndex (2);
    parameter->dispatchPendingMessages();
    auto* page = f.page (2);
    // Without a running fade the resize would have nothing to cut short and the checks below would
    // prove nothing.
    ASSERT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (page));

    // No messages run after this, so the resize itself has to stop the animation and put the alpha
    // back to 1.
    f.tabs.setSize (360, 260);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (page));
    EXPECT_FLOAT_EQ (page->getAlpha(), 1.0f);
    EXPECT_TRUE (page->isVisible());
}

TEST (PluginParameterTabComponent, NoFadeWhileNotShowingOrSwitchedOff)
{
    {
        SCOPED_TRACE ("not on screen");
        auto parameter = makeStepParameter (4, 0);
        TabFixture f (3, false);
        f.tabs.setParameter (parameter.get());
        parameter->setStepIndex (1);
        parameter->dispatchPendingMessages();
        EXPECT_FLOAT_EQ (f.page (1)->getAlpha(), 1.0f);
    }
    {
        SCOPED_TRACE ("fading off");
        auto parameter = makeStepParameter (4, 0);
        TabFixture f (3, true);
        f.tabs.setFadeContent (false);
        f.tabs.setParameter (parameter.get());
        parameter->setStepIndex (1);
        parameter->dispatchPendingMessages();
        EXPECT_FLOAT_EQ (f.page (1)->getAlpha(), 1.0f);
        EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (f.page (1)));
    }
}

TEST (PluginParameterTabComponent, TransparentContentLeavesNoOpaqueDescendant)
{
    auto countOpaqueBelow = [] (juce::Component& root)
    {
        int opaque = 0;
        // A std::function because the lambda calls itself for each child. The root is not counted,
        // only what lies below it.
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                opaque += child->isOpaque() ? 1 : 0;
                visit (*child);
            }
        };
        visit (root);
        return opaque;
    };

    for (const bool transparent : { true, false })
    {
        SCOPED_TRACE (transparent ? "transparent content" : "content left as it is");
        TabFixture f (0);
        EXPECT_TRUE (f.tabs.hasTransparentContent()) << "on by default";
        f.tabs.setTransparentContent (transparent);

        // A page with opaque components three levels deep (destroyed before the page).
        juce::Component page, outer, inner;
        juce::TextEditor deepest;
        for (auto* c : { &page, &outer, &inner, (juce::Component*) &deepest })
            c->setOpaque (true);
        page.addAndMakeVisible (outer);
        outer.addAndMakeVisible (inner);
        inner.addAndMakeVisible (deepest);
        const auto before = countOpaqueBelow (page);
        // outer, inner and deepest make three; a text editor may bring opaque children of its own.
        ASSERT_GE (before, 3);

        // false leaves the page with this test, as it lives on the stack and must not be deleted
        // by the tabs.
        f.tabs.addTab ("1", juce::Colours::transparentBlack, &page, false);
        EXPECT_EQ (countOpaqueBelow (page), transparent ? 0 : before);
        EXPECT_TRUE (page.isOpaque()) << "the page itself keeps its own setting";
        f.tabs.clearTabs();
    }
}

TEST (PluginParameterTabComponent, PagesAndTheComponentPaintTheThemeBackground)
{
    TabFixture f (2);
    f.window.lookAndFeel.setTheme (16);
    // The tabs were built before the theme changed, so they are told to take up the new colours.
    f.tabs.sendLookAndFeelChange();
    auto& lookAndFeel = f.window.lookAndFeel;

    const auto image = krtest::paintToImage (f.tabs);
    // The page area (tabs on the left, 30 px deep) shows the page's background.
    EXPECT_TRUE (krtest::pixelMatches (image, 200.0f, 140.0f, lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId)));
    EXPECT_TRUE (f.tabs.isOpaque());

    PluginParameterTabComponent::ContentComponent plain;
    plain.setSize (20, 20);
    juce::LookAndFeel_V4 other;
    plain.setLookAndFeel (&other);
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (plain), 10.0f, 10.0f, juce::Colours::black))
        << "opaque black without our look-and-feel";
    // other is destroyed before plain, being declared later, so plain has to let go of it first.
    plain.setLookAndFeel (nullptr);
}
