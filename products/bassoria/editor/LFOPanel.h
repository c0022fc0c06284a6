#pragma once

#include "EnvelopeIndicator.h"
#include "FoldingPanel.h"

#include <gui/buttons/PluginParameterModifierButton.h>
#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/mixins/DisplayTicker.h>
#include <gui/selectors/ItemSelector.h>

/** One LFO's section: enable, waveform, Speed and Phase knobs, speed
    modifiers, key/host/tempo sync, unipolar, delay and cycle count, the
    envelope link and the live output indicator (polled every 20 ms). The
    enablement of Delay, Cycles and "Inf" and the Speed caption follow the
    parameters' change messages. */
class LFOPanel : public FoldingPanel,
                 public juce::ChangeListener
{
public:
    static constexpr int timerIntervalMs = 20;

    LFOPanel (BassoriaProcessor& processor, int index, BassoriaPanelHost& host);
    ~LFOPanel() override;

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
    const int index;

    std::unique_ptr<PluginParameterToggleButton> enableButton;
    std::unique_ptr<ItemSelector> waveformSelector;
    std::unique_ptr<PluginParameterPopupSliderWidget> speedKnob, phaseKnob;
    std::unique_ptr<PluginParameterSlider> delaySlider, cyclesSlider;
    std::unique_ptr<PluginParameterModifierButton> doubleButton, halveButton;
    std::unique_ptr<PluginParameterToggleButton> keySyncButton, hostSyncButton, tempoSyncButton, unipolarButton;
    std::unique_ptr<PluginParameterTextButton> durationButton, infiniteButton;
    std::vector<std::unique_ptr<PluginParameterTextButton>> envelopeButtons;
    std::unique_ptr<EnvelopeIndicator> indicator;

private:
    void updateKeyMode();
    void updateSpeedCaption();
    void updateCycles();

    PluginParameter* keyMode;
    PluginParameter* speedAsDuration;
    PluginParameter* continuous;
    PluginParameter* enable;
    PluginParameter* unipolar;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOPanel)
};
