/*
 * Turns pointer and computer-key input into notes on a shared juce::MidiKeyboardState and draws
 * the keys from that same state. The mouse callbacks go through updateNoteUnderMouse(), which
 * tracks one hovered and one held note per input source, -1 meaning none; keyStateChanged() keeps
 * a separate set of notes held by typing. Dragging upward on a held key can also send channel
 * pressure. Callbacks from the state merely raise a flag; the timer then compares the state with
 * what was last drawn and repaints the keys that differ. Notes must end on the channel they began
 * on, so held ones are released before the channel changes.
 */
#include "MidiCustomKeyboard.h"

#include "MidiControllerMessages.h"

#include <core/ApproximatelyEqual.h>
#include <gui/mixins/ShowingCheck.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int blackPitchClasses[] = { 1, 3, 6, 8, 10 };
constexpr int whitePitchClasses[] = { 0, 2, 4, 5, 7, 9, 11 };
constexpr int timerIntervalMs = 50;
constexpr juce::int64 pressureDelayMs = 50;

// The lowest velocity a press on screen sends: a velocity-0 note-on would be
// taken as a note-off, leaving a key drawn down that never sounds.
constexpr float minimumScreenVelocity = 1.0f / 127.0f;

// Expects a note of 0 or more: % keeps the sign in C++, so callers that may hold a negative note
// wrap it into 0..11 first.
bool isBlack (int note) noexcept
{
    const int pc = note % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

const juce::ModifierKeys::Flags keyMapModifierMask =
    (juce::ModifierKeys::Flags) (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
} // namespace

MidiCustomKeyboard::MidiCustomKeyboard (juce::MidiKeyboardState& state, MidiControllerState* controllers)
    : keyboardState (state)
    , controllerState (controllers)
{
    hoverNotes.fill (-1);
    downNotes.fill (-1);
    dragUpPixels.fill (-1);

    const juce::String characters (keyMapCharacters);
    // A character's index in the map is its distance in semitones from the C of the mapping
    // octave; keyStateChanged() adds that octave.
    for (int i = 0; i < characters.length(); ++i)
    {
        keyPresses.add (juce::KeyPress (characters[i], juce::ModifierKeys(), 0));
        keyPressNotes.add (i);
    }

    setOpaque (findColour (juce::MidiKeyboardComponent::whiteNoteColourId).isOpaque());
    setWantsKeyboardFocus (true);
    keyboardState.addListener (this);
    ticker.start (timerIntervalMs);

    setOpaque (true);
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
}

MidiCustomKeyboard::~MidiCustomKeyboard()
{
    // The state is shared and must still exist here: the notes this component holds are ended in
    // it before the listener is removed, otherwise they would sound on.
    ticker.stop();
    resetAnyKeysInUse();
    keyboardState.removeListener (this);
}

//==============================================================================
juce::Range<float> MidiCustomKeyboard::getKeyPosition (int note, float whiteKeyWidth) const
{
    const float r = blackKeyWidthRatio;
    // Left edges within an octave, counted in white key widths from C. The black keys are shifted
    // by different fractions of their own width r, so they don't sit centred on the gaps. With r =
    // 0.5 and a white width of 20, note 61 starts at (35 + 0.7) * 20 = 714 and ends at 724.
    const float offsets[12] = { 0.0f, 1.0f - 0.6f * r, 1.0f, 2.0f - 0.4f * r, 2.0f, 3.0f,
                                4.0f - 0.7f * r, 4.0f, 5.0f - 0.5f * r, 5.0f, 6.0f - 0.3f * r, 6.0f };
    const int pitchClass = ((note % 12) + 12) % 12;
    // Rounds down for negative notes too, to agree with the wrapped pitch class: -1 gives octave
    // -1 and pitch class 11, where plain division would give octave 0.
    const int octave = note >= 0 ? note / 12 : -((11 - note) / 12);
    const float start = ((float) (octave * 7) + offsets[pitchClass]) * whiteKeyWidth;
    return { start, start + (isBlack (pitchClass) ? whiteKeyWidth * r : whiteKeyWidth) };
}

float MidiCustomKeyboard::keyStart (int note) const
{
    return getKeyPosition (note, keyWidth).getStart();
}

juce::Rectangle<float> MidiCustomKeyboard::getRectangleForKey (int note) const
{
    // Subtracting the start of rangeStart puts the lowest available key at the component's left
    // edge while xOffset is 0.
    const auto position = getKeyPosition (note, keyWidth) - xOffset - keyStart (rangeStart);
    const float height = (float) getHeight() * (isBlack (((note % 12) + 12) % 12) ? blackKeyLengthRatio : 1.0f);
    return { position.getStart(), 0.0f, position.getLength(), height };
}

int MidiCustomKeyboard::xyToNote (juce::Point<float> position, float& positionVelocity) const
{
    positionVelocity = 0.0f;
    // Also -1 where another component covers this one at that point.
    if (! const_cast<MidiCustomKeyboard*> (this)->reallyContains (position, false))
        return -1;

    const float x = position.x + xOffset;
    const float height = (float) getHeight();
    const float blackLength = height * blackKeyLengthRatio;

    // Finds the key of one colour under the pointer, starting from the C at or below rangeStart
    // and skipping notes outside the range. The velocity factor is the depth along that colour's
    // key length: y = 30 on a key 60 long gives 0.5, so presses nearer the front edge are louder.
    const auto search = [&] (const int* pitchClasses, int count, float length) -> int
    {
        for (int octave = 12 * (rangeStart / 12); octave <= rangeEnd; octave += 12)
            for (int i = 0; i < count; ++i)
            {
                const int note = octave + pitchClasses[i];
                if (note < rangeStart || note > rangeEnd)
                    continue;
                const auto range = getKeyPosition (note, keyWidth) - xOffset - keyStart (rangeStart);
                if (range.contains (x - xOffset))
                {
                    positionVelocity = length > 0.0f ? std::max (0.0f, position.y / length) : 0.0f;
                    return note;
                }
            }
        return -1;
    };

    // Black keys lie over the white ones, so they are tried first in the upper part; a miss
    // between them falls through to the white keys.
    if (position.y < blackLength)
        if (const int note = search (blackPitchClasses, 5, blackLength); note >= 0)
            return note;

    return search (whitePitchClasses, 7, height);
}

//==============================================================================
void MidiCustomKeyboard::setAvailableRange (int lowestNote)
{
    const int lowest = juce::jlimit (0, 127, lowestNote);
    if (lowest != rangeStart || rangeEnd != 127)
    {
        rangeStart = lowest;
        rangeEnd = 127;
        // Keeps firstKey inside the new range, which ends at 127.
        firstKey = juce::jlimit ((float) rangeStart, (float) rangeEnd, firstKey);
    }
    resized();
}

void MidiCustomKeyboard::setLowestVisibleKey (int note)
{
    const float key = (float) juce::jlimit (rangeStart, rangeEnd, note);
    if (key != firstKey)
        firstKey = key;
    resized();
}

void MidiCustomKeyboard::setKeyWidth (float width)
{
    if (kr::approximatelyEqual (width, keyWidth))
        return;
    keyWidth = width;
    resized();
}

void MidiCustomKeyboard::setMidiChannel (int channel)
{
    const int clamped = juce::jlimit (1, 16, channel);
    if (clamped == midiChannel)
        return;
    // Has to come before the new channel is stored, because the note-offs are sent on midiChannel
    // and must match the earlier note-ons.
    resetAnyKeysInUse();
    midiChannel = clamped;
}

void MidiCustomKeyboard::setMidiInChannelMask (int mask)
{
    // Affects which channels show a key as down, not the channel played on; the raised flag makes
    // the next timer tick compare the keys again.
    midiInChannelMask = mask;
    shouldCheckState = true;
}

void MidiCustomKeyboard::resetAnyKeysInUse()
{
    // Releases typed notes first, then those held by pointers. A note found twice gets a second
    // note-off, which juce::MidiKeyboardState ignores because the note is already off.
    for (int note = 127; note >= 0; --note)
        if (keysPressed[(size_t) note])
            keyboardState.noteOff (midiChannel, note, 0.0f);
    keysPressed.reset();

    for (int i = maxSources; --i >= 0;)
    {
        if (downNotes[(size_t) i] >= 0)
        {
            const int note = downNotes[(size_t) i];
            downNotes[(size_t) i] = -1;
            keyboardState.noteOff (midiChannel, note, 0.0f);
        }
        hoverNotes[(size_t) i] = -1;
    }

    // An accumulator of -1 means that no drag pressure is in progress; 0 or more means a drag has
    // sent some, which has to be taken back to 0.
    if (pressureByDrag && pressureAccumulator >= 0)
    {
        pressureAccumulator = -1;
        sendPressure (0.0f);
    }
    dragUpPixels.fill (-1);
    shouldCheckState = true;
}

int MidiCustomKeyboard::getDownNote (int sourceIndex) const noexcept
{
    return isValidSource (sourceIndex) ? downNotes[(size_t) sourceIndex] : -1;
}

int MidiCustomKeyboard::getHoverNote (int sourceIndex) const noexcept
{
    return isValidSource (sourceIndex) ? hoverNotes[(size_t) sourceIndex] : -1;
}

//==============================================================================
bool MidiCustomKeyboard::isNoteHeldByAnySource (int note) const noexcept
{
    return std::find (downNotes.begin(), downNotes.end(), note) != downNotes.end();
}

bool MidiCustomKeyboard::isNoteDown (int note) const
{
    return note < 128 && keyboardState.isNoteOnForChannels (midiInChannelMask, note);
}

void MidiCustomKeyboard::repaintKey (int note)
{
    // A hover note of -1 lies outside the range, so callers can pass it without a check.
    if (note >= rangeStart && note <= rangeEnd)
        repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}

void MidiCustomKeyboard::sendPressure (float pressure)
{
    // The flag is raised only when the stored pressure really changed; the timer then repaints the
    // held keys, whose colour depends on it.
    if (controllerState != nullptr && MidiControllerMessages::sendChannelPressure (*controllerState, midiChannel, pressure))
        pressureChanged = true;
}

MidiCustomKeyboard::PointerEvent MidiCustomKeyboard::describe (const juce::MouseEvent& e)
{
    PointerEvent p;
    p.position = e.position;
    p.sourceIndex = e.source.getIndex();
    p.inputType = e.source.getType();
    p.movedSinceDown = e.mouseWasDraggedSinceMouseDown();
    p.downTimeMs = e.mouseDownTime.toMilliseconds();
    p.eventTimeMs = e.eventTime.toMilliseconds();
    p.downY = e.mouseDownPosition.y;
    return p;
}

// The state machine behind the mouse callbacks. A move, enter or exit (isButtonEvent false)
// updates the hover alone. A press and a drag take the same path: a changed note slides to the new
// key, an unchanged one may add pressure. A release ends the source's note, unless another source
// still holds it.
void MidiCustomKeyboard::updateNoteUnderMouse (const PointerEvent& e, bool isButtonEvent, bool isDown)
{
    const int i = e.sourceIndex;
    if (! isValidSource (i))
        return;
    const auto index = (size_t) i;

    float positionVelocity = 0.0f;
    const int note = xyToNote (e.position, positionVelocity);
    float v = useMousePositionForVelocity ? velocity * positionVelocity : velocity;
    v = std::max (v, minimumScreenVelocity);

    // Touch and pen sources are left out, so no highlight stays behind where a finger was lifted.
    if (e.inputType == juce::MouseInputSource::InputSourceType::mouse && note != hoverNotes[index])
    {
        repaintKey (hoverNotes[index]);
        hoverNotes[index] = note;
        repaintKey (note);
    }

    if (! isButtonEvent)
        return;

    if (isDown)
    {
        if (note != downNotes[index])
        {
            const int oldNote = downNotes[index];
            bool releaseOld = false;
            if (oldNote >= 0)
            {
                // Cleared before asking who holds the old key, otherwise this source would count
                // itself and the key would never be released.
                downNotes[index] = -1;
                releaseOld = ! isNoteHeldByAnySource (oldNote);
            }
            // A second finger on a sounding key holds it too (so the key ends
            // when the last finger lifts) but does not start it again.
            if (note >= 0)
            {
                // Asked before the slot is written, for the same reason: this source must not
                // count as an earlier holder.
                const bool alreadyHeld = isNoteHeldByAnySource (note);
                downNotes[index] = note;
                if (! alreadyHeld)
                    keyboardState.noteOn (midiChannel, note, v);
            }
            // Sent after the new note-on, so a slide from one key to the next overlaps the two
            // notes instead of leaving a gap between them.
            if (releaseOld)
                keyboardState.noteOff (midiChannel, oldNote, v);
        }
        else if (note >= 0)
        {
            // Reached while the pointer stays on the key it holds; the drag event that changes
            // keys leaves the pressure as it is.
            applyDragPressure (e);
        }
        return;
    }

    const int held = downNotes[index];
    if (held >= 0)
    {
        downNotes[index] = -1;
        if (isNoteHeldByAnySource (held))
            return;
        keyboardState.noteOff (midiChannel, held, v);

        if (dragUpPixels[index] >= 0)
        {
            dragUpPixels[index] = -1;
            // This source's entry is already cleared, so the test sees the others: pressure stays
            // up while another finger is still dragging.
            const bool othersPressing = std::any_of (dragUpPixels.begin(), dragUpPixels.end(), [] (int p)
                                                     { return p >= 0; });
            if (pressureAccumulator >= 0 && ! othersPressing)
            {
                pressureAccumulator = -1;
                sendPressure (0.0f);
            }
        }
        return;
    }

    // Reached when the button is released after the pointer slid off the keys: the note ended
    // during the drag, but its pressure may still stand. It drops to 0 once no source holds a key.
    const bool anyHeld = std::any_of (downNotes.begin(), downNotes.end(), [] (int n)
                                      { return n >= 0; });
    if (pressureAccumulator >= 0 && ! anyHeld)
        releasePressure();
}

void MidiCustomKeyboard::releasePressure()
{
    pressureAccumulator = -1;
    sendPressure (0.0f);
    dragUpPixels.fill (-1);
}

void MidiCustomKeyboard::applyDragPressure (const PointerEvent& e)
{
    // Needs real movement and more than pressureDelayMs since the press, so the small shifts of a
    // quick tap send no pressure.
    if (! pressureByDrag || ! e.movedSinceDown || e.downTimeMs <= 0 || e.eventTimeMs - e.downTimeMs <= pressureDelayMs)
        return;

    const auto index = (size_t) e.sourceIndex;
    const int d = juce::roundToInt (e.position.y - e.downY);
    const int up = std::max (0, -d);
    // The accumulator takes in changes, not positions, so several fingers add up in one pressure
    // value. With a key width of 20 the full travel is 40 pixels: 10 up gives 10 / 40 = 0.25, on
    // to 30 adds 20 and gives 0.75, and back to 10 subtracts 20 and gives 0.25 again. Positions
    // below the press point count as 0.
    const int delta = dragUpPixels[index] < 0 ? up : up - dragUpPixels[index];
    if (delta == 0)
        return;

    dragUpPixels[index] = up;
    const int fullTravel = (int) (2.0f * keyWidth);
    pressureAccumulator = juce::jlimit (0, std::max (fullTravel, 0), std::max (pressureAccumulator, 0) + delta);
    // The lower bound of 1 keeps the division valid for a key width of 0.
    sendPressure (juce::jlimit (0.0f, 1.0f, (float) pressureAccumulator / std::max (2.0f * keyWidth, 1.0f)));
}

//==============================================================================
void MidiCustomKeyboard::mouseMove (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (describe (e), false, false);
}

void MidiCustomKeyboard::mouseEnter (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (describe (e), false, false);
}

void MidiCustomKeyboard::mouseExit (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (describe (e), false, false);
}

void MidiCustomKeyboard::mouseDown (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (describe (e), true, true);
}

void MidiCustomKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (describe (e), true, true);
}

