/*
 * Links two wheels and a sustain button to the MIDI controller state in both directions. Moves by
 * the user go out through callbacks set in the constructor, and a timer reads the state for
 * midiChannel back into the controls. With a null state the controls still respond, but nothing is
 * sent or read.
 */
#include "MidiModulationController.h"

#include "MidiControllerMessages.h"

namespace
{
constexpr int controllerTimerMs = 50;
} // namespace

PluginParameterMidiKeyboard::MidiModulationController::MidiModulationController (MidiControllerState* state)
    : controllerState (state)
{
    setOpaque (true);
    setBufferedToImage (false);
    // The panel itself lets clicks through; its children still receive them.
    setInterceptsMouseClicks (false, true);

    pitchWheel.setTooltip ("Wheel to control the pitch bend amount");
    modulationWheel.setTooltip ("Wheel to control the modulation amount");
    sustainButton.setTooltip ("Enable or disable the sustain pedal effect");

    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modulationWheel);
    addAndMakeVisible (sustainButton);

    // Also runs while the wheel springs back, so letting go sends the way to the centre too.
    // midiChannel is read at each call, so a new channel applies from the next change.
    pitchWheel.onValueChange = [this]
    {
        if (controllerState != nullptr)
            MidiControllerMessages::sendPitchBend (*controllerState, midiChannel, pitchWheel.getValue());
    };
    modulationWheel.onValueChange = [this]
    {
        if (controllerState != nullptr)
            MidiControllerMessages::sendModulation (*controllerState, midiChannel, modulationWheel.getValue());
    };
    sustainButton.onStateChange = [this]
    {
        if (controllerState != nullptr)
            MidiControllerMessages::sendSustain (*controllerState, midiChannel, sustainButton.getToggleState());
    };

    startTimer (controllerTimerMs);
}

PluginParameterMidiKeyboard::MidiModulationController::~MidiModulationController()
{
    stopTimer();
}

void PluginParameterMidiKeyboard::MidiModulationController::timerCallback()
{
    if (controllerState == nullptr)
        return;
    modulationWheel.setValue (MidiControllerMessages::getModulation (*controllerState, midiChannel));
    pitchWheel.setValue (MidiControllerMessages::getPitchBend (*controllerState, midiChannel));
    sustainButton.setToggleState (MidiControllerMessages::getSustain (*controllerState, midiChannel), juce::dontSendNotification);
}

// Each column takes 30% of the width less 4, rounded. At 104 by 50, c is 30: modulation covers x 4
// to 34, pitch 37 to 67 and sustain 70 to 96, all 44 high.
void PluginParameterMidiKeyboard::MidiModulationController::layoutChildren()
{
    const int w = getWidth(), h = getHeight();
    const int c = (int) ((float) (w - 4) * 0.3f + 0.5f);
    modulationWheel.setBounds (4, 4, c, h - 6);
    pitchWheel.setBounds ((w - c) / 2, 4, c, h - 6);
    sustainButton.setBounds (w - c - 4, 4, c - 4, h - 6);
}

void PluginParameterMidiKeyboard::MidiModulationController::resized()
{
    layoutChildren();
}

void PluginParameterMidiKeyboard::MidiModulationController::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}
