#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A thin vertical bar showing a level 0..1, rising from the bottom in the
    secondary text colour. Repaints only when its top pixel row moves, and
    then only the rows between the old and the new top and the rounded
    corners below them; ignores the mouse. Message thread only. */
class EnvelopeIndicator : public juce::Component
{
public:
    EnvelopeIndicator();
    ~EnvelopeIndicator() override;

    void setLevel (float newLevel);
    float getLevel() const noexcept { return level; }
    int getTopRow() const noexcept { return topRow; }

    /** What a move of the top row from one row to another changes: the rows
        between them and, below the lower one, as many as a rounded corner of
        the bar can reach (half the bar's width); down to the bottom when
        either bar is shorter than it is wide (its corners' size follows its
        height) or too short to be drawn. */
    juce::Rectangle<int> getChangedArea (int fromTopRow, int toTopRow) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int computeTopRow() const noexcept;

    float level = 0.0f;
    int topRow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeIndicator)
};
