#pragma once

#include <gui/buttons/PluginParameterToggleButton.h>

/** A text button that changes its parameter arithmetically when clicked and
    disables itself at the end of the range it moves toward.

    Multiply, divide, add and subtract work on the real value, limited to the
    range, and write it through PluginParameter::setRealValue, which rounds to
    the nearest step: an amount too small to reach the next step writes nothing.
    Step up and step down move one step. The button never stays on. Message
    thread only.
*/
class PluginParameterModifierButton : public PluginParameterToggleButton
{
public:
    enum Operation : juce::uint8
    {
        multiply = 0,
        divide = 1,
        add = 2,
        subtract = 3,
        stepUp = 4,
        stepDown = 5
    };

    PluginParameterModifierButton (const juce::String& buttonText,
                                   PluginParameter* parameter,
                                   juce::uint8 operation,
                                   float amount);
    ~PluginParameterModifierButton() override;

    juce::uint8 getOperation() const noexcept { return operation; }
    float getAmount() const noexcept { return amount; }

    void clicked() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    const juce::uint8 operation;
    const float amount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterModifierButton)
};
