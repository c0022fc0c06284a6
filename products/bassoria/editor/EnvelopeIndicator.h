#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A thin vertical bar showing a level 0..1, rising from the bottom in the
    secondary text colour. Repaints only when its top pixel row moves; ignores
    the mouse. Message thread only. */
class EnvelopeIndicator : public juce::Component
{
public:
    EnvelopeIndicator();
    ~EnvelopeIndicator() override;

    void setLevel (float newLevel);
    float getLevel() const noexcept { return level; }
    int getTopRow() const noexcept { return topRow; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int computeTopRow() const noexcept;

    float level = 0.0f;
    int topRow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeIndicator)
};
