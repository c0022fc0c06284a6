// The wheels and the sustain pedal: what they send, the spring, host values
// shown without echo, touch rules, small wheels, layout and the idle timer.
#include "KeyboardTestSupport.h"

#include <gui/keyboard/MidiControllerMessages.h>
#include <gui/keyboard/MidiModulationController.h>
#include <gui/keyboard/PluginParameterMidiKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ManualClock.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

using krtest::drainValues;
using Controller = PluginParameterMidiKeyboard::MidiModulationController;
using Wheel = PluginParameterMidiKeyboard::ModulationSlider;
using InputType = juce::MouseInputSource::InputSourceType;
using Values = std::vector<int>;

namespace
{
// A 48 x 100 controller on the desktop: wheels 13 x 94 at x 4 (modulation) and
// 17 (pitch), the pedal 9 x 94 at x 31.
struct Fixture
{
    Fixture()
    {
        // The look and feel is in place before the controller is shown, which is why the desktop
        // holder is a pointer filled afterwards. The destructor goes the other way and takes the
        // controller off the desktop first.
        controller.setLookAndFeel (&lookAndFeel);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (controller, juce::Rectangle<int> { 100, 100, 48, 100 });
    }
    ~Fixture()
    {
        desktop.reset();
        controller.setLookAndFeel (nullptr);
    }

    void hostSends (const juce::MidiMessage& message)
    {
        juce::MidiBuffer host;
        host.addEvent (message, 0);
        // With the last argument false the message updates the stored values as host input and is
        // not queued for sending, so a later drain shows whether the controls echoed it.
        controllers.processNextMidiBuffer (host, 16, false);
    }

    // Ticks of the wheel's animator timer, 40 ms apart, while it runs.
    void springTicks (Wheel& wheel, int maxTicks = 20)
    {
        // The callback is run by hand, with the clock moved on before each call. The loop ends
        // when the wheel stops its own timer, and maxTicks bounds it in case that does not happen.
        for (int i = 0; i < maxTicks && wheel.isTimerRunning(); ++i)
        {
            clock.advance (40);
            wheel.timerCallback();
        }
    }

    // The clock comes first so that it exists before the controls are built and outlives them.
    krtest::ManualClock clock;
    LookAndFeel_KR lookAndFeel;
    MidiControllerState controllers;
    Controller controller { &controllers };
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};

juce::Point<float> at (float x, float y)
{
    return { x, y };
}
} // namespace

TEST (MidiModulationController, Layout)
{
    Fixture f;
    EXPECT_EQ (f.controller.modulationWheel.getBounds(), juce::Rectangle<int> (4, 4, 13, 94));
    EXPECT_EQ (f.controller.pitchWheel.getBounds(), juce::Rectangle<int> (17, 4, 13, 94));
    EXPECT_EQ (f.controller.sustainButton.getBounds(), juce::Rectangle<int> (31, 4, 9, 94));
}

TEST (MidiModulationController, WheelsRestWhenShown)
{
    Fixture f;
    // The pitch wheel rests at its centre and the modulation wheel at its lower end; these are
    // also the values they spring back to.
    EXPECT_EQ (f.controller.pitchWheel.getValue(), 0.5f);
    EXPECT_EQ (f.controller.modulationWheel.getValue(), 0.0f);
}

TEST (MidiModulationController, ReleasedWheelsSpringBackInQuarterSteps)
{
    struct Case
    {
        bool pitch;
        Values expected;
        const char* kind;
    };
    // Quarter steps from 1.0: bend 12288, 8192; modulation 95, 64, 32, 0.
    const Case cases[] = { { true, { 12288, 8192 }, "bend" }, { false, { 95, 64, 32, 0 }, "modulation" } };
    for (const auto& c : cases)
    {
        Fixture f;
        auto& wheel = c.pitch ? f.controller.pitchWheel : f.controller.modulationWheel;
        krtest::PeerMouse mouse (wheel);
        mouse.press (at (6, 90));
        mouse.dragTo (at (6, -20)); // well past the top
        EXPECT_EQ (wheel.getValue(), 1.0f);
        // The whole drag leaves one message, the full value. Draining it here means the next drain
        // holds the steps of the spring alone.
        EXPECT_EQ (drainValues (f.controllers, c.kind), (Values { c.pitch ? 16383 : 127 }));

        mouse.release (at (6, -20));
        f.springTicks (wheel);
        // The steps are sent on the way, not just the final value. Modulation gives 0.75 * 127 =
        // 95.25, sent as 95, then 63.5 as 64, 31.75 as 32, and 0. The pitch wheel stops after two
        // steps because it rests at 0.5.
        EXPECT_EQ (drainValues (f.controllers, c.kind), c.expected) << c.kind;
        EXPECT_EQ (wheel.getValue(), wheel.getRestValue());
    }
}

