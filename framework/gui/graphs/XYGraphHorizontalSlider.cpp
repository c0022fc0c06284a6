/*
 * Lays out a slider that moves along x, with its buttons stacked at the top and the value label at
 * the bottom, and hands placement, dragging and painting to the shared axis methods with Axis::x
 * and its own geometry.
 */
#include "XYGraphHorizontalSlider.h"

XYGraphHorizontalSlider::XYGraphHorizontalSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove)
    : XYGraphSlider (value, enable, remove)
{
    setButtonsBackgroundMode (BackgroundMode::always);
}

void XYGraphHorizontalSlider::constrainPosition (juce::Point<int>& position)
{
    constrainOnAxis (Axis::x, position);
}

void XYGraphHorizontalSlider::updatePosition()
{
    placeOnAxis (Axis::x, 3 * unitSize);
}

int XYGraphHorizontalSlider::getLineTop() const noexcept
{
    const int u = unitSize;
    // Each button takes 4/3 of a unit, gap included, and the triangle 2/3. With u = 12 and both
    // buttons this is 24 * 4 / 3 + 8 = 40; without buttons it is 8.
    return ((removeButton != nullptr ? u : 0) + (enableButton != nullptr ? u : 0)) * 4 / 3 + (2 * u) / 3;
}

void XYGraphHorizontalSlider::resized()
{
    // Comes first because placement can change the size that is read below.
    updatePosition();
    repaint();

    const int u = unitSize, w = getWidth(), h = getHeight();
    if (enableButton != nullptr)
        enableButton->setBounds (w / 2 - u / 2, 0, u, u);
    if (removeButton != nullptr)
        removeButton->setBounds (w / 2 - u / 2, enableButton != nullptr ? (4 * u) / 3 : 0, u, u);
    getValueLabel().setBounds (0, h - u - 1, w, u);
}

void XYGraphHorizontalSlider::mouseDrag (const juce::MouseEvent& event)
{
    dragOnAxis (Axis::x, event);
}

void XYGraphHorizontalSlider::paint (juce::Graphics& g)
{
    // Down the bar from below the buttons, a triangle pointing down at the line,
    // the value box along the bottom.
    const float u = (float) unitSize, h = (float) getHeight();
    const float top = (float) getLineTop();
    HandleGeometry geometry;
    geometry.lineStart = top;
    geometry.lineEnd = h - u;
    geometry.fadeStart = 0.6f * h;
    geometry.fadeEnd = h;
    geometry.triangleTip = top - u / 3.0f;
    geometry.triangleBase = top - 2.0f * u / 3.0f;
    geometry.enabledAlpha = 1.0f;
    geometry.valueBox = { 0, getHeight() - unitSize - 1, getWidth(), unitSize };
    paintHandle (Axis::x, g, geometry);
}
