// The display keyboard: the note under a point, octave labels, the highlighted
// range and the hover colour while a button is held.
#include <gui/keyboard/PianoKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The keyboard's constructor takes frequencies, so this turns the notes a test thinks in into its
// arguments. Note 24 gives 440 x 2^(-45/12), about 32.7 Hz.
float frequencyOf (float note)
{
    return 440.0f * std::pow (2.0f, (note - 69.0f) / 12.0f);
}

// Notes 24 to 48 over 140 x 100 pixels: 14 white keys of 10 pixels, and
// keyLeft(n) = (7 * octave + offset - 13.70833 - 0.5) * 10 worked out by hand:
// C 24 at -2.083, C sharp 25 at 4.917, D 26 at 7.917, C 48 at 137.917.
struct Fixture
{
    Fixture (float lowest = 24.0f, float highest = 48.0f, int width = 140, int height = 100)
        : keyboard (frequencyOf (lowest), frequencyOf (highest), 440.0f)
    {
        // The keyboard holds a reference to a look-and-feel it doesn't own. The destructor
        // therefore clears it first, and lookAndFeel is declared before keyboard so that it
        // outlives it.
        keyboard.setLookAndFeel (&lookAndFeel);
        keyboard.setSize (width, height);
    }
    ~Fixture() { keyboard.setLookAndFeel (nullptr); }

    LookAndFeel_KR lookAndFeel;
    PianoKeyboard keyboard;
};
} // namespace

TEST (PianoKeyboard, NoteUnderAPoint)
{
    struct Case
    {
        float x, y;
        int expected;
        const char* why;
    };
    // The white C 24 runs from -2.083 to 7.917 and the D from there to 17.917. At x 6 the height
    // alone decides between C and C sharp, and x 11 is past the sharp even in the upper half. The
    // last C starts at 137.917, so it still covers x 140.
    const Case cases[] = {
        { -0.5f, 80.0f, -1, "left of the keyboard" },
        { 140.5f, 80.0f, -1, "right of the keyboard" },
        { 140.0f, 80.0f, 48, "the right edge itself is inside" },
        { 6.0f, 80.0f, 24, "lower half over C sharp's x: the white C" },
        { 6.0f, 20.0f, 25, "upper half at the same x: C sharp" },
        { 11.0f, 20.0f, 26, "just right of C sharp's span (4.417..10.417)" },
        { 0.0f, 80.0f, 24, "partly visible C at the left edge" },
    };
    Fixture f;
    EXPECT_NEAR (f.keyboard.getKeyWidth(), 10.0f, 1.0e-4f);
    for (const auto& c : cases)
        EXPECT_EQ (f.keyboard.getNoteAtPosition (c.x, c.y), c.expected) << c.why << " (" << c.x << ", " << c.y << ")";
}

TEST (PianoKeyboard, AWhiteKeysExactLeftEdgeBelongsToIt)
{
    Fixture f;
    // The edge is read back from the keyboard because a typed 7.9167 would not be the exact float.
    // One representable step to its left must already give C 24, since C sharp doesn't reach down
    // to y 80.
    const float edge = f.keyboard.getKeyLeft (26);
    EXPECT_NEAR (edge, 7.9167f, 1.0e-3f);
    EXPECT_EQ (f.keyboard.getNoteAtPosition (edge, 80.0f), 26);
    EXPECT_EQ (f.keyboard.getNoteAtPosition (std::nextafter (edge, 0.0f), 80.0f), 24);
}

TEST (PianoKeyboard, ZeroSizeHasNoKeys)
{
    // With width 0 the point at x 0 lies on both edges, and an edge counts as inside, so an empty
    // keyboard needs its own answer of -1.
    for (auto [w, h] : { std::pair { 0, 100 }, std::pair { 140, 0 } })
    {
        Fixture f (24.0f, 48.0f, w, h);
        EXPECT_EQ (f.keyboard.getNoteAtPosition (0.0f, 0.0f), -1) << w << " x " << h;
    }
}

TEST (PianoKeyboard, AFractionalLowestNoteStartsAtTheKeyBelow)
{
    // The left edge falls inside key 24 when the range starts at 24.3, so that key begins at a
    // negative x and still answers at x 0.
    Fixture f (24.3f, 48.3f);
    EXPECT_LT (f.keyboard.getKeyLeft (24), 0.0f);
    EXPECT_EQ (f.keyboard.getNoteAtPosition (0.0f, 80.0f), 24);
}