void MidiCustomKeyboard::mouseUp (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (describe (e), true, false);
}

//==============================================================================
bool MidiCustomKeyboard::keyPressed (const juce::KeyPress& key)
{
    // Claims the mapped keys so that they aren't passed on to other components; the notes
    // themselves start and stop in keyStateChanged().
    return keyPresses.contains (key);
}

bool MidiCustomKeyboard::keyStateChanged (bool)
{
    // currentModifiers and isKeyCodeDown, when set, take the place of the real keyboard's state.
    const auto modifiers = (currentModifiers ? currentModifiers() : juce::ModifierKeys::getCurrentModifiersRealtime())
                               .getRawFlags()
                           & keyMapModifierMask;
    bool used = false;

    // The callback doesn't say which key changed, so each mapped key is polled and compared with
    // keysPressed. A key that stays down, including its auto-repeat, therefore starts its note
    // once.
    for (int i = keyPresses.size(); --i >= 0;)
    {
        const auto& key = keyPresses.getReference (i);
        // The fifth character (index 4) with a mapping octave of 5 plays 4 + 60 = 64. Notes beyond
        // 0..127 are skipped.
        const int note = keyPressNotes[i] + 12 * keyMappingOctave;
        if (! juce::isPositiveAndBelow (note, 128))
            continue;

        const int code = key.getKeyCode();
        const bool codeDown = isKeyCodeDown ? isKeyCodeDown (code) : juce::KeyPress::isKeyCurrentlyDown (code);
        // Shift, Ctrl and Alt must match the mapping, which has none of them: pressing Ctrl with a
        // mapped key starts no note, and adding it to a held key counts as letting go.
        const bool down = codeDown && modifiers == (key.getModifiers().getRawFlags() & keyMapModifierMask);

        if (down)
        {
            if (! keysPressed[(size_t) note])
            {
                keysPressed.set ((size_t) note);
                keyboardState.noteOn (midiChannel, note, velocity);
                used = true;
            }
        }
        else if (keysPressed[(size_t) note])
        {
            keysPressed.reset ((size_t) note);
            keyboardState.noteOff (midiChannel, note, 0.0f);
            used = true;
        }
    }
    return used;
}

