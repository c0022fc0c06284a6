#pragma once

#include "LarynthEditor.h"

/** The lower band's background: a radial gradient with a bevelled top edge. */
class LarynthEditor::ButtonAreaShader : public juce::Component
{
public:
    ButtonAreaShader();
    void paint (juce::Graphics&) override;
};
