#include "XYGraphVerticalSlider.h"

#include <gui/controls/DragRule.h>
#include <gui/graphs/XYGraph.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

XYGraphVerticalSlider::XYGraphVerticalSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove)
    : XYGraphSlider (value, enable, remove)
{
    for (auto* button : { removeButton.get(), enableButton.get() })
        if (button != nullptr)
            button->setBackgroundMode (BackgroundMode::always);
}

void XYGraphVerticalSlider::constrainPosition (juce::Point<int>& position)
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    // Row of the highest and of the lowest value the parameter can reach.
    const int top = (int) graph->yToPixel (std::min (graph->getYMax(), valueParameter->getMaximum()), true);
    const int bottom = (int) graph->yToPixel (std::max (graph->getYMin(), valueParameter->getMinimum()), true);
    const int half = getHeight() / 2;
    const int lowest = std::min (bottom, graph->getHeight() - 1) - half;
    const int highest = std::max (top, 0) - half;

    if (lowest >= highest)
    {
        position.y = juce::jlimit (highest, lowest, position.y);
        position.x = 0;
    }
}

void XYGraphVerticalSlider::updatePosition()
{
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    float value = valueParameter->getRealValue();
    value = value < graph->getYMin() ? graph->getYMin() : std::min (value, graph->getYMax());

    const int u = unitSize;
    const int row = (int) graph->yToPixel (value, true);
    setSize (graph->getWidth(), 2 * u + 2);
    juce::Point<int> position (0, row - u - 1);
    constrainPosition (position);
    setTopLeftPosition (position);
}

juce::Rectangle<int> XYGraphVerticalSlider::getValueBox() const
{
    const int u = unitSize;
    int centre = getHeight() / 2;
    if (auto* parent = getParentComponent())
    {
        const int inParent = juce::jlimit (u / 2 + 1, std::max (u / 2 + 1, parent->getHeight() - u / 2 - 1), getY() + centre);
        centre = inParent - getY();
    }
    return { u / 2 + leftInset, centre - u / 2 - 1, 3 * u - u / 2, u + 2 };
}

int XYGraphVerticalSlider::getLineStart() const noexcept
{
    const int u = unitSize;
    int x = u / 3 + 3 * u;
    if (enableButton != nullptr)
        x += (4 * u) / 3;
    if (removeButton != nullptr)
        x += (4 * u) / 3;
    return x + (2 * u) / 3;
}

void XYGraphVerticalSlider::resized()
{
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
    auto* graph = getGraph();
    if (graph == nullptr || valueParameter == nullptr)
        return;

    const auto position = getTopLevelPosition (event);
    if (position.y == lastPointerPosition.y)
        return;

    const int upward = lastPointerPosition.y - position.y;
    const auto& rate = DragRule::handle.rateFor (event.mods);
    juce::uint16 step;
    if (rate.movesPosition())
    {
        const float y = graph->pixelToY ((float) (getY() + getHeight() / 2 - rate.positionChange (upward)));
        step = valueParameter->getStepForRealValue (juce::jlimit (valueParameter->getMinimum(), valueParameter->getMaximum(), y));
    }
    else
    {
        step = rate.stepAfter (*valueParameter, (float) upward);
    }

    if (step == valueParameter->getStepIndex())
        return;

    lastPointerPosition = position;
    valueParameter->setStepIndex (step);
}

void XYGraphVerticalSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr || valueParameter == nullptr)
        return;

    const bool enabled = isSliderEnabled();
    const float u = (float) unitSize;
    const float w = (float) getWidth();
    const float centreY = (float) getHeight() / 2.0f;
    const float start = (float) getLineStart();
    const float end = w - (float) rightInset;
    const float level = getHighlightLevel();

    const auto colour = lookAndFeel->getContentColourFor (*this, false).withMultipliedAlpha (enabled ? 0.8f : 0.3f);
    const juce::ColourGradient fill (colour, start + 0.4f * (end - start), 0.0f, colour.withAlpha ((juce::uint8) 0), end, 0.0f, false);
    g.setGradientFill (fill);

    if (end > start)
    {
        juce::Path line, dashed;
        line.startNewSubPath (start, centreY);
        line.lineTo (end, centreY);
        const float dashes[] = { 0.1f * u, 0.2f * u };
        juce::PathStrokeType (0.7f).createDashedStroke (dashed, line, dashes, 2);
        g.fillPath (dashed);
    }

    juce::Path triangle;
    triangle.addTriangle (start - 2.0f * u / 3.0f, centreY, start - u / 3.0f, centreY - u / 2.0f, start - u / 3.0f, centreY + u / 2.0f);
    g.fillPath (triangle);

    if (! enabled || level <= 0.05f)
        return;

    const auto box = getValueBox();
    const auto background = lookAndFeel->findColour (LookAndFeel_KR::backgroundColourId);
    juce::ColourGradient boxFill (background.withAlpha ((juce::uint8) 0), (float) box.getX(), 0.0f,
                                  background.withAlpha ((juce::uint8) 0), (float) box.getRight(), 0.0f, false);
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
