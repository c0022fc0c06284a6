// The keyboard strip with a real "KeyboardOct" parameter (5 steps, -1..3):
// the lowest key per step, the octave buttons, host changes, layout by key
// width and the setters the editor writes.
#include "KeyboardTestSupport.h"

#include <gui/keyboard/MidiModulationController.h>
#include <gui/keyboard/PluginParameterMidiKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <core/PluginParameter.h>

#include <PeerMouse.h>

#include <gtest/gtest.h>

namespace
{
// The default value 0 is the second of the steps -1, 0, 1, 2, 3, so a new strip starts at step
// index 1 with key 24 as its lowest.
std::unique_ptr<PluginParameter> makeOctaveParameter()
{
    return std::make_unique<PluginParameter> ("KeyboardOct", "Keyboard octave", "", 5, -1.0f, 3.0f, 0.0f, 0, 1);
}

// Counts value writes and gesture callbacks apart. It holds a reference and unregisters itself on
// destruction, so it must be declared after the fixture that owns the parameter.
struct GestureAndWriteCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureAndWriteCounter (PluginParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureAndWriteCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    PluginParameter& parameter;
    int writes = 0, gestures = 0;
};

// A strip whose keyboard is keyboardWidth wide at key width 16 (the controller
// takes 48 pixels, the buttons 16), on the desktop.
struct Fixture
{
    // Without a parameter the strip is given a null pointer, which is the unbound case. The added
    // 64 pixels are the controller's 48 and the buttons' 16. The strip is declared after the
    // state, controllers and parameter it was handed, so it is destroyed before them.
    explicit Fixture (int keyboardWidth, bool withParameter = true)
        : parameter (withParameter ? makeOctaveParameter() : nullptr)
    {
        strip = std::make_unique<PluginParameterMidiKeyboard> (state, &controllers, parameter.get());
        strip->setLookAndFeel (&lookAndFeel);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*strip, juce::Rectangle<int> { 100, 100, keyboardWidth + 64, 100 });
    }
    ~Fixture()
    {
        // The desktop holder refers to the strip, so it goes first. The look-and-feel is cleared
        // while both it and the strip still exist.
        desktop.reset();
        strip->setLookAndFeel (nullptr);
    }

    void hostSetsStep (int step)
    {
        // Setting the value alone leaves the keyboard where it is. The strip moves when the
        // pending change message is dispatched, so both calls are needed before a test looks at
        // the range.
        parameter->setValue (parameter->stepToNormalised (step));
        parameter->dispatchPendingMessages();
    }

    LookAndFeel_KR lookAndFeel;
    juce::MidiKeyboardState state;
    MidiControllerState controllers;
    std::unique_ptr<PluginParameter> parameter;
    std::unique_ptr<PluginParameterMidiKeyboard> strip;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};
} // namespace

TEST (PluginParameterMidiKeyboard, TheLowestKeyFollowsTheOctaveStep)
{
    // 608 pixels are 38 white keys, 65 notes: every step fits below 127.
    Fixture f (608);
    ASSERT_EQ (f.strip->getKeyboard().getWidth(), 608);
    // The lowest key is 12 x (step + 1). At the top step 65 notes from 60 end at 124, so nothing
    // has to be pulled down.
    const int expected[] = { 12, 24, 36, 48, 60 };
    for (int step = 0; step < 5; ++step)
    {
        f.hostSetsStep (step);
        EXPECT_EQ (f.strip->getKeyboard().getRangeStart(), expected[step]) << "step " << step;
        EXPECT_EQ (f.strip->getKeyboard().getRectangleForKey (expected[step]).getX(), 0.0f);
    }
}

TEST (PluginParameterMidiKeyboard, AWideKeyboardIsPulledDownBelowNote127)
{
    // 960 pixels are 60 white keys, 103 notes: the lowest key stays at most 24.
    Fixture f (960);
    // Step 2 asks for key 36, from which 103 notes would run to 138. Steps 2 to 4 are therefore
    // held at 24, the same key that step 1 reaches without a limit.
    for (int step = 0; step < 5; ++step)
    {
        f.hostSetsStep (step);
        const int lowest = f.strip->getKeyboard().getRangeStart();
        EXPECT_LE (lowest, 24) << "step " << step;
        EXPECT_EQ (lowest, step == 0 ? 12 : 24) << "step " << step;
    }
    EXPECT_FALSE (f.strip->getOctaveUpButton().isEnabled()) << "no room above";
}