void MidiCustomKeyboard::focusLost (FocusChangeType)
{
    // Without the focus, the key releases no longer arrive here, so typed notes would hang. Notes
    // held by a pointer are left alone.
    for (int note = 127; note >= 0; --note)
        if (keysPressed[(size_t) note])
            keyboardState.noteOff (midiChannel, note, 0.0f);
    keysPressed.reset();
}

//==============================================================================
void MidiCustomKeyboard::handleNoteOn (juce::MidiKeyboardState*, int, int, float)
{
    // Runs on whichever thread changes the state, possibly the audio thread, so it does no more
    // than set an atomic flag; the repaint follows from timerCallback().
    shouldCheckState = true;
}

void MidiCustomKeyboard::handleNoteOff (juce::MidiKeyboardState*, int, int, float)
{
    shouldCheckState = true;
}

void MidiCustomKeyboard::timerCallback()
{
    // Leaves the flags set, so changes made while hidden are drawn on the first tick after the
    // keyboard shows again.
    if (! isShowingOnScreen (*this))
        return;

    // Compared with the drawn value as well, which catches pressure that didn't come from
    // sendPressure(), such as incoming MIDI.
    const float p = controllerState != nullptr ? MidiControllerMessages::getChannelPressure (*controllerState, midiChannel) : 0.0f;
    if (! kr::approximatelyEqual (p, shownPressure))
        pressureChanged = true;

    const bool pressure = pressureChanged.load();
    if (! shouldCheckState.load() && ! pressure)
        return;

    // Cleared before reading the state: a note arriving meanwhile is read next tick.
    shouldCheckState = false;
    pressureChanged = false;
    shownPressure = p;

    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        const bool on = isNoteDown (note);
        // keysDrawnDown remembers the state each key was last repainted for, so a tick touches the
        // keys that changed, plus the held ones when the pressure did.
        if (on != keysDrawnDown[(size_t) note])
        {
            keysDrawnDown.set ((size_t) note, on);
            repaintKey (note);
        }
        else if (on && pressure)
        {
            repaintKey (note);
        }
    }
}

