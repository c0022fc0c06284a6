/*
 * Draws a piano strip spanning a frequency range and tracks the key under the pointer. The
 * constructor turns the frequencies into fractional note numbers, from which key width and offset
 * are computed on demand, so geometry follows the component's size. Painting and hit testing share
 * keyLeft and the same note loop, so changes to the key layout must suit both. Hover, highlight
 * and edge fade are stored state that triggers a repaint only when it changes.
 */
#include "PianoKeyboard.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
// Adding 12 keeps negative notes in 0..11: note -1 gives 11, where a plain remainder would give
// -1.
int pitchClass (int note) noexcept
{
    return ((note % 12) + 12) % 12;
}

// Rounds down for negative notes too: -1 and -12 give -1, and -13 gives -2.
int octaveOf (int note) noexcept
{
    return note >= 0 ? note / 12 : -((11 - note) / 12);
}
} // namespace

PianoKeyboard::PianoKeyboard (float lowest, float highest, float reference)
    : lowestFrequency (lowest)
    , highestFrequency (highest)
    , referenceFrequency (reference)
    , lowestNote (frequencyToNote (lowest, reference))
    , highestNote (frequencyToNote (highest, reference))
{
    setOpaque (true);
    setBufferedToImage (true);
    // Needed for the pressed hover colour: a press or release leaves hoveredNote unchanged, so
    // nothing else here would redraw the buffered image.
    setRepaintsOnMouseActivity (true);
}

// Note 69 is the reference and 12 notes double the frequency: with a reference of 440, note 81
// gives 880.
float PianoKeyboard::noteToFrequency (float note, float reference) noexcept
{
    return std::exp2 ((note - 69.0f) / 12.0f) * reference;
}

// Inverse of noteToFrequency. The result is fractional, and both arguments must be positive for
// the logarithm to be finite.
float PianoKeyboard::frequencyToNote (float frequency, float reference) noexcept
{
    return 69.0f + 12.0f * std::log2 (frequency / reference);
}

// Both ends are inclusive; a first note above the last highlights nothing.
void PianoKeyboard::setHighlightedRange (int first, int last)
{
    if (first == highlightFirstNote && last == highlightLastNote)
        return;
    highlightFirstNote = first;
    highlightLastNote = last;
    repaint();
}

void PianoKeyboard::setEdgeFade (float fraction)
{
    if (fraction == edgeFadeProportion)
        return;
    edgeFadeProportion = fraction;
    repaint();
}

bool PianoKeyboard::isBlackNote (int note) noexcept
{
    return blackKeyFlags[pitchClass (note)] != 0;
}

float PianoKeyboard::getKeyWidth() const
{
    // Seven white keys per 12 semitones: a range of 24 gives 14 keys, so 280 pixels make them 20
    // wide. The minimum of 1 avoids dividing by zero or a negative count when the range is empty
    // or reversed.
    const float whiteKeyCount = (highestNote - lowestNote) / 12.0f * 7.0f;
    return (float) getWidth() / std::max (whiteKeyCount, 1.0f);
}

// Left edge of the view in white-key widths, the unit keyLeft subtracts it in; it starts half a
// semitone below the lowest note.
float PianoKeyboard::getOffset() const
{
    return (lowestNote - 0.5f) * 7.0f / 12.0f;
}

float PianoKeyboard::keyLeft (int note, float keyWidth, float offset) const
{
    // Each octave adds 7 key widths and the table places the note within it, so notes 60 and 72
    // lie exactly 7 widths apart.
    return ((float) (octaveOf (note) * 7) + keyOffsets[pitchClass (note)] - offset - 0.5f) * keyWidth;
}

float PianoKeyboard::getKeyLeft (int note) const
{
    return keyLeft (note, getKeyWidth(), getOffset());
}

int PianoKeyboard::firstNote() const
{
    return (int) lowestNote;
}

int PianoKeyboard::lastNote() const
{
    // One past the truncated note, so a key cut off by the right edge is still drawn and hit: 95.3
    // gives 96. Loops include this note.
    return (int) highestNote + 1;
}

int PianoKeyboard::getNoteAtPosition (float x, float y) const
{
    const float width = (float) getWidth(), height = (float) getHeight();
    // Only x is limited (NaN fails too). A drag above or below the strip still finds a key.
    if (width <= 0.0f || height <= 0.0f || ! (x >= 0.0f && x <= width))
        return -1;

    const float keyWidth = getKeyWidth(), offset = getOffset();

    // Below the black keys only white ones count. The intervals are half-open, so a point on a
    // shared edge belongs to the right-hand key.
    if (y >= height * blackKeyLengthProportion)
    {
        for (int n = firstNote(); n <= lastNote(); ++n)
        {
            if (isBlackNote (n))
                continue;
            const float left = keyLeft (n, keyWidth, offset);
            if (left <= x && x < left + keyWidth)
                return n;
        }
        return -1;
    }

    for (int n = firstNote(); n <= lastNote(); ++n)
    {
        const float left = keyLeft (n, keyWidth, offset) - 0.5f;
        // Here a white key ends where the next note begins. Where a black key overlaps the white
        // key above it, the black one wins because lower notes are tested first.
        const float right = isBlackNote (n) ? left + keyWidth * blackKeyWidthProportion
                                            : keyLeft (n + 1, keyWidth, offset) - 0.5f;
        if (left <= x && x < right)
            return n;
    }
    return -1;
}

