/*
 * Builds a bar slider flanked by two step buttons, all bound to the same parameter, so this
 * component carries no value between them. Layout waits for a size unit: setSizeUnit stores it and
 * calls resized, which places nothing while the unit is still 0.
 */
#include "PluginParameterUpDownSlider.h"

PluginParameterUpDownSlider::PluginParameterUpDownSlider (PluginParameter* parameter, const juce::String& name)
    : slider (parameter, name)
    , minusButton ("-", parameter, PluginParameterModifierButton::stepDown, 1.0f)
    , plusButton ("+", parameter, PluginParameterModifierButton::stepUp, 1.0f)
{
    slider.setSliderStyle (juce::Slider::LinearBar);
    for (auto* c : std::initializer_list<juce::Component*> { &slider, &minusButton, &plusButton })
        c->setOpaque (false);
    minusButton.setBackgroundMode (BackgroundMode::always);
    plusButton.setBackgroundMode (BackgroundMode::always);

    addAndMakeVisible (slider);
    addAndMakeVisible (minusButton);
    addAndMakeVisible (plusButton);
}

PluginParameterUpDownSlider::~PluginParameterUpDownSlider() = default;

void PluginParameterUpDownSlider::setSizeUnit (int u)
{
    if (u == sizeUnit)
        return;
    sizeUnit = u;
    resized();
}

void PluginParameterUpDownSlider::setTooltip (const juce::String& text)
{
    slider.setTooltip (text);
    minusButton.setTooltip (text);
    plusButton.setTooltip (text);
}

void PluginParameterUpDownSlider::resized()
{
    const int u = sizeUnit, w = getWidth(), h = getHeight();
    if (u <= 0)
        return;

    ++numLayouts;
    minusButton.setBounds (0, 0, u, u);
    plusButton.setBounds (w - u, 0, u, u);
    // With u = 20 and w = 200 the text box is min (60, 80) = 60 wide and the slider runs from 30
    // to 170, half a unit clear of each button. The margin is rounded once and taken twice, so
    // both gaps stay equal for an odd unit.
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, juce::jmin (3 * u, (w - 2 * u) / 2), u);
    slider.setBounds (3 * u / 2, 0, juce::jmax (0, w - 2 * (3 * u / 2)), h);
}
