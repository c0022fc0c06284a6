#pragma once

#include "ModulationSlider.h"
#include "PluginParameterMidiKeyboard.h"
#include "SustainButton.h"

#include <core/MidiControllerState.h>

/** The wheels and the pedal; a 50 ms timer shows the controller state's
    values (also those the host sets), so nothing is sent back. */
class PluginParameterMidiKeyboard::MidiModulationController : public juce::Component,
                                                              public juce::Timer
{
public:
    explicit MidiModulationController (MidiControllerState* controllerState);
    ~MidiModulationController() override;

    /** Lays the three children out in the current size. */
    void layoutChildren();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    ModulationSlider pitchWheel { true };
    ModulationSlider modulationWheel { false };
    SustainButton sustainButton;

    MidiControllerState* const controllerState;
    int midiChannel = 1;
    int layoutUnit = 0;
    int appliedLayoutUnit = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiModulationController)
};
