#pragma once

#include <gui/buttons/PluginParameterModifierButton.h>
#include <gui/controls/PluginParameterSlider.h>

/** One stepped parameter as a horizontal bar slider between a "-" and a "+"
    button that move it one step down or up (and disable themselves at the
    ends of the range). Laid out in the size unit; nothing is placed before a
    positive unit. Message thread only. */
class PluginParameterUpDownSlider : public juce::Component
{
public:
    PluginParameterUpDownSlider (PluginParameter* parameter, const juce::String& name);
    ~PluginParameterUpDownSlider() override;

    /** Stores a changed unit and lays out again; the same unit does nothing. */
    void setSizeUnit (int u);
    int getSizeUnit() const noexcept { return sizeUnit; }

    /** The same tooltip on the slider and on both buttons. */
    void setTooltip (const juce::String& text);

    PluginParameterSlider& getSlider() noexcept { return slider; }
    PluginParameterModifierButton& getMinusButton() noexcept { return minusButton; }
    PluginParameterModifierButton& getPlusButton() noexcept { return plusButton; }

    /** How many layouts ran (for tests). */
    int getNumLayouts() const noexcept { return numLayouts; }

    void resized() override;

private:
    int sizeUnit = 0;
    PluginParameterSlider slider;
    PluginParameterModifierButton minusButton;
    PluginParameterModifierButton plusButton;
    int numLayouts = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterUpDownSlider)
};
