#pragma once

#include "FoldingPanel.h"

#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/selectors/PluginParameterPopupMenu.h>

/** One oscillator's section: enable, waveform buttons and menu, stereo, phase
    reset, loudness and (oscillators 2 and 3) sync switches, and the Tune, PWM,
    FM, Unison, Punch, Pan and Level knobs with their modulation popups. A
    release on the free area asks the editor to unfold the panel. */
class VCOPanel : public FoldingPanel
{
public:
    VCOPanel (BassoriaProcessor& processor, int index, BassoriaPanelHost& host);
    ~VCOPanel() override;

    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    int getIndex() const noexcept { return index; }

    BassoriaProcessor& processor;
    const int index;

    std::unique_ptr<PluginParameterToggleButton> enableButton, sineButton, triangleButton, squareButton;
    std::unique_ptr<PluginParameterToggleButton> stereoButton, resetButton, loudnessButton;
    std::unique_ptr<juce::PopupMenu> waveformMenu;
    std::unique_ptr<PluginParameterPopupMenu> waveformDropDown;
    std::unique_ptr<PluginParameterTextButton> syncButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> tuneKnob, pwmKnob, fmKnob, unisonKnob, punchKnob, panKnob, levelKnob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VCOPanel)
};
