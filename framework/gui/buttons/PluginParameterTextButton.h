#pragma once

#include <gui/mixins/MouseEventAnimator.h>
#include <gui/mixins/PluginParameterManager.h>
#include <gui/symbols/SymbolStyle.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button with the hover and press animation, bound to one stepped
    parameter like PluginParameterToggleButton: on while the step equals the on
    step, a click writes the on or the off step, equal steps make it a radio
    button.

    Unbound it is a plain push button: clicking toggles nothing and writes
    nothing, and its click callbacks are all it does (message boxes, dialogs,
    the program browser). The body is drawn always (BackgroundMode::always) until
    hideBackground. Paints nothing under another look-and-feel than
    LookAndFeel_KR. Message thread only.
*/
class PluginParameterTextButton : public juce::TextButton,
                                  public MouseEventAnimator,
                                  public PluginParameterManager
{
public:
    explicit PluginParameterTextButton (const juce::String& buttonText,
                                        PluginParameter* parameter = nullptr,
                                        juce::uint16 onStep = 1,
                                        juce::uint16 offStep = 0);
    ~PluginParameterTextButton() override;

    /** BackgroundMode::never: the body is never drawn. */
    void hideBackground();
    juce::uint8 getBackgroundMode() const noexcept { return backgroundMode; }

    juce::uint16 getOnStep() const noexcept { return onStep; }
    juce::uint16 getOffStep() const noexcept { return offStep; }

    void clicked() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterAssigned() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusLost (juce::Component::FocusChangeType) override;
    void enablementChanged() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::uint16 onStep;
    juce::uint16 offStep;
    juce::uint8 backgroundMode = BackgroundMode::always;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterTextButton)
};
