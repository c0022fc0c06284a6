// PNG sheets of the keyboard strip and the display keyboard in a dark and a
// light theme at scale 1 and 2, for a person to look at, with a few probes
// that the pictures show what they claim.
#include <gui/keyboard/PianoKeyboard.h>
#include <gui/keyboard/MidiModulationController.h>
#include <gui/keyboard/PluginParameterMidiKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <core/PluginParameter.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
float frequencyOf (float note)
{
    return 440.0f * std::pow (2.0f, (note - 69.0f) / 12.0f);
}

// Plays the host for one keyboard strip: host() feeds MIDI into the shared state objects and
// tick() lets the strip pick it up. The state, the controllers and the octave parameter are
// declared before the strip, which refers to them, so they outlive it.
struct StripScene
{
    explicit StripScene (int theme)
    {
        lookAndFeel.setTheme (theme);
        strip.setLookAndFeel (&lookAndFeel);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (strip, juce::Rectangle<int> { 100, 100, 960, 100 });
        strip.setKeyWidth (16.0f);
    }
    // Leaves the desktop first, then drops the look and feel while that object still exists.
    ~StripScene()
    {
        desktop.reset();
        strip.setLookAndFeel (nullptr);
    }

    // Wraps the message in a 16-sample block at sample 0 and offers it to both receivers: notes
    // end up in the keyboard state, controller data in the other object. The false arguments keep
    // the receivers from injecting events of their own into the buffer.
    void host (const juce::MidiMessage& message)
    {
        juce::MidiBuffer buffer;
        buffer.addEvent (message, 0);
        state.processNextMidiBuffer (buffer, 0, 16, false);
        controllers.processNextMidiBuffer (buffer, 16, false);
    }

    // Calls the timer callbacks by hand, so a picture does not depend on when a real timer fires.
    // Call it after host() and before painting or checking.
    void tick()
    {
        strip.getKeyboard().timerCallback();
        strip.getController().timerCallback();
    }

    LookAndFeel_KR lookAndFeel;
    juce::MidiKeyboardState state;
    MidiControllerState controllers;
    PluginParameter octave { "KeyboardOct", "Keyboard octave", "", 5, -1.0f, 3.0f, 0.0f, 0, 1 };
    PluginParameterMidiKeyboard strip { state, &controllers, &octave };
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};
} // namespace

TEST (KeyboardSheets, StripAndDisplayKeyboardInTwoThemesAtTwoScales)
{
    for (int theme : { 0, 16 })
        for (float scale : { 1.0f, 2.0f })
        {
            // Theme and scale are part of the name, so the four passes do not overwrite one
            // another's sheet.
            krtest::PngSheet sheet ("keyboard-theme" + juce::String (theme) + "-scale" + juce::String ((int) scale), 1);

            {
                StripScene scene (theme);
                auto& keyboard = scene.strip.getKeyboard();
                const auto hovered = keyboard.getRectangleForKey (41);
                MidiCustomKeyboard::PointerEvent e;
                // Given in the keyboard's own coordinates: 4 px from the left side of the white
                // key F, clear of the black key that overlaps its right side.
                e.position = { hovered.getX() + 4.0f, 80.0f };
                keyboard.updateNoteUnderMouse (e, false, false);
                scene.tick();
                // The assertions before a picture end the test at once, so no picture is added
                // whose caption would be untrue.
                ASSERT_EQ (keyboard.getHoverNote (0), 41);
                sheet.add ("at rest, key F1 (41) hovered, octave step 0", krtest::paintToImage (scene.strip, scale));
            }
            {
                StripScene scene (theme);
                for (int note : { 36, 43, 48, 52, 55, 61 })
                    scene.host (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
                // Pitch wheel values have 14 bits with the centre at 8192, so 12288 / 16384 is
                // exactly 0.75.
                scene.host (juce::MidiMessage::pitchWheel (1, 12288));
                scene.host (juce::MidiMessage::controllerEvent (1, 1, 64));
                // Controller 64 is the sustain pedal, which counts as pressed from 64 upward.
                scene.host (juce::MidiMessage::controllerEvent (1, 64, 127));
                scene.tick();
                ASSERT_EQ (scene.strip.getController().pitchWheel.getValue(), 0.75f);
                ASSERT_TRUE (scene.strip.getController().sustainButton.getToggleState());
                ASSERT_TRUE (scene.strip.getKeyboard().isKeyDrawnDown (61));
                sheet.add ("notes down, pitch wheel 0.75, modulation 0.5, pedal on", krtest::paintToImage (scene.strip, scale));
            }
            {
                StripScene scene (theme);
                scene.host (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
                scene.tick();
                // The key rectangle is relative to the keyboard, while the image shows the whole
                // strip, so it is moved right by 48 px.
                const auto r = scene.strip.getKeyboard().getRectangleForKey (60).translated (48.0f, 0.0f);
                // Painted with the note already down but before any pressure arrives, so a later
                // difference at this point comes from pressure alone. It uses scale 1, and the
                // later probe is told its scale to hit the same spot.
                const auto noPressure = krtest::probe (krtest::paintToImage (scene.strip), r.getCentreX(), 90.0f);
                scene.host (juce::MidiMessage::channelPressureChange (1, 64));
                scene.tick();
                EXPECT_NEAR (scene.strip.getKeyboard().getShownPressure(), 64.0f / 127.0f, 1.0e-6f);
                const auto image = krtest::paintToImage (scene.strip, scale);
                EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, r.getCentreX(), 90.0f, scale), noPressure, 3))
                    << "the pressed key grows stronger with pressure";
                sheet.add ("note C3 (60) down at half channel pressure", image);
            }
            {
                LookAndFeel_KR lookAndFeel;
                lookAndFeel.setTheme (theme);
                PianoKeyboard piano (20.0f, 20000.0f, 440.0f);
                piano.setLookAndFeel (&lookAndFeel);
                piano.setSize (960, 40);
                piano.highlightFirstNote = 45;
                piano.highlightLastNote = 57;
                piano.edgeFadeProportion = 0.08f;
                sheet.add ("display keyboard 20 Hz .. 20 kHz, notes 45..57 highlighted, edge fade 0.08",
                           krtest::paintToImage (piano, scale));
                // The piano is still alive here, so it must let go of the look and feel before
                // both leave the scope.
                piano.setLookAndFeel (nullptr);
            }
            EXPECT_TRUE (sheet.write().existsAsFile());
        }
}
