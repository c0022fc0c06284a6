#pragma once

#include <gui/buttons/CustomToggleButton.h>
#include <gui/mixins/PluginParameterManager.h>

/** A symbol or text button bound to one stepped parameter: on while the
    parameter's step equals the on step; a click writes the on step when it
    turns the button on and the off step when it turns it off.

    Buttons on one parameter whose on step equals their off step form a radio
    group: clicking the selected one keeps it selected. When clicking does not
    toggle the state (setClickingTogglesState (false)), a click writes nothing
    and is left to the click callbacks.

    The shown state follows the parameter's change messages only, so a change
    from the host, undo or a program change shows without anything being
    written. Unbound, the button is disabled. Message thread only.
*/
class PluginParameterToggleButton : public CustomToggleButton,
                                    public PluginParameterManager
{
public:
    PluginParameterToggleButton (PluginParameter* parameter,
                                 const juce::String& buttonText,
                                 juce::uint8 symbolStyle,
                                 juce::uint16 onStep = 1,
                                 juce::uint16 offStep = 0,
                                 const juce::Drawable* symbolDrawable = nullptr);
    ~PluginParameterToggleButton() override;

    /** Store a changed step and show the parameter's state again. */
    void setOnStep (juce::uint16 step);
    void setOffStep (juce::uint16 step);

    juce::uint16 getOnStep() const noexcept { return onStep; }
    juce::uint16 getOffStep() const noexcept { return offStep; }

    void clicked() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterAssigned() override;

private:
    juce::uint16 onStep;
    juce::uint16 offStep;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterToggleButton)
};
