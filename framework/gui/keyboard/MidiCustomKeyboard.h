#pragma once

#include <core/MidiControllerState.h>
#include <gui/mixins/DisplayTicker.h>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <bitset>
#include <functional>

/** The playable piano keyboard of the on-screen keyboard strip.

    Shows the notes that are on in the processor's juce::MidiKeyboardState (on
    screen or from the host, for the channels of midiInChannelMask), plays one
    note per pointer source (several fingers play chords, sliding plays legato),
    plays notes from the computer keys "awsedftgyhujkolp;", and sends channel
    pressure while a held key is dragged upwards, drawing it as the strength of
    the pressed-key colour. Colours are the juce::MidiKeyboardComponent ids.

    Threads: everything runs on the message thread except handleNoteOn and
    handleNoteOff, which may come from the audio thread; they only raise an
    atomic flag (no lock, no allocation) that the 50 ms poll reads (on the
    window's vertical blanks, see DisplayTicker). Pointer
    sources 0..31 are tracked; events of higher source indices are ignored.
*/
class MidiCustomKeyboard : public juce::Component,
                           public juce::MidiKeyboardState::Listener,
                           public juce::ChangeBroadcaster
{
public:
    static constexpr int maxSources = 32;

    /** The controller state may be null: no pressure is sent or shown then. */
    MidiCustomKeyboard (juce::MidiKeyboardState& keyboardState, MidiControllerState* controllerState);
    ~MidiCustomKeyboard() override;

    //==============================================================================
    // Own virtual operations.
    virtual void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour lineColour, juce::Colour textColour);
    virtual void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour noteFillColour);
    virtual juce::String getWhiteNoteText (int note);
    virtual juce::Range<float> getKeyPosition (int note, float whiteKeyWidth) const;
    virtual juce::Rectangle<float> getRectangleForKey (int note) const;

    //==============================================================================
    // Setters of the owner; each lays the keyboard out again.

    /** Lowest playable and drawn note (clamped to 0..127); the highest stays 127. */
    void setAvailableRange (int lowestNote);

    /** First visible key, clamped into the range. */
    void setLowestVisibleKey (int note);

    /** White key width in pixels; nothing when approximately unchanged. */
    void setKeyWidth (float width);

    /** Channel of the notes and pressure sent, clamped to 1..16; a change first
        releases every key held on the keyboard. */
    void setMidiChannel (int channel);

    /** Channels whose notes are drawn (bit 0 = channel 1); the next tick re-reads
        the key states. */
    void setMidiInChannelMask (int mask);

    /** Makes the next timer tick compare the drawn keys with the state. */
    void checkStateOnNextTick() noexcept { shouldCheckState = true; }

    /** A note-off for every note held by a pointer or a computer key; pressure 0
        when pressure was being sent. */
    void resetAnyKeysInUse();

    int getRangeStart() const noexcept { return rangeStart; }
    int getRangeEnd() const noexcept { return rangeEnd; }
    float getFirstKey() const noexcept { return firstKey; }
    float getKeyWidth() const noexcept { return keyWidth; }
    int getMidiChannel() const noexcept { return midiChannel; }
    int getMidiInChannelMask() const noexcept { return midiInChannelMask; }
    bool isKeyDrawnDown (int note) const { return juce::isPositiveAndBelow (note, 128) && keysDrawnDown[(size_t) note]; }
    float getShownPressure() const noexcept { return shownPressure; }
    int getDownNote (int sourceIndex) const noexcept;
    int getHoverNote (int sourceIndex) const noexcept;

    /** The note under a local point with its position velocity (0..1 from the
        key's top to its lower end); -1 where no key of the range is, or where
        another component lies over the keyboard. */
    int xyToNote (juce::Point<float> position, float& positionVelocity) const;

    //==============================================================================
    // Pointer input. The mouse callbacks describe their event as a PointerEvent;
    // any source (a touch, a second finger) can be driven the same way.
    struct PointerEvent
    {
        juce::Point<float> position;
        int sourceIndex = 0;
        juce::MouseInputSource::InputSourceType inputType = juce::MouseInputSource::InputSourceType::mouse;
        bool movedSinceDown = false;
        juce::int64 downTimeMs = 0;
        juce::int64 eventTimeMs = 0;
        float downY = 0.0f;
    };

    static PointerEvent describe (const juce::MouseEvent&);

    /** Move, enter and exit pass neither flag; down and drag both; up the button
        flag only. */
    void updateNoteUnderMouse (const PointerEvent&, bool isButtonEvent, bool isDown);

    //==============================================================================
    // Computer keys. The key-state query and the modifier query replace the
    // operating system's (which needs real key events); empty ones restore it.
    std::function<bool (int keyCode)> isKeyCodeDown;
    std::function<juce::ModifierKeys()> currentModifiers;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void colourChanged() override;

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    /** The poll of the keyboard state and the pressure, every 50 ms. */
    void timerCallback();
    /** True while the poll rides a window's vertical blanks (no timer of its own). */
    bool isPollingOnVerticalBlank() const noexcept { return ticker.isOnVerticalBlank(); }

    //==============================================================================
    float blackKeyLengthRatio = 0.7f;
    float blackKeyWidthRatio = 0.7f;
    float velocity = 1.0f;
    int keyMappingOctave = 6;
    int octaveNumForMiddleC = 3;
    bool useMousePositionForVelocity = true;
    bool pressureByDrag = true;

    static constexpr const char* keyMapCharacters = "awsedftgyhujkolp;";

private:
    bool isNoteHeldByAnySource (int note) const noexcept;
    bool isNoteDown (int note) const;
    void repaintKey (int note);
    void sendPressure (float pressure);
    void applyDragPressure (const PointerEvent&);
    void releasePressure();
    bool isValidSource (int index) const noexcept { return index >= 0 && index < maxSources; }
    float keyStart (int note) const;

    juce::MidiKeyboardState& keyboardState;
    MidiControllerState* const controllerState;

    float xOffset = 0.0f;
    float keyWidth = 16.0f;
    int midiChannel = 1;
    int midiInChannelMask = 0xffff;
    int rangeStart = 0;
    int rangeEnd = 127;
    float firstKey = 48.0f;

    std::atomic<bool> shouldCheckState { false };
    std::atomic<bool> pressureChanged { false };

    std::array<int, maxSources> hoverNotes;
    std::array<int, maxSources> downNotes;
    std::array<int, maxSources> dragUpPixels;
    std::bitset<128> keysPressed;
    std::bitset<128> keysDrawnDown;
    juce::Array<juce::KeyPress> keyPresses;
    juce::Array<int> keyPressNotes;

    int pressureAccumulator = -1;
    float shownPressure = 0.0f;

    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCustomKeyboard)
};
