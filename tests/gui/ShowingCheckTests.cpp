// The showing test of the framework's timers against juce::Component::isShowing
// for every arrangement of a window, a parent and a child (no window is
// minimised here, so both must agree).
#include <gui/mixins/ShowingCheck.h>

#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <memory>

TEST (ShowingCheck, AgreesWithJuceForEveryArrangementOfWindowParentAndChild)
{
    struct Case
    {
        bool onDesktop, windowVisible, parentVisible, childVisible;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        { true, true, true, true, true, "all visible in a window" },
        { false, true, true, true, false, "not in a window" },
        { true, false, true, true, false, "the window hidden" },
        { true, true, false, true, false, "the parent hidden" },
        { true, true, true, false, false, "the child itself hidden" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        juce::Component window, parent, child;
        window.addAndMakeVisible (parent);
        parent.addAndMakeVisible (child);
        std::unique_ptr<krtest::ScopedOnDesktop> desktop;
        if (c.onDesktop)
            desktop = std::make_unique<krtest::ScopedOnDesktop> (window);
        window.setVisible (c.windowVisible);
        parent.setVisible (c.parentVisible);
        child.setVisible (c.childVisible);

        EXPECT_EQ (isShowingOnScreen (child), c.expected);
        EXPECT_EQ (child.isShowing(), c.expected) << "JUCE's own answer";
    }
}
