#pragma once

#include "LarynthEditor.h"

#include "../LarynthReadouts.h"

#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/selectors/ItemSelector.h>

/** One section's LFO panel in the middle band: speed, phase, beat sync, wave
    and the four modulation amounts. Knob names stay fixed across rebinding. */
class LarynthEditor::DisplaySection : public juce::Component
{
public:
    DisplaySection (LarynthProcessor& processor, int sectionIndex, juce::Component& popupParent);
    ~DisplaySection() override;

    void setSizeUnit (int newUnit);
    int getSizeUnit() const noexcept { return unit; }
    int getLayoutCount() const noexcept { return layoutCount; }
    void resized() override;
    void bindToCurrentSnapshot();

    /** The area the LFO visualizer takes. */
    juce::Rectangle<int> getVisualizerArea() const noexcept;

    /** The record the visualizer's dot reads the LFO phase from: the
        processor's, unless another one is given here (tests publish phases of
        their own this way). The record must outlive this panel. */
    void readPhasesFrom (const LarynthReadouts& record) noexcept { readouts = &record; }

    PluginParameterSlider& getSpeedKnob() noexcept { return speedKnob; }
    PluginParameterSlider& getPhaseKnob() noexcept { return phaseKnob; }
    PluginParameterToggleButton& getBeatSyncButton() noexcept { return beatSyncButton; }
    ItemSelector& getWaveSelector() noexcept { return waveSelector; }
    PluginParameterSlider& getAmountKnob (int index) noexcept;
    LfoVisualizer& getVisualizer() noexcept { return *visualizer; }

private:
    LarynthProcessor& processor;
    const LarynthReadouts* readouts;
    const int section;
    int unit = 0;
    int layoutCount = 0;
    ItemSelector waveSelector;
    PluginParameterSlider speedKnob, phaseKnob;
    PluginParameterToggleButton beatSyncButton;
    PluginParameterSlider pitchAmountKnob, delayAmountKnob, panAmountKnob, freezeAmountKnob;
    std::unique_ptr<LfoVisualizer> visualizer;
};
