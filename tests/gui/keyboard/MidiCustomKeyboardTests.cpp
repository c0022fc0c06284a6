// The playable keyboard against a real juce::MidiKeyboardState and
// MidiControllerState: key geometry, presses through the desktop peer, several
// sources, velocity, drag pressure, computer keys, channels and the timer.
#include "KeyboardTestSupport.h"

#include <gui/keyboard/MidiControllerMessages.h>
#include <gui/keyboard/MidiCustomKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <common/AllocationCounter.h>
#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using krtest::drainValues;
using Events = std::vector<std::string>;
using InputType = juce::MouseInputSource::InputSourceType;

namespace
{
// 38 white keys of 16 pixels from note 48 (C) on, 100 pixels high, on the
// desktop: JUCE finds a point inside a component only through its peer.
struct Fixture
{
    explicit Fixture (int rangeStart = 48)
    {
        // The members are built before this body runs, so the keyboard is already on the desktop
        // when its size and range are set.
        keyboard.setLookAndFeel (&lookAndFeel);
        keyboard.setBounds (0, 0, 608, 100);
        keyboard.setAvailableRange (rangeStart);
        keyboard.setLowestVisibleKey (rangeStart);
    }
    ~Fixture() { keyboard.setLookAndFeel (nullptr); }

    // A white key is 100 high, so this point is at y 90, below the sharps, which end at 70, and no
    // sharp can cover it. Note 72 starts at x 224 and gives (227, 90).
    juce::Point<float> lowerPartOf (int note) const
    {
        const auto r = keyboard.getRectangleForKey (note);
        return { r.getX() + 3.0f, r.getBottom() - 10.0f };
    }

    // Because downY equals the position, the pointer starts with no upward travel and so asks for
    // no pressure. A test that wants travel changes position afterwards and leaves downY alone.
    MidiCustomKeyboard::PointerEvent pointer (int source, juce::Point<float> position, InputType type = InputType::touch) const
    {
        MidiCustomKeyboard::PointerEvent e;
        e.sourceIndex = source;
        e.position = position;
        e.inputType = type;
        e.downY = position.y;
        return e;
    }

    // The order of these members matters. The keyboard is built from both states, and the recorder
    // and the desktop holder refer to objects above them. Destruction runs in reverse, so the
    // recorder can still remove itself from a live state and the keyboard goes before the states
    // it uses.
    LookAndFeel_KR lookAndFeel;
    juce::MidiKeyboardState state;
    MidiControllerState controllers;
    MidiCustomKeyboard keyboard { state, &controllers };
    krtest::NoteRecorder notes { state };
    krtest::ScopedOnDesktop desktop { keyboard, { 100, 100, 608, 100 } };
};

using OnDesktop = Fixture;
} // namespace

TEST (MidiCustomKeyboard, KeyGeometry)
{
    struct Case
    {
        int note;
        float x, width, height;
    };
    // From rangeStart 48 with 16-pixel white keys; sharps are 0.7 x 16 = 11.2 wide
    // and 70 high, at the offsets 0.58, 1.72, 3.51, 4.65, 5.79 of a white key.
    const Case cases[] = {
        { 48, 0.0f, 16.0f, 100.0f },   { 49, 9.28f, 11.2f, 70.0f },  { 50, 16.0f, 16.0f, 100.0f },
        { 51, 27.52f, 11.2f, 70.0f },  { 53, 48.0f, 16.0f, 100.0f }, { 54, 56.16f, 11.2f, 70.0f },
        { 56, 74.4f, 11.2f, 70.0f },   { 58, 92.64f, 11.2f, 70.0f }, { 59, 96.0f, 16.0f, 100.0f },
        { 60, 112.0f, 16.0f, 100.0f }, { 72, 224.0f, 16.0f, 100.0f },
    };
    Fixture f;
    // Twelve notes take seven white keys, so 60 lies at 7 * 16 = 112 and 72 at 224. A sharp's
    // offset is counted from the C of its octave: 56 is at 4.65 * 16 = 74.4.
    for (const auto& c : cases)
    {
        const auto r = f.keyboard.getRectangleForKey (c.note);
        EXPECT_NEAR (r.getX(), c.x, 1.0e-3f) << c.note;
        EXPECT_NEAR (r.getWidth(), c.width, 1.0e-3f) << c.note;
        EXPECT_EQ (r.getY(), 0.0f) << c.note;
        EXPECT_NEAR (r.getHeight(), c.height, 1.0e-3f) << c.note;
    }
}

