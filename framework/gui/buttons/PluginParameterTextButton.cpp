#include <gui/buttons/PluginParameterTextButton.h>

#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
} // namespace

PluginParameterTextButton::PluginParameterTextButton (const juce::String& buttonText,
                                                      PluginParameter* parameterToUse,
                                                      juce::uint16 onStepToUse,
                                                      juce::uint16 offStepToUse)
    : juce::TextButton (buttonText),
      onStep (onStepToUse),
      offStep (offStepToUse)
{
    setOpaque (true);
    setRepaintsOnMouseActivity (false);
    setParameter (parameterToUse);
}

// The manager's destructor stops listening to the parameter.
PluginParameterTextButton::~PluginParameterTextButton() = default;

void PluginParameterTextButton::hideBackground()
{
    if (backgroundMode == BackgroundMode::never)
        return;

    backgroundMode = BackgroundMode::never;
    repaint();
}

void PluginParameterTextButton::clicked()
{
    if (parameter == nullptr)
        return;

    parameter->setStepIndex (getToggleState() ? onStep : offStep);

    if (onStep == offStep)
        setToggleState (true, juce::dontSendNotification);
}

void PluginParameterTextButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! isBoundTo (source))
        return;

    setToggleState (parameter->getStepIndex() == onStep, juce::dontSendNotification);
}

void PluginParameterTextButton::parameterAssigned()
{
    if (parameter != nullptr)
    {
        setClickingTogglesState (true);
        changeListenerCallback (parameter);
    }
    else
    {
        setClickingTogglesState (false);
        setToggleState (false, juce::dontSendNotification);
    }

    resetAnimation();
}

//==============================================================================
void PluginParameterTextButton::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.eventComponent == this)
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);

    juce::TextButton::mouseEnter (e);
}

void PluginParameterTextButton::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
    juce::TextButton::mouseExit (e);
}

void PluginParameterTextButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::press, 0, e);
    juce::TextButton::mouseDown (e);
}

void PluginParameterTextButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
    juce::TextButton::mouseUp (e);
}

void PluginParameterTextButton::focusLost (juce::Component::FocusChangeType cause)
{
    juce::TextButton::focusLost (cause);

    if (isEnabled())
        fadeToRest (exitMs);
}

void PluginParameterTextButton::enablementChanged()
{
    resetAnimation();
}

void PluginParameterTextButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto* lf = LookAndFeel_KR::find (*this);

    if (lf == nullptr)
        return;

    lf->drawButtonShape (g, getLocalBounds(), *this, backgroundMode, 1.0f);
    lf->drawButtonText (g, *this, highlighted, down);
}