TEST (PluginParameterMidiKeyboard, OctaveButtonEnablement)
{
    struct Case
    {
        int step;
        bool down, up;
    };
    // A button is enabled while there is a step left in its direction, so the end steps 0 and 4
    // switch off one button each.
    const Case cases[] = { { 0, false, true }, { 2, true, true }, { 4, true, false } };
    Fixture f (608);
    for (const auto& c : cases)
    {
        f.hostSetsStep (c.step);
        EXPECT_EQ (f.strip->getOctaveDownButton().isEnabled(), c.down) << "step " << c.step;
        EXPECT_EQ (f.strip->getOctaveUpButton().isEnabled(), c.up) << "step " << c.step;
    }

    // With no parameter there is nothing to step, so both buttons stay disabled and a click on one
    // leaves the range at its start of 0.
    Fixture unbound (608, false);
    EXPECT_FALSE (unbound.strip->getOctaveDownButton().isEnabled());
    EXPECT_FALSE (unbound.strip->getOctaveUpButton().isEnabled());
    krtest::PeerMouse mouse (unbound.strip->getOctaveUpButton());
    mouse.click (mouse.centre());
    EXPECT_EQ (unbound.strip->getKeyboard().getRangeStart(), 0) << "nothing moves the keyboard";
}

TEST (PluginParameterMidiKeyboard, AnOctaveClickWritesOneStepWithoutAGesture)
{
    Fixture f (608);
    GestureAndWriteCounter counter (*f.parameter);
    {
        krtest::PeerMouse mouse (f.strip->getOctaveUpButton());
        mouse.click (mouse.centre());
    }
    // The click takes the default step 1 to 2, so the lowest key becomes 12 x 3 = 36. No message
    // has been dispatched here, which shows that the button moves the keyboard itself.
    EXPECT_EQ (f.parameter->getStepIndex(), 2);
    EXPECT_EQ (counter.writes, 1);
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_EQ (f.strip->getKeyboard().getRangeStart(), 36) << "moved at once, before the change message";

    {
        // The scope around each mouse ends its life before another one is made. Two clicks down go
        // from step 2 to 0 and from key 36 to 12.
        krtest::PeerMouse mouse (f.strip->getOctaveDownButton());
        mouse.click (mouse.centre());
        mouse.click (mouse.centre());
    }
    EXPECT_EQ (f.parameter->getStepIndex(), 0);
    EXPECT_EQ (f.strip->getKeyboard().getRangeStart(), 12);
}

TEST (PluginParameterMidiKeyboard, AHostChangeMovesTheKeyboard)
{
    Fixture f (608);
    // A host write is not followed at once, unlike a button click: key 24 of the default step
    // remains until the dispatch below brings 12 x (3 + 1) = 48.
    f.parameter->setValue (f.parameter->stepToNormalised (3));
    EXPECT_EQ (f.strip->getKeyboard().getRangeStart(), 24) << "moved by the change message";
    f.parameter->dispatchPendingMessages();
    EXPECT_EQ (f.strip->getKeyboard().getRangeStart(), 48);
}