void MidiCustomKeyboard::resized()
{
    if (getWidth() > 0 && getHeight() > 0)
    {
        if ((int) firstKey != rangeStart)
        {
            const float span = getKeyPosition (rangeEnd, keyWidth).getEnd() - keyStart (rangeStart);
            // Listeners hear of the move back to rangeStart only when the whole range fits the
            // width.
            if (span <= (float) getWidth())
            {
                firstKey = (float) rangeStart;
                sendChangeMessage();
                repaint();
            }
        }
        xOffset = 0.0f;
        firstKey = (float) rangeStart;
        repaint();
    }
    shouldCheckState = true;
}

void MidiCustomKeyboard::colourChanged()
{
    setOpaque (findColour (juce::MidiKeyboardComponent::whiteNoteColourId).isOpaque());
    repaint();
}

//==============================================================================
juce::String MidiCustomKeyboard::getWhiteNoteText (int note)
{
    // Only the Cs carry a name. With octaveNumForMiddleC = 3, note 60 becomes "C" followed by 5 +
    // 3 - 5, so "C3".
    if (note % 12 != 0 || ! juce::isPositiveAndBelow (note, 128))
        return {};
    return juce::MidiMessage::getMidiNoteName (note, true, false, 0) + juce::String (note / 12 + octaveNumForMiddleC - 5);
}