TEST (MidiModulationController, DraggingPastTheEndKeepsTheAnchorWhereTheEndWasReached)
{
    Fixture f;
    auto& wheel = f.controller.modulationWheel; // travel 94 - 6 = 88 pixels
    krtest::PeerMouse mouse (wheel);
    // The press alone does not move the wheel to the pointer; the value changes by the distance
    // dragged.
    mouse.press (at (6, 90));
    mouse.dragTo (at (6, 2)); // 88 up: exactly 1
    EXPECT_EQ (wheel.getValue(), 1.0f);
    EXPECT_EQ (wheel.getDragAnchorY(), 2);

    mouse.dragTo (at (6, -40));
    EXPECT_EQ (wheel.getValue(), 1.0f);
    EXPECT_EQ (wheel.getDragAnchorY(), 2) << "travel past the end is not counted";

    // 46 - 2 = 44 pixels is half the travel, so the value falls from 1 to 0.5. Had the anchor
    // followed the pointer to -40, the same move would count as 86 pixels and leave about 0.02.
    mouse.dragTo (at (6, 46)); // 44 down from the anchor
    EXPECT_NEAR (wheel.getValue(), 0.5f, 1.0e-6f);
    mouse.release (at (6, 46));
}

TEST (MidiModulationController, AHostBendShowsAndHoveringSpringsItBack)
{
    Fixture f;
    f.hostSends (juce::MidiMessage::pitchWheel (1, 12288));
    f.controller.timerCallback();
    EXPECT_EQ (f.controller.pitchWheel.getValue(), 0.75f);
    EXPECT_TRUE (drainValues (f.controllers, "bend").empty()) << "shown, not sent back";

    krtest::PeerMouse mouse (f.controller.pitchWheel);
    // The mouse moves onto the wheel without pressing. From 12288 / 16384 = 0.75 one quarter step
    // reaches the rest value 0.5, so a single 8192 is sent.
    mouse.moveTo (at (6, 50));
    f.springTicks (f.controller.pitchWheel);
    EXPECT_EQ (f.controller.pitchWheel.getValue(), 0.5f);
    EXPECT_EQ (drainValues (f.controllers, "bend"), (Values { 8192 }));
}

TEST (MidiModulationController, TheWheelsFollowTheirChannel)
{
    Fixture f;
    f.controller.midiChannel = 4;
    f.hostSends (juce::MidiMessage::controllerEvent (1, 1, 127));
    f.hostSends (juce::MidiMessage::controllerEvent (4, 1, 127));
    f.controller.timerCallback();
    EXPECT_EQ (f.controller.modulationWheel.getValue(), 1.0f);

    krtest::PeerMouse mouse (f.controller.modulationWheel);
    mouse.press (at (6, 50));
    // The drag starts from the value the host set, 1.0, and 22 / 88 takes off 0.25. 0.75 * 127 =
    // 95.25 is sent as 95.
    mouse.dragTo (at (6, 72)); // 22 of 88 pixels down
    juce::MidiBuffer block;
    // The block is read directly because drainValues returns values without their channel, and the
    // channel matters here.
    f.controllers.processNextMidiBuffer (block, 64, true);
    ASSERT_EQ (block.getNumEvents(), 1);
    const auto m = block.begin().operator*().getMessage();
    EXPECT_EQ (m.getChannel(), 4);
    EXPECT_EQ (m.getControllerValue(), 95);
    mouse.release (at (6, 72));
}