juce::String PianoKeyboard::getOctaveLabel (int note)
{
    if (pitchClass (note) != 0)
        return {};
    // Note 60 gives 4. Notes 0 and 132 would give -1 and 10, which stay unlabelled.
    const int octave = octaveOf (note) - 1;
    if (octave < 0 || octave > 9)
        return {};
    return juce::String (octave);
}

void PianoKeyboard::updateHoveredNote (juce::Point<float> position)
{
    const int note = getNoteAtPosition (position.x, position.y);
    if (note != hoveredNote)
    {
        hoveredNote = note;
        repaint();
    }
}

void PianoKeyboard::mouseMove (const juce::MouseEvent& e)
{
    updateHoveredNote (e.position);
}

void PianoKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    updateHoveredNote (e.position);
}

void PianoKeyboard::mouseExit (const juce::MouseEvent&)
{
    if (hoveredNote != -1)
    {
        hoveredNote = -1;
        repaint();
    }
}

void PianoKeyboard::mouseUp (const juce::MouseEvent&) {}

void PianoKeyboard::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const int width = getWidth(), height = getHeight();
    const float keyWidth = getKeyWidth(), offset = getOffset();
    const float blackWidth = keyWidth * blackKeyWidthProportion;
    const float blackLength = (float) height * blackKeyLengthProportion;
    // Limited by the key width as well as half the height, so labels fit narrow keys.
    const float labelSize = std::min (0.5f * (float) height, keyWidth);

    bool buttonHeldOver = false;
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == this && source.isDragging())
            buttonHeldOver = true;

    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const auto hoverColour = buttonHeldOver ? accent.withAlpha (0.9f)
                                            : findColour (LookAndFeel_KR::textColourId).withAlpha (0.7f);
    const auto rangeColour = accent.withMultipliedAlpha (0.35f);
    const auto keyColour = background.brighter (0.7f);
    const auto lineColour = background.darker (0.5f);
    // Made opaque before mixing; otherwise the white keys painted underneath would show through
    // the black ones.
    const auto blackHoverColour = hoverColour.withAlpha (1.0f).interpolatedWith (lineColour, 0.2f);
    const auto blackRangeColour = accent.withAlpha (1.0f).interpolatedWith (lineColour, 0.7f);

    g.setFont (lookAndFeel->getFontForHeight (labelSize));

    const auto topColour = keyColour.darker (lookAndFeel->isDarkTheme() ? 2.5f : 0.5f);
    g.setGradientFill (juce::ColourGradient (topColour, 0.0f, 0.0f, keyColour, 0.0f, 0.45f * (float) height, false));
    g.fillAll();

    const auto inHighlight = [this] (int n)
    { return highlightFirstNote <= n && n <= highlightLastNote; };

    for (int n = firstNote(); n <= lastNote(); ++n)
    {
        if (isBlackNote (n))
            continue;
        const float x = keyLeft (n, keyWidth, offset);
        // Inset by a pixel on each side so that a hover or range fill leaves the key borders
        // visible. Hover takes precedence over the range.
        const juce::Rectangle<float> body (x + 1.0f, 1.0f, keyWidth - 2.0f, (float) height - 2.0f);
        if (n == hoveredNote)
        {
            g.setColour (hoverColour);
            g.fillRect (body);
        }
        else if (inHighlight (n))
        {
            g.setColour (rangeColour);
            g.fillRect (body);
        }
        g.setColour (lineColour);
        g.drawLine (x, 0.0f, x, (float) height);

        const auto label = getOctaveLabel (n);
        if (label.isNotEmpty())
            g.drawText (label, juce::Rectangle<float> (x, (float) height - labelSize, keyWidth, labelSize),
                        juce::Justification::centredBottom, false);
    }

    // Black keys need their own pass after all white ones, or the next white key's fill would
    // cover part of them.
    for (int n = firstNote(); n <= lastNote(); ++n)
    {
        if (! isBlackNote (n))
            continue;
        g.setColour (n == hoveredNote ? blackHoverColour : (inHighlight (n) ? blackRangeColour : lineColour));
        g.fillRoundedRectangle (keyLeft (n, keyWidth, offset), 0.0f, blackWidth, blackLength, keyWidth * 0.2f);
    }

    const float f = edgeFadeProportion;
    if (f > 0.0f)
    {
        // The background colour with zero alpha, so the fade changes opacity without shifting
        // towards another colour.
        const auto clear = background.withAlpha ((juce::uint8) 0);
        g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.0f, clear, (float) width * f, 0.0f, false));
        g.fillRect (0, 0, (int) ((float) width * f + 0.5f), height);
        g.setGradientFill (juce::ColourGradient (background, (float) width, 0.0f, clear, (1.0f - f) * (float) width, 0.0f, false));
        // The width is taken from the rounded start, so the fade reaches the right edge without a
        // gap. With 300 pixels and a fraction of 0.1 it covers 270 to 300.
        const int right = (int) ((1.0f - f) * (float) width + 0.5f);
        g.fillRect (right, 0, width - right, height);
    }

    if (width > 0)
    {
        // Drawn after the fades so that the top and bottom lines keep full strength out to both
        // ends.
        g.setColour (lineColour);
        g.fillRect (0, height - 1, width, 1);
        g.fillRect (0, 0, width, 1);
    }
}
