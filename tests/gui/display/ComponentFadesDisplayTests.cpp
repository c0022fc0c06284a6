// Fades that need a window on a real (virtual) display: JUCE's proxy fade-out
// draws an image of the component, which needs a peer with a display.
#include <gui/lookandfeel/ComponentFades.h>

#include <PeerMouse.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

TEST (ComponentFadesOnDisplay, FadingOutHidesTheComponentAtOnceAndFadesAProxy)
{
    juce::Component window, child;
    window.addAndMakeVisible (child);
    child.setBounds (10, 10, 50, 40);
    krtest::ScopedOnDesktop onDesktop (window, { 50, 50, 200, 150 });
    ASSERT_TRUE (child.isShowing());

    setVisibleWithFade (child, false);
    EXPECT_FALSE (child.isVisible());
    EXPECT_EQ (window.getNumChildComponents(), 2) << "the proxy that fades in the child's place";

    // The fade runs on the wall clock; a loaded machine ends it late.
    krtest::pumpMessagesUntil ([&] { return window.getNumChildComponents() == 1; }, 5000);
    EXPECT_FALSE (child.isVisible());
    EXPECT_EQ (window.getNumChildComponents(), 1) << "the proxy is gone after 200 ms";
}
