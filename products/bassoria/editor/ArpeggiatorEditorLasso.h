#pragma once

#include "ArpeggiatorEditor.h"

/** The dashed selection rectangle, a child of the note area: it spans the
    press and the pointer, and each new point selects the notes it touches. */
class ArpeggiatorEditor::Lasso : public juce::Component
{
public:
    void setPoint (juce::Point<int> p, bool isStart);
    juce::Rectangle<int> getArea() const;
    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> start, current;
};