TEST (MidiModulationController, MouseClicksTogglePedalAndHostSustainIsNotSentBack)
{
    Fixture f;
    auto& pedal = f.controller.sustainButton;
    {
        krtest::PeerMouse mouse (pedal);
        mouse.stepMs = 15;
        mouse.click (mouse.centre());
        EXPECT_TRUE (pedal.getToggleState());
        EXPECT_EQ (drainValues (f.controllers, "sustain"), (Values { 64 }));
        mouse.stepMs = 1000; // not a double click
        mouse.click (mouse.centre());
        EXPECT_FALSE (pedal.getToggleState());
        EXPECT_EQ (drainValues (f.controllers, "sustain"), (Values { 0 }));
    }

    f.hostSends (juce::MidiMessage::controllerEvent (1, 64, 127));
    f.controller.timerCallback();
    EXPECT_TRUE (pedal.getToggleState());
    // This counts the whole queue, so it covers an echo of any kind and not just sustain messages.
    EXPECT_EQ (f.controllers.getNumQueuedMessages(), 0);
}

TEST (MidiModulationController, TouchHoldsThePedalAndADoubleTapLatchesIt)
{
    Fixture f;
    auto& pedal = f.controller.sustainButton;

    // A touch works differently from a mouse click: down switches the pedal on and up switches it
    // off, so a single tap sends 64 and then 0.
    pedal.pointerDown (InputType::touch);
    EXPECT_TRUE (pedal.getToggleState()) << "held while the finger is down";
    pedal.pointerUp (InputType::touch);
    EXPECT_FALSE (pedal.getToggleState());
    EXPECT_EQ (drainValues (f.controllers, "sustain"), (Values { 64, 0 }));

    // A double tap: down, up, down, up, then the double-click call.
    pedal.pointerDown (InputType::touch);
    pedal.pointerUp (InputType::touch);
    pedal.pointerDown (InputType::touch);
    pedal.pointerUp (InputType::touch);
    // Both taps have already ended and left the pedal up when this call arrives, so the latch has
    // to switch it on again with no finger down.
    pedal.pointerDoubleClick (InputType::touch);
    EXPECT_TRUE (pedal.getToggleState()) << "latched";

    // The tap that ends the latch must leave the pedal off at its up call, although the pedal was
    // already on when the finger came down.
    pedal.pointerDown (InputType::touch);
    pedal.pointerUp (InputType::touch);
    EXPECT_FALSE (pedal.getToggleState()) << "the next tap ends it";

    pedal.pointerDoubleClick (InputType::mouse);
    EXPECT_FALSE (pedal.getToggleState()) << "a mouse double click latches nothing";
}

TEST (MidiModulationController, AWheelSixPixelsHighIgnoresDrags)
{
    krtest::ManualClock clock;
    LookAndFeel_KR lookAndFeel;
    Wheel wheel (false);
    wheel.setLookAndFeel (&lookAndFeel);
    int calls = 0;
    wheel.onValueChange = [&] { ++calls; };
    {
        // A height of 6 leaves 6 - 6 = 0 pixels of travel, so a distance cannot be divided by it
        // to give a value. The wheel must stay at 0 and report no change. The inner block also
        // takes the wheel off the desktop before its look and feel is removed.
        krtest::ScopedOnDesktop desktop (wheel, { 100, 100, 13, 6 });
        krtest::PeerMouse mouse (wheel);
        mouse.press (at (6, 5));
        mouse.dragTo (at (6, 0));
        mouse.dragTo (at (6, -30));
        EXPECT_EQ (wheel.getValue(), 0.0f);
        EXPECT_EQ (calls, 0);
        mouse.release (at (6, -30));
    }
    wheel.setLookAndFeel (nullptr);
}

TEST (MidiModulationController, IdleTicksRepaintNothing)
{
    Fixture f;
    int repaints = 0;
    // The two wheels and the pedal add to one counter, so a repaint of any of them shows up in it.
    f.controller.pitchWheel.setCachedComponentImage (new krtest::RepaintCounter (repaints));
    f.controller.modulationWheel.setCachedComponentImage (new krtest::RepaintCounter (repaints));
    f.controller.sustainButton.setCachedComponentImage (new krtest::RepaintCounter (repaints));
    // The first tick may still draw something left from the setup, so the counter is set back to 0
    // after it.
    f.controller.timerCallback();
    repaints = 0;

    for (int i = 0; i < 20; ++i)
        f.controller.timerCallback();
    EXPECT_EQ (repaints, 0);
    // The wheel's own timer drives the spring and must not run while the wheel is at rest.
    EXPECT_FALSE (f.controller.pitchWheel.isTimerRunning());

    f.hostSends (juce::MidiMessage::controllerEvent (1, 1, 40));
    f.controller.timerCallback();
    EXPECT_GT (repaints, 0) << "a host change does repaint";
}
