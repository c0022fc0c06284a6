#pragma once

#include <gui/controls/PluginParameterPopupSlider.h>

/** A popup knob with a caption above it. The widget takes no clicks itself;
    the knob does. With no popup parent the knob never opens a window. */
class PluginParameterPopupSliderWidget : public juce::Component
{
public:
    PluginParameterPopupSliderWidget (PluginParameter* parameter, const juce::String& caption,
                                      juce::Component* popupParent = nullptr, bool blurredBackdrop = false,
                                      bool dotAtBottom = false);
    ~PluginParameterPopupSliderWidget() override;

    void setLabelText (const juce::String& text);
    void setLabelHeight (int h);
    int getLabelHeight() const noexcept { return captionHeight; }

    PluginParameterSlider* addPopupSlider (PluginParameter* parameter, const juce::String& name, bool countsForDot);
    void setPopupEnabled (bool shouldBeEnabled) { knob.setPopupEnabled (shouldBeEnabled); }
    void setTooltip (const juce::String& text) { knob.setTooltip (text); }
    void setOpaque (bool shouldBeOpaque);

    /** Once and for good: touch and pen drags that start horizontally move finely. */
    void enableTouchFineDrag();

    PluginParameterPopupSlider& getKnob() noexcept { return knob; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    PluginParameterPopupSlider knob;
    juce::String caption;
    int captionHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterPopupSliderWidget)
};
