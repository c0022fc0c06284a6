/*
 * Declares the component that joins the pattern notes, their coordinates and their editing. The
 * geometry converts between pixels, beats and offsets, the notes hold the values, and the rules
 * decide what an edit leaves behind. A drag first sets the current note through
 * selectSingleNote(), then calls a preview method as it moves, which leaves the notes alone, and
 * finally the matching commit method, which changes the notes, writes their parameters and
 * resolves overlaps. That last step resets the current note, so snapping has to be worked out
 * before it.
 */
#pragma once

#include "ArpeggiatorEditor.h"
#include "ArpeggiatorEditorLasso.h"
#include "ArpeggiatorEditorNote.h"
#include "ArpeggiatorEditorTemporaryNotes.h"
#include "ArpeggiatorNoteGeometry.h"
#include "ArpeggiatorNoteRules.h"
#include "NoteClipboard.h"

#include <gui/mixins/DisplayTicker.h>
#include <gui/touch/MultiTouchManager.h>

#include <memory>
#include <vector>

/** The grid and the notes. */
class ArpeggiatorEditor::ArpeggiatorNoteArea : public juce::Component,
                                               public juce::ChangeListener,
                                               public juce::KeyListener,
                                               public MultiTouchManager,
                                               public juce::SettableTooltipClient
{
public:
    ArpeggiatorNoteArea (BassoriaProcessor& processor, int bottomOctave, int topOctave, int rowsPerOctave,
                         float length, float grid, float minimumLength);
    ~ArpeggiatorNoteArea() override;

    void updateLayout();
    void resized() override;
    void paint (juce::Graphics& g) override;
    virtual void paintGrid (juce::Graphics& g);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** The playing-beat poll, every fastTimerMs or slowTimerMs (the ticker calls it). */
    void timerCallback();
    int getTimerInterval() const noexcept { return ticker.getInterval(); }

    // Coordinates.
    ArpeggiatorNoteGeometry& getGeometry() noexcept { return geometry; }
    float getBeatForX (float x) const noexcept { return geometry.getBeatForX (x); }
    float getXForBeat (float beat) const noexcept { return geometry.getXForBeat (beat); }
    int getRowTop (int offset) const noexcept { return geometry.getRowTop (offset); }
    int getRowBottom (int offset) const noexcept { return geometry.getRowBottom (offset); }
    int getOffsetForY (float y) const noexcept { return geometry.getOffsetForY (y); }
    float warp (int axis, float u) const noexcept { return geometry.warp (axis, u); }
    float unwarp (int axis, float v) const noexcept { return geometry.unwarp (axis, v); }
    // Start and end go to the geometry, and the notes are laid out again if it reports true.
    void setTimeView (float start, float end);
    void setPitchView (float start, float end);
    float getLength() const noexcept { return geometry.length; }
    float getMinimumLength() const noexcept { return eps; }

    juce::Colour getBackgroundColour() const;
    juce::Colour getGridLineColour (bool enabled) const;
    juce::Colour getPlayingCellColour() const;

    // Editing.
    int createNote (float begin, float end, int offset, int velocity);
    int findFreeSlot() const;
    void selectSingleNote (int index);
    // Both snap methods return the delta unchanged if snapping is off, or if there is no current
    // note or it is not selected.
    float snapBeginDelta (float delta) const;
    float snapEndDelta (float delta) const;
    void previewMove (float delta, int rowDelta);
    void previewResizeBegin (float delta);
    void previewResizeEnd (float delta);
    void commitMove (float delta, int rowDelta);
    void commitResizeBegin (float delta);
    void commitResizeEnd (float delta);
    void changeVelocityOfSelection (float delta);
    // Uses the current note as the one just edited and clears it afterwards.
    void resolveOverlaps();
    void setVelocityDragMode (bool on);
    void showPreview (bool shouldShow);

    // Selection, clipboard.
    bool selectAll();
    bool deselectAll();
    bool deleteSelectedNotes();
    bool copySelectedNotes();
    bool pasteNotes();
    // Replaces the selection and returns true only when at least two notes end up selected, not
    // for a single hit.
    bool selectNotesInRectangle (juce::Rectangle<int> area);
    float getPasteCollision (float timeShift, int rowShift) const;

    // The index is not checked and must lie between 0 and getNumNotes() - 1.
    Note& getNote (int index) { return *notes[(size_t) index]; }
    int getNumNotes() const noexcept { return (int) notes.size(); }
    int getCurrentNote() const noexcept { return currentNote; }
    void setCurrentNote (int index) noexcept { currentNote = index; }
    bool hasMultipleSelection() const noexcept { return multipleSelection; }
    int getPlayingBeat() const noexcept { return playingBeat; }
    /** The pixel columns that lighting or unlighting a beat's cells changes
        (empty for no beat). */
    juce::Rectangle<int> getBeatColumn (int beat) const;
    bool isMono() const noexcept { return mono; }
    const NoteClipboard& getClipboard() const noexcept { return clipboard; }
    TemporaryNotes& getPreview() noexcept { return *preview; }
    Lasso& getLasso() noexcept { return *lasso; }

    static constexpr int fastTimerMs = 40, slowTimerMs = 120;

private:
    std::vector<ArpeggiatorNoteRules::NoteState> collectStates() const;
    // Copies back the times of the notes listed in changed; a negative begin frees the slot.
    void applyStates (const std::vector<ArpeggiatorNoteRules::NoteState>& states, const std::vector<int>& changed);
    void addPreview (int xB, int xE, int r);
    void updateMultipleSelection();
    PluginParameter* parameter (const char* identifier) const;

    BassoriaProcessor& processor;
    ArpeggiatorNoteGeometry geometry;
    // Shortest note length in beats, also used as the limit when a resize brings the two ends
    // together.
    float eps;
    // Index of the note an edit starts from, or -1 between edits.
    int currentNote = -1;
    // Cached result of counting the selected notes, so it must be refreshed after the selection
    // changes.
    bool multipleSelection = false;
    std::unique_ptr<TemporaryNotes> preview;
    std::unique_ptr<Lasso> lasso;
    std::vector<std::unique_ptr<Note>> notes;
    // Has the same capacity as the 64 slots the constructor creates, so a full selection fits.
    NoteClipboard clipboard { 64 };
    bool snap = true, mono = false;
    // The view as it was at the last press; a pinch is scaled from here.
    juce::Rectangle<float> savedView;
    // Zero-based beat that is lit, or -1 for none.
    int playingBeat = -1;
    PluginParameter *lengthParameter, *gridParameter, *snapParameter, *monoParameter, *warpParameter,
        *velocityDragParameter, *enableParameter, *syncParameter;
    PluginParameter *viewXMin, *viewXMax, *viewYMin, *viewYMax;
    // Declared last, so it is built after and destroyed before the members its callback uses.
    DisplayTicker ticker { *this, [this] { timerCallback(); } };
};
