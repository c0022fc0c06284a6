#pragma once

#include "ArpeggiatorNoteEditorSlot.h"
#include "ArpeggiatorNoteGeometry.h"
#include "ArpeggiatorNoteRules.h"
#include "DisplayTicker.h"
#include "NoteClipboard.h"

#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/graphs/PluginParameterZoomScrollbarHorizontal.h>
#include <gui/graphs/PluginParameterZoomScrollbarVertical.h>
#include <gui/touch/MultiTouchManager.h>

#include <array>
#include <memory>

class BassoriaProcessor;
class PluginParameter;

/** The arpeggiator's pattern editor: a grid of four octave bands of four
    held-key rows over the pattern's beats, with the 64 pattern notes bound to
    their parameters by identifier (Arp{n}Beg/End/Off/Vel), two zoom bars, the
    command buttons and the mode toggles. It owns no pattern data: every edit
    is a parameter write, every change (host, undo, presets) arrives as a
    parameter change message. Message thread only; it reads the song position
    and the arpeggiator's start position with atomic loads. */
class ArpeggiatorEditor : public ArpeggiatorNoteEditorSlot,
                          public juce::ChangeListener
{
public:
    class ArpeggiatorNoteArea;
    class Note;
    class TemporaryNotes;
    class Lasso;

    ArpeggiatorEditor (BassoriaProcessor& processor, float minimumLength);
    ~ArpeggiatorEditor() override;

    void setUnitSize (int u) override;
    void updateLayout() override;
    void deselectAll() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    ArpeggiatorNoteArea& getNoteArea() noexcept { return *noteArea; }
    PluginParameterZoomScrollbarHorizontal& getHorizontalZoomBar() noexcept { return *horizontalBar; }
    PluginParameterZoomScrollbarVertical& getVerticalZoomBar() noexcept { return *verticalBar; }
    juce::Button& getLeftButton (int index);
    juce::Button& getWarpToggle() noexcept { return *warpToggle; }

    /** The two zoom bars' targets (both interfaces name their call
        setVisibleRange, so each is a small member object). */
    PluginParameterZoomScrollbarHorizontal::Target& getHorizontalTarget() noexcept { return horizontalTarget; }
    PluginParameterZoomScrollbarVertical::Target& getVerticalTarget() noexcept { return verticalTarget; }

private:
    struct HorizontalTarget : PluginParameterZoomScrollbarHorizontal::Target
    {
        explicit HorizontalTarget (ArpeggiatorEditor& e) : editor (e) {}
        void setVisibleRange (float start, float end) override;
        ArpeggiatorEditor& editor;
    };
    struct VerticalTarget : PluginParameterZoomScrollbarVertical::Target
    {
        explicit VerticalTarget (ArpeggiatorEditor& e) : editor (e) {}
        void setVisibleRange (float start, float end) override;
        ArpeggiatorEditor& editor;
    };

    BassoriaProcessor& processor;
    HorizontalTarget horizontalTarget { *this };
    VerticalTarget verticalTarget { *this };
    std::unique_ptr<ArpeggiatorNoteArea> noteArea;
    std::unique_ptr<PluginParameterZoomScrollbarHorizontal> horizontalBar;
    std::unique_ptr<PluginParameterZoomScrollbarVertical> verticalBar;
    std::array<std::unique_ptr<CustomToggleButton>, 4> pushButtons;
    std::unique_ptr<PluginParameterToggleButton> snapToggle, monoToggle, velocityDragToggle, warpToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpeggiatorEditor)
};

/** The pulsing preview of the notes being dragged. */
class ArpeggiatorEditor::TemporaryNotes : public juce::Component, private juce::Timer
{
public:
    explicit TemporaryNotes (ArpeggiatorNoteArea& area);
    void setVisible (bool shouldBeVisible) override;
    void paint (juce::Graphics& g) override;

    juce::Array<juce::Rectangle<int>> rectangles;
    double elapsedMs = 0.0;

private:
    void timerCallback() override;
    ArpeggiatorNoteArea& area;
    double startMs = 0.0;
};

