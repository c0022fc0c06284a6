/*
 * Tracks a press point and the current pointer, keeps the component's bounds on the rectangle
 * between them, and has the parent note area select by those bounds on each move.
 */
#include "ArpeggiatorEditorLasso.h"

#include "ArpeggiatorNoteArea.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

using LassoComponent = ArpeggiatorEditor::Lasso;

void LassoComponent::setPoint (juce::Point<int> p, bool isStart)
{
    // The press only places an empty rectangle; selecting starts with the next point.
    if (isStart)
    {
        start = current = p;
        setBounds (p.x, p.y, 0, 0);
        setVisible (true);
        return;
    }
    current = p;
    setBounds (getArea());
    if (auto* area = dynamic_cast<ArpeggiatorNoteArea*> (getParentComponent()))
        area->selectNotesInRectangle (getBounds());
}

// Sorting the corners allows a drag in any direction: a press at (50, 40) dragged to (20, 60)
// gives left 20, top 40, right 50, bottom 60.
juce::Rectangle<int> LassoComponent::getArea() const
{
    return juce::Rectangle<int>::leftTopRightBottom (std::min (start.x, current.x), std::min (start.y, current.y),
                                                     std::max (start.x, current.x), std::max (start.y, current.y));
}

void LassoComponent::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;
    g.setColour (findColour (LookAndFeel_KR::textColourId).withAlpha ((juce::uint8) 204));
    const float dashes[] = { 4.0f, 5.0f };
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Inset by one pixel so the two-pixel strokes are not cut off by the component's bounds.
    const juce::Line<float> lines[] = { { 1, 1, w - 1, 1 }, { w - 1, 1, w - 1, h - 1 }, { w - 1, h - 1, 1, h - 1 }, { 1, h - 1, 1, 1 } };
    for (const auto& line : lines)
        g.drawDashedLine (line, dashes, 2, 2.0f);
}
