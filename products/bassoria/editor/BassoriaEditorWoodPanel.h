#pragma once

#include "BassoriaEditor.h"

/** A wooden side strip: the editor's wood image stretched over it and tinted
    toward the theme's background. Opaque, ignores the mouse, buffered. */
class BassoriaEditor::WoodPanel : public juce::Component
{
public:
    explicit WoodPanel (const juce::Image* image);
    void paint (juce::Graphics&) override;

private:
    const juce::Image* woodImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WoodPanel)
};
