/*
 * Keeps the drawn LFO curve in step with two parameters through change messages, and moves the dot
 * by polling from a timer. Both setters swap the listener registration and then apply the new
 * parameter's value at once.
 */
#include "LarynthEditorLfoVisualizer.h"

#include <core/PluginParameter.h>
#include <gui/mixins/ShowingCheck.h>

LarynthEditor::LfoVisualizer::LfoVisualizer (PluginParameter* wave, PluginParameter* phase)
{
    setWaveParameter (wave);
    setPhaseParameter (phase);
    setInterceptsMouseClicks (false, false);
    startTimer (slowIntervalMs);
}

// Unregisters from both parameters, which would otherwise keep a pointer to a destroyed listener.
// They must therefore still exist at this point or have been replaced through the setters.
LarynthEditor::LfoVisualizer::~LfoVisualizer()
{
    if (waveParameter != nullptr)
        waveParameter->removeChangeListener (this);
    if (phaseParameter != nullptr)
        phaseParameter->removeChangeListener (this);
    cursorCallback = nullptr;
    stopTimer();
}

void LarynthEditor::LfoVisualizer::setWaveParameter (PluginParameter* parameter)
{
    if (parameter == waveParameter)
        return;
    if (waveParameter != nullptr)
        waveParameter->removeChangeListener (this);
    waveParameter = parameter;
    if (waveParameter != nullptr)
    {
        waveParameter->addChangeListener (this);
        // Registering sends no message by itself, so the current value is applied by hand. The
        // member must already be assigned, because the callback compares the source with it.
        changeListenerCallback (waveParameter);
    }
}

void LarynthEditor::LfoVisualizer::setPhaseParameter (PluginParameter* parameter)
{
    if (parameter == phaseParameter)
        return;
    if (phaseParameter != nullptr)
        phaseParameter->removeChangeListener (this);
    phaseParameter = parameter;
    if (phaseParameter != nullptr)
    {
        phaseParameter->addChangeListener (this);
        changeListenerCallback (phaseParameter);
    }
}

void LarynthEditor::LfoVisualizer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (waveParameter != nullptr && source == waveParameter)
    {
        const auto wave = (juce::uint8) (waveParameter->getStepIndex() & 0xff);
        if (wave != getType())
            setWaveType (wave);
    }
    else if (phaseParameter != nullptr && source == phaseParameter)
    {
        // A real value of 25 becomes an offset of 0.25.
        setPhaseOffset (phaseParameter->getRealValue() / 100.0f);
    }
}

void LarynthEditor::LfoVisualizer::timerCallback()
{
    timerOnVBlank.noteTick();
    int next = slowIntervalMs;
    if (isShowingOnScreen (*this) && cursorCallback)
    {
        cursorCallback();
        next = fastIntervalMs;
    }
    // Restarting resets the countdown, so it happens just when the rate changes. After the
    // component appears, the next slow tick runs the callback and switches to the fast rate.
    if (getTimerInterval() != next)
        startTimer (next);
}