TEST (MidiCustomKeyboard, APressOnAKeyPlaysItOnTheKeyboardsChannel)
{
    OnDesktop f;
    f.keyboard.setMidiChannel (5);
    krtest::PeerMouse mouse (f.keyboard);
    const auto r = f.keyboard.getRectangleForKey (72);

    mouse.press ({ r.getCentreX(), 90.0f });
    EXPECT_EQ (f.notes.events, (Events { "on 72 5" }));
    EXPECT_NEAR (f.notes.velocities[0], 0.9f, 1.0e-3f) << "velocity by the press position";
    EXPECT_TRUE (f.state.isNoteOn (5, 72));
    mouse.release ({ r.getCentreX(), 90.0f });
    EXPECT_EQ (f.notes.events, (Events { "on 72 5", "off 72 5" }));
}

TEST (MidiCustomKeyboard, SlidingPlaysTheNewNoteBeforeReleasingTheOld)
{
    OnDesktop f;
    krtest::PeerMouse mouse (f.keyboard);
    mouse.press (f.lowerPartOf (48));
    mouse.dragTo (f.lowerPartOf (50));
    mouse.release (f.lowerPartOf (50));
    // The new note-on comes before the old note-off, so at least one note is held during the whole
    // slide. The release then ends 50, the note the mouse has reached, and sends nothing more for
    // 48.
    EXPECT_EQ (f.notes.events, (Events { "on 48 1", "on 50 1", "off 48 1", "off 50 1" }));
}

TEST (MidiCustomKeyboard, TwoSourcesOnOneKeyStartItOnceAndEndItWhenBothLift)
{
    Fixture f;
    const auto at = f.lowerPartOf (60);
    // In these tests the flags true, true stand for a source that is pressed or held, true, false
    // for one that lifts, and false, false for one that moves without pressing.
    f.keyboard.updateNoteUnderMouse (f.pointer (0, at), true, true);
    f.keyboard.updateNoteUnderMouse (f.pointer (1, at), true, true);
    EXPECT_EQ (f.notes.events, (Events { "on 60 1" }));

    f.keyboard.updateNoteUnderMouse (f.pointer (0, at), true, false);
    EXPECT_EQ (f.notes.events, (Events { "on 60 1" })) << "the second finger still holds it";
    EXPECT_TRUE (f.state.isNoteOn (1, 60));

    f.keyboard.updateNoteUnderMouse (f.pointer (1, at), true, false);
    EXPECT_EQ (f.notes.events, (Events { "on 60 1", "off 60 1" }));
}

TEST (MidiCustomKeyboard, TouchAndPenNeverHover)
{
    OnDesktop f;
    const auto at = f.lowerPartOf (60);
    f.keyboard.updateNoteUnderMouse (f.pointer (2, at, InputType::touch), false, false);
    EXPECT_EQ (f.keyboard.getHoverNote (2), -1);

    {
        // The peer decides which source index the pen gets, so all the slots are searched. The pen
        // is gone before the mouse below is created.
        krtest::PeerMouse pen (f.keyboard, InputType::pen);
        pen.moveTo (at);
        for (int i = 0; i < MidiCustomKeyboard::maxSources; ++i)
            EXPECT_EQ (f.keyboard.getHoverNote (i), -1) << i;
    }
    // This half shows that the same point does give a hover note for a mouse, so the -1 results
    // above come from the input type and not from the position.
    krtest::PeerMouse mouse (f.keyboard);
    mouse.moveTo (at);
    bool hovered = false;
    for (int i = 0; i < MidiCustomKeyboard::maxSources; ++i)
        hovered = hovered || f.keyboard.getHoverNote (i) == 60;
    EXPECT_TRUE (hovered) << "the mouse does hover";
}

