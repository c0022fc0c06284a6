#include "XYGraphHorizontalSlider.h"

#include <gui/controls/DragRule.h>
#include <gui/graphs/XYGraph.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

XYGraphHorizontalSlider::XYGraphHorizontalSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove)
    : XYGraphSlider (value, enable, remove)
{
    for (auto* button : { removeButton.get(), enableButton.get() })
        if (button != nullptr)
            button->setBackgroundMode (BackgroundMode::always);
}

void XYGraphHorizontalSlider::constrainPosition (juce::Point<int>& position)
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    const int lo = (int) graph->xToPixel (std::max (graph->getXMin(), valueParameter->getMinimum()), true, false);
    const int hi = (int) graph->xToPixel (std::min (graph->getXMax(), valueParameter->getMaximum()), true, false);
    const int half = getWidth() / 2;
    const int right = std::min (hi, graph->getWidth()) - half;
    const int left = (lo >= 1 ? lo : 0) - half;

    if (right >= left)
    {
        position.x = juce::jlimit (left, right, position.x);
        position.y = 0;
    }
}

void XYGraphHorizontalSlider::updatePosition()
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    float value = valueParameter->getRealValue();
    value = value < graph->getXMin() ? graph->getXMin() : std::min (value, graph->getXMax());

    const int u = unitSize;
    const int column = (int) graph->xToPixel (value);
    setSize (3 * u, graph->getHeight());
    juce::Point<int> position (column - (3 * u) / 2, 0);
    constrainPosition (position);
    setTopLeftPosition (position);
}

int XYGraphHorizontalSlider::getLineTop() const noexcept
{
    const int u = unitSize;
    return ((removeButton != nullptr ? u : 0) + (enableButton != nullptr ? u : 0)) * 4 / 3 + (2 * u) / 3;
}

void XYGraphHorizontalSlider::resized()
{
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
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    const auto position = getTopLevelPosition (event);
    if (position.x == lastPointerPosition.x)
        return;

    const int delta = position.x - lastPointerPosition.x;
    const auto& rate = DragRule::handle.rateFor (event.mods);
    juce::uint16 step;
    if (rate.movesPosition())
    {
        const float x = graph->pixelToX ((float) (getX() + getWidth() / 2 + rate.positionChange (delta)));
        step = valueParameter->getStepForRealValue (juce::jlimit (valueParameter->getMinimum(), valueParameter->getMaximum(), x));
    }
    else
    {
        step = rate.stepAfter (*valueParameter, (float) delta);
    }

    if (step == valueParameter->getStepIndex())
        return;

    lastPointerPosition = position;
    valueParameter->setStepIndex (step);
}

void XYGraphHorizontalSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr || valueParameter == nullptr)
        return;

    const bool enabled = isSliderEnabled();
    const float u = (float) unitSize;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float centreX = w / 2.0f;
    const float top = (float) getLineTop();
    const float level = getHighlightLevel();

    const auto colour = lookAndFeel->getContentColourFor (*this, false).withMultipliedAlpha (enabled ? 1.0f : 0.3f);
    const juce::ColourGradient fill (colour, 0.0f, 0.6f * h, colour.withAlpha ((juce::uint8) 0), 0.0f, h, false);
    g.setGradientFill (fill);

    juce::Path line, dashed;
    line.startNewSubPath (centreX, top);
    line.lineTo (centreX, h - u);
    const float dashes[] = { 0.1f * u, 0.2f * u };
    juce::PathStrokeType (0.7f).createDashedStroke (dashed, line, dashes, 2);
    g.fillPath (dashed);

    juce::Path triangle;
    triangle.addTriangle (centreX, top - u / 3.0f, centreX - u / 2.0f, top - 2.0f * u / 3.0f, centreX + u / 2.0f, top - 2.0f * u / 3.0f);
    g.fillPath (triangle);

    if (! enabled || level <= 0.05f)
        return;

    const juce::Rectangle<int> box (0, getHeight() - unitSize - 1, getWidth(), unitSize);
    const auto background = lookAndFeel->findColour (LookAndFeel_KR::backgroundColourId);
    juce::ColourGradient boxFill (background.withAlpha ((juce::uint8) 0), 0.0f, 0.0f, background.withAlpha ((juce::uint8) 0), w, 0.0f, false);
    boxFill.addColour (0.1, background.withAlpha (0.7f * level));
    boxFill.addColour (0.9, background.withAlpha (0.7f * level));
    g.setGradientFill (boxFill);
    lookAndFeel->fillRoundedArea (g, box);

    if (! isEditingValue())
    {
        g.setColour (colour.withMultipliedAlpha (level));
        g.setFont (lookAndFeel->getFontForHeight (u));
        g.drawText (valueParameter->getText (valueParameter->getValue(), 6), box, juce::Justification::centred, false);
    }
}
