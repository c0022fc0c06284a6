#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A display-only piano keyboard over a continuous frequency range: finds the
    note under a point, shows the key under the mouse, highlights an inclusive
    range of notes and can fade its two edges into the background. It makes no
    MIDI and owns no parameter; owners write the highlight and fade fields and
    repaint, or use the setters, which repaint only on a change.

    Notes below 0 are laid out like the others (pitch class by positive modulo,
    octave by floor division), so any frequency range is safe. Paints only under
    LookAndFeel_KR. Message thread only.
*/
class PianoKeyboard : public juce::Component
{
public:
    PianoKeyboard (float lowestFrequency, float highestFrequency, float referenceFrequency);

    /** MIDI note of the key at a local point, -1 where there is none. */
    int getNoteAtPosition (float x, float y) const;

    /** The octave number printed under a C (0 under note 12, 4 under note 60),
        empty for notes that carry no label. */
    static juce::String getOctaveLabel (int note);

    /** Left edge of a note's key and the white-key width, in pixels. */
    float getKeyLeft (int note) const;
    float getKeyWidth() const;

    int getHoveredNote() const noexcept { return hoveredNote; }

    /** Highlights the notes first..last (inclusive; -1, -1 for none); stores
        and repaints only when either differs. */
    void setHighlightedRange (int firstNote, int lastNote);

    /** The fraction of the width over which both ends fade into the
        background (0 = off); stores and repaints only when it differs. */
    void setEdgeFade (float fraction);

    /** 2^((note - 69) / 12) x reference. */
    static float noteToFrequency (float note, float referenceFrequency) noexcept;

    /** 12 log2 (frequency / reference) + 69, a fractional MIDI note. */
    static float frequencyToNote (float frequency, float referenceFrequency) noexcept;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    const float lowestFrequency, highestFrequency, referenceFrequency;
    const float lowestNote, highestNote;

    int highlightFirstNote = -1;
    int highlightLastNote = -1;
    float edgeFadeProportion = 0.0f;

    const float blackKeyWidthProportion = 0.6f;
    const float blackKeyLengthProportion = 0.5f;

    static constexpr float keyOffsets[12] = { 0.0f, 0.7f, 1.0f, 1.7f, 2.0f, 3.0f, 3.7f, 4.0f, 4.7f, 5.0f, 5.7f, 6.0f };
    static constexpr juce::uint8 blackKeyFlags[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };

    static bool isBlackNote (int note) noexcept;

private:
    void updateHoveredNote (juce::Point<float> position);
    float getOffset() const;
    float keyLeft (int note, float keyWidth, float offset) const;
    int firstNote() const;
    int lastNote() const;

    int hoveredNote = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKeyboard)
};