TEST (PluginParameterMidiKeyboard, LayoutByKeyWidth)
{
    struct Case
    {
        float keyWidth;
        int button, controller;
    };
    // The buttons are as wide as the rounded key width and the controller three times that: 25.5
    // rounds to 26, and 3 x 26 = 78. The keyboard takes the rest, 672 - 78 - 26 = 568, and keeps
    // the unrounded key width.
    const Case cases[] = { { 16.0f, 16, 48 }, { 20.4f, 20, 60 }, { 25.5f, 26, 78 } };
    Fixture f (608);
    for (const auto& c : cases)
    {
        f.strip->setKeyWidth (c.keyWidth);
        const int w = f.strip->getWidth(), h = f.strip->getHeight();
        EXPECT_EQ (f.strip->getOctaveDownButton().getBounds(), juce::Rectangle<int> (w - c.button, 0, c.button, h / 2)) << c.keyWidth;
        // The upper button's height is what remains after h / 2, so an odd height leaves no gap at
        // the bottom.
        EXPECT_EQ (f.strip->getOctaveUpButton().getBounds(), juce::Rectangle<int> (w - c.button, h / 2, c.button, h - h / 2));
        EXPECT_EQ (f.strip->getController().getBounds(), juce::Rectangle<int> (0, 0, c.controller, h)) << c.keyWidth;
        EXPECT_EQ (f.strip->getKeyboard().getBounds(), juce::Rectangle<int> (c.controller, 0, w - c.controller - c.button, h));
        EXPECT_EQ (f.strip->getKeyboard().getKeyWidth(), c.keyWidth);
    }
}

TEST (PluginParameterMidiKeyboard, ShadowLayout)
{
    Fixture f (608); // strip 672 x 100, n = 16, c = 48, d = 8
    // The keyboard spans x 48 to 656, so its right shadow starts at 656 - 2 = 654. The last one
    // hugs the strip's own right edge at 672 - 5 = 667.
    const juce::Rectangle<int> expected[] = { { 0, 0, 48, 8 },   { 656, 0, 16, 8 },  { 48, 0, 608, 10 }, { 48, 0, 2, 100 },
                                              { 654, 0, 2, 100 }, { 0, 0, 5, 100 }, { 667, 0, 5, 100 } };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (f.strip->getEdgeShadow (i).getBounds(), expected[i]) << i;
        // Both flags start as true so that the check fails if the call leaves them untouched.
        bool self = true, children = true;
        f.strip->getEdgeShadow (i).getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << i;
    }
}

TEST (PluginParameterMidiKeyboard, TheMidiChannelReachesKeyboardAndController)
{
    Fixture f (608);
    krtest::NoteRecorder notes (f.state);
    // A key has to be down before the channel changes, otherwise there would be no note to
    // release.
    f.strip->getKeyboard().updateNoteUnderMouse ({ { 20.0f, 90.0f } }, true, true);
    f.strip->setMidiChannel (7);
    EXPECT_EQ (f.strip->getKeyboard().getMidiChannel(), 7);
    EXPECT_EQ (f.strip->getController().midiChannel, 7);
    ASSERT_EQ (notes.events.size(), 2u);
    // A result of 0 from rfind with start 0 means that the text begins with "off". The assertion
    // on the size above keeps this index in range.
    EXPECT_EQ (notes.events[1].rfind ("off", 0), 0u) << "the held key was released on the old channel";
}

TEST (PluginParameterMidiKeyboard, TheLayoutUnitRelaysTheControllerOut)
{
    Fixture f (608);
    auto& wheel = f.strip->getController().modulationWheel;
    // The wheel is shrunk first so that its final bounds can come only from a new layout, although
    // the strip's own size never changes.
    wheel.setBounds (0, 0, 1, 1);
    f.strip->setLayoutUnit (19);
    EXPECT_EQ (f.strip->getController().appliedLayoutUnit, 19);
    EXPECT_EQ (wheel.getBounds(), juce::Rectangle<int> (4, 4, 13, 94));
}

TEST (PluginParameterMidiKeyboard, KeysUnderTheShadowsStillPlay)
{
    Fixture f (608);
    krtest::NoteRecorder notes (f.state);
    // The point (1, 5) lies under both of those shadows. Since they let clicks through, the press
    // still lands on key 24, the lowest one at the default octave.
    krtest::PeerMouse mouse (f.strip->getKeyboard());
    // The top shadow covers the keyboard's top 10 pixels, the left one its first 2.
    mouse.press ({ 1.0f, 5.0f });
    mouse.release ({ 1.0f, 5.0f });
    ASSERT_EQ (notes.events.size(), 2u);
    EXPECT_EQ (notes.events[0], "on 24 1");
}
