#include <gui/buttons/PluginParameterModifierButton.h>

#include <core/PluginParameter.h>

namespace
{
} // namespace

PluginParameterModifierButton::PluginParameterModifierButton (const juce::String& buttonText,
                                                              PluginParameter* parameterToUse,
                                                              juce::uint8 operationToUse,
                                                              float amountToUse)
    : PluginParameterToggleButton (parameterToUse, buttonText, SymbolStyle::centredText, 1, 0),
      operation (operationToUse),
      amount (amountToUse)
{
    setClickingTogglesState (false);

    // Binding showed the parameter as a toggle would (on at step 1); this
    // button is never on.
    setToggleState (false, juce::dontSendNotification);
    setBackgroundMode (BackgroundMode::always);

    if (parameter != nullptr)
        changeListenerCallback (parameter);
}

PluginParameterModifierButton::~PluginParameterModifierButton() = default;

void PluginParameterModifierButton::clicked()
{
    if (parameter == nullptr)
        return;

    const auto value = parameter->getRealValue();
    const auto minimum = parameter->getMinimum();
    const auto maximum = parameter->getMaximum();
    const auto step = (int) parameter->getStepIndex();

    switch (operation)
    {
        case multiply:  parameter->setRealValue (juce::jmin (maximum, value * amount)); break;
        case divide:    parameter->setRealValue (juce::jmax (minimum, value / amount)); break;
        case add:       parameter->setRealValue (juce::jmin (maximum, value + amount)); break;
        case subtract:  parameter->setRealValue (juce::jmax (minimum, value - amount)); break;
        case stepUp:
            if (step < parameter->getNumSteps() - 1)
                parameter->setStepIndex ((juce::uint16) (step + 1));
            break;
        case stepDown:
            if (step > 0)
                parameter->setStepIndex ((juce::uint16) (step - 1));
            break;
        default: break;
    }
}

void PluginParameterModifierButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! isBoundTo (source))
        return;

    const auto step = (int) parameter->getStepIndex();

    switch (operation)
    {
        case divide:
        case subtract:
        case stepDown:
            setButtonEnabled (step > 0);
            break;
        case multiply:
        case add:
        case stepUp:
            setButtonEnabled (step < parameter->getNumSteps() - 1);
            break;
        default: break;
    }
}