/** The dashed selection rectangle. */
class ArpeggiatorEditor::Lasso : public juce::Component
{
public:
    void setPoint (juce::Point<int> p, bool isStart);
    juce::Rectangle<int> getArea() const;
    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> start, current;
};

/** One pattern note bound to its four parameters; hidden and disabled while
    its slot is free or it lies outside the pattern or the view. */
class ArpeggiatorEditor::Note : public juce::Component, public juce::ChangeListener
{
public:
    Note (ArpeggiatorNoteArea& area, int index, PluginParameter* begin, PluginParameter* end,
          PluginParameter* offset, PluginParameter* velocity);
    ~Note() override;

    void readParameters();
    void writeParameters();
    void clear();
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    void setVelocityDragMode (bool on);
    bool isValid() const noexcept { return begin >= 0.0f && end >= begin + 0.0005f; }
    bool isFree() const noexcept { return begin < 0.0f && end < 0.0f; }

    float getBegin() const noexcept { return begin; }
    float getEnd() const noexcept { return end; }
    int getOffset() const noexcept { return offset; }
    int getVelocity() const noexcept { return velocity; }
    void setBegin (float v) noexcept { begin = v; }
    void setEnd (float v) noexcept { end = v; }
    void setOffset (int v) noexcept { offset = v; }
    void setVelocity (int v) noexcept { velocity = v; }
    int getIndex() const noexcept { return index; }
    juce::uint8 getGestureMode() const noexcept { return gestureMode; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    bool acceptsMouse() const;
    int edgeZone() const;
    float pointerBeat (const juce::MouseEvent& e) const;
    int pointerRowDistance (const juce::MouseEvent& e) const;

    ArpeggiatorNoteArea& area;
    const int index;
    bool selected = false;
    juce::uint8 gestureMode = 0;
    juce::Point<int> mouseDownPosition;
    bool velocityDragMode = false;
    float anchorTime = 0.0f;
    int anchorOffset = 0;
    PluginParameter* beginParameter;
    PluginParameter* endParameter;
    PluginParameter* offsetParameter;
    PluginParameter* velocityParameter;
    float begin = -1.0f, end = -1.0f;
    int offset = 0, velocity = 0;
    bool placing = false;
};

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
    float snapBeginDelta (float delta) const;
    float snapEndDelta (float delta) const;
    void previewMove (float delta, int rowDelta);
    void previewResizeBegin (float delta);
    void previewResizeEnd (float delta);
    void commitMove (float delta, int rowDelta);
    void commitResizeBegin (float delta);
    void commitResizeEnd (float delta);
    void changeVelocityOfSelection (float delta);
    void resolveOverlaps();
    void setVelocityDragMode (bool on);
    void showPreview (bool shouldShow);

    // Selection, clipboard.
    bool selectAll();
    bool deselectAll();
    bool deleteSelectedNotes();
    bool copySelectedNotes();
    bool pasteNotes();
    bool selectNotesInRectangle (juce::Rectangle<int> area);
    float getPasteCollision (float timeShift, int rowShift) const;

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
    void applyStates (const std::vector<ArpeggiatorNoteRules::NoteState>& states, const std::vector<int>& changed);
    void addPreview (int xB, int xE, int r);
    void updateMultipleSelection();
    PluginParameter* parameter (const char* identifier) const;

    BassoriaProcessor& processor;
    ArpeggiatorNoteGeometry geometry;
    float eps;
    int currentNote = -1;
    bool multipleSelection = false;
    std::unique_ptr<TemporaryNotes> preview;
    std::unique_ptr<Lasso> lasso;
    std::vector<std::unique_ptr<Note>> notes;
    NoteClipboard clipboard { 64 };
    bool snap = true, mono = false;
    juce::Rectangle<float> savedView;
    int playingBeat = -1;
    PluginParameter *lengthParameter, *gridParameter, *snapParameter, *monoParameter, *warpParameter,
        *velocityDragParameter, *enableParameter, *syncParameter;
    PluginParameter *viewXMin, *viewXMax, *viewYMin, *viewYMax;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };
};