void MidiCustomKeyboard::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::MidiKeyboardComponent::whiteNoteColourId));
    const auto lineColour = findColour (juce::MidiKeyboardComponent::keySeparatorLineColourId);
    const auto textColour = findColour (juce::MidiKeyboardComponent::textLabelColourId);
    const auto isOver = [this] (int note)
    { return std::find (hoverNotes.begin(), hoverNotes.end(), note) != hoverNotes.end(); };

    // White keys go first because the black ones overlap them. The last octave runs past 127 (120
    // + 11 = 131); the range test drops those notes.
    for (int octave = 0; octave < 128; octave += 12)
        for (int pc : whitePitchClasses)
        {
            const int note = octave + pc;
            if (note >= rangeStart && note <= rangeEnd)
                drawWhiteNote (note, g, getRectangleForKey (note), isNoteDown (note), isOver (note), lineColour, textColour);
        }

    const auto blackColour = findColour (juce::MidiKeyboardComponent::blackNoteColourId);
    for (int octave = 0; octave < 128; octave += 12)
        for (int pc : blackPitchClasses)
        {
            const int note = octave + pc;
            if (note >= rangeStart && note <= rangeEnd)
                drawBlackNote (note, g, getRectangleForKey (note), isNoteDown (note), isOver (note), blackColour);
        }

    if (getWidth() > 0)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xc0));
        g.fillRect (0, 0, getWidth(), 1);
    }
}

void MidiCustomKeyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> a, bool isDown, bool isOver,
                                        juce::Colour lineColour, juce::Colour textColour)
{
    auto base = findColour (juce::MidiKeyboardComponent::whiteNoteColourId);
    if (isDown)
    {
        const auto down = findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId);
        // The overlay strengthens with pressure: half its alpha at 0, three quarters at 0.5, all
        // of it at 1. Here it replaces the white colour, while drawBlackNote() lays it over the
        // black one.
        base = down.withMultipliedAlpha (0.5f + 0.5f * shownPressure);
    }
    if (isOver)
        base = base.overlaidWith (findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId));

    g.setGradientFill (juce::ColourGradient::vertical (base.darker (0.3f), a.getY(), base.brighter (0.3f), a.getBottom()));
    g.fillRect (a);

    g.setColour (juce::Colour::fromFloatRGBA (lineColour.getFloatRed() * 0.5f, lineColour.getFloatGreen() * 0.5f,
                                              lineColour.getFloatBlue() * 0.5f, lineColour.getFloatAlpha()));
    g.drawRoundedRectangle (a, 4.0f, 1.0f);

    g.setColour (base.brighter (3.0f).withAlpha (0.5f));
    // The casts to int put the one pixel highlight and shadow lines on whole pixels, which keeps
    // them sharp.
    g.fillRect ((float) (int) (a.getX() + 1.0f), a.getY(), 1.0f, a.getHeight());
    g.fillRect (a.getX(), (float) (int) (a.getY() + 1.5f), a.getWidth(), 1.0f);
    g.setColour (base.darker (3.0f).withAlpha (0.5f));
    g.fillRect (a.getX() + 2.0f, (float) (int) (a.getBottom() - 0.5f), std::max (0.0f, a.getWidth() - 4.0f), 1.0f);

    const auto text = getWhiteNoteText (note);
    // A key cut off by the right edge gets no name, as the text would be cut as well.
    if (text.isNotEmpty() && a.getRight() <= (float) getWidth())
    {
        // The smaller of the two limits wins: a key width of 20 and a height of 100 give min (8,
        // 20) = 8.
        const float fontHeight = juce::jlimit (0.1f, 10000.0f, std::min (keyWidth * 0.4f, (float) getHeight() * 0.2f));
        g.setColour (textColour);
        g.setFont (juce::Font (fontHeight).withHorizontalScale (0.8f));
        const juce::Rectangle<float> textArea (a.getX() + 1.0f, a.getY(), std::max (0.0f, a.getWidth() - 1.0f),
                                               std::max (0.0f, a.getHeight() - 2.0f));
        g.drawText (text, textArea, juce::Justification::centredBottom, false);
    }
}

void MidiCustomKeyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> a, bool isDown, bool isOver,
                                        juce::Colour c)
{
    if (isDown)
        c = c.overlaidWith (findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId)
                                .withMultipliedAlpha (0.5f + 0.5f * shownPressure));
    if (isOver)
        c = c.overlaidWith (findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId));

    const float corner = 0.1f * a.getWidth();
    g.setColour (c);
    g.fillRoundedRectangle (a, corner);

    // The lighter top face leaves a dark rim at the sides and the front: a key 16 wide and 80 long
    // gets a face of 12 by 70.
    const auto cap = a.reduced (a.getWidth() / 8.0f, 0.0f).withHeight (a.getHeight() * 7.0f / 8.0f);
    g.setGradientFill (juce::ColourGradient::vertical (c.brighter (0.1f), a.getY(), c.brighter (0.6f), a.getBottom()));
    g.fillRoundedRectangle (cap, corner);
}
