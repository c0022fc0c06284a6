#pragma once

#include "LarynthEditor.h"

/** The middle band's background: an accent-tinted vertical gradient in dark
    themes, the plain background in light ones. */
class LarynthEditor::DisplayAreaShader : public juce::Component
{
public:
    DisplayAreaShader();
    void paint (juce::Graphics&) override;
};
