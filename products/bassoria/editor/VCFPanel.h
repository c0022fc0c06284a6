#pragma once

#include "FoldingPanel.h"
#include "VcfResponseGraph.h"

#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/selectors/PluginParameterPopupMenu.h>

/** The filter and amplifier section between the two columns: filter type
    buttons and menu, Cutoff, Resonance and Drive knobs, three filter options,
    the response graph (only when the panel is taller than 20u) and the four
    amplifier envelope sliders under the "AMP" and "VCF" bands. */
class VCFPanel : public FoldingPanel
{
public:
    VCFPanel (BassoriaProcessor& processor, BassoriaPanelHost& host);
    ~VCFPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    BassoriaProcessor& processor;

    std::unique_ptr<juce::PopupMenu> typeMenu;
    std::unique_ptr<PluginParameterPopupMenu> typeDropDown;
    std::unique_ptr<PluginParameterToggleButton> lowPassButton, bandPassButton, highPassButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> cutoffKnob, resonanceKnob, driveKnob;
    std::unique_ptr<PluginParameterToggleButton> superchargeButton, nonLinearButton, noteTrackingButton;
    std::unique_ptr<VcfResponseGraph> responseGraph;
    std::unique_ptr<PluginParameterSlider> attackSlider, decaySlider, sustainSlider, releaseSlider;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VCFPanel)
};
