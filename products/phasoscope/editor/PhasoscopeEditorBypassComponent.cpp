/*
 * Draws the blinking pause tag. The timer flips the marker and asks for a repaint, while the
 * editor's layout supplies the unit that sizes text and marks; until then only the background is
 * filled.
 */
#include "PhasoscopeEditorBypassComponent.h"

#include "PhasoscopeMarks.h"

using phasoscope::drawCornerMarks;
using phasoscope::drawMarker;

PhasoscopeEditor::BypassComponent::BypassComponent()
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    startTimer (blinkIntervalMs);
}

PhasoscopeEditor::BypassComponent::~BypassComponent()
{
    stopTimer();
}

void PhasoscopeEditor::BypassComponent::setUnitSize (int newUnit)
{
    if (newUnit == unitSize)
        return;
    unitSize = newUnit;
    if (isVisible())
        repaint();
}

void PhasoscopeEditor::BypassComponent::timerCallback()
{
    blinkOnVBlank.noteTick();
    // A hidden tag keeps its blink phase and resumes from it, with no repaints meanwhile.
    if (! isShowing())
        return;
    blink = ! blink;
    repaint();
}

void PhasoscopeEditor::BypassComponent::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    else
        g.fillAll (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 51));
    if (lf == nullptr || unitSize <= 0)
        return;

    const int u = unitSize;
    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
    g.setFont (lf->getFontForHeight ((float) u));
    g.drawSingleLineText ("PAUSED", u, u);
    if (blink)
        drawMarker (g, u);
    drawCornerMarks (g, getWidth(), getHeight(), 0.3f * (float) u);
}