TEST (MidiCustomKeyboard, APressOnAnOverlappingSiblingPlaysNothing)
{
    LookAndFeel_KR lookAndFeel;
    juce::MidiKeyboardState state;
    krtest::NoteRecorder notes (state);
    juce::Component parent, sibling;
    // The controller state may be null: the keyboard still plays notes, as the second press below
    // shows.
    MidiCustomKeyboard keyboard (state, nullptr);
    parent.addAndMakeVisible (keyboard);
    parent.addAndMakeVisible (sibling); // above the keyboard
    keyboard.setBounds (0, 0, 608, 100);
    sibling.setBounds (0, 0, 100, 100);
    keyboard.setAvailableRange (48);
    // The parent goes on the desktop here, not the keyboard, so that keyboard and sibling share
    // one window and the sibling can cover part of the keys.
    krtest::ScopedOnDesktop desktop (parent, { 100, 100, 608, 100 });

    MidiCustomKeyboard::PointerEvent e;
    // Both points are at y 90 over white keys, and x 50 lies within the sibling's 100 pixels while
    // 150 does not. The covering sibling is therefore the one thing that keeps the first press
    // silent.
    e.position = { 50.0f, 90.0f };
    keyboard.updateNoteUnderMouse (e, true, true);
    EXPECT_TRUE (notes.events.empty());

    e.position = { 150.0f, 90.0f }; // clear of the sibling
    keyboard.updateNoteUnderMouse (e, true, true);
    EXPECT_EQ (notes.events.size(), 1u);
}

TEST (MidiCustomKeyboard, VelocityFollowsThePressHeightAndNeverReachesZero)
{
    struct Case
    {
        int note;
        float y, expected;
        const char* why;
    };
    // The velocity is the press height divided by the height of the key itself, so y 63 on a sharp
    // gives 63 / 70 = 0.9, where a white key would give 0.63. At y 0 the quotient is 0 and is
    // raised to 1 / 127.
    const Case cases[] = {
        { 60, 99.0f, 0.99f, "bottom of a white key" },
        { 60, 50.0f, 0.5f, "middle of a white key" },
        { 61, 63.0f, 0.9f, "a black key reaches 1 at its lower end (70)" },
        { 60, 0.0f, 1.0f / 127.0f, "the very top: the smallest velocity that still sounds" },
    };
    for (const auto& c : cases)
    {
        // A fresh fixture for each case leaves one recorded velocity, so index 0 belongs to this
        // press.
        Fixture f;
        const auto r = f.keyboard.getRectangleForKey (c.note);
        // Two pixels in from the left keeps the upper points on the white key: 60 starts at 112
        // and its sharp only at 121.28, so x 114 is clear of it even at y 0.
        f.keyboard.updateNoteUnderMouse (f.pointer (0, { r.getX() + 2.0f, c.y }, InputType::mouse), true, true);
        ASSERT_EQ (f.notes.velocities.size(), 1u) << c.why;
        EXPECT_NEAR (f.notes.velocities[0], c.expected, 1.0e-3f) << c.why;

        juce::MidiBuffer block;
        // The float velocity becomes a seven-bit value in the block. The smallest one, 1 / 127,
        // has to arrive as 1, because a note-on with velocity 0 is read as a note-off.
        f.state.processNextMidiBuffer (block, 0, 64, true);
        ASSERT_EQ (block.getNumEvents(), 1) << c.why;
        const auto message = block.begin().operator*().getMessage();
        EXPECT_TRUE (message.isNoteOn()) << c.why << ": a velocity-0 note-on would be a note-off";
    }
}

TEST (MidiCustomKeyboard, DraggingAHeldKeyUpSendsPressure)
{
    OnDesktop f;
    krtest::PeerMouse mouse (f.keyboard); // one second between events: past the 50 ms delay
    // The press is 3 pixels into a C whose sharp starts 9.28 pixels in, so moving 50 pixels up to
    // y 40 stays on key 72 and does not slide to another note.
    const auto press = f.lowerPartOf (72);
    const auto up = [&] (float pixels) { return press.translated (0.0f, -pixels); };

    mouse.press (press);
    mouse.dragTo (up (16.0f));
    mouse.dragTo (up (32.0f)); // 2 x keyWidth
    mouse.dragTo (up (50.0f)); // further travel keeps 1
    // Full pressure takes 32 pixels: 16 / 32 * 127 = 63.5 rounds to 64, and 32 gives 127. The
    // third drag is held at 127 as well, and an unchanged value is not queued, so three drags
    // leave two messages.
    EXPECT_EQ (drainValues (f.controllers, "pressure"), (std::vector<int> { 64, 127 }));

    mouse.dragTo (press);
    EXPECT_EQ (drainValues (f.controllers, "pressure"), (std::vector<int> { 0 })) << "back at the press point";

    mouse.dragTo (up (8.0f));
    mouse.release (up (8.0f));
    // 8 / 32 * 127 = 31.75 rounds to 32. The 0 that follows is needed because the pressure belongs
    // to the channel and would otherwise stay after the key is up.
    EXPECT_EQ (drainValues (f.controllers, "pressure"), (std::vector<int> { 32, 0 })) << "release sends 0";
}

