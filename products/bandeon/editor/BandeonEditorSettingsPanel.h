#pragma once

#include "BandeonEditor.h"

#include <gui/dialogs/PopupPanel.h>
#include <gui/selectors/ItemSelector.h>

/** The floating panel of the settings that are not per band: input gain, the
    analyser's display mode, the output limiter, the oversampling ("HQ") switch
    and the crossover order. It sits 2 units left of the editor's right edge,
    just above the bottom row, closes with its close button or when the focus
    leaves it (not for the mode drop-down's list) and has a pin. Every control
    writes its parameter; the panel keeps no state. Message thread only. */
class BandeonEditor::SettingsPanel : public PopupPanel
{
public:
    SettingsPanel (BandeonProcessor& processor, BandeonEditor& editor);
    ~SettingsPanel() override;

    void updateBounds() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    PluginParameterSlider& getInputGainSlider() noexcept { return *inputGain; }
    PluginParameterToggleButton& getHqButton() noexcept { return *hqButton; }
    ItemSelector& getAnalyzerModeSelector() noexcept { return *analyzerMode; }
    PluginParameterToggleButton& getLimiterButton() noexcept { return *limiterButton; }
    PluginParameterToggleButton& getCrossoverOrderButton() noexcept { return *crossoverOrder; }

private:
    BandeonProcessor* const processor;
    BandeonEditor* const editor;

    std::unique_ptr<PluginParameterSlider> inputGain;
    std::unique_ptr<PluginParameterToggleButton> hqButton;
    std::unique_ptr<ItemSelector> analyzerMode;
    std::unique_ptr<PluginParameterToggleButton> limiterButton;
    std::unique_ptr<PluginParameterToggleButton> crossoverOrder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
