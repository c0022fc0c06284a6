/*
 * Stacks a caption over a popup knob and derives the layout from the caption height. That height
 * starts at 0, so setLabelHeight must be called before the caption and the knob's text box get any
 * room.
 */
#include "PluginParameterPopupSliderWidget.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

PluginParameterPopupSliderWidget::PluginParameterPopupSliderWidget (PluginParameter* parameter, const juce::String& text,
                                                                    juce::Component* popupParent, bool blurredBackdrop,
                                                                    bool dotAtBottom)
    : knob (parameter, {}, popupParent, blurredBackdrop, dotAtBottom)
    , caption (text)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    addAndMakeVisible (knob);
    // Calls this class's own setOpaque, which makes the knob opaque as well.
    setOpaque (true);
    setInterceptsMouseClicks (false, true);
}

PluginParameterPopupSliderWidget::~PluginParameterPopupSliderWidget() = default;

void PluginParameterPopupSliderWidget::setLabelText (const juce::String& text)
{
    if (text == caption)
        return;
    caption = text;
    repaint();
}

void PluginParameterPopupSliderWidget::setLabelHeight (int h)
{
    if (h == captionHeight)
        return;
    captionHeight = h;
    // The widget's bounds stay the same, so JUCE would not lay it out again by itself.
    resized();
}

PluginParameterSlider* PluginParameterPopupSliderWidget::addPopupSlider (PluginParameter* parameter, const juce::String& name,
                                                                         bool countsForDot)
{
    return knob.addPopupSlider (parameter, name, countsForDot);
}

void PluginParameterPopupSliderWidget::setOpaque (bool shouldBeOpaque)
{
    juce::Component::setOpaque (shouldBeOpaque);
    knob.setOpaque (shouldBeOpaque);
}

void PluginParameterPopupSliderWidget::enableTouchFineDrag()
{
    if (! knob.isTouchFineDragEnabled())
        knob.enableTouchFineDrag();
}

void PluginParameterPopupSliderWidget::resized()
{
    const auto h = captionHeight;
    // The dial is a square of side c, with 5/4 of the caption height above it and one more below
    // for the text box. At 100 x 130 with h 16: c = min (130 - 36, 100) = 94, and the knob spans y
    // 20 to 130. In a widget too small for the text, c is 0, not negative.
    const auto c = juce::jmax (0, juce::jmin (getHeight() - 9 * h / 4, getWidth()));
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, c, h);
    knob.setBounds ((getWidth() - c) / 2, 5 * h / 4, c, h + c);
}

void PluginParameterPopupSliderWidget::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
    g.setFont (lookAndFeel->getFontForHeight ((float) captionHeight));
    g.drawText (caption, 0, 0, getWidth(), captionHeight, juce::Justification::centred, false);
}
