#pragma once

#include "PhasoscopeEditor.h"

#include <gui/buttons/PluginParameterTextButton.h>

/** The LOG and SLOW toggles: a translucent body, the text after a small marker
    and corner marks. */
class PhasoscopeEditor::PhasoTextButton : public PluginParameterTextButton
{
public:
    PhasoTextButton (const juce::String& text, PluginParameter* parameter);
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
};