TEST (PianoKeyboard, NarrowerThanOneWhiteKeyUsesTheWholeWidth)
{
    // One semitone is 7/12 of a white key, which would stretch a key to 20 / (7/12), about 34
    // pixels. The width is capped at the keyboard's own 20.
    Fixture f (60.0f, 61.0f, 20, 50);
    EXPECT_FLOAT_EQ (f.keyboard.getKeyWidth(), 20.0f);
}

TEST (PianoKeyboard, NegativeNotesWrapToTheOctaveBelow)
{
    // Note -1 is the B just left of note 0 (C): its key ends where C begins.
    Fixture f (-6.0f, 18.0f);
    // In C++ -1 / 12 is 0 and -1 % 12 is -1, so octave and key have to be rounded down instead: -1
    // becomes B (11) and -2 A sharp (10) of octave -1.
    EXPECT_FALSE (PianoKeyboard::isBlackNote (-1));
    EXPECT_TRUE (PianoKeyboard::isBlackNote (-2));
    EXPECT_NEAR (f.keyboard.getKeyLeft (-1) + f.keyboard.getKeyWidth(), f.keyboard.getKeyLeft (0), 1.0e-3f);
    // The range starts at -6, which puts the left edge at -3.79167 white keys: (7 x -1 + 5 +
    // 3.79167 - 0.5) x 10 = 12.917.
    EXPECT_NEAR (f.keyboard.getKeyLeft (-3), 12.9167f, 1.0e-3f) << "the A of octave -1";
    EXPECT_EQ (f.keyboard.getNoteAtPosition (14.0f, 90.0f), -3);
    EXPECT_EQ (f.keyboard.getNoteAtPosition (f.keyboard.getKeyLeft (0) + 1.0f, 90.0f), 0);
}

TEST (PianoKeyboard, OctaveLabels)
{
    // A label is the octave number note / 12 - 1, given to C keys of octaves 0 to 9. Note 0 would
    // be -1 and note 132 would be 10, so both stay blank, as does the D at 62.
    const std::pair<int, const char*> cases[] = { { 12, "0" }, { 60, "4" }, { 120, "9" }, { 0, "" }, { 132, "" }, { 62, "" }, { -12, "" } };
    for (auto [note, label] : cases)
        EXPECT_EQ (PianoKeyboard::getOctaveLabel (note), juce::String (label)) << note;
}

TEST (PianoKeyboard, ARangeOfOneNoteHighlightsExactlyThatKey)
{
    for (int note : { 26, 25 })
    {
        Fixture f;
        const auto plain = krtest::paintToImage (f.keyboard);
        f.keyboard.highlightFirstNote = f.keyboard.highlightLastNote = note;
        const auto lit = krtest::paintToImage (f.keyboard);

        // Probe points: key 26 (D) and 28 (E) low down; 25 and 27 (the sharps) high up.
        const float y = PianoKeyboard::isBlackNote (note) ? 20.0f : 80.0f;
        const float x = f.keyboard.getKeyLeft (note) + 3.0f;
        // Two notes up is a key of the same colour, so one probe height serves both. It must match
        // exactly, whereas the lit key has to differ by more than 4.
        const float neighbourX = f.keyboard.getKeyLeft (note + 2) + 3.0f;
        EXPECT_FALSE (krtest::coloursMatch (krtest::probe (lit, x, y), krtest::probe (plain, x, y), 4)) << note;
        EXPECT_TRUE (krtest::coloursMatch (krtest::probe (lit, neighbourX, y), krtest::probe (plain, neighbourX, y), 0)) << note + 2;
    }
}

TEST (PianoKeyboard, HoverTurnsToTheAccentWhileAButtonIsHeld)
{
    Fixture f;
    krtest::ScopedOnDesktop desktop (f.keyboard, { 100, 100, 140, 100 });
    krtest::PeerMouse mouse (f.keyboard);

    // This is 5 pixels into the 10 pixel D key, and at 80 % of the height no black key covers it.
    const float x = f.keyboard.getKeyLeft (26) + 5.0f, y = 80.0f; // below the gradient's end (45 %)
    const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto key = background.brighter (0.7f);
    const auto text = f.lookAndFeel.findColour (LookAndFeel_KR::textColourId);
    const auto accent = f.lookAndFeel.findColour (LookAndFeel_KR::accentColourId);

    mouse.moveTo ({ x, y });
    EXPECT_EQ (f.keyboard.getHoveredNote(), 26);
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (f.keyboard), x, y, key.overlaidWith (text.withAlpha (0.7f)), 3));

    mouse.press ({ x, y });
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (f.keyboard), x, y, key.overlaidWith (accent.withAlpha (0.9f)), 3));

    mouse.release ({ x, y });
    mouse.leave();
    EXPECT_EQ (f.keyboard.getHoveredNote(), -1);
}
