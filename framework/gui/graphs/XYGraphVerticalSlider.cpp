/*
 * Lays out and paints a slider that moves along the graph's y axis, leaving placement, limits and
 * dragging to the base class. The buttons, the triangle, the dashed line and the value box are all
 * measured in multiples of unitSize from the left end, so a change to one offset has to be matched
 * in the others.
 */
#include "XYGraphVerticalSlider.h"

XYGraphVerticalSlider::XYGraphVerticalSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove)
    : XYGraphSlider (value, enable, remove)
{
    setButtonsBackgroundMode (BackgroundMode::always);
}

void XYGraphVerticalSlider::constrainPosition (juce::Point<int>& position)
{
    constrainOnAxis (Axis::y, position);
}

void XYGraphVerticalSlider::updatePosition()
{
    placeOnAxis (Axis::y, 2 * unitSize + 2);
}

juce::Rectangle<int> XYGraphVerticalSlider::getValueBox() const
{
    const int u = unitSize;
    int centre = getHeight() / 2;
    if (auto* parent = getParentComponent())
    {
        // The limit is applied in graph pixels, then turned back into the slider's own. With u =
        // 12 and getY() = -13 in a 26 pixel bar, the centre 0 becomes 7, so the box covers graph
        // rows 0 to 14.
        const int inParent = juce::jlimit (u / 2 + 1, std::max (u / 2 + 1, parent->getHeight() - u / 2 - 1), getY() + centre);
        centre = inParent - getY();
    }
    return { u / 2 + leftInset, centre - u / 2 - 1, 3 * u - u / 2, u + 2 };
}

int XYGraphVerticalSlider::getLineStart() const noexcept
{
    const int u = unitSize;
    // Repeats the button steps of resized(). With u = 12 and both buttons: 40 + 16 + 16 + 8 = 80.
    int x = u / 3 + 3 * u;
    if (enableButton != nullptr)
        x += (4 * u) / 3;
    if (removeButton != nullptr)
        x += (4 * u) / 3;
    return x + (2 * u) / 3;
}

void XYGraphVerticalSlider::resized()
{
    // Placed first, because getValueBox() below reads getY().
    updatePosition();
    repaint();

    const int u = unitSize;
    const int y = getHeight() / 2 - u / 2;
    int x = u / 3 + 3 * u;
    if (enableButton != nullptr)
    {
        enableButton->setBounds (x, y, u, u);
        x += (4 * u) / 3;
    }
    if (removeButton != nullptr)
        removeButton->setBounds (x, y, u, u);
    getValueLabel().setBounds (getValueBox());
}

void XYGraphVerticalSlider::mouseDrag (const juce::MouseEvent& event)
{
    dragOnAxis (Axis::y, event);
}

void XYGraphVerticalSlider::paint (juce::Graphics& g)
{
    // Right of the buttons to the right inset, a triangle pointing left away
    // from the line, the value box at the left end.
    const float u = (float) unitSize;
    const float start = (float) getLineStart();
    const float end = (float) getWidth() - (float) rightInset;
    HandleGeometry geometry;
    geometry.lineStart = start;
    geometry.lineEnd = end;
    geometry.fadeStart = start + 0.4f * (end - start);
    geometry.fadeEnd = end;
    geometry.triangleTip = start - 2.0f * u / 3.0f;
    geometry.triangleBase = start - u / 3.0f;
    geometry.enabledAlpha = 0.8f;
    geometry.valueBox = getValueBox();
    paintHandle (Axis::y, g, geometry);
}
