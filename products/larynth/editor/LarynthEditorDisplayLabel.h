#pragma once

#include "LarynthEditor.h"

/** A caption in the secondary text colour; takes no clicks. */
class LarynthEditor::DisplayLabel : public juce::Component
{
public:
    DisplayLabel (const juce::String& text, juce::Justification justification);
    void paint (juce::Graphics&) override;
    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;
    juce::Justification justification;
};