TEST (MidiCustomKeyboard, NoPressureWithinFiftyMillisecondsOfThePress)
{
    Fixture f;
    auto e = f.pointer (0, f.lowerPartOf (72), InputType::mouse);
    e.downTimeMs = 10'000;
    e.eventTimeMs = 10'000;
    f.keyboard.updateNoteUnderMouse (e, true, true);

    // downY still holds the press point at y 90, so moving the position to y 70 makes 20 pixels of
    // travel.
    e.position.y -= 20.0f;
    e.movedSinceDown = true;
    e.eventTimeMs = 10'050;
    f.keyboard.updateNoteUnderMouse (e, true, true);
    EXPECT_TRUE (drainValues (f.controllers, "pressure").empty());

    // The limit is strict: at exactly 50 ms nothing is sent, at 51 ms it is. The pointer has not
    // moved between the two calls, so travel made during the delay still counts in full: 20 / 32 *
    // 127 = 79.4, sent as 79.
    e.eventTimeMs = 10'051;
    f.keyboard.updateNoteUnderMouse (e, true, true);
    EXPECT_EQ (drainValues (f.controllers, "pressure"), (std::vector<int> { 79 })) << "20 / 32 of full pressure";
}

TEST (MidiCustomKeyboard, QuickDragThroughThePeerSendsNoPressure)
{
    OnDesktop f;
    krtest::PeerMouse mouse (f.keyboard);
    // With 10 ms between events both drags fall inside the 50 ms delay, so even 30 pixels of
    // travel send nothing.
    mouse.stepMs = 10;
    const auto press = f.lowerPartOf (72);
    mouse.press (press);
    mouse.dragTo (press.translated (0.0f, -20.0f));
    mouse.dragTo (press.translated (0.0f, -30.0f));
    EXPECT_TRUE (drainValues (f.controllers, "pressure").empty());
    mouse.release (press.translated (0.0f, -30.0f));
}

