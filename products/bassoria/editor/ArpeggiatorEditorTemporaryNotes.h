#pragma once

#include "ArpeggiatorEditor.h"

/** The pulsing preview of the notes being dragged: a child of the note area
    over its whole size, always on top, ignoring the mouse. The area fills its
    rectangles; while it is visible a 40 ms timer makes it pulse. */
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
