#pragma once

#include "FoldingPanel.h"

#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/selectors/PluginParameterPopupMenu.h>

/** The noise generator's section: enable, noise type menu, stereo switch and
    the Tune, Q, Burst, Punch, Pan and Level knobs. A release on the free area
    asks the editor to unfold the panel. */
class VCNPanel : public FoldingPanel
{
public:
    VCNPanel (BassoriaProcessor& processor, int index, BassoriaPanelHost& host);
    ~VCNPanel() override;

    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    BassoriaProcessor& processor;
    const int index;

    std::unique_ptr<PluginParameterToggleButton> enableButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> tuneKnob, qKnob, burstKnob, panKnob, levelKnob;
    std::unique_ptr<PluginParameterToggleButton> stereoButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> punchKnob;
    std::unique_ptr<juce::PopupMenu> noiseMenu;
    std::unique_ptr<PluginParameterPopupMenu> noiseDropDown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VCNPanel)
};