TEST (MidiCustomKeyboard, ComputerKeys)
{
    Fixture f;
    std::set<int> down;
    juce::ModifierKeys modifiers;
    // Replacing both hooks lets the test decide which computer keys and modifiers are down, with
    // no real key press. They capture by reference, so later changes to the set and the modifiers
    // take effect at the next call.
    f.keyboard.isKeyCodeDown = [&] (int code) { return down.count (code) > 0; };
    f.keyboard.currentModifiers = [&] { return modifiers; };

    // The result tells whether the key belongs to the keyboard. No note starts here: the event
    // list is still empty further down, and notes begin and end in keyStateChanged, which asks the
    // hooks.
    EXPECT_TRUE (f.keyboard.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (f.keyboard.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (f.keyboard.keyPressed (juce::KeyPress ('z')));

    modifiers = juce::ModifierKeys::shiftModifier;
    down.insert ('a');
    f.keyboard.keyStateChanged (true);
    EXPECT_TRUE (f.notes.events.empty()) << "Shift + a plays nothing";

    // The key is still in the down set, so the note starts once Shift is gone and the keys are
    // looked at again, without a new press.
    modifiers = {};
    f.keyboard.keyStateChanged (true);
    ASSERT_EQ (f.notes.events, (Events { "on 72 1" }));
    EXPECT_EQ (f.notes.velocities[0], 1.0f) << "computer keys play the base velocity";

    down.insert (';');
    f.keyboard.keyStateChanged (true);
    EXPECT_EQ (f.notes.events.back(), "on 88 1") << "the last key of the map";

    down.erase (';');
    f.keyboard.keyStateChanged (false);
    EXPECT_EQ (f.notes.events.back(), "off 88 1");

    // The set still contains the key for 72, so its note-off comes from losing focus and not from
    // a key that was lifted.
    f.keyboard.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (f.notes.events.back(), "off 72 1") << "losing focus ends the note";
    EXPECT_FALSE (f.state.isNoteOnForChannels (0xffff, 72));
}

TEST (MidiCustomKeyboard, ChangingTheChannelReleasesHeldNotesFirst)
{
    Fixture f;
    f.keyboard.updateNoteUnderMouse (f.pointer (0, f.lowerPartOf (60)), true, true);
    // The note-off has to go out on channel 1, where the note began. If the channel changed first,
    // the note-off would be sent on 3 and the note on 1 would hang.
    f.keyboard.setMidiChannel (3);
    EXPECT_EQ (f.notes.events, (Events { "on 60 1", "off 60 1" }));
    EXPECT_EQ (f.keyboard.getMidiChannel(), 3);

    f.keyboard.setMidiChannel (40);
    EXPECT_EQ (f.keyboard.getMidiChannel(), 16);
    f.keyboard.updateNoteUnderMouse (f.pointer (0, f.lowerPartOf (62)), true, true);
    // Both 40 and 41 clamp to 16, so this is no change of channel and the held 62 is not released.
    f.keyboard.setMidiChannel (41);
    EXPECT_EQ (f.notes.events.back(), "on 62 16") << "the same channel after clamping keeps the key";
    f.keyboard.updateNoteUnderMouse (f.pointer (0, f.lowerPartOf (62)), true, false);
    f.keyboard.setMidiChannel (0);
    EXPECT_EQ (f.keyboard.getMidiChannel(), 1);
}

TEST (MidiCustomKeyboard, WhiteKeyLabels)
{
    Fixture f;
    // The octave number is note / 12 - 2, so 60 gives 3 and 0 gives -2. The D at 62 has no label,
    // and 132 would be a C by the same count but lies above 127, the highest MIDI note.
    const std::pair<int, const char*> cases[] = { { 60, "C3" }, { 0, "C-2" }, { 120, "C8" }, { 62, "" }, { 132, "" } };
    for (auto [note, text] : cases)
        EXPECT_EQ (f.keyboard.getWhiteNoteText (note), juce::String (text)) << note;
}

TEST (MidiCustomKeyboard, HostNotesOutsideTheChannelMaskAreNotDrawn)
{
    Fixture f;
    const auto at = f.lowerPartOf (60);
    // This is the colour of the key at rest, taken before any note is on, to compare the later
    // images with.
    const auto upKey = krtest::probe (krtest::paintToImage (f.keyboard), at.x, at.y);

    f.state.noteOn (2, 60, 1.0f);
    // Bit 0 stands for channel 1, so a note held on channel 2 is masked out. The note stays on
    // while the mask is opened below, which makes the mask the one thing that differs between the
    // two images.
    f.keyboard.setMidiInChannelMask (1 << 0);
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (krtest::paintToImage (f.keyboard), at.x, at.y), upKey, 0));

    f.keyboard.setMidiInChannelMask (0xffff);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (krtest::paintToImage (f.keyboard), at.x, at.y), upKey, 8));
}

TEST (MidiCustomKeyboard, TheRangeStartIsTheLeftEdge)
{
    Fixture f (48);
    f.keyboard.setLowestVisibleKey (60);
    // The new range start must also replace the lowest visible key, which was just set to 60.
    // Drawing and hit testing have to agree on it: key 24 starts at x 0, and a press at x 1 finds
    // 24.
    f.keyboard.setAvailableRange (24);
    EXPECT_EQ (f.keyboard.getRangeStart(), 24);
    EXPECT_EQ (f.keyboard.getRectangleForKey (24).getX(), 0.0f);
    EXPECT_EQ ((int) f.keyboard.getFirstKey(), 24);
    float v = 0.0f;
    EXPECT_EQ (f.keyboard.xyToNote ({ 1.0f, 90.0f }, v), 24);
}

TEST (MidiCustomKeyboard, SourceIndicesFromThirtyTwoOnAreIgnored)
{
    Fixture f;
    // 32 is the first index past the range. The input type is mouse because touch sources do not
    // hover, and the hover check at the end would then show nothing.
    for (int source : { 32, 40, 99 })
    {
        f.keyboard.updateNoteUnderMouse (f.pointer (source, f.lowerPartOf (60), InputType::mouse), true, true);
        f.keyboard.updateNoteUnderMouse (f.pointer (source, f.lowerPartOf (60), InputType::mouse), true, false);
        EXPECT_EQ (f.keyboard.getDownNote (source), -1);
    }
    EXPECT_TRUE (f.notes.events.empty());
    for (int i = 0; i < MidiCustomKeyboard::maxSources; ++i)
        EXPECT_EQ (f.keyboard.getHoverNote (i), -1);
}

