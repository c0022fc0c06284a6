#include <gui/buttons/PluginParameterToggleButton.h>

#include <core/PluginParameter.h>

PluginParameterToggleButton::PluginParameterToggleButton (PluginParameter* parameterToUse,
                                                          const juce::String& buttonText,
                                                          juce::uint8 symbolStyle,
                                                          juce::uint16 onStepToUse,
                                                          juce::uint16 offStepToUse,
                                                          const juce::Drawable* symbolDrawable)
    : CustomToggleButton (buttonText, symbolStyle, symbolDrawable),
      onStep (onStepToUse),
      offStep (offStepToUse)
{
    setParameter (parameterToUse);

    // A given text replaces the parameter's name that binding has put there.
    if (buttonText.isNotEmpty())
        setButtonText (buttonText);
}

// The manager's destructor stops listening to the parameter.
PluginParameterToggleButton::~PluginParameterToggleButton() = default;

void PluginParameterToggleButton::setOnStep (juce::uint16 step)
{
    if (step == onStep)
        return;

    onStep = step;

    if (parameter != nullptr)
        changeListenerCallback (parameter);
}

void PluginParameterToggleButton::setOffStep (juce::uint16 step)
{
    if (step == offStep)
        return;

    offStep = step;

    if (parameter != nullptr)
        changeListenerCallback (parameter);
}

void PluginParameterToggleButton::clicked()
{
    if (parameter == nullptr || ! getClickingTogglesState())
        return;

    parameter->setStepIndex (getToggleState() ? onStep : offStep);

    // A radio button cannot be switched off by clicking it.
    if (onStep == offStep)
        setToggleState (true, juce::dontSendNotification);
}

void PluginParameterToggleButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! isBoundTo (source))
        return;

    setToggleState (parameter->getStepIndex() == onStep, juce::dontSendNotification);
}

void PluginParameterToggleButton::parameterAssigned()
{
    if (parameter != nullptr)
    {
        setName (parameter->name);
        setButtonText (parameter->name);
        setComponentID (parameter->getParameterID());
        parameter->addChangeListener (this);
        changeListenerCallback (parameter);
        repaint();
    }

    setButtonEnabled (parameter != nullptr);
    resetAnimation();
}
