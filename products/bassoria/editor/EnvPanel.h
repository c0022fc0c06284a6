#pragma once

#include "EnvelopeIndicator.h"
#include "FoldingPanel.h"

#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/mixins/DisplayTicker.h>

/** The modulation envelope's section: enable, Delay and ADSR knobs, looping
    switch and the live output indicator (polled every 40 ms). */
class EnvPanel : public FoldingPanel
{
public:
    static constexpr int timerIntervalMs = 40;

    EnvPanel (BassoriaProcessor& processor, int index, BassoriaPanelHost& host);
    ~EnvPanel() override;

    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    /** The poll, every timerIntervalMs (the ticker calls it). */
    void timerCallback();
    int getTimerInterval() const noexcept { return ticker.getInterval(); }

    /** Whether the panel counts as on screen; isShowingOnScreen unless
        replaced (tests). Asks the window server nothing. */
    std::function<bool()> showingTest;

    BassoriaProcessor& processor;
    const int index;

    std::unique_ptr<PluginParameterToggleButton> enableButton;
    std::unique_ptr<PluginParameterPopupSliderWidget> delayKnob, attackKnob, decayKnob, sustainKnob, releaseKnob;
    std::unique_ptr<PluginParameterToggleButton> loopingButton;
    std::unique_ptr<EnvelopeIndicator> indicator;

private:
    PluginParameter* enable;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvPanel)
};
