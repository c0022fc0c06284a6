/*
 * Keeps a working copy of one note's begin, end, offset and velocity beside the parameters it is
 * bound to. The setters change that copy alone, so the note area can work out an edit in memory
 * and then call writeParameters() for the notes it touched. The area owns the notes and each note
 * holds a reference back to it, so a note must not outlive its area.
 */
#pragma once

#include "ArpeggiatorEditor.h"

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
    /* Begin 1.0 with end 1.0003 fails the 0.0005 gap and is not valid. As its times are not
       negative it is not free either, so findFreeSlot() passes over such a slot. */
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
    /* Matches the note's position in the area's vector, so it can be handed to getNote() or
       setCurrentNote(). */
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
    /* Minus one in both times makes a new note count as free until real times are set. */
    float begin = -1.0f, end = -1.0f;
    int offset = 0, velocity = 0;
    bool placing = false;
};
