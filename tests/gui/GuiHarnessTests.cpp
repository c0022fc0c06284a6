// The harness itself: mouse events through a desktop peer reach components
// with the mouse-source state set, with no display.
#include <PeerMouse.h>
#include <RecordingComponent.h>

#include <gtest/gtest.h>

TEST (GuiHarness, PeerEventsDeliverEnterDownDragUpWheelAndDoubleClick)
{
    krtest::RecordingComponent window;
    // The window goes on the desktop before the mouse is made, because the events travel through
    // the window's peer. All points used below lie inside its 120 x 80 area.
    krtest::ScopedOnDesktop onDesktop (window, { 10, 10, 120, 80 });
    krtest::PeerMouse mouse (window);

    mouse.moveTo ({ 20.0f, 20.0f });
    EXPECT_TRUE (window.isMouseOverOrDragging()) << "isMouseOver reads the system pointer, which the peer events do not move";
    mouse.press ({ 20.0f, 20.0f });
    EXPECT_TRUE (window.isMouseButtonDown());
    mouse.dragTo ({ 30.0f, 20.0f });
    mouse.release ({ 30.0f, 20.0f });
    EXPECT_FALSE (window.isMouseButtonDown());
    mouse.wheel ({ 30.0f, 20.0f }, 0.5f);
    mouse.doubleClick ({ 30.0f, 20.0f });
    // Leaving gives the final "x" of the record. Before it, press, drag and release give "dgu"
    // after the entering "e", the wheel "w", and the double click two "du" pairs and a "c". Moves
    // are removed before comparing.
    mouse.leave();
    EXPECT_FALSE (window.isMouseOverOrDragging());

    // JUCE calls mouseDoubleClick after the second mouseUp.
    EXPECT_EQ (window.events.removeCharacters ("m"), juce::String ("edgu"
                                                                   "w"
                                                                   "duduc"
                                                                   "x"));
}

TEST (GuiHarness, ChildOfADesktopComponentGetsEventsInItsOwnCoordinates)
{
    juce::Component window;
    krtest::RecordingComponent child;
    window.addAndMakeVisible (child);
    // The child's centre is (10, 10) in its own coordinates and (50, 40) in the window's. Taken as
    // a window position, (10, 10) would miss the child.
    child.setBounds (40, 30, 20, 20);
    krtest::ScopedOnDesktop onDesktop (window, { 10, 10, 120, 80 });
    krtest::PeerMouse mouse (child);

    mouse.click (mouse.centre());
    // The click alone brings the enter event too, with no moveTo before it.
    EXPECT_EQ (child.events.removeCharacters ("m"), "edu");
}
