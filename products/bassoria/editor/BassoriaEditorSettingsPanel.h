#pragma once

#include "BassoriaEditor.h"
#include "BassoriaPanelHost.h"
#include "PluginParameterUpDownSlider.h"

#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterPopupSliderWidget.h>
#include <gui/dialogs/PopupPanel.h>
#include <gui/meters/VuMeter.h>
#include <gui/mixins/DisplayTicker.h>

class BassoriaProcessor;

/** The floating "FX" panel: chorus, reverb and delay, the MIDI and glide
    settings, and the master level with limiter, economy mode and the output
    and limiter meters, in five boxes side by side. Centred under the title
    bar on every unit change; the user may drag it, keeping 40 pixels inside
    the editor. The BPM slider is disabled while the host gives a tempo
    (polled every 240 ms). Message thread only. */
class BassoriaEditor::SettingsPanel : public PopupPanel,
                                      public juce::ComponentBoundsConstrainer
{
public:
    static constexpr int timerIntervalMs = 240;

    SettingsPanel (BassoriaProcessor& processor, BassoriaPanelHost& host);
    ~SettingsPanel() override;

    void updateBounds() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    /** The poll, every timerIntervalMs (the ticker calls it). */
    void timerCallback();
    int getTimerInterval() const noexcept { return ticker.getInterval(); }

    /** One titled box: tinted header strip and body, split with a 2 pixel gap
        around the split row when it is above 0. */
    void drawSectionBox (juce::Graphics& g, const juce::String& title, juce::Rectangle<int> box, float hueShift, int splitRow);

    /** The five boxes' rectangles in panel coordinates. */
    juce::Rectangle<int> getBoxBounds (int k) const;

    BassoriaProcessor& processor;
    BassoriaPanelHost& host;

    PluginParameterUpDownSlider channelSlider, transposeSlider, tuneSlider, bpmSlider, glideSlider;
    PluginParameterTextButton playModeOff, playModeLegato, playModeOn;
    PluginParameterPopupSliderWidget masterLevel;
    VuMeter outputMeter;
    PluginParameterTextButton limiterButton, ecoModeButton;
    VuMeter limiterMeter;
    PluginParameterToggleButton chorusEnable;
    PluginParameterPopupSliderWidget chorusLevel, chorusSpeed, chorusHighPass, chorusLowPass;
    PluginParameterToggleButton reverbEnable;
    PluginParameterPopupSliderWidget reverbLevel, reverbDecay, reverbHighPass, reverbLowPass;
    PluginParameterToggleButton delayEnable;
    PluginParameterPopupSliderWidget delayLevel, delayLength, delayHighPass, delayLowPass;

private:
    juce::ComponentDragger dragger;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