TEST (MidiCustomKeyboard, ResetReleasesEverySourceAndThePressure)
{
    OnDesktop f;
    krtest::PeerMouse mouse (f.keyboard);
    const auto press = f.lowerPartOf (72);
    mouse.press (press);
    mouse.dragTo (press.translated (0.0f, -16.0f));
    f.keyboard.updateNoteUnderMouse (f.pointer (3, f.lowerPartOf (60)), true, true);
    // Emptying the queue here removes the pressure sent by the drag, so the single 0 found below
    // comes from the reset.
    drainValues (f.controllers, "pressure");

    f.keyboard.resetAnyKeysInUse();
    EXPECT_FALSE (f.state.isNoteOnForChannels (0xffff, 60));
    EXPECT_FALSE (f.state.isNoteOnForChannels (0xffff, 72));
    EXPECT_EQ (drainValues (f.controllers, "pressure"), (std::vector<int> { 0 }));
    // The mouse button was still down during the reset. Its late release must find no note left to
    // end, or the host would get a second note-off.
    mouse.release (press);
    EXPECT_EQ (std::count (f.notes.events.begin(), f.notes.events.end(), "off 72 1"), 1) << "no second note-off at release";
}

TEST (MidiCustomKeyboard, ANoteFromAnotherThreadAllocatesNothingAndIsDrawnAtTheNextTick)
{
    OnDesktop f;
    // A first tick takes care of whatever the setup left to draw, so later ticks show what the
    // test itself does.
    f.keyboard.timerCallback();

    // The note reaches the state without telling the keyboard ...
    f.state.removeListener (&f.keyboard);
    f.state.noteOn (1, 64, 1.0f);
    f.state.addListener (&f.keyboard);
    f.keyboard.timerCallback();
    EXPECT_FALSE (f.keyboard.isKeyDrawnDown (64)) << "nothing told the keyboard";

    // ... then the listener call arrives from the audio thread.
    int allocations = -1;
    std::thread audio ([&]
                       {
                           krtest::ScopedAllocationCount count;
                           // The handler is called directly, which keeps the work of the state's
                           // own noteOn out of the count.
                           f.keyboard.handleNoteOn (&f.state, 1, 64, 1.0f);
                           allocations = count.count();
                       });
    // Joining before the checks makes sure the handler has finished and that its write to
    // allocations can be read here.
    audio.join();
    if (krtest::countsAllocations)
        EXPECT_EQ (allocations, 0);
    EXPECT_FALSE (f.keyboard.isKeyDrawnDown (64)) << "drawn only by the timer";
    f.keyboard.timerCallback();
    EXPECT_TRUE (f.keyboard.isKeyDrawnDown (64));
}

TEST (MidiCustomKeyboard, TheShownPressureFollowsTheHost)
{
    OnDesktop f;
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::channelPressureChange (1, 64), 0);
    // No key is pressed, so the value shown after the tick can come only from the stored channel
    // pressure.
    f.controllers.processNextMidiBuffer (host, 16, false);
    f.keyboard.timerCallback();
    EXPECT_NEAR (f.keyboard.getShownPressure(), 64.0f / 127.0f, 1.0e-6f);
}

TEST (MidiCustomKeyboard, IdleTicksRepaintNothing)
{
    OnDesktop f;
    int repaints = 0;
    // The keyboard takes ownership of the image, so nothing here deletes it.
    f.keyboard.setCachedComponentImage (new krtest::RepaintCounter (repaints));
    f.keyboard.timerCallback();
    repaints = 0;

    for (int i = 0; i < 20; ++i)
        f.keyboard.timerCallback();
    EXPECT_EQ (repaints, 0);

    // Without a change that does repaint, the zero above could also mean that the counter is not
    // reached at all.
    f.state.noteOn (1, 60, 1.0f);
    f.keyboard.timerCallback();
    EXPECT_GT (repaints, 0) << "a change does repaint";
}
