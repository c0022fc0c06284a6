/*
 * Declares the panel that owns one section's main widgets and hands them out by reference, while
 * their parameters come from the processor.
 */
#pragma once

#include "LarynthEditor.h"

#include <gui/controls/PluginParameterPopupSliderWidget.h>

/** One section's main controls in the lower band: on/off, pitch, tune,
    formant, delay, pan and freeze. Lays itself out only when its unit changes. */
class LarynthEditor::ButtonSection : public juce::Component
{
public:
    /* The processor is kept by reference and must outlive the panel. Index 0 selects section A;
       any other value selects section B. */
    ButtonSection (LarynthProcessor& processor, int sectionIndex);
    ~ButtonSection() override;

    void setSizeUnit (int newUnit);
    int getSizeUnit() const noexcept { return unit; }
    int getLayoutCount() const noexcept { return layoutCount; }
    void resized() override;
    void bindToCurrentSnapshot();

    PluginParameterTextButton& getSectionButton() noexcept { return sectionButton; }
    PluginParameterTextButton& getFreezeButton() noexcept { return freezeButton; }
    PluginParameterPopupSliderWidget& getPitch() noexcept { return pitch; }
    PluginParameterPopupSliderWidget& getTune() noexcept { return tune; }
    PluginParameterPopupSliderWidget& getFormant() noexcept { return formant; }
    PluginParameterPopupSliderWidget& getDelay() noexcept { return delay; }
    PluginParameterPopupSliderWidget& getPan() noexcept { return pan; }

private:
    LarynthProcessor& processor;
    const int section;
    /* Layout unit in pixels. It starts at 0, meaning not set, and resized() places nothing until
       it is positive. */
    int unit = 0;
    /* Counts the resized() calls that got past the unit check, not those that returned early. */
    int layoutCount = 0;
    PluginParameterTextButton sectionButton;
    PluginParameterPopupSliderWidget pitch, tune;
    PluginParameterTextButton freezeButton;
    PluginParameterPopupSliderWidget formant, delay, pan;
};
