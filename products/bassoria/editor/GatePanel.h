#pragma once

#include "EnvelopeIndicator.h"
#include "FoldingPanel.h"
#include "GateEditor.h"

#include <gui/buttons/PluginParameterModifierButton.h>
#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/mixins/DisplayTicker.h>

/** The gate's section: enable, Speed, duration and sync switches, speed
    modifiers, Length and Duty, the 16-step editor with the playing step
    highlighted, the pattern presets menu and the output indicator (polled
    every 40 ms). */
class GatePanel : public FoldingPanel,
                  public juce::ChangeListener
{
public:
    static constexpr int timerIntervalMs = 40;

    GatePanel (BassoriaProcessor& processor, juce::uint8 index, BassoriaPanelHost& host);
    ~GatePanel() override;

    /** Applies the gate pattern of a preset menu item id (1..20); 0 or less does nothing. */
    void applyPreset (int itemId);

    /** The preset menu's completion: applies the result when it is above 0
        and the component is a gate panel. */
    static void presetMenuResult (int result, juce::Component* component);

    /** Shows the preset menu under the "Presets" button. */
    void showPresetsMenu();

    const juce::PopupMenu& getPresetMenu() const noexcept { return presetMenu; }

    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** The poll, every timerIntervalMs (the ticker calls it). */
    void timerCallback();
    int getTimerInterval() const noexcept { return ticker.getInterval(); }

    /** Whether the panel counts as on screen; isShowingOnScreen unless
        replaced (tests). Asks the window server nothing. */
    std::function<bool()> showingTest;

    BassoriaProcessor& processor;
    const juce::uint8 index;

    std::unique_ptr<PluginParameterToggleButton> enableButton;
    std::unique_ptr<PluginParameterTextButton> durationButton;
    std::unique_ptr<PluginParameterToggleButton> tempoSyncButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> speedKnob;
    std::unique_ptr<PluginParameterModifierButton> doubleButton, halveButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> lengthKnob;
    std::unique_ptr<PluginParameterToggleButton> keySyncButton, hostSyncButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> dutyKnob;
    std::unique_ptr<GateEditor> stepEditor;
    std::unique_ptr<CustomToggleButton> presetsButton;
    std::unique_ptr<EnvelopeIndicator> indicator;

private:
    void updateSpeedCaption();

    juce::PopupMenu presetMenu;
    PluginParameter* enable;
    PluginParameter* speedAsDuration;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GatePanel)
};
