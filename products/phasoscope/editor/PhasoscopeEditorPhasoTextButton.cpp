/*
 * Paints a toggle in layers from background to corner marks, ignoring the highlighted and down
 * flags.
 */
#include "PhasoscopeEditorPhasoTextButton.h"

#include "PhasoscopeMarks.h"

using phasoscope::drawCornerMarks;
using phasoscope::drawMarker;

PhasoscopeEditor::PhasoTextButton::PhasoTextButton (const juce::String& text, PluginParameter* parameter)
    : PluginParameterTextButton (text, parameter)
{
}

void PhasoscopeEditor::PhasoTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    g.fillAll (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 51));
    g.fillAll (lf->getFillColourFor (*this, false, false));

    // Height 24 gives u = 16: the text starts at (16, 16) and the marker covers x 8..12, y 8..16.
    const int u = 2 * getHeight() / 3;
    g.setFont (lf->getFontForHeight ((float) u));
    // The marker and corner marks set no colour of their own, so they take this one too.
    g.setColour (lf->getContentColourFor (*this, false));
    g.drawSingleLineText (getButtonText(), u, u);
    drawMarker (g, u);
    drawCornerMarks (g, getWidth(), getHeight(), 0.3f * (float) u);
}
